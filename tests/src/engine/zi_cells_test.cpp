// Identification-zone cells: the comparison of a zone with the vehicle and the ECU, the RECO_V4
// identification, and the reaction that moves on or shows the stop, unknown or error text.
#include "cards/Answers.h"
#include "cards/VehicleRequests.h"
#include "engine_support.h"
#include "runtime/text.h"
#include "tree/Contexte.h"
#include "tree/ContexteEtat.h"

namespace {

// Copies the list into plain strings so that a whole list can be compared and printed in one
// check. A null entry becomes "(null)" rather than being dereferenced.
std::vector<std::string> Items(const StringArray& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        items.push_back(list[i] ? *list[i] : std::string("(null)"));
    return items;
}

// An answer to code 7 whose single ECU states these zone lines; no ECU at all for `failed`.
StatusListe* ZoneAnswer(const std::vector<std::string>& lines, bool failed = false) {
    // The answer is allocated here and handed over: Compare puts it in a unique_ptr and ReadZone
    // gives it to the card.
    auto* answer = new StatusListe;
    if (failed) {
        // Both status fields report the misfunction and the ECU list stays empty; the tests of a
        // failed read rest on that empty list.
        answer->status_1 = answer->status_2 = Status::_MISFUNCTION;
        return answer;
    }
    auto* ecu = new TypeOfCalculo;
    // The lines are added in the order given, which matters where a tag is repeated: of two $M$
    // lines the second one counts.
    for (const std::string& line : lines)
        ecu->Other_Descrs.Add(new std::string(line));
    answer->calculos.Add(ecu);
    return answer;
}

// The start 1,1 leads to the zone cell 2,1 and that to the result 3,1. Under etat the zone cell
// carries one text each for a stop, an unknown ECU and an error. Its family INJ is the prefix of
// the verdicts the tests expect, such as INJ_SUITE, and its other two names are those the zone is
// compared with.
const std::initializer_list<std::string> kZoneTree = {"<debut poslig=1 poscol=1 destl=2 destc=1>",
                                                      "<par>",
                                                      "<phrase code=960001>",
                                                      "</phrase>",
                                                      "</par>",
                                                      "</debut>",
                                                      "<act poslig=2 poscol=1 destl=3 destc=1>",
                                                      "<exec>",
                                                      "<lecturezi>",
                                                      "<par>",
                                                      "<phrase code=960005>",
                                                      "</phrase>",
                                                      "</par>",
                                                      "<etat>",
                                                      "<arret>",
                                                      "<par>",
                                                      "<phrase code=960006>",
                                                      "</phrase>",
                                                      "</par>",
                                                      "</arret>",
                                                      "<nonreco>",
                                                      "<par>",
                                                      "<phrase code=960008>",
                                                      "</phrase>",
                                                      "</par>",
                                                      "</nonreco>",
                                                      "<erreur>",
                                                      "<par>",
                                                      "<phrase code=960009>",
                                                      "</phrase>",
                                                      "</par>",
                                                      "</erreur>",
                                                      "</etat>",
                                                      "<famille>INJ",
                                                      "</famille>",
                                                      "<systeme>NRC15",
                                                      "</systeme>",
                                                      "<typemoteur>QV10",
                                                      "</typemoteur>",
                                                      "</lecturezi>",
                                                      "</exec>",
                                                      "</act>",
                                                      "<result poslig=3 poscol=1>",
                                                      "<par>",
                                                      "<phrase code=960002>",
                                                      "</phrase>",
                                                      "</par>",
                                                      "</result>"};

class ZiCellsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This object is global, and the tests read the zone flag and the vehicle and ECU names
        // from it. Without the reset, values from an earlier test could be taken for results.
        ZORVANE_GlobalExternalData::gObj()->Reset();
        WriteTree("menu9930", kZoneTree);
        ASSERT_EQ(dispatcher.Load("menu9930"), 1);
        // This is the vehicle name that the $PV$ lines are compared with, unless a test pushes
        // another one over it.
        Engine().Context->PushCommercialType("DEMO BERLINE", 0);
    }
    // Sets the ECU for the tests that call the comparison directly. The tests that go through
    // ReadZone do not call it, so there the names come from the tags of the tree cell.
    void Ecu(const std::string& accurate, const std::string& motor) {
        Engine().Current_Calculo.Familly = "INJ";
        Engine().Current_Calculo.AccurateType = accurate;
        Engine().Current_Calculo.TypeMoteur = motor;
    }
    struct Outcome {
        std::vector<std::string> descrs, distants;
        std::string info;
        // These are also the values passed in to the comparison, which takes them by reference. An
        // empty ECU list gives back motor 0 and ecu 1, the same as these starting values.
        int motor = 0, ecu = 1, vehicle = 0;
    };
    Outcome Compare(const std::vector<std::string>& lines, bool empty = false) {
        // The answer stays owned here until the function returns, so the ECU list that the
        // configuration is built from exists throughout the comparison. The results are copied
        // into plain strings before the lists go away.
        std::unique_ptr<StatusListe> answer(ZoneAnswer(lines, empty));
        ConfigZi config(answer->calculos);
        ListString descrs, distants;
        Outcome o;
        Engine().ExtractZiInfo(config, descrs, distants, o.info, o.motor, o.ecu, o.vehicle);
        o.descrs = Items(descrs);
        o.distants = Items(distants);
        return o;
    }
    // The flag lives in the global object and holds the verdict of the last comparison, so it has
    // to be read before the next one is run.
    int ZiOk() { return ZORVANE_GlobalExternalData::gObj()->getContext()->GetZIOk(); }
    // Runs the first pass of the zone cell, then answers its card.
    void ReadZone(Status* answer) {
        StandOn(At(2, 1));
        // With the queue emptied first, the pending _LECTUREZI card can only be the one that the
        // first pass adds. That pass has to come before the reaction, which needs a card to find
        // its answer on.
        dispatcher.Cards().Flush();
        ASSERT_EQ(Engine().Exec_Treat_LectureZiFirst(&dispatcher.Cards()), 1);
        IdCard* card = dispatcher.Pending(IdCard::_LECTUREZI);
        ASSERT_NE(card, nullptr);
        // The card takes over the answer, so a caller must pass one made with new and not delete
        // it.
        card->answer.reset(answer);
        EXPECT_EQ(Engine().React_To_LectureZi(&dispatcher.Cards()), 1);
    }
    std::string Shown() {
        std::string text;
        for (int i = 0; i < dispatcher.Cards().GetItemsInContainer(); ++i) {
            IdCard* card = dispatcher.Cards()[i];
            // A card already marked as traced is left out and the others are marked now, so a
            // second call would return just the cards added since the first.
            if (!card->traced) text += EngineDispatcherDouble::Describe(*card) + "\n";
            card->traced = 1;
        }
        return text;
    }
};

