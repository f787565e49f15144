// Boxes, the wait box, cursors, the global data and printing of the screen library.
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/print.h"
#include "runtime/fileutil.h"
#include "runtime/setup.h"
#include "support/screen.h"
#include "win/winsys.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Gives each test a visible 800 by 600 window to own the boxes. The tests that need a main window
// in the global data set it there themselves.
class FormsTest : public ScreenTest {
protected:
    void SetUp() override {
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        ASSERT_TRUE(main.Create());
    }
    TWindow main{nullptr, "main"};
};

TEST_F(FormsTest, OuvreDialogue7AnswersYesOnF3AndNoOnF4OrF1) {
    struct Case {
        std::vector<UINT> keys;
        int answer;
    } cases[] = {{{VK_F3}, 1}, {{VK_F4}, 0}, {{VK_RETURN, VK_F3}, 1}, {{VK_F1}, 0}};
    // Enter is no answer to this box: in the third case it is passed over and the F3 that follows
    // gives 1. F1 counts as a no, like F4.
    for (const Case& c : cases) {
        std::string shown;
        // The steps are queued before the box opens, because OuvreDialogue7 returns only once the
        // box is answered. They run while it waits, so what they capture must live until it
        // returns.
        Display().WaitFor("question", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        Display().Do("read", [&] { shown = ScreenText(); });
        for (UINT k : c.keys)
            Press(k);
        EXPECT_EQ(OuvreDialogue7("Impression", "Imprimer la page ?", "F1 pour revenir.", nullptr, &main), c.answer);
        EXPECT_NE(shown.find("Imprimer la page ?"), std::string::npos) << shown;
        EXPECT_NE(shown.find("F3 Oui"), std::string::npos) << shown;
        // The owner must be usable again once the box has closed, whichever key closed it.
        EXPECT_TRUE(main.IsWindowEnabled());
    }
}

TEST_F(FormsTest, SystemBoxesAreBoxesOfTheLibraryAnsweredByKeys) {
    struct Case {
        UINT type;
        std::vector<UINT> keys;
        int answer;
        const char* keyText;
    } cases[] = {
        {MB_OK, {VK_F3, VK_RETURN}, IDOK, "Entrée Valider"},
        {MB_OKCANCEL, {VK_F1}, IDCANCEL, "F1 Annuler"},
        {MB_YESNO | MB_ICONQUESTION, {VK_RETURN, VK_F4}, IDNO, "F3 Oui"},
        {MB_YESNOCANCEL, {VK_F3}, IDYES, "F4 Non"},
        {MB_RETRYCANCEL, {VK_F3}, IDRETRY, "F3 Réessayer"},
        {MB_ABORTRETRYIGNORE, {VK_F4}, IDIGNORE, "F1 Abandonner"},
    };
    // Owned by a control of the main window: the box stands over the main window, disabled meanwhile.
    auto* control = new TWindow(&main, "control");
    ASSERT_TRUE(control->Create());
    // Two cases begin with a key that their box does not offer, F3 for MB_OK and Enter for
    // MB_YESNO. It must leave the box open for the key that follows.
    for (const Case& c : cases) {
        std::string shown;
        // Starts as true so that the check below fails if the reading step never ran.
        bool mainEnabled = true;
        Display().WaitFor("box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        Display().Do("read", [&] {
            shown = ScreenText();
            mainEnabled = main.IsWindowEnabled();
        });
        for (UINT k : c.keys)
            Press(k);
        // The owner passed is the child control, yet it is the main window that must be disabled
        // while the box is open.
        EXPECT_EQ(ShowSystemBox(control->GetHandle(), "Première ligne\r\nSeconde ligne", "Attention", c.type),
                  c.answer);
        EXPECT_FALSE(mainEnabled);
        EXPECT_NE(shown.find("Attention"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Seconde ligne"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.keyText), std::string::npos) << shown;
        EXPECT_TRUE(main.IsWindowEnabled());
        EXPECT_EQ(screen::TopWindowAs<TT2KBoxWindow>(), nullptr);
    }
}

// Every box of the library whose key acts (a yes, an OK, a retry) is guarded: that key pressed 0, 20
// or 250 ms after the box was drawn answers nothing, and the key read after the guard answers. The
// boxes whose keys only lead on (a box that Enter alone closes) take the key typed with the one
// before.
TEST_F(FormsTest, EveryBoxWhoseKeyActsTakesNoKeyOfItsFirstMoments) {
    // The answer expected is that of the second key. For OuvreDialogue7 the early F3 would give 1,
    // so the 0 obtained from F4 proves that F3 was dropped.
    struct Case {
        const char* name;
        std::function<int()> open;
        UINT act;    // typed in the burst
        UINT after;  // pressed once the box was read
        int answer;  // what the box answers
    };
    // Builds an opener for one system box type, so that these boxes and the OuvreDialogue
    // functions run through the same loop.
    auto box = [this](UINT type) {
        return [this, type] { return ShowSystemBox(main.GetHandle(), "Supprimer ?", "", type); };
    };
    const Case cases[] = {
        {"OuvreDialogue7", [this] { return OuvreDialogue7("", "Supprimer ?", nullptr, nullptr, &main); }, VK_F3,
         VK_F4, 0},
        {"AskBeforeActing", [this] { return AskBeforeActing("Supprimer ?", &main, "fiche 1") ? 1 : 0; }, VK_F3, VK_F4,
         0},
        {"OuvreDialogue4", [] { return OuvreDialogue4("", "Envoyer ?", "", "", ""); }, VK_F3, VK_F4, 0},
        {"MB_YESNO", box(MB_YESNO), VK_F3, VK_F4, IDNO},
        {"MB_OKCANCEL", box(MB_OKCANCEL), VK_RETURN, VK_F1, IDCANCEL},
        {"MB_RETRYCANCEL", box(MB_RETRYCANCEL), VK_F3, VK_F1, IDCANCEL},
        {"MB_ABORTRETRYIGNORE", box(MB_ABORTRETRYIGNORE), VK_F3, VK_F4, IDIGNORE},
        // Those that lead on take the key at once.
        {"MB_OK", box(MB_OK), VK_RETURN, 0, IDOK},
        {"OuvreDialogue4 O", [] { return OuvreDialogue4("", "Fait.", "", "", "O"); }, VK_RETURN, 0, 1},
    };
    for (const Case& c : cases) {
        for (const uint64_t gap : {0u, 20u, 250u}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(gap) + " ms");
            // No update area left means that the box has been painted. Without this test the gaps
            // of 0, 20 and 250 ms could start before the user could see the question.
            Display().WaitFor("the box drawn", [] {
                auto* top = screen::TopWindowAs<TT2KBoxWindow>();
                return top && !::GetUpdateRect(top->GetHandle(), nullptr, FALSE);
            });
            if (gap) Display().Idle(gap);
            // The key goes in as a full press, down with its character and then up, in a single
            // step, so no other step comes between the two.
            Display().Do("the burst", [&c] {
                rt::win::PostKeyInput(c.act, rt::win::DefaultCharOfKey(c.act), true);
                rt::win::PostKeyInput(c.act, 0, false);
            });
            // The boxes that only lead on have 0 here: no second key comes, so the early one has
            // to close them.
            if (c.after) Press(c.after);
            EXPECT_EQ(c.open(), c.answer);
            EXPECT_EQ(screen::TopWindowAs<TT2KBoxWindow>(), nullptr);
            // Drops the steps that were not used. If the early key had closed the box, the second
            // would otherwise stay queued and answer the box of the next case.
            Display().ClearScript();
        }
    }
}

TEST_F(FormsTest, SystemBoxesLeftUnansweredCommitToNothing) {
    struct Case {
        UINT type;
        int answer;
    } cases[] = {{MB_OK, IDOK}, {MB_YESNO, IDNO}, {MB_OKCANCEL, IDCANCEL}, {MB_ABORTRETRYIGNORE, IDABORT}};
    // Once the quit message is posted, every message loop ends at once.
    PostQuitMessage(0);
    // The box closes without a key and gives the answer that does nothing: no, cancel or abort.
    // MB_OK has only IDOK to give.
    for (const Case& c : cases)
        EXPECT_EQ(ShowSystemBox(nullptr, "Texte", "", c.type), c.answer);
    EXPECT_EQ(screen::TopWindowAs<TT2KBoxWindow>(), nullptr);
}

TEST_F(FormsTest, TheWaitBoxShowsOneTextAndLeavesTheKeyboardAlone) {
    // Gives the focus to a known window first, so that the check below can tell whether the wait
    // box took it.
    main.SetFocus();
    OuvreDialogue2("", "Veuillez patienter");
    TWindow* box = GetDialogue2();
    ASSERT_NE(box, nullptr);
    // A second call while the box is open changes its text and keeps the same window.
    OuvreDialogue2("", "Encore un instant");
    EXPECT_EQ(GetDialogue2(), box) << "a single wait box";
    RunFor(10);
    // The empty title is not drawn, so the message is the only text of the box.
    EXPECT_EQ(Display().WindowTexts(box->GetHandle()), std::vector<std::string>{"Encore un instant"});
    EXPECT_EQ(GetFocus(), main.GetHandle());
    FermeDialogue2();
    EXPECT_EQ(GetDialogue2(), nullptr);
    // Closing when no box is open is allowed and changes nothing.
    FermeDialogue2();
}

// The boxes opened without a parent belong to the main window, which deletes them with itself at
// the program's end: the next box opened is a new one, and no box is reached through a pointer to
// a deleted one.
TEST_F(FormsTest, TheBoxesDeletedWithTheMainWindowAreOpenedAnew) {
    auto* g = ZORVANE_GlobalExternalData::gObj();
    // A window of its own, because the main member of the fixture cannot be deleted in the middle
    // of a test.
    auto* owner = new TWindow(nullptr, "owner");
    owner->Attr.Style = WS_POPUP | WS_VISIBLE;
    owner->Attr.W = 800;
    owner->Attr.H = 600;
    ASSERT_TRUE(owner->Create());
    // From here on, a box opened without a parent takes this window as its owner.
    g->setMainWindow(owner);
    int answer = 0;
    OuvreDialogue2("Fin du programme", "Une écriture dans le véhicule est en cours");
    OuvreDialogue5(&answer, "Titre", "Texte", "", "");
    ASSERT_NE(GetDialogue2(), nullptr);
    ASSERT_NE(GetDialogue5(), nullptr);
    // Taken out of the global data before it is deleted, so that the boxes opened later do not get
    // a deleted window as parent.
    g->setMainWindow(nullptr);
    delete owner;
    // Both getters must notice that their window went with its owner. A pointer kept here would
    // make the next opening write to a deleted box.
    EXPECT_EQ(GetDialogue2(), nullptr);
    EXPECT_EQ(GetDialogue5(), nullptr);
    // Opened while the global data holds no main window, so the box must also work without an
    // owner.
    OuvreDialogue2("Fin du programme", "L'écriture dans le véhicule n'a pas fini dans son délai");
    TWindow* box = GetDialogue2();
    ASSERT_NE(box, nullptr);
    RunFor(10);
    EXPECT_EQ(
        Display().WindowTexts(box->GetHandle()),
        (std::vector<std::string>{"Fin du programme", "L'écriture dans le véhicule n'a pas fini dans son délai"}));
    OuvreDialogue5(&answer, "Titre", "Encore", "", "");
    EXPECT_NE(GetDialogue5(), nullptr);
    FermeDialogue5();
    FermeDialogue2();
    EXPECT_EQ(GetDialogue2(), nullptr);
}

// Two pairs of functions act on the same wait state: SourisAttente and MontreSablier show the wait
// cursor, SourisNormale and CacheSablier put the normal one back.
TEST_F(FormsTest, CursorsFollowTheLastCall) {
    SourisAttente();
    EXPECT_TRUE(IsWaitCursorShown());
    SourisNormale();
    EXPECT_FALSE(IsWaitCursorShown());
    MontreSablier();
    EXPECT_TRUE(IsWaitCursorShown());
    CacheSablier();
    EXPECT_FALSE(IsWaitCursorShown());
}

TEST_F(FormsTest, GlobalDataGivesSizesColoursTitleAndLastingFonts) {
    auto* g = ZORVANE_GlobalExternalData::gObj();
    CGDIDataServer* d = g->getDataServer();
    EXPECT_EQ(d->getSize(7), 800);
    EXPECT_EQ(d->getSize(8), 600);
    // An unknown number is no error: a size answers 0 and a colour answers black.
    EXPECT_EQ(d->getSize(999), 0);
    EXPECT_EQ(d->getTColor(3), TColor::White);
    EXPECT_EQ(d->getColor(999), TColor::Black.GetValue());
    EXPECT_EQ(d->getToolTitle(), "RZ2000");
    const TFont& normal = FontManager::GetNormal(0);
    const TFont& selected = FontManager::GetNormal(1);
    EXPECT_FALSE(normal.IsBold());
    EXPECT_TRUE(selected.IsBold());
    // The first argument chooses the bold font of a selected line, the second a larger size.
    EXPECT_GT(FontManager::GetNormal(0, 1).GetHeight(), normal.GetHeight());
    EXPECT_TRUE(FontManager::GetPrinterItalicBoldBig().IsItalic());
    // Callers keep references to these fonts, so clearing must not destroy or replace them: the
    // same address has to come back.
    FontManager::clearPersistentFont();
    EXPECT_EQ(&FontManager::GetNormal(0), &normal) << "fonts handed out stay valid";
    g->setMainWindow(&main);
    EXPECT_EQ(g->getMainWindow(), &main);
    g->getContext()->SetIndependant(1);
    EXPECT_EQ(g->getContext()->GetIndependant(), 1);
}

TEST_F(FormsTest, PrintHandsTheSetToTheDisplay) {
    CContext* c = ZORVANE_GlobalExternalData::gObj()->getContext();
    c->SetVehiculeType("ZJ1");
    c->SetVIN("VF1XXXXXXXX000001");
    CSetPrintElement set(&FontManager::GetPrinterNormal());
    // The header is kept apart from the elements, so it does not count among the 4 below and
    // reaches the job in its own field.
    set.SetHeader(CPrintElement(make_date_time(), nullptr, 2));
    set.Add(CPrintElement("Titre", &FontManager::GetPrinterBig(), 0x200));
    set.AddInfosVehicule();
    CPrintElement line;
    line.SetTexte("ligne");
    // Flags add up as bits: 1 and 16 give 17, the value found on the last line of the job, and 32
    // stays unset.
    line.SetTexteFormatFlag(1);
    line.SetTexteFormatFlag(16);
    EXPECT_TRUE(line.IsTexteFormatFlag(16));
    EXPECT_FALSE(line.IsTexteFormatFlag(32));
    set.Add(line);
    // Clearing the variable after Add shows that the set holds its own copy, since the job still
    // gets the flags 17.
    line = CPrintElement();
    EXPECT_EQ(line.GetTexteFormatFlags(), 0u);
    // One title, two vehicle lines (type and VIN) and the last line make 4.
    EXPECT_EQ(set.NbPrintElements(), 4);
    EXPECT_EQ(Print(&main, set, "Diagnostic", "Moteur"), 1);
    ASSERT_EQ(Display().PrintJobs().size(), 1u);
    const rt::PrintJob& job = Display().PrintJobs()[0];
    EXPECT_EQ(job.title, "Diagnostic");
    EXPECT_EQ(job.header, "05/01/2026 08:00");
    ASSERT_EQ(job.lines.size(), 4u);
    EXPECT_EQ(job.lines[0].font.height, FontManager::GetPrinterBig().GetHeight());
    EXPECT_EQ(job.lines[1].text, "Véhicule : ZJ1");
    // The vehicle lines are added without a font and take the one given to the set, while the
    // title above keeps its own.
    EXPECT_EQ(job.lines[1].font.height, FontManager::GetPrinterNormal().GetHeight());
    EXPECT_EQ(job.lines[3].flags, 17u);
}

// An unknown VIN or vehicle is left out of the vehicle lines rather than printed empty.
TEST_F(FormsTest, TheVehicleLinesLeaveOutWhatIsNotKnown) {
    CContext* c = ZORVANE_GlobalExternalData::gObj()->getContext();
    struct Case {
        const char* vehicle;
        const char* vin;
        std::vector<std::string> lines;
    } cases[] = {{"ZJ1", "", {"Véhicule : ZJ1"}},
                 {"", "VF1XXXXXXXX000001", {"VIN : VF1XXXXXXXX000001"}},
                 {"", "", {}},
                 {"ZJ1", "VF1XXXXXXXX000001", {"Véhicule : ZJ1", "VIN : VF1XXXXXXXX000001"}}};
    // The context is shared by the whole program, so each case sets every field, empty ones
    // included. The KM value is cleared as well, because the expected lists hold only vehicle and
    // VIN lines.
    for (const Case& k : cases) {
        c->SetVehiculeType(k.vehicle);
        c->SetVIN(k.vin);
        c->SetKM("");
        CSetPrintElement set(&FontManager::GetPrinterNormal());
        set.AddInfosVehicule();
        std::vector<std::string> lines;
        for (int i = 0; i < set.NbPrintElements(); ++i)
            lines.push_back(set[i].GetTexte());
        EXPECT_EQ(lines, k.lines) << k.vehicle << "/" << k.vin;
    }
}

TEST_F(FormsTest, ListBoxKeepsLinesWithTheirFormats) {
    auto* list = new TT2KListBox(&main, 220, 0, 40, 400, 300);
    list->Create();
    // The format is set before the text and applies to the strings added after it. The next call
    // changes it for the second string and leaves the first as it was.
    list->AddItemsFormat(1, 0, 1, 0, TColor::LtRed);
    list->AddString("Ligne un\nsuite");
    list->AddOptions(1, 2);
    list->AddItemsFormat(0, 1, 0, 0, TColor::Black);
    // The result is the index of the new item. It is 1 because the first string is a single item,
    // although its line break draws it on two rows.
    EXPECT_EQ(list->AddString("Ligne deux"), 1);
    int bold, italic, large, underline;
    TColor color;
    ASSERT_TRUE(list->GetFormat(0, bold, italic, large, underline, color));
    EXPECT_EQ(bold + large, 2);
    EXPECT_EQ(color, TColor::LtRed);
    // Only the indexes 0 and 1 exist, so 2 is refused.
    EXPECT_FALSE(list->GetFormat(2, bold, italic, large, underline, color));
    std::string text;
    // The result is the length of the text: Ligne deux has 10 characters.
    EXPECT_EQ(list->GetString(text, 1), 10);
    EXPECT_EQ(text, "Ligne deux");
    EXPECT_EQ(list->SetSelIndex(1), 1);
    // A selection past the end answers -1 and keeps the former one, still 1 on the next line.
    EXPECT_EQ(list->SetSelIndex(5), -1);
    EXPECT_EQ(list->GetSelIndex(), 1);
    RunFor(10);
    EXPECT_EQ(Display().WindowTexts(list->GetHandle()), (std::vector<std::string>{"Ligne un", "suite", "Ligne deux"}));
    list->ClearList();
    EXPECT_EQ(list->GetCount(), 0);
    // Clearing the list also drops the selection, which would otherwise point to an item that is
    // gone.
    EXPECT_EQ(list->GetSelIndex(), -1);
}

TEST_F(FormsTest, FilesAndFoldersOfTheSetup) {
    inst.WriteFile("C/TESK2000/a.txt", "x");
    // The file was written as a.txt under the C folder of the installation: the drive letter leads
    // to that folder and case does not matter.
    EXPECT_EQ(ExisteFichierB("C:\\TESK2000\\A.TXT"), 1);
    EXPECT_EQ(ExisteFichierB("C:\\TESK2000"), 0) << "a folder is not a file";
    // Neither NEW nor DEEP exists yet, so both levels are created in one call, and the final
    // backslash is accepted.
    EXPECT_EQ(CheckDir("C:\\TESK2000\\NEW\\DEEP\\"), 1);
    EXPECT_TRUE(inst.Exists("C/TESK2000/NEW/DEEP"));
}

} // namespace
