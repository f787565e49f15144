// The file list of the Gatha utilities: a pattern without regard to case, newest first, and a
// copy that never leaves half a file.
#include "files/gatha.h"
#include "files/xpath.h"

#include "runtime/paths.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class GathaTest : public InstallationTest {};

TEST_F(GathaTest, FilesMatchingAPatternAreListedNewestFirst) {
    namespace fs = std::filesystem;
    // One clock reading serves all the files, so their times differ by exactly the hours of the
    // table, whatever the order they are written in.
    const auto now = fs::file_time_type::clock::now();
    const struct {
        const char* name;
        int age;
    } files[] = {{"b.xml", 30}, {"a.XML", 10}, {"c.xml", 20}, {"d.csv", 0}, {"e.xml.bak", 0}};
    for (const auto& f : files) {
        inst.WriteFile(std::string("MEMO/") + f.name, "x");
        fs::last_write_time(rt::RealPath(std::string("MEMO\\") + f.name), now - std::chrono::hours(f.age));
    }
    // Makes a folder named sub.xml, which fits the pattern. The count of 3 below shows that it is
    // skipped, as is e.xml.bak, whose name goes on after the extension.
    inst.WriteFile("MEMO/sub.xml/x", "folder, not a file");
    // The list is kept between calls rather than passed to them, so it is emptied before the first
    // search.
    CGATHA32_clearFiles();
    EXPECT_EQ(CGATHA32_find("MEMO\\*.xml"), 3);
    // A search without a match returns 0 and keeps the three files already found, as the count
    // after the sort shows.
    EXPECT_EQ(CGATHA32_find("ABSENT\\*.xml"), 0);
    CGATHA32_UnChronoSort();
    ASSERT_EQ(CGATHA32_getNbFiles(), 3);
    EXPECT_EQ(CGATHA32_getFullName(0), "MEMO\\a.XML");
    EXPECT_EQ(CGATHA32_getFullName(1), "MEMO\\c.xml");
    EXPECT_EQ(CGATHA32_getFullName(2), "MEMO\\b.xml");
    // An index past the end or below zero gives an empty name.
    EXPECT_EQ(CGATHA32_getFullName(3), "");
    EXPECT_EQ(CGATHA32_getFullName(-1), "");
    CGATHA32_clearFiles();
    EXPECT_EQ(CGATHA32_getNbFiles(), 0);
}

TEST_F(GathaTest, ACopyReplacesTheTargetOnlyWhenTheSourceIsRead) {
    inst.WriteFile("A/src.xml", "new");
    inst.WriteFile("A/dst.xml", "old");
    // An unreadable source must leave the old target whole, so the target may not be emptied
    // before the source has been read.
    EXPECT_EQ(CGATHA32_copy("A\\absent.xml", "A\\dst.xml"), 0);
    EXPECT_EQ(inst.ReadFile("A/dst.xml"), "old");
    EXPECT_EQ(CGATHA32_copy("A\\src.xml", "A\\dst.xml"), 1);
    EXPECT_EQ(inst.ReadFile("A/dst.xml"), "new");
    EXPECT_EQ(CGATHA32_copy("A\\src.xml", "NOFOLDER\\dst.xml"), 0);
}

