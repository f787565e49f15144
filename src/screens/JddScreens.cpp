// The fault-journal screens of request 49: a journal of the first layout as a list of rows (an
// appearance paired with its disappearance), or a message when it is empty or could not be read,
// with the context page of a row; a journal of the second layout goes to its own automaton.
#include "screens/ApplicationLink.h"
#include "screens/TEvMainWindow.h"

#include "base/DebugPrintf.h"
#include "cards/JDD_Data.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleRequests.h"
#include "dispatch/CTraceManager.h"
#include "dispatch/VOQ_Manager.h"
#include "faults/TJDDContextesWindow.h"
#include "faults/TJDDWindow.h"
#include "forms/globaldata.h"
#include "framework/application.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "screens/AutomateJDDPhase2.h"
#include "screens/JddContextes.h"
#include "screens/JddScreens.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Turns the journal carried by a card's request into display rows, shows them in a window that
// waits for keys, and leaves the key and the chosen row on the card as its answer.
// LignesJournalJDD builds parallel arrays, one element per row; DisplayJDD gives them to the list
// window and, on F6, to DisplayContextesJDD, whose return value says whether to restart.
// DisplayJDDVide fills the same kind of answer when there is no row to show. A window can go while
// its keys are awaited, so LifeToken flags are tested before it is used again.
constexpr const char* kSansValeur = "---";

std::string SansEtoiles(long numero) {
    std::string texte = GetDicoPhrase(numero);
    strip_etoiles_and_capitalize(texte);
    return texte;
}

// The code of an entry, read within its array up to its first NUL.
std::string Code(const JDD_Defaut& d) { return std::string(d.m_codedef, strnlen(d.m_codedef, sizeof d.m_codedef)); }

// Callers must sift out JDD_Data::kKmInconnu first: here it would be written out as an ordinary
// number.
std::string Kilometrage(uint32_t km, const std::string& unite) {
    std::string texte = std::to_string(static_cast<unsigned long>(km));
    AjouterUnite(texte, unite);
    return texte;
}

// Read at each call rather than kept, so a page opened after a change of display language follows
// the new direction.
bool RightToLeft() { return LEXA_GlobalExternalData::gObj()->getBidi() != 0; }

} // namespace

// Makes one pass over the entries and adds one element to each of the seven arrays per row, so an
// index means the same row in all of them. Entries A appears, A disappears, B disappears, C
// appears give three rows, with index pairs (0,1), (-1,2) and (3,-1).
LignesJDD LignesJournalJDD(const JDD_Data& journal, size_t nb, const std::string& unite) {
    // From here on nb is a valid bound of the array, and the loop indexes rely on it without
    // further checks.
    nb = std::min(nb, journal.m_pDefauts.size());
    LignesJDD l;
    const std::string fugitif = GetDicoPhrase(10069), permanent = GetDicoPhrase(8921);
    for (size_t e = 0; e < nb;) {
        const JDD_Defaut& d = journal.m_pDefauts[e];
        int app = -1, disp = -1;
        if (d.m_apparition) {
            app = static_cast<int>(e);
            if (e + 1 < nb) {
                const JDD_Defaut& s = journal.m_pDefauts[e + 1];
                // Only the entry right after an appearance can close it. With A appears, B
                // appears, A disappears, B disappears, no neighbours match and the result is four
                // single rows.
                if (!s.m_apparition && rt::EqualNoCase(Code(s), Code(d))) disp = static_cast<int>(e + 1);
            }
        } else {
            // A disappearance reached here was not taken by the entry before it, so it becomes a
            // row without an appearance.
            disp = static_cast<int>(e);
        }
        l.apparitions.push_back(app);
        l.disparitions.push_back(disp);
        // Code and text come from the row's first entry, which is the appearance when the row is a
        // pair.
        l.codes.push_back(Code(d));
        l.libelles.push_back(d.m_textes);
        // The 0 only stands in when there is no appearance; the test on app below keeps it from
        // being shown as a mileage.
        const uint32_t kmApp = app >= 0 ? journal.m_pDefauts[static_cast<size_t>(app)].m_kmapparition : 0;
        l.kmApparition.push_back(app >= 0 && kmApp != JDD_Data::kKmInconnu ? Kilometrage(kmApp, unite) : kSansValeur);
        // A disappearance keeps its own mileage in the same m_kmapparition field, read here from
        // the second entry of a pair.
        const uint32_t kmDisp = disp >= 0 ? journal.m_pDefauts[static_cast<size_t>(disp)].m_kmapparition : 0;
        // A fault that disappeared is fugitive, even when the journal did not keep the mileage.
        l.kmDisparition.push_back(disp >= 0 && kmDisp != JDD_Data::kKmInconnu ? Kilometrage(kmDisp, unite)
                                                                              : kSansValeur);
        l.etats.push_back(disp >= 0 ? fugitif : permanent);
        // A pair uses up two entries, so its disappearance does not come back as a row of its own.
        e += app >= 0 && disp >= 0 ? 2 : 1;
    }
    return l;
}

