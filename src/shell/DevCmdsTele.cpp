// The developer menu's commands that exercise the screen library's coding dialog and its
// download-interface boxes with test values.
#include "forms/dialogs.h"
#include "forms/dlgtele.h"
#include "forms/dlgtele_extra.h"
#include "forms/teledialog.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "shell/mirvanWindow.h"
#include "winlib/languewindow.h"

#include <string>
#include <utility>
#include <vector>

namespace {

std::string Phrase(long number) { return GetDicoPhrase(number); }

// The title of the language list when the dictionary has none of its own.
constexpr long kPhraseChooseLanguage = 998981;

// The dialogs stand over the main window (the frame's client); the owner deletes the windows it
// owns, so each dialog is on the heap and freed here only while it lives.
struct OwnedDialog {
    // The life token is taken while the dialog surely exists, so it can be read later without
    // touching a dialog that its owner may have deleted.
    explicit OwnedDialog(bool modeless) : dialog(new CDlgTele(modeless)), life(dialog->LifeToken()) {}
    ~OwnedDialog() {
        // If the owner has already deleted the dialog, the token says so and the stale pointer is
        // left alone.
        if (*life) delete dialog;
    }
    // Copying is barred so that a single holder is responsible for freeing the dialog.
    OwnedDialog(const OwnedDialog&) = delete;
    OwnedDialog& operator=(const OwnedDialog&) = delete;
    // Does not look at the life token. After a step that may have let the owner delete the dialog,
    // check Alive() before using this.
    CDlgTele* operator->() const { return dialog; }
    bool Alive() const { return *life; }

    // Must stay declared before `life`: members are initialised in order of declaration, and
    // `life` is obtained from this pointer.
    CDlgTele* dialog;
    decltype(dialog->LifeToken()) life;
};

} // namespace

// Sets fonts, texts and the single Validate key before running the dialog, then lets OwnedDialog
// free it on return.
void mirvanWindow::OnZorvaneTestWindow() {
    OwnedDialog dlg(false);
    dlg->SetTitleFormat(10);
    dlg->SetTitleFontSize(20);
    dlg->SetTitleText(Phrase(53965), false);
    dlg->SetTextFontSize(10);
    dlg->SetTextFormat(10);
    dlg->SetText(Phrase(53954) + ".\n" + Phrase(53945) + ".\n");
    dlg->SetHelpFontSize(15);
    dlg->SetHelpText(Phrase(78759));
    dlg->SetKeyMask(CDlgTele::KEY_VALIDATE);
    dlg->ExecuteDialog(true);
}

// Shows one line of each of the two menu kinds. KEY_16 asks for confirmation, while another result
// of WaitKey ends the test at once.
void mirvanWindow::OnZorvaneBoiteTeleMessage() {
    OwnedDialog dlg(false);
    dlg->SetTitleText(Phrase(4568), false);
    dlg->AddMenuLine(Phrase(9876), Phrase(9877));
    dlg->AddStdMenuLine(Phrase(9888), Phrase(876));
    dlg->SetSelIndex(0, false);
    dlg->SetHelpText(Phrase(110045));
    dlg->SetKeyLabel(CDlgTele::KEY_16, Phrase(72214));
    dlg->SetKeyMask(CDlgTele::KEY_VALIDATE | CDlgTele::KEY_RETURN | CDlgTele::KEY_16);
    for (;;) {
        const unsigned key = dlg->WaitKey();
        if (key != CDlgTele::KEY_16) break; // Validate, Return, or the loops ended
        // Only the answer 1 leaves the loop; after another answer the dialog waits for a key
        // again.
        if (DoDlgConfirm(" T'es sur ?", dlg.dialog) == 1) break;
        // The dialog may have been deleted while the confirmation was open, and the next WaitKey
        // would then use a dead pointer. The destructor of `dlg` makes the same check, so
        // returning does not delete it twice.
        if (!dlg.Alive()) return;
    }
}

void mirvanWindow::OnZorvaneBoiteTeleButton() {
    OwnedDialog dlg(false);
    dlg->SetTitleText(Phrase(99888), false);
    dlg->AddLabelButton(Phrase(1111), Phrase(1122));
    dlg->AddLabelButton(Phrase(110043), Phrase(110044));
    dlg->SetSelIndex(0, false);
    dlg->SetHelpText(Phrase(99810));
    dlg->SetKeyLabel(CDlgTele::KEY_16, Phrase(72214));
    dlg->SetKeyMask(CDlgTele::KEY_VALIDATE | CDlgTele::KEY_RETURN | CDlgTele::KEY_PRINT | CDlgTele::KEY_16);
    for (;;) {
        const unsigned key = dlg->WaitKey();
        // Zero means that the wait ended without a key, so it has to leave the loop too.
        if (key == 0 || key == CDlgTele::KEY_RETURN || key == CDlgTele::KEY_16) break;
        // The print key ends up here and simply leads to another wait.
        if (key != CDlgTele::KEY_VALIDATE) continue;
        // The selection decides which label changes. An index other than 0 or 1 changes neither
        // label, but the print key is still hidden below.
        const int line = dlg->GetSelIndex();
        if (line == 0) dlg->SetButtonTextAt(0, "Coucou");
        if (line == 1) dlg->SetButtonTextAt(1, "WAZAAAAAAA!!!!!!!!!!");
        // Once a button is pressed there is nothing left to print.
        dlg->ShowKeyMask(CDlgTele::KEY_PRINT, false);
    }
}

