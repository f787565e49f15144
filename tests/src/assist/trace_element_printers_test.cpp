// The element printers of the trace printer: the exchanges with the vehicle (the fault journal
// included), the screen records and notifications, coding and download, new-vehicle preparation
// and the application functions, the follow-up gate, and a whole printed trace compared with
// its golden text.
#include "assist/CTracePrinter.h"
#include "base/Key.h"
#include "dispatch/CTraceManager.h"
#include "phrases/phrases.h"
#include "support/screen.h"
#include "tracelib/tracelib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Every phrase reads "p<number>" but those that hold a '*'.
std::string Dictionary(const std::string& mileage) {
    static const long kPlain[] = {
        265,    298,    473,    668,    2601,   4551,   113368, 2617,   2869,   2870,   3181,   3237,   3269,   8921,
        9387,   9587,   9644,   10069,  10940,  12350,  12351,  12583,  13752,  14053,  16566,  19181,  21924,  23755,
        29483,  38942,  40149,  46484,  46485,  46884,  48365,  52190,  53947,  53956,  53958,  53961,  53965,  55331,
        57094,  57100,  57770,  61112,  62241,  67196,  68613,  68773,  73727,  76038,  76728,  82523,  82531,  83071,
        83091,  83714,  83833,  90261,  90592,  90610,  90836,  93098,  93661,  100139, 100272, 105581, 105955, 106096,
        106878, 106944, 106979, 109183, 109707, 109708, 109709, 109741, 109742, 109743, 109995, 110765, 110772, 111382,
        111870, 112741, 112944, 114559, 114910, 119614, 121673, 124808, 125913, 127017, 127031, 127141, 127858, 130463,
        131201, 133852, 133853, 133854, 133855, 133856, 133857, 135910, 135913, 135946, 136950, 136951, 137397, 137398,
        137399, 139217, 139218, 139261, 139271, 139282, 135883, 135886, 140623, 140626, 140627, 127878, 998810, 998811,
        998813, 998814, 998815, 998816, 998817, 998818, 998819, 91153,  109745, 109746, 4525,   109750, 45057,  4545,
        36366,  83600,  43299,  83601,  999300, 999301, 999302, 109749, 122415, 122402, 122403, 54122,  109747, 109748};
    std::string text;
    for (long n : kPlain)
        text += std::to_string(n) + "\tp" + std::to_string(n) + "\n";
    for (long n : {16976L, 21128L, 56930L, 108946L, 109186L, 113367L, 114863L})
        text += std::to_string(n) + "\tp" + std::to_string(n) + " *\n";
    text += "81588\tItems\n24901\t" + mileage + "\n";
    return text;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Field {
    int code;         // a header field of the element (its status when answered) as a negative code
    std::string text; // a list: its entries joined by '#', each stored on its own
};
struct Item {
    int code;
    std::vector<Field> fields;
};

struct Line {
    std::string text;
    unsigned flags;
};

// Items printed with or without detail, and the lines expected of them.
struct Case {
    const char* name;
    std::vector<Item> items;
    int detail;
    std::vector<std::string> lines;
};

class ElementPrinterTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.WriteSetup("PathTraceMemorise=TRACES\\\n");
        inst.WriteFile("DICO/THESAUFR.DBZ", Dictionary("* km"));
        inst.WriteFile("DICO/THESAUGB.DBZ", Dictionary("kilometres"));
        inst.WriteFile("TRACES/.keep", "");
    }
    void TearDown() override {
        EndPrint();
        EndTrace(0);
    }

    void WriteTrace(const std::vector<Item>& items) {
        CTraceManager trace;
        trace.TNewTrace();
        // A new trace takes away the journal files of the trace it replaces.
        for (const auto& [name, bytes] : journals)
            inst.WriteFile("TRACES/" + name, bytes);
        for (const Item& item : items) {
            trace.TStore(1, 9, "DEBUT");
            trace.TStore(2, item.code, "DEBUT");
            for (const Field& f : item.fields) {
                if (f.code < 0) {
                    trace.TStore(2, -f.code, f.text);
                    continue;
                }
                size_t start = 0;
                for (size_t at; (at = f.text.find('#', start)) != std::string::npos; start = at + 1)
                    trace.TStore(3, f.code, f.text.substr(start, at - start));
                trace.TStore(3, f.code, f.text.substr(start));
            }
            trace.TStore(2, item.code, "FIN");
            trace.TStore(1, 9, "FIN");
        }
    }

    // The lines that the items print, after the separator that opens the trace.
    std::vector<Line> PrintedLines(const std::vector<Item>& items, int detail, int rtl = 0, const char* language = "") {
        WriteTrace(items);
        EXPECT_EQ(Print(0, 0), 1);
        CSetPrintElement set;
        CTracePrinter printer(nullptr, "", "");
        printer.PrintTraceFile(&set, detail, language, rtl, "", 1, "");
        EndPrint();
        EndTrace(0);
        std::vector<Line> lines;
        for (int i = 2; i < set.NbPrintElements(); ++i)
            lines.push_back({set[i].GetTexte(), set[i].GetTexteFormatFlags()});
        return lines;
    }
    // The texts of those lines, "" for a separator.
    std::vector<std::string> Printed(const std::vector<Item>& items, int detail, int rtl = 0,
                                     const char* language = "") {
        std::vector<std::string> texts;
        for (const Line& l : PrintedLines(items, detail, rtl, language))
            texts.push_back(l.flags & 16 ? "" : l.text);
        return texts;
    }
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(Printed(c.items, c.detail), c.lines) << c.name;
    }

    // The journal files beside each trace written, by name.
    std::map<std::string, std::string> journals;
};

