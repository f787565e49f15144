// The quality-sheet screens of the main window: write a sheet and send it, or browse, print,
// erase and send the stored sheets.
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/print.h"
#include "phrases/phrases.h"
#include "remote/farlink.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "screens/ScreenLoop.h"
#include "screens/TEvMainWindow.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "winlib/fichequalite.h"
#include "winlib/textwindow.h"

#include <memory>

namespace {

DebugStream& Debug() { return DebugStream::acqFlux("TEvMainWindow"); }

std::string Phrase(long number) { return GetDicoPhrase(number); }

// A message window without parent: shown, waited on until it reports a key, deleted. 27 when the
// message loops end first.
int ShowMessage(const std::string& title, const std::string& subtitle, const std::string& message) {
    auto window = std::make_unique<TStandardTextWindow>(nullptr, title, subtitle, "", message, "", "");
    auto life = window->LifeToken();
    window->affichageRestart(__FILE__, __LINE__, 1, 0);
    window->affichageValid(1);
    window->affichagePrev(1);
    int key = T2K_NO_KEY;
    if (screenloop::ShowScreen(*window)) {
        window->refreshKeys();
        key = screenloop::WaitForKey(*window);
    }
    if (!*life) window.release();
    return key;
}

// A sheet marked to be sent went before to a server that never confirmed it: the server may hold
// it.
bool EnvoiNonConfirme() {
    const int count = InfoFicheQualite::NbMemorisations();
    for (int n = 1; n <= count; ++n) {
        const InfoFicheQualite fiche(n, "", "", "");
        if (fiche.Existe() && fiche.GetMarquee() && fiche.GetNonConfirmee()) return true;
    }
    return false;
}

// Said before a send of sheets of which the server never confirmed an earlier send: Enter sends
// them again, F1 goes back, F7 leaves.
int DemanderRenvoiNonConfirme(const std::string& title, const std::string& subtitle) {
    const std::string text =
        OurPhrase(998863, "L'envoi précédent de la fiche qualité n'a pas été confirmé par le serveur de messagerie, "
                          "qui a pu la recevoir") +
        ".\n" + OurPhrase(998864, "Entrée : envoyer à nouveau la fiche, qui peut alors arriver deux fois") + ".";
    return ShowMessage(title, subtitle, text);
}

} // namespace

int TEvMainWindow::DisplayFicheQualite(int saisie, const std::string& texte) {
    Debug() << "TEvMainWindow::DisplayFicheQualite" << std::endl;
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    auto life = LifeToken();
    auto attente = std::make_unique<TStandardTextWindow>(nullptr, title, subtitle, "", Phrase(82504) + ".", "", "");
    auto attenteLife = attente->LifeToken();
    screenloop::ShowScreen(*attente);
    int numero = -1;
    int key = T2K_NO_KEY;
    const int retour = saisie ? 2 : 0;
    int state = saisie ? 1 : 0;
    while (state != 5 && *life) {
        switch (state) {
        case 0: {
            std::string t, s;
            GetScreenTitles(t, s);
            key = DisplayMemorisationFicheQualite(t, s, &numero);
            if (key == T2K_KEY_ENTER)
                state = 2;
            else if (key == VK_F2)
                state = 3;
            else if (key == VK_F1 || key == VK_F7 || key == T2K_NO_KEY)
                state = 5;
            break;
        }
        case 1: {
            numero = -1;
            std::string message;
            for (long phrase = 120229; phrase <= 120233; ++phrase)
                message += Phrase(phrase) + ".\n";
            message += Phrase(120234) + ".";
            key = ShowMessage(title, subtitle, message);
            if (key == T2K_KEY_ENTER)
                state = 2;
            else if (key == VK_F1 || key == VK_F7 || key == T2K_NO_KEY)
                state = 5;
            break;
        }
        case 2: {
            CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
            TEvSaisieFicheQualite form(this, title, subtitle, numero, context->GetVehicleType(),
                                       std::to_string(context->GetNumChassis()), texte);
            key = form.Execute();
            if (key == VK_F1)
                state = saisie ? 1 : 0;
            else if (key == VK_F2)
                state = saisie ? 5 : 0;
            else if (key == VK_F7 || key == T2K_NO_KEY)
                state = 5;
            else if (key == T2K_KEY_ENTER) {
                UtilInternet::SetFicheMarquer(numero);
                state = 3;
            }
            break;
        }
        case 3: {
            Debug() << "ENVOI_FICHE_QUALITE" << std::endl;
            if (EnvoiNonConfirme()) {
                key = DemanderRenvoiNonConfirme(title, subtitle);
                if (key == VK_F1) {
                    state = retour;
                    break;
                }
                if (key != T2K_KEY_ENTER) {
                    state = 5;
                    break;
                }
            }
            int result = 0;
            key = UtilInternet::Send_Email_FicheQualite(1, result, title, subtitle);
            if (key == VK_F1)
                state = retour;
            else if (key == VK_F7 || key == T2K_NO_KEY)
                state = 5;
            else
                state = result == 1 ? 4 : retour;
            break;
        }
        case 4:
            key = ShowMessage(title, subtitle, Phrase(120235) + ".");
            if (key == T2K_KEY_ENTER)
                state = saisie ? 5 : 0;
            else if (key == VK_F1)
                state = retour;
            else if (key == VK_F7 || key == T2K_NO_KEY)
                state = 5;
            break;
        default:
            state = 5;
            break;
        }
    }
    if (!*attenteLife) attente.release();
    attente.reset();
    if (*life) SetFocus();
    return key;
}

