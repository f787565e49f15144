// The session-trace writers fill the real report: a preparation identified, interrupted for a
// road test, resumed when the vehicle comes back, and finished into its folder.
#include "cards/IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/globaldata.h"
#include "pvn_support.h"
#include "tracelib/tracelib.h"
#include "tree/Contexte.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Plays the screen's side of a session: each Write passes a finished card to the manager, whose
// trace writers act on the report that the test then reads through the facade and on disk.
class ReportWritersTest : public PVNTest {
protected:
    // Does not call the base SetUp, which would write its own setup file over the demo's. The demo
    // is copied and the old manager freed before the new session trace starts.
    void SetUp() override {
        inst.CopyDemo(); // the demo's report folders, with the road-test option on
        CGestionPVN::freeInstance();
        g_bTraceSuspended = 0;
        SetToday(2024, 3, 20);
        voq = std::make_unique<VOQ_Manager>();
        voq->m_pTrace->TNewTrace();
    }
    void TearDown() override {
        voq.reset();
        EndTrace(0);
        // The context is global, so a VIN left in it would reach the next test. The base TearDown
        // comes last and unloads the report writer.
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetVIN("");
        PVNTest::TearDown();
    }
    // The action goes into both the request and the answer, with NEXT as the key hit. The card
    // lives until this method returns and owns the answer.
    void Write(const std::string& action) {
        auto card = std::make_unique<IdCard>();
        card->caller = IdCard::ENGINE;
        card->addressee = IdCard::SCREEN;
        auto* request = new ParamPVN;
        request->commande = action;
        request->contexte = &contexte;
        card->request = request;
        auto* answer = new StatusPVN;
        answer->m_sTypeActionPVN = action;
        answer->SetHitKey(Key(Key::_NEXT));
        card->answer.reset(answer);
        voq->trace_param_returned(card.get());
    }

    Contexte contexte;
    std::unique_ptr<VOQ_Manager> voq;
};

TEST_F(ReportWritersTest, InterruptedAndResumedPreparation) {
    CFacadePVN pvn;
    Identify(pvn, 1);
    stBatterie b;
    b.iEtatCharge = 2;
    pvn.setInfoBatterie(b);
    Write("start");
    Write("test_routier");
    // The interruption stores the report in the temporary folder under its VIN and puts the mode
    // back to 0.
    EXPECT_EQ(pvn.getModePVN(), 0);
    ASSERT_TRUE(inst.Exists("CR/TEMP/VF1.xml"));
    const std::string stored = inst.ReadFile("CR/TEMP/VF1.xml");
    EXPECT_NE(stored.find("<typeFichier>14</typeFichier>"), std::string::npos) << stored;
    // The date is the one given by Identify, 15 March, not the clock's 20 March.
    EXPECT_NE(stored.find("<Date>15/03/2024</Date>"), std::string::npos) << stored;
    EXPECT_NE(stored.find("<Etat_Charge>2</Etat_Charge>"), std::string::npos) << stored;

    // Five days later the vehicle is back.
    SetToday(2024, 3, 25);
    // The VIN must be in the context before the resume, as it names the stored file. The mode is
    // set again because the interruption cleared it.
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetVIN("VF1");
    pvn.setModePVN(1);
    Write("reprise");
    EXPECT_FALSE(inst.Exists("CR/TEMP/VF1.xml"));
    EXPECT_EQ(pvn.getIsReprisePVN(), 1);
    stBatterie after;
    pvn.getInfoBatterie(after);
    // The structure is new, so the 2 comes from the resumed report.
    EXPECT_EQ(after.iEtatCharge, 2);
    pvn.setCREtatChargeBatterie();
    pvn.finishTrace();
    // The name is built from the first identification, 20240315 and 0930, although the clock now
    // says 25 March.
    EXPECT_EQ(pvn.getFileCRPVN(), "CR\\PVN\\20240315_0930_X_VF1.xml");
    const std::string report = inst.ReadFile("CR/PVN/20240315_0930_X_VF1.xml");
    EXPECT_NE(report.find("<typeFichier>15</typeFichier>"), std::string::npos) << report;
    EXPECT_NE(report.find("<CodeVIN>VF1</CodeVIN>"), std::string::npos) << report;
    EXPECT_NE(report.find("<ECB_Synthese>OK</ECB_Synthese>"), std::string::npos) << report;

    // The end of the session trace drops the report and returns to idle.
    voq->m_pTrace->TEndTrace(0);
    EXPECT_EQ(pvn.getModePVN(), 0);
    EXPECT_EQ(rt::report::ReportWriterLoads(), 0);
}

} // namespace