TEST_F(ElementPrinterTest, ExchangesWithTheVehicle) {
    const std::vector<Field> faults = {{12, "BSI"},    {21, "12"},     {18, "D1#D2"}, {23, "c1#c2"},
                                       {116, "e1#e2"}, {103, "s1#s2"}, {25, "0#1"},   {117, "1#0"}};
    std::vector<Field> oneListMissing(faults.begin(), faults.end() - 1);
    oneListMissing.push_back({100, "Ra"});
    // Four faults whose ECU gave no characterisation, no code of its own and no label, with their
    // flags unset: every fault is printed, without an empty line.
    const std::vector<Field> bare = {{12, "INJ"},  {21, "4"},    {18, "21#22#31#40D"}, {23, "###"},
                                     {116, "###"}, {103, "###"}, {25, "0#0#0#0"},      {117, "0#0#0#0"}};
    // Lists of unequal lengths: the longest gives the faults.
    const std::vector<Field> uneven = {{12, "INJ"}, {21, "3"}, {18, "21#22#31"}, {23, "A"}, {116, "P0101#"}};
    const std::vector<Case> cases = {
        {"102, the no-fault entry",
         {{102,
           {{12, "BSI"},
            {21, "1"},
            {18, "00"},
            {23, "Z"},
            {116, "x"},
            {103, "y"},
            {25, "z"},
            {117, "w"},
            {100, "Ra"}}}},
         1,
         {"p83071 : BSI", "p68773 : 0", "Items : ", "    Ra", ""}},
        {"102, twelve faults",
         {{102, faults}},
         1,
         {"p83071 : BSI", "p68773 : 12", "p2617 : ", "p2870 : D1", "p265 : c1", "p998810 : e1", "p998811 : s1",
          "p127858", "p2870 : D2", "p265 : c2", "p998810 : e2", "p998811 : s2", "Localisation : p998813", ""}},
        {"102, twelve faults outside detail", {{102, faults}}, 0, {"p83071 : BSI", "p68773 : 12", ""}},
        {"102, one per-fault list missing",
         {{102, oneListMissing}},
         1,
         {"p83071 : BSI", "p68773 : 12", "p2617 : ", "p2870 : D1", "p265 : c1", "p998810 : e1", "p998811 : s1",
          "p2870 : D2", "p265 : c2", "p998810 : e2", "p998811 : s2", "Localisation : p998813", "Items : ", "    Ra",
          ""}},
        {"102, four faults with empty values",
         {{102, bare}},
         1,
         {"p83071 : INJ", "p68773 : 4", "p2617 : ", "p2870 : 21", "p2870 : 22", "p2870 : 31", "p2870 : 40D", ""}},
        {"102, lists of unequal lengths",
         {{102, uneven}},
         1,
         {"p83071 : INJ", "p68773 : 3", "p2617 : ", "p2870 : 21", "p265 : A", "p998810 : P0101", "p2870 : 22",
          "p2870 : 31", ""}},
        // The code the ECU reported is not printed again when it is the method code itself.
        {"102, a code read that is the method code",
         {{102, {{21, "1"}, {18, "P0301"}, {116, "P0301"}}}},
         1,
         {"p68773 : 1", "p2617 : ", "p2870 : P0301", ""}},
        {"100 and 101 outside detail", {{100, {{12, "BSI"}, {19, "R1"}}}, {101, {{12, "BSI"}, {26, "OK"}}}}, 0, {}},
        {"100 and 101 in detail",
         {{100, {{12, "BSI"}, {19, "R1"}, {20, "QN10"}}}, {101, {{12, "BSI"}, {26, "OK"}}}},
         1,
         {"p83071 : BSI", "p3237 : R1", "p3269 : QN10", "", "p83071 : BSI", "p82531 : OK", ""}},
        // "UNDEFINED" is what nobody answered: a trace recorded before the zone's names were kept.
        {"100 with the placeholders of an ECU that named nothing",
         {{100, {{12, "INJ"}, {19, "UNDEFINED"}, {20, "UNDEFINED"}}}},
         1,
         {"p83071 : INJ", ""}},
        // The clearing and the actuator test's outcome in words, the command as its cell names it.
        {"103, 104 and 105 in every mode",
         {{103, {{12, "BSI"}, {27, "1"}, {100, "Ra"}}},
          {104, {{12, "BSI"}, {19, "R1"}, {29, "Essuie-glace"}, {30, "OK"}}},
          {105, {{12, "BSI"}, {19, "R1"}, {31, "12.5"}}}},
         0,
         {"p83071 : BSI", "p82531 : p90592", "", "p83071 : BSI", "p3237 : R1", "p2869 : Essuie-glace", "p82531 : OK",
          "", "p83071 : BSI", "p3237 : R1", "p16566 : 12.5", ""}},
        {"103 not cleared, 104 in markup",
         {{103, {{12, "BSI"}, {27, "0"}}}, {104, {{12, "BSI"}, {29, "@TPompe à carburant."}, {30, "@P46485-THESAU"}}}},
         0,
         {"p83071 : BSI", "p82531 : p46485", "", "p83071 : BSI", "p2869 : Pompe à carburant.", "p82531 : p46485", ""}},
        // The ECU's answer to a test on the vehicle, done or refused, in words; a screen's as it is.
        {"104 answered by the vehicle or a screen",
         {{104, {{-2, "3"}, {30, "1"}}}, {104, {{-2, "3"}, {30, "0"}}}, {104, {{-2, "2"}, {30, "4"}}}},
         0,
         {"p82531 : p90592", "", "p82531 : p46485", "", "p82531 : 4", ""}},
        // Each line holds its own item only.
        {"107", {{107, {{33, "BSI"}, {4, "@Tun#@Tdeux#@P473-THESAU"}}}}, 0, {"p2617 : BSI", "un", "deux", "p473", ""}},
        {"107 without its fields", {{107, {}}}, 0, {""}},
    };
    Check(cases);
}

// A journal file in the second layout (the one read when the vehicle's phase is not known):
// full flag, total mileage, then per record type, code, ECU, appearance (0 appeared), mileage.
struct Record {
    uint16_t code;
    bool appears;
    uint32_t km;
};
std::string Journal(uint32_t total, const std::vector<Record>& records) {
    std::string bytes;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bytes += '\0';
    u32(total);
    bytes += static_cast<char>(records.size() & 0xFF);
    bytes += static_cast<char>(records.size() >> 8);
    for (const Record& r : records) {
        bytes += '\x01';
        bytes += static_cast<char>(r.code >> 8);
        bytes += static_cast<char>(r.code & 0xFF);
        bytes += '\x41';
        bytes += r.appears ? '\0' : '\x01';
        u32(r.km);
        bytes += '\0';
    }
    return bytes;
}

TEST_F(ElementPrinterTest, TheFaultJournal) {
    journals["A.jdd"] = Journal(56762, {{0x1234, true, 100}, {0x1234, false, 250}, {0x5678, true, 300}});
    journals["B.jdd"] = Journal(0xFFFFFFFF, {{0x1234, true, 100}, {0x1234, true, 0xFFFFFFFF}});
    journals["C.jdd"] = Journal(10, {{0x1234, false, 90}, {0x1234, true, 100}, {0x5678, false, 120}});
    inst.WriteFile("x.jdd", Journal(10, {{0x1234, true, 100}}));
    const std::vector<Case> cases = {
        {"appearance and disappearance pair, a fault still there",
         {{106, {{32, "A.jdd"}}}},
         0,
         {"P109741 : 56762 km", "P100139 : p14053", "P109742 : 100 km", "P109743 : 250 km", "P29483 : p10069",
          "P109742 : 300 km", "P109743 : ---", "P29483 : p8921", ""}},
        {"two appearances do not pair, unknown mileages",
         {{106, {{32, "B.jdd"}}}},
         0,
         {"P109741 : ---", "P100139 : p14053", "P109742 : 100 km", "P109743 : ---", "P29483 : p8921", "P109742 : ---",
          "P109743 : ---", "P29483 : p8921", ""}},
        {"a disappearance that closes no pair",
         {{106, {{32, "C.jdd"}}}},
         0,
         {"P109741 : 10 km", "P100139 : p14053", "P109742 : ---", "P109743 : 90 km", "P29483 : p10069",
          "P109742 : 100 km", "P109743 : ---", "P29483 : p8921", "P109742 : ---", "P109743 : 120 km", "P29483 : p10069",
          ""}},
        // The element tells the events the screen showed: only those print, in the screen's order.
        {"the events shown, in their order",
         {{106, {{32, "A.jdd"}, {187, "2 0 1"}}}},
         0,
         {"P109741 : 56762 km", "P100139 : p14053", "P109742 : 300 km", "P109743 : ---", "P29483 : p8921",
          "P109742 : 100 km", "P109743 : 250 km", "P29483 : p10069", ""}},
        {"an index beyond the file",
         {{106, {{32, "A.jdd"}, {187, "2 9"}}}},
         0,
         {"P109741 : 56762 km", "P100139 : p14053", "P109742 : 300 km", "P109743 : ---", "P29483 : p8921", ""}},
        {"no event shown", {{106, {{32, "A.jdd"}, {187, ""}}}}, 0, {"P109741 : 56762 km", "P100139 : p14053", ""}},
        {"a name that leaves the traces' folder",
         {{106, {{32, "../x.jdd"}, {100, "Ra"}}}},
         1,
         {"Items : ", "    Ra", ""}},
        {"an absolute name", {{106, {{32, "/etc/passwd"}}}}, 0, {""}},
        {"a file that does not open", {{106, {{32, "absent.jdd"}}}}, 0, {""}},
        {"no file name", {{106, {}}}, 0, {""}},
    };
    Check(cases);
    // A mileage template without '*' prints alone.
    EXPECT_EQ(Printed({{106, {{32, "A.jdd"}}}}, 0, 0, "THESAUGB"),
              (std::vector<std::string>{"P109741 : kilometres", "P100139 : p14053", "P109742 : kilometres",
                                        "P109743 : kilometres", "P29483 : p10069", "P109742 : kilometres",
                                        "P109743 : ---", "P29483 : p8921", ""}));
}

