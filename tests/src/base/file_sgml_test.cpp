/*
 * Checks how a logical document name becomes a path below the configured folders, and what the
 * openers report when they fail. Each test writes its own setup, code table and data files, then
 * opens names and compares path, stored name, content and messages. The helper Open does this for
 * File_Sgml and returns a snapshot, since the file object is gone by then. The setup, the COM
 * manager, the code table and the error sink are shared by the whole process, so their resets and
 * lifetimes matter throughout.
 */
#include "base/File_Sgml.h"

#include "base/Codification.h"
#include "com/COM_Manager.h"
#include "runtime/debug.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "support/installation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Collects the texts of the error output while one file object lives; the error output deletes
// it with the last of its writers.
struct ErrorRecorder : TEOutput {
    // Only a reference is kept: the texts survive the recorder, and the vector has to outlive the
    // last file object that can write to it.
    explicit ErrorRecorder(Strings& texts) : texts(texts) {}
    int Write(const std::string& text) override {
        texts.push_back(text);
        return 1;
    }
    Strings& texts;
};

// State of a file object copied before its destruction. The -1 defaults cannot be confused with
// the 0 and 1 the openers give.
struct Opened {
    int result = -1;
    std::string path, name, content;
    int plain = -1;
    Strings errors;
};

// Tests put their own lines in front of this text, because the first line of a key counts.
// PATH_MORE has no closing backslash on purpose of the mapping test, where the path still comes
// out as DATA\MORE\MORE12.S.
const char* const kSetup = "ModeSIMU=1\n"
                           "PATH_TEP=DATA\\TEP\\\n"
                           "PATH_MENU=DATA\\MENU\\\n"
                           "PATH_MORE=DATA\\MORE\n"
                           "PATH_SYMPTOME=DATA\\SYMPTOME\\\n"
                           "PATH_DEF=DATA\\DEF\\\n"
                           "PATH_NAME=DATA\\NAME\\\n"
                           "PATH_CDROM=CDROM\\\n"
                           "SEPARATOR_CALC=__\n";

class FileSgmlTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteSetup(kSetup);
        inst.WriteFile("codific.ini", "VF3 PEU\n");
        Reset();
    }
    void TearDown() override { Reset(); }
    // Drops the manager and the code pairs held in globals, so that values from one test's setup
    // or codific.ini cannot reach the next. It runs on both sides of each test.
    static void Reset() {
        COM_Manager_Factory::freeInstance();
        theCodification.Clear();
    }

    // Opens the name with the case switch turned off first: the opener must turn it back on.
    static Opened Open(const std::string& name, int cd = 0) {
        Opened o;
        g_pTEOutputSink = new ErrorRecorder(o.errors);
        {
            // The inner block ends the file's life before the snapshot is returned. Its destructor
            // adds the "Close file" text and, as the last writer, takes the recorder with it, so
            // path, name and content must be copied inside.
            File_Sgml file;
            rt::SetCaseSensitive(false);
            o.result = file.Open(name, cd);
            EXPECT_TRUE(rt::IsCaseSensitive()) << name;
            EXPECT_EQ(file.is_open(), o.result == 1) << name;
            o.path = file.path;
            o.name = file.name;
            o.plain = file.plain;
            if (o.result == 1) o.content.assign(std::istreambuf_iterator<char>(file), {});
        }
        // A null sink shows that the recorder, which refers to o.errors, is gone before o leaves
        // the function.
        EXPECT_EQ(g_pTEOutputSink, nullptr);
        return o;
    }
};