namespace {

// Traces the card as it stands at the call, so the answer must already be attached to it. Nothing
// is traced in simulation, nor without a dispatcher that has a trace.
void TracerReponse(IdCard* card) {
    if (CTraceManager::IsSimulating()) return;
    VOQ_Manager* voq = ApplicationLink::ProgramDispatcher();
    if (voq && voq->m_pTrace) voq->trace_param_returned(card);
}

} // namespace

// Runs the whole exchange for one card: it checks the request's type, builds the rows, waits for
// keys and attaches the answer. A null card or another type of request returns at once and leaves
// the card's answer as it was.
void TEvMainWindow::DisplayJDD(IdCard* card) {
    DebugPrintf("TEvMainWindow::DisplayJDD\n");
    const auto* request = card ? dynamic_cast<const ParamAfficherJDD*>(card->request) : nullptr;
    if (!request) return;
    const JDD_Data& journal = request->journal;
    // The announced count and the array length may differ, and the smaller one wins: 40 announced
    // with 32 entries held gives nb = 32.
    const size_t nb = std::min<size_t>(journal.m_nbdefauts, journal.m_pDefauts.size());
    auto answer = std::make_unique<StatusAfficherJDD>();
    auto life = LifeToken();
    if (nb == 0) {
        DisplayJDDVide(*request, *answer);
        // The main window may have gone while the message was up, so only the card and local
        // objects are touched after that call.
        card->answer = std::move(answer);
        return;
    }

    const std::string unite = GetDicoPhrase(24901);
    // The first heading is passed to the window by itself and the other five as an array, hence
    // entetes + 1 below.
    const std::string entetes[6] = {SansEtoiles(103111), SansEtoiles(109741), SansEtoiles(100139),
                                    SansEtoiles(109742), SansEtoiles(109743), SansEtoiles(29483)};
    std::string title;
    GetScreenTitle(title);
    const std::string kmTotal =
        journal.m_kmtotal == JDD_Data::kKmInconnu ? kSansValeur : Kilometrage(journal.m_kmtotal, unite);
    const std::string plein = GetDicoPhrase(journal.m_jddplein != 0 ? 473 : 14053);
    LignesJDD lignes = LignesJournalJDD(journal, nb, unite);

    // The same request shown again keeps the row it was left on.
    const auto* ancienne = dynamic_cast<const StatusAfficherJDD*>(card->answer.get());
    // Copied now because the old answer is destroyed, and this pointer left dangling, once the new
    // one is moved onto the card.
    if (ancienne) answer->item = ancienne->item;
    // The window receives raw pointers into lignes, which is declared before it and outlives it.
    auto fenetre = std::make_unique<TJDDWindow>(this, title, entetes[0], entetes + 1, kmTotal, plein, lignes.Nombre(),
                                                lignes.libelles.data(), lignes.kmApparition.data(),
                                                lignes.kmDisparition.data(), lignes.etats.data());
    auto vivante = fenetre->LifeToken();
    fenetre->SetEvenements(lignes.apparitions.data(), lignes.disparitions.data());
    if (ancienne) fenetre->SetItemChoisi(answer->item);
    // Moving the unique_ptr onto the card does not move the object, so this pointer stays good
    // after answer itself has become null.
    StatusAfficherJDD* reponse = answer.get();
    bool attachee = false;
    if (fenetre->Create() && *vivante) {
        fenetre->ShowWindow(SW_SHOW);
        fenetre->UpdateWindow();
        if (TApplication* app = GetApplication()) app->PumpWaitingMessages();
        // F6 opens the contexts of the chosen row and goes on waiting.
        fenetre->WaitKey([&](int touche) {
            // Returning true ends the wait, and false keeps the list open for another key.
            switch (touche) {
            case VK_F1:
                reponse->SetHitKey(Key(Key::_PREV));
                return true;
            case VK_F7:
                reponse->SetHitKey(Key(Key::_RESTART));
                return true;
            case VK_F6: {
                const int sel = fenetre->GetItemChoisi();
                // Without a valid row there are no contexts to open, and F6 is ignored.
                if (sel < 0 || sel >= lignes.Nombre()) return false;
                const int r = DisplayContextesJDD(card, lignes.apparitions.data(), lignes.disparitions.data(),
                                                  lignes.codes.data(), lignes.kmApparition.data(),
                                                  lignes.kmDisparition.data(), sel, lignes.Nombre());
                reponse->item = sel;
                // The F6 visit is recorded as an answer in its own right, with the row and the
                // page's return value. A later F1 or F7 overwrites the key in this same object.
                reponse->SetHitKey(Key(Key::_VARIABLE_ASSOCIEE));
                reponse->retour = r;
                // The answer is moved once only, at the first F6: on a second F6 the local pointer
                // is null, and moving it again would wipe the card's answer.
                if (!attachee) {
                    card->answer = std::move(answer);
                    attachee = true;
                }
                TracerReponse(card);
                // Either window may have been deleted while the context page was open, so the wait
                // ends before anything more is done with the list.
                if (!*life || !*vivante) return true;
                fenetre->ChangeItemChoisi(sel);
                fenetre->UpdateWindow();
                if (TApplication* app = GetApplication()) app->PumpWaitingMessages();
                // A 1 means F7 was pressed on the context page; it counts as F7 on the list and
                // closes that too.
                if (r == 1) {
                    reponse->SetHitKey(Key(Key::_RESTART));
                    return true;
                }
                if (*vivante) fenetre->SetFocus();
                return false;
            }
            default:
                return false;
            }
        });
    }
    if (*vivante) {
        // The final row is read before the window is destroyed. If the window has already gone,
        // the answer keeps the row last recorded.
        reponse->item = fenetre->GetItemChoisi();
        fenetre->Destroy(0);
    } else {
        fenetre.release(); // its parent deleted it
    }
    fenetre.reset();
    // Without an F6 the answer is still held here and is attached now.
    if (!attachee) card->answer = std::move(answer);
}

