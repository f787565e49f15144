/*
 * Checks how the simulated communication manager answers request cards from text files under SIMU
 * and from built-in data. Apart from the tests of waiting and of the families lookup, a test puts
 * cards with their requests into a List_IdCard, hands it to Run or to one of the run methods, then
 * reads the answer from the same card. Some results come back in the request itself, so the tests
 * keep a pointer to it. Simulation files and scripted screen steps must be in place before the
 * call, because the manager reads and waits inside it. Elapsed time and the debug trace tell
 * waiting and writing apart from plain reading.
 */
#include "managers/COM_Manager_SIMU.h"

#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "forms/dialogs.h"
#include "runtime/clock.h"
#include "support/databases.h"
#include "support/installation.h"
#include "support/screen.h"
#include "support/stop_signal.h"
#include "win/stop_signals.h"
#include "win/winuser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Turns the list of string pointers into a vector that EXPECT_EQ can compare and print whole. A
// null entry becomes the text "<null>", so it shows up as a mismatch instead of being
// dereferenced.
std::vector<std::string> Lines(const ListString& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.GetItemsInContainer(); ++i)
        out.push_back(l[i] ? *l[i] : "<null>");
    return out;
}

// Gives each test its own setup with simulation switched on, plus the helpers that build cards and
// find them again.
class ComManagerSimuTest : public InstallationTest {
protected:
    // ModeSIMU selects simulation and PathFichSimu names the folder the tests write to; the
    // escaped backslash before the line end is part of that path. The demo database settings are
    // appended for the tests that look vehicles up.
    void SetUp() override { inst.WriteSetup(std::string("ModeSIMU=1\nPathFichSimu=SIMU\\\n") + kDemoDatabaseSetup); }
    // The measurement module asks the program's manager for the mode, which makes it.
    void TearDown() override { COM_Manager_Factory::freeInstance(); }

    // A card of the list with its request, addressed to the manager unless told otherwise.
    template <class P> P* Add(List_IdCard& list, int addressee = IdCard::COMMUNICATION) {
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = addressee;
        // The pointer returned is the very object the card holds. Tests can therefore fill in the
        // request after the card has joined the list, and read back what the manager wrote into
        // it.
        auto* request = new P;
        card->request = request;
        list.Add(card);
        return request;
    }
    // The index follows the order of the Add calls, starting at 0.
    static IdCard* Card(const List_IdCard& list, int i) { return list[i]; }
};

// Run takes the first card of each code it simulates and starts with a one-second pause. Two cards
// of the same code and one of a kind that is not simulated show which are served and which are
// passed over.
TEST_F(ComManagerSimuTest, RunServesOncePerCallAfterOneSecond) {
    inst.WriteFile("SIMU/config.com",
                   "Famille= BSI LectureZi= Vehicule= 1 DescripteursBrenvik= D LectureDef= Effacement= 1\n");
    COM_Manager_SIMU m;
    List_IdCard list;
    Add<ParamLectureZi>(list)->m_Calculo.Familly = "BSI";
    Add<ParamLectureZi>(list)->m_Calculo.Familly = "BSI"; // behind the first card of its code
    Add<ParamSessionVCI>(list)->session_step = 0;
    // Taken once for both runs, so the second check expects the sum of the two pauses: 1000 + 1000
    // = 2000.
    const uint64_t before = rt::NowMs();
    m.Run(&list);
    EXPECT_EQ(rt::NowMs() - before, 1000u);
    // ASSERT stops the test when the answer is missing or of another class; the next line
    // dereferences it.
    ASSERT_NE(AnswerAs<StatusListe>(Card(list, 0)), nullptr);
    // One ECU, because config.com describes a single one, of family BSI.
    EXPECT_EQ(AnswerAs<StatusListe>(Card(list, 0))->calculos.GetItemsInContainer(), 1);
    EXPECT_EQ(Card(list, 1)->answer, nullptr);
    EXPECT_EQ(Card(list, 2)->answer, nullptr); // the VCI session is not simulated
    // A second run answers nothing more: code 7 is answered already.
    m.Run(&list);
    // The pause is spent even when the run finds nothing to answer.
    EXPECT_EQ(rt::NowMs() - before, 2000u);
    EXPECT_EQ(Card(list, 1)->answer, nullptr);
    EXPECT_NE(inst.Debug().find("Tempo (ms) : 1000"), std::string::npos);
}

