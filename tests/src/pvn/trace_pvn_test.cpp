// The binding to the report writer: instance counts, entry points bound from the writer's table
// and forgotten at cancel, and the writer's own reading of a stored report.
#include "pvn_support.h"

#include "runtime/debug.h"
#include "runtime/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Tests the binding between CTracePVN and the report writer in two ways: with a partial table of
// fake entry points that log their calls, and with the default writer, whose files and answers are
// checked. The entry points are plain functions that cannot carry state, so they reach the running
// test's log through this global pointer, which the fixture sets and clears. A test takes an
// instance, opens a trace to bind the entry points, works with it, cancels to unbind them and
// releases the instance.
std::vector<std::string>* g_pCalls = nullptr;

void FakeOpen(int32_t) { g_pCalls->push_back("open"); }
// Logs the length next to the text, so a test can see that the binding passes the length belonging
// to the string.
void FakeStartName(int32_t id, const char* name, int16_t length) {
    g_pCalls->push_back("startName " + std::to_string(id) + " " + name + " " + std::to_string(length));
}
void FakeStore(int32_t id, const char* value, int16_t length) {
    g_pCalls->push_back("store " + std::to_string(id) + " " + value + " " + std::to_string(length));
}
void FakeCancel() { g_pCalls->push_back("cancel"); }

// A writer that exports only some of its entry points.
constexpr rt::report::EntryPoints kPartial = {
    &FakeOpen, nullptr, &FakeCancel, nullptr, &FakeStartName, nullptr, &FakeStore, nullptr,
    nullptr,   nullptr, nullptr,     nullptr, nullptr,        nullptr, nullptr,
};

class TracePVNTest : public PVNTest {
protected:
    void SetUp() override {
        PVNTest::SetUp();
        g_pCalls = &calls;
    }
    // The pointer is cleared last, so a fake entry point called while the base class cleans up
    // still finds a log to write to.
    void TearDown() override {
        PVNTest::TearDown();
        g_pCalls = nullptr;
    }
    std::vector<std::string> calls;
};

// Both calls return the same object and each adds a use, so every getInstance needs its own
// releaseInstance. Two calls and one release leave a count of 1.
TEST_F(TracePVNTest, InstanceCounts) {
    CTracePVN* first = CTracePVN::getInstance();
    CTracePVN* second = CTracePVN::getInstance();
    EXPECT_EQ(first, second);
    EXPECT_EQ(CTracePVN::getUserCount(), 2u);
    CTracePVN::releaseInstance();
    EXPECT_EQ(CTracePVN::getUserCount(), 1u);
    CTracePVN::releaseInstance();
    EXPECT_EQ(CTracePVN::getUserCount(), 0u);

    // The manager holds one use for its lifetime.
    CFacadePVN().getModePVN();
    // The temporary facade is already gone here, yet the count is 1: the use belongs to the
    // manager, which lives until freeInstance.
    EXPECT_EQ(CTracePVN::getUserCount(), 1u);
    CGestionPVN::freeInstance();
    EXPECT_EQ(CTracePVN::getUserCount(), 0u);
}

// Covers both unbound states, before the first open and after a cancel. Each operation then logs
// only its own name, with no further line for an entry point.
TEST_F(TracePVNTest, UnboundOperationsWriteOnlyTheirFirstLine) {
    CTracePVN* trace = CTracePVN::getInstance();
    rt::StartDebugCapture();
    trace->store(9, "x");
    EXPECT_EQ(rt::DebugCaptured(), "CTracePVN::store\n");
    rt::StopDebugCapture();

    trace->openTrace(0);
    trace->cancelTrace();
    rt::StartDebugCapture();
    trace->store(9, "x");
    trace->start(1);
    trace->start(14, "ABS");
    trace->end(1);
    EXPECT_EQ(rt::DebugCaptured(), "CTracePVN::store\nCTracePVN::start\nCTracePVN::start\nCTracePVN::end\n");
    rt::StopDebugCapture();
    CTracePVN::releaseInstance();
}

