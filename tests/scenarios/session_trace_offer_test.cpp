// A session's trace is never dropped without its technician having been offered to keep it, on
// the whole program. The diagnosis road walked to its natural end (past its end-of-trace cell,
// through the injection ECU's identification, parameters, faults and clearing, back to the root
// menu) offers the memorised traces before the root menu, while its trace still runs, with what
// it recorded since its end cell; a second session of the same run offers its trace at its own
// end cell and at the exit (F7, then F3), however short it is.
#include "walk.h"

#include "faults/CLectureDefautsForm.h"
#include "measure/TFenetreParam.h"
#include "tracelib/tracelib.h"
#include "winlib/memotrace.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kRunningTrace = "Trace de la session en cours";

class SessionTraceOfferTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        ListTheFaults();
    }

    // The diagnosis road walked to its natural end: its end-of-trace cell offers the trace (F1
    // declines), then the injection ECU's identification, parameters, its four faults consulted,
    // their clearing, the battery measured and the result, where Enter leaves the road.
    void WalkTheDiagnosisRoadToItsEnd() {
        WalkToTheInjectionTree();
        PressWhenOnTop<TFenetreParam>(VK_F1);
        ConsultEveryFault();
        SeeAndPress("Effacer les défauts du calculateur ?", VK_F3);
        SeeAndPress("Les défauts ont été effacés", VK_RETURN);
        SeeAndPress("Valeur mesurée = 12.60 V", VK_RETURN);
        SeeAndPress("La tension de la batterie est correcte.", VK_RETURN);
    }

    // The memorised traces offered on top: their first line is kept; F2 on `slot` (0: none)
    // memorises the running trace there, then F1 goes on.
    void TakeTheOffer(const std::string& when, int slot) {
        WhenOnTop<TEvMemoTrace>([this, when](TEvMemoTrace& w) { m_Offers.push_back(when + ": " + w.GetItem(0)); });
        for (int i = 0; i < slot; ++i)
            Press(VK_DOWN);
        if (slot) Press(VK_F2);
        Press(VK_F1);
    }

    // From the root menu into the diagnosis road ("Diagnostic du véhicule de démonstration"): the
    // menu keeps the item chosen last, so the choice starts from the top.
    void StartTheDiagnosisRoad() {
        ReadMenu();
        for (int i = 0; i < 8; ++i)
            Press(VK_UP);
        ChooseInMenu(1);
        SeeAndPress("Véhicule de démonstration.", VK_RETURN);
    }

    void EndTheRun() {
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
    }

    static rt::tracelib::TraceFile Memorised(int slot) {
        rt::tracelib::TraceFile trace;
        EXPECT_TRUE(rt::tracelib::ReadTraceFile(rt::tracelib::MemorisedTracePath(slot), trace)) << slot;
        return trace;
    }
    static bool Holds(const rt::tracelib::TraceFile& trace, const rt::tracelib::TraceRecord& record) {
        return std::find(trace.records.begin(), trace.records.end(), record) != trace.records.end();
    }

    std::vector<std::string> m_Offers;
};

// Back on the root menu after the road's natural end, the trace is offered before the menu comes,
// and F2 memorises it whole: the injection ECU's fault reading and the clearing recorded after
// the end cell are in the memorised trace.
TEST_F(SessionTraceOfferTest, TheDiagnosisRoadWalkedBackToTheRootMenuOffersItsTrace) {
    WalkTheDiagnosisRoadToItsEnd();
    TakeTheOffer("back on the root menu", 1);
    ReadMenu();
    Display().Do("quit", [] { PostQuitMessage(0); });
    EndTheRun();

    EXPECT_EQ(m_Offers, (std::vector<std::string>{std::string("back on the root menu: ") + kRunningTrace}));
    ASSERT_EQ(m_Menus.size(), 2u);
    EXPECT_EQ(m_Menus[1], m_Menus[0]) << "the root menu after the offer";
    const rt::tracelib::TraceFile memorised = Memorised(1);
    EXPECT_TRUE(Holds(memorised, {1, 3, "DEBUT", ""})) << "the ECU's fault reading";
    EXPECT_TRUE(Holds(memorised, {3, 19, "NRC16", ""})) << "the ECU's fault reading";
    EXPECT_TRUE(Holds(memorised, {1, 4, "DEBUT", ""})) << "the clearing of its faults";
    // The trace ended on the root menu, after the offer: no running trace is left to overwrite.
    EXPECT_EQ(IsTraceRunning(), 0);
}

// A second session of the run: its end cell offers its trace, although the first session's end
// cell set the exit state; F7 then F3 later offers what it recorded since, before the program
// ends.
TEST_F(SessionTraceOfferTest, ASecondSessionOffersItsTraceAtItsEndCellAndAtTheExit) {
    WalkTheDiagnosisRoadToItsEnd();
    TakeTheOffer("first session, back on the root menu", 0);
    StartTheDiagnosisRoad();
    SeeAndPress("Branchez l'outil", VK_RETURN);
    SeeAndPress("Le voyant moteur est-il allumé", VK_F3);
    SeeAndPress("Contrôle du circuit d'injection", VK_RETURN);
    SeeAndPress("Vérifiez le fusible de l'injection", VK_RETURN);
    SeeAndPress("Le circuit d'injection est en bon état", VK_RETURN);
    TakeTheOffer("second session, its end cell", 2);
    SeeAndPress("Contrôle terminé", VK_F7);
    AnswerBox(VK_F3);
    TakeTheOffer("second session, at the exit", 0);
    EndTheRun();

    EXPECT_EQ(m_Offers, (std::vector<std::string>{
                            std::string("first session, back on the root menu: ") + kRunningTrace,
                            std::string("second session, its end cell: ") + kRunningTrace,
                            std::string("second session, at the exit: ") + kRunningTrace,
                        }));
    // The second session's trace memorised at its end cell: its own vehicle-type choice, and not
    // the first session's ECU part.
    const rt::tracelib::TraceFile memorised = Memorised(2);
    EXPECT_TRUE(Holds(memorised, {1, 14, "DEBUT", ""})) << "the vehicle-type choice";
    EXPECT_FALSE(Holds(memorised, {1, 3, "DEBUT", ""})) << "a fault reading";
}

// A short second session, left at once with F7 then F3: its trace is offered before the program
// ends, although it holds fewer records than the first session's trace when its end cell offered
// it.
TEST_F(SessionTraceOfferTest, AShortSecondSessionLeftWithF7IsOfferedBeforeTheProgramEnds) {
    WalkTheDiagnosisRoadToItsEnd();
    TakeTheOffer("first session, back on the root menu", 0);
    StartTheDiagnosisRoad();
    SeeAndPress("Branchez l'outil", VK_F7);
    AnswerBox(VK_F3);
    TakeTheOffer("second session, at the exit", 0);
    EndTheRun();

    EXPECT_EQ(m_Offers, (std::vector<std::string>{
                            std::string("first session, back on the root menu: ") + kRunningTrace,
                            std::string("second session, at the exit: ") + kRunningTrace,
                        }));
}

} // namespace
