// The running session trace: every text reads back byte for byte, the file is a whole document
// after every store, and the reader refuses what is not a trace.
#include "runtime/paths.h"
#include "runtime/text.h"
#include "support/installation.h"
#include "tracelib/tracelib.h"
#include "tracelib/vinkm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using rt::tracelib::TraceRecord;
using rt::tracelib::TraceFile;

class TraceFileTest : public InstallationTest {
protected:
    void SetUp() override { inst.WriteSetup("PathTraceMemorise=TRACES\\\n"); }
    void TearDown() override { EndTrace(0); }

    TraceFile Read() {
        TraceFile file;
        EXPECT_TRUE(rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), file))
            << inst.ReadFile("TRACES/TraceCourante.xml");
        return file;
    }
};

TEST_F(TraceFileTest, EveryTextReadsBackByteForByteAfterEveryStore) {
    const std::vector<std::string> texts = {
        "DEBUT",
        "",
        "Véhicule à l'arrêt, ça va ? €",
        "<cel> & </cel> \"quoted\" 'single'",
        "a#b##c#",
        std::string("ctl\x01\x02\x1F\x7F", 7),
        "line\r\nnext\ttab",
        std::string("nul\0inside", 10),
        "\x81\x8D\x8F\x90\x9D undefined in the code page",
        "  blanks kept  ",
        "&amp; already escaped &#65;",
        std::string(300, 'x'),
    };
    ASSERT_EQ(NewTrace(), 1);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Store takes a C string: the text with a NUL inside is stored up to it.
        ASSERT_EQ(Store(3, static_cast<int>(i), texts[i].c_str(), -1), 1);
        const TraceFile file = Read();
        ASSERT_EQ(file.records.size(), i + 1);
        const std::string expected = texts[i].c_str();
        EXPECT_EQ(file.records.back(), (TraceRecord{3, static_cast<int>(i), expected, ""})) << i;
        EXPECT_FALSE(file.ended);
    }
}

// A letter the program kept for the display (a name of the setup in any script) is written in
// the trace as the letter, and reads back as '?' as any letter the code page lacks; where the text
// must go byte for byte (it holds a control), the letter goes as '?': the program's own form of
// it never reaches the file, for another run to read.
TEST_F(TraceFileTest, AKeptLetterIsWrittenAsTheLetter) {
    const std::string kept = rt::Utf8ToCp1252Kept("Garage \xD0\x96");
    ASSERT_EQ(NewTrace(), 1);
    ASSERT_EQ(Store(3, 1, kept.c_str(), -1), 1);
    ASSERT_EQ(Store(3, 2, (kept + "\x01").c_str(), -1), 1);
    const std::string xml = inst.ReadFile("TRACES/TraceCourante.xml");
    EXPECT_NE(xml.find(">Garage \xD0\x96</r>"), std::string::npos) << xml;
    const TraceFile file = Read();
    ASSERT_EQ(file.records.size(), 2u);
    EXPECT_EQ(file.records[0].text, "Garage ?");
    EXPECT_EQ(file.records[1].text, "Garage ?\x01");
}

TEST_F(TraceFileTest, ContextRecordsKeepTheirTypeAndData) {
    ASSERT_EQ(NewTrace(), 1);
    ASSERT_EQ(StoreContexte("VIN<&>\x01", "VF1 AAA \"é\""), 1);
    const TraceFile file = Read();
    ASSERT_EQ(file.records.size(), 1u);
    EXPECT_EQ(file.records[0], (TraceRecord{0, 0, "VF1 AAA \"é\"", "VIN<&>\x01"}));
}

TEST_F(TraceFileTest, EndTraceRecordsItsCodeAndClosesTheTrace) {
    ASSERT_EQ(NewTrace(), 1);
    ASSERT_EQ(Store(1, 9, "DEBUT", -1), 1);
    ASSERT_EQ(EndTrace(1), 1);
    TraceFile file = Read();
    EXPECT_TRUE(file.ended);
    EXPECT_EQ(file.endCode, 1);
    EXPECT_EQ(file.records.size(), 1u);
    // Nothing is open any more: stores and a second end answer 0 and leave the file alone.
    EXPECT_EQ(Store(1, 9, "FIN", -1), 0);
    EXPECT_EQ(StoreContexte("a", "b"), 0);
    EXPECT_EQ(EndTrace(0), 0);
    file = Read();
    EXPECT_EQ(file.records.size(), 1u);
    EXPECT_EQ(file.endCode, 1);
}