TEST_F(ZiCellsTest, TheZoneIsComparedWithTheVehicleTheEcuAndTheEngine) {
    const std::vector<std::string> pd = {"$PD$D1|D2"};
    // A tag opens each line: $PV$ for vehicles, $C$ for ECU names, $M$ for engines, $PD$ for
    // descriptors and $DD$ for distant ones. A bar separates the values, so "$PD$D1|D2" gives the
    // two descriptors D1 and D2.
    const struct Case {
        const char* what;
        std::vector<std::string> lines;
        // Names are compared on their first eight characters: "DEMO BERXXXX" matches "DEMO
        // BERLINE" because both begin with "DEMO BER". A zone without a $PV$ line accepts the
        // vehicle, while a bare "$PV$" accepts just an empty name.
        const char* vehicle;
        const char* motor;
        // The expected matches of engine, ECU and vehicle, in that order. They are judged
        // separately, so a wrong vehicle still leaves the other two at 1.
        int m, e, v;
        // With three matches the list is the zone's descriptors, then the engine unless it is
        // UNDEFINED, then the _SUITE verdict. A wrong vehicle keeps the descriptors before _ARRET,
        // whereas a wrong engine leaves _ARRET alone. An ECU that is not accepted gives a single
        // entry, _INCONNU or BSI_ERREUR.
        std::vector<std::string> descrs;
        // Expected to be 1 exactly where engine, ECU and vehicle all match, and 0 in the other
        // cases.
        int ziOk;
    } cases[] = {
        {"all match",
         {"$PV$DEMO BERLINE", "$C$NRC15|NRC16", "$M$QV10", "$PD$D1|D2", "$DD$21A"},
         "DEMO BERLINE",
         "QV10",
         1,
         1,
         1,
         {"D1", "D2", "QV10", "INJ_SUITE"},
         1},
        {"no vehicle line matches",
         {"$PV$AUTRE", "$C$NRC15", "$M$QV10", "$PD$D1"},
         "DEMO BERLINE",
         "QV10",
         1,
         1,
         0,
         {"D1", "INJ_ARRET"},
         0},
        {"engine mismatch keeps the caller's descriptors",
         {"$PV$DEMO BERLINE", "$C$NRC15", "$M$QN10", "$PD$D1"},
         "DEMO BERLINE",
         "QV10",
         0,
         1,
         1,
         {"INJ_ARRET"},
         0},
        {"no vehicle line matches any vehicle",
         {"$C$NRC15", "$PD$D1"},
         "DEMO BERLINE",
         "QV10",
         1,
         1,
         1,
         {"D1", "QV10", "INJ_SUITE"},
         1},
        {"no vehicle nor descriptor line: unknown ECU",
         {"$C$NRC15"},
         "DEMO BERLINE",
         "QV10",
         1,
         0,
         1,
         {"INJ_INCONNU"},
         0},
        {"a bare vehicle tag matches only an empty name",
         {"$PV$", "$C$NRC15", "$PD$D1"},
         "DEMO BERLINE",
         "QV10",
         1,
         1,
         0,
         {"D1", "INJ_ARRET"},
         0},
        {"a bare vehicle tag and an empty name",
         {"$PV$", "$C$NRC15", "$PD$D1"},
         "",
         "QV10",
         1,
         1,
         1,
         {"D1", "QV10", "INJ_SUITE"},
         1},
        {"the second engine line counts",
         {"$M$QV10", "$C$NRC15", "$M$QN10", "$PD$D1"},
         "DEMO BERLINE",
         "QV10",
         0,
         1,
         1,
         {"INJ_ARRET"},
         0},
        {"names differing after eight characters",
         {"$PV$DEMO BERXXXX", "$C$NRC15", "$PD$D1"},
         "DEMO BERLINE",
         "QV10",
         1,
         1,
         1,
         {"D1", "QV10", "INJ_SUITE"},
         1},
        {"an undefined engine accepts any",
         {"$C$NRC15", "$M$QN10", "$PD$D1"},
         "DEMO BERLINE",
         "UNDEFINED",
         1,
         1,
         1,
         {"D1", "INJ_SUITE"},
         1},
        {"a new version is unknown",
         {"$C$NRC15|NEW_VERSION", "$PD$D1"},
         "DEMO BERLINE",
         "QV10",
         1,
         0,
         1,
         {"INJ_INCONNU"},
         0},
        {"a BSI error", {"$C$NRC15|BSI_ERROR", "$PD$D1"}, "DEMO BERLINE", "QV10", 1, 0, 1, {"BSI_ERREUR"}, 0},
        {"an unlisted ECU", {"$C$NRC16", "$PD$D1"}, "DEMO BERLINE", "QV10", 1, 0, 1, {"INJ_INCONNU"}, 0},
    };
    (void)pd;
    for (const Case& c : cases) {
        // The vehicle and the ECU are set again for each case, since the one before used other
        // names.
        Engine().Context->PushCommercialType(c.vehicle, 0);
        Ecu("NRC15", c.motor);
        const Outcome o = Compare(c.lines);
        EXPECT_EQ(o.motor, c.m) << c.what;
        EXPECT_EQ(o.ecu, c.e) << c.what;
        EXPECT_EQ(o.vehicle, c.v) << c.what;
        EXPECT_EQ(o.descrs, c.descrs) << c.what;
        EXPECT_EQ(ZiOk(), c.ziOk) << c.what;
    }
}