TEST_F(ComManagerSimuTest, WaitEndsWhenTheLoopsEnd) {
    COM_Manager_SIMU m;
    const uint64_t before = rt::NowMs();
    // Posted before the wait because Wait blocks this same thread; the pending quit message is
    // what cuts the 3000 ms short.
    PostQuitMessage(0);
    m.Wait(3000);
    EXPECT_LT(rt::NowMs() - before, 3000u);
}

// The number of associated variables depends on the fault index alone in these cases: 0 and 1 give
// two, 2 gives five, 3 gives eight.
TEST_F(ComManagerSimuTest, AssociatedVariablesByFaultIndex) {
    COM_Manager_SIMU m;
    struct Case {
        int index;
        size_t count;
    } cases[] = {{0, 2}, {1, 2}, {2, 5}, {3, 8}};
    for (const Case& c : cases) {
        // A new list for each case keeps the card under test at index 0, with no answer left from
        // the case before.
        List_IdCard list;
        Add<ParamVariableAssociee>(list)->index_defaut = c.index;
        m.runVariableAssociee(&list);
        auto* va = AnswerAs<StatusVariableAssociee>(Card(list, 0));
        ASSERT_NE(va, nullptr);
        EXPECT_EQ(va->variables.size(), c.count) << c.index;
    }
    // Addressed to anyone else: left alone.
    List_IdCard list;
    Add<ParamVariableAssociee>(list, IdCard::SCREEN)->index_defaut = 0;
    m.runVariableAssociee(&list);
    EXPECT_EQ(Card(list, 0)->answer, nullptr);
}

// The simulation file is keyed by field and vehicle name, as in "options:BAS". A systems line
// decides whether the other fields are read, and a missing internal name is looked up in the
// engine database.
TEST_F(ComManagerSimuTest, Identification) {
    InstallDemoDatabases(inst);
    // The options and PV lines of SANS are there to be ignored, since it has no systems line. For
    // BAS, "inj| abs |" is split at the bars, trimmed and put in capitals, and the empty piece
    // after the last bar is dropped, which leaves INJ and ABS.
    inst.WriteFile("SIMU/simtg.ini", "options:SANS=RADIO\n"
                                     "PV:SANS=P1\n"
                                     "systemes:BAS=inj| abs |\n"
                                     "options:BAS=radio|clim\n"
                                     "moteur:BAS=qv10\n"
                                     "VIN:BAS=VF7ZKBERL00000001\n"
                                     "KM:BAS=1200\n"
                                     "PV:BAS=ZB9\n"
                                     "systemes:DEMO FOURGON=BSI\n");
    struct Case {
        const char* vehicule;
        int serie;
        std::vector<std::string> systemes, options;
        const char *moteur, *nomInterne, *vin;
    } cases[] = {
        // No systems: only "NON_MUX", nothing else read, no database look-up.
        {"SANS", 0, {"NON_MUX"}, {}, "", "", ""},
        {"BAS", 0, {"INJ", "ABS"}, {"RADIO", "CLIM"}, "QV10", "ZB9", "VF7ZKBERL00000001"},
        // No internal name in the file: the engine database's, by serial number.
        {"DEMO FOURGON", 20000, {"BSI"}, {}, "", "ZKU", ""},
    };
    COM_Manager_SIMU m;
    for (const Case& c : cases) {
        List_IdCard list;
        auto* p = Add<ParamIdentificationVehicule>(list);
        // The name selects the lines of the file; the serial number matters when the database has
        // to supply the internal name, as 20000 does for ZKU.
        p->m_Car = TypeOfCar(c.serie, c.vehicule);
        m.runIdentification(&list);
        auto* id = AnswerAs<StatusIdentificationVehicule>(Card(list, 0));
        ASSERT_NE(id, nullptr) << c.vehicule;
        EXPECT_EQ(Lines(id->systemes), c.systemes) << c.vehicule;
        EXPECT_EQ(Lines(id->options), c.options) << c.vehicule;
        EXPECT_EQ(id->moteur, c.moteur) << c.vehicule;
        EXPECT_EQ(id->NomInterne, c.nomInterne) << c.vehicule;
        EXPECT_EQ(id->vin, c.vin) << c.vehicule;
        EXPECT_EQ(id->Silhouette, "") << c.vehicule;
    }
}