// Fills the caller's answer and leaves attaching it to the caller. The message is either six
// phrases, one per line, or a single phrase chosen by com_problem.
void TEvMainWindow::DisplayJDDVide(const ParamAfficherJDD& request, StatusAfficherJDD& answer) {
    // This key stands if the window cannot be created, so the caller then sees a plain step back.
    answer.SetHitKey(Key(Key::_PREV));
    DebugPrintf("TEvMainWindow::journal.m_nbdefauts == 0 et ");
    CSentenceExpander expandeur;
    expandeur.setTextFormat(2);
    std::string message;
    if (request.journal_info) {
        DebugPrintf(" Nack78 \n");
        for (long numero : {145734L, 145735L, 2143L, 145920L, 145737L, 147907L}) {
            // The same expander serves all six phrases, so it is emptied each time; otherwise each
            // line would carry the ones before it.
            expandeur.clearText();
            expandeur.concatCode(numero, "THESAU");
            std::string ligne;
            expandeur >> ligne;
            if (!message.empty()) message += "\n";
            message += ligne;
        }
    } else {
        const bool com = request.com_problem != 0;
        expandeur.clearText();
        expandeur.concatCode(com ? 82571 : 11833, "THESAU");
        // Stars left in the phrase are taken out before the text is extracted.
        expandeur.replaceStar("");
        expandeur >> message;
        DebugPrintf(com ? "Erreur de communication \n" : "Absence de defaut \n");
    }

    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    auto* fenetre = new TStandardTextWindow(this, title, subtitle, "", message, "", "");
    auto vivante = fenetre->LifeToken();
    fenetre->affichagePrev(1);
    // F7 is on the bar: it closes the message as the restart it stands for.
    fenetre->affichageRestart(__FILE__, __LINE__, 1, 0);
    fenetre->ConfigureMessage(1, 1);
    if (!fenetre->Create() || !*vivante) {
        // A failed creation leaves a window to free, unless its life flag says it has already been
        // deleted.
        if (*vivante) delete fenetre;
        return;
    }
    fenetre->ShowWindow(SW_SHOW);
    fenetre->UpdateWindow();
    fenetre->Invalidate(true);
    fenetre->SetFocus();
    const int touche = fenetre->WaitKey(std::vector<int>{});
    // A key closes the message; the program's end (or the message's) is none, and answers no key.
    if (touche != T2K_NO_KEY)
        answer.SetHitKey(Key(touche == VK_F1 ? Key::_PREV : Key::_RESTART));
    else
        answer.SetHitKey(Key());
    if (*vivante) delete fenetre;
}