TEST_F(FileSgmlTest, MapsLogicalNamesToTheirFolders) {
    // "plain" is 0 for names with the tep prefix, and "stored" is the name left once that prefix
    // is cut. For VF3ab12xyz, VF3 gives PEU through codific.ini and the next four characters give
    // AB and 12; the folders are upper-cased while the file name keeps its case. For menuz123 the
    // folders are z1 and then 20, the 2 followed by a zero.
    struct Case {
        const char* name;
        const char* file; // as stored in the installation (the path layer finds it in any case)
        const char* path;
        int plain;
        const char* stored;
    } cases[] = {
        // the root menu: no cut mark in "000", so the folder is characters 4 and 5
        {"menu0000", "DATA/MENU/00/menu0000.S", "DATA\\MENU\\00\\menu0000.S", 1, "menu0000"},
        {"MENU0000", "DATA/MENU/00/menu0000.S", "DATA\\MENU\\00\\MENU0000.S", 1, "MENU0000"},
        {"menuz123", "DATA/MENU/z1/20/menuz123.S", "DATA\\MENU\\z1\\20\\menuz123.S", 1, "menuz123"},
        // folders cut out of the name at the separator's first character
        {"menu_01_02_x", "DATA/MENU/01/02/menu_01_02_x.S", "DATA\\MENU\\01\\02\\menu_01_02_x.S", 1, "menu_01_02_x"},
        {"MORE12", "DATA/MORE/MORE12.S", "DATA\\MORE\\MORE12.S", 1, "MORE12"},
        {"dia0001", "DATA/SYMPTOME/dia0001.s", "DATA\\SYMPTOME\\dia0001.S", 1, "dia0001"},
        {"VF3ab12xyz", "DATA/DEF/PEU/AB/12/VF3ab12xyz.S", "DATA\\DEF\\PEU\\AB\\12\\VF3ab12xyz.S", 1, "VF3ab12xyz"},
        // encoded trees: the prefix goes, the name keeps the rest
        {"tepXYZ", "DATA/NAME/XYZ.S", "DATA\\NAME\\XYZ.S", 0, "XYZ"},
        {"TEPmenu0001", "DATA/TEP/menu0001.S", "DATA\\TEP\\menu0001.S", 0, "menu0001"},
        {"tepVF3AB12XYZ", "DATA/TEP/VF3AB12XYZ.S", "DATA\\TEP\\VF3AB12XYZ.S", 0, "VF3AB12XYZ"},
        // no second suffix, and a name unknown to the codification lies in the default folder
        {"other.s", "DATA/NAME/other.s", "DATA\\NAME\\other.s", 1, "other.s"},
        {"XXXAB12XYZ", "DATA/NAME/XXXAB12XYZ.S", "DATA\\NAME\\XXXAB12XYZ.S", 1, "XXXAB12XYZ"},
    };
    for (const Case& c : cases) {
        // Each file contains its own logical name, so the content check proves that the right file
        // was opened.
        inst.WriteFile(c.file, std::string("<arbdiag ") + c.name + ">\n");
        const Opened o = Open(c.name);
        EXPECT_EQ(o.result, 1) << c.name;
        EXPECT_EQ(o.path, c.path) << c.name;
        EXPECT_EQ(o.plain, c.plain) << c.name;
        EXPECT_EQ(o.name, c.stored) << c.name;
        EXPECT_EQ(o.content, std::string("<arbdiag ") + c.name + ">\n") << c.name;
        // The second text comes from the destructor, as nothing closes the file explicitly.
        EXPECT_EQ(o.errors, (Strings{std::string("Open ") + c.path, std::string("Close file") + c.path})) << c.name;
    }
}

TEST_F(FileSgmlTest, RefusesNamesThatWouldLeaveTheirFolder) {
    // These files exist so that a wrongly built path would find something: "..\secret" taken from
    // DATA\NAME leads to DATA\secret.S, and "menu\..\x" could reach a file too. Without them a
    // refusal would look the same as a missing file.
    inst.WriteFile("DATA/MENU/x.S", "outside its folder");
    inst.WriteFile("DATA/secret.S", "outside its folder");
    inst.WriteFile("DATA/NAME/menu.S", "a menu name too short for its folder");
    const char* names[] = {
        "..",
        "../secret",
        "..\\secret",
        "menu\\..\\x",
        "/etc/passwd",
        "\\DATA\\secret",
        "C:secret",
        "C:\\secret",
        "tep..",
        "tep",
        "",
        "menu_.._x",
        "menu__._x",
        "VF3AB..XYZ",
        "dia/../../x",
        "more\\..\\..\\x",
        // too short for the folders read out of the name
        "menu",
        "menu0",
        "menuz1",
        "tepmenu",
    };
    for (const char* name : names) {
        const Opened o = Open(name);
        EXPECT_EQ(o.result, 0) << name;
        EXPECT_EQ(o.path, "") << name;
        // Has to stop the test on failure, since the next check reads the first element.
        ASSERT_EQ(o.errors.size(), 1u) << name;
        EXPECT_EQ(o.errors[0].rfind("OPEN?: ", 0), 0u) << name;
    }
}

TEST_F(FileSgmlTest, ReportsAMissingFile) {
    const Opened o = Open("menu0099");
    EXPECT_EQ(o.result, 0);
    // The path is emptied after a failure; only the message tells which file was tried.
    EXPECT_EQ(o.path, "");
    EXPECT_EQ(o.errors, Strings{"OPEN?: DATA\\MENU\\00\\menu0099.S"});
}