TEST_F(ZiCellsTest, AMismatchGivesTheStatedInformationAndAnEmptyListAnError) {
    Ecu("NRC15", "QV10");
    Outcome o = Compare({"$PV$AUTRE|ZK", "$C$NRC15", "$M$QN10|QT6", "$DD$21A|22B"});
    // Each value is followed by a space and one more space parts the groups: "AUTRE ZK ", "NRC15 "
    // and "QN10 QT6 " joined in this way give the two blanks inside and the single one at the end.
    EXPECT_EQ(o.info, "AUTRE ZK  NRC15  QN10 QT6 ");
    // The $DD$ values are handed back even though vehicle and engine do not match.
    EXPECT_EQ(o.distants, std::vector<std::string>({"21A", "22B"}));

    // With no ECU in the answer there is nothing to compare: the error verdict is the only
    // descriptor, and no distant ones are given.
    o = Compare({}, true);
    EXPECT_EQ(o.descrs, std::vector<std::string>({"INJ_ERREUR"}));
    EXPECT_EQ(o.motor, 0);
    EXPECT_EQ(o.ecu, 1);
    EXPECT_TRUE(o.distants.empty());
    EXPECT_EQ(ZiOk(), 0);
}

TEST_F(ZiCellsTest, ARecoV4CellIsIdentifiedFromItsZoneOrStaysPendingUntilTheNextRead) {
    Contexte& context = *Engine().Context;
    // A match: the first ECU name and the single engine become the ECU's.
    Ecu("RECO_V4", "UNDEFINED");
    Outcome o = Compare({"$C$NRC17|NRC16", "$M$QV12", "$PD$D1"});
    EXPECT_EQ(o.descrs, std::vector<std::string>({"D1", "INJ_SUITE"}));
    // The ECU held the name RECO_V4 until now. Of "NRC17|NRC16" the first name replaces it, and
    // the state goes to 1.
    EXPECT_EQ(Engine().Current_Calculo.AccurateType, "NRC17");
    EXPECT_EQ(Engine().Current_Calculo.TypeMoteur, "QV12");
    EXPECT_EQ(context.GetEtatRecoV4(), 1);
    // The list must hold an entry before back() may be called on it.
    ASSERT_FALSE(FacadeClientHistoric::Entries().empty());
    EXPECT_EQ(FacadeClientHistoric::Entries().back().text, "NRC17 QV12");

    // A mismatch stays pending; the next read is accepted whatever it holds.
    context.SetEtatRecoV4(0);
    Ecu("RECO_V4", "QV10");
    // AUTRE is not the vehicle and QV10 is not among QN10 and QT6, so the state becomes 2 and the
    // verdict is a stop.
    o = Compare({"$PV$AUTRE", "$C$NRC17", "$M$QN10|QT6", "$PD$D1"});
    EXPECT_EQ(context.GetEtatRecoV4(), 2);
    EXPECT_EQ(o.descrs, std::vector<std::string>({"INJ_ARRET"}));
    Ecu("RECO_V4", "QV10");
    // The lines are the same as those just refused. What differs is the state 2 left by that call,
    // and it alone turns the refusal into an acceptance.
    o = Compare({"$PV$AUTRE", "$C$NRC17", "$M$QN10|QT6", "$PD$D1"});
    // The three results are 0 or 1, so a sum of 3 means that each of them was accepted.
    EXPECT_EQ(o.motor + o.ecu + o.vehicle, 3);
    EXPECT_EQ(context.GetEtatRecoV4(), 1);
    EXPECT_EQ(FacadeClientHistoric::Entries().back().text, "NRC17 QN10 QT6");
    EXPECT_EQ(Engine().Current_Calculo.TypeMoteur, "QV10"); // several engines: not changed
}

