// A named pipe (or a device) where a reader expects a file: a tree, a stored measurement screen,
// the battery tester's CSV trace. Each reader takes its failure path at once; none waits for a
// writer that never comes.
#include "base/VoqBuffer.h"
#include "measure/RestitutionMPM.h"
#include "pvn/ctracsv.h"
#include "support/installation.h"
#include "support/no_wait.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

class PipeReadersTest : public InstallationTest {
protected:
    void Pipe(const std::string& relativePath) {
        std::filesystem::create_directories(std::filesystem::path(inst.Root() + "/" + relativePath).parent_path());
        ASSERT_EQ(::mkfifo((inst.Root() + "/" + relativePath).c_str(), 0644), 0) << relativePath;
    }
};

TEST_F(PipeReadersTest, EveryReaderRefusesAPipeWithoutWaiting) {
    inst.WriteSetup("PathTraceMidtronics=MIDTRO\\\n");
    inst.WriteFile("Tracemid.ini", "[FichierFIFO]\r\nLastSaved=1\r\n");
    struct Case {
        const char* reader;
        const char* pipe;
        std::function<bool()> refuses;
    };
    const Case cases[] = {
        {"tree", "TREES/menu0000.S",
         [] {
             VoqBuffer buffer;
             return buffer.LoadFile("TREES\\menu0000.S") == 0;
         }},
        {"stored screen", "BASES/mesupara.mt1", [] { return !PrintBufferMPM(nullptr, 1, "BASES\\"); }},
        {"battery CSV trace", "MIDTRO/trace_1.csv",
         [] {
             CTraceCSVMidtronics trace;
             trace.store("VIN", "result", "code");
             return true;
         }},
    };
    for (const Case& c : cases) {
        Pipe(c.pipe);
        EXPECT_TRUE(EndsWithoutWaiting(c.refuses)) << c.reader;
    }
}

} // namespace