// The families are returned as the file spells them, separators included. Without a code_diag line
// the diagnostic code takes the families' text, as for V2; V3 has no line at all.
TEST_F(ComManagerSimuTest, FamiliesOfTheGlobalTest) {
    inst.WriteFile("SIMU/simtg.ini", "V1=INJ|ABS\ncode_diag:V1=D1\nV2=BSI CLIM\n");
    COM_Manager_SIMU m;
    struct Case {
        const char *vehicule, *familles, *code;
    } cases[] = {{"V1", "INJ|ABS", "D1"}, {"V2", "BSI CLIM", "BSI CLIM"}, {"V3", "", ""}};
    for (const Case& c : cases) {
        // Both strings start with a marker, so a result the method failed to write would be
        // noticed.
        std::string familles = "x", code = "x";
        m.GetFamillesTestGlobal(c.vehicule, 0, 0, familles, code, 1);
        EXPECT_EQ(familles, c.familles) << c.vehicule;
        EXPECT_EQ(code, c.code) << c.vehicule;
    }
}

// Each requested family gets a code: 0 when its identification is complete, 2 when the hardware
// reference is missing, 3 when the vehicle does not have the family. One incomplete identification
// makes the whole answer fail with -1 and leaves the columns empty, whereas an absent family only
// leaves a blank entry in each column.
TEST_F(ComManagerSimuTest, CompatibilityManagement) {
    // Families may be separated by a bar or a blank. In an identification the tags $C$, $RH$ and
    // $RS$ come in no fixed order, and blanks around a value are dropped. Of EDIT_INJ only the
    // first four characters are kept, so 0123456 gives 0123.
    const std::string families = "[GEST_COMP]\nGETFAMILLESTESTGLOBAL= INJ|abs BSI\n"
                                 "IDENTIF_GC_abs=$C$ ABSK $RH$ 4541200080 $RS$123456789\n"
                                 "FOUR_INJ=07\nEDIT_INJ=0123456\n";
    struct Case {
        const char* name;
        const char* identInj;
        int status;
        std::vector<int16_t> codes;
        std::vector<std::string> noms, refsSoft, fournisseurs, editions;
        int multiple;
    } cases[] = {
        {"a requested family absent from the vehicle's",
         "$RS$9663456780 $C$INJ7 $RH$9661234580",
         1,
         {0, 3, 3},
         {"INJ7", "", ""},
         {"9663456780", "", ""},
         {"07", "", ""},
         {"0123", "", ""},
         1},
        {"an identification without hardware reference", "$C$INJ7 $RS$9663456780", -1, {2, 3, 3}, {}, {}, {}, {}, 1},
    };
    COM_Manager_SIMU m;
    for (const Case& c : cases) {
        // The added key belongs to GEST_COMP because the shared text opens no later section. The
        // same manager serves both cases, so the new content is seen only if the file is read
        // again on each call.
        inst.WriteFile("SIMU/TCHGT.INI", families + "IDENTIF_GC_INJ=" + c.identInj + "\n");
        List_IdCard list;
        // This card is addressed to the engine and the one after the loop to the manager; the
        // method answers both.
        auto* p = Add<ParamGestionComp>(list, IdCard::ENGINE);
        // "ABS" is not "abs": the families of the vehicle are matched as the file spells them.
        p->familles = {"INJ", "CLIM", "ABS"};
        // The count is a separate field from the vector and has to be set to match its size.
        p->m_iNbFamilles = 3;
        m.runLancerGestComp(&list);
        auto* gc = AnswerAs<StatusGestionComp>(Card(list, 0));
        ASSERT_NE(gc, nullptr) << c.name;
        EXPECT_EQ(gc->status_1, c.status) << c.name;
        EXPECT_EQ(gc->status_2, c.status) << c.name;
        EXPECT_EQ(gc->codes, c.codes) << c.name;
        EXPECT_EQ(gc->colonnes[StatusGestionComp::NOM_CALCULO], c.noms) << c.name;
        EXPECT_EQ(gc->colonnes[StatusGestionComp::REF_SOFT], c.refsSoft) << c.name;
        EXPECT_EQ(gc->colonnes[StatusGestionComp::FOURNISSEUR], c.fournisseurs) << c.name;
        EXPECT_EQ(gc->colonnes[StatusGestionComp::EDITION], c.editions) << c.name;
        EXPECT_EQ(gc->multiple, c.multiple) << c.name;
    }
    // A family whose software reference is not ten characters long: "-1" in its software data.
    inst.WriteFile("SIMU/TCHGT.INI", families + "IDENTIF_GC_INJ=$C$INJ7 $RH$1 $RS$9663456780\n");
    List_IdCard list;
    auto* p = Add<ParamGestionComp>(list);
    p->familles = {"abs"};
    p->m_iNbFamilles = 1;
    p->m_bSTCErrorCode = "S:MSD852";
    m.runLancerGestComp(&list);
    auto* gc = AnswerAs<StatusGestionComp>(Card(list, 0));
    ASSERT_NE(gc, nullptr);
    // The file gives abs the software reference 123456789, nine characters, so a placeholder is
    // returned instead. The hardware reference 4541200080 has ten and is kept.
    EXPECT_EQ(gc->colonnes[StatusGestionComp::REF_SOFT], (std::vector<std::string>{"$RS$ABSENT"}));
    EXPECT_EQ(gc->colonnes[StatusGestionComp::REF_HARD], (std::vector<std::string>{"4541200080"}));
    EXPECT_EQ(gc->colonnes[StatusGestionComp::VERSION], (std::vector<std::string>{"-1"}));
    EXPECT_EQ(gc->colonnes[StatusGestionComp::NOM_CALCULO], (std::vector<std::string>{"ABSK"}));
    // 0 with a single family requested, against 1 for the three requested above.
    EXPECT_EQ(gc->multiple, 0);
}

