// A diagnosis recorded by the dispatcher from the vehicle-type menu back to the root menu: the
// whole session-trace file is compared with a fixture.
#include "cards/Answers.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/GlobalTestRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "cards/cLectureDefauts.h"
#include "com/COM_Manager.h"
#include "dispatch/VOQ_Manager.h"
#include "framework/window.h"
#include "pvn/CFacadePVN.h"
#include "support/installation.h"
#include "tracelib/tracelib.h"
#include "tree/Tree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Run leaves the card list untouched and Init reports success, so an exchange costs nothing and
// the answer put in a card beforehand is still there when the dispatcher goes on with it.
class ScriptedCom : public COM_Manager {
public:
    int Init() override { return 1; }
    void GetFamillesTestGlobal(const std::string&, int, int, std::string&, std::string&, int) override {}
    void Run(List_IdCard*) override {}
    int IsModeSimu() override { return 0; }
};

class MainWindow : public TWindow {
public:
    MainWindow() : TWindow(nullptr, "main") {}
};

// Builds a card as if the engine had sent it and had its reply. The answer goes into the card's
// owning pointer, the request into a plain pointer field. A null answer gives a card that nobody
// has answered yet.
std::unique_ptr<IdCard> NewCard(GivenParam* request, Status* answer, int addressee) {
    auto card = std::make_unique<IdCard>();
    card->caller = IdCard::ENGINE;
    card->addressee = addressee;
    card->request = request;
    card->answer.reset(answer);
    return card;
}

// The numeric code also makes the printed one: "11" becomes "P0011", passed twice. The object is
// returned raw for the caller to add to a list of faults.
CodeDefault* Fault(const std::string& code, const std::string& label, int statut) {
    auto* f = new CodeDefault;
    f->SetValues(code, "A", "P00" + code, 0, 1, "P00" + code, label, statut);
    return f;
}

// The fault reading of the ABS ECU: one permanent and one intermittent fault.
std::unique_ptr<IdCard> FaultReading() {
    auto* request = new ParamLectureDef;
    request->m_Calculo.Familly = "ABS";
    request->m_Calculo.AccurateType = "ABSK";
    request->label_source = "SGML";
    auto* answer = new StatusDoubleListe;
    auto* flaws = new CalculoFlaws;
    // The family must equal the one in the request. The fault-reading writer picks the list by
    // family, and a list of another family leaves no fault records.
    flaws->Familly = "ABS";
    flaws->Add(Fault("11", "@P2001-THESAU", E_STATUT_PERMANENT));
    flaws->Add(Fault("12", "@P2002-THESAU", E_STATUT_FUGITIF));
    answer->defauts.Add(flaws);
    return NewCard(request, answer, IdCard::COMMUNICATION);
}

// One ECU with a single identification line: for "ABSK" the line is "$PD$ABSK".
std::unique_ptr<IdCard> ZoneReading(const std::string& family, const std::string& ecu) {
    auto* answer = new StatusListe;
    auto* calc = new TypeOfCalculo;
    calc->Familly = family;
    calc->AccurateType = ecu;
    calc->Other_Descrs.Add(new std::string("$PD$" + ecu));
    answer->calculos.Add(calc);
    auto* request = new ParamLectureZi;
    request->m_Calculo.Familly = family;
    return NewCard(request, answer, IdCard::COMMUNICATION);
}

// Binary mode keeps the line endings as they are on disk, so the comparison is byte for byte. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class TraceDiagnosisScenarioTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        // These globals outlive a test, so a value left by an earlier one would change when the
        // trace starts or what its first cards record.
        g_bSessionTraceStarted = 0;
        g_bTraceRunning = 0;
        g_bTraceSuspended = 0;
        g_bLastComFailed = 0;
        g_sLastTracedTree.clear();
        COM_Manager_Factory::setInstance(new ScriptedCom);
        window.Create();
    }
    void TearDown() override {
        // The trace is closed first, while the managers that the cards used still exist.
        EndTrace(0);
        COM_Manager_Factory::freeInstance();
        CGestionPVN::freeInstance();
        g_bSessionTraceStarted = 0;
        g_sLastTracedTree.clear();
    }
    MainWindow window;
};