TEST_F(TraceFileTest, NewTraceReplacesTheRunningTraceAndMakesItsFolder) {
    EXPECT_FALSE(inst.Exists("TRACES"));
    ASSERT_EQ(NewTrace(), 1);
    ASSERT_EQ(Store(1, 1, "first", -1), 1);
    ASSERT_EQ(NewTrace(), 1);
    ASSERT_EQ(Store(1, 2, "second", -1), 1);
    const TraceFile file = Read();
    ASSERT_EQ(file.records.size(), 1u);
    EXPECT_EQ(file.records[0].text, "second");
}

// The journal files a trace names (copies of the journals read) go with the last kept trace that
// names them: a memorised slot deleted or overwritten, or the running trace replaced by the next
// session's, takes away those no other kept trace names, and never a file outside the traces'
// folder, nor any while a kept trace is damaged.
TEST_F(TraceFileTest, AJournalFileGoesWithTheLastTraceThatNamesIt) {
    auto journal = [this](const std::string& name) {
        inst.WriteFile("TRACES/" + name, "journal");
        ASSERT_EQ(Store(2, 106, "DEBUT", -1), 1);
        ASSERT_EQ(Store(3, 32, name.c_str(), -1), 1);
        ASSERT_EQ(Store(2, 106, "FIN", -1), 1);
    };
    auto kept = [this](std::vector<std::string> names) {
        for (const char* name : {"JDD.BIN", "JDD_2.BIN"})
            EXPECT_EQ(inst.Exists(std::string("TRACES/") + name),
                      std::find(names.begin(), names.end(), name) != names.end())
                << name;
    };
    ASSERT_EQ(NewTrace(), 1);
    journal("JDD.BIN");
    ASSERT_EQ(CopyTrToMemo(1, "", "", "", 0), 1);
    ASSERT_EQ(CopyTrToMemo(2, "", "", "", 0), 1);
    EXPECT_EQ(rt::tracelib::JournalFiles(rt::tracelib::MemorisedTracePath(2)), std::vector<std::string>{"JDD.BIN"});
    ASSERT_EQ(NewTrace(), 1); // the next session
    kept({"JDD.BIN"});
    journal("JDD_2.BIN");
    ASSERT_EQ(CopyTrToMemo(1, "", "", "", 0), 1); // slot 2 still names the first
    kept({"JDD.BIN", "JDD_2.BIN"});
    DeleteTrace(2);
    kept({"JDD_2.BIN"});
    DeleteTrace(1); // the running trace names it
    kept({"JDD_2.BIN"});
    ASSERT_EQ(NewTrace(), 1);
    kept({});

    // Names that leave the folder, and a damaged kept trace.
    inst.WriteFile("outside.bin", "journal");
    journal("../outside.bin");
    journal("JDD.BIN");
    inst.WriteFile("TRACES/TraceS3.xml", "<trace><r l=\"3\" c=\"32\">JD");
    ASSERT_EQ(NewTrace(), 1);
    EXPECT_TRUE(inst.Exists("outside.bin"));
    kept({"JDD.BIN"});
    DeleteTrace(3);
    journal("JDD_2.BIN");
    ASSERT_EQ(NewTrace(), 1);
    kept({"JDD.BIN"});
}

// The file a running trace leaves when it ends (at the return to the root menu, or at the end of
// an earlier start of the program) is no session's running trace: it is neither played nor
// memorised as one, while a memorised trace still gives its texts.
TEST_F(TraceFileTest, AnEndedTraceIsNotTakenForTheRunningOne) {
    ASSERT_EQ(NewTrace(), 1);
    EXPECT_EQ(IsTraceRunning(), 1);
    ASSERT_EQ(Store(1, 9, "DEBUT", -1), 1);
    ASSERT_EQ(CopyTrToMemo(2, "", "", "", 0), 1);
    EXPECT_EQ(Print(0, 0), 1);
    EndPrint();
    ASSERT_EQ(EndTrace(0), 1);
    EXPECT_EQ(IsTraceRunning(), 0);
    EXPECT_TRUE(inst.Exists("TRACES/TraceCourante.xml"));
    EXPECT_EQ(Print(0, 0), 0);
    EXPECT_EQ(CopyTrToMemo(3, "", "", "", 0), 0);
    EXPECT_FALSE(inst.Exists("TRACES/TraceS3.xml"));
    EXPECT_EQ(CopyTrToMemo(0, "", "", "", 1), 0);
    // A memorised slot's texts come from that slot.
    inst.WriteFile("TRACES/traceta.xml", "");
    EXPECT_EQ(CopyTrToMemo(2, "", "", "", 1), 1);
    EXPECT_NE(inst.ReadFile("TRACES/traceta.xml").find("DEBUT"), std::string::npos);
    EXPECT_EQ(Print(2, 0), 1);
    EndPrint();
}