// A ten-character part number is cut into a hardware reference of eight and a software reference
// of two: 9661234580 gives 96612345 and 80. Nine characters, or a STATUS other than 1, fail before
// anything is written. A VIN that is too short fails too, but only after the references and the
// VIN have been stored. With no VIN line a built-in one of 17 characters is used.
TEST_F(ComManagerSimuTest, MmcReferences) {
    struct Case {
        const char* ini;
        int status;
        const char *refHard, *refSoft, *vin;
    } cases[] = {
        {"STATUS=1\nPartNumber=966123458\n", -1, "avant", "avant", ""},
        {"STATUS=1\nPartNumber=9661234580\nVIN=VF1\n", -1, "96612345", "80", "VF1"},
        {"STATUS=1\nPartNumber=9661234580\n", 1, "96612345", "80", "VF123456789012345"},
        {"STATUS=0\nPartNumber=9661234580\n", -1, "avant", "avant", ""},
    };
    COM_Manager_SIMU m;
    for (const Case& c : cases) {
        inst.WriteFile("SIMU/TCHGT.INI", std::string("[GETREFHARD_SOFT_MMC]\n") + c.ini);
        List_IdCard list;
        auto* p = Add<ParamGetRefHard_Soft_MMC>(list);
        // The marker tells a reference left untouched from one that was overwritten, since the
        // method writes its results into the request.
        p->m_sRefHard = p->m_sRefSoft = "avant";
        m.runGetRefHardSoftMMC(&list);
        Status* s = Card(list, 0)->answer.get();
        ASSERT_NE(AnswerAs<StatusGetRefHard_Soft_MMC>(s), nullptr) << c.ini;
        EXPECT_EQ(s->status_1, c.status) << c.ini;
        EXPECT_EQ(s->status_2, c.status) << c.ini;
        EXPECT_EQ(p->m_sRefHard, c.refHard) << c.ini;
        EXPECT_EQ(p->m_sRefSoft, c.refSoft) << c.ini;
        EXPECT_EQ(p->vin_calculo, c.vin) << c.ini;
    }
}