TEST_F(GathaTest, TheHeaderOfARecordingIsReadFromItsHeadOnly) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Courbe><Navigation Vehicule=\"S\xC3\xA9rane\" "
                             "VIN=\"VF1ABCDEFGHIJKLMN\"/><Points>";
    std::string points;
    // Points of 18 to 23 bytes each put about 4.5 million bytes after the header.
    for (int i = 0; i < 200000; ++i)
        points += "<p t=\"" + std::to_string(i) + "\" v=\"1.5\"/>";
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> expected;
    } cases[] = {
        // A whole recording, and one cut off while it was written: the head is all the list needs.
        {"whole.xml", head + points + "</Points></Courbe>", {"Sérane", "VF1ABCDEF", ""}},
        {"cut.xml", head + points, {"Sérane", "VF1ABCDEF", ""}},
        {"other.xml", "<Trace><Navigation Vehicule=\"X\"/></Trace>", {"", "", ""}},
        {"deeper.xml", "<Courbe><Bloc><Navigation Vehicule=\"X\"/></Bloc></Courbe>", {"", "", ""}},
        {"broken.xml", "\x01\x02garbage", {"", "", ""}},
    };
    for (const Case& c : cases) {
        inst.WriteFile("REC/" + std::string(c.name), c.content);
        // One value comes back for each name asked, in the same order, and it is empty when the
        // attribute is absent, as Calculateur is. The length 10 keeps 9 characters:
        // VF1ABCDEFGHIJKLMN gives VF1ABCDEF. Navigation must be a direct child of Courbe, so
        // deeper.xml gives three empty values.
        EXPECT_EQ(CGATHA32_HeaderAttributes("REC\\" + std::string(c.name), "Courbe", "Navigation",
                                            {"Vehicule", "VIN", "Calculateur"}, 10),
                  c.expected)
            << c.name;
    }
    // A folder in place of the file still gives one empty value for the one name asked.
    std::filesystem::create_directories(inst.Root() + "/REC/folder.xml");
    EXPECT_EQ(CGATHA32_HeaderAttributes("REC\\folder.xml", "Courbe", "Navigation", {"VIN"}),
              std::vector<std::string>{""});
}

// Every XPath read parses the whole file: one past the bound is refused unread, whatever it holds,
// and the debug trace names it.
TEST_F(GathaTest, XPathReadsRefuseAFilePastTheirBound) {
    const std::string recording = "<?xml version=\"1.0\"?><Courbe><Navigation VIN=\"VF1\"/><Points>";
    const std::string report = "<CR_PVN><IDENTIFICATION><Date>20/03/2024</Date></IDENTIFICATION>";
    const std::string labels = "<arbdiag><cel><par><phrase code=\"12\"><param>x</param></phrase></par>";
    auto past = [](std::string head) {
        const std::string sample = "<p t=\"1\" v=\"1.5\"/>";
        // Stops at the first size above the bound, so the content passes it by 18 bytes at most,
        // the length of one sample.
        while (head.size() <= kMaxXPathFileBytes)
            head += sample;
        return head;
    };
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {{"recording.xml", past(recording)}, {"report.xml", past(report)}, {"labels.xml", past(labels)}};
    for (const Case& c : cases) {
        const std::string name = std::string("BIG\\") + c.name;
        inst.WriteFile(std::string("BIG/") + c.name, c.content);
        EXPECT_EQ(CGATHA32_XPathGetString(name, "/Courbe/Navigation/@VIN"), "") << c.name;
        EXPECT_EQ(_CGATHA32_XPathGetString(name, "/CR_PVN/IDENTIFICATION/Date/text()"), "") << c.name;
        EXPECT_EQ(_CGATHA32_XPathSetNode(name, "//par[1]"), 0) << c.name;
        // An expression that matches nothing also gives an empty string, so the trace is what
        // tells a refusal from a plain miss. Each case has its own file name, so an earlier trace
        // cannot satisfy a later case.
        EXPECT_NE(inst.Debug().find(std::string(c.name) + " refused"), std::string::npos) << c.name;
        // The same heads within the bound read.
        inst.WriteFile(std::string("BIG/") + c.name, c.content.substr(0, 4096));
    }
    // The shortened files still have unclosed root elements, yet the values in their heads are
    // found.
    EXPECT_EQ(_CGATHA32_XPathGetString("BIG\\report.xml", "/CR_PVN/IDENTIFICATION/Date/text()"), "20/03/2024");
    EXPECT_EQ(_CGATHA32_XPathSetNode("BIG\\labels.xml", "//par[1]"), 1);
}

} // namespace
