/*
 * Checks how Windows-style paths are mapped to real files under the root of the test installation,
 * and how files are then read, written, created and refused. Each test first lays out files
 * through inst with real paths, then reaches them through rt with backslashes and often another
 * case. Name and folder checks work on the path, while the opening functions also look at the kind
 * of file behind it. The umask is shared by the whole process, so the tests that change it put it
 * back.
 */
#include "runtime/paths.h"
#include "runtime/open_file.h"

#include "runtime/profile.h"
#include "support/installation.h"
#include "support/no_wait.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class PathsTest : public InstallationTest {};

// Closes what was opened, so the callers need only the answer and no handle leaks.
bool Opened(std::FILE* f) {
    if (f) std::fclose(f);
    return f != nullptr;
}

TEST_F(PathsTest, MapsWindowsPathsUnderTheRoot) {
    inst.WriteFile("C/TESK2000/Menu/00/menu0000.S", "x");
    inst.WriteFile("D/Data/file.txt", "x");
    inst.WriteFile("DATA/TEP/a.S", "x");
    const std::string r = inst.Root();
    // Components found on disk take their real spelling, and missing ones keep the spelling given.
    // A path need not exist to be mapped: E:\nothing\here still gets a place under the root.
    struct Case {
        const char *win, *real;
    } cases[] = {
        {"C:\\TESK2000\\MENU\\00\\MENU0000.S", "/C/TESK2000/Menu/00/menu0000.S"}, // case-free components
        {"c:\\tesk2000\\menu\\00\\menu0000.s", "/C/TESK2000/Menu/00/menu0000.S"},
        {"\\TESK2000\\menu\\00\\", "/C/TESK2000/Menu/00/"}, // root-relative goes to C
        {"D:\\data\\FILE.TXT", "/D/Data/file.txt"},
        {"data\\tep\\A.s", "/DATA/TEP/a.S"},     // relative to the root
        {"data\\tep\\new.S", "/DATA/TEP/new.S"}, // a new file keeps its name
        {"E:\\nothing\\here", "/E/nothing/here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::RealPath(c.win), r + c.real) << c.win;
    EXPECT_TRUE(rt::FileExists("c:\\TESK2000\\MENU\\00\\MENU0000.S"));
    // A folder is not a file: the same path answers false here and true to DirectoryExists.
    EXPECT_FALSE(rt::FileExists("c:\\TESK2000\\MENU\\00"));
    EXPECT_TRUE(rt::DirectoryExists("c:\\TESK2000\\MENU\\00"));
}

TEST_F(PathsTest, RefusesOutsideNamesThatLeaveTheirFolder) {
    // A name is a single component. Dots inside it are fine, as in "a..b.S", but "." and "..",
    // either kind of slash, a drive colon and the empty name are refused.
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"menu0000", true}, {"a..b.S", true},       {"", false},     {".", false},
        {"..", false},      {"..\\x", false},       {"../x", false}, {"x\\y", false},
        {"C:x", false},     {"/etc/passwd", false}, {"\\x", false},  {"VF1ABC.S", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::IsSafeName(c.name), c.safe) << c.name;

    // The starting text shows that a refused name leaves the output untouched. On success the
    // output is replaced, not extended, so "unchanged" is gone from the result.
    std::string out = "unchanged";
    EXPECT_FALSE(rt::SafeAppend(out, "DATA\\MENU\\", "..\\..\\secret"));
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(rt::SafeAppend(out, "DATA\\MENU\\", "menu0000.S"));
    EXPECT_EQ(out, "DATA\\MENU\\menu0000.S");
    // With the last argument true, a folder given without its final backslash gets one before the
    // name.
    EXPECT_TRUE(rt::SafeAppend(out, "DATA\\MORE", "MORE12.S", true));
    EXPECT_EQ(out, "DATA\\MORE\\MORE12.S");
}

TEST_F(PathsTest, TellsWhetherAPathStaysInsideItsFolder) {
    inst.WriteFile("DATA/KON/a.kon", "x");
    inst.WriteFile("DATA/secret.txt", "x");
    inst.WriteFile("DATA/KONX/b.kon", "x");
    // The target exists, so the refusal of link.kon comes from where the link leads and not from a
    // missing file.
    std::filesystem::create_symlink(inst.Root() + "/DATA/secret.txt", inst.Root() + "/DATA/KON/link.kon");
    struct Case {
        const char* path;
        bool inside;
    } cases[] = {
        {"DATA\\KON\\a.kon", true},
        {"data\\kon\\A.KON", true},   // components matched without regard to case
        {"DATA\\KON\\new.kon", true}, // a file still to come
        {"DATA\\KON\\sub\\..\\a.kon", false}, // any ".." is refused, even one that stays inside
        {"DATA\\KON\\..\\secret.txt", false},
        {"DATA\\KON\\..\\KONX\\b.kon", false}, // a sibling whose name starts the same
        {"DATA\\KON\\link.kon", false},        // a link that leads out
        {"DATA\\KON\\", false},                // the folder itself
        {"DATA\\KON", false},
        {"", false},
        {"C:\\DATA\\KON\\a.kon", false}, // another drive
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::IsInsideFolder(c.path, "DATA\\KON\\"), c.inside) << c.path;
    // The folder may be given without its final backslash, and the path may be a real one under
    // the root.
    EXPECT_TRUE(rt::IsInsideFolder(inst.Root() + "/DATA/KON/a.kon", "DATA\\KON"));
    // An empty folder name contains nothing, rather than standing for the root.
    EXPECT_FALSE(rt::IsInsideFolder("DATA\\KON\\a.kon", ""));
}

TEST_F(PathsTest, WritesAtomicallyAndReadsBack) {
    // The file is there in another case, so the write must replace keep.txt instead of adding
    // KEEP.TXT beside it. The folder listing below shows a single name.
    inst.WriteFile("OUT/keep.txt", "old");
    ASSERT_TRUE(rt::WriteFileAtomic("out\\KEEP.TXT", "new content"));
    std::string content;
    ASSERT_TRUE(rt::ReadWholeFile("OUT\\keep.txt", content));
    EXPECT_EQ(content, "new content");
    EXPECT_EQ(rt::ListFolder("out"), std::vector<std::string>{"keep.txt"}); // no temporary left
    EXPECT_FALSE(rt::ReadWholeFile("OUT\\absent.txt", content));
    // A failed read leaves the earlier content in the string.
    EXPECT_EQ(content, "new content");
    // The missing folder is not created for the caller.
    EXPECT_FALSE(rt::WriteFileAtomic("nofolder\\x.txt", "x"));
}

TEST_F(PathsTest, ReadsOnlyRegularFilesAndNeverThrows) {
    namespace fs = std::filesystem;
    inst.WriteFile("data/plain.txt", "plain");
    inst.WriteFile("data/big.txt", std::string(5000, 'b'));
    fs::create_directories(inst.Root() + "/data/folder");
    fs::create_symlink("/dev/null", inst.Root() + "/data/null");
    // This device has no end, so it has to be refused for its kind: reading until the end would
    // not finish.
    fs::create_symlink("/dev/zero", inst.Root() + "/data/zero");
    // Missing is kept for a name that is not there; whatever exists but cannot be read as a file
    // is Unreadable, and so is the empty name. The limit is inclusive: the 5000 bytes of big.txt
    // are read with a limit of 5000 and refused whole with 4999, not cut short.
    struct Case {
        const char* name;
        size_t limit;
        rt::ReadStatus status;
    } cases[] = {
        {"data\\folder", rt::kReadLimit, rt::ReadStatus::Unreadable},
        {"", rt::kReadLimit, rt::ReadStatus::Unreadable},
        {"data\\null", rt::kReadLimit, rt::ReadStatus::Unreadable},
        {"data\\zero", rt::kReadLimit, rt::ReadStatus::Unreadable},
        {"data\\absent.txt", rt::kReadLimit, rt::ReadStatus::Missing},
        {"nofolder\\absent.txt", rt::kReadLimit, rt::ReadStatus::Missing},
        {"data\\big.txt", 4999, rt::ReadStatus::Unreadable},
        {"data\\big.txt", 5000, rt::ReadStatus::Read},
        {"DATA\\Plain.txt", rt::kReadLimit, rt::ReadStatus::Read},
    };
    for (const Case& c : cases) {
        // The marker text shows whether a failing read touched the output.
        std::string content = "before";
        rt::ReadStatus status = rt::ReadStatus::Read;
        EXPECT_NO_THROW(status = rt::ReadFile(c.name, content, c.limit)) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(rt::ReadWholeFile(c.name, content, c.limit), c.status == rt::ReadStatus::Read) << c.name;
        if (c.status != rt::ReadStatus::Read) {
            EXPECT_EQ(content, "before") << c.name;
        }
        // Opening for reading refuses the same things.
        std::FILE* f = rt::OpenFile(c.name, "rb");
        // OpenFile knows no size limit, so big.txt opens even in the row where 4999 makes the read
        // fail.
        EXPECT_EQ(f != nullptr, c.status == rt::ReadStatus::Read || std::string(c.name) == "data\\big.txt") << c.name;
        if (f) std::fclose(f);
    }
    std::string content;
    ASSERT_TRUE(rt::ReadWholeFile("data\\plain.txt", content));
    EXPECT_EQ(content, "plain");
}

TEST_F(PathsTest, AtomicWriteKeepsTheModeOfTheFile) {
    const std::string path = inst.Root() + "/tele.ini";
    inst.WriteFile("tele.ini", "[Mail]\r\n");
    // Only the owner may read the file. If the replacement took a default mode instead, its
    // content would become readable to others.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(rt::WriteFileAtomic("tele.ini", "[Mail]\r\nPassword=x\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds and keeps the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // A new file takes the usual mode under the umask of the moment.
    const mode_t mask = ::umask(027);
    ASSERT_TRUE(rt::WriteFileAtomic("new.ini", "x"));
    ::umask(mask);
    ASSERT_EQ(::stat((inst.Root() + "/new.ini").c_str(), &st), 0);
    // 0666 without the bits of 027 leaves 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// However the umask changes, each new file takes the one of the moment it is made.
TEST_F(PathsTest, NewFilesTakeTheUmaskOfTheirMoment) {
    // Lambdas without captures convert to plain function pointers, so each way of making a file
    // fits in one table row. True means that the file was made and, where a handle is involved,
    // closed without error.
    struct Creator {
        const char* how;
        bool (*make)(const std::string& name);
    };
    const Creator creators[] = {
        {"atomic write", [](const std::string& name) { return rt::WriteFileAtomic(name, "x"); }},
        {"exclusive", [](const std::string& name) { return rt::CreateFileExclusive(name, "x"); }},
        {"opened wb",
         [](const std::string& name) {
             std::FILE* f = rt::OpenFile(name, "wb");
             return f && std::fclose(f) == 0;
         }},
        {"opened ab",
         [](const std::string& name) {
             std::FILE* f = rt::OpenFile(name, "ab");
             return f && std::fclose(f) == 0;
         }},
        {"profile write",
         [](const std::string& name) { return WritePrivateProfileStringA("S", "K", "v", name.c_str()) != 0; }},
    };
    // The masks go up and down between turns, so one remembered from an earlier file would give a
    // wrong mode: 077 asks for 0600 and the next one, 002, for 0664.
    const mode_t masks[] = {022, 077, 002, 027, 0};
    // The call returns the mask in force before, which is restored at the end of the test.
    const mode_t before = ::umask(022);
    int n = 0;
    for (const Creator& c : creators) {
        for (mode_t mask : masks) {
            ::umask(mask);
            // The number runs on across all creators, so every file is new. A file already there
            // would keep its old mode and prove nothing.
            const std::string name = "made" + std::to_string(n++) + ".ini";
            // The result is only checked once the mask is back to 022, so a failed creation does
            // not leave the test under the mask being tried.
            const bool made = c.make(name);
            ::umask(022);
            ASSERT_TRUE(made) << c.how;
            struct stat st {};
            ASSERT_EQ(::stat((inst.Root() + "/" + name).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask) << c.how << " under " << std::oct << mask;
        }
    }
    ::umask(before);
}

// A pipe, a device or a folder where a file is expected is refused at once, whatever the way the
// file is opened: nothing waits for a writer that never comes.
TEST_F(PathsTest, RefusesPipesAndDevicesWithoutWaiting) {
    namespace fs = std::filesystem;
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here.
    ASSERT_EQ(::mkfifo((inst.Root() + "/pipe.S").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", inst.Root() + "/null.S");
    fs::create_directories(inst.Root() + "/folder.S");
    inst.WriteFile("plain.S", "plain");
    // Each way answers true when the file was really opened. The streams are asked twice, through
    // the function's result and through is_open, so both must agree before an opening counts.
    struct Open {
        const char* how;
        bool (*open)(const std::string& name);
    };
    const Open ways[] = {
        {"rb", [](const std::string& n) { return Opened(rt::OpenFile(n, "rb")); }},
        {"r", [](const std::string& n) { return Opened(rt::OpenFile(n, "r")); }},
        {"r+b", [](const std::string& n) { return Opened(rt::OpenFile(n, "r+b")); }},
        {"ab", [](const std::string& n) { return Opened(rt::OpenFile(n, "ab")); }},
        {"wb", [](const std::string& n) { return Opened(rt::OpenFile(n, "wb")); }},
        {"stream", [](const std::string& n) {
             std::ifstream in;
             return rt::OpenForReading(in, n) && in.is_open();
         }},
        {"whole", [](const std::string& n) {
             std::string content;
             return rt::ReadWholeFile(n, content);
         }},
        {"ostream", [](const std::string& n) {
             std::ofstream out;
             return rt::OpenForWriting(out, n) && out.is_open();
         }},
        {"ostream app", [](const std::string& n) {
             std::ofstream out;
             return rt::OpenForWriting(out, n, std::ios::binary | std::ios::app) && out.is_open();
         }},
    };
    for (const Open& way : ways) {
        // Nine ways meet three names, so 27 openings must be refused. The check passed to
        // EndsWithoutWaiting is true when the opening fails.
        for (const char* name : {"pipe.S", "null.S", "folder.S"}) {
            EXPECT_TRUE(EndsWithoutWaiting([&] { return !way.open(name); })) << way.how << " " << name;
        }
        // These two ways empty the file they open, and "plain" is still read from it at the end.
        // The appending ways open it without changing it.
        if (std::string(way.how) != "wb" && std::string(way.how) != "ostream") {
            EXPECT_TRUE(way.open("plain.S")) << way.how;
        }
    }
    // The writing stream writes the very file, emptied or appended to as asked.
    {
        // Each block ends the stream's life, which flushes and closes the file before the next
        // opening.
        std::ofstream out;
        ASSERT_TRUE(rt::OpenForWriting(out, "Written.S"));
        out << "one";
    }
    {
        std::ofstream out;
        // The name in another case must reach the same file; otherwise "two" would land in a
        // second file and Written.S would hold only "one".
        ASSERT_TRUE(rt::OpenForWriting(out, "WRITTEN.s", std::ios::binary | std::ios::app));
        out << "two";
    }
    EXPECT_EQ(inst.ReadFile("Written.S"), "onetwo");
    {
        std::ofstream out;
        // Without an explicit mode the file is emptied first, so "onetwo" becomes "3".
        ASSERT_TRUE(rt::OpenForWriting(out, "written.S"));
        out << "3";
    }
    EXPECT_EQ(inst.ReadFile("Written.S"), "3");
    // The stream reads the very file.
    std::ifstream in;
    ASSERT_TRUE(rt::OpenForReading(in, "PLAIN.s"));
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "plain");
}

TEST_F(PathsTest, NamesANewFileBesideTheTakenOnes) {
    // FreeFileName only proposes a name and creates nothing. The answer changes once the file is
    // really written, which is why each step writes the name just given.
    EXPECT_EQ(rt::FreeFileName("rep\\LECTDEF_0101_1200.xml"), "rep\\LECTDEF_0101_1200.xml");
    inst.WriteFile("rep/LECTDEF_0101_1200.xml", "first");
    // The number goes before the extension and starts at 2, the first file counting as number one.
    EXPECT_EQ(rt::FreeFileName("rep\\LECTDEF_0101_1200.xml"), "rep\\LECTDEF_0101_1200_2.xml");
    inst.WriteFile("rep/LECTDEF_0101_1200_2.xml", "second");
    EXPECT_EQ(rt::FreeFileName("rep\\LECTDEF_0101_1200.xml"), "rep\\LECTDEF_0101_1200_3.xml");
    // The dot belongs to the folder, not to an extension, so the number later goes at the end of
    // the name: "noext_2".
    EXPECT_EQ(rt::FreeFileName("rep.d\\noext"), "rep.d\\noext");
    inst.WriteFile("rep.d/noext", "x");
    EXPECT_EQ(rt::FreeFileName("rep.d\\noext"), "rep.d\\noext_2");
    // Created exclusively: an existing file is never replaced.
    EXPECT_FALSE(rt::CreateFileExclusive("rep\\LECTDEF_0101_1200.xml", "other"));
    EXPECT_EQ(inst.ReadFile("rep/LECTDEF_0101_1200.xml"), "first");
    // A free name is created with its content, while the taken one just above kept "first".
    EXPECT_TRUE(rt::CreateFileExclusive("rep\\new.xml", "new"));
    EXPECT_EQ(inst.ReadFile("rep/new.xml"), "new");
}

} // namespace

TEST_F(PathsTest, TellsWhetherAPathLiesInsideAFolder) {
    inst.WriteFile("C/CDTELE/CALCULO/FOUR/A.ULP", "x");
    // CALCULOX begins with the name of the folder tested, so comparing the texts without a
    // component boundary would wrongly accept it.
    inst.WriteFile("C/CDTELE/CALCULOX/B.ULP", "x");
    // A path with ".." is refused even when it comes back to the same folder, and the folder does
    // not lie inside itself, with or without its final backslash.
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"C:\\CDTELE\\CALCULO\\FOUR\\A.ULP", true},
        {"c:\\cdtele\\calculo\\four\\a.ulp", true},
        {"C:\\CDTELE\\CALCULO\\NEW.ULP", true}, // not there yet
        {"C:\\CDTELE\\CALCULOX\\B.ULP", false},
        {"C:\\CDTELE\\CALCULO\\..\\CALCULO\\FOUR\\A.ULP", false},
        {"C:\\CDTELE\\CALCULO", false},
        {"C:\\CDTELE\\CALCULO\\", false},
        {"\\etc\\passwd", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::IsInsideFolder(c.path, "C:\\CDTELE\\CALCULO\\"), c.inside) << c.path;
    // A real path under the root counts as the Windows path it stands for.
    EXPECT_TRUE(rt::IsInsideFolder(inst.Root() + "/C/CDTELE/CALCULO/FOUR/A.ULP", "C:\\CDTELE\\CALCULO"));
    // A real path outside the root stands for no path of the installation, so it is inside no
    // folder of it.
    EXPECT_FALSE(rt::IsInsideFolder("/tmp/A.ULP", "C:\\CDTELE\\CALCULO"));
}
