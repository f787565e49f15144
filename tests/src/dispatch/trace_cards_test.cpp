// The trace cards of the global test: what is copied out of a card, the records of each card,
// the padding with empty identification cards, and the new-vehicle report fed by fault cards.
#include "cards/Answers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "dispatch/TraceCards.h"
#include "trace_writers.h"

#include <gtest/gtest.h>

namespace {

// Builds a fault whose P-code derives from its code, so "11" gives "P011". The caller hands the
// pointer to a list or must delete it.
CodeDefault* Fault(const std::string& code, const std::string& label, int statut, bool unlisted = false) {
    auto* f = new CodeDefault;
    f->SetValues(code, "A", "P0" + code, 0, 1, "P0" + code, label, statut);
    if (unlisted) f->SetNonRepertorie();
    return f;
}

// Null faults are added as they come, which leaves empty slots in the list; the tests use them to
// check that such a slot is counted but writes no fault records.
CalculoFlaws* Flaws(const std::string& family, std::initializer_list<CodeDefault*> faults) {
    auto* flaws = new CalculoFlaws;
    flaws->Familly = family;
    for (CodeDefault* f : faults)
        flaws->Add(f);
    return flaws;
}

// A fault-reading card; the vehicle is named by its internal name, its commercial type apart.
std::unique_ptr<IdCard> FaultCard(const std::string& family, const std::string& ecu, const std::string& vehicle,
                                  Status* answer, const std::string& commercialType = "ORLA") {
    // The answer is taken as a plain Status pointer so that a test can also pass one of the wrong
    // type, as a failed reading does. The label source set here comes back as record 3/136.
    auto* request = new ParamLectureDef;
    request->m_Calculo.Familly = family;
    request->m_Calculo.AccurateType = ecu;
    request->m_Car.m_sInternalName = vehicle;
    request->m_Car.NameOf = commercialType;
    request->label_source = "SGML";
    return Card(request, answer, IdCard::COMMUNICATION);
}

// The null between the two description lines must be skipped when the card is written, so a stored
// card gives two 3/7 records. Setting status_2 to 5 while status_1 keeps its start value shows
// that records 2/3 and 2/4 are not mixed up.
std::unique_ptr<IdCard> ZiCard(const std::string& family = "INJ", const std::string& firstLine = "ZI 1") {
    auto* answer = new StatusListe;
    auto* calc = new TypeOfCalculo;
    calc->Familly = family;
    calc->AccurateType = "NRC16";
    calc->TypeMoteur = "Z9Z";
    calc->Other_Descrs.Add(new std::string(firstLine));
    calc->Other_Descrs.Add(nullptr);
    calc->Other_Descrs.Add(new std::string("ZI 2"));
    answer->calculos.Add(calc);
    answer->status_2 = 5;
    return Card(new ParamLectureZi, answer, IdCard::COMMUNICATION);
}

// The records of one padding card: the same frame as a real identification card, with empty texts
// and no 3/7 line, 11 records in all.
std::vector<TraceRecord> EmptyZi() {
    return {R(1, 1, "DEBUT"), R(2, 100, "DEBUT"), R(2, 1, ""),  R(2, 2, ""),      R(2, 3, ""),   R(2, 4, ""),
            R(3, 12, ""),     R(3, 19, ""),       R(3, 20, ""), R(2, 100, "FIN"), R(1, 1, "FIN")};
}

class TraceCardsTest : public TraceWriterTest {};

TEST_F(TraceCardsTest, WaitingCardsAreStoredInOrderAndPaddedWithEmptyIdentificationCards) {
    auto* answer = new StatusDoubleListe;
    // ABS is the family asked for, and its faults are split over two lists with another family and
    // a null list between them. Faults 11, 22 and 33 must be written, while 99 of INJ must not.
    answer->defauts.Add(Flaws("ABS", {Fault("11", "Capteur", E_STATUT_PERMANENT)}));
    answer->defauts.Add(Flaws("INJ", {Fault("99", "Autre", E_STATUT_PERMANENT)}));
    answer->defauts.Add(nullptr);
    answer->defauts.Add(Flaws("ABS", {Fault("22", "", E_STATUT_FUGITIF), nullptr, Fault("33", "Pompe", 0)}));
    answer->m_jdd_present = 1;
    CTraceManager& trace = *voq->m_pTrace;
    // The temporary card is destroyed at the end of this statement, so the trace has to copy what
    // it needs out of it; keeping the pointer would leave it dangling by the time the cards are
    // stored.
    trace.AddWaitingCard(ZiCard().get());
    trace.AddWaitingCard(FaultCard("ABS", "ABSK", "X84", answer).get());
    // Unanswered cards and other codes leave no trace card.
    trace.AddWaitingCard(Card(new ParamLectureZi, nullptr, IdCard::COMMUNICATION).get());
    trace.AddWaitingCard(Card(new ParamSessionVCI, new Status, IdCard::COMMUNICATION).get());
    ASSERT_EQ(trace.m_WaitingCards.GetItemsInContainer(), 2);
    // Four identification cards are expected and only one is waiting, so three empty ones follow.
    // The fault card does not fill a place, or there would be two.
    trace.StoreWaitingCards(4);
    EXPECT_TRUE(trace.m_WaitingCards.IsEmpty());

    // Cards come out in the order they were added, each one closed before the next opens. The "5"
    // of the first card is its status_2.
    std::vector<TraceRecord> expected = {
        R(1, 1, "DEBUT"),
        R(2, 100, "DEBUT"),
        R(2, 1, "1"),
        R(2, 2, "3"),
        R(2, 3, "1"),
        R(2, 4, "5"),
        R(3, 12, "INJ"),
        R(3, 19, "NRC16"),
        R(3, 20, "Z9Z"),
        R(3, 7, "ZI 1"),
        R(3, 7, "ZI 2"),
        R(2, 100, "FIN"),
        R(1, 1, "FIN"),
        R(1, 3, "DEBUT"),
        R(2, 102, "DEBUT"),
        R(2, 1, "1"),
        R(2, 2, "3"),
        R(2, 3, "1"),
        R(2, 4, "1"),
        R(3, 12, "ABS"),
        R(3, 19, "ABSK"),
        R(3, 136, "SGML"),
        // Both lists of the family: the count is the second's (its empty slot counts).
        R(3, 21, "3"),
        R(3, 22, "1"),
        R(3, 185, "2"),
    };
    struct F {
        const char *code, *label, *permanent;
    };
    // Permanent "1", intermittent "0", a status nobody knows left empty.
    for (const F& f : {F{"11", "Capteur", "1"}, F{"22", "", "0"}, F{"33", "Pompe", ""}}) {
        // Eight records for each fault, in this fixed order. An empty label or an unknown status
        // still writes its record, with an empty text, so the number of rows does not vary with
        // the fault.
        const std::vector<TraceRecord> rows = {
            R(3, 18, f.code),       R(3, 23, "A"), R(3, 116, std::string("P0") + f.code),
            R(3, 103, f.label),     R(3, 24, "1"), R(3, 25, "0"),
            R(3, 126, f.permanent), R(3, 117, "0")};
        expected.insert(expected.end(), rows.begin(), rows.end());
    }
    expected.push_back(R(2, 102, "FIN"));
    expected.push_back(R(1, 3, "FIN"));
    for (int i = 0; i < 3; ++i) {
        const std::vector<TraceRecord> empty = EmptyZi();
        expected.insert(expected.end(), empty.begin(), empty.end());
    }
    EXPECT_EQ(Records(), expected);
    // Report mode 0: the report is not touched beyond the facade's own calls.
    EXPECT_EQ(ops, (std::vector<std::string>{"start 2", "start 14 ABSK"}));
}

// A card from ZiCard gives 13 records: 2 that open it, 4 at level 2, 3 for the ECU, 2 description
// lines and 2 that close it. With -1 there is no padding, so the count stays at 13.
TEST_F(TraceCardsTest, MinusOneStoresOnlyTheWaitingCards) {
    voq->m_pTrace->AddWaitingCard(ZiCard().get());
    voq->m_pTrace->StoreWaitingCards(-1);
    EXPECT_EQ(Records().size(), 13u);
    // Fewer expected than stored: nothing added.
    EndTrace(0);
    // A new trace is begun so that the second count starts from zero.
    voq->m_pTrace->TNewTrace();
    // The two families must differ: a second INJ card would take the place of the first and leave
    // 13 records instead of 26.
    voq->m_pTrace->AddWaitingCard(ZiCard("INJ").get());
    voq->m_pTrace->AddWaitingCard(ZiCard("ABS").get());
    voq->m_pTrace->StoreWaitingCards(1);
    EXPECT_EQ(Records().size(), 26u);
}

// A family read again before the cards are stored (the global test's complete report) keeps one
// reading, the one read last, in the place of the first: the trace lists each family once.
TEST_F(TraceCardsTest, AFamilyReadAgainKeepsItsLastReadingInThePlaceOfTheFirst) {
    voq->m_pTrace->AddWaitingCard(ZiCard("INJ", "first").get());
    voq->m_pTrace->AddWaitingCard(ZiCard("ABS", "ABS").get());
    voq->m_pTrace->AddWaitingCard(ZiCard("INJ", "again").get());
    voq->m_pTrace->StoreWaitingCards(-1);
    std::vector<std::string> read;
    // Keeps only the family (3/12) and the description lines (3/7), three texts for each card.
    // "first" must be gone, and "again" must stand before ABS although it was read after it.
    for (const TraceRecord& r : Records())
        if (r.level == 3 && (r.code == 12 || r.code == 7)) read.push_back(r.text);
    EXPECT_EQ(read, (std::vector<std::string>{"INJ", "again", "ZI 2", "ABS", "ABS", "ZI 2"}));
}

TEST_F(TraceCardsTest, TheEcuNameOfAFaultCard) {
    // The vehicle code of the rewrite is the internal name; the commercial type never counts.
    struct Case {
        const char *family, *ecu, *internalName, *commercialType, *expected;
    };
    // An empty ABRASR name becomes ABS/ESP on an R8, and an ABC name gets its family in front on
    // HX and HXCAN. Other vehicles, and an ABRASR that already has a name, keep the name as it is.
    // The last three rows put the vehicle that would trigger the rewrite in the commercial type,
    // where it must have no effect.
    const Case cases[] = {
        {"ABRASR", "", "R8", "ORLA", "ABS/ESP"},
        {"ABRASR", "", "HX", "ORLA", ""},
        {"ABRASR", "ABR", "R8", "ORLA", "ABR"},
        {"ABC", "TO_INALFA", "HX", "ORLA", "ABC-TO_INALFA"},
        {"ABC", "TO_INALFA", "HXCAN", "ORLA", "ABC-TO_INALFA"},
        {"ABC", "TO_INALFA", "R8", "ORLA", "TO_INALFA"},
        {"ABRASR", "", "ZK", "R8", ""},
        {"ABC", "TO_INALFA", "ZK", "HX", "TO_INALFA"},
        {"ABRASR", "", "", "R8", ""},
    };
    for (const Case& c : cases) {
        voq->m_pTrace->AddWaitingCard(
            FaultCard(c.family, c.ecu, c.internalName, new StatusDoubleListe, c.commercialType).get());
        const auto* card = static_cast<CTraceDef*>(voq->m_pTrace->m_WaitingCards[0]);
        EXPECT_EQ(card->GetCalculo(), c.expected)
            << c.family << "/" << c.ecu << "/" << c.internalName << "/" << c.commercialType;
        // The answer holds no fault list, and the count is then empty rather than "0", which keeps
        // it apart from a list that was read and found empty.
        EXPECT_EQ(card->GetNbDef(), "");
        EXPECT_EQ(card->GetHasJDD(), "0");
        // Without this the card of the first case would stay at index 0, and the following cases
        // would check the wrong one.
        voq->m_pTrace->m_WaitingCards.Flush(TShouldDelete::Delete);
    }
}

TEST_F(TraceCardsTest, AFailedFaultReadingGivesACardWithoutFaults) {
    // The failed answer is a StatusListe, not the StatusDoubleListe a good reading brings, and it
    // even holds an ECU. None of that may be taken for faults: the card keeps the request's family
    // and name, both statuses of -1, an empty count and no fault rows.
    auto* failure = new StatusListe;
    failure->status_1 = failure->status_2 = -1;
    failure->calculos.Add(new TypeOfCalculo);
    voq->m_pTrace->AddWaitingCard(FaultCard("ABS", "ABSK", "X84", failure).get());
    voq->m_pTrace->StoreWaitingCards(-1);
    const std::vector<TraceRecord> expected = {
        R(1, 3, "DEBUT"), R(2, 102, "DEBUT"), R(2, 1, "1"),     R(2, 2, "3"),      R(2, 3, "-1"),
        R(2, 4, "-1"),    R(3, 12, "ABS"),    R(3, 19, "ABSK"), R(3, 136, "SGML"), R(3, 21, ""),
        R(3, 22, "0"),    R(3, 185, "2"),     R(2, 102, "FIN"), R(1, 3, "FIN"),
    };
    EXPECT_EQ(Records(), expected);
}

TEST_F(TraceCardsTest, FaultCardsFeedTheNewVehicleReport) {
    // This fault enters no list, so the unique_ptr has to delete it. It only supplies the label
    // that an unlisted fault gets, which the third case then expects in the report.
    const std::unique_ptr<CodeDefault> sample(Fault("44", "", E_STATUT_PERMANENT, true));
    const std::string unlisted = sample->Getlibelle();
    ASSERT_NE(unlisted.find("@P127858-THESAU"), std::string::npos);
    struct Case {
        const char* name;
        int mode;
        std::string ecu;
        std::vector<CodeDefault*> faults;
        std::vector<std::string> ops;
    };
    // Permanent faults are reported by label, NOK when listed and OK when unlisted; fault 22 has
    // an empty label and leaves no line. With no permanent fault, a single OK text is stored, a
    // different one for intermittent faults than for none. Without an ECU name the report is not
    // called at all, not even to open its elements.
    std::vector<Case> cases;
    cases.push_back({"intermittent only, DCU",
                     3,
                     "ABSK",
                     {Fault("11", "Capteur", E_STATUT_FUGITIF)},
                     {"start 2", "start 14 ABSK", "store 15 @P132825-THESAU@T.", "store 34 OK", "end 14", "end 2"}});
    cases.push_back({"no fault, new vehicle",
                     1,
                     "ABSK",
                     {},
                     {"start 2", "start 14 ABSK", "store 15 @P128150-THESAU@T.", "store 34 OK", "end 14", "end 2"}});
    cases.push_back({"permanent listed and unlisted",
                     1,
                     "ABSK",
                     {Fault("11", "Capteur", E_STATUT_PERMANENT), Fault("22", "", E_STATUT_PERMANENT),
                      Fault("44", "", E_STATUT_PERMANENT, true)},
                     {"start 2", "start 14 ABSK", "store 15 Capteur", "store 34 NOK", "store 15 " + unlisted,
                      "store 34 OK", "end 14", "end 2"}});
    cases.push_back({"empty ECU name", 1, "", {Fault("11", "Capteur", E_STATUT_PERMANENT)}, {}});
    for (Case& c : cases) {
        pvn->mode = c.mode;
        auto* answer = new StatusDoubleListe;
        auto* flaws = Flaws("ABS", {});
        for (CodeDefault* f : c.faults)
            flaws->Add(f);
        answer->defauts.Add(flaws);
        voq->m_pTrace->AddWaitingCard(FaultCard("ABS", c.ecu, "X84", answer).get());
        // The calls of the previous case are dropped, so the comparison covers this card alone.
        ops.clear();
        voq->m_pTrace->StoreWaitingCards(-1);
        EXPECT_EQ(ops, c.ops) << c.name;
    }
}

// The request's own ECU name is empty, which would normally keep the card out of the report. The
// calls therefore show that the report uses the rewritten name and not the one in the request.
TEST_F(TraceCardsTest, TheRewrittenEcuNameOpensTheReportElementsOfTheEcu) {
    // An ABRASR ECU without name on an R8 (commercial type "SERANE") is reported as ABS/ESP.
    pvn->mode = 1;
    auto* answer = new StatusDoubleListe;
    answer->defauts.Add(Flaws("ABRASR", {}));
    voq->m_pTrace->AddWaitingCard(FaultCard("ABRASR", "", "R8", answer, "SERANE").get());
    ops.clear();
    voq->m_pTrace->StoreWaitingCards(-1);
    EXPECT_EQ(ops, (std::vector<std::string>{"start 2", "start 14 ABS/ESP", "store 15 @P128150-THESAU@T.",
                                             "store 34 OK", "end 14", "end 2"}));
}

// The fault index comes from the request, the rest from the answer. Each variable writes its name,
// value and unit together (3/34, 3/35, 3/36) before the next one starts, and the phrases follow
// after the last variable.
TEST_F(TraceCardsTest, AssociatedVariableCards) {
    auto* request = new ParamVariableAssociee;
    request->index_defaut = 2;
    auto* answer = new StatusVariableAssociee;
    answer->variables.emplace_back("Regime", "800", "tr/min");
    answer->variables.emplace_back("Temp", "90", "°C");
    answer->phrases.Add("ligne 1");
    voq->m_pTrace->AddWaitingCard(Card(request, answer, IdCard::COMMUNICATION).get());
    voq->m_pTrace->StoreWaitingCards(0);
    const std::vector<TraceRecord> expected = {
        R(1, 25, "DEBUT"), R(2, 107, "DEBUT"), R(2, 1, "1"),     R(2, 2, "3"),       R(2, 3, "1"),     R(2, 4, "1"),
        R(3, 33, "2"),     R(3, 34, "Regime"), R(3, 35, "800"),  R(3, 36, "tr/min"), R(3, 34, "Temp"), R(3, 35, "90"),
        R(3, 36, "°C"),    R(3, 4, "ligne 1"), R(2, 107, "FIN"), R(1, 25, "FIN"),
    };
    EXPECT_EQ(Records(), expected);
}

TEST_F(TraceCardsTest, CardsStillWaitingAreReleasedWithTheManager) {
    auto* answer = new StatusDoubleListe;
    answer->defauts.Add(Flaws("ABS", {Fault("11", "Capteur", E_STATUT_PERMANENT)}));
    voq->m_pTrace->AddWaitingCard(FaultCard("ABS", "ABSK", "X84", answer).get());
    voq->m_pTrace->AddWaitingCard(ZiCard().get());
    // The manager is destroyed with a fault card and an identification card never stored. The test
    // passes if this ends without a crash; a card left behind would show only under a leak
    // checker.
    voq.reset();
    SUCCEED();
}

} // namespace