TEST_F(TracePVNTest, EachEntryPointOnItsOwn) {
    CTracePVN::setLibraryForTests(&kPartial);
    CTracePVN* trace = CTracePVN::getInstance();
    rt::StartDebugCapture();
    trace->openTrace(0);
    // The table has no entry for a plain start, so this call must do nothing. The named start
    // after it has one and goes through, which shows that each entry is tested separately.
    trace->start(2);
    trace->start(14, "ABS");
    // The length logged for this text is 6, one for each character including é.
    trace->store(15, "Défaut");
    trace->end(14);
    char buffer[1024] = {};
    // The reading entry is missing too, so the buffer must stay as it was passed in, with its
    // first byte zero.
    trace->getInfosPVN(15, buffer);
    const std::string debug = rt::DebugCaptured();
    rt::StopDebugCapture();
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "startName 14 ABS 3", "store 15 Défaut 6"}));
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_NE(debug.find("g_fnc_CRPVN_startname OK\n"), std::string::npos);
    EXPECT_EQ(debug.find("g_fnc_CRPVN_start OK\n"), std::string::npos);
    // The line of the entry point follows the line of the operation only where the entry was
    // bound, so the two together prove that the call was passed on.
    EXPECT_NE(debug.find("CTracePVN::start\n      g_fnc_CRPVN_startname\n"), std::string::npos);
    CTracePVN::releaseInstance();
}

TEST_F(TracePVNTest, TwoOpensAndOneCancelLeaveNothingBound) {
    CTracePVN::setLibraryForTests(&kPartial);
    CTracePVN* trace = CTracePVN::getInstance();
    trace->openTrace(0);
    trace->openTrace(0);
    // Each open adds a load of the writer and a cancel gives one back, so one load is still held
    // after the cancel below. The entry points are forgotten all the same.
    EXPECT_EQ(rt::report::ReportWriterLoads(), 2);
    trace->cancelTrace();
    EXPECT_EQ(rt::report::ReportWriterLoads(), 1);
    // Must not reach the fake, although a load remains. The log checked next therefore ends with
    // the cancel, and only the open after it binds the store again.
    trace->store(9, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "open", "cancel"}));
    trace->openTrace(0);
    trace->store(9, "x");
    EXPECT_EQ(calls.back(), "store 9 x 1");
    trace->cancelTrace();
    trace->close();
    CTracePVN::releaseInstance();
}

// The writer: elements by tag, named ones, insertions under the last written parent, closing
// to the element named, and what a restored report answers.
TEST_F(TracePVNTest, WriterDocument) {
    CTracePVN* trace = CTracePVN::getInstance();
    trace->openTrace(0);
    trace->start(1);
    trace->store(12, "15/03/2024");
    trace->end(1);
    trace->start(2);
    trace->start(14, "A&B <\"x\">");
    // The text is joined from two literals because the f of fin is a hex digit and would be taken
    // into the escape. The control character comes out as a space, as XML 1.0 does not allow it.
    trace->store(15, std::string("ligne\x01") + "fin");
    trace->end(2); // closes CALC_TG too
    // Writes a second, empty IDENTIFICATION, so that the insertion below has two possible parents.
    // Km lands in this later one and not beside the date.
    trace->start(1);
    trace->end(1);
    trace->insert(1, 37, "4521");
    // No element 66 has been written, so there is no parent for the value and it does not appear
    // in the document.
    trace->insert(66, 37, "perdu");
    trace->end(40); // not open: nothing happens
    // All elements have been closed by now, so Pays goes directly under the root.
    trace->store(6, "FR");
    // The code page passed here decides the encoding named in the first line of the file: 1251
    // gives windows-1251.
    trace->finishTrace("doc.xml", 1251);
    const std::string xml = inst.ReadFile("doc.xml");
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
                   "<CR_PVN>\n"
                   "  <IDENTIFICATION>\n"
                   "    <Date>15/03/2024</Date>\n"
                   "  </IDENTIFICATION>\n"
                   "  <TESTGLOBAL>\n"
                   "    <CALC_TG name=\"A&amp;B &lt;&quot;x&quot;&gt;\">\n"
                   "      <LibelleDefaut>ligne fin</LibelleDefaut>\n"
                   "    </CALC_TG>\n"
                   "  </TESTGLOBAL>\n"
                   "  <IDENTIFICATION>\n"
                   "    <Km>4521</Km>\n"
                   "  </IDENTIFICATION>\n"
                   "  <Pays>FR</Pays>\n"
                   "</CR_PVN>\n");
    trace->cancelTrace();
    CTracePVN::releaseInstance();
}

