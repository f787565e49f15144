#include "pvn/EntryForm.h"

#include "win/modal_wait.h"
#include "win/winuser.h"

namespace entryform {

int Execute(TEvFormulaire& form, const Run& run) {
    auto life = form.LifeToken();
    if (!form.Create() || !*life) return run.notCreated;
    if (run.created) run.created();
    if (run.entryBeforeShow) form.CreerSaisie();
    form.ShowWindow(SW_SHOW);
    form.UpdateWindow();
    if (run.entryBeforeShow) {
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
        if (ends || run.lastKeyRead) key = read;
        return ends;
    };
    rt::win::ModalWait(how);
    if (!*life) return key;
    if (run.ending) run.ending();
    if (form.GetHandle()) form.Destroy(0);
    return key;
}

} // namespace entryform
