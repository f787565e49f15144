// The fault-result screens (list and HTML report) and the list of stored measurement screens,
// shown by the main window for the cards the tests make; the simulated manager serves the
// associated values (code 24) from the demo's simulation files.
#include "base/StringTripperParams.h"
#include "cards/GlobalTestRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/cLectureDefauts.h"
#include "com/COM_Manager.h"
#include "faults/CLectureDefautsForm.h"
#include "faults/CLectureDefautsHtmlForm.h"
#include "forms/dialogs.h"
#include "forms/visubuffer.h"
#include "forms/winparam.h"
#include "main_window_fixture.h"
#include "managers/COM_Manager_SIMU.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "screens/CMenuMemoTEPForm.h"
#include "winlib/dialvariable.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

// Returns a new fault that the caller must hand on or delete: ResultCard adds it to a result, the
// label test keeps it in a unique_ptr. The code is used three times, bare and with P0 in front, so
// "21" also gives "P021". The last count is 1 for a fault with associated values and 0 for one
// without. The status starts undefined.
CodeDefault* Fault(const std::string& code, const std::string& caract, int index, int variables,
                   const std::string& label = "") {
    auto* fault = new CodeDefault();
    fault->SetValues(code, caract, "P0" + code, index, variables, code, label, E_STATUT_INDEFINI);
    return fault;
}

// The fixture runs the main window on the demo installation with the simulated manager in the
// factory. Tests queue the display steps, then call a display method of the main window, which
// returns when the screen is over and leaves its answer in the card.
class FaultScreensTest : public MainWindowTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        MainWindowTest::SetUp();
        dispatcher.ready = false;
        // The factory is given the new manager and frees it through freeInstance() in TearDown.
        COM_Manager_Factory::setInstance(new COM_Manager_SIMU);
        // Replaces the database query for family labels: whatever family is asked for, the label
        // is "@TInjection", which the screens and prints show as "Injection".
        SetFamilyLabelQuery([](const std::string&, std::string& label, const std::string&) {
            label = "@TInjection";
            return 1;
        });
        // These three values reappear in the heading of the prints and in the names of the report
        // files, so the expected texts below depend on them.
        Context().SetVehiculeType("DEMO BERLINE");
        Context().SetVIN("VF7DEMO0000000001");
        Context().SetCalculatorType("NRC16");
    }
    // The query hook, the manager and the context are global and would reach the next test. The
    // base fixture is taken down while the manager still exists; the manager and the global data
    // go after it.
    void TearDown() override {
        SetFamilyLabelQuery(nullptr);
        MainWindowTest::TearDown();
        COM_Manager_Factory::freeInstance();
        ZORVANE_GlobalExternalData::gObj()->Reset();
    }
    static CContext& Context() { return *ZORVANE_GlobalExternalData::gObj()->getContext(); }
    // The demo's setup with these lines ("Key=value") in place of its own.
    void AddSetup(const std::string& lines) {
        // Holds each given key with its equals sign, for example "PathLectDefXml=", so that a
        // longer key with the same beginning is not taken for it.
        std::set<std::string> keys;
        std::istringstream given(lines);
        for (std::string line; std::getline(given, line);)
            keys.insert(line.substr(0, line.find('=') + 1));
        std::istringstream demo(inst.ReadFile("setup.ini"));
        std::string kept;
        // A line without an equals sign gives an empty key, because npos + 1 is 0. Section
        // headings and blank lines of the demo are therefore kept, provided that no given line
        // lacks the sign.
        for (std::string line; std::getline(demo, line);)
            if (!keys.count(line.substr(0, line.find('=') + 1))) kept += line + "\n";
        inst.WriteSetup(kept + lines);
    }

    // A result card of four faults; the second and the fourth have associated values.
    IdCard* ResultCard(std::vector<int> keys = {Key::_PREV}) {
        // The index given to each fault is its place in the list, 0 to 3, and the tests use the
        // same numbers for the chosen item. Going down once from the first line reaches "Défaut de
        // circuit", the first fault with associated values.
        auto* request = new ParamAffLectureDef;
        CalculoFlaws result;
        result.Familly = "INJ";
        result.Add(Fault("21", "A", 0, 0, "Défaut de signal"));
        result.Add(Fault("22", "B", 1, 1, "Défaut de circuit"));
        result.Add(Fault("31", "C", 2, 0, "Défaut de court-circuit"));
        result.Add(Fault("40", "D", 3, 1, "Défaut fugitif"));
        request->lecture->SetResultat(result);
        // The sentences are loaded on the result that the request holds, so this has to follow
        // SetResultat().
        request->lecture->GetResultat()->LoadSentences();
        for (int k : keys)
            request->keys.Add(k);
        return AddCard(request);
    }
    static StatusAffLectureDef* Answer(IdCard* card) { return AnswerAs<StatusAffLectureDef>(card); }
    // Queues a wait for the list and, if given, an action on it. Without an action it serves to
    // separate keys: those queued after it are pressed only once the list is back on top. The
    // action is copied into the step because the step runs after this method has returned.
    void WhenFormOnTop(std::function<void(CLectureDefautsForm&)> action = nullptr) {
        WhenOnTop<CLectureDefautsForm>([action](CLectureDefautsForm& form) {
            if (action) action(form);
        });
    }
};

