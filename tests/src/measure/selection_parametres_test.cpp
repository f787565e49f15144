// The form in which the technician ticks the parameters to record: its items built from the
// ECU's measurement screens, the previous selection, the maximum and its help line, and the keys.
#include "measure/CEvSelectionParametres.h"

#include "runtime/text.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

// The identifier doubles as the label behind "@T", so the expanded label of an item reads like the
// identifier its tick returns.
FDB_PARAM Param(const std::string& id) {
    FDB_PARAM p;
    p.m_strIdentifiant = id;
    p.m_strLibelle = "@T" + id;
    return p;
}

CEcranMPM Ecran(int id, const std::string& titre, const std::vector<std::string>& params) {
    CEcranMPM e(id, "ECRAN" + std::to_string(id), "@T" + titre);
    for (const std::string& p : params)
        e.addParam(Param(p));
    return e;
}

// Two screens; the engine speed is on both.
std::vector<CEcranMPM> Ecrans() {
    // In the form this gives eight items: heading 0 with parameters 1 to 3, then heading 4 with
    // parameters 5 to 7. REGIME is at both 1 and 7.
    return {Ecran(10, "Moteur", {"REGIME", "EMBRAYAGE", "VERSION"}),
            Ecran(11, "Thermique", {"TEMP_EAU", "TENSION", "REGIME"})};
}

class SelectionParametresTest : public ScreenTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        // No NbMaxMPMChannel is set here, so the tests run with the default maximum of 6 unless
        // they write their own setup.
        inst.WriteSetup("PATH_DICO=DICO\\\nLangue=FR\n");
    }
    // Gives one text an item: "+" for a heading, "x" for a ticked box, empty for a box not ticked.
    static std::vector<std::string> Valeurs(const CEvSelectionParametres& f) {
        std::vector<std::string> v;
        for (int i = 0; i < f.GetNumItems(); ++i)
            v.push_back(f.GetValue(i));
        return v;
    }
};

TEST_F(SelectionParametresTest, HeadingsAndTickBoxesWithTheDefaultMaximumInTheHelp) {
    CEvSelectionParametres f(nullptr, "Titre", "Sous-titre", Ecrans(), {});
    EXPECT_EQ(f.GetFormTitle(), "Sélectionnez les paramètres à enregistrer.");
    EXPECT_EQ(f.GetName(), "Menu de personnalisation");
    // The items are built by this call, so it comes before any check on them. The tests that run
    // Execute do not make it themselves.
    EXPECT_EQ(f.InitChamps(), 1);
    ASSERT_EQ(f.GetNumItems(), 8);
    EXPECT_EQ(f.GetNbMaxCheckedItem(), 6);
    EXPECT_EQ(f.GetLabel(0), "Moteur");
    EXPECT_EQ(f.GetKind(0), TEvFormulaireEx2::kTypeEntete);
    EXPECT_EQ(f.GetLabel(1), "REGIME");
    EXPECT_EQ(f.GetKind(1), TEvFormulaireEx2::kTypeCase);
    EXPECT_EQ(f.GetFormat(1), "*");
    EXPECT_EQ(f.GetLabel(4), "Thermique");
    EXPECT_EQ(Valeurs(f), (std::vector<std::string>{"+", "", "", "", "+", "", "", ""}));
    const std::string aide = f.GetHelp(0);
    EXPECT_NE(aide.find("Vous pouvez sélectionner 6 paramètres au maximum."), std::string::npos) << aide;
    EXPECT_NE(aide.find("Paramètres sélectionnés : 0."), std::string::npos) << aide;
    EXPECT_EQ(f.GetHelp(7), aide) << "every item, headings included";
    // The headings already hold "+", so a check that merely looked for a value that is not empty
    // would accept this form with nothing ticked.
    EXPECT_EQ(f.isChampsObligatoireRenseigne(), 0) << "a heading never counts";
    EXPECT_TRUE(f.getParamsSelectionnes().empty());
}