// Both kinds of download take STATUS and VALUE from the same section. The value is passed on even
// with a failing status, as the case of -1 and 3 shows.
TEST_F(ComManagerSimuTest, Downloads) {
    struct Case {
        const char* ini;
        int status52;
        float value52;
        int status62, resultat62;
    } cases[] = {
        {"", 0, 0.0f, 0, 0},
        {"[TCHGT_CALC]\nSTATUS=1\nVALUE=7\n", 1, 7.0f, 1, 7},
        {"[TCHGT_CALC]\nSTATUS=-1\nVALUE=3\n", -1, 3.0f, -1, 3},
    };
    COM_Manager_SIMU m;
    for (const Case& c : cases) {
        inst.WriteFile("SIMU/TCHGT.INI", c.ini);
        List_IdCard list;
        Add<ParamTelechargementCalc>(list, IdCard::SCREEN);
        Add<ParamTchgtCalc>(list, IdCard::ENGINE);
        // Both methods get the same list, and each must answer its own kind of card and leave the
        // other's alone.
        m.runLancerTchgtCalc(&list);
        m.runTchgtCalcVierge(&list);
        auto* f = AnswerAs<StatusFloat>(Card(list, 0));
        ASSERT_NE(f, nullptr) << c.ini;
        EXPECT_EQ(f->status_1, c.status52) << c.ini;
        EXPECT_EQ(f->value, c.value52) << c.ini;
        // The blank-ECU download answers the class its engine reads.
        auto* t = AnswerAs<StatusTchgtCalc>(Card(list, 1));
        ASSERT_NE(t, nullptr) << c.ini;
        EXPECT_EQ(t->status_1, c.status62) << c.ini;
        EXPECT_EQ(t->resultat, c.resultat62) << c.ini;
        EXPECT_EQ(t->mots_statut, "") << c.ini;
    }
}