// A journal whose element tells the layout it was read in (the first, whatever the vehicle): each
// event with the values it froze, as its context page shows them; an event that froze fewer than
// the four values has none printed.
TEST_F(ElementPrinterTest, TheFaultJournalsLayoutAndFrozenValues) {
    journals["P1.jdd"] = ReadAll(std::string(RZ_FIXTURES_DIR) + "/jdd/journal-phase1.bin");
    EXPECT_EQ(Printed({{106, {{32, "P1.jdd"}, {186, "1"}}}}, 0), (std::vector<std::string>{"P109741 : 56762 km",
                                                                                           "P100139 : p14053",
                                                                                           "P109742 : 1000 km",
                                                                                           "P109743 : ---",
                                                                                           "P29483 : p8921",
                                                                                           "P109749 : 1",
                                                                                           "P109745 : ",
                                                                                           "    P4525 : 7 V",
                                                                                           "    P109750 : p36366",
                                                                                           "    P45057 : 70000 °C",
                                                                                           "    P4545 : 12.500000 °C",
                                                                                           "P109747 : ",
                                                                                           "    P109745 : 1000 km",
                                                                                           "    P109746 : ---",
                                                                                           "P109748 : ",
                                                                                           "    P109745 : 1000 km",
                                                                                           "    P109746 : ---",
                                                                                           "P109742 : ---",
                                                                                           "P109743 : ---",
                                                                                           "P29483 : p10069",
                                                                                           "P109749 : 1",
                                                                                           "P109747 : ",
                                                                                           "    P109745 : ---",
                                                                                           "    P109746 : ---",
                                                                                           "P109748 : ",
                                                                                           "    P109745 : ---",
                                                                                           "    P109746 : ---",
                                                                                           ""}));
}

// A second-layout journal whose screen listed its events: the reading's element prints the
// journal's head, the screen's card the mode, the sort and each event in the order the screen
// listed them, with its label and its context page; the same card again (a key on the same list)
// prints its key alone, and another sort lists them again.
TEST_F(ElementPrinterTest, ASecondLayoutJournalPrintsWithItsScreensOrder) {
    journals["P2.jdd"] = ReadAll(std::string(RZ_FIXTURES_DIR) + "/jdd/journal-phase2.bin");
    const Item element = {106, {{32, "P2.jdd"}, {186, "0"}, {187, "0 1"}, {189, "1"}}};
    const Item listed = {
        8, {{174, "@P473-THESAU"}, {175, "@P14053-THESAU"}, {190, "1 0"}, {188, "x\tDeux#y\tUn"}, {5, "10"}}};
    Item again = listed;
    again.fields.back() = {5, "4"};
    Item resorted = again;
    resorted.fields[1] = {175, "@P473-THESAU"};
    resorted.fields[2] = {190, "0 1"};
    resorted.fields[3] = {188, "y\tUn#x\tDeux"};
    const std::vector<std::string> lines = Printed({element, listed, again, resorted}, 0);
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    std::vector<std::string> codes, labels;
    for (const std::string& l : lines) {
        if (l.rfind("p2870 : ", 0) == 0) codes.push_back(l.substr(8));
        if (l.rfind("p998811 : ", 0) == 0) labels.push_back(l.substr(10));
    }
    ASSERT_EQ(codes.size(), 4u) << all;
    EXPECT_NE(codes[0], codes[1]) << all;
    EXPECT_EQ(codes[0], codes[3]) << all;
    EXPECT_EQ(codes[1], codes[2]) << all;
    EXPECT_EQ(labels, (std::vector<std::string>{"Deux", "Un", "Un", "Deux"})) << all;
    // The head once, before the events; each event's mileage heads its context page.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "P100139 : p473"), 1) << all;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("    P54122 : ", 0) == 0; }),
              4)
        << all;
    // The mode and the sort of each list once.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("p90261") == 0; }), 2)
        << all;
}

// The journal's display: the mode and the sort chosen print in words; the "none chosen" a new
// answer holds prints nothing.
TEST_F(ElementPrinterTest, TheFaultJournalsDisplayPrintsNoPhraseReference) {
    EXPECT_EQ(Printed({{8, {{174, "@P126015-THESAU"}, {175, "@P126015-THESAU"}}}}, 0), std::vector<std::string>{""});
    const std::vector<std::string> chosen = Printed({{8, {{174, "@P473-THESAU"}, {175, "@P14053-THESAU"}}}}, 0);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0].find("@P"), std::string::npos) << chosen[0];
    EXPECT_NE(chosen[0].find("p473"), std::string::npos) << chosen[0];
    EXPECT_NE(chosen[1].find("p14053"), std::string::npos) << chosen[1];
}

// The status and localisation of a fault: an element that states its reading ("2") prints each
// as recorded; one without it, as the earlier writer stored them ("0" for any status but
// permanent, "0" for a remote fault too), prints only what its "1"s tell.
TEST_F(ElementPrinterTest, AFaultsStatusIsPrintedOnlyWhereTheTraceHoldsIt) {
    const std::vector<Field> earlier = {{12, "INJ"}, {21, "2"}, {18, "21#40"}, {126, "1#0"}, {25, "0#0"}};
    std::vector<Field> stated = earlier;
    stated.push_back({185, "2"});
    const std::vector<Case> cases = {
        {"an earlier trace",
         {{102, earlier}},
         1,
         {"p83071 : INJ", "p68773 : 2", "p2617 : ", "p2870 : 21", "p93661 : Permanent", "p2870 : 40", ""}},
        {"a trace that states its reading",
         {{102, stated}},
         1,
         {"p83071 : INJ", "p68773 : 2", "p2617 : ", "p2870 : 21", "p93661 : Permanent", "Localisation : Local",
          "p2870 : 40", "p93661 : Fugitif", "Localisation : Local", ""}},
    };
    Check(cases);
}