TEST_F(SelectionParametresTest, ThePreviousSelectionIsTickedOnceAndTheFirstOfTheMaximumAreKept) {
    {
        // REGIME matches items 1 and 7 but ticks only item 1, and a name found on no screen is
        // ignored.
        CEvSelectionParametres f(nullptr, "", "", Ecrans(), {"REGIME", "INCONNU"});
        f.InitChamps();
        EXPECT_EQ(Valeurs(f), (std::vector<std::string>{"+", "x", "", "", "+", "", "", ""})) << "once, the first";
        EXPECT_EQ(f.GetNbCheckedItem(), 1);
        EXPECT_NE(f.GetHelp(3).find("Paramètres sélectionnés : 1."), std::string::npos);
    }
    std::vector<std::string> noms;
    for (int i = 0; i < 9; ++i)
        noms.push_back("P" + std::to_string(i));
    // Starting one past rbegin leaves P8 out. The reversed order shows that the result follows the
    // items of the form and not the previous selection.
    std::vector<std::string> precedents(noms.rbegin() + 1, noms.rend()); // P7 .. P0: eight of them
    CEvSelectionParametres f(nullptr, "", "", {Ecran(1, "Tout", noms)}, precedents);
    f.InitChamps();
    EXPECT_EQ(f.GetNbCheckedItem(), 8) << "the maximum does not apply while building";
    // Eight boxes are ticked, but the result stops at the maximum of 6 in form order, so P6 and P7
    // are left out.
    EXPECT_EQ(f.getParamsSelectionnes(), (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4", "P5"}));
}

TEST_F(SelectionParametresTest, ThePreviousSelectionIsFoundUnderTheProgramWideCaseSwitch) {
    for (bool sensible : {true, false}) {
        // The guard sets the switch for this pass only. "regime" then matches REGIME, item 1, just
        // when case is ignored.
        rt::CaseSwitchGuard commutateur(sensible);
        CEvSelectionParametres f(nullptr, "", "", Ecrans(), {"regime"});
        f.InitChamps();
        EXPECT_EQ(f.GetNbCheckedItem(), sensible ? 0 : 1) << sensible;
        EXPECT_EQ(f.GetValue(1), sensible ? "" : "x") << sensible;
    }
}

TEST_F(SelectionParametresTest, F5LeavesOnceAParameterIsTickedAndTheMaximumRefusesMore) {
    // A maximum of 1 makes the second tick the one that is refused.
    inst.WriteSetup("PATH_DICO=DICO\\\nLangue=FR\nNbMaxMPMChannel=1\n");
    CEvSelectionParametres f(nullptr, "Titre", "Sous-titre", Ecrans(), {});
    std::vector<std::string> vu;
    // Keys and probes are queued in order and played while Execute runs, so the state of the form
    // can be read between two keys.
    Press(VK_F5);     // nothing ticked: stays
    Press(VK_RETURN); // on the heading: nothing
    Press(VK_DOWN);
    Press(VK_RETURN); // ticks REGIME
    Press(VK_DOWN);
    Press(VK_RETURN); // beyond the maximum: refused
    // Taken after the refused tick: the eight values must show REGIME ticked and EMBRAYAGE still
    // empty.
    Display().Do("ticked", [&] { vu = Valeurs(f); });
    Press(VK_UP);
    Press(VK_UP);
    Press(VK_UP);
    // The help goes behind the eight values as a ninth text. Its count must be 1, so the refused
    // tick was not counted.
    Display().Do("help", [&] { vu.push_back(f.GetHelp(f.GetCurrentItem())); });
    Press(VK_F5);
    EXPECT_EQ(f.Execute(), VK_F5);
    ASSERT_EQ(vu.size(), 9u);
    // The last element is the help text, so it is left out of the comparison of values.
    EXPECT_EQ(std::vector<std::string>(vu.begin(), vu.end() - 1),
              (std::vector<std::string>{"+", "x", "", "", "+", "", "", ""}));
    EXPECT_NE(vu.back().find("Paramètres sélectionnés : 1."), std::string::npos) << vu.back();
    // One beep for the whole sequence, the first F5 and the Enter on the heading included.
    EXPECT_EQ(Display().BeepCount(), 1);
    EXPECT_EQ(f.getParamsSelectionnes(), (std::vector<std::string>{"REGIME"}));
}

TEST_F(SelectionParametresTest, F1AndF7EndTheFormWhateverIsTicked) {
    for (UINT key : {VK_F1, VK_F7}) {
        // VERSION is ticked from the start, so the check after the key shows that leaving this way
        // does not clear the selection.
        CEvSelectionParametres f(nullptr, "", "", Ecrans(), {"VERSION"});
        Press(key);
        EXPECT_EQ(f.Execute(), static_cast<int>(key));
        EXPECT_EQ(f.getParamsSelectionnes(), (std::vector<std::string>{"VERSION"}));
    }
}

} // namespace