// One run over three kinds of card: a graph acquisition that is refused, a session request that is
// passed over and a live measure that fails. A second list shows that the command and the
// addressee change the outcome.
TEST_F(ComManagerSimuTest, CardsLeftOrRefusedAndMeasures) {
    COM_Manager_SIMU m;
    List_IdCard list;
    Add<ParamMPMGraphiques>(list)->commande = "acquisition";
    Add<ParamSessionVCI>(list)->session_step = 1;
    auto* mesure = Add<ParamLectureParam>(list);
    mesure->param.text = "MESUREPARAMETRES_MOTEUR";
    // No parameter chosen for recording: nothing can be recorded; the technician is told so.
    inst.Display().WaitFor("the message", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    // Both steps are queued before Run, which does not return until the message box is closed. A
    // step left over at the end would mean that the box never appeared.
    inst.Display().PressKey(VK_RETURN);
    m.Run(&list);
    EXPECT_EQ(inst.Display().StepsLeft(), 0u) << "one message shown";
    auto* g = AnswerAs<StatusMPMGraphiques>(Card(list, 0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->status_1, -1);
    EXPECT_EQ(g->status_2, -1);
    // The refusal carries a "previous" key as if the user had pressed it, along with the command
    // it answers.
    EXPECT_EQ(g->GetHitKey().code, Key::_PREV);
    EXPECT_EQ(g->commande, "acquisition");
    EXPECT_EQ(Card(list, 1)->answer, nullptr);
    // Without a simulated measurement screen the live reading cannot load one: it fails.
    auto* f = AnswerAs<StatusFloat>(Card(list, 2));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->status_1, -1);
    EXPECT_EQ(f->sans_afficher_valeur, 1);

    // Another graph request is not the manager's; a measure for the measuring tool is not shown.
    List_IdCard autres;
    Add<ParamMPMGraphiques>(autres)->commande = "selection";
    // The same measure as above, now for the measuring tool: it gets a fixed value without needing
    // a measurement screen, and the flag that hides the value stays at 0.
    Add<ParamLectureParam>(autres, IdCard::MEASURING_TOOL)->param.text = "MESUREPARAMETRES_MOTEUR";
    m.Run(&autres);
    EXPECT_EQ(Card(autres, 0)->answer, nullptr);
    auto* outil = AnswerAs<StatusFloat>(Card(autres, 1));
    ASSERT_NE(outil, nullptr);
    EXPECT_EQ(outil->value, 200000.0f);
    EXPECT_EQ(outil->sans_afficher_valeur, 0);
}

// The faults read are those of the ECU asked for: the list takes the name the request gives the
// ECU, as a vehicle's read names it; an ECU asked for without a name leaves it as config.com has it.
TEST_F(ComManagerSimuTest, TheFaultsReadNameTheEcuAskedFor) {
    // LectureDef holds two entries, 21xA and 40xD, which become the two items expected under the
    // single ECU.
    inst.WriteFile("SIMU/config.com", "Famille= INJ LectureZi= Calculateur= UNDEFINED LectureDef= 21xA 40xD "
                                      "Effacement= 1 LectureZIFLASH= 1\n");
    for (const char* asked : {"NRC16", "UNDEFINED"}) {
        COM_Manager_SIMU m;
        List_IdCard list;
        auto* request = Add<ParamLectureDef>(list);
        request->m_Calculo.Familly = "INJ";
        request->m_Calculo.AccurateType = asked;
        m.Run(&list);
        auto* read = AnswerAs<StatusDoubleListe>(Card(list, 0));
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->defauts.GetItemsInContainer(), 1);
        // One expectation serves both cases: NRC16 must replace the file's name, and for UNDEFINED
        // the request and the file have the same text.
        EXPECT_EQ(read->defauts[0]->Kind_Of_AccurateType(), asked);
        EXPECT_EQ(read->defauts[0]->GetFamilly(), "INJ");
        EXPECT_EQ(read->defauts[0]->GetItemsInContainer(), 2);
    }
}

// These answers come from data built into the manager, so no simulation file is written. The four
// cards have different codes, which lets a single run serve them all.
TEST_F(ComManagerSimuTest, CannedAnswers) {
    COM_Manager_SIMU m;
    List_IdCard list;
    Add<ParamLireJDD>(list);
    auto* pr = Add<ParamTelecodagePR>(list);
    pr->mnemos = {TlcdAuto_MnemoInfo("A", "a", 0), TlcdAuto_MnemoInfo("B", "b", 3)};
    Add<ParamPVNContact>(list);
    Add<ParamMAJNomInterneCOM>(list)->nom_interne_ = "ZK";
    m.Run(&list);
    auto* jdd = AnswerAs<StatusLireJDD>(Card(list, 0));
    ASSERT_NE(jdd, nullptr);
    EXPECT_EQ(jdd->m_journal.m_nbdefauts, 10u);
    EXPECT_EQ(jdd->m_journal.m_kmtotal, 56762u);
    // Index 9 is the last of the ten faults checked just above.
    EXPECT_STREQ(jdd->m_journal.m_pDefauts[9].m_codedef, "1VZ");
    EXPECT_EQ(jdd->m_journal.m_pDefauts[2].m_apparition, 0);
    EXPECT_EQ(jdd->m_journal.m_pDefauts[0].m_fam, "D6J");
    // The result is in the request: its two mnemonics have grown to seven. The first one's status
    // of 0 has become 1, while the second keeps the 3 it came with. ASSERT protects the indexing
    // up to 5 below.
    ASSERT_EQ(pr->mnemos.size(), 7u);
    EXPECT_EQ(pr->mnemos[0].getMnemoStatus(), 1);
    EXPECT_EQ(pr->mnemos[1].getMnemoStatus(), 3);
    EXPECT_EQ(pr->mnemos[5].getMnemoStatus(), 2);
    EXPECT_NE(AnswerAs<StatusPVNContact>(Card(list, 2)), nullptr);
    ASSERT_NE(Card(list, 3)->answer, nullptr);
    // The internal name update gets an answer that carries just the code -1.
    EXPECT_EQ(Card(list, 3)->answer->code, -1);
}