TEST_F(ElementPrinterTest, TheFollowUpGate) {
    const Item global{6, {}};
    const Item zone{100, {{12, "BSI"}}};
    const Item faults{102, {{12, "ABS"}}};
    const std::vector<Case> cases = {
        {"a global test holds back a zone reading", {global, zone}, 1, {""}},
        {"another element opens the gate again",
         {global, {101, {{12, "CMM"}}}, zone},
         1,
         {"", "p83071 : CMM", "", "p83071 : BSI", ""}},
        {"the reference reading holds back a fault reading", {{121, {{12, "X"}}}, faults}, 1, {}},
        // Read on its screen, before the key that left it: the screen's end (here its separator alone)
        // follows them.
        {"a global test prints the faults read after it", {global, faults, zone}, 1, {"p83071 : ABS", "", ""}},
        {"the PVN global test closes it too", {{140, {}}, faults}, 0, {""}},
        {"card 14 and unknown codes leave it closed", {global, {14, {}}, {99, {}}, {141, {}}, zone}, 1, {""}},
        {"card 14 and unknown codes leave it open",
         {{14, {}}, {99, {}}, faults, zone},
         1,
         {"p83071 : ABS", "", "p83071 : BSI", ""}},
    };
    Check(cases);
}

TEST_F(ElementPrinterTest, ScreenRecordsAndNotifications) {
    const std::vector<Case> cases = {
        {"108 in detail", {{108, {{60, "T#A#B"}, {61, "x#1#2"}}}}, 1, {"T", "A1", "B2", ""}},
        {"108 outside detail", {{108, {{60, "T#A#B"}, {61, "x#1#2"}}}}, 0, {"A1", "B2", ""}},
        {"108 with one entry", {{108, {{60, "T"}, {61, "x"}, {100, "Ra"}}}}, 1, {"Items : ", "    Ra", ""}},
        {"108 without field 61", {{108, {{60, "T#A#B"}}}}, 1, {""}},
        {"109 with an empty middle cell", {{109, {{58, "Titre"}, {57, "a#b"}, {56, "1#"}, {59, "u#v"}}}}, 0, {}},
        {"109 with fewer middle cells and an item list",
         {{109, {{58, "Titre"}, {57, "a#b"}, {56, "1"}, {59, "u#v"}, {100, "Ra"}}}},
         1,
         {"Items : ", "    Ra", ""}},
        {"109 with a missing list", {{109, {{58, "Titre"}, {57, "a#b"}, {56, "1#2"}}}}, 0, {""}},
        // A recording's mark: a title and no rows at all.
        {"109 without rows", {{109, {{58, "Titre"}}}}, 0, {"Titre", ""}},
        {"114 with two markup entries",
         {{114, {{4, "@Tun#@P473-THESAU"}, {3, "@Tx"}, {5, "1"}}}},
         0,
         {"un", "p473", "p38942: p473.", ""}},
        // A message alone, as its screen showed it.
        {"114 without field 4", {{114, {{3, "@Tx"}}}}, 0, {"x", ""}},
        {"124 with 112 and 113",
         {{124, {{111, "page.htm"}, {112, "@Tun"}, {113, "deux"}, {114, " aide"}}}},
         1,
         {"p21128 HTML: aide", "page.htm", "un, deux", ""}},
        {"124 with 113 alone", {{124, {{113, "deux"}, {114, " aide"}}}}, 0, {"p21128 HTML:", "deux", ""}},
        {"124 with neither", {{124, {{5, "1"}}}}, 0, {"p21128 HTML:", "p38942: p473.", ""}},
        {"111 and 115",
         {{111, {{5, "3"}}}, {115, {{5, "1"}}}},
         0,
         {"p76728.", "p38942: p9644.", "", "p109709.", "p38942: p473.", ""}},
        {"113, 116 and 123 outside detail",
         {{113, {{8, "V"}, {12, "BSI"}}}, {116, {{66, "F"}}}, {123, {{110, "FR"}}}},
         0,
         {"p105581.", "", "p48365.", ""}},
        {"113, 116 and 123 in detail",
         {{113, {{8, "V"}, {12, "BSI"}, {19, "R1"}}},
          {116, {{66, "F"}, {101, "42"}}},
          {123, {{-3, "1"}, {110, "PAYSFR#PAYSBE#PAYSBE"}}}},
         1,
         {"p105581.", "p53956: V", "p83071: BSI", "p3237: R1", "", "p48365.", "p40149: PAYSBE", ""}},
        // The countries offered, without an answer: none is printed as the chosen one.
        {"123 not answered", {{123, {{110, "PAYSFR#PAYSBE"}}}}, 1, {"p48365.", ""}},
    };
    Check(cases);

    // A title that is markup marks itself and the rows; an empty title marks nothing.
    const Item titled{109, {{58, "@TTitre"}, {57, "a#b"}, {56, "@P473-THESAU#2"}, {59, "u#v"}}};
    const std::vector<Line> lines = PrintedLines({titled}, 0);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Titre\n");
    EXPECT_EQ(lines[1].text, "a : p473 u");
    EXPECT_EQ(lines[2].text, "b : 2 v");
    for (const Line& l : lines)
        EXPECT_TRUE(l.flags & 1) << l.text;
    EXPECT_EQ(lines[3].flags, 17u);
    const std::vector<Line> plain = PrintedLines({{109, {{58, ""}, {57, "a"}, {56, "1"}, {59, "u"}}}}, 0);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].text, "a : 1 u");
    EXPECT_EQ(plain[0].flags, 0u);
    EXPECT_EQ(plain[1].flags, 16u);
}