TEST_F(ZiCellsTest, AMatchingZoneIsPushedAndTheEngineMovesOnShowingNothing) {
    ReadZone(ZoneAnswer({"$PV$DEMO BERLINE", "$C$NRC15", "$M$QV10", "$PD$D1", "$DD$21A"}));
    EXPECT_EQ(Position(), "menu9930 3,1");
    const std::string shown = Shown();
    // The wait display is known by its empty key list: nothing stands before the bracket. The
    // displays of a stop or an error show "keys 8" instead, and that must be absent here.
    EXPECT_NE(shown.find("usual ACT keys  ["), std::string::npos) << shown; // the wait display
    EXPECT_EQ(shown.find("keys 8"), std::string::npos) << shown;            // and nothing else
    const ContexteEtat* top = Engine().Context->GetTop();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Items(top->GetZi()), std::vector<std::string>({"D1", "QV10", "INJ_SUITE"}));
    EXPECT_EQ(ZiOk(), 1);
    EXPECT_EQ(dispatcher.Pending(IdCard::_LECTUREZI), nullptr);
    // The trace lists the pushed descriptors one to a row and in the same order as the context
    // holds them, closed by an empty row.
    EXPECT_NE(
        TraceTxt().find("$FCT$$FPT$$PH$298$PR$ \r\n$FES$2$TL$D1\r\n$FES$2$TL$QV10\r\n$FES$2$TL$INJ_SUITE\r\n\r\n"),
        std::string::npos)
        << TraceTxt();
    // The request carried the vehicle and the cell's ECU; the forms library knows them.
    CContext* forms = ZORVANE_GlobalExternalData::gObj()->getContext();
    // The vehicle is the one pushed in SetUp. The other three names come from the famille, systeme
    // and typemoteur tags of the cell, as this test sets no ECU of its own.
    EXPECT_EQ(forms->GetVehiculeType(), "DEMO BERLINE");
    EXPECT_EQ(forms->GetCalculatorFamilly(), "INJ");
    EXPECT_EQ(forms->GetCalculatorType(), "NRC15");
    EXPECT_EQ(forms->GetMotorType(), "QV10");
}

