// The demo installation's trees, walked as the engine walks them: from the root menu into the
// vehicle tree, through a question, into a called sub-tree and back out of it, into a linked tree,
// and all the way back to the entry cell, with the texts the cells show in French.
#include "base/CModeRZ2000.h"
#include "base/Dictionnaire.h"
#include "base/HtmlFile.h"
#include "cards/ContexteItems.h"
#include "com/CCOMBoardSession.h"
#include "com/COM_Manager.h"
#include "support/installation.h"
#include "support/strings.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/MenuOne.h"
#include "tree/Tree.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {
class DemoTreesTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        Tree::RetourArriere = 0;
        root.reset(caller.BuildTree("menu0000", 0));
        ASSERT_TRUE(root);
        root->Kind = 2;
        cell = root->SearchFirstCell(&context);
        ASSERT_TRUE(cell);
    }
    void TearDown() override {
        root.reset();
        COM_Manager_Factory::freeInstance();
        CCOMBoardSession::freeInstance();
        CModeRZ2000::FreeInstance();
        Tree::RetourArriere = 0;
    }

    // What the engine does on reaching a cell: read its content; the first line it shows.
    std::string Shown() {
        EXPECT_EQ(cell->LoadContent(&context, &dico, cell->Type_Of_Cell == PrimitivCell::CteTypeRES), 1)
            << cell->Type_Of_Cell;
        const ListString& lines = cell->Content->Texte.Lines;
        return lines.GetItemsInContainer() > 0 && lines[0] ? *lines[0] : std::string();
    }
    // Forward, as the engine does: the result becomes the current cell.
    void Next(const std::string& answer = "") {
        TreeCell* next = cell->Owner_Tree->NextCell(cell, &context, answer);
        ASSERT_TRUE(next) << "no cell after " << cell->Type_Of_Cell;
        cell = next;
        EXPECT_EQ(Tree::RetourArriere, 0);
    }
    void Back() {
        TreeCell* previous = cell->Owner_Tree->FormerCell(cell, &context, 0);
        ASSERT_TRUE(previous);
        cell = previous;
        EXPECT_EQ(Tree::RetourArriere, 1);
    }
    std::string TreeName() const { return cell->Owner_Tree ? cell->Owner_Tree->Name : std::string(); }

    Contexte context;
    TDictionnaire dictionnaire;
    TDictionnaire* dico = &dictionnaire;
    Tree caller;
    std::unique_ptr<Tree> root;
    TreeCell* cell = nullptr;
};
TEST_F(DemoTreesTest, VehicleDownloadsOfTheFiatAndMmcEcus) {
    const std::pair<const char*, const char*> arbres[] = {
        {"menu0093", "Téléchargement du calculateur FIAT depuis le service distant."},
        {"menu0094", "Téléchargement du calculateur MMC depuis le service distant."},
    };
    for (const auto& [nom, titre] : arbres) {
        std::unique_ptr<Tree> arbre(caller.BuildTree(nom, 0));
        ASSERT_TRUE(arbre) << nom;
        cell = arbre->SearchFirstCell(&context);
        ASSERT_TRUE(cell);
        EXPECT_EQ(Shown(), titre);
        Next();
        Shown();
        ASSERT_TRUE(cell->Content->ExecDatas.LectureZi);
        // The download cell: a remote-download payload with its function.
        Next();
        EXPECT_EQ(Shown(), titre);
        EXPECT_EQ(cell->Content->ExecDatas.IsTchgtCalcDistance, 1);
        ASSERT_TRUE(cell->Content->ExecDatas.TchgtCalcDistance);
        Next();
        EXPECT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeRES);
        EXPECT_EQ(Shown(), "Le téléchargement est terminé.");
    }
}

} // namespace

