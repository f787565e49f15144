// Typing into the forms of the whole program as a loaded machine hands keys over: late, in one
// batch, each with the moment it was pressed. A word typed as the form came (its first letters
// pressed before the form was drawn, the others after) goes in whole or not at all, never as its
// tail: here not at all, the field stays as it was, the screen says so at once naming the field,
// and typed again after a pause it goes in whole. A word typed once the form is drawn goes in whole, even within the first half second
// of a form whose keys act. A key held down acts once: the live parameters' F5 stores one screen,
// the graph's F2 starts one recording.
#include "demo_program.h"
#include "held_key.h"

#include "forms/visubuffer.h"
#include "measure/CEvSelectionParametres.h"
#include "measure/CGestionMPM.h"
#include "measure/TFenetreParam.h"
#include "measure/TFenetreParamHtml.h"
#include "pvn/TEvIdPVN.h"
#include "win/key_rule.h"
#include "winlib/fichequalite.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class TypingTest : public demo_program::DemoProgramTest {
public:
    // The quality sheet's introduction, whose Enter opens the form of a new sheet.
    void ToTheSheetsIntroduction() {
        ToComplementaryItem(5);
        SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
        PressWhenOnTop<TEvSaisieIdClient>(VK_F1);
        PressWhenOnTop<TEvTraceLangue>(VK_RETURN);
        Display().WaitFor("the sheet's introduction", [] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetMessage().find("Vous allez rédiger une fiche qualité") != std::string::npos;
        });
    }
    // The new-vehicle report's cell, whose Enter opens the identification form (its VIN first).
    void ToTheReportsCell() {
        ToComplementaryItem(9);
        Display().WaitFor("the report's cell",
                          [] { return UsualShown("Compte-rendu de préparation du véhicule neuf"); });
    }
    // The question before the download of the injection ECU, whose F3 opens the VIN entry.
    void ToTheDownloadsQuestion() {
        ToComplementaryItem(14);
        SeeAndPress("Téléchargement du calculateur d'injection avec contrôle de sa version.", VK_RETURN);
        Display().WaitFor("the question", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    }

protected:
    static std::string SheetsField() {
        auto* form = screen::TopWindowAs<TEvSaisieFicheQualite>();
        return form && form->GetSaisie() ? form->GetSaisie()->GetText() : "?";
    }
    static std::string ReportsField() {
        auto* form = screen::TopWindowAs<TEvSaisieIdPVN>();
        return form && form->GetSaisie() ? form->GetSaisie()->GetText() : "?";
    }
    // The VIN entry's field as it shows, "VIN [VF7DEMO___...]", without its blanks.
    std::string VinEntryField() {
        const std::string text = ScreenText();
        const size_t at = text.rfind("VIN [");
        if (at == std::string::npos) return "?";
        const size_t end = text.find(']', at);
        std::string field = text.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
        field.erase(field.find_last_not_of('_') + 1);
        return field;
    }

    // The help zone of the screen on top.
    static std::string HelpShown() {
        auto* top = screen::TopWindowAs<TT2KWindow>();
        return top ? top->GetHelpText() : "?";
    }

    void Quit() {
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    }
};

// The letters of a word, typed one after the other from `firstMs` after a moment, `everyMs` apart.
std::vector<HeadlessDisplay::TypedKey> Letters(const std::string& word, uint64_t firstMs, uint64_t everyMs) {
    std::vector<HeadlessDisplay::TypedKey> keys;
    for (size_t i = 0; i < word.size(); ++i)
        keys.push_back({rt::win::KeyOfChar(static_cast<unsigned char>(word[i])), firstMs + everyMs * i});
    return keys;
}

// A form of the program, reached on a road, opened by a key, and the field it opens on.
struct Form {
    const char* name;
    void (TypingTest::*to)();     // to the screen whose key opens the form
    UINT opener;                  // that key
    std::string (*field)(TypingTest&); // the field the form opens on, as it shows
    const char* word;             // what the technician types there
    const char* shown;            // how the field shows it typed
    const char* fieldName;        // the field's name, as the screen says it
};