TEST_F(FileSgmlTest, TracesEachStepTwiceInSimulatedModeOnly) {
    inst.WriteFile("DATA/MENU/00/menu0000.S", "x");
    for (const char* mode : {"1", "0"}) {
        inst.WriteSetup(std::string("ModeSIMU=") + mode + "\n" + kSetup); // the first line of a key counts
        // The manager is freed so that the next open works with the new ModeSIMU, and the capture
        // is restarted to keep the two passes apart.
        COM_Manager_Factory::freeInstance();
        rt::StopDebugCapture();
        rt::StartDebugCapture();
        ASSERT_EQ(Open("menu0000").result, 1);
        const std::string once = "Open VOQ File : menu0000\n"
                                 "Path Menu1 : \n"
                                 "Fichier 32 Bits : DATA\\MENU\\00\\menu0000.S\n"
                                 "Fichier 16 Bits : DATA\\MENU\\00\\menu0000.S\n";
        const std::string twice = "Open VOQ File : menu0000\nOpen VOQ File : menu0000\n"
                                  "Path Menu1 : \nPath Menu2 : \n"
                                  "Fichier 32 Bits : DATA\\MENU\\00\\menu0000.S\n"
                                  "Fichier 32 Bits : DATA\\MENU\\00\\menu0000.S\n"
                                  "Fichier 16 Bits : DATA\\MENU\\00\\menu0000.S\n"
                                  "Fichier 16 Bits : DATA\\MENU\\00\\menu0000.S\n";
        // The single text is not contained in the doubled one: there "Path Menu1" is followed by
        // "Path Menu2", not by "Fichier". Finding it therefore proves that nothing was doubled.
        EXPECT_NE(inst.Debug().find(mode[0] == '1' ? twice : once), std::string::npos) << inst.Debug();
    }
}

TEST_F(FileSgmlTest, CutsMenuNamesIntoFourFolderLevelsAtMost) {
    // Only pieces followed by a cut become folders, so "01_02_x" gives 01 and 02 and drops x. Just
    // the first character of the separator cuts, yet a separator of one character is refused. With
    // no cut, or with an unusable piece, the result is 0 and no folders are given.
    struct Case {
        const char* separator;
        const char* text;
        int result;
        const char* folders;
    } cases[] = {
        {"__", "a_b_c_d_e_f", 1, "a\\b\\c\\d\\"}, // five cuts, four levels
        {"__", "01_02_x", 1, "01\\02\\"},
        {"__", "000", 0, ""},
        {"__", "_a", 0, ""},    // an empty piece fails the search
        {"__", "a__b", 0, ""},  // ... also after a first piece
        {"__", "a_._b", 0, ""}, // a piece is a folder name
        {"#_", "a#b#c", 1, "a\\b\\"},
        {"_", "a_b", 0, ""}, // too short a separator to cut with
        {"", "a_b", 0, ""},
    };
    for (const Case& c : cases) {
        inst.WriteSetup(std::string("SEPARATOR_CALC=") + c.separator + "\n" + kSetup);
        File_Sgml file;
        // Filled beforehand to show that a failed search empties the text instead of leaving the
        // old one.
        std::string folders = "old";
        EXPECT_EQ(file.FoldersFromName(c.text, folders), c.result) << c.separator << " " << c.text;
        EXPECT_EQ(folders, c.folders) << c.separator << " " << c.text;
    }
    EXPECT_NE(inst.Debug().find("Path Menu1 : a\\b\\c\\d\\\n"), std::string::npos);
}

