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

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

DebugStream& Debug() { return DebugStream::acqFlux("TEvMainWindow"); }

std::string Phrase(long number) { return GetDicoPhrase(number); }

// The letters typed on a screen of the sheets go to the main window, which knows the key sequences
// typed on any screen (K W Z ends the simulated program).
std::function<bool(const MSG&)> SequencesToMainWindow(TEvMainWindow& main, HWND screen) {
    auto mainLife = main.LifeToken();
    return [&main, mainLife, screen](const MSG& msg) {
        if (msg.message != WM_KEYDOWN || msg.wParam < 'A' || msg.wParam > 'Z' || !*mainLife) return false;
        HWND on = msg.hwnd;
        while (on && on != screen)
            on = ::GetParent(on);
        if (!on) return false;
        main.OtherKeyDownEvent(static_cast<UINT>(msg.wParam), 1, 0);
        return true;
    };
}

// A message window without parent: shown, waited on until it reports a key, deleted. 27 when the
// message loops end first. A question whose key leads to a send (`sends`) takes no key in its
// first moments either.
int ShowMessage(TEvMainWindow& main, const std::string& title, const std::string& subtitle, const std::string& message,
                bool sends = false) {
    auto window = std::make_unique<TStandardTextWindow>(nullptr, title, subtitle, "", message, "", "");
    auto life = window->LifeToken();
    window->SetKeysAct(sends);
    window->affichageRestart(__FILE__, __LINE__, 1, 0);
    window->affichageValid(1);
    window->affichagePrev(1);
    int key = T2K_NO_KEY;
    if (screenloop::ShowScreen(*window)) {
        window->refreshKeys();
        rt::win::WaitFor how;
        how.before = SequencesToMainWindow(main, window->GetHandle());
        key = window->WaitKey(std::vector<int>{}, std::move(how));
    }
    if (!*life) window.release();
    return key;
}