TEST_F(TraceDiagnosisScenarioTest, ARecordedDiagnosisMatchesItsFixture) {
    VOQ_Manager voq;
    ASSERT_EQ(voq.Init(), 1);
    MoteurSGML& engine = voq.m_oMoteurSGML;
    // Kept aside because the current cell is cleared for the length of the script; the last part
    // starts again from this cell.
    TreeCell* root = engine.Current_Cell;
    ASSERT_TRUE(root);
    // The engine stands still while the script hands the dispatcher the cards that its cells
    // would send, each as its screen or the communication manager answered it.
    engine.Current_Cell = nullptr;
    List_IdCard& list = voq.m_oListIdCard;
    // Hands one card to the dispatcher's list and makes one pass. After release() the script no
    // longer holds the card, so it must not be used again here.
    auto run = [&](std::unique_ptr<IdCard> card) {
        list.Add(card.release());
        voq.OneRun(&window);
    };

    // The vehicle-type menu starts the trace.
    auto* types = new StatusContexteItems;
    types->items.Add(new Contexte_Items("ORLA", 0));
    types->items.Add(new Contexte_Items("CARGAN", 1));
    // The second entry is the chosen one: the selected flag marks it, and its name, CARGAN, and
    // index, 1, are what the context writer records.
    types->items[1]->selected = 1;
    types->prise_16_voies = 1;
    run(NewCard(new ParamContexteItems, types, IdCard::SCREEN));

    // A menu of the vehicle's tree.
    auto* menu = new ParamDisplayMenu;
    for (const char* n : {"Test global", "Lecture des defauts"}) {
        auto* elt = new EltDisplay;
        elt->comments.Add(n);
        menu->menu.Add(elt);
    }
    auto* chosen = new StatusDisplayMenu;
    // The index counts from 0, so 1 is "Lecture des defauts", which leads on to the two readings
    // below.
    chosen->item = 1;
    chosen->SetHitKey(Key(Key::_VALID));
    run(NewCard(menu, chosen, IdCard::SCREEN));

    run(ZoneReading("ABS", "ABSK"));
    run(FaultReading());

    // The fault display.
    auto* display = new ParamAffLectureDef;
    // With this source the display records the fault's own label, here @P2001-THESAU, instead of
    // its sentences.
    display->lecture->GetDefinition()->SetSourceLibelle(SOURCE_LIBELLE_DEF_GPC);
    display->lecture->GetResultat()->Add(Fault("11", "@P2001-THESAU", E_STATUT_PERMANENT));
    auto* shown = new StatusAffLectureDef;
    shown->hit_key = Key(Key::_PREV);
    run(NewCard(display, shown, IdCard::SCREEN));

    // The global test reads two families on a list of its own and hands its cards over.
    {
        // This list goes out of scope before the global test's card is run, so what the trace
        // keeps of the waiting cards must not depend on it.
        List_IdCard own;
        own.Add(ZoneReading("ABS", "ABSK").release());
        own.Add(FaultReading().release());
        own.Add(ZoneReading("INJ", "NRC16").release());
        for (int i = 0; i < own.GetItemsInContainer(); ++i)
            voq.m_pTrace->AddWaitingCard(own[i]);
    }
    auto* test = new ParamTestGlobal(nullptr);
    // CLIM has a result but no waiting card, while ABS has two and INJ one, so the writer meets
    // families with different numbers of cards.
    for (const char* family : {"ABS", "INJ", "CLIM"}) {
        auto* result = new ResultatTestGlobal(family, "", "", std::string("$FAM$") + family, "", "", "", "", "", "", 0);
        test->resultats.Add(result);
    }
    auto* tested = new StatusTestGlobal;
    tested->SetHitKey(Key(Key::_NEXT));
    tested->item_choisi = 0;
    run(NewCard(test, tested, IdCard::SCREEN));
    // Writing the global test's card uses up the waiting cards; leftovers would be attached to a
    // later test.
    EXPECT_TRUE(voq.m_pTrace->m_WaitingCards.IsEmpty());

    // Back on the root menu: the next card is the last one recorded.
    engine.Current_Cell = root;
    // The root's content has to be loaded before it is asked for its next cell, which must turn
    // out to be the menu.
    ASSERT_EQ(root->LoadContent(engine.Context, &engine.Dico, 0), 1);
    engine.Current_Cell = root->Owner_Tree->NextCell(root, engine.Context, "");
    ASSERT_TRUE(engine.Current_Cell);
    ASSERT_EQ(engine.Current_Cell->Type_Of_Cell, "MULTI");
    auto* back = new ParamDisplayMenu;
    back->menu.Add(new EltDisplay);
    list.Add(NewCard(back, nullptr, IdCard::SCREEN).release());
    voq.OneRun(&window);
    // The dispatcher itself stopped recording on this card. The file is read while the test still
    // runs, before TearDown calls EndTrace.
    EXPECT_EQ(voq.m_pTrace->m_bRecording, 0);

    const std::string trace = ReadFile(inst.Root() + "/TRACES/TraceCourante.xml");
    const std::string fixture = ReadFile(std::string(RZ_FIXTURES_DIR) + "/trace/diagnosis.xml");
    // With RZ_WRITE_FIXTURE set to a path, the trace just produced is written there before the
    // comparison, so it can be had even when the comparison fails.
    if (const char* out = std::getenv("RZ_WRITE_FIXTURE")) std::ofstream(out, std::ios::binary) << trace;
    EXPECT_EQ(trace, fixture);
}

} // namespace
