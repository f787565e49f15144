// The list of the measurement screens stored on the tool (request 19): view, print or erase one.
#include "screens/TEvMainWindow.h"

#include "base/DebugPrintf.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "forms/dialogs.h"
#include "forms/visubuffer.h"
#include "forms/winparam.h"
#include "measure/RestitutionMPM.h"
#include "phrases/phrases.h"
#include "runtime/setup.h"
#include "screens/CMenuMemoTEPForm.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <memory>

namespace {

// Shows the tool's stored screens as a list and acts on the selected one until F1 or a confirmed
// F7 closes it. FillMemoList gives slot i row i under a header at row 0, so the selected row
// number is used directly as the slot number. Viewing and printing take one of two routes
// depending on EstMPM, and erasing rebuilds the list. Nested windows run their own waits, so the
// life flags of the form and of the main window are tested after them.
constexpr long kPhraseEntete = 82512;
constexpr long kPhraseConfirmeEffacement = 82509;

// Our line of the list when no screen is stored: the list says it is empty, as the other lists
// of stored things do.
constexpr long kPhraseAucunEcran = 999480;

// Used for the first display and again after an erasure; in the second case the caller clears the
// list first.
void FillMemoList(CMenuMemoTEPForm& form, const TEvVisuBufferTEP& slots) {
    bool stored = false;
    for (int i = 1; i <= TEvVisuBufferTEP::kNbBuffers; ++i)
        stored = stored || !slots.EstLibre(i);
    // Nothing stored: the header and one empty line that says so, which takes no key.
    form.Set_nb_item(stored ? TEvVisuBufferTEP::kNbBuffers + 1 : 2);
    // When nothing is stored, row 1 gets no SetItem of its own, and this default text is what
    // speaks for it.
    form.SetLibelleParDefaut(stored ? std::string() : OurPhrase(kPhraseAucunEcran, "Aucun écran mémorisé"));
    form.SetItem(0, GetDicoPhrase(kPhraseEntete), "", 0, 1, 0);
    for (int i = 1; i <= TEvVisuBufferTEP::kNbBuffers; ++i) {
        // A free slot keeps its row, left unfilled: closing the gap would break the match between
        // row and slot numbers. With slots 1 and 3 used, the second stored screen is on row 3.
        if (slots.EstLibre(i)) continue;
        form.SetItem(i,
                     slots.GetDateBuffer(i) + " " + slots.GetHeureBuffer(i) + "\n" + slots.GetVehiculeBuffer(i) + " " +
                         slots.GetTypeMotBuffer(i),
                     "\n" + slots.GetNomCalBuffer(i), 0, 0, 0);
    }
}

// Shows a stored screen that is not a parameter screen until the technician leaves it.
void ViewStoredScreen(TEvMainWindow& main, const TEvVisuBufferTEP& slots, int slot) {
    auto* window = new TEvWinParam(&main, nullptr, main.GetModule());
    auto windowAlive = window->LifeToken();
    auto mainAlive = main.LifeToken();
    // The window is given the address of this local, so the method must not return while the
    // window is still in use.
    int finished = 0;
    window->SetFinishedFlag(&finished);
    window->SetVisualisation(1);
    window->SetNomFichier(slot);
    window->Create();
    window->ShowWindow(SW_SHOW);
    window->SetFocus();
    window->RecalculValeur();
    // The flag may already have been raised while the window was being set up, in which case there
    // is nothing to wait for.
    if (!finished) {
        rt::win::WaitFor how;
        how.label = "stored screen";
        how.window = window->GetHandle();
        how.alive = windowAlive;
        how.done = [&] {
            // Tested first: if the main window has gone, neither the stored window nor main may be
            // used in the lines below.
            if (!*mainAlive) return true;
            // F8 prints from inside the wait's condition and does not itself end the wait.
            if (window->getKey() == VK_F8 && !slots.EstLibre(slot)) PrintBuffer(&main, slot);
            return finished != 0 || !*windowAlive;
        };
        rt::win::ModalWait(how);
        if (!*mainAlive) return;
    }
    // A window that closed itself has already been deleted and must not be deleted twice.
    if (*windowAlive) {
        window->Destroy(0);
        delete window;
    }
}

} // namespace