TEST_F(ElementPrinterTest, CodingAndDownload) {
    const std::vector<Field> launch = {{73, "1"}, {13, "BSI"}, {19, "R1"}, {47, "A"}, {100, "Ra"}};
    const std::vector<Case> cases = {
        // An entry written before it told what showed: the question's answer, then the entry; the
        // flag of the request (62) is no key.
        {"110 outside detail",
         {{110, {{3, "@T1234"}, {95, "VF1"}, {7, "D1"}, {65, "0"}, {62, "1"}}}},
         0,
         {"p111382: p14053", "p90836: 1234", "p112741: VF1", ""}},
        {"110 in detail",
         {{110, {{3, "@T1234"}, {95, "VF1"}, {7, "D1"}, {65, "0"}, {62, "1"}}}},
         1,
         {"p111382: p14053", "p90836: 1234", "p112741: VF1", "p2870: D1", ""}},
        // What showed, as it showed: the question answered No (no entry followed), the entry alone
        // (no question asked) with its key, the question answered Yes then the entry, the question
        // left by F1.
        {"110 as shown",
         {{110, {{3, "@T1234"}, {95, "VF"}, {65, "0"}, {62, "1"}, {5, "7"}, {195, "1"}, {196, "0"}}},
          {110, {{3, "@T1234"}, {95, "VF1"}, {65, "1"}, {62, "0"}, {5, "7"}, {195, "0"}, {196, "1"}}},
          {110, {{3, "@T1234"}, {95, "VF2"}, {65, "1"}, {62, "1"}, {5, "8"}, {195, "1"}, {196, "1"}}},
          {110, {{3, "@T1234"}, {95, "VF"}, {65, "1"}, {62, "1"}, {5, "4"}, {195, "1"}, {196, "0"}}}},
         0,
         {"p111382: p14053", "", "p90836: 1234", "p112741: VF1", "p38942: p91153.", "", "p111382: p473", "p90836: 1234",
          "p112741: VF2", "p38942: Retour au début.", "", "p111382: p473", "p38942: p61112.", ""}},
        {"112 kind 3",
         {{112,
           {{64, "3"},
            {73, "0"},
            {74, "ok"},
            {6, "V"},
            {50, "VF1"},
            {12, "BSI"},
            {19, "R1"},
            {66, "a"},
            {67, "b"},
            {68, "c"},
            {69, "d"},
            {70, "e"},
            {75, "f"},
            {72, "1"}}}},
         1,
         {"p111382.", "p999300: p109707", "p4551: p46485", "p57094: ok", "p53956: V", "p112741: VF1", "p83071: BSI",
          "p3237: R1", "p105955: a", "p9387: b", "p10940: c", "p21924: d", "p109183: e", "p73727: f", ""}},
        {"112 kind 8",
         {{112, {{64, "8"}, {84, "x"}, {72, "1"}, {93, "@Tf1#@Tf2"}, {94, "1#0"}, {92, "F1.cal#F2.cal"}}}},
         1,
         {"p111382.", "p999300: p113368\nx\n", "p53965: p106878", "f1:p62241.\nF1.cal\nf2:p53947.\n", ""}},
        {"112 kind 12",
         {{112, {{64, "12"}, {156, "s1"}, {157, "s2"}, {158, "c"}, {159, "k"}, {177, "i"}}}},
         1,
         {"p111382.", "p999300: p53965 MMC", "p108946 SWIL1 : s1", "p108946 SWIL2 : s2", "p108946 CODE : c", ""}},
        {"112 kind 6",
         {{112, {{64, "6"}, {12, "TELE_BSI"}, {91, "a.cod#b.cod"}}}},
         1,
         {"p111382.", "p999300: p113367 BSI.", "p83071: TELE_BSI", "p110765\na.cod\nb.cod\n", ""}},
        {"112 without a kind", {{112, {{6, "V"}}}}, 1, {"p111382.", "p999300: p106944", ""}},
        // Every kind of access is told in words, the maker of the ECUs after them.
        {"112 kinds in words",
         {{112, {{64, "4"}}}, {112, {{64, "11"}}}, {112, {{64, "14"}}}, {112, {{64, "17"}}}},
         0,
         {"p111382.", "p999300: p53965", "", "p111382.", "p999300: p999301", "", "p111382.", "p999300: p105581 MMC", "",
          "p111382.", "p999300: p53965 FIAT", ""}},
        // The download's function in words, a name of another kind as it stands: the driver's
        // "TELECH_ECU_VIERGE" downloads an ECU blank or not, "VIERGE" asks for a blank one.
        {"117 functions in words",
         {{117, {{47, "TELECHARGEMENT"}}},
          {117, {{47, "TELECH_ECU_VIERGE"}}},
          {117, {{47, "TELECH_ECU_VIERGE_MMC"}}},
          {117, {{47, "VIERGE"}}}},
         1,
         {"p57770.", "p999300: p53965", "", "p57770.", "p999300: p53965", "", "p57770.", "p999300: p53965 MMC", "",
          "p57770.", "p999300: p999301", ""}},
        {"118 rows",
         {{118,
           {{86, "C1#C2#C3#C4#C5"},
            {84, "n1#n2#n3#n4#n5"},
            {85, "0#0#0#2#3"},
            {82, "h1#h2#h3#h4#h5"},
            {83, "s1#$RS$ABSENT#s3#s4#s5"},
            {77, "f1#f2#-1#f4#f5"},
            {78, "g1#g2#g3#g4#g5"},
            {79, "a1#a2#a3#a4#a5"},
            {80, "v1#v2#v3#v4#v5"},
            {81, "e1#e2#e3#e4#e5"}}}},
         1,
         {"p68613.", "p83071:C1\tn1\t\nRH:h1\tRS:s1\tF:f1\tS:g1\tA:a1\tV:v1\tE:e1\n",
          "p83071:C2\tn2\t\nRH:h2\tF:f2\tS:g2\tA:a2\tV:v2\tE:e2\n", "p83071:C3\tn3\t\nRH:h3\tRS:s3\t\n",
          "p83071:C4\tn4\tp46484.\n", "p83071:C5\tn5\tp12350.\n", ""}},
        {"118 outside detail", {{118, {{86, "C1"}, {8, "V"}}}}, 0, {"p68613.", ""}},
        {"119 rows",
         {{119, {{84, "A#B#C"}, {94, "1#1#0"}, {96, "0#1#1"}}}},
         1,
         {"p53961.", "p83071:A\tp90610.\n", "p83071:B\tp67196.\n", "p83071:C\tp53947.\n", ""}},
        {"117",
         {{117, launch}},
         1,
         {"p57770.", "p82531: p90592", "p83071: BSI", "p3237: R1", "p999300: A", "Items : ", "    Ra", ""}},
        {"125 prints as 117",
         {{125, launch}},
         1,
         {"p57770.", "p82531: p90592", "p83071: BSI", "p3237: R1", "p999300: A", "Items : ", "    Ra", ""}},
        {"120, 122 and 126 outside detail",
         {{120, launch}, {122, launch}, {126, launch}},
         0,
         {"p57770.", "p82531: p90592", "", "p73727.", "", "p114863 FIAT.", ""}},
        {"120 in detail",
         {{120, {{73, "0"}, {13, "BSI"}, {103, "L1"}, {105, "M1"}, {70, "7"}}}},
         1,
         {"p57770.", "p82531: p46485", "p83071: BSI", "p23755: L1", "p114559: M1", "p109183: 7", ""}},
        // The file's transfer and the download of one file record the same software: it prints
        // once; another software, or the same after a menu, prints again.
        {"one download's software once",
         {{122, {{13, "BSI"}, {66, "a"}, {70, "e"}}},
          {120, {{73, "0"}, {13, "BSI"}, {66, "a"}, {70, "e"}}},
          {120, {{73, "0"}, {13, "BSI"}, {66, "a"}, {70, "f"}}},
          {1, {{5, "3"}}},
          {122, {{13, "BSI"}, {66, "a"}, {70, "f"}}}},
         1,
         {"p73727.", "p83071: BSI", "p105955: a", "p109183: e", "", "p57770.", "p82531: p46485", "p83071: BSI",
          "", "p57770.", "p82531: p46485", "p83071: BSI", "p105955: a", "p109183: f", "", "p38942: p9644.", "", "p73727.",
          "p83071: BSI", "p105955: a", "p109183: f", ""}},
    };
    Check(cases);
}

