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
#include "win/winsys.h"

#include <memory>

namespace {

constexpr long kPhraseEntete = 82512;
constexpr long kPhraseConfirmeEffacement = 82509;

void FillMemoList(CMenuMemoTEPForm& form, const TEvVisuBufferTEP& slots) {
    form.SetItem(0, GetDicoPhrase(kPhraseEntete), "", 0, 1, 0);
    for (int i = 1; i <= TEvVisuBufferTEP::kNbBuffers; ++i) {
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
    int finished = 0;
    window->SetFinishedFlag(&finished);
    window->SetVisualisation(1);
    window->SetNomFichier(slot);
    window->Create();
    window->ShowWindow(SW_SHOW);
    window->SetFocus();
    window->RecalculValeur();
    {
        rt::win::LoopScope loop("stored screen", window->GetHandle());
        MSG msg;
        while (*windowAlive && !finished && ::GetMessageA(&msg, nullptr, 0, 0)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            if (!*mainAlive) return;
            if (*windowAlive && window->getKey() == VK_F8 && !slots.EstLibre(slot)) PrintBuffer(&main, slot);
        }
    }
    if (*windowAlive) {
        window->Destroy(0);
        delete window;
    }
}

} // namespace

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
    form->Set_nb_item(6);
    FillMemoList(*form, slots);
    NouveauWinOverMainWin(form);
    form->Create();
    form->ShowWindow(SW_SHOW);
    form->UpdateWindow();
    answer->hit_key = Key(Key::_UNDEFINED);

    {
        rt::win::LoopScope loop("DisplayMemoTEP", form->GetHandle());
        MSG msg;
        bool done = false;
        while (!done && *formAlive && ::GetMessageA(&msg, nullptr, 0, 0)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            if (!*life) return;
            if (!*formAlive) break;
            const int slot = form->GetSelIndex();
            const bool used = slot >= 1 && !slots.EstLibre(slot);
            switch (form->getKey()) {
            case VK_RETURN:
                if (!used) break;
                if (slots.EstMPM(slot)) {
                    std::string param, donnees;
                    slots.ChargerNomsSauveEcran(param, donnees, slot);
                    RestitutionNewFenetreParam(param, donnees, this);
                } else {
                    ViewStoredScreen(*this, slots, slot);
                }
                if (!*life) return;
                if (*formAlive) form->SetFocus();
                break;
            case VK_F1:
                answer->hit_key = Key(Key::_PREV);
                done = true;
                break;
            case VK_F6:
                if (used && OuvreDialogue7("", GetDicoPhrase(kPhraseConfirmeEffacement).c_str(), nullptr, nullptr,
                                           nullptr) == 1) {
                    slots.EffaceBuffer(slot);
                    if (!*formAlive) break;
                    form->ClearList();
                    FillMemoList(*form, slots);
                    form->SetSelIndex(slot);
                    form->MiseAJourTouches();
                    form->Invalidate();
                }
                if (*formAlive) form->SetFocus();
                break;
            case VK_F7:
                if (confirmGetBack()) {
                    answer->hit_key = Key(Key::_RESTART);
                    done = true;
                } else if (*formAlive) {
                    form->SetFocus();
                }
                break;
            case VK_F8:
                if (used) {
                    if (slots.EstMPM(slot)) {
                        Path_File::LoadFolders();
                        PrintBufferMPM(this, slot, Path_File::PATH_CBDPARAM);
                    } else {
                        PrintBuffer(this, slot);
                    }
                }
                if (*formAlive) form->SetFocus();
                break;
            default:
                break;
            }
        }
    }
    card->answer = std::move(answer);
}
