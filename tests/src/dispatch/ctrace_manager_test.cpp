// The session-trace manager: how values become record texts, the end of a trace with the
// new-vehicle report, the replay flag, the loaded-trace name, the waiting cards it owns and the
// splitting of multi-field texts.
#include "dispatch/CTraceManager.h"
#include "pvn/CFacadePVN.h"
#include "support/installation.h"
#include "tracelib/tracelib.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using rt::tracelib::TraceRecord;
using rt::tracelib::TraceFile;

// A report manager that counts the cancellations.
class CountingPVN : public CGestionPVN {
public:
    explicit CountingPVN(int& cancels) : m_rCancels(cancels) {}
    void cancelTrace() override { ++m_rCancels; }

private:
    int& m_rCancels;
};

class CTraceManagerTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteSetup("PathTraceMemorise=TRACES\\\n");
        CGestionPVN::setInstance(new CountingPVN(cancels));
    }
    void TearDown() override {
        EndTrace(0);
        CGestionPVN::freeInstance();
    }
    TraceFile Read() {
        TraceFile file;
        EXPECT_TRUE(rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), file));
        return file;
    }

    int cancels = 0;
};

TEST_F(CTraceManagerTest, ValuesAreStoredAsTheirTexts) {
    CTraceManager manager;
    manager.TNewTrace();
    EXPECT_EQ(manager.m_bRecording, 1);
    EXPECT_EQ(manager.TStore(3, 1, 1.6f), 1);
    EXPECT_EQ(manager.TStore(3, 2, -5), 1);
    EXPECT_EQ(manager.TStore(3, 3, ULONG_MAX), 1);
    EXPECT_EQ(manager.TStore(3, 4, std::string("a#b")), 1);
    EXPECT_EQ(manager.TStore(3, 5, "texte é <brut>"), 1);
    EXPECT_EQ(manager.TStore(3, 6, 1234567.0f), 1);
    const std::vector<TraceRecord> expected = {
        {3, 1, "2", ""},         {3, 2, "-5", ""}, {3, 3, "18446744073709551615", ""},
        {3, 4, "a#b", ""},       {3, 5, "texte é <brut>", ""},
        {3, 6, "1234567", ""},
    };
    EXPECT_EQ(Read().records, expected);
}

TEST_F(CTraceManagerTest, EndTraceAlwaysEndsAndCancelsTheReport) {
    CTraceManager manager;
    // No trace open: the library is still called, the report is cancelled, the flag stays 0.
    manager.TEndTrace(1);
    EXPECT_EQ(manager.m_bRecording, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(inst.Exists("TRACES/TraceCourante.xml"));

    manager.TNewTrace();
    manager.TStore(1, 9, "DEBUT");
    manager.TEndTrace(0);
    EXPECT_EQ(manager.m_bRecording, 0);
    EXPECT_EQ(cancels, 2);
    const TraceFile file = Read();
    EXPECT_TRUE(file.ended);
    EXPECT_EQ(file.endCode, 0);
    // After the end, stores reach nothing.
    EXPECT_EQ(manager.TStore(1, 9, "FIN"), 0);
    EXPECT_EQ(Read().records.size(), 1u);
}

TEST_F(CTraceManagerTest, NoTraceIsEverLoadedForReplay) {
    CTraceManager manager;
    EXPECT_EQ(manager.TraceIsLoaded(), 0);
    char name[50] = "TraceS3.xml";
    EXPECT_EQ(manager.OpenTraceDialog(2, name), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(manager.m_iMode, 2);
    EXPECT_EQ(manager.TraceIsLoaded(), 0);
    // A null buffer only empties the manager's own name.
    manager.m_FileName = "TraceS1.xml";
    EXPECT_EQ(manager.TraceIsLoaded(), 1);
    EXPECT_EQ(manager.NotOpenTraceDialog(1, nullptr), 0);
    EXPECT_EQ(manager.TraceIsLoaded(), 0);
    manager.m_FileName = "TraceS1.xml";
    manager.EndTraceDialog();
    EXPECT_EQ(manager.TraceIsLoaded(), 0);
}

TEST_F(CTraceManagerTest, ReplayFlagFollowsSimulateAndEndSimulate) {
    CTraceManager manager;
    EXPECT_EQ(CTraceManager::IsSimulating(), 0);
    EXPECT_EQ(manager.TSimulate("C:\\TESK2000\\TraceS1.xml"), 0);
    EXPECT_EQ(CTraceManager::IsSimulating(), 1);
    EXPECT_EQ(manager.TEndSimulate(), 0);
    EXPECT_EQ(CTraceManager::IsSimulating(), 0);

    int out = 5;
    EXPECT_EQ(manager.TPlay(TR_PARAMETRE, 3, &out), 0);
    EXPECT_EQ(out, -1);
    char text[] = "DEBUT";
    char* pointer = text;
    EXPECT_EQ(manager.TPlay(TR_CARTE, 3, &pointer), 0);
    EXPECT_EQ(pointer, text);
    EXPECT_STREQ(text, "DEBUT");
}

TEST_F(CTraceManagerTest, WaitingCardsAreFreedWithTheManager) {
    // A card that owns memory of its own: LeakSanitizer sees it if the manager forgets it.
    class OwningCard : public CTraceZiDef {
    public:
        explicit OwningCard(int& live) : m_rLive(live), m_Lines(std::make_unique<std::vector<std::string>>(20, "x")) {
            ++m_rLive;
        }
        ~OwningCard() override { --m_rLive; }

    private:
        int& m_rLive;
        std::unique_ptr<std::vector<std::string>> m_Lines;
    };
    int live = 0;
    {
        CTraceManager manager;
        for (int i = 0; i < 25; ++i)
            manager.AddCard(new OwningCard(live));
        EXPECT_EQ(manager.m_WaitingCards.GetItemsInContainer(), 25);
        EXPECT_EQ(live, 25);
    }
    EXPECT_EQ(live, 0);
}

TEST(SplitTraceFields, FieldsBetweenSeparators) {
    struct Case {
        const char* text;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a#b", {"a", "b"}},
        {"a#b#", {"a", "b", ""}},
        {"a#b##", {"a", "b", "", ""}},
        {"##", {"", "", ""}},
        {"###", {"", "", "", ""}},
        {"#", {"", ""}},
        {"#a", {"", "a"}},
        {"a##b", {"a", "", "b"}},
        {"é#<x>", {"é", "<x>"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> fields = {"kept"};
        SplitTraceFields(fields, c.text);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(fields, expected) << '"' << c.text << '"';
    }
}

// A field stored several times comes back from the split value by value, empty values included
// wherever they stand: four faults without a P-code are four empty values, not three.
TEST(SplitTraceFields, GivesBackEveryValueOfAJoinedField) {
    const std::vector<std::vector<std::string>> cases = {
        {"", "", "", ""}, {"21", ""}, {"", "21"}, {"a#b", "", "c"}, {"x\x1B", "", ""}, {"P0101", "P0102"}, {"", ""},
    };
    for (const std::vector<std::string>& values : cases) {
        const std::string joined = rt::tracelib::JoinFieldValues(values);
        std::vector<std::string> fields;
        SplitTraceFields(fields, joined.c_str());
        EXPECT_EQ(fields, values) << joined;
    }
}

} // namespace