// A menu, the global test and a fault list print the item chosen under its label only when the key
// chose it: the item the list stood on when F1, F2, F7 or the journal's key left it is no choice.
TEST_F(ElementPrinterTest, AKeyThatChoseNothingPrintsNoChoice) {
    const struct {
        const char* screen;
        int code;
        std::vector<Field> fields;
        const char* label; // the choice's label line
    } screens[] = {
        {"menu", 1, {{4, "$PH$473"}}, " : p473"}, // phrase 61109 is not in the test's dictionary
        {"global test", 6, {{14, "$PH$473#$PH$14053"}, {16, "a#b"}, {18, "$PH$9644#$PH$9644"}, {2, "1"}}, "p83071 : "},
        {"fault list", 7, {{4, "$PH$473#$PH$14053"}, {2, "1"}}, "p2617 : "},
    };
    const struct {
        int key;
        bool chose;
    } keys[] = {
        {Key::_VALID, true}, {Key::_PREV, false}, {Key::_NEXT, false}, {Key::_RESTART, false}, {Key::_JDD, false}};
    for (const auto& s : screens) {
        for (const auto& k : keys) {
            std::vector<Field> fields = s.fields;
            fields.push_back({5, std::to_string(k.key)});
            const std::vector<std::string> lines = Printed({{s.code, fields}}, 0);
            const bool chosen = std::any_of(lines.begin(), lines.end(),
                                            [&s](const std::string& l) { return l.rfind(s.label, 0) == 0; });
            EXPECT_EQ(chosen, k.chose) << s.screen << ", key " << k.key << "\n" << ::testing::PrintToString(lines);
        }
    }
    // In a menu only Valid chooses: F5's complements, F2's services, the help and a key no menu
    // answers leave it on an item it did not choose.
    for (int key : {Key::_F5, Key::_F2, Key::_HELP, Key::_YES, Key::_UNDEFINED}) {
        const std::vector<std::string> lines = Printed({{1, {{4, "$PH$473"}, {5, std::to_string(key)}}}}, 0);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind(" : p473", 0) == 0; }),
                  0)
            << "key " << key << "\n"
            << ::testing::PrintToString(lines);
    }
}

// The interface language changed from a menu prints as that change, under the name its list
// showed: no choice in the menu, no key.
TEST_F(ElementPrinterTest, TheLanguageChangedFromAMenuPrintsAsThatChange) {
    EXPECT_EQ(Printed({{1, {{2, "0"}, {4, "$PH$473"}, {5, std::to_string(Key::_LANGUE)}, {220, "English"}}}}, 1),
              (std::vector<std::string>{" : English", ""})); // phrase 92354 is not in the test's dictionary
}

TEST_F(ElementPrinterTest, NewVehiclePreparation) {
    const std::vector<Field> all = {{5, "1"},    {137, "12.6"}, {138, "80"}, {139, "2024"},  {140, "m1"},   {141, "m2"},
                                    {142, "OK"}, {152, "C1"},   {153, "E2"}, {154, "r.htm"}, {155, "r.xml"}};
    std::vector<Item> elements;
    for (int code = 127; code <= 134; ++code)
        elements.push_back({code, all});
    const std::vector<Case> cases = {
        {"127 to 134 outside detail",
         elements,
         0,
         {"p139282", "", "p48365 : p139282", "", "p48365 : p298", "", "p48365 : p139261", "", "p48365 : p135910", "",
          "p48365 : p131201", "", "p48365 : p3181", "", "p48365 : p100272", ""}},
        {"128 in full",
         {{128, all}},
         1,
         {"p48365 : p139282", "p83714: 2024", "p135913: m1", "p135913: m2", "p139271: OK", "p52190: 12.6",
          "p135946: 80", "p38942: p473.", ""}},
        {"128 followed by its screens: its name and the age",
         {{128, {{5, "1"}, {137, "2"}, {139, "2024"}, {179, "ABC"}, {191, "3"}}}},
         1,
         {"p139282", "p83714: 2024", ""}},
        {"127 followed by its screens: its name",
         {{127, {{5, "1"}, {137, "2"}, {138, "12.6"}, {191, "2"}}}},
         1,
         {"p139282", ""}},
        {"133: the page, not the XML file no screen showed",
         {{133, all}},
         1,
         {"p48365 : p3181", "p108946 HTML : r.htm", "p38942: p473.", ""}},
        {"134", {{134, all}}, 1, {"p48365 : p100272", "p108946 HTML : r.htm", "p38942: p473.", ""}},
        // The report's page under the title it gave itself, in detail or not.
        {"134 with its page's title",
         {{134, {{111, "Compte rendu"}, {154, "r.htm"}, {5, "7"}}}, {134, {{111, "Compte rendu"}}}},
         1,
         {"Compte rendu", "p108946 HTML : r.htm", "p38942: p91153.", "", "Compte rendu", ""}},
        {"134 with its page's title outside detail",
         {{134, {{111, "Compte rendu"}, {5, "7"}}}},
         0,
         {"Compte rendu", ""}},
        {"129 without key line",
         {{129, {{143, "BSI"}, {144, "BERLINE"}, {5, "1"}}}},
         1,
         {"p48365 : p298", "p90261: BSI", "Modèle du compte-rendu: BERLINE", ""}},
        // The mode is the report the preparation writes, in words; mode 0 writes none.
        {"129 with each mode",
         {{129, {{143, "1"}}}, {129, {{143, "3"}}}, {129, {{143, "5"}}}, {129, {{143, "0"}}}},
         1,
         {"p48365 : p298", "p90261: p998814", "", "p48365 : p298", "p90261: p998816", "", "p48365 : p298",
          "p90261: p998818", "", "p48365 : p298", ""}},
        // The tester's code, typed by hand when the tester sent no result.
        {"128 with the tester's code",
         {{128, {{137, "1"}, {179, "MAN-1234"}, {5, "1"}}}},
         1,
         {"p48365 : p139282", "p52190: p140626", "p140627: MAN-1234", "p38942: p473.", ""}},
        // The battery as the forms read it: the hydrometer's colour and the verdict in words.
        {"128 read as words",
         {{128, {{139, "300"}, {142, "4"}, {137, "2"}, {5, "1"}}}},
         1,
         {"p48365 : p139282", "p83714: 300", "p139271: p135886", "p52190: p140623", "p38942: p473.", ""}},
        // Nothing read (0) is nothing printed; a state the forms do not give prints as recorded.
        {"128 with nothing read", {{128, {{142, "0"}, {137, "0"}}}}, 1, {"p48365 : p139282", ""}},
        {"127 in words",
         {{127, {{137, "1"}, {138, "12.300000"}}}},
         1,
         {"p139282", "p52190: p140626", "p135946: 12.300000", ""}},
        {"127 with a state of its own", {{127, {{137, "7"}}}}, 1, {"p139282", "p52190: 7", ""}},
        // The OPR number typed, after the VIN.
        {"129 with the OPR number",
         {{129, {{50, "VF1"}, {184, "18000"}, {148, "Martin"}}}},
         1,
         {"p48365 : p298", "p112741: VF1", "p135883: 18000", "p76038: Martin", ""}},
    };
    Check(cases);

    const Item damages{19, {{115, "D1#D2"}, {100, "Ra"}, {5, "1"}}};
    for (int detail : {0, 1})
        EXPECT_EQ(Printed({damages}, detail),
                  (std::vector<std::string>{"p48365 : p127878", "p998819 : D1", "p998819 : D2", "Items : ", "    Ra",
                                            "p38942: p473.", ""}))
            << detail;

    const Item coding{20,
                      {{122, "@TVF1"},
                       {123, "12/05"},
                       {124, "BERLINE"},
                       {125, "Fin"},
                       {118, "L1#L2"},
                       {119, "a1#a2"},
                       {120, "b1"},
                       {121, "c1#c2"}}};
    EXPECT_EQ(Printed({coding}, 0),
              (std::vector<std::string>{"p127141 PVN", "p127141 PVNVF1\tBERLINE\t12/05\t\nFin\n\n",
                                        "p23755:L1\t\np16566:a1\t\np668:b1\t\np93661:c1\t\n",
                                        "p23755:L2\t\np16566:a2\t\np668:\t\np93661:c2\t\n", ""}));
    EXPECT_EQ(Printed({{20, {{118, ""}, {119, "a1"}, {120, "b1"}, {121, "c1"}}}}, 1),
              (std::vector<std::string>{"p127141 PVN", "p127141 PVN\t\t\t\n\n\n", ""}));
    // A coding of a diagnosis road (no screen title, no items) is no preparation's.
    EXPECT_EQ(Printed({{20, {{123, "@TCodage de l'injection."}, {124, "NRC16"}, {125, "Fin"}}}}, 0),
              (std::vector<std::string>{"p127141 ", "p127141 \tNRC16\tCodage de l'injection.\t\nFin\n\n", ""}));
}