int TEvMainWindow::DisplayMemorisationFicheQualite(const std::string& title, const std::string& subtitle, int* numero) {
    Debug() << "TEvMainWindow::DisplayMemorisationFicheQualite" << std::endl;
    auto life = LifeToken();
    auto window = std::make_unique<TEvMemoFicheQualite>(this, title, subtitle);
    auto windowLife = window->LifeToken();
    MontreSablier();
    const int count = InfoFicheQualite::NbMemorisations();
    window->Set_nb_item(count);
    for (int i = 0; i < count; ++i)
        if (!window->GetFicheQualiteEnvoyer(i)) window->SetNonMarquer(i);
    for (int i = 0; i < count; ++i) {
        if (!rt::FileExists(InfoFicheQualite::Fichier(i + 1))) continue;
        const InfoFicheQualite fiche(i + 1, "", "", "");
        window->SetItem(i, fiche.GetDate() + "\n" + fiche.GetVIN() + " " + fiche.GetCalculateur(),
                        fiche.GetVehicule() + "\n" + fiche.GetFiche_etablie_par(), 0, 0, fiche.GetEnvoyee() ? 2 : 0);
    }
    CacheSablier();
    int key = T2K_NO_KEY;
    if (screenloop::ShowScreen(*window)) {
        window->SetSelIndex(0);
        // The chosen line is given back after every message, whatever the key.
        rt::win::WaitFor how;
        how.label = "screen " + window->GetClassName();
        how.window = window->GetHandle();
        how.alive = windowLife;
        how.done = [&] {
            const int selected = window->GetSelIndex();
            if (numero) *numero = selected + 1;
            const int k = window->getKey();
            if (k == VK_F1 || k == VK_F7) {
                key = k;
                return true;
            }
            if (k == T2K_KEY_ENTER) {
                Debug() << "VK_RETURN" << std::endl;
                if (!window->EntreeActiveVide()) {
                    key = k;
                    return true;
                }
            } else if (k == VK_F2) {
                if (!window->EntreeActiveVide()) {
                    window->SetMarquer(selected);
                    key = k;
                    return true;
                }
            } else if (k == VK_F5) {
                Debug() << "RAZ TOTALE" << std::endl;
                for (int n = 1; n <= count; ++n)
                    rt::RemoveFile(InfoFicheQualite::Fichier(n));
                window->ClearList();
                for (int i = 0; i < window->Get_nb_item(); ++i)
                    window->SetNonMarquer(i);
            } else if (k == VK_F6) {
                Debug() << "RAZ SELECTIVE" << std::endl;
                rt::RemoveFile(InfoFicheQualite::Fichier(selected + 1));
                window->ClearItem(selected);
                window->SetNonMarquer(selected);
            } else if (k == VK_F8) {
                const InfoFicheQualite fiche(selected + 1, "", "", "");
                if (fiche.Existe()) {
                    CSetPrintElement set(&FontManager::GetPrinterNormal());
                    fiche.Print(set);
                    Print(window.get(), set, title, subtitle);
                }
                if (*windowLife) window->SetFocus();
            }
            return false;
        };
        rt::win::ModalWait(how);
    }
    if (*life) SetFocus();
    if (!*windowLife) window.release();
    return key;
}
