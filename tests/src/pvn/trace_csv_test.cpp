// The Midtronics CSV trace in a temporary installation: numbered files, the size limit, the
// base name, Tracemid.ini, quoting, and the writer without its folder.
#include "pvn/ctracsv.h"

#include "runtime/debug.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Stores records through the CSV trace and checks the files it leaves in the MIDTRO folder. Each
// record goes through a new trace object, so what links one record to the next is on disk:
// LastSaved in Tracemid.ini gives the number of the current file, and the size of that file
// decides whether the next number is begun. The tests prepare these files, store a record and read
// both back. The setup file must name the folder, or nothing is written.
class TraceCSVTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteSetup("PathTraceMidtronics=MIDTRO\\\n");
        std::filesystem::create_directories(inst.Root() + "/MIDTRO");
    }
    void Store(const std::string& a, const std::string& b, const std::string& c) {
        CTraceCSVMidtronics trace;
        trace.store(a, b, c);
    }
    std::string Ini() { return inst.ReadFile("Tracemid.ini"); }
    std::string Csv(const std::string& name) { return inst.ReadFile("MIDTRO/" + name); }
};

// Without a Tracemid.ini the numbering starts at 0 and the file is created with that number. The
// second record is appended to the same file, and its empty middle field still keeps both
// separators.
TEST_F(TraceCSVTest, TheFirstRecordStartsFileZero) {
    Store("VF7ZKBERL00000001", "Batterie bonne", "A1B2C3D-4E5F6G7");
    Store("VF7ZKBERL00000002", "", "X");
    EXPECT_EQ(Csv("trace_0.csv"), "VF7ZKBERL00000001;Batterie bonne;A1B2C3D-4E5F6G7\r\nVF7ZKBERL00000002;;X\r\n");
    EXPECT_EQ(Ini(), "[FichierFIFO]\r\nLastSaved=0\r\n");
    EXPECT_FALSE(inst.Exists("MIDTRO/trace_1.csv"));
}

TEST_F(TraceCSVTest, ARecordThatWouldPassTheLimitStartsTheNextFile) {
    struct Case {
        const char* vin;
        const char* code;
        const char* file;
        const char* lastSaved;
    } cases[] = {
        {"VIN1234", "XY", "trace_3.csv", "3"},         // 12 characters: the limit is reached, not passed
        {"VIN1234567890", "XYZA", "trace_4.csv", "4"}, // 20 characters
    };
    for (const Case& c : cases) {
        inst.WriteFile("Tracemid.ini", "[FichierFIFO]\r\nLastSaved=3\r\n");
        // The filler of 2097140 characters leaves room for 12 more up to 2097152. The first record
        // just fits and stays in file 3; the second, with 20, goes to file 4 and moves LastSaved
        // on.
        inst.WriteFile("MIDTRO/trace_3.csv", std::string(2097140, 'x'));
        std::filesystem::remove(inst.Root() + "/MIDTRO/trace_4.csv");
        Store(c.vin, "", c.code);
        const std::string line = std::string(c.vin) + ";;" + c.code + "\r\n";
        const std::string file = Csv(c.file);
        // Must stop the test on failure: with a file shorter than the line, the unsigned
        // subtraction below would wrap and substr would throw.
        ASSERT_GE(file.size(), line.size()) << c.vin;
        EXPECT_EQ(file.substr(file.size() - line.size()), line) << c.vin;
        EXPECT_EQ(Ini(), std::string("[FichierFIFO]\r\nLastSaved=") + c.lastSaved + "\r\n") << c.vin;
    }
}

TEST_F(TraceCSVTest, TheConfigurationNamesTheFilesAndTheirSize) {
    // With a limit of 0 the first record still goes into file 0, which does not exist yet. The
    // second finds that file not empty and opens file 1.
    inst.WriteFile("Tracemid.ini", "[Config]\r\nMaxSize=0\r\nBaseName=bat\r\n");
    Store("A", "B", "C");
    Store("D", "E", "F");
    EXPECT_EQ(Csv("bat_0.csv"), "A;B;C\r\n");
    EXPECT_EQ(Csv("bat_1.csv"), "D;E;F\r\n") << "a limit of 0 starts a file per record";

    // A base name that is not a plain file name is not used.
    for (const char* name : {"..\\bat", "sub/bat", ".."}) {
        // The ini file is replaced as a whole, so the stored number is gone as well and the
        // default name starts again at trace_0.csv.
        inst.WriteFile("Tracemid.ini", std::string("[Config]\r\nBaseName=") + name + "\r\n");
        std::filesystem::remove(inst.Root() + "/MIDTRO/trace_0.csv");
        Store("G", "H", "I");
        EXPECT_EQ(Csv("trace_0.csv"), "G;H;I\r\n") << name;
    }
}