// Shows the context page of row sel and returns 1 if it was left with F7, otherwise 0, also when
// the request or the row is not valid or the page could not be created. The arrays must hold
// nbLignes elements each and come from the same rows.
int TEvMainWindow::DisplayContextesJDD(IdCard* card, const int* apparitions, const int* disparitions,
                                       const std::string* codes, const std::string* kmApparition,
                                       const std::string* kmDisparition, int sel, int nbLignes) {
    DebugPrintf("TEvMainWindow::DisplayContextesJDD\n");
    const auto* request = card ? dynamic_cast<const ParamAfficherJDD*>(card->request) : nullptr;
    if (!request || sel < 0 || sel >= nbLignes) return 0;
    const JDD_Data& journal = request->journal;
    const size_t nb = std::min<size_t>(journal.m_nbdefauts, journal.m_pDefauts.size());
    std::string title;
    GetScreenTitle(title);
    const std::string entetes[6] = {SansEtoiles(109744), SansEtoiles(109745), SansEtoiles(109746),
                                    SansEtoiles(109747), SansEtoiles(109748), SansEtoiles(109749)};
    const std::string libelles[8] = {SansEtoiles(4525), SansEtoiles(109750), SansEtoiles(45057), SansEtoiles(4545)};

    // Cells 0 to 7 hold the appearance's context, 8 to 15 the disappearance's, and 16 to 20 the
    // summary of the code.
    std::string cellules[TJDDContextesWindow::kNbValeurs];
    std::string libelle;
    const int app = apparitions[sel], disp = disparitions[sel];
    if (app >= 0 && static_cast<size_t>(app) < nb) {
        JDD_ValeursContexte(journal.m_pDefauts[static_cast<size_t>(app)], cellules, RightToLeft());
        libelle = journal.m_pDefauts[static_cast<size_t>(app)].m_textes;
    } else {
        for (int i = 0; i < 8; ++i)
            cellules[i] = kSansValeur;
    }
    if (disp >= 0 && static_cast<size_t>(disp) < nb) {
        JDD_ValeursContexte(journal.m_pDefauts[static_cast<size_t>(disp)], cellules + 8, RightToLeft());
        // Overwrites the appearance's text when the row has both events, so the disappearance's
        // text is the one shown.
        libelle = journal.m_pDefauts[static_cast<size_t>(disp)].m_textes;
    } else {
        for (int i = 8; i < 16; ++i)
            cellules[i] = kSansValeur;
    }
    // The summary of every row of the same code, compared as the string class compares.
    int premiere = -1, derniere = -1;
    unsigned long nbMemeCode = 0;
    for (int i = 0; i < nbLignes; ++i) {
        // Row sel always matches itself, so premiere and derniere are set by the end and can serve
        // as indexes. With codes A, B, A, C, A and sel = 2 they become 0 and 4, and the count is
        // 3.
        if (!rt::Equal(codes[i], codes[sel])) continue;
        if (premiere < 0) premiere = i;
        derniere = i;
        ++nbMemeCode;
    }
    // First and last follow the order of the rows, not a comparison of mileages.
    cellules[16] = kmApparition[premiere];
    cellules[17] = kmDisparition[premiere];
    cellules[18] = kmApparition[derniere];
    cellules[19] = kmDisparition[derniere];
    cellules[20] = std::to_string(nbMemeCode);

    FacadeClientHistoric().Push(1, libelle, 0);
    auto* page = new TJDDContextesWindow(this, title, entetes[0], entetes[1], entetes[2], entetes[3], entetes[4],
                                         entetes[5], libelles, libelle, cellules);
    auto vivante = page->LifeToken();
    int touche = T2K_NO_KEY;
    if (page->Create() && *vivante) {
        page->ShowWindow(SW_SHOW);
        page->UpdateWindow();
        if (TApplication* app = GetApplication()) app->PumpWaitingMessages();
        touche = page->WaitKey({VK_F1, VK_F7});
    }
    // Popped whether or not the page could be shown, to balance the Push above.
    FacadeClientHistoric().Pop(1);
    if (*vivante) {
        page->Destroy(0);
        delete page;
    }
    return touche == VK_F7 ? 1 : 0;
}

// Only fetches the title and hands the card over: execute() runs the whole exchange, and the
// automaton is destroyed at the end of the inner block.
void TEvMainWindow::DisplayJDDPhase2(IdCard* card) {
    DebugPrintf("**** JDD : DisplayJDDPhase2 ****\n\n");
    std::string title;
    GetScreenTitle(title);
    {
        AutomateJDDPhase2 automate(this, card, title);
        automate.execute();
        DebugPrintf("**** JDD : DisplayJDDPhase2 OUT ****\n\n");
    }
}
