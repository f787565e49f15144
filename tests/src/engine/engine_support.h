#pragma once
// The engine tests' installation: the demo installation, trees of the tests beside the demo
// trees, and the dispatcher double that runs the engine.
#include "base/CModeRZ2000.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "com/CCOMBoardSession.h"
#include "com/COM_Manager.h"
#include "forms/globaldata.h"
#include "support/engine_double.h"
#include "support/installation.h"
#include "tree/CellContent.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

class EngineTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        Tree::RetourArriere = 0;
        Trace::Reactiver();
        FacadeClientHistoric::Clear();
    }
    void TearDown() override {
        COM_Manager_Factory::freeInstance();
        CCOMBoardSession::freeInstance();
        CModeRZ2000::FreeInstance();
        FacadeClientHistoric::Clear();
        Tree::RetourArriere = 0;
        Trace::Reactiver();
    }

    // Writes the tree "menuXXYY" of those cell lines where the tree files are looked for.
    void WriteTree(const std::string& name, std::initializer_list<std::string> cells) {
        std::string text = "<arbdiag numfich=" + name + ">\r\n<cel>\r\n";
        for (const std::string& line : cells)
            text += line + "\r\n";
        text += "</cel>\r\n";
        inst.WriteFile("DATA/MENU/" + name.substr(4, 2) + "/" + name + ".S", text);
    }

    // The screens of the demo's entry, country and page cells answered: serial number 1234567,
    // country "PAYSFR", the page validated; and the vehicle's identification once the tool is
    // connected, as the simulation gives the demo vehicle's (internal name ZK).
    void AnswerDemoEntryScreens() {
        // The desktop's vehicle type, which the diagnosis road takes on its way as the portal
        // does: the first of the list.
        dispatcher.AnswerStatus(IdCard::_CHGT_VEHICULE);
        dispatcher.Answer(IdCard::_CONTEXTEITEM, [](const IdCard& card) {
            auto* answer = new StatusContexteItems;
            answer->items = dynamic_cast<const ParamContexteItems&>(*card.request).items;
            if (answer->items.GetItemsInContainer() > 0) answer->items[0]->selected = 1;
            return answer;
        });
        dispatcher.Answer(IdCard::_IDENTIFICATION, [](const IdCard&) {
            auto* answer = new StatusIdentificationVehicule;
            answer->systemes.Add("INJ");
            answer->moteur = "QV10";
            answer->NomInterne = "ZK";
            answer->vin = "VF7ZKBERL00000001";
            answer->km = "45210";
            return answer;
        });
        dispatcher.Answer(IdCard::_SAISIE, [](const IdCard&) {
            auto* answer = new StatusSaisie;
            answer->numero = 1234567;
            return answer;
        });
        dispatcher.Answer(IdCard::_CHOIX_PAYS, [](const IdCard&) {
            auto* answer = new StatusChoixPays;
            answer->SetHitKey(Key(Key::_VALID));
            answer->pays = "PAYSFR";
            return answer;
        });
        dispatcher.Answer(IdCard::_HTML_FILE, [](const IdCard&) {
            auto* answer = new StatusHTMLFile;
            answer->SetHitKey(Key(Key::_VALID));
            return answer;
        });
    }

    MoteurSGML& Engine() { return dispatcher.Engine(); }
    TreeCell* Current() { return Engine().Current_Cell; }
    // The cell of the current cell's tree at (line, column).
    TreeCell* At(int line, int column) {
        Tree* tree = Current() ? Current()->Owner_Tree : nullptr;
        if (!tree) return nullptr;
        const CellPosition position(line, column);
        const int boxe = tree->FindBoxe(&position);
        return boxe < 0 ? nullptr : tree->Boxes[boxe]->Cells[0];
    }
    // Puts the engine on the cell and reads its content, as a step would.
    void StandOn(TreeCell* cell) {
        ASSERT_NE(cell, nullptr);
        Engine().Current_Cell = cell;
        TDictionnaire* dico = Engine().Dico;
        ASSERT_EQ(cell->LoadContent(Engine().Context, &dico, cell->Type_Of_Cell == PrimitivCell::CteTypeRES), 1);
    }
    std::string Position() {
        const TreeCell* cell = dispatcher.Engine().Current_Cell;
        if (!cell) return "none";
        return (cell->Owner_Tree ? cell->Owner_Tree->Name : std::string("?")) + " " +
               std::to_string(cell->Position.line) + "," + std::to_string(cell->Position.column);
    }
    // The names of the builders and reactions that began since the mark, in order.
    std::vector<std::string> BegunSince(size_t mark) const {
        std::vector<std::string> names;
        const std::string debug = inst.Debug();
        size_t start = mark;
        while (true) {
            const size_t end = debug.find('\n', start);
            if (end == std::string::npos) break;
            const std::string line = debug.substr(start, end - start);
            const size_t begin = line.find(" => Begin");
            if (begin != std::string::npos) names.push_back(line.substr(0, begin));
            start = end + 1;
        }
        return names;
    }
    size_t DebugMark() const { return inst.Debug().size(); }
    std::string TraceTxt() const { return inst.Exists("TRACE.TXT") ? inst.ReadFile("TRACE.TXT") : std::string(); }

    EngineDispatcherDouble dispatcher;
};

// A new card of the engine (caller 1) to the addressee, with a plain request of that code;
// answered with a plain Status when `answered`.
inline IdCard* EngineCard(int code, bool answered, int addressee = IdCard::SCREEN) {
    auto* card = new IdCard;
    card->caller = IdCard::ENGINE;
    card->addressee = addressee;
    card->request = new GivenParam;
    card->request->code = code;
    if (answered) card->answer = std::make_unique<Status>();
    return card;
}