// The fault texts are kept one per sentence: a fault of two sentences before the chosen one does
// not give the dialog the wrong fault's text.
TEST_F(FaultScreensTest, TheAssociatedValuesShowTheChosenFaultsTextAfterALongerFault) {
    IdCard* card = ResultCard();
    // Gives fault 0 a second sentence. Before, sentence 1 belonged to fault 1; now sentence 1 is
    // "Capteur de pression" and fault 1 begins at sentence 2. Using the fault's index as a
    // sentence index would therefore show the wrong text.
    ListString& first =
        *dynamic_cast<ParamAffLectureDef*>(card->request)->lecture->GetResultat()->operator[](0)->GetSentences();
    // The qualified call adds the text through the base class, and the raw form is added by hand
    // on the next line, so that both lists grow together.
    first.StringArray::Add(new std::string("Capteur de pression"));
    first.GetRawStrings().Add("@TCapteur de pression");
    Press(VK_DOWN);
    // F6 opens the dialog for the selected fault. The first F1 closes the dialog; the wait for the
    // list keeps the second F1 for the list itself.
    Press(VK_F6);
    std::string text;
    WhenOnTop<DialVariableAssocieeForm>([&](DialVariableAssocieeForm& dialog) { text = dialog.GetTexteDefaut(); });
    Press(VK_F1);
    WhenFormOnTop();
    Press(VK_F1);
    main->DisplayLectureDefautResult(card);
    EXPECT_EQ(text, "Défaut de circuit");
}

TEST_F(FaultScreensTest, ACardShownAgainOpensOnItsLineAndTheNewAnswerStartsWithIt) {
    IdCard* card = ResultCard();
    // The answer left from an earlier showing is what carries the line: item 2 must be selected
    // when the screen opens, and Enter must then replace the key but keep the item.
    auto previous = std::make_unique<StatusAffLectureDef>();
    previous->item = 2;
    previous->hit_key = Key(Key::_VARIABLE_ASSOCIEE);
    card->answer = std::move(previous);
    int shown = -1;
    WhenFormOnTop([&](CLectureDefautsForm& form) { shown = form.GetSelIndex(); });
    Press(VK_RETURN);
    main->DisplayLectureDefautResult(card);
    EXPECT_EQ(shown, 2);
    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->hit_key.code, Key::_VALID);
    EXPECT_EQ(Answer(card)->item, 2);
    EXPECT_EQ(main->GetWinOverMainWin(), nullptr) << "Enter destroys the form";
}

TEST_F(FaultScreensTest, KeysThatDoNotEndTheScreen) {
    // F5 without key 17 only writes its line; F7 refused keeps the form; F6 on a fault without
    // values changes nothing; Enter answers with the line selected then.
    IdCard* card = ResultCard();
    WhenFormOnTop([](CLectureDefautsForm& form) { form.setFKey(4, 9, 1); });
    Press(VK_F5);
    Press(VK_F7);
    // F7 asks before it leaves. F4 may be pressed only once the box is up, as it is meant for the
    // box.
    Display().WaitFor("the confirmation", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Press(VK_F4);
    // After the refusal the list must have the focus again, otherwise the keys that follow would
    // not reach it.
    WhenFormOnTop([](CLectureDefautsForm& form) { EXPECT_EQ(::GetFocus(), form.GetHandle()); });
    // The selection is still on fault 0, which has no associated values, so no dialog opens and no
    // extra key is needed to close one.
    Press(VK_F6);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_RETURN);
    main->DisplayLectureDefautResult(card);
    // The traces tell the two uses of F5 apart: the key press is written once, and JDD_DISPO,
    // which the next test expects when the journal is offered, must not appear.
    EXPECT_EQ(Count("Appuie sur Touche F5\n"), 1);
    EXPECT_EQ(Count("JDD_DISPO"), 0);
    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->hit_key.code, Key::_VALID);
    EXPECT_EQ(Answer(card)->item, 2);
    EXPECT_EQ(Display().PrintJobs().size(), 0u);
}

