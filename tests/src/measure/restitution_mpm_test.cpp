// Stored parameter screens replayed in a parameter window and printed: the three kinds, the
// parameters the database no longer knows, the second text, the window already open, and files
// that cannot be read.
#include "forms/globaldata.h"
#include "measure/PreparationMPM.h"
#include "measure/RestitutionMPM.h"
#include "measure/TFenetreParam.h"
#include "phrases/phrases.h"
#include "support/databases.h"
#include "support/screen.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

const char* kLiee = "0 #10\r\n1 #5\r\n2 #REGIME #101\r\n3 #INCONNU #1\r\n4 #ETAT_EMBRAYAGE #102\r\n"
                    "5 #REGIME #999\r\n6 #VERSION_LOGICIEL #103\r\n997 #1\r\n998 #Mesures\r\n999 #Moteur NRC16\r\n";
const char* kDonneesLiees = "2 #812\r\n3 #x\r\n4 #Relâché\r\n5 #y\r\n6 #NRC16<CRLF>V2.1\r\n";
const char* kSimple = "0 #Mes mesures\r\n1 #2\r\n2 #Régime\r\n3 #Version\r\n997 #0\r\n998 #a\r\n999 #b\r\n"
                      "SimpleStockage\r\n";
const char* kDonneesSimples = "2 #800\r\n3 #NRC16<CRLF>V2.1\r\n";

class RestitutionTest : public ScreenTest {
protected:
    void SetUp() override {
        InstallDemoDatabases(inst);
        inst.WriteSetup(kDemoDatabaseSetup);
        // Binary mode and the stream buffer iterator copy the dictionary byte for byte, with no
        // newline translation or skipped blanks.
        std::ifstream dico(std::string(RZ_DEMO_DIR) + "/DICO/THESAUFR.DBZ", std::ios::binary);
        inst.WriteFile("DICO/THESAUFR.DBZ", std::string(std::istreambuf_iterator<char>(dico), {}));
        SetDBZFileFullName("");
    }
    // Replays, noting the rows and the second text of the window, then leaves with Enter.
    bool Rejouer(const std::string& param, const std::string& donnees) {
        inst.WriteFile("BASES/mesupara.mt1", param);
        // An empty text writes no data file at all, which is how a test gets the missing file
        // case. A file written by an earlier replay in the same test would still be there.
        if (!donnees.empty()) inst.WriteFile("BASES/mesupara.pt1", donnees);
        // Both actions are registered before the replay, which opens the window itself. The rows
        // must be copied while it is on top, ahead of the Enter that closes it.
        WhenOnTop<TFenetreParam>([this](TFenetreParam& f) {
            lignes = f.getEcranParam().getParams();
            titre = f.getEcranParam().getTitre();
            texte = ScreenText();
        });
        PressWhenOnTop<TFenetreParam>(VK_RETURN);
        return RestitutionNewFenetreParam("BASES\\mesupara.mt1", "BASES\\mesupara.pt1", nullptr);
    }
    TTabParamIHM lignes;
    std::string titre;
    std::string texte;
};

TEST_F(RestitutionTest, ALinkedScreenReplaysTheParametersTheDatabaseStillKnowsInStoredOrder) {
    EXPECT_TRUE(Rejouer(kLiee, kDonneesLiees));
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(lignes[0].m_strLibelle, "Régime moteur");
    EXPECT_EQ(lignes[0].m_strUnite, "tr/min");
    EXPECT_EQ(lignes[0].m_strValeur, "812");
    EXPECT_EQ(lignes[0].m_fMax, 6000.0f);
    EXPECT_EQ(lignes[1].m_strIdentifiant, "ETAT_EMBRAYAGE");
    EXPECT_EQ(lignes[2].m_strValeur, "NRC16\nV2.1");
    EXPECT_EQ(titre, "Paramètres du moteur");
    // The global pointer is null again once the window is left, so a next replay does not take it
    // for one still open.
    EXPECT_EQ(pNewFenParam, nullptr);
}

TEST_F(RestitutionTest, ASimpleScreenKeepsItsTitleAndOnlyOneLineBreakWithoutFlag) {
    EXPECT_TRUE(Rejouer(kSimple, kDonneesSimples));
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].m_strLibelle, "Régime");
    EXPECT_EQ(lignes[1].m_strValeur, "NRC16\nV2.1");
    EXPECT_EQ(titre, "Mes mesures");
    EXPECT_EQ(texte.find("Moteur NRC16"), std::string::npos);
}

