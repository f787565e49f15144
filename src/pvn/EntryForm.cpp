/*
 * Runs an entry form from creation to closing and gives forms the helpers they need for their
 * keys, list and entry box. Execute creates and shows the form, has it open its entry box through
 * CreerSaisie, then waits until the run's predicate accepts a key. One entry box serves every
 * line: PlaceEntry makes it once, then refills and moves it. A life token tells Execute whether
 * the form still exists before it touches it again.
 */
#include "pvn/EntryForm.h"

#include "phrases/phrases.h"
#include "win/modal_wait.h"
#include "win/winuser.h"

#include <algorithm>

namespace entryform {

namespace {

constexpr int kEntryId = 202;

} // namespace

TEvFormulaireList* NewList(TEvFormulaire& form) {
    const bool droiteAGauche = LEXA_GlobalExternalData::gObj()->getBidi() != 0;
    auto* list = new TEvFormulaireList(&form, TEvFormulaire::kListId, form.GetRectListe(), droiteAGauche);
    list->Create();
    return list;
}

void KeysUntilComplete(TEvFormulaire& form, const char* file, int line) {
    form.resetKeys();
    form.affichagePrev(1);
    form.affichageRestart(file, line, 1, 1);
    form.affichagePrint(1);
    form.affichageValid(0);
    form.refreshKeys();
}

std::string WithoutLeadingSpaces(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    return text;
}

Entry LineEntry(const std::string& value, const std::string& mask) {
    Entry entry;
    entry.text = WithoutLeadingSpaces(value);
    entry.mask = mask;
    return entry;
}

// The key is sent, not posted, so the list has handled it before the entry box and the help are
// opened again.
void MoveLine(TEvFormulaire& form, TEvFormulaireList* list, UINT key) {
    if (list) list->SendMessageA(WM_KEYDOWN, key, 1);
    form.CreerSaisie();
    form.CreerAide();
}

// The marks are cleared only after every save has returned, so an exception from `save` leaves
// them all set for another try.
void SaveChangedLines(int& modified, int count, int* changed, const std::string* values,
                      const std::function<void(int line, const std::string& value)>& save) {
    if (!modified) return;
    for (int i = 0; i < count; ++i)
        if (changed[i]) save(i, values[i]);
    for (int i = 0; i < count; ++i)
        changed[i] = 0;
    modified = 0;
}

void PlaceEntry(TEvFormulaire& form, TEvFormulaireEdit*& box, const Entry& entry) {
    const std::string& mask = entry.mask;
    const int maxLength = static_cast<int>(mask.size());
    const TRect where = form.GetRectSaisie();
    // The pointer is the caller's own, taken by reference, so the box made here is found again on
    // the next line.
    if (!box) {
        box = entry.make ? entry.make(entry.text, where, maxLength)
                         : new TEvFormulaireEdit(&form, kEntryId, entry.text, where, maxLength, 1);
        if (form.GetHandle()) box->Create();
    } else {
        box->SetText(entry.text, maxLength);
        if (box->GetHandle()) box->MoveWindow(where, true);
    }
    // A mask such as "********" means free text of at most 8 characters, because it holds '*'. The
    // validator is replaced at each call since mask and context can differ from line to line.
    const bool libre = mask.empty() || mask.find('|') != std::string::npos || mask.find('*') != std::string::npos;
    box->setValidator(libre ? new CValidator(0, "", entry.context) : new CValidator(1, mask, entry.context));
    if (box->GetHandle()) {
        box->ShowWindow(SW_SHOWNA);
        box->SendMessageA(EM_SETREADONLY, entry.readOnly ? 1 : 0, 0);
        if (form.IsWindowVisible()) box->SetFocus();
    } else {
        box->SetReadOnly(entry.readOnly);
    }
}

// The list is moved into the predicate, so the run stays usable after the caller's vector is gone.
Run EndingOn(std::vector<int> keys) {
    Run run;
    run.ends = [keys = std::move(keys)](int key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    return run;
}

// `run.ends` must be set, as it is called without a test; `created` and `ending` may be empty.
int Execute(TEvFormulaire& form, const Run& run) {
    auto life = form.LifeToken();
    if (!form.Create() || !*life) return run.notCreated;
    if (run.created) run.created();
    if (run.entryBeforeShow) form.CreerSaisie();
    form.ShowWindow(SW_SHOW);
    form.UpdateWindow();
    if (run.entryBeforeShow) {
        // PlaceEntry gives the focus only when the form is visible, so a box made before the show
        // has to receive it here.
        if (const TEvFormulaireEdit* entry = form.GetSaisie(); entry && entry->GetHandle())
            ::SetFocus(entry->GetHandle());
    } else {
        form.CreerSaisie();
    }
    if (run.help) form.CreerAide();
    int key = T2K_NO_KEY;
    rt::win::WaitFor how;
    how.label = "form " + form.GetClassName();
    how.window = form.GetHandle();
    how.alive = life;
    how.done = [&] {
        const int read = form.getKey();
        const bool ends = run.ends(read);
        // With keys {13, 112}, a read of 38 does not end the wait; if the wait then stops by
        // itself, the answer is 38 with lastKeyRead and T2K_NO_KEY without it.
        if (ends || run.lastKeyRead) key = read;
        return ends;
    };
    rt::win::ModalWait(how);
    // Once the form is deleted only the local key may be used, so `ending` is skipped too.
    if (!*life) return key;
    if (run.ending) run.ending();
    if (form.GetHandle()) form.Destroy(0);
    return key;
}

} // namespace entryform