// Whether the running trace holds work its technician was not offered to keep: a new trace was
// never offered; an offer covers what the trace holds then, and any record, context or heading
// text stored after it is unoffered again; a trace that ended, or a new one in its place, starts
// that reckoning afresh.
TEST_F(TraceFileTest, WhatWasStoredSinceTheLastOfferIsUnoffered) {
    EXPECT_EQ(IsTraceUnoffered(), 0); // no trace runs
    MarkTraceOffered();
    ASSERT_EQ(NewTrace(), 1);
    EXPECT_EQ(IsTraceUnoffered(), 1);
    MarkTraceOffered();
    EXPECT_EQ(IsTraceUnoffered(), 0);
    const std::vector<std::pair<const char*, std::function<int()>>> stores = {
        {"a record", [] { return Store(1, 9, "DEBUT", -1); }},
        {"a context record", [] { return StoreContexte("VIN", "VF1"); }},
        {"a heading text", [] { return StoreHeading(TRH_CLIENT, "Dupont"); }},
    };
    for (const auto& [what, store] : stores) {
        SCOPED_TRACE(what);
        ASSERT_EQ(store(), 1);
        EXPECT_EQ(IsTraceUnoffered(), 1);
        MarkTraceOffered();
        EXPECT_EQ(IsTraceUnoffered(), 0);
    }
    ASSERT_EQ(NewTrace(), 1); // the next session's trace
    EXPECT_EQ(IsTraceUnoffered(), 1);
    MarkTraceOffered();
    ASSERT_EQ(EndTrace(0), 1);
    EXPECT_EQ(IsTraceUnoffered(), 0);
    ASSERT_EQ(NewTrace(), 1);
    EXPECT_EQ(IsTraceUnoffered(), 1);
}

TEST_F(TraceFileTest, StoreWithoutATraceAnswersZero) {
    EXPECT_EQ(Store(1, 1, "x", -1), 0);
    EXPECT_FALSE(inst.Exists("TRACES/TraceCourante.xml"));
}

TEST_F(TraceFileTest, NoReplayIsAvailable) {
    int value = 7;
    char text[8] = "DEBUT";
    EXPECT_EQ(Simulate("TraceS1.xml", "TRACES\\"), 0);
    EXPECT_EQ(Play(TR_CARTE, value, text), 0);
    EXPECT_EQ(value, 7);
    EXPECT_STREQ(text, "DEBUT");
    EXPECT_EQ(EndSimulate(), 0);
}

TEST(TraceReader, RefusesWhatIsNotATrace) {
    const std::vector<std::string> bad = {
        "",
        "<trace>",
        "<trace></trace>junk",
        "<trace><r l=\"1\">x</r></trace>",
        "<trace><r l=\"1\" c=\"x\">x</r></trace>",
        "<trace><r l=\"1\" c=\"2\" x=\"1\">ABC</r></trace>",
        "<trace><r l=\"1\" c=\"2\" x=\"1\">ZZ</r></trace>",
        "<trace><r l=\"1\" c=\"2\">&nope;</r></trace>",
        "<trace><r l=\"1\" c=\"2\">&#0;</r></trace>",
        "<trace><r l=\"1\" c=\"2\">a<b</r></trace>",
        "<trace><r l=\"1\" c=\"2\" q=\"3\">a</r></trace>",
        "<trace><r l=\"99999999999\" c=\"2\">a</r></trace>",
        "<trace><end c=\"0\"/><r l=\"1\" c=\"2\">a</r></trace>",
        "<trace><r l=\"1\" c=\"2\">a</r>",
    };
    for (const std::string& text : bad) {
        TraceFile file;
        EXPECT_FALSE(rt::tracelib::ParseTrace(text, file)) << text;
    }
    TraceFile file;
    EXPECT_TRUE(rt::tracelib::ParseTrace("<trace>\r\n<r l=\"-1\" c=\"2\">&#233;&#x41;</r>\r\n</trace>\r\n", file));
    ASSERT_EQ(file.records.size(), 1u);
    EXPECT_EQ(file.records[0], (TraceRecord{-1, 2, "éA", ""}));
}

} // namespace
