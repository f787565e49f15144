/*
 * Checks the TEOutput classes, which pass text and numbers to one global sink. A plain TEOutput
 * forwards to g_pTEOutputSink, or drops the output when there is none. Sinks are TEOutputs too and
 * count in g_nTEOutputCount; once the sink is the last one alive, it is deleted as well. The cases
 * use a recording sink, the debug stream sink and the two sinks that write ERROR.DAT, including
 * what these do when the file cannot be opened.
 */
#include "base/DebugPrintf.h"
#include "base/SGMLTextMultiLine.h"
#include "base/TEOutput.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "support/installation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

// A sink that records what reaches it and counts its deletions.
struct RecordingSink : TEOutput {
    RecordingSink(Strings& texts, int& deleted) : texts(texts), deleted(deleted) {}
    ~RecordingSink() override { ++deleted; }
    int Write(const std::string& text) override {
        // The prefix tells which call delivered the text, so Write and Print cannot be mixed up.
        texts.push_back("W:" + text);
        return 1;
    }
    void Print(const std::string& text) override { texts.push_back("P:" + text); }
    void WriteInt(int value) override { texts.push_back("I:" + std::to_string(value)); }
    void WriteReal(float value) override { texts.push_back("R:" + std::to_string(value)); }
    // Both references lead to members of the fixture, so the record can still be read after the
    // sink has been deleted.
    Strings& texts;
    int& deleted;
};

// Every case leaves no sink and no live TEOutput behind.
class TEOutputTest : public InstallationTest {
protected:
    // The outputs local to a case are destroyed before this runs, so the sink has usually gone
    // with them and the pointer is null, which delete accepts.
    void TearDown() override {
        delete g_pTEOutputSink;
        EXPECT_EQ(g_nTEOutputCount, 0);
    }
    Strings texts;
    int deleted = 0;
};
} // namespace

TEST_F(TEOutputTest, WithoutSinkEverythingIsDropped) {
    TEOutput out;
    EXPECT_EQ(out.Write("lost"), 0);
    out.Print("lost");
    out.WriteInt(3);
    out.WriteReal(1.5f);
    EXPECT_EQ(inst.Debug(), "");
    EXPECT_FALSE(inst.Exists("ERROR.DAT"));
}

TEST_F(TEOutputTest, EveryOutputGoesToTheInstalledSink) {
    TEOutput out;
    g_pTEOutputSink = new RecordingSink(texts, deleted);
    EXPECT_EQ(out.Write("w"), 1);
    out.Print("p");
    out.WriteInt(-7);
    out.WriteReal(0.5f);
    EXPECT_EQ(texts, (Strings{"W:w", "P:p", "I:-7", "R:0.500000"}));
    // The sink writing to itself does not loop.
    EXPECT_EQ(g_pTEOutputSink->TEOutput::Write("self"), 0);
}

TEST_F(TEOutputTest, TheSinkGoesWithTheLastOtherOutput) {
    auto* first = new TEOutput;
    auto* second = new CheckError;
    EXPECT_EQ(g_nTEOutputCount, 2);
    g_pTEOutputSink = new RecordingSink(texts, deleted);
    EXPECT_EQ(g_nTEOutputCount, 3);
    delete first;
    EXPECT_EQ(deleted, 0);
    EXPECT_NE(g_pTEOutputSink, nullptr);
    // This leaves the sink as the only live output, so it goes too and the count drops from 2 to
    // 0.
    delete second;
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(g_pTEOutputSink, nullptr);
    EXPECT_EQ(g_nTEOutputCount, 0);

    // An output made afterwards starts without a sink, so its text is dropped and the old sink is
    // not deleted twice.
    TEOutput again;
    EXPECT_EQ(g_nTEOutputCount, 1);
    EXPECT_EQ(again.Write("x"), 0);
    EXPECT_EQ(deleted, 1);
}

TEST_F(TEOutputTest, CheckTagReportsAMisplacedTag) {
    // Writable arrays, because the loop takes each line as a char*.
    char l0[] = "<exec>", l1[] = "<lectdef>", l2[] = "</lectdef>", l3[] = "</exec>";
    SGMLTextMultiLine block;
    for (char* line : {l0, l1, l2, l3})
        block.AddLine(__FILE__, __LINE__, line);

    // The reader is the output that keeps the sink alive through the loop.
    CheckError reader;
    g_pTEOutputSink = new RecordingSink(texts, deleted);
    struct Case {
        int index;
        const char* tag;
        int result;
    };
    const Case cases[] = {{3, "</exec", 1}, {4, "</exec", 0}, {3, "</EXEC", 0}, {0, "", 1}, {-1, "", 0}};
    for (const Case& c : cases) {
        texts.clear();
        EXPECT_EQ(reader.CheckTag(block, c.index, c.tag), c.result) << c.index << " " << c.tag;
        if (c.result)
            EXPECT_TRUE(texts.empty());
        else
            EXPECT_EQ(texts, Strings{std::string("W:DTD Mauvaise position d'un :") + c.tag + "\n"});
    }
}