// The sheets stored (their files exist) among the `count` numbered.
std::vector<int> FichesEnregistrees(int count) {
    std::vector<int> numbers;
    for (int n = 1; n <= count; ++n)
        if (rt::FileExists(InfoFicheQualite::Fichier(n))) numbers.push_back(n);
    return numbers;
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
int DemanderRenvoiNonConfirme(TEvMainWindow& main, const std::string& title, const std::string& subtitle) {
    const std::string text =
        OurPhrase(998863, "L'envoi précédent de la fiche qualité n'a pas été confirmé par le serveur de messagerie, "
                          "qui a pu la recevoir") +
        ".\n" + OurPhrase(998864, "Entrée : envoyer à nouveau la fiche, qui peut alors arriver deux fois") + ".";
    return ShowMessage(main, title, subtitle, text, true);
}

// What the confirmation says: the sheet sent, or how many went.
std::string FichesEnvoyees(int count) {
    if (count > 1) return OurPhrase(999216, "Les * fiches qualité ont été envoyées", std::to_string(count)) + ".";
    return Phrase(120235) + ".";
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
    int envoyees = 0;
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
            key = ShowMessage(*this, title, subtitle, message);
            if (key == T2K_KEY_ENTER)
                state = 2;
            else if (key == VK_F1 || key == VK_F7 || key == T2K_NO_KEY)
                state = 5;
            break;
        }
        case 2: {
            CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
            // A new sheet names the ECU the session works on, when it works on one.
            TEvSaisieFicheQualite form(this, title, subtitle, numero, context->GetVehiculeSession(),
                                       std::to_string(context->GetNumChassis()), texte,
                                       context->GetCalculatorFamilly());
            // A sheet the server may hold is asked about before it goes again.
            key = form.Execute(!EnvoiNonConfirme());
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
                key = DemanderRenvoiNonConfirme(*this, title, subtitle);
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
            key = UtilInternet::Send_Email_FicheQualite(1, result, title, subtitle, &envoyees);
            if (!*life) break;
            if (key == VK_F1)
                state = retour;
            else if (key == VK_F7 || key == T2K_NO_KEY)
                state = 5;
            else
                state = result == 1 ? 4 : retour;
            break;
        }
        case 4:
            key = ShowMessage(*this, title, subtitle, FichesEnvoyees(envoyees));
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
    // Its F2 sends at once, F5 and F6 delete.
    window->SetKeysAct();
    auto windowLife = window->LifeToken();
    MontreSablier();
    const int count = InfoFicheQualite::NbMemorisations();
    window->Set_nb_item(count);
    for (int i = 0; i < count; ++i)
        if (!window->GetFicheQualiteEnvoyer(i)) window->SetNonMarquer(i);
    // The list's line of a sheet, filled from its file (emptied when it has none).
    auto Remplir = [&window](int i) {
        if (!rt::FileExists(InfoFicheQualite::Fichier(i + 1))) {
            window->ClearItem(i);
            return;
        }
        // The line opens on what became of the sheet: sent, or changed since it went.
        const InfoFicheQualite fiche(i + 1, "", "", "");
        window->SetItem(i, EtatEnvoiFiche(fiche),
                        fiche.GetDate() + "\n" + fiche.GetVIN() + " " + fiche.GetCalculateur(),
                        fiche.GetVehicule() + "\n" + fiche.GetFiche_etablie_par(), 0, 0, fiche.GetEnvoyee() ? 2 : 0);
    };
    for (int i = 0; i < count; ++i)
        if (rt::FileExists(InfoFicheQualite::Fichier(i + 1))) Remplir(i);
    CacheSablier();
    int key = T2K_NO_KEY;
    if (screenloop::ShowScreen(*window)) {
        window->SetSelIndex(0);
        // The chosen line is given back after every message, whatever the key.
        rt::win::WaitFor how;
        how.label = "screen " + window->GetClassName();
        how.window = window->GetHandle();
        how.alive = windowLife;
        how.before = SequencesToMainWindow(*this, window->GetHandle());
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
                    // A sheet that went already goes again only when the technician says so.
                    if (window->GetFicheQualiteEnvoyer(selected)) {
                        const bool encore = AskBeforeActing(QuestionRenvoiFiche(selected + 1), window.get());
                        if (!*windowLife) return false;
                        window->SetFocus();
                        if (!encore) return false;
                    }
                    window->SetMarquer(selected);
                    key = k;
                    return true;
                }
            } else if (k == VK_F5) {
                // Every sheet of the list, after a question that says how many.
                const std::vector<int> numbers = FichesEnregistrees(count);
                if (numbers.empty()) return false;
                const std::string question =
                    numbers.size() == 1
                        ? OurPhrase(999217, "Effacer la fiche qualité n° * ?", std::to_string(numbers.front()))
                        : OurPhrase(999218, "Effacer les * fiches qualité mémorisées ?",
                                    std::to_string(numbers.size()));
                const bool oui = AskBeforeActing(question, window.get());
                if (!*windowLife) return false;
                if (oui) {
                    Debug() << "RAZ TOTALE" << std::endl;
                    for (int n : numbers)
                        rt::RemoveFile(InfoFicheQualite::Fichier(n));
                    for (int n : numbers) {
                        Remplir(n - 1);
                        window->SetNonMarquer(n - 1);
                    }
                    window->Invalidate(true);
                }
                window->SetFocus();
            } else if (k == VK_F6) {
                // The chosen sheet, after a question that names it.
                if (selected < 0 || !rt::FileExists(InfoFicheQualite::Fichier(selected + 1))) return false;
                // The sheet named by its number and by its line of the list.
                std::string ligne = window->GetItem(selected);
                std::replace(ligne.begin(), ligne.end(), '\n', ' ');
                const bool oui =
                    AskBeforeActing(OurPhrase(999217, "Effacer la fiche qualité n° * ?", std::to_string(selected + 1)),
                                    window.get(), ligne);
                if (!*windowLife) return false;
                if (oui) {
                    Debug() << "RAZ SELECTIVE" << std::endl;
                    rt::RemoveFile(InfoFicheQualite::Fichier(selected + 1));
                    Remplir(selected);
                    window->SetNonMarquer(selected);
                    window->Invalidate(true);
                }
                window->SetFocus();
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