TEST_F(RestitutionTest, UnreadableFilesReplayAnEmptyWindow) {
    // "dix" is no number, so the screen cannot be identified and the result is false.
    EXPECT_FALSE(Rejouer("0 #dix\r\n1 #5\r\n", ""));
    EXPECT_TRUE(lignes.empty());
    EXPECT_TRUE(Rejouer("0 #10\r\n1 #1\r\n2 #REGIME #101\r\n", "")) << "the data file is gone";
    ASSERT_EQ(lignes.size(), 1u);
    // The parameter is still listed from the database, with an empty value.
    EXPECT_EQ(lignes[0].m_strValeur, "");
}

TEST_F(RestitutionTest, AWindowStillOpenIsClosedWithAMessageAndTheScreenStillShows) {
    // Setting the global pointer to a created window puts the replay in the situation of a window
    // left open.
    pNewFenParam = new TFenetreParam(nullptr, {}, "x", "y");
    ASSERT_TRUE(pNewFenParam->Create());
    std::string boite;
    // The message is collected before the Enter registered below dismisses its box. The lines are
    // joined so that one search covers them.
    WhenOnTop<TT2KBoxWindow>([&](TT2KBoxWindow& b) {
        for (const std::string& l : b.Lines())
            boite += l + "|";
    });
    PressWhenOnTop<TT2KBoxWindow>(VK_RETURN);
    // The result is false although the stored screen is replayed in full: the three rows are
    // checked below.
    EXPECT_FALSE(Rejouer(kLiee, kDonneesLiees));
    EXPECT_NE(boite.find("NewFenetreParam is already opened"), std::string::npos) << boite;
    EXPECT_EQ(lignes.size(), 3u);
}

TEST_F(RestitutionTest, PrintingGivesOneLabelAndOneValueAParameterKept) {
    inst.WriteFile("BASES/mesupara.mt2", kLiee);
    inst.WriteFile("BASES/mesupara.pt2", kDonneesLiees);
    CContext* c = ZORVANE_GlobalExternalData::gObj()->getContext();
    c->SetVehiculeType("DEMO BERLINE");
    c->SetVIN("VF7ZKBERL00000001");
    // The number picks the file extensions, here mesupara.mt2 and mesupara.pt2.
    ASSERT_TRUE(PrintBufferMPM(nullptr, 2, "BASES\\"));
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    const rt::PrintJob& job = Display().PrintJobs()[0];
    // That makes 9 lines: the title at 0, the vehicle at 1 and 2, then the pairs. The label of
    // parameter i is at 3 + 2i and its value just after, so the third value is at 8.
    ASSERT_EQ(job.lines.size(), 1u + 2u + 6u) << "title, vehicle, two elements a parameter";
    EXPECT_EQ(job.lines[0].text, "Paramètres du moteur");
    EXPECT_EQ(job.lines[3].text, "Régime moteur :");
    EXPECT_EQ(job.lines[4].text, "812 tr/min");
    EXPECT_EQ(job.lines[8].text, "NRC16\nV2.1");

    inst.WriteFile("BASES/mesupara.mt3", kSimple);
    inst.WriteFile("BASES/mesupara.pt3", kDonneesSimples);
    EXPECT_FALSE(PrintBufferMPM(nullptr, 3, "BASES\\")) << "simple storage prints nothing";
    EXPECT_FALSE(PrintBufferMPM(nullptr, 4, "BASES\\")) << "no such file";
    // Neither refused call has added a print job to the one from the linked screen.
    EXPECT_EQ(Display().PrintJobs().size(), 1u);
}

TEST(BuildMpmPrintDataTest, LabelsTakeTheirColon) {
    // The three results run in parallel, one entry a parameter. Only the label is altered; the
    // value and the unit stay apart.
    TTabParamIHM p(1);
    p[0].m_strLibelle = "Régime";
    p[0].m_strValeur = "800";
    p[0].m_strUnite = "tr/min";
    std::vector<std::string> v, l, u;
    BuildMpmPrintDataParamWithOutDB(p, v, l, u);
    EXPECT_EQ(v, std::vector<std::string>{"800"});
    EXPECT_EQ(l, std::vector<std::string>{"Régime :"});
    EXPECT_EQ(u, std::vector<std::string>{"tr/min"});
}

} // namespace