void mirvanWindow::OnZorvaneBoiteTeleListBox() {
    OwnedDialog dlg(false);
    dlg->ShowScrollbar(false, true);
    dlg->SetTitleText("<Titre>", false);
    dlg->SetKeyLabel(CDlgTele::KEY_8, "TELECODAGE");
    dlg->SetKeyLabel(CDlgTele::KEY_32, "YES");
    dlg->SetKeyMask(CDlgTele::KEY_VALIDATE | CDlgTele::KEY_RETURN | CDlgTele::KEY_PRINT | CDlgTele::KEY_8 |
                    CDlgTele::KEY_32 | CDlgTele::KEY_64);
    for (int i = 0; i < 50; ++i) {
        const std::string n = std::to_string(i);
        dlg->AddListLine(i == 7 ? Phrase(11) : "<Intitule> " + n, "<Etat> " + n, "<Aide contextuelle> " + n);
    }
    dlg->SetSelIndex(0, false);
    dlg->ExecuteDialog(true);
}

void mirvanWindow::OnZorvaneShowTeleDialog() {
    const std::vector<std::string> keys{Phrase(473),   Phrase(14053), Phrase(72214),
                                        Phrase(70065), Phrase(81934), Phrase(68030)};
    const std::vector<std::pair<std::string, std::string>> lines{
        {Phrase(1024), "Text1"}, {Phrase(6466), "Text2"},  {Phrase(44485), "Text3"},
        {Phrase(7879), "Text4"}, {Phrase(99865), "Text5"},
    };
    ShowTeleDialog(Phrase(512), 0xFFFF, keys, lines, Phrase(11111));
}

// KEY_64 inverts the sign of the selected line's value, which starts at "20", and waits again.
// Another key, or a wait that ends without one, closes the test.
void mirvanWindow::OnZorvaneDlgTeleNegatif() {
    OwnedDialog dlg(false);
    dlg->SetKeyLabel(CDlgTele::KEY_64, "+/-");
    dlg->SetKeyMask(CDlgTele::KEY_VALIDATE | CDlgTele::KEY_RETURN | CDlgTele::KEY_64);
    dlg->AddListLine("Libelle", "20", "Aide");
    dlg->SetSelIndex(0, false);
    for (;;) {
        const unsigned key = dlg->WaitKey();
        if (key != CDlgTele::KEY_64) break;
        dlg->InvertSignValueAtLine(dlg->GetSelIndex());
    }
}

void mirvanWindow::OnZorvaneDialogTele() {
    CEvInterfaceTelechargement record;
    record.titre = Phrase(65535);
    record.libelleJour = Phrase(65534);
    record.libelleMois = Phrase(65535);
    // 65536 and 65537 do not fit in 16 bits, so phrase numbers must stay long all the way through
    // Phrase.
    record.libelleAnnee = Phrase(65536);
    record.libelleSignature = Phrase(65537);
    OuvrirDialogueTele(&record);
    SourisNormale();
}

namespace {

// The languages of the installation: one a dictionary of the dictionary folder ("THESAU??.DBZ"),
// named as the language screen names them; `current` is the line of the language in use.
std::vector<std::string> InstalledLanguages(int& current) {
    // The folder paths are loaded before PATH_DICO is read below.
    Path_File::LoadFolders();
    const std::string inUse = LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau();
    std::vector<std::string> names;
    // Stays at the first line when no dictionary matches the language in use.
    current = 0;
    for (const std::string& file : rt::ListFolder(Path_File::PATH_DICO)) {
        // Twelve characters are "THESAU", two for the language and ".DBZ". The length is tested
        // first because substr(8) throws on a name shorter than 8. "thesauFR.dbz" passes, while
        // "THESAUFRA.DBZ" has 13 characters and is skipped.
        if (file.size() != 12 || rt::CompareNoCase(file.substr(0, 6), "THESAU") != 0 ||
            rt::CompareNoCase(file.substr(8), ".DBZ") != 0)
            continue;
        // Taken before the push_back, so the size is the index this name is about to get: for the
        // third dictionary accepted it is 2. The comparison leaves out the extension.
        if (rt::CompareNoCase(file.substr(0, 8), inUse) == 0) current = static_cast<int>(names.size());
        names.push_back(LanguageNameOfDictionary(file));
    }
    return names;
}

} // namespace

void mirvanWindow::OnZorvaneChooseLanguage() {
    int current = 0;
    const std::vector<std::string> languages = InstalledLanguages(current);
    // These pointers borrow the text of `languages`, which must stay alive and unchanged until the
    // dialog call returns.
    std::vector<const char*> entries;
    for (const std::string& language : languages)
        entries.push_back(language.c_str());
    std::string title = Phrase(45111);
    // An empty phrase counts as missing: the title falls back to a second phrase, then to the
    // fixed French text.
    if (title.empty()) title = Phrase(kPhraseChooseLanguage);
    if (title.empty()) title = "Choisissez une langue.";
    DoDlgChooseLanguage(title, entries.data(), static_cast<int>(entries.size()), current);
    SourisNormale();
}