TEST_F(ElementPrinterTest, MMCInformationApplicationFunctionsAndThePVNGlobalTest) {
    const std::vector<Field> info = {{160, "PN1"}, {161, "H1"}, {163, "S1"}, {173, "X"},
                                     {50, "VF1"},  {104, "M"},  {105, "L"}};
    const std::vector<Field> function = {{180, "F"}, {12, "BSI"}, {181, "ok"}, {182, "fini"}, {100, "Ra"}};
    const std::vector<Field> global = {{12, "A#B#C"}, {183, "@P12351-THESAU#@P9587-THESAU"}, {100, "Ra"}};
    const std::vector<Item> all = {{135, info},     {136, info},     {137, function},
                                   {138, function}, {139, function}, {140, global}};
    const std::vector<Case> cases = {
        {"outside detail", all, 0, {"p114863 ",     "",          "p114863 ",     "", "p16976 : p127031",
                                    "p83071 : BSI", "p2601: ok", "p82531: fini", "", "p16976 : p57100",
                                    "p83071 : BSI", "p2601: ok", "p82531: fini", "", "p127017 : F",
                                    "p83071 : BSI", "p2601: ok", "p82531: fini", "", ""}},
        {"detail 2",
         all,
         2,
         {"p114863 ",     "",         "p114863 ", "", "p16976 : p127031", "p83071 : BSI",   "p2601: ok",
          "p82531: fini", "Items : ", "    Ra",   "", "p16976 : p57100",  "p83071 : BSI",   "p2601: ok",
          "p82531: fini", "Items : ", "    Ra",   "", "p127017 : F",      "p83071 : BSI",   "p2601: ok",
          "p82531: fini", "Items : ", "    Ra",   "", "P110772 : ",       "    A : p12351", "    B : p9587",
          "    C",        "Items : ", "    Ra",   ""}},
        {"135 and 136 in detail",
         {{135, info}, {136, info}},
         1,
         {"p114863 ", "p999302 : PN1", "p139218 : H1", "p109186  : S1", "p125913 : L", "p121673 : M",
          "p56930 p93098 : X", "", "p114863 ", "p112741 : VF1", "p999302 : PN1", "p121673 : M", "p125913 : L", ""}},
        {"135 with every field absent", {{135, {}}}, 1, {"p114863 ", ""}},
        {"140 with an empty name list", {{140, {{12, ""}}}}, 1, {"P110772 : ", ""}},
    };
    Check(cases);
}

// --- A whole printed trace ---

std::string Fixture(const std::string& name) { return ReadAll(std::string(RZ_FIXTURES_DIR) + "/trace/" + name); }

