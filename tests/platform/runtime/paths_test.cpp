#include "runtime/folder_check.h"
#include "runtime/paths.h"

#include "support/installation.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class PathsTest : public InstallationTest {};

TEST_F(PathsTest, MapsWindowsPathsUnderTheRoot) {
    inst.WriteFile("C/TESK2000/Menu/00/menu0000.S", "x");
    inst.WriteFile("D/Data/file.txt", "x");
    inst.WriteFile("DATA/TEP/a.S", "x");
    const std::string r = inst.Root();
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
    EXPECT_FALSE(rt::FileExists("c:\\TESK2000\\MENU\\00"));
    EXPECT_TRUE(rt::DirectoryExists("c:\\TESK2000\\MENU\\00"));
}

TEST_F(PathsTest, RefusesOutsideNamesThatLeaveTheirFolder) {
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

    std::string out = "unchanged";
    EXPECT_FALSE(rt::SafeAppend(out, "DATA\\MENU\\", "..\\..\\secret"));
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(rt::SafeAppend(out, "DATA\\MENU\\", "menu0000.S"));
    EXPECT_EQ(out, "DATA\\MENU\\menu0000.S");
    EXPECT_TRUE(rt::SafeAppend(out, "DATA\\MORE", "MORE12.S", true));
    EXPECT_EQ(out, "DATA\\MORE\\MORE12.S");
}

TEST_F(PathsTest, TellsWhetherAPathStaysInsideItsFolder) {
    inst.WriteFile("DATA/KON/a.kon", "x");
    inst.WriteFile("DATA/secret.txt", "x");
    inst.WriteFile("DATA/KONX/b.kon", "x");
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
    EXPECT_TRUE(rt::IsInsideFolder(inst.Root() + "/DATA/KON/a.kon", "DATA\\KON"));
    EXPECT_FALSE(rt::IsInsideFolder("DATA\\KON\\a.kon", ""));
}

TEST_F(PathsTest, WritesAtomicallyAndReadsBack) {
    inst.WriteFile("OUT/keep.txt", "old");
    ASSERT_TRUE(rt::WriteFileAtomic("out\\KEEP.TXT", "new content"));
    std::string content;
    ASSERT_TRUE(rt::ReadWholeFile("OUT\\keep.txt", content));
    EXPECT_EQ(content, "new content");
    EXPECT_EQ(rt::ListFolder("out"), std::vector<std::string>{"keep.txt"}); // no temporary left
    EXPECT_FALSE(rt::ReadWholeFile("OUT\\absent.txt", content));
    EXPECT_EQ(content, "new content");
    EXPECT_FALSE(rt::WriteFileAtomic("nofolder\\x.txt", "x"));
}

} // namespace

TEST_F(PathsTest, TellsWhetherAPathLiesInsideAFolder) {
    inst.WriteFile("C/CDTELE/CALCULO/FOUR/A.ULP", "x");
    inst.WriteFile("C/CDTELE/CALCULOX/B.ULP", "x");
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
    EXPECT_FALSE(rt::IsInsideFolder("/tmp/A.ULP", "C:\\CDTELE\\CALCULO"));
}