// The trees' measurement reads ("u", "i", "r") are reads: answered at once, nothing written nor
// waited for as a write; a function of the trees that writes (or of no class) is simulated as a
// write, which the end of the program waits for.
TEST_F(ComManagerSimuTest, TheMeasurementReadsAreNoWrites) {
    struct Case {
        const char* classe; // as the tree gives it
        bool write;
    } cases[] = {{"u", false},
                 {"i", false},
                 {"r", false},
                 {"REGIME", false},
                 {"APPRENTISSAGE_RALENTI", true},
                 {"CONFIG_CLIM_ARRIERE", true}};
    COM_Manager_SIMU m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classe);
        List_IdCard list;
        auto* request = Add<ParamLectureParam>(list);
        request->param.SetType(c.classe);
        bool enCours = false;
        // The step runs when the manager waits, which is the one moment the write flag can be
        // sampled from inside the call. It refers to a variable of this turn of the loop, so a
        // step that did not run must be removed before the next turn.
        inst.Display().Do("during the read", [&enCours] { enCours = rt::win::VehicleWriteUnderWay(); });
        // Limits the search to what this call traces; otherwise the writes of earlier cases would
        // be found again.
        const size_t mark = inst.Debug().size();
        const uint64_t before = rt::NowMs();
        m.runLectPar(&list);
        const std::string debug = inst.Debug().substr(mark);
        ASSERT_NE(Card(list, 0)->answer, nullptr);
        EXPECT_NE(Card(list, 0)->answer->status_1, Status::_MISFUNCTION);
        const std::string written = "COM_Manager_SIMU: écriture " + request->param.text;
        if (c.write) {
            EXPECT_NE(debug.find(written), std::string::npos) << debug;
            // A write lasts at least half a second, whereas a read must take no time at all on
            // this clock.
            EXPECT_GE(rt::NowMs() - before, 500u);
            EXPECT_TRUE(enCours);
        } else {
            EXPECT_EQ(debug.find("COM_Manager_SIMU: écriture"), std::string::npos) << debug;
            EXPECT_EQ(rt::NowMs() - before, 0u);
            EXPECT_FALSE(enCours);
            inst.Display().ClearScript(); // the read did not wait: the step is left
        }
    }
}