// Needs a non-null card; a request of another type returns without an answer.
void TEvMainWindow::DisplayMemoTEP(IdCard* card) {
    DebugPrintf("TEvMainWindow::DisplayMemoTEP\n");
    auto* request = dynamic_cast<ParamMemoTEP*>(card->request);
    if (!request) return;
    auto answer = std::make_unique<StatusMemoTEP>();
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    TEvVisuBufferTEP slots;

    auto* form = new CMenuMemoTEPForm(this, title, subtitle, &request->keys);
    auto formAlive = form->LifeToken();
    auto life = LifeToken();
    FillMemoList(*form, slots);
    NouveauWinOverMainWin(form);
    form->Create();
    form->ShowWindow(SW_SHOW);
    form->UpdateWindow();
    // This key stays if the form goes before the user has chosen a way out.
    answer->hit_key = Key(Key::_UNDEFINED);

    if (*formAlive) {
        rt::win::WaitFor how;
        how.label = "DisplayMemoTEP";
        // Lets the wait end when the main window goes, even if no key arrives.
        how.done = [&] { return !*life; };
        form->WaitKey(
            [&](int key) {
                if (!*life) return true;
                const int slot = form->GetSelIndex();
                // Row 0 is the header, and the line shown for an empty list sits on slot 1, which
                // is then free. Both give false, so Enter, F6 and F8 do nothing there.
                const bool used = slot >= 1 && !slots.EstLibre(slot);
                switch (key) {
                case VK_RETURN:
                    if (!used) return false;
                    // An MPM screen is rebuilt from its two saved names; the others are opened
                    // straight from their slot.
                    if (slots.EstMPM(slot)) {
                        std::string param, donnees;
                        slots.ChargerNomsSauveEcran(param, donnees, slot);
                        RestitutionNewFenetreParam(param, donnees, this);
                    } else {
                        ViewStoredScreen(*this, slots, slot);
                    }
                    // The view ran its own wait, during which the main window may have gone; the
                    // form is not touched in that case.
                    if (!*life) return true;
                    if (*formAlive) form->SetFocus();
                    return false;
                case VK_F1:
                    answer->hit_key = Key(Key::_PREV);
                    return true;
                case VK_F6:
                    // The question is put only for a used slot, and the erasure follows only on a
                    // yes.
                    if (used && AskBeforeActing(GetDicoPhrase(kPhraseConfirmeEffacement), nullptr)) {
                        slots.EffaceBuffer(slot);
                        if (!*formAlive) return false;
                        // The row count and the empty-list text may both change after an erasure,
                        // so the whole list is rebuilt, the same row is selected again and the
                        // keys are brought up to date.
                        form->ClearList();
                        FillMemoList(*form, slots);
                        form->SetSelIndex(slot);
                        form->MiseAJourTouches();
                        form->Invalidate();
                    }
                    if (*formAlive) form->SetFocus();
                    return false;
                case VK_F7:
                    if (confirmGetBack()) {
                        answer->hit_key = Key(Key::_RESTART);
                        return true;
                    }
                    if (*formAlive) form->SetFocus();
                    return false;
                case VK_F8:
                    if (used) {
                        if (slots.EstMPM(slot)) {
                            // The folders are loaded just before PATH_CBDPARAM is read; the other
                            // kind of print needs no folder here.
                            Path_File::LoadFolders();
                            PrintBufferMPM(this, slot, Path_File::PATH_CBDPARAM);
                        } else {
                            PrintBuffer(this, slot);
                        }
                    }
                    if (*formAlive) form->SetFocus();
                    return false;
                default:
                    return false;
                }
            },
            how);
        // With the main window gone, the card is left without a new answer.
        if (!*life) return;
    }
    card->answer = std::move(answer);
}
