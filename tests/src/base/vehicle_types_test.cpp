/*
 * Checks the value types that describe a car and its ECUs: how they compare, print and copy, and
 * how a family list is filled from the communication manager. The cases build objects through
 * small helpers and compare printed text or extracted lists, with pointer comparisons where a copy
 * must own its items. For the family lists a manager, or a setup that selects the simulated one,
 * has to be in place before FamillesCalculateurs is constructed, because its constructor puts the
 * question at once. The manager is shared through COM_Manager_Factory, so the fixture gives it up
 * after each test.
 */
#include "base/VehicleTypes.h"

#include "com/COM_Manager.h"
#include "runtime/text.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

template <class T> std::string PrintOf(const T& object) {
    std::ostringstream os;
    object.Print(os);
    return os.str();
}

// Sets just the two names that equality looks at; the engine type and the descriptors keep their
// defaults, and a test that needs them assigns them afterwards.
TypeOfCalculo Calculo(const std::string& familly, const std::string& accurate) {
    TypeOfCalculo calculo;
    calculo.Familly = familly;
    calculo.AccurateType = accurate;
    return calculo;
}

// Turns the pointers into values so that two lists can be compared by content. A null item becomes
// a visible marker, which keeps its place in the list.
std::vector<std::string> Lines(const StringArray& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        lines.push_back(list[i] ? *list[i] : "<null>");
    return lines;
}

TEST(TypeOfCalculoTest, UndefinedAccurateTypeMatchesAnyEcuOfTheFamily) {
    struct Case {
        TypeOfCalculo a, b;
        bool equal;
    };
    // UNDEFINED works from either side, but only once the families agree. Equality is therefore
    // not transitive: INJ/X1 equals INJ/UNDEFINED, which equals INJ/X2, yet X1 and X2 differ, so
    // grouping by == would depend on the order of the items.
    const std::vector<Case> cases = {
        {Calculo("INJ", "UNDEFINED"), Calculo("INJ", "X1"), true},
        {Calculo("INJ", "X1"), Calculo("INJ", "UNDEFINED"), true},
        {Calculo("INJ", "X1"), Calculo("INJ", "X1"), true},
        {Calculo("INJ", "X1"), Calculo("INJ", "X2"), false},
        {Calculo("INJ", "UNDEFINED"), Calculo("ABS", "UNDEFINED"), false},
        {Calculo("ALL", "UNDEFINED"), Calculo("INJ", "X1"), false}, // "ALL" is no wildcard
        {Calculo("INJ", "undefined"), Calculo("INJ", "X1"), false}, // case-sensitive in normal running
        {Calculo("inj", "X1"), Calculo("INJ", "X1"), false},
        {Calculo("", ""), Calculo("", ""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PrintOf(c.a) + PrintOf(c.b));
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }

    // The engine type and the descriptors never take part.
    TypeOfCalculo a = Calculo("INJ", "X1"), b = Calculo("INJ", "X1");
    a.TypeMoteur = "QV10";
    b.Other_Descrs.Add(new std::string("$C$X1"));
    EXPECT_TRUE(a == b);

    // The comparison follows the program's case switch.
    rt::CaseSwitchGuard insensitive(false);
    // The guard is created last so that the cases above run case-sensitively. With it in place
    // "undefined" is a wildcard too.
    EXPECT_TRUE(Calculo("inj", "x1") == Calculo("INJ", "X1"));
    EXPECT_TRUE(Calculo("INJ", "undefined") == Calculo("INJ", "X2"));
}

TEST(TypeOfCalculoTest, DefaultsPrintAndDeepCopies) {
    TypeOfCalculo defaults;
    EXPECT_EQ(defaults.Kind_Of_Familly(), "ALL");
    EXPECT_EQ(defaults.GetFamilly(), "ALL");
    EXPECT_EQ(defaults.Kind_Of_AccurateType(), "UNDEFINED");
    EXPECT_EQ(defaults.TypeMoteur, "UNDEFINED");
    EXPECT_EQ(PrintOf(defaults), "FamillyALLAccurate UNDEFINED\n");

    TypeOfCalculo source = Calculo("INJ", "NRC16");
    source.TypeMoteur = "QV10";
    source.Other_Descrs.Add(new std::string("$C$NRC16"));
    // A null between two real entries: a copy has to keep the gap and must not dereference it.
    source.Other_Descrs.Add(nullptr);
    source.Other_Descrs.Add(new std::string("$M$RHR"));

    TypeOfCalculo copy(source);
    TypeOfCalculo assigned = Calculo("ABS", "X");
    // The target starts with an entry of its own; the three lines expected below show that
    // assignment replaces the list and does not append to it.
    assigned.Other_Descrs.Add(new std::string("old"));
    assigned = source;
    for (const TypeOfCalculo* t : {&copy, &assigned}) {
        EXPECT_EQ(PrintOf(*t), "FamillyINJAccurate NRC16\n") << "the engine type and descriptors are not printed";
        EXPECT_EQ(t->TypeMoteur, "QV10");
        EXPECT_EQ(Lines(t->Other_Descrs), (std::vector<std::string>{"$C$NRC16", "<null>", "$M$RHR"}));
        EXPECT_NE(t->Other_Descrs[0], source.Other_Descrs[0]);
    }
    // Self-assignment must keep the three entries. An operator that cleared its list before
    // reading the source would end with none.
    assigned = assigned;
    EXPECT_EQ(Lines(assigned.Other_Descrs).size(), 3u);
}

TEST(TypeOfCarTest, SerialAndCommercialTypeDecide) {
    TypeOfCar a(1234, "ZV7");
    a.m_sInternalName = "ZT5";
    a.m_b16Voies = 1;
    TypeOfCar b(1234, "ZV7");
    EXPECT_TRUE(a == b) << "internal name and socket flag never count";
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != TypeOfCar(1235, "ZV7"));
    EXPECT_TRUE(a != TypeOfCar(1234, "ZV8"));

    TypeOfCar copy(a);
    TypeOfCar assigned;
    assigned = a;
    // Compared field by field, because == looks only at the serial number and the commercial type
    // and would not notice a lost internal name.
    for (const TypeOfCar* t : {&copy, &assigned}) {
        EXPECT_EQ(t->SerialNumber, 1234);
        EXPECT_EQ(t->NameOf, "ZV7");
        EXPECT_EQ(t->m_sInternalName, "ZT5");
        EXPECT_EQ(t->m_b16Voies, 1);
    }
    EXPECT_EQ(PrintOf(a), "Serial 1234TypeCom ZV7\n");
    EXPECT_EQ(PrintOf(TypeOfCar()), "Serial 0TypeCom \n");
    EXPECT_EQ(PrintOf(TypeOfCar(-7, "ZV5")), "Serial -7TypeCom ZV5\n");
}