// A write into the simulated vehicle takes the real manager's guard: once the program is ending
// (a stop signal pending) it is refused, answered as real mode answers a write that did not start,
// and traced; otherwise a write is under way while it lasts, which the end of the program waits for.
TEST_F(ComManagerSimuTest, SimulatedWritesTakeTheGuardOfTheRealOnes) {
    // Each row pairs a way to add the card with the method that serves it and the function name
    // expected in the trace. EFFDEF and TELECODAGE_DLPR are not set in the requests here; the
    // manager supplies them.
    struct Case {
        const char* nom;
        std::function<void(List_IdCard&)> ajouter;
        void (COM_Manager_SIMU::*run)(List_IdCard*);
        const char* fonction;
    } cases[] = {
        {"pump test", [this](List_IdCard& l) { Add<ParamTestActionneurs>(l)->test.param.text = "TEST_POMPE"; },
         &COM_Manager_SIMU::runTestAct, "TEST_POMPE"},
        {"application function",
         [this](List_IdCard& l) { Add<ParamExecFuncAppli>(l)->test.param.text = "CODAGE_MANUEL"; },
         &COM_Manager_SIMU::runExecFuncAppli, "CODAGE_MANUEL"},
        {"clearing", [this](List_IdCard& l) { Add<ParamEffDef>(l)->m_Calculo.Familly = "INJ"; },
         &COM_Manager_SIMU::runEffDef, "EFFDEF"},
        {"download", [this](List_IdCard& l) { Add<ParamTelechargementCalc>(l)->balise = "TELECHARGEMENT"; },
         &COM_Manager_SIMU::runLancerTchgtCalc, "TELECHARGEMENT"},
        {"blank-ECU download", [this](List_IdCard& l) { Add<ParamTchgtCalc>(l)->balise = "TELECH_ECU_VIERGE"; },
         &COM_Manager_SIMU::runTchgtCalcVierge, "TELECH_ECU_VIERGE"},
        {"coding", [this](List_IdCard& l) { Add<ParamTelecodage>(l)->environnement.param.text = "CODAGE_BSI"; },
         &COM_Manager_SIMU::runLanceTelecodage, "CODAGE_BSI"},
        {"coding with the server's frame", [this](List_IdCard& l) { Add<ParamTelecodagePR>(l); },
         &COM_Manager_SIMU::runTelecodagePR, "TELECODAGE_DLPR"},
    };
    // Gives the two download rows a successful result, so that their first pass is not mistaken
    // for a refusal.
    inst.WriteFile("SIMU/TCHGT.INI", "[TCHGT_CALC]\nSTATUS=1\nVALUE=1\n");
    COM_Manager_SIMU m;
    StopSignalHandlers signaux;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        // On the way: the write is under way while it lasts, then answered.
        {
            List_IdCard list;
            c.ajouter(list);
            bool enCours = false;
            inst.Display().Do("during the write", [&enCours] { enCours = rt::win::VehicleWriteUnderWay(); });
            (m.*c.run)(&list);
            EXPECT_TRUE(enCours);
            // The flag must be down again once the method returns, or the end of the program would
            // go on waiting for a finished write.
            EXPECT_FALSE(rt::win::VehicleWriteUnderWay());
            ASSERT_NE(Card(list, 0)->answer, nullptr);
            EXPECT_NE(Card(list, 0)->answer->status_1, Status::_MISFUNCTION);
        }
        // A stop signal pending: refused, traced, answered as a failure.
        {
            List_IdCard list;
            c.ajouter(list);
            // Sent after the card is added and before the call, so the signal is already pending
            // when the write asks to start.
            StopSignalHandlers::Send();
            (m.*c.run)(&list);
            // A refused write is still answered, so whoever sent the card learns of the failure.
            ASSERT_NE(Card(list, 0)->answer, nullptr);
            EXPECT_EQ(Card(list, 0)->answer->status_1, Status::_MISFUNCTION);
            // The whole trace is searched, which works because each row has its own function name
            // and no earlier row can supply the match.
            EXPECT_NE(inst.Debug().find(std::string("Ecriture ") + c.fonction + " refusee"), std::string::npos);
            // Clears the signal; if it stayed pending, the next row's first write would be refused
            // as well.
            signaux.Forget();
        }
    }
    // The downloads of several ECUs stop at the stop: no other ECU is downloaded.
    List_IdCard list;
    auto* p = Add<ParamTelechargementCalcMultiple>(list);
    // The count must match the number of names given below.
    p->nb_familles = 2;
    p->noms = {"INJ1", "ABS1"};
    StopSignalHandlers::Send();
    m.runLancerTchgtCalcMultiple(&list);
    auto* r = AnswerAs<StatusTchgtCalcMultiple>(Card(list, 0));
    ASSERT_NE(r, nullptr);
    // The signal is pending before the first ECU, so not even INJ1 gets a result, although the
    // card itself is answered.
    EXPECT_TRUE(r->resultats.empty());
}

} // namespace