TEST_F(FaultScreensTest, F5WithTheJournalKeyAnswersIt) {
    IdCard* card = ResultCard({Key::_PREV, Key::_JDD});
    Press(VK_DOWN);
    Press(VK_F5);
    main->DisplayLectureDefautResult(card);
    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->hit_key.code, Key::_JDD);
    EXPECT_EQ(Answer(card)->item, 1);
    EXPECT_EQ(Count("JDD_DISPO\n"), 1);
}

TEST_F(FaultScreensTest, TheAssociatedValuesOpenOverTheListArePrintedAndClosed) {
    IdCard* card = ResultCard();
    Press(VK_DOWN);
    Press(VK_F6);
    std::vector<VariableAssociee> values;
    std::string ecu, text;
    bool answeredMeanwhile = false;
    // Everything about the dialog is copied while it is open; it no longer exists when the display
    // method returns. The card's answer is looked at here as well, because it is replaced when the
    // list is left.
    WhenOnTop<DialVariableAssocieeForm>([&](DialVariableAssocieeForm& dialog) {
        values = dialog.GetVariables();
        ecu = dialog.GetLibelleCalculateur();
        text = dialog.GetTexteDefaut();
        answeredMeanwhile = Answer(card) && Answer(card)->hit_key.code == Key::_VARIABLE_ASSOCIEE;
    });
    Press(VK_RETURN); // not a key of the dialog
    Press(VK_F8);
    Press(VK_F1);
    WhenFormOnTop();
    Press(VK_F1);
    main->DisplayLectureDefautResult(card);
    EXPECT_TRUE(answeredMeanwhile) << "the card holds key 10 while the dialog shows";
    // The simulation files give two values for this fault; the first is compared in full with its
    // label, value and unit.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], VariableAssociee("Température d'eau", "92", "°C")) << values[0].GetLibelle();
    EXPECT_EQ(ecu, "Injection");
    EXPECT_EQ(text, "Défaut de circuit");
    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->hit_key.code, Key::_PREV);
    // The list is still on the line from which the dialog was opened.
    EXPECT_EQ(Answer(card)->item, 1);
    EXPECT_NE(main->GetWinOverMainWin(), nullptr) << "F1 leaves the form over the main window";
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    std::vector<std::string> lines;
    for (const auto& l : Display().PrintJobs()[0].lines)
        lines.push_back(l.text);
    const std::vector<std::string> expected = {"Valeurs associées au défaut",
                                               lines[1],
                                               "",
                                               "Véhicule : DEMO BERLINE",
                                               "VIN : VF7DEMO0000000001",
                                               "Injection",
                                               "NRC16",
                                               "    Défaut de circuit",
                                               "",
                                               "Température d'eau :",
                                               "92 °C"};
    ASSERT_GE(lines.size(), expected.size());
    // Only the beginning of the print is compared, down to the first of the two values; what
    // follows is left open.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
    EXPECT_EQ(FacadeClientHistoric::Entries().size(), 0u) << "the dialog's history entry went with it";
}

TEST_F(FaultScreensTest, F8PrintsTheListAndTheScreenGoesOn) {
    IdCard* card = ResultCard();
    Press(VK_F8);
    Press(VK_F1);
    main->DisplayLectureDefautResult(card);
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    std::vector<std::string> lines;
    for (const auto& l : Display().PrintJobs()[0].lines)
        lines.push_back(l.text);
    // The first line is taken from the print itself, so its content is left open. All the others
    // are compared exactly, each fault being followed by an empty line.
    const std::vector<std::string> expected = {lines[0],
                                               "Véhicule : DEMO BERLINE",
                                               "VIN : VF7DEMO0000000001",
                                               "Injection",
                                               "",
                                               "NRC16",
                                               "",
                                               "    Défaut de signal",
                                               "",
                                               "    Défaut de circuit",
                                               "",
                                               "    Défaut de court-circuit",
                                               "",
                                               "    Défaut fugitif",
                                               ""};
    EXPECT_EQ(lines, expected);
    // Printing is not an answer: the key in the card is that of the F1 pressed afterwards.
    EXPECT_EQ(Answer(card)->hit_key.code, Key::_PREV);
}