TEST(SetOfCalculoTest, CopiesOwnTheirEcuTypesAndFamiliesAreFound) {
    // On the heap so that it can be deleted before the test ends, which lets the last check read a
    // copy after its source is gone.
    auto* source = new SetOfCalculo;
    source->Add(new TypeOfCalculo(Calculo("INJ", "NRC16")));
    source->Add(new TypeOfCalculo(Calculo("ABS", "UNDEFINED")));
    source->Add(new TypeOfCalculo(Calculo("INJ", "VM7")));

    // FindFamille returns 1 or 0 and gives the position through its second argument. 42 is no
    // position in a list of three, so the first search has to overwrite it; INJ stands at 0 and 2,
    // and the first is reported.
    int index = 42;
    EXPECT_EQ(source->FindFamille("ABS", index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(source->FindFamille("INJ", index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(source->FindFamille("BSI", index), 0);
    EXPECT_EQ(index, 0) << "left as it was";

    auto* copy = new SetOfCalculo(*source);
    ConfigZi config(*source);
    SetOfCalculo assigned;
    assigned.Add(new TypeOfCalculo);
    assigned = *source;
    const std::vector<const SetOfCalculo*> copies = {copy, &config, &assigned};
    for (const SetOfCalculo* s : copies) {
        ASSERT_EQ(s->GetItemsInContainer(), 3);
        EXPECT_NE((*s)[0], (*source)[0]);
        EXPECT_EQ(PrintOf(*s), "FamillyINJAccurate NRC16\nFamillyABSAccurate UNDEFINED\nFamillyINJAccurate VM7\n");
    }
    delete copy;
    EXPECT_EQ((*source)[2]->AccurateType, "VM7") << "the copied list keeps its own types";

    // Removes the first match only: of the two INJ entries the later one, VM7, stays. A family
    // that is not in the list changes nothing.
    source->RemoveFamille("INJ");
    source->RemoveFamille("BSI");
    EXPECT_EQ(PrintOf(*source), "FamillyABSAccurate UNDEFINED\nFamillyINJAccurate VM7\n");
    delete source;
    EXPECT_EQ(config.GetItemsInContainer(), 3);
}

// A communication manager that answers the family list from a script and records the question.
class ScriptedManager : public COM_Manager {
public:
    ScriptedManager(std::string familles, std::string infos) : familles(std::move(familles)), infos(std::move(infos)) {}

    int Init() override { return 1; }
    void GetFamillesTestGlobal(const std::string& p_sNomVehicule, int p_iNumeroSerie, int p_b16Voies,
                               std::string& p_sFamilles, std::string& p_sCodeDiag, int p_bReset) override {
        // The arguments are joined into one text, so a single comparison covers their values and
        // the number of questions.
        asked.push_back(p_sNomVehicule + "/" + std::to_string(p_iNumeroSerie) + "/" + std::to_string(p_b16Voies) + "/" +
                        std::to_string(p_bReset));
        p_sFamilles = familles;
        p_sCodeDiag = infos;
    }
    void Run(List_IdCard*) override {}
    int IsModeSimu() override { return 1; }

    std::string familles, infos;
    std::vector<std::string> asked;
};

class FamillesCalculateursTest : public InstallationTest {
protected:
    // The installed manager outlives the test body. Without this the next test would meet the
    // scripted manager of the last one.
    void TearDown() override { COM_Manager_Factory::freeInstance(); }
};

TEST_F(FamillesCalculateursTest, SplitsTheManagersAnswerIntoFamilies) {
    struct Case {
        const char* familles;
        std::vector<std::string> names;
    };
    // Bars and spaces both separate, runs of them give no empty names, and order and duplicates
    // are kept. ERREUR is passed on as a name like the others.
    const std::vector<Case> cases = {
        {"A|B  C|", {"A", "B", "C"}},
        {"", {}},
        {"| ||  |", {}},
        {"INJ", {"INJ"}},
        {" INJ|ABS|INJ BSI ", {"INJ", "ABS", "INJ", "BSI"}},
        {"ERREUR", {"ERREUR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.familles);
        auto* manager = new ScriptedManager(c.familles, "CODE42");
        // Must come before the list is built, as the constructor asks straight away. The test
        // keeps the pointer to read what was asked and does not delete the manager itself.
        COM_Manager_Factory::setInstance(manager);
        FamillesCalculateurs familles("ZV7", 1234, 1, 1);
        EXPECT_EQ(manager->asked, std::vector<std::string>{"ZV7/1234/1/1"});
        EXPECT_EQ(Lines(familles), c.names);
        EXPECT_EQ(familles.GetRawStrings().GetItemsInContainer(), 0) << "no raw twins";
        EXPECT_EQ(familles.InfosVehicule, "CODE42");
    }

    FamillesCalculateurs empty;
    EXPECT_EQ(empty.GetItemsInContainer(), 0);
    EXPECT_EQ(empty.InfosVehicule, "");
}

TEST_F(FamillesCalculateursTest, TheSimulatedManagerAnswersFromItsFile) {
    // No manager is installed by hand here. The vehicle name is the key for the families and,
    // behind "code_diag:", for the diagnostic code; ZV8 has neither entry and gives an empty list
    // and an empty text.
    inst.WriteSetup("ModeSIMU=1\nPathFichSimu=SIMU\\\n");
    inst.WriteFile("SIMU/simtg.ini", "ZV7=INJ|ABS BSI\ncode_diag:ZV7=D7\n");
    FamillesCalculateurs familles("ZV7", 1234, 0, 1);
    EXPECT_EQ(Lines(familles), (std::vector<std::string>{"INJ", "ABS", "BSI"}));
    EXPECT_EQ(familles.InfosVehicule, "D7");
    FamillesCalculateurs inconnu("ZV8", 1234, 0, 1);
    EXPECT_EQ(inconnu.GetItemsInContainer(), 0);
    EXPECT_EQ(inconnu.InfosVehicule, "");
}

} // namespace