TEST_F(FileSgmlTest, RewritesPathsOnTheDataDiscInAnyCaseAndLeavesTheSharedFoldersAsTheyAre) {
    // A folder that starts with PATH_CDROM in any case has that part replaced by PathCDROMReel,
    // and the rest is upper-cased: "cdrom\symp\" becomes "MEDIA\SYMP\". The file name keeps its
    // case.
    struct Case {
        const char* symptoms;
        const char* definitions;
        const char* name;
        const char* file; // where the tree lies under the installation root
        const char* path;
    };
    const Case cases[] = {
        {"CDROM\\SYMP\\", "DATA\\DEF\\", "dia1", "MEDIA/SYMP/dia1.S", "MEDIA\\SYMP\\dia1.S"},
        {"cdrom\\symp\\", "DATA\\DEF\\", "dia1", "MEDIA/SYMP/dia1.S", "MEDIA\\SYMP\\dia1.S"},
        {"CdRom\\Symp\\", "DATA\\DEF\\", "dia1", "MEDIA/SYMP/dia1.S", "MEDIA\\SYMP\\dia1.S"},
        {"DATA\\SYMPTOME\\", "cdrom\\def\\", "VF3ABCDEFG", "MEDIA/DEF/PEU/AB/CD/VF3ABCDEFG.S",
         "MEDIA\\DEF\\PEU\\AB\\CD\\VF3ABCDEFG.S"},
        {"DATA\\SYMPTOME\\", "CDROM\\DEF\\", "VF3ABCDEFG", "MEDIA/DEF/PEU/AB/CD/VF3ABCDEFG.S",
         "MEDIA\\DEF\\PEU\\AB\\CD\\VF3ABCDEFG.S"},
        // Off the disc, a folder keeps its own case in the path.
        {"data\\symp\\", "DATA\\DEF\\", "dia1", "DATA/SYMP/dia1.S", "data\\symp\\dia1.S"},
        {"DATA\\SYMPTOME\\", "data\\def\\", "VF3ABCDEFG", "DATA/DEF/PEU/AB/CD/VF3ABCDEFG.S",
         "data\\def\\PEU\\AB\\CD\\VF3ABCDEFG.S"},
    };
    for (const Case& c : cases) {
        // These lines stand before kSetup so that they win over its own PATH_SYMPTOME and
        // PATH_DEF.
        inst.WriteSetup(std::string("PATH_SYMPTOME=") + c.symptoms + "\nPATH_DEF=" + c.definitions +
                        "\nPathCDROMReel=MEDIA\\\n" + kSetup);
        inst.WriteFile(c.file, c.name);
        // A copy of the tree under the folder as written: it must not be the one opened.
        inst.WriteFile("CDROM/SYMP/dia1.S", "unmapped");
        inst.WriteFile("CDROM/DEF/PEU/AB/CD/VF3ABCDEFG.S", "unmapped");
        Opened o = Open(c.name, 1);
        EXPECT_EQ(o.result, 1) << c.symptoms << " " << c.definitions;
        EXPECT_EQ(o.path, c.path) << c.symptoms << " " << c.definitions;
        EXPECT_EQ(o.content, c.name) << c.symptoms << " " << c.definitions;
        // The rewriting must work on a copy. If the shared folder itself were changed, later opens
        // would start from the rewritten path.
        EXPECT_EQ(Path_File::PATH_SYMPTOME, c.symptoms);
        EXPECT_EQ(Path_File::PATH_DEF, c.definitions);
    }
}

TEST_F(FileSgmlTest, PlainOpenersUnderTheDefaultFolder) {
    inst.WriteFile("DATA/NAME/base.DBF", "dbf");
    inst.WriteFile("DATA/NAME/notes.txt", "in");
    Strings errors;
    g_pTEOutputSink = new ErrorRecorder(errors);
    {
        // The block ends before run.ERR is read back, so that the stream has written its "x", and
        // before the messages are compared.
        File_Dbf dbf;
        File_In in;
        File_Error err;
        VOQ_In_File plainIn;
        VOQ_Out_File plainOut;
        EXPECT_EQ(dbf.Open("base"), 1);
        EXPECT_EQ(in.Open("notes.txt"), 1);
        EXPECT_EQ(err.Open("run"), 1);
        err << "x";
        // VOQ_In_File only keeps the name and reports success without opening anything, whereas
        // VOQ_Out_File reports 0. Neither adds a message, which is why the list below holds just
        // the two File_In failures.
        EXPECT_EQ(plainIn.Open("kept"), 1);
        EXPECT_EQ(plainIn.name, "kept");
        EXPECT_FALSE(plainIn.is_open());
        EXPECT_EQ(plainOut.Open("x"), 0);
        File_In missing, outside;
        EXPECT_EQ(missing.Open("none"), 0);
        EXPECT_EQ(outside.Open("..\\setup.ini"), 0);
    }
    EXPECT_EQ(inst.ReadFile("DATA/NAME/run.ERR"), "x");
    EXPECT_EQ(errors,
              (Strings{"UNABLE TO OPEN FILE: DATA\\NAME\\none", "UNABLE TO OPEN FILE: DATA\\NAME\\..\\setup.ini"}));
}

// An error file whose name is taken by a named pipe is refused and said, not written into.
TEST_F(FileSgmlTest, ErrorFileRefusesAPipe) {
    // Writing this file creates the folder in which the pipe is then made.
    inst.WriteFile("DATA/NAME/placeholder", "");
    const std::string pipe = inst.Root() + "/DATA/NAME/run.ERR";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // Without O_NONBLOCK this open would wait for a writer. With a reader present, opening the
    // pipe for writing would succeed at once, so the refusal has to come from File_Error itself.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Strings errors;
    g_pTEOutputSink = new ErrorRecorder(errors);
    {
        File_Error err;
        EXPECT_EQ(err.Open("run"), 0);
    }
    char buffer[16];
    // Zero or a negative result means that no byte arrived in the pipe.
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0);
    ::close(reader);
    EXPECT_EQ(errors, (Strings{"UNABLE TO OPEN FILE: DATA\\NAME\\run.ERR"}));
}

} // namespace