// How the word was typed: from before the form was drawn (its first letters pressed between the
// opening key and the form's drawing), or from just after.
enum class When { AsTheFormCame, OnceDrawn };
struct Case {
    Form form;
    When when;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.form.name << (c.when == When::AsTheFormCame ? ", typed as it came" : ", typed once drawn");
}

class TypedAsTheFormCameTest : public TypingTest, public ::testing::WithParamInterface<Case> {
public:
    static std::string Sheets(TypingTest&) { return SheetsField(); }
    static std::string Reports(TypingTest&) { return ReportsField(); }
    static std::string VinEntry(TypingTest& t) { return static_cast<TypedAsTheFormCameTest&>(t).VinEntryField(); }
};

// The opening key pressed 600 ms after the screen it answers, handed over 100 ms later (the form
// is drawn then); the word's letters, 30 ms apart, pressed from 50 ms after the opening key (or
// from 20 ms after the form's drawing), handed over in one batch once all were typed. The field
// then holds the word whole, or nothing of it; never its tail. Typed again after a pause, it goes
// in whole.
TEST_P(TypedAsTheFormCameTest, GoesInWholeOrNotAtAll) {
    const Case& c = GetParam();
    const std::string word = c.form.word;
    (this->*c.form.to)();
    const auto screen = Display().NoteTime();
    Display().Idle(700);
    Display().LateKeys({{c.form.opener, 600}}, screen);
    Display().WaitFor("the form", [&] { return c.form.field(*this) != "?"; });
    const auto drawn = Display().NoteTime();
    std::string before = "?", after = "?", again = "?";
    std::string said = "?", saidAgain = "?"; // the help zone, once the batch is taken and typed again
    uint64_t drawnAt = 0, firstPress = 0, lastPress = 0;
    Display().Do("the form as it is drawn", [&] {
        before = c.form.field(*this);
        rt::win::WhollyDrawn(rt::win::KeyTarget(), &drawnAt);
    });
    Display().Idle(3000);
    const bool asItCame = c.when == When::AsTheFormCame;
    Display().LateKeys(Letters(word, asItCame ? 650 : 20, 30), asItCame ? screen : drawn);
    Display().Idle(100);
    Display().Do("the field once the batch is taken", [&] {
        after = c.form.field(*this);
        said = HelpShown();
        firstPress = (asItCame ? *screen + 650 : *drawn + 20);
        lastPress = firstPress + 30 * (word.size() - 1);
    });
    // Seen as it stands, typed again.
    Display().Idle(1500);
    Type(word);
    Display().Do("the field typed again", [&] {
        again = c.form.field(*this);
        saidAgain = HelpShown();
    });
    Quit();

    ASSERT_NE(before, "?");
    if (asItCame) {
        // The form was drawn while the word was typed: letters before it, and after it.
        EXPECT_LT(firstPress, drawnAt);
        EXPECT_GT(lastPress, drawnAt);
        EXPECT_EQ(after, before) << "nothing of a word typed as the form came";
        EXPECT_EQ(again, before + c.form.shown) << "typed again after a pause, whole";
        EXPECT_NE(inst.Debug().find("goes nowhere: typed in a run of typing begun before it was drawn"),
                  std::string::npos);
        // Said at once on the screen, naming the field; read once typed again.
        EXPECT_EQ(said, "Frappe non prise dans « " + std::string(c.form.fieldName) +
                            " » : elle a commencé avant que le champ soit affiché. Tapez-la à nouveau.");
        EXPECT_EQ(saidAgain.find("Frappe non prise"), std::string::npos) << saidAgain;
    } else {
        EXPECT_LE(drawnAt, firstPress);
        EXPECT_EQ(after, before + c.form.shown) << "typed once the form was drawn, whole";
        EXPECT_EQ(said.find("Frappe non prise"), std::string::npos) << said;
    }
}

const Form kSheet{"QualitySheet", &TypingTest::ToTheSheetsIntroduction, VK_RETURN, &TypedAsTheFormCameTest::Sheets,
                  "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqr",
                  "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqr",
                  "Fiche établie par"};
