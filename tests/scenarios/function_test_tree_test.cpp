// The test that a tree writes for an application function, through the whole program: a test
// the cell cannot take (a tolerance, a unit) is told to the technician instead of leaving the key
// pressed without effect.
#include "walk.h"

#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "managers/COM_Manager_SIMU.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The root tree: the welcome cell, the cell that runs the function with the test given, and the
// cells of the yes (3, 1) and of the no (3, 2).
std::string TreeWithTest(const std::string& test) {
    return R"(<arbdiag numfich=menu0000>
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
<famille>INJ
</famille>
)" + test + R"(</operationspecifique>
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
}

constexpr const char* kWelcome = "Bienvenue dans la démonstration de l'outil de diagnostic";

// The function answers the value it is given.
class AnsweringManager : public COM_Manager_SIMU {
public:
    explicit AnsweringManager(int value) : m_iValue(value) {}

    void runExecFuncAppli(List_IdCard* p_pListe) override {
        IdCard* card = p_pListe->Get_Card(IdCard::_EXEC_FUNC_APPLI);
        auto* request = card ? dynamic_cast<ParamExecFuncAppli*>(card->request) : nullptr;
        if (!request || card->answer) {
            COM_Manager_SIMU::runExecFuncAppli(p_pListe);
            return;
        }
        auto answer = std::make_unique<StatusExecFuncAppli>();
        answer->value = m_iValue;
        card->answer = std::move(answer);
    }

private:
    int m_iValue;
};

class FunctionTestTreeTest : public walk::DemoWalkTest {
protected:
    void UseTree(const std::string& test) {
        inst.WriteFile("DATA/MENU/00/menu0000.S", TreeWithTest(test));
        std::string setup = inst.ReadFile("setup.ini");
        if (setup.find("DtdVersion=DTD_MIXTE") != std::string::npos) return;
        const size_t dtd = setup.find("DtdVersion=OLD");
        ASSERT_NE(dtd, std::string::npos);
        setup.replace(dtd, 14, "DtdVersion=DTD_MIXTE");
        inst.WriteFile("setup.ini", setup);
    }
    size_t TreeErrors() {
        size_t count = 0;
        for (const auto& box : Display().MessageBoxes())
            count += box.caption == "Erreur d'arbre" ? 1 : 0;
        return count;
    }
};

// A test that a function's cell does not take: a tolerance (a documented test's), a unit on a
// bound. Enter on the welcome cell tells it, naming the file, the cell and the element, once.
TEST_F(FunctionTestTreeTest, AnElementTheCellDoesNotTakeIsTold) {
    const struct {
        const char* test;
        const char* element;
    } cases[] = {
        {"<testval type=egal>\n<valeur classe=u>\n<val>100\n</val>\n</valeur>\n<tolerance>10\n</tolerance>\n"
         "</testval>\n",
         "<tolerance>10"},
        {"<testval type=encadre>\n<valeur classe=u>\n<unit>mv\n</unit>\n<val>1\n</val>\n</valeur>\n"
         "<valeur classe=u>\n<val>3\n</val>\n</valeur>\n</testval>\n",
         "<unit>mv"},
    };
    for (const auto& c : cases) {
        Display().Clear();
        UseTree(c.test);
        COM_Manager_Factory::setInstance(new AnsweringManager(2));
        SeeAndPress(kWelcome, VK_RETURN);
        Display().WaitFor("the box", [&] { return TreeErrors() > 0; });
        // The engine goes on stepping: the box is not shown again.
        Display().Idle(2000);
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        ASSERT_EQ(TreeErrors(), 1u) << c.element;
        const auto& box = Display().MessageBoxes().back();
        EXPECT_EQ(box.caption, "Erreur d'arbre");
        EXPECT_EQ(box.text, std::string("Cette cellule de l'arbre ne peut pas être lue : elle ne prend pas l'un de "
                                        "ses éléments.\nFichier : DATA\\MENU\\00\\menu0000.S\nCellule : "
                                        "poslig=2 poscol=1\nÉlément : ") +
                                c.element);
    }
}

} // namespace
