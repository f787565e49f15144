// A new application function followed from a cell of a tree to the screen, through the whole
// program: the cell of the tree names the function, the engine sends it to the communication
// manager, the manager's run-method carries it out and answers, the engine's reaction takes the
// branch of the answer and the main window shows the cell reached.
//
// The function, the priming of the fuel pump, is not one of the program's: the tree is the test's
// own, in place of the demo's root tree, and the run-method is that of a manager derived from the
// simulated one. Adding such a function to the program puts the same run-method into the
// managers (managers/COM_Manager_SIMU.cpp, managers/RunTests.cpp) and the same cell into
// a tree of the installation.
#include "walk.h"

#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "managers/COM_Manager_SIMU.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The root tree: the welcome cell, the cell that runs the function (a yes when the pump
// took more than 1 and fewer than 3 strokes to hold its pressure: "encadre" leaves its bounds
// out) and the two cells of its answer.
const char* const kTree = R"(<arbdiag numfich=menu0000>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=960001>
</phrase>
</par>
</debut>
<test poslig=2 poscol=1 destouil=3 destouic=1 destnonl=3 destnonc=2>
<par>
<phrase code=960007>
</phrase>
</par>
<operationspecifique type=AMORCAGE fonction=AMORCAGE_POMPE>
<par>
<phrase code=960007>
</phrase>
</par>
<famille>INJ
</famille>
<testval type=encadre>
<valeur classe=u>
<val>1
</val>
</valeur>
<valeur classe=u>
<val>3
</val>
</valeur>
</testval>
</operationspecifique>
</test>
<result poslig=3 poscol=1>
<par>
<phrase code=960009>
</phrase>
</par>
</result>
<result poslig=3 poscol=2>
<par>
<phrase code=960008>
</phrase>
</par>
</result>
</cel>
)";

// The run-method of request 107 (an application function) that knows the new
// function: the number of strokes the pump took, as the vehicle would tell it. Every other
// function is the simulated manager's.
class PumpPrimingManager : public COM_Manager_SIMU {
public:
    explicit PumpPrimingManager(int strokes) : m_iStrokes(strokes) {}

    void runExecFuncAppli(List_IdCard* p_pListe) override {
        IdCard* card = p_pListe->Get_Card(IdCard::_EXEC_FUNC_APPLI);
        auto* request = card ? dynamic_cast<ParamExecFuncAppli*>(card->request) : nullptr;
        if (!request || card->answer || request->test.param.text != "AMORCAGE_POMPE") {
            COM_Manager_SIMU::runExecFuncAppli(p_pListe);
            return;
        }
        Asked.push_back(request->operation_name + " " + request->test.param.text + " " + request->test.calculo.Familly);
        auto answer = std::make_unique<StatusExecFuncAppli>();
        answer->value = m_iStrokes;
        card->answer = std::move(answer);
    }

    std::vector<std::string> Asked; // the functions carried out: type, name and ECU family

private:
    int m_iStrokes;
};

class NewFunctionWalkTest : public walk::DemoWalkTest {
protected:
    void SetUp() override {
        walk::DemoWalkTest::SetUp();
        inst.WriteFile("DATA/MENU/00/menu0000.S", kTree);
        // The function's tag belongs to the newer trees.
        std::string setup = inst.ReadFile("setup.ini");
        const size_t dtd = setup.find("DtdVersion=OLD");
        ASSERT_NE(dtd, std::string::npos);
        setup.replace(dtd, 14, "DtdVersion=DTD_MIXTE");
        inst.WriteFile("setup.ini", setup);
    }
};

TEST_F(NewFunctionWalkTest, TheAnswerOfTheFunctionChoosesTheCellOnTheScreen) {
    const struct {
        int strokes;
        const char* shown;
    } cases[] = {
        {2, "Le circuit d'injection est en bon état"},
        {5, "Vérifiez le fusible de l'injection"},
        // The bounds are a no.
        {1, "Vérifiez le fusible de l'injection"},
        {3, "Vérifiez le fusible de l'injection"},
    };
    for (const auto& c : cases) {
        Display().Clear();
        auto* manager = new PumpPrimingManager(c.strokes);
        COM_Manager_Factory::setInstance(manager); // the program's manager from now on
        std::vector<std::string> asked;
        SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic", VK_RETURN);
        Display().WaitFor("the answer's cell", [&] { return UsualShown(c.shown); });
        Display().Do("read what the manager was asked", [&] { asked = manager->Asked; });
        Display().Do("quit", [] { PostQuitMessage(0); });

        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << c.strokes << ": " << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_EQ(asked, std::vector<std::string>{"AMORCAGE AMORCAGE_POMPE INJ"}) << c.strokes;
    }
}

} // namespace