// One record of every card type and element code, with typical fields.
std::vector<Item> WholeSession() {
    const Field items{100, "Lecture#R1"};
    return {
        {1, {{1, "menu0000"}, {4, "$PH$473"}, {5, "1"}, items}},
        {2, {{4, "$TL$Bienvenue"}, {5, "1"}, {10, "more0000"}, items}},
        {3, {{6, "DEMO BERLINE"}, {8, "1"}, {52, "1"}, items}},
        {4, {{9, "123456"}, items}},
        {5, {{4, "$TL$un#$TL$deux"}, items}},
        {7, {{4, "$TL$P0301#$TL$P0420"}, {2, "1"}, {176, "SGML"}, {5, "1"}, items}},
        {8, {{174, "BSI"}, {175, "2"}, {5, "1"}, items}},
        {9, {{37, "Nom#Ville"}, {38, "Martin#Paris"}, items}},
        {10, {{37, "Sécurité"}, {38, "1"}, items}},
        {11, {{50, "VF1AB000000000001"}, items}},
        {12, {{51, "12345"}, items}},
        {13, {{39, "BERLINE"}, {40, "01/01/2024"}, {41, "ZK"}, {6, "DEMO"}, {42, "QV10"}, items}},
        {14, {{9, "rien"}}},
        {15, {{12, "BSI"}, {47, "Z1"}, items}},
        {16, {}},
        {17, {{4, "$TL$Clim#$TL$Attelage"}, {48, "1#0"}, items}},
        {18, {{20, "QN10"}, {51, "12345"}, {53, "INJ#BSI"}, {54, "CLIM"}, items}},
        {100, {{12, "BSI"}, {19, "9654321080"}, {20, "QN10J4"}, items}},
        {101, {{12, "BSI"}, {26, "OK"}, items}},
        {102,
         {{12, "BSI"},
          {21, "1"},
          {18, "21"},
          {23, "A"},
          {116, "P0301"},
          {103, "Raté d'allumage"},
          {25, "1"},
          {117, "1"},
          items}},
        {103, {{12, "BSI"}, {27, "1"}, items}},
        {104, {{12, "BSI"}, {19, "9654321080"}, {29, "Essuie-vitre"}, {30, "OK"}, items}},
        {105, {{12, "BSI"}, {19, "9654321080"}, {31, "12.6 V"}, items}},
        {106, {{32, "BSI.jdd"}, items}},
        {107, {{33, "P0301"}, {4, "@TRégime : 850 tr/min#@TTempérature : 90 °C"}, items}},
        {108, {{60, "Paramètres#Régime#Tension"}, {61, "x# 850 tr/min# 12,6 V"}, items}},
        {109, {{58, "@TMesures"}, {57, "Régime#Tension"}, {56, "850#12,6"}, {59, "tr/min#V"}, items}},
        {110, {{3, "@T4711"}, {95, "VF1AB000000000001"}, {7, "1234"}, {65, "1"}, {62, "0"}}},
        {111, {{5, "1"}}},
        {112,
         {{64, "3"},
          {73, "1"},
          {74, "Accès accordé"},
          {6, "DEMO BERLINE"},
          {50, "VF1AB000000000001"},
          {12, "BSI"},
          {19, "9654321080"},
          {66, "Tarvel"},
          {67, "BSIQ204"},
          {68, "E1"},
          {69, "V3"},
          {70, "2"},
          {75, "BSI_V3.cal"},
          items}},
        {113, {{8, "DEMO BERLINE"}, {12, "BSI"}, {19, "9654321080"}, items}},
        {114, {{4, "@TZAVUZEV reçu"}, {5, "1"}}},
        {115, {{5, "1"}}},
        {116, {{66, "Tarvel"}, {67, "BSIQ204"}, {68, "E1"}, {69, "V3"}, {70, "2"}, {101, "123456"}, items}},
        {117, {{73, "1"}, {13, "BSI"}, {19, "9654321080"}, {47, "Téléchargement"}, items}},
        {118,
         {{8, "DEMO BERLINE"},
          {12, "BSI"},
          {19, "9654321080"},
          {65, "1"},
          {86, "BSI#ABS"},
          {84, "B1#A1"},
          {85, "0#2"},
          {82, "1.0#"},
          {83, "2.0#"},
          {77, "F1#"},
          {78, "S1#"},
          {79, "A1#"},
          {80, "V1#"},
          {81, "E1#"},
          items}},
        {119, {{84, "BSI#ABS"}, {94, "1#0"}, {96, "0#0"}, items}},
        {120, {{73, "1"}, {13, "BSI"}, {19, "9654321080"}, {103, "L1"}, {105, "M1"}, {66, "Tarvel"}, items}},
        {121, {{12, "BSI"}}},
        {122, {{13, "BSI"}, {19, "9654321080"}, {66, "Tarvel"}}},
        {123, {{-3, "1"}, {110, "France"}, items}},
        {124, {{111, "aide.htm"}, {112, "@TPage d'aide"}, {113, "fin"}, {5, "1"}}},
        {125, {{73, "0"}, {13, "BSI"}, {19, "9654321080"}, {47, "FIAT"}, items}},
        {126,
         {{127, "F1"},
          {128, "D2"},
          {129, "H3"},
          {130, "S4"},
          {131, "01/02/2024"},
          {132, "H5"},
          {133, "W6"},
          {134, "I7"},
          {135, "02/02/2024"},
          items}},
        {127, {{137, "2"}, {138, "12,6 V"}, {5, "1"}}},
        {128,
         {{139, "01/2024"},
          {140, "12,4 V"},
          {141, "12,5 V"},
          {142, "Bonne"},
          {137, "2"},
          {138, "12,6 V"},
          {179, "ABCDEFG-1234567"},
          {5, "1"}}},
        {129,
         {{143, "1"},
          {145, "10:00"},
          {146, "02/02/2024"},
          {147, "OPR123"},
          {6, "DEMO BERLINE"},
          {50, "VF1AB000000000001"},
          {148, "Martin"},
          {149, "Paul"},
          {51, "12"},
          {150, "Durand"},
          {151, "Paris"},
          {144, "BERLINE"}}},
        {130, {{152, "CAMP01"}, {5, "1"}}},
        {131, {{5, "1"}}},
        {132, {{153, "Identification"}, {5, "1"}}},
        {133, {{154, "cr.htm"}, {155, "cr.xml"}, {5, "1"}}},
        {134, {{154, "cr.htm"}, {155, "cr.xml"}, {5, "1"}}},
        {135, {{160, "PN1"}, {161, "H1"}, {162, "S1"}, {163, "SN1"}, {173, "ID1"}}},
        {136, {{50, "VF1AB000000000001"}, {160, "PN1"}, {104, "H1"}, {105, "S1"}}},
        {137, {{12, "BSI"}, {181, "OK"}, {182, "Terminé"}, items}},
        {138, {{12, "BSI"}, {181, "OK"}, items}},
        {139, {{180, "Purge"}, {12, "ABS"}, {182, "Terminé"}, items}},
        {140, {{12, "BSI#ABS"}, {183, "@P12351-THESAU#@P9587-THESAU"}, items}},
        {19, {{115, "D01#D02"}, {5, "1"}, items}},
        {20,
         {{122, "@TVF1AB000000000001"},
          {123, "02/02/2024"},
          {124, "DEMO BERLINE"},
          {125, "Fin"},
          {118, "9654321080#9654321081"},
          {119, "BSI#ABS"},
          {120, "1#0"},
          {121, "OK#KO"},
          items}},
        // The global test holds back the zone reading that follows it.
        {6,
         {{12, "INJ#BSI"},
          {14, "@TInjection#@TBSI"},
          {16, "OK#$TL$KO"},
          {18, "$TL$r1#$TL$r2"},
          {2, "0"},
          {5, "1"},
          items}},
        {100, {{12, "INJ"}, items}},
    };
}

TEST_F(ElementPrinterTest, AWholeSessionPrintsAsItsGoldenText) {
    inst.WriteFile("DICO/THESAUFR.DBZ", ReadAll(std::string(RZ_DEMO_DIR) + "/DICO/THESAUFR.DBZ"));
    inst.WriteFile("DICO/THESAUAR.DBZ", ReadAll(std::string(RZ_DEMO_DIR) + "/DICO/THESAUFR.DBZ"));
    journals["BSI.jdd"] = Journal(56762, {{0x1234, true, 100}, {0x1234, false, 250}, {0x5678, true, 300}});
    struct Golden {
        const char* language;
        int rtl;
        const char* file;
    };
    for (const Golden& g : {Golden{"THESAUFR", 0, "session-fr.txt"}, Golden{"THESAUAR", 1, "session-rtl.txt"}}) {
        WriteTrace(WholeSession());
        const std::string trace = inst.ReadFile("TRACES/TraceCourante.xml");
        ASSERT_EQ(Print(0, 0), 1);
        CSetPrintElement set;
        CTracePrinter printer(nullptr, "", "");
        printer.PrintTraceFile(&set, 1, g.language, g.rtl, "", 1, "session.txt");
        EndPrint();
        EndTrace(0);
        const std::string printed = inst.ReadFile("TRACES/session.txt");
        if (std::getenv("RZ_UPDATE_GOLDEN")) {
            std::ofstream(std::string(RZ_FIXTURES_DIR) + "/trace/" + g.file, std::ios::binary) << printed;
            // The same trace seeds the fuzz target of the printer.
            std::ofstream(std::string(RZ_SOURCE_DIR) + "/tests/fuzz/seeds/fuzz_trace_printer/every_element.xml",
                          std::ios::binary)
                << trace;
            continue;
        }
        EXPECT_EQ(printed, Fixture(g.file)) << g.file;
    }
}

} // namespace