// LastSaved names a file that is not there. The number is kept and the file created, so the
// sequence does not jump or restart.
TEST_F(TraceCSVTest, AFileOfTheStoredNumberThatIsGoneIsMadeAgain) {
    inst.WriteFile("Tracemid.ini", "[FichierFIFO]\r\nLastSaved=7\r\n");
    Store("A", "B", "C");
    EXPECT_EQ(Csv("trace_7.csv"), "A;B;C\r\n");
    EXPECT_EQ(Ini(), "[FichierFIFO]\r\nLastSaved=7\r\n");
}

TEST_F(TraceCSVTest, FieldsWithSeparatorsOrQuotesAreQuoted) {
    Store("VIN;1", "Batterie \"bonne\"", "A\r\nB");
    // A separator, a quote or a line break in a field puts it in quotes, and inner quotes are
    // doubled: Batterie "bonne" becomes "Batterie ""bonne""".
    EXPECT_EQ(Csv("trace_0.csv"), "\"VIN;1\";\"Batterie \"\"bonne\"\"\";\"A\r\nB\"\r\n");
}

TEST_F(TraceCSVTest, WithoutItsFolderTheTraceTouchesNothing) {
    inst.WriteSetup("");
    rt::StartDebugCapture();
    Store("A", "B", "C");
    const std::string debug = rt::DebugCaptured();
    rt::StopDebugCapture();
    EXPECT_NE(debug.find("PathTraceMidtronics not found in SETUP.VOQ"), std::string::npos);
    EXPECT_NE(debug.find("Il y a eu des erreurs lors du chargement de la trace\n"), std::string::npos);
    EXPECT_NE(debug.find("On sort\n"), std::string::npos);
    // The trace stops before it touches its counter: no ini file is created and the folder stays
    // empty, although MIDTRO itself exists.
    EXPECT_FALSE(inst.Exists("Tracemid.ini"));
    EXPECT_TRUE(std::filesystem::is_empty(inst.Root() + "/MIDTRO"));
}

TEST_F(TraceCSVTest, AMissingFolderIsMadeAndTheRecordKept) {
    // Neither JOUR nor a file in it exists yet, so the record can be found only if the trace
    // creates the subfolder before it writes.
    inst.WriteSetup("PathTraceMidtronics=MIDTRO\\JOUR\\\n");
    Store("VF7ZKBERL00000001", "Batterie bonne", "A1");
    EXPECT_EQ(Csv("JOUR/trace_0.csv"), "VF7ZKBERL00000001;Batterie bonne;A1\r\n");
    EXPECT_EQ(Ini(), "[FichierFIFO]\r\nLastSaved=0\r\n");
}

TEST_F(TraceCSVTest, NumbersOutOfTheirRangeCountAsAbsent) {
    struct Case {
        const char* ini;
        const char* file;
        const char* lastSaved;
    } cases[] = {
        {"[FichierFIFO]\r\nLastSaved=9223372036854775807\r\n[Config]\r\nMaxSize=0\r\n", "trace_0.csv", "0"},
        {"[FichierFIFO]\r\nLastSaved=-4\r\n[Config]\r\nMaxSize=0\r\n", "trace_0.csv", "0"},
        {"[FichierFIFO]\r\nLastSaved=5\r\n[Config]\r\nMaxSize=-1\r\n", "trace_5.csv", "5"}, // default limit
        {"[FichierFIFO]\r\nLastSaved=5\r\n[Config]\r\nMaxSize=99999999999999999999\r\n", "trace_5.csv", "5"},
    };
    for (const Case& c : cases) {
        inst.WriteFile("Tracemid.ini", c.ini);
        // Empties the folder between cases, since a file left by the row before would count
        // towards the limit, and with a limit of 0 the record would go to the next number.
        std::filesystem::remove_all(inst.Root() + "/MIDTRO");
        std::filesystem::create_directories(inst.Root() + "/MIDTRO");
        Store("A", "B", "C");
        EXPECT_EQ(Csv(c.file), "A;B;C\r\n") << c.ini;
        EXPECT_NE(Ini().find(std::string("LastSaved=") + c.lastSaved + "\r\n"), std::string::npos) << c.ini;
    }
}

} // namespace