TEST_F(TracePVNTest, RestoredValues) {
    // The file holds ECB_T_CODE twice, under the charge block and under INFOS_PVN, and a type of
    // 14 that differs from the 15 written below. The answers show which one is taken in each case.
    inst.WriteFile("CR/old.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                                 "<CR_PVN><XML_InfosGenerales><typeFichier>14</typeFichier></XML_InfosGenerales>"
                                 "<ETAT_CHARGE_BATTERIE><ECB_T_CODE>ECB</ECB_T_CODE></ETAT_CHARGE_BATTERIE>"
                                 "<INFOS_PVN><BATTERIE><ECB_T_CODE>INFOS</ECB_T_CODE></BATTERIE></INFOS_PVN>"
                                 "<IDENTIFICATION><Date>01/02/2024</Date></IDENTIFICATION></CR_PVN>");
    const std::string longText(3000, 'L');
    CTracePVN* trace = CTracePVN::getInstance();
    trace->openTrace(0);
    trace->start(28);
    trace->store(31, "15");
    trace->end(28);
    trace->store(25, longText);
    trace->restoreTrace("CR\\old.xml");
    const auto Read = [&](int id) {
        // Puts 16 guard characters behind the 1024 bytes the reader may fill. Had it written past
        // the end, they would no longer all be #.
        std::vector<char> buffer(1024 + 16, '#');
        std::fill(buffer.begin(), buffer.begin() + 1024, '\0');
        trace->getInfosPVN(id, buffer.data());
        EXPECT_EQ(std::string(buffer.begin() + 1024, buffer.end()), std::string(16, '#')) << id;
        return std::string(buffer.data());
    };
    EXPECT_EQ(Read(65), "INFOS");
    EXPECT_EQ(Read(12), "01/02/2024");
    // The report in progress keeps its own value: 15 was stored before the restoration, and the 14
    // of the old file does not replace it.
    EXPECT_EQ(Read(31), "15");
    // A text of 3000 characters is cut to 1023, which leaves the last of the 1024 bytes for the
    // terminating zero.
    EXPECT_EQ(Read(25), std::string(1023, 'L'));
    // A number with no stored value, and one below zero, give an empty text.
    EXPECT_EQ(Read(47), "");
    EXPECT_EQ(Read(70), "");
    EXPECT_EQ(Read(-1), "");
    trace->cancelTrace();
    CTracePVN::releaseInstance();
}

TEST_F(TracePVNTest, CopiesThePageToTheDesktop) {
    inst.WriteFile("CR/EXPORT/page_dcu_export.htm", "<html>page</html>");
    const std::string desktop = inst.Root() + "/Bureau";
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    CFacadePVN pvn;
    // The copy goes through an entry point of the writer, and those are bound only while a report
    // is open. The same call after openTrace makes the copy.
    pvn.copyHtml2Desktop("CR\\EXPORT\\page_dcu_export.htm"); // no report open: nothing bound
    EXPECT_FALSE(inst.Exists("Bureau/page_dcu_export.htm"));
    pvn.setModePVN(3);
    pvn.openTrace();
    pvn.copyHtml2Desktop("CR\\EXPORT\\page_dcu_export.htm");
    pvn.cancelTrace();
    unsetenv("XDG_DESKTOP_DIR");
    EXPECT_EQ(inst.ReadFile("Bureau/page_dcu_export.htm"), "<html>page</html>");
}

// A session that exports no desktop folder: the user's dirs file names it (a French desktop's
// "~/Bureau"), and no "~/Desktop" is made beside it.
TEST_F(TracePVNTest, CopiesThePageToTheDesktopOfTheUsersDirsFile) {
    inst.WriteFile("CR/EXPORT/page_dcu_export.htm", "<html>page</html>");
    inst.WriteFile("home/.config/user-dirs.dirs",
                   "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    const char* homeBefore = std::getenv("HOME");
    // The old values are copied into strings before the environment is changed, since the pointers
    // from getenv may not outlast setenv.
    const std::string home = homeBefore ? homeBefore : "";
    const char* configBefore = std::getenv("XDG_CONFIG_HOME");
    const std::string config = configBefore ? configBefore : "";
    setenv("HOME", (inst.Root() + "/home").c_str(), 1);
    // Without this variable the configuration folder is .config under HOME, where the test has put
    // its dirs file. The desktop variable is cleared as well, because a value there would be used
    // in place of the file.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DESKTOP_DIR");
    CFacadePVN pvn;
    pvn.setModePVN(3);
    pvn.openTrace();
    pvn.copyHtml2Desktop("CR\\EXPORT\\page_dcu_export.htm");
    pvn.cancelTrace();
    // The environment is put back before the checks. XDG_CONFIG_HOME needs no other branch,
    // because the test itself has already unset it.
    if (homeBefore)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
    if (configBefore) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // $HOME in the dirs file is replaced by the home folder set above, so the page has to be in
    // Bureau inside the test installation.
    EXPECT_EQ(inst.ReadFile("home/Bureau/page_dcu_export.htm"), "<html>page</html>");
    EXPECT_FALSE(inst.Exists("home/Desktop"));
}

} // namespace