const Form kReport{"ReportsVin", &TypingTest::ToTheReportsCell, VK_RETURN, &TypedAsTheFormCameTest::Reports,
                   "vf7demo0000000003", "vf7demo0000000003", "Numéro VIN"};
const Form kVinEntry{"VinEntry", &TypingTest::ToTheDownloadsQuestion, VK_F3, &TypedAsTheFormCameTest::VinEntry,
                     "7demo0000000003", "7DEMO0000000003", "VIN"};

INSTANTIATE_TEST_SUITE_P(Forms, TypedAsTheFormCameTest,
                         ::testing::Values(Case{kSheet, When::AsTheFormCame}, Case{kSheet, When::OnceDrawn},
                                           Case{kReport, When::AsTheFormCame}, Case{kReport, When::OnceDrawn},
                                           Case{kVinEntry, When::AsTheFormCame}, Case{kVinEntry, When::OnceDrawn}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.form.name) +
                                    (info.param.when == When::AsTheFormCame ? "TypedAsItCame" : "TypedOnceDrawn");
                         });

// The sheet's author typed as its form came goes nowhere, and F2 stores the sheet without it:
// never with its tail.
TEST_F(TypingTest, TheSheetIsStoredWithItsAuthorWholeOrWithout) {
    ToTheSheetsIntroduction();
    const auto screen = Display().NoteTime();
    Display().Idle(700);
    Display().LateKeys({{VK_RETURN, 600}}, screen);
    Display().Idle(3000);
    Display().LateKeys(Letters("dupontdurandmartinlefebvremoreau", 650, 30), screen);
    // Down to the description, which the sheet needs, and F2 stores it.
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_DOWN);
    for (int i = 0; i < 3; ++i)
        Press(VK_DOWN);
    Type("Ralenti instable");
    Press(VK_F2);
    PressWhenOnTop<TEvMemoFicheQualite>(VK_F1);
    Quit();
    const std::string sheet = inst.ReadFile("DATA/FICHES/fiche1.xml");
    EXPECT_NE(sheet.find("<auteur></auteur>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<texte>Ralenti instable</texte>"), std::string::npos) << sheet;
}

// F5 held down 1.5 s on the live parameters, through their reads, stores one screen.
TEST_F(TypingTest, AHeldF5StoresTheLiveParametersOnce) {
    WalkToTheInjectionTree();
    held_key::HoldNow(Display(), VK_F5, 1500);
    Display().Idle(1000);
    PressWhenOnTop<TFenetreParam>(VK_F1);
    Display().WaitFor("the fault reading", [] { return PendingScreenCard(IdCard::_AFFLECTUREDEF) != nullptr; });
    Quit();
    TEvVisuBufferTEP slots;
    EXPECT_TRUE(slots.EstMPM(1));
    EXPECT_FALSE(slots.EstMPM(2)) << "a second screen stored by the key's repeats";
}

// F2 held down 1.5 s on the graph's window starts one recording, which goes on.
TEST_F(TypingTest, AHeldF2StartsOneRecording) {
    ToComplementaryItem(6);
    SeeAndPress("Enregistrement des paramètres du calculateur d'injection en graphique", VK_RETURN);
    WhenOnTop<CEvSelectionParametres>([](CEvSelectionParametres&) {});
    Press(VK_DOWN);
    Press(VK_RETURN);
    Press(VK_F5);
    Display().WaitFor("the graph's window drawn", [] {
        auto* w = screen::TopWindowAs<TFenetreParamHtml>();
        return w && rt::win::WhollyDrawn(w->GetHandle());
    });
    Display().Idle(600);
    held_key::HoldNow(Display(), VK_F2, 1500);
    bool recording = false;
    std::string debug;
    Display().Do("the recording", [&] {
        recording = CGestionMPM::getInstance()->m_bEnregistrement != 0;
        debug = inst.Debug();
    });
    Quit();
    EXPECT_TRUE(recording);
    EXPECT_NE(debug.find("a repeat of a key held down, which acts once"), std::string::npos);
}

} // namespace