TEST_F(ZiCellsTest, AMismatchShowsTheStopTextWithTheStatedInformation) {
    ReadZone(ZoneAnswer({"$PV$AUTRE", "$C$NRC15", "$M$QV10", "$PD$D1"}));
    EXPECT_EQ(Position(), "menu9930 2,1");
    const LectureZi& zone = *Current()->Content->ExecDatas.LectureZi;
    ASSERT_EQ(zone.text.GetItemsInContainer(), 2);
    // Blanks are trimmed for this check alone, so that the last visible character can be looked
    // at. The comparison below uses the untrimmed phrase.
    const std::string stop = rt::TrimAll(*zone.etat.arret[0]);
    ASSERT_FALSE(stop.empty());
    EXPECT_EQ(stop.back(), '.') << "the demo phrase ends with a full stop";
    // The stop text is shown with its last full stop taken out and whatever follows it kept:
    // "Stop. " would become "Stop ". The information then follows as a second entry.
    EXPECT_EQ(*zone.text[0], zone.etat.arret[0]->substr(0, zone.etat.arret[0]->rfind('.')) +
                                 zone.etat.arret[0]->substr(zone.etat.arret[0]->rfind('.') + 1));
    EXPECT_EQ(*zone.text[1], "AUTRE  NRC15  QV10 ");
    const std::string shown = Shown();
    EXPECT_NE(shown.find("usual ACT keys 8"), std::string::npos) << shown;
    EXPECT_NE(shown.find("AUTRE  NRC15  QV10 "), std::string::npos) << shown;
}

TEST_F(ZiCellsTest, AFailedReadShowsTheErrorTextAndRecordsTheEcu) {
    ReadZone(ZoneAnswer({}, true));
    EXPECT_EQ(Position(), "menu9930 2,1");
    const LectureZi& zone = *Current()->Content->ExecDatas.LectureZi;
    // An error shows the cell's text unchanged, with no information line added as there is for a
    // stop.
    EXPECT_EQ(Items(zone.text), Items(zone.etat.erreur));
    // The failed ECU is recorded under the cell's family although the answer named none. The count
    // is asserted first because the entry is then read by index.
    ASSERT_EQ(Engine().Calculos.GetItemsInContainer(), 1);
    EXPECT_EQ(Engine().Calculos[0]->Familly, "INJ");
    EXPECT_EQ(Items(Engine().Context->GetTop()->GetZi()), std::vector<std::string>({"INJ_ERREUR"}));
    EXPECT_NE(Shown().find("usual ACT keys 8"), std::string::npos);
    // The next first pass forgets the ECUs recorded.
    dispatcher.Cards().Flush();
    // Called directly and without an answer: the first pass on its own is enough to empty the
    // record, before any reaction runs.
    EXPECT_EQ(Engine().Exec_Treat_LectureZiFirst(&dispatcher.Cards()), 1);
    EXPECT_EQ(Engine().Calculos.GetItemsInContainer(), 0);
}

TEST_F(ZiCellsTest, AnUnknownEcuShowsTheNotRecognisedText) {
    // The zone lists NRC16 while the cell names NRC15. The descriptor line does not help: an ECU
    // that is not listed gives the unknown verdict alone, and D1 is dropped.
    ReadZone(ZoneAnswer({"$C$NRC16", "$PD$D1"}));
    const LectureZi& zone = *Current()->Content->ExecDatas.LectureZi;
    EXPECT_EQ(Items(zone.text), Items(zone.etat.nonreco));
    EXPECT_EQ(Items(Engine().Context->GetTop()->GetZi()), std::vector<std::string>({"INJ_INCONNU"}));
}

} // namespace