TEST_F(FaultScreensTest, TheReportLabelsGiveStatusAndLocalisation) {
    // The references inside the label decide both fields. For example 82546 gives a distant and
    // permanent fault, 82547 a distant and fugitive one. Another type of label, or a reference
    // that is not known, leaves both undefined.
    struct Case {
        std::string label;
        int type;
        int localisation, statut;
    } cases[] = {
        {"@P8921-THESAU @P10069-THESAU", LIBELLE_DEF_METHODE, E_LOC_LOCAL, E_STATUT_PERMANENT},
        {"@P29498-THESAU", LIBELLE_DEF_METHODE, E_LOC_LOCAL, E_STATUT_FUGITIF},
        {"@P82546-THESAU", LIBELLE_DEF_METHODE, E_LOC_DISTANT, E_STATUT_PERMANENT},
        {"@P82547-THESAU", LIBELLE_DEF_METHODE, E_LOC_DISTANT, E_STATUT_FUGITIF},
        {"@P8921-THESAU", LIBELLE_DEF_ABSOLU, E_LOC_INDEFINI, E_STATUT_INDEFINI},
        {"@P1234-THESAU", LIBELLE_DEF_METHODE, E_LOC_INDEFINI, E_STATUT_INDEFINI},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CodeDefault> fault(Fault("21", "A", 0, 0, c.label));
        TEvMainWindow::CompleteFaultForReport(*fault, c.type);
        EXPECT_EQ(fault->GetLocalisation(), c.localisation) << c.label;
        EXPECT_EQ(fault->Getstatut(), c.statut) << c.label;
    }
    // A fault without any label must not appear as an empty line in the report: it gets a default
    // reference.
    std::unique_ptr<CodeDefault> empty(Fault("21", "A", 0, 0));
    TEvMainWindow::CompleteFaultForReport(*empty, LIBELLE_DEF_METHODE);
    EXPECT_EQ(empty->Getlibelle(), "@P66206-THESAU");
}

TEST_F(FaultScreensTest, TheHtmlReportStaysInItsFolderAndGoesWithTheScreen) {
    AddSetup("PathLectDefXml=REPORTS\\\n");
    rt::CreateDirectories("REPORTS");
    Context().SetVehiculeType("DEMO BERLINE");
    // The slashes would turn the VIN into folders if it went into the file name as it is. They
    // become dashes, giving "..-..-VF7", so the name stays a single part of the path.
    Context().SetVIN("../../VF7");
    IdCard* card = ResultCard({Key::_PREV, Key::_JDD});
    std::vector<std::string> whileShown;
    std::string page;
    WhenOnTop<CLectureDefautsHtmlForm>([&](CLectureDefautsHtmlForm& window) {
        // The folder is listed while the window is open, because the two files exist only as long
        // as the screen does; the same listing afterwards must be empty.
        whileShown = rt::ListFolder("REPORTS");
        page = window.getFile();
        EXPECT_GE(window.GetKeyText(4).size(), 1u) << "F5 for the journal";
    });
    Press(VK_RETURN);
    main->DisplayLectureDefautHtml(card);
    ASSERT_EQ(whileShown.size(), 2u);
    for (const std::string& name : whileShown)
        EXPECT_NE(name.find("_DEMO BERLINE_..-..-VF7_"), std::string::npos) << name;
    // Searching backwards from position 0 is a test for the beginning of the string. The path has
    // two backslashes after the folder name, one of them from the setting itself.
    EXPECT_EQ(page.rfind("REPORTS\\\\", 0), 0u) << page;
    EXPECT_TRUE(rt::ListFolder("REPORTS").empty());
    ASSERT_NE(Answer(card), nullptr);
    EXPECT_EQ(Answer(card)->hit_key.code, Key::_VALID);
    EXPECT_EQ(Answer(card)->item, 0);
}

TEST_F(FaultScreensTest, TheCompleteReadingForAnIncompatibleVehicleShowsTheList) {
    // The setting asks for the complete reading, but the vehicle of the fixture does not allow it.
    // DisplayLectureDefaut must then fall back to the plain list instead of showing nothing.
    AddSetup("ActivateLectDefComplete=1\n");
    IdCard* card = ResultCard();
    bool list = false;
    WhenFormOnTop([&](CLectureDefautsForm&) { list = true; });
    Press(VK_F1);
    main->DisplayLectureDefaut(card);
    EXPECT_TRUE(list);
    EXPECT_EQ(Answer(card)->hit_key.code, Key::_PREV);
}

} // namespace