TEST_F(DemoTreesTest, DiagnosisForwardIntoTheSubTreeAndBackToTheStart) {
    EXPECT_EQ(Shown(), "Bienvenue dans la démonstration de l'outil de diagnostic.");
    Next();
    ASSERT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeMULTI);
    Shown();
    ASSERT_TRUE(cell->Content->Menu);
    // The demo's root menu grows with its trees; the first three items stay.
    EXPECT_GE(cell->Content->Menu->items.GetItemsInContainer(), 3);
    EXPECT_EQ(cell->Menu_Cell, 1);

    // The menu's second choice takes the desktop's vehicle type, a list of that one type (the
    // vehicle-type menu starts the session's trace), then links to the vehicle tree: its entry
    // cell, and the link in TRACE.TXT.
    TreeCell* chosen = root->GotoCell(2, 3, cell, &context);
    ASSERT_TRUE(chosen);
    cell = chosen;
    Shown();
    ASSERT_TRUE(cell->Content->AjoutContexte.liste_type);
    ASSERT_EQ(cell->Content->AjoutContexte.liste_type->GetItemsInContainer(), 1);
    EXPECT_EQ((*cell->Content->AjoutContexte.liste_type)[0]->name, "DEMO BERLINE");
    Next();
    EXPECT_EQ(TreeName(), "menu0001");
    EXPECT_EQ(Shown(), "Véhicule de démonstration.");
    EXPECT_NE(inst.ReadFile("TRACE.TXT").find("$TECH$$FCT$$FET$$TL$menu0001\r\n\r\n"), std::string::npos);

    // The trace cell that starts TRACE.TXT.
    Next();
    Shown();
    EXPECT_EQ(cell->Content->m_bTrace, 1);
    EXPECT_EQ(cell->Content->m_nEtat, 1) << "DEBUT";
    // The serial-number entry and a load.
    Next();
    Shown();
    ASSERT_TRUE(cell->Content->AjoutContexte.saisie);
    EXPECT_EQ(cell->Content->AjoutContexte.saisie->nbchiffres, 7);
    Next();
    Shown();
    EXPECT_TRUE(cell->Content->AjoutContexte.charge);

    // The box holds two actions: the one for vehicles with ABS does not apply to this context.
    Next();
    EXPECT_EQ(Shown(), "Branchez l'outil sur la prise diagnostic du véhicule.");
    // The vehicle's identification, once the tool is connected.
    Next();
    Shown();
    EXPECT_EQ(cell->Position.line, 11);
    EXPECT_NE(cell->Content->ExecDatas.Identification, nullptr);
    Next();
    ASSERT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeTEST);
    EXPECT_EQ(Shown(), "Le voyant moteur est-il allumé.");
    TreeCell* question = cell;

    // "NO" goes through a link into another tree; stepping back unloads it and stands on the question.
    Next("NO");
    EXPECT_EQ(TreeName(), "more0001");
    EXPECT_EQ(Shown(), "Le voyant moteur ne signale aucun défaut.");
    Back();
    EXPECT_EQ(cell, question);

    // "YES" calls the injection sub-tree.
    Next("YES");
    EXPECT_EQ(TreeName(), "menu0002");
    EXPECT_EQ(Shown(), "Contrôle du circuit d'injection.");
    Next();
    EXPECT_EQ(Shown(), "Vérifiez le fusible de l'injection.");
    Next();
    Shown();
    EXPECT_EQ(cell->Content->Vide, 1) << "an empty cell, passed through by the engine";
    Next();
    ASSERT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeRES);
    EXPECT_EQ(Shown(), "Le circuit d'injection est en bon état.");

    // The result ends the sub-tree: back in the vehicle tree at the call's destination, the trace
    // cell that closes TRACE.TXT, then the vehicle tree's result.
    Next();
    EXPECT_EQ(TreeName(), "menu0001");
    Shown();
    EXPECT_EQ(cell->Content->m_bTrace, 1);
    EXPECT_EQ(cell->Content->m_nEtat, 0) << "FIN";
    ASSERT_TRUE(cell->Previous_Cell);
    EXPECT_EQ(cell->Previous_Cell->Type_Of_Cell, PrimitivCell::CteTypeSARBRE);
    EXPECT_EQ(cell->Previous_Cell->Gosub_Return, nullptr);
    EXPECT_EQ(cell->Previous_Cell->Sub_Tree, nullptr) << "the sub-tree was unloaded on the way back";
    Next();
    EXPECT_EQ(Shown(), "Contrôle terminé.");

    // All the way back: the trace cell and the call are passed over, then the question, the
    // identification, the action, the entry (the load is passed over), the vehicle tree's entry
    // (the trace cell and the link are passed over), the vehicle type, the menu and the root entry
    // cell.
    Back();
    EXPECT_EQ(cell, question);
    Back();
    EXPECT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeACT);
    EXPECT_EQ(cell->Position.line, 11);
    Back();
    EXPECT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeACT);
    EXPECT_EQ(cell->Position.line, 2);
    Back();
    EXPECT_EQ(cell->Position.line, 6);
    Back();
    EXPECT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeFIRST);
    EXPECT_EQ(TreeName(), "menu0001");
    Back();
    EXPECT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeACT); // the vehicle type taken on the way
    EXPECT_EQ(TreeName(), "menu0000");
    Back();
    EXPECT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeMULTI);
    EXPECT_EQ(TreeName(), "menu0000");
    Back();
    EXPECT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeFIRST);
    EXPECT_EQ(TreeName(), "menu0000");
    Back();
    EXPECT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeFIRST) << "the root entry cell has no previous cell";
}

TEST_F(DemoTreesTest, VehicleChoiceThenTheVehicleTree) {
    Next();
    Shown();
    TreeCell* chosen = root->GotoCell(1, 3, cell, &context);
    ASSERT_TRUE(chosen);
    cell = chosen;
    EXPECT_EQ(Shown(), "Sélectionnez le type puis validez.");
    const SetOfContexte_Items* types = cell->Content->AjoutContexte.liste_type.get();
    ASSERT_TRUE(types);
    ASSERT_EQ(types->GetItemsInContainer(), 3);
    EXPECT_EQ((*types)[0]->name, "DEMO BERLINE");
    EXPECT_EQ((*types)[2]->category, 1);

    // The action's destination is a link: the engine lands on the vehicle tree's entry cell.
    Next();
    EXPECT_EQ(TreeName(), "menu0001");
    EXPECT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeFIRST);
}

TEST_F(DemoTreesTest, AutomaticCodingOfTheBodyComputer) {
    std::unique_ptr<Tree> coding(caller.BuildTree("menu0070", 0));
    ASSERT_TRUE(coding);
    cell = coding->SearchFirstCell(&context);
    ASSERT_TRUE(cell);
    EXPECT_EQ(Shown(), "Télécodage automatique du boîtier de servitude.");
    Next();
    Shown();
    ASSERT_TRUE(cell->Content->ExecDatas.LectureZi);
    // The coding cell: an automatic coding payload, with the remote-download one it brings.
    Next();
    EXPECT_EQ(Shown(), "Télécodage automatique du boîtier de servitude.");
    EXPECT_EQ(cell->Content->ExecDatas.IsTelecodageAuto, 1);
    EXPECT_TRUE(cell->Content->ExecDatas.TelecodageAuto);
    Next();
    EXPECT_EQ(cell->Type_Of_Cell, PrimitivCell::CteTypeRES);
    EXPECT_EQ(Shown(), "Fin du télécodage du boîtier de servitude.");
}