TEST_F(TEOutputTest, DebuggerSinkWritesToTheDebugStream) {
    TEOutput out;
    g_pTEOutputSink = new TWEOutput;
    EXPECT_EQ(out.Write("text"), 1);
    out.Print("print");
    out.WriteInt(42);
    out.WriteReal(2.5f);
    EXPECT_EQ(inst.Debug(), "text\nprint\n42\n2.5\n");
    // The destructor must also clear g_pTEOutputSink, because TearDown deletes whatever it still
    // points to.
    delete g_pTEOutputSink;
    EXPECT_EQ(inst.Debug(), "text\nprint\n42\n2.5\nEnd of error object\n\n");
}

TEST_F(TEOutputTest, FileSinkReopensErrorDatForEachOutput) {
    inst.WriteFile("ERROR.DAT", "from an earlier run\r\n");
    {
        TFEOutput sink; // the only live output: starts the file empty
        EXPECT_EQ(inst.ReadFile("ERROR.DAT"), "");
        EXPECT_EQ(sink.Write("DTD Mauvaise position d'un :</exec\n"), 1);
        sink.Print("From FLINT Loader");
        sink.WriteInt(12);
        sink.WriteReal(0.25f);
        // The line feed inside the first text becomes CR LF and Write adds another, hence the
        // blank line after it.
        const std::string written = "DTD Mauvaise position d'un :</exec\r\n\r\nFrom FLINT Loader\r\n12\r\n0.25\r\n";
        EXPECT_EQ(inst.ReadFile("ERROR.DAT"), written);
        TFEOutput second; // not the only one: keeps what is there
        EXPECT_EQ(inst.ReadFile("ERROR.DAT"), written);
    }
    // A file that cannot be opened drops the output.
    rt::RemoveFile("ERROR.DAT");
    // A file below ERROR.DAT turns that name into a folder, so it cannot be opened as a file.
    inst.WriteFile("ERROR.DAT/blocked", "");
    TEOutput other;
    TFEOutput sink;
    EXPECT_EQ(sink.Write("x"), 0);
}

TEST_F(TEOutputTest, KeptOpenFileSinkPutsTheLineFeedFirst) {
    {
        TFWEOutput sink;
        EXPECT_EQ(sink.Write("one"), 1);
        sink.Print("two");
        sink.WriteInt(3);
        sink.WriteReal(4.5f);
        // The file is read while the sink still lives, so the output must have reached it by then.
        // No line feed stands between the two numbers: 3 and 4.5 read as 34.5.
        EXPECT_EQ(inst.ReadFile("ERROR.DAT"), "\r\none\r\ntwo\r\n34.5");
    }
    rt::RemoveFile("ERROR.DAT");
    inst.WriteFile("ERROR.DAT/blocked", "");
    TFWEOutput blocked;
    EXPECT_EQ(blocked.Write("x"), 0);
}

// A named pipe in the error file's place is refused, and said on the debug stream: nothing
// is written into it, nothing waits for its reader.
TEST_F(TEOutputTest, FileSinksRefuseAPipeInTheErrorFilesPlace) {
    const std::string pipe = inst.Root() + "/ERROR.DAT";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // A reader is there, so that a writer that took the pipe would not wait but write into it.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        TEOutput other;
        TFEOutput sink;
        EXPECT_EQ(sink.Write("x"), 0);
        TFWEOutput kept;
        EXPECT_EQ(kept.Write("y"), 0);
    }
    // A read gives 0 when no writer has the pipe open and -1 when one has but sent nothing. A
    // positive count would mean that bytes went in.
    char buffer[16];
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0);
    ::close(reader);
    EXPECT_NE(inst.Debug().find("UNABLE TO OPEN FILE: ERROR.DAT"), std::string::npos) << inst.Debug();
}

TEST_F(TEOutputTest, DebugPrintfFormatsIntoTheDebugStream) {
    // The result is the number of characters formatted: 15 up to the first quote, 10 for the
    // quoted name and 1 for the line feed.
    EXPECT_EQ(DebugPrintf("Name_Of_File : '%s'\n", "menu0000"), 26);
    EXPECT_EQ(DebugPrintf("%s%d\n", "count ", 7), 8);
    EXPECT_EQ(inst.Debug(), "Name_Of_File : 'menu0000'\ncount 7\n");
    // Without a capture the result is 0, not the 10 characters of the text.
    rt::StopDebugCapture();
    EXPECT_EQ(DebugPrintf("nowhere %d\n", 1), 0);
}
