// The screens of the phase-2 fault-journal display: mode and sort choices, sorting, the expert
// screen and the two simplified screens, the help box.
#include "screens/AutomateJDDPhase2.h"

#include "base/DebugPrintf.h"
#include "base/Key.h"
#include "cards/DispatcherLink.h"
#include "cards/JDD_Data.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleRequests.h"
#include "db/engine_db.h"
#include "db/fault_jdd.h"
#include "faults/CJddListPhase2.h"
#include "faults/TJDDWindow.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "framework/application.h"
#include "phrases/phrases.h"
#include "screens/ScreenLoop.h"
#include "screens/TEvMainWindow.h"
#include "win/winsys.h"
#include "winlib/menudialog.h"
#include "winlib/textwindow.h"

#include <algorithm>
#include <cstdio>

namespace {

// The history number given to both Push and Pop, so that the entries taken off are the ones these
// menus put on.
constexpr int kHistorique = 1;

std::string Phrase(long number) { return GetDicoPhrase(number); }

std::string Expanse(const std::string& markup) { return CSentenceExpander::Expand(markup); }

// Builds the thesaurus mark and expands it: 140766 becomes "@P140766-THESAU" before expansion.
std::string ExpansePhrase(long number) { return Expanse("@P" + std::to_string(number) + "-THESAU"); }

// A phrase without its stars, capitalised.
std::string PhraseNette(long number) {
    std::string text = Phrase(number);
    strip_etoiles_and_capitalize(text);
    return text;
}

// Takes off one history entry per turn. Callers pass the number of choices to undo: 1 for the last
// menu, 2 for mode and sort together.
void Pop(int fois) {
    FacadeClientHistoric history;
    for (int i = 0; i < fois; ++i)
        history.Pop(kHistorique);
}

// Gives the mark unexpanded, unlike the menu lines, because it is stored in the answer and not
// shown here. No mode gives the "none" label.
std::string MarqueMode(int mode) {
    switch (mode) {
    case AutomateJDDPhase2::MODE_SIMPLIFIE:
        return "@P140766-THESAU";
    case AutomateJDDPhase2::MODE_EXPERT:
        return "@P140765-THESAU";
    default:
        return StatusAfficherJDD::LIBELLE_AUCUN;
    }
}

std::string MarqueTri(int tri) {
    switch (tri) {
    case AutomateJDDPhase2::TRI_FAMILLE:
        return "@P121660-THESAU";
    case AutomateJDDPhase2::TRI_KM:
        return "@P121661-THESAU";
    case AutomateJDDPhase2::TRI_EVNT:
        return "@P122400-THESAU";
    default:
        return StatusAfficherJDD::LIBELLE_AUCUN;
    }
}

// Lets a window just shown be drawn before a long step runs. Does nothing for a null window or one
// without an application.
void PumpWaitingMessages(TWindow* window) {
    if (!window) return;
    if (TApplication* app = window->GetApplication()) app->PumpWaitingMessages();
}

} // namespace

AutomateJDDPhase2::AutomateJDDPhase2(TEvMainWindow* mainWindow, IdCard* card, const std::string& title)
    : m_pMainWindow(mainWindow), m_pCard(card), m_strTitre(title) {}

AutomateJDDPhase2::~AutomateJDDPhase2() { LibererTableaux(); }

// The journal belongs to the card's request. Null when there is no card or its request is of
// another type, so callers must test it before reading a field.
JDD_Data* AutomateJDDPhase2::Journal() const {
    auto* request = m_pCard ? dynamic_cast<ParamAfficherJDD*>(m_pCard->request) : nullptr;
    return request ? &request->journal : nullptr;
}

// Hands the answer over to the card. m_pStatus still points to the same object afterwards, so the
// screens go on writing through it. Once moved, m_pStatusPropre is empty and further calls change
// nothing, which is why every exit may call this.
void AutomateJDDPhase2::AttacherReponse() {
    if (m_pStatusPropre && m_pCard) m_pCard->answer = std::move(m_pStatusPropre);
}

// Runs the screens as a state machine: each Display method shows one step and returns the next
// state, until ETAT_FIN. The usual path is mode, sort choice, sorting, then the expert screen or
// the two simplified ones.
void AutomateJDDPhase2::execute() {
    DebugPrintf("AutomateJDDPhase2::execute => Begin\n");
    // An answer of the right type already on the card is updated in place. Otherwise a new one is
    // made, with retour at -1, and it stays ours until AttacherReponse.
    if (auto* existing = AnswerAs<StatusAfficherJDD>(m_pCard)) {
        m_pStatus = existing;
    } else {
        m_pStatusPropre = std::make_unique<StatusAfficherJDD>();
        m_pStatus = m_pStatusPropre.get();
        m_pStatus->retour = -1;
    }
    m_iMode = MODE_AUCUN;
    m_iTri = TRI_AUCUN;
    int etat = ETAT_CHOIX_MODE;
    while (etat != ETAT_FIN) {
        switch (etat) {
        case ETAT_CHOIX_MODE:
            etat = DisplayJDDPhase2_ChoixMode();
            break;
        case ETAT_CHOIX_FILTRE:
            etat = DisplayJDDPhase2_ChoixFiltre();
            break;
        case ETAT_TRI:
            etat = DisplayJDDPhase2_TriDefaut();
            break;
        case ETAT_ECRAN_EXPERT:
            etat = DisplayJDDPhase2_EcranExpert();
            break;
        case ETAT_ECRAN_SIMPLIFIE1:
            etat = DisplayJDDPhase2_EcranSimplifie1();
            break;
        case ETAT_ECRAN_SIMPLIFIE2:
            etat = DisplayJDDPhase2_EcranSimplifie2();
            break;
        default:
            DebugPrintf("AutomateJDDPhase2::execute state indefini %d\n", etat);
            etat = ETAT_FIN;
            break;
        }
    }
    // Covers the endings before any screen was opened, such as leaving from the mode menu: the
    // card still gets its answer.
    AttacherReponse();
    DebugPrintf("AutomateJDDPhase2::execute => End\n");
}

int AutomateJDDPhase2::DisplayJDDPhase2_ChoixMode() {
    const std::vector<std::string> items = {ExpansePhrase(140766), ExpansePhrase(140765)};
    static const char* const kAide[] = {
        "@P141426-THESAU@T.@\\n",      "@P140766-THESAU@\\+@T:@\\n", "@P141427-THESAU@T.@\\n", "@P141428-THESAU@T.@\\n",
        "@P141429-THESAU@\\*4@T.@\\n", "@P141430-THESAU@T.@\\n",     "@P141431-THESAU@T.@\\n", "@\\n",
        "@P140765-THESAU@\\+@T:@\\n",  "@P141432-THESAU@T.@\\n",     "@P141433-THESAU@T.@\\n", "@P141434@T.@\\n",
    };
    std::string aide;
    for (const char* ligne : kAide)
        aide += ligne;
    int item = 0;
    const int rc = DoDlgMenuHelp(m_pMainWindow, items, Phrase(9268), item, Expanse(aide));
    if (rc == K_VALID && item >= 0 && item < static_cast<int>(items.size())) {
        m_iMode = item == 0 ? MODE_SIMPLIFIE : MODE_EXPERT;
        FacadeClientHistoric().Push(kHistorique, items[static_cast<size_t>(item)], 0);
        return ETAT_CHOIX_FILTRE;
    }
    // Nothing has been pushed yet at this step, so nothing is popped.
    if (rc == K_PREV) {
        m_pStatus->SetHitKey(Key(Key::_PREV));
        m_iMode = MODE_AUCUN;
    }
    // Any other ending (the message loops ended) leaves the automaton with the answer as it stands.
    return ETAT_FIN;
}

int AutomateJDDPhase2::DisplayJDDPhase2_ChoixFiltre() {
    std::vector<std::string> items = {ExpansePhrase(121660), ExpansePhrase(121661)};
    // Sorting by event is offered in expert mode only.
    if (m_iMode == MODE_EXPERT) items.push_back(ExpansePhrase(122400));
    int item = 0;
    const int rc = DoDlgMenu(m_pMainWindow, items, Phrase(9268), item);
    if (rc == K_VALID && item >= 0 && item < static_cast<int>(items.size())) {
        m_iTri = item + 1;
        FacadeClientHistoric().Push(kHistorique, items[static_cast<size_t>(item)], 0);
        return ETAT_TRI;
    }
    if (rc == K_PREV) {
        // Removes the mode pushed by the previous menu, since that menu is about to ask for it
        // again.
        Pop(1);
        m_iTri = TRI_AUCUN;
        return ETAT_CHOIX_MODE;
    }
    return ETAT_FIN;
}

// Prepares the texts common to the screens, puts up a waiting window, then sorts. A missing
// journal is allowed here: the mileage shows as "---" and the phrase is the one for a journal that
// is not full.
int AutomateJDDPhase2::DisplayJDDPhase2_TriDefaut() {
    JDD_Data* journal = Journal();
    m_strSousTitre = PhraseNette(103111);
    if (journal && journal->m_kmtotal != JDD_Data::kKmInconnu) {
        char km[32];
        std::snprintf(km, sizeof km, "%lu", static_cast<unsigned long>(journal->m_kmtotal));
        m_strKmTotal = km;
    } else {
        m_strKmTotal = "---";
    }
    m_strJddPlein = Phrase(journal && journal->m_jddplein ? 473 : 14053);

    SourisAttente();
    // A waiting window left from an earlier pass is closed first, as the pointer is about to be
    // overwritten.
    FermerFenetreAttente();
    m_pFenetreAttente = new TStandardTextWindow(m_pMainWindow, m_strTitre, m_strSousTitre, "",
                                                ExpansePhrase(125473) + "\n" + Phrase(82504), "", "");
    m_pFenetreAttente->ConfigureMessage(1, 1);
    if (m_pFenetreAttente->Create()) {
        m_pFenetreAttente->ShowWindow(SW_SHOW);
        m_pFenetreAttente->UpdateWindow();
        m_pFenetreAttente->SetFocus();
        // The sort that follows does not return to the message loop, so the window's waiting
        // messages are handled now.
        PumpWaitingMessages(m_pFenetreAttente);
    }
    return DisplayJDDPhase2_EcranFinal();
}

// Sorts by the chosen key, then pairs the events, then works out which are visible. The order must
// stay: the last two steps work on the journal once it has been sorted, and the screens read the
// tables afterwards.
int AutomateJDDPhase2::DisplayJDDPhase2_EcranFinal() {
    JDD_Data* journal = Journal();
    switch (m_iTri) {
    case TRI_FAMILLE:
        m_strTitreFiltre = ExpansePhrase(122405);
        JDD2_TriParFamille(journal);
        break;
    case TRI_KM:
        m_strTitreFiltre = ExpansePhrase(122404);
        JDD2_TriParKm(journal);
        break;
    case TRI_EVNT:
        m_strTitreFiltre = ExpansePhrase(122406);
        JDD2_TriParEvnt(journal);
        break;
    default:
        break;
    }
    JDD2_Appariement(journal, m_iMode);
    JDD2_VisibiliteSimplifie1(journal, m_iMode);
    return m_iMode == MODE_SIMPLIFIE ? ETAT_ECRAN_SIMPLIFIE1 : ETAT_ECRAN_EXPERT;
}

// The tables are passed as bare pointers, so they must be filled before this call and must not be
// released while the window exists. `visibles` selects which visibility table the list follows.
std::unique_ptr<TJDDWindowPhase2> AutomateJDDPhase2::OuvrirFenetre(const int32_t* visibles) {
    return std::make_unique<TJDDWindowPhase2>(
        m_pMainWindow, m_strTitre, m_strSousTitre, PhraseNette(109741), PhraseNette(122407), PhraseNette(109742),
        PhraseNette(109743), ExpansePhrase(122409), m_strKmTotal, m_strJddPlein, m_nbLignes, m_tabTextes.data(),
        m_tabKm.data(), m_tabEtats.data(), m_strTitreFiltre, Phrase(122408), m_nbEvenements, m_tabNbApparitions.data(),
        m_tabNbDisparitions.data(), m_tabKmMin.data(), m_tabKmMax.data(), m_tabAppAssoc.data(), m_tabDispAssoc.data(),
        Phrase(54122), Phrase(1499), Phrase(124241), Phrase(124242), PhraseNette(109745), PhraseNette(109746),
        m_tabApparition.data(), visibles);
}

// Returns one of the listed keys. Any other value means that the message loops ended, and
// ParcourirEcran then leaves.
int AutomateJDDPhase2::AttendreTouche(TJDDWindowPhase2& fenetre) {
    return screenloop::WaitForKey(fenetre, {T2K_KEY_ENTER, VK_F1, VK_F3, VK_F4, VK_F5, VK_F6, VK_F7});
}

// May be called at any time and more than once: the pointer is cleared after the delete, and a
// null one returns at once.
void AutomateJDDPhase2::FermerFenetreAttente() {
    if (!m_pFenetreAttente) return;
    m_pFenetreAttente->Destroy(0);
    delete m_pFenetreAttente;
    m_pFenetreAttente = nullptr;
}

// Shows the contexts of one event above the list. Returns 0 to stay on the list, also for an event
// out of range, or ETAT_FIN to leave the automaton. `ligne` is the row on screen and `evenement`
// the index in the event tables; the two differ when rows are hidden.
int AutomateJDDPhase2::AfficherContextes(TJDDWindowPhase2& fenetre, int ligne, int evenement, bool expert) {
    if (evenement < 0 || evenement >= m_nbEvenements || !m_pMainWindow) return 0;
    // Taken before the contexts are shown, because messages handled meanwhile may delete the list
    // window. The token is still readable then, while the window is not.
    auto life = fenetre.LifeToken();
    const int retour = m_pMainWindow->DisplayContextesJDDPhase2(Journal(), m_tabCodes.data(), evenement);
    m_pStatus->item = ligne;
    m_pStatus->SetHitKey(Key(Key::_VARIABLE_ASSOCIEE));
    m_pStatus->retour = retour;
    // The answer must be on the card before the trace call below, which is given the card.
    AttacherReponse();
    if (retour == 0 && !DispatcherLink::IsTraceSimulating())
        if (DispatcherLink* link = DispatcherLink::Get()) link->TraceParamReturned(m_pCard);
    // From here on the code touches the window, so a deleted one ends the display.
    if (!*life) return ETAT_FIN;
    fenetre.ChangeItemChoisi(m_pStatus->item);
    fenetre.Invalidate(true);
    if (retour == 1) {
        m_pStatus->SetHitKey(Key(Key::_RESTART));
        // From the expert screen a restart undoes both menu choices, mode and sort.
        if (expert) Pop(2);
        return ETAT_FIN;
    }
    fenetre.SetFocus();
    return 0;
}

// The expert screen counts every event as a row, where the simplified ones count pairs. Choosing a
// row opens its contexts.
int AutomateJDDPhase2::DisplayJDDPhase2_EcranExpert() {
    m_nbLignes = m_nbEvenements;
    auto fenetre = OuvrirFenetre(m_tabVisibleSimplifie1.data());
    auto life = fenetre->LifeToken();
    const bool montree = screenloop::ShowScreen(*fenetre);
    JDD2_MemoriserChoix();
    // Closed only after the list has been shown, so the waiting message stays up until there is
    // something to replace it.
    FermerFenetreAttente();
    SourisNormale();
    if (montree) fenetre->SetFocus();
    return ParcourirEcran(std::move(fenetre), life, montree, true, [this](TJDDWindowPhase2& f) {
        const int ligne = f.GetItemChoisi();
        if (ligne < 0 || !f.GetList()) return 0;
        return AfficherContextes(f, ligne, f.GetList()->TranslateIndex(ligne), true);
    });
}

// First simplified screen. Choosing a row does not open contexts: it prepares the rows of the
// second screen for that event's code and moves on to it.
int AutomateJDDPhase2::DisplayJDDPhase2_EcranSimplifie1() {
    m_nbLignes = JDD2_GetNbPaires(1);
    auto fenetre = OuvrirFenetre(m_tabVisibleSimplifie1.data());
    // Puts the cursor back on the row chosen earlier when the user returns from the second screen.
    fenetre->SetItemChoisi(m_iSelectionSimplifie1);
    auto life = fenetre->LifeToken();
    const bool montree = screenloop::ShowScreen(*fenetre);
    JDD2_MemoriserChoix();
    SourisNormale();
    if (montree) fenetre->SetFocus();
    const int suivant = ParcourirEcran(std::move(fenetre), life, montree, true, [this](TJDDWindowPhase2& f) {
        const int ligne = f.GetItemChoisi();
        if (ligne < 0 || !f.GetList()) return 0;
        const int evenement = f.GetList()->TranslateIndex(ligne);
        if (evenement < 0 || evenement >= m_nbEvenements) return 0;
        m_iSelectionSimplifie1 = ligne;
        m_pStatus->item = ligne;
        m_pStatus->SetHitKey(Key(Key::_VALID));
        m_pStatus->retour = -1;
        AttacherReponse();
        f.ChangeItemChoisi(ligne);
        // Must run before the state changes, as the second screen reads its row count and
        // visibility table straight away.
        JDD2_VisibiliteSimplifie2(Journal(), m_tabCodes[static_cast<size_t>(evenement)]);
        return static_cast<int>(ETAT_ECRAN_SIMPLIFIE2);
    });
    // Back at the sort choice, the remembered row means nothing for a list in another order.
    if (suivant == ETAT_CHOIX_FILTRE) m_iSelectionSimplifie1 = 0;
    return suivant;
}

// Second simplified screen, on the rows selected by the first. Choosing one opens its contexts,
// and going back leads to the first screen with the tables kept.
int AutomateJDDPhase2::DisplayJDDPhase2_EcranSimplifie2() {
    m_nbLignes = JDD2_GetNbPaires(2);
    auto fenetre = OuvrirFenetre(m_tabVisibleSimplifie2.data());
    auto life = fenetre->LifeToken();
    const bool montree = screenloop::ShowScreen(*fenetre);
    if (montree) fenetre->SetFocus();
    return ParcourirEcran(std::move(fenetre), life, montree, false, [this](TJDDWindowPhase2& f) {
        const int ligne = f.GetItemChoisi();
        if (ligne < 0 || !f.GetList()) return 0;
        return AfficherContextes(f, ligne, f.GetList()->TranslateIndex(ligne), false);
    });
}

// Key loop shared by the three list screens. It takes over the window and always disposes of it
// before returning the next state. `choisir` handles Enter and F6: 0 keeps the loop going,
// anything else is the state to go to, so no state it returns may be 0. `premierNiveau` is true
// for the screens reached from the sort choice.
int AutomateJDDPhase2::ParcourirEcran(std::unique_ptr<TJDDWindowPhase2> fenetre,
                                      const std::shared_ptr<const bool>& life, bool montree, bool premierNiveau,
                                      const std::function<int(TJDDWindowPhase2&)>& choisir) {
    const int retour = premierNiveau ? -1 : -2;
    int suivant = ETAT_FIN;
    bool liberer = false;
    // A window that could not be shown skips the loop, and the automaton ends.
    while (montree && *life) {
        const int touche = AttendreTouche(*fenetre);
        // The wait may have ended because the parent deleted the window, so the key is not looked
        // at in that case.
        if (!*life) break;
        if (touche == T2K_KEY_ENTER || touche == VK_F6) {
            const int etat = choisir(*fenetre);
            if (etat != 0) {
                suivant = etat;
                break;
            }
        } else if (touche == VK_F1) {
            m_pStatus->SetHitKey(Key(Key::_PREV));
            m_pStatus->retour = retour;
            // Only recorded here: the tables are released further down, once the window that was
            // given them is gone.
            liberer = premierNiveau;
            suivant = premierNiveau ? ETAT_CHOIX_FILTRE : ETAT_ECRAN_SIMPLIFIE1;
            break;
        } else if (touche == VK_F3) {
            if (m_nbLignes > 0) fenetre->ChangeItemChoisi(0);
        } else if (touche == VK_F4) {
            // Rows count from 0: with 12 rows the last is 11. An empty list keeps its selection.
            if (m_nbLignes > 0) fenetre->ChangeItemChoisi(m_nbLignes - 1);
        } else if (touche == VK_F5) {
            JDD2_EcranAide();
            if (*life) fenetre->SetFocus();
        } else if (touche == VK_F7) {
            m_pStatus->SetHitKey(Key(Key::_RESTART));
            m_pStatus->retour = retour;
            if (premierNiveau) Pop(2);
            suivant = ETAT_FIN;
            break;
        } else {
            // The message loops ended.
            suivant = ETAT_FIN;
            break;
        }
    }
    if (*life) {
        m_pStatus->item = fenetre->GetItemChoisi();
        fenetre->Destroy(0);
    } else {
        // Gives up the pointer without deleting, otherwise the window would be deleted twice.
        fenetre.release(); // its parent deleted it
    }
    AttacherReponse();
    // Has to come before LibererTableaux, since the window was built on pointers into those
    // tables.
    fenetre.reset();
    if (liberer) {
        LibererTableaux();
        // Removes the sort choice from the history; the mode stays there for the menu that comes
        // next.
        Pop(1);
    }
    return suivant;
}

// Cuts the answer at its commas. Each code must be followed by one: "A,B," gives A and B, while
// "A,B" gives only A. An empty code ends the list, so "A,,B," gives A alone.
std::vector<std::string> AutomateJDDPhase2::JDD2_CodesFamilles(const std::string& reponse) {
    std::vector<std::string> codes;
    size_t debut = 0;
    for (size_t virgule = reponse.find(','); virgule != std::string::npos && virgule != debut;
         virgule = reponse.find(',', debut)) {
        codes.push_back(reponse.substr(debut, virgule - debut));
        debut = virgule + 1;
    }
    return codes;
}

std::string AutomateJDDPhase2::JDD2_TexteAide() {
    std::string texte = Expanse("@P125080-THESAU") + "\n";
    const std::string nomInterne = ZORVANE_GlobalExternalData::gObj()->getContext()->GetNomInterne();
    const std::vector<std::string> codes = JDD2_CodesFamilles(FDB_JDD().getFamilleFromVehicule(nomInterne));
    BdD_Famille base;
    // The family base is opened only when there are codes to look up, and closed below only if
    // that succeeded.
    const bool ouverte = !codes.empty() && base.open("") == 1;
    for (const std::string& code : codes) {
        std::string libelle;
        if (ouverte) base.getLibelleFamille(code, libelle, nomInterne);
        // A family without a label, or a base that did not open, shows the bare code.
        std::string etiquette = libelle.empty() ? code : Expanse(libelle);
        etiquette.erase(std::remove(etiquette.begin(), etiquette.end(), '*'), etiquette.end());
        texte += "\t" + etiquette + "\n";
    }
    if (ouverte) base.close();
    texte += "\n\n" + Phrase(124246) + "\n";
    texte += "\n" + Phrase(122418);
    for (long p : {1047L, 36366L, 120427L, 25559L})
        texte += "\n\t" + Phrase(p);
    texte += "\n";
    texte += "\n" + Phrase(122419);
    for (long p : {109047L, 109048L, 108239L})
        texte += "\n\t" + Phrase(p);
    return texte;
}

void AutomateJDDPhase2::JDD2_EcranAide() {
    const std::string titre = Phrase(90836) + " : " + Phrase(103111);
    MessageBoxT2K(nullptr, titre, "", "", JDD2_TexteAide(), "", 5, "", -1);
}

// Keeps the mode and sort in the answer as unexpanded marks.
void AutomateJDDPhase2::JDD2_MemoriserChoix() {
    m_pStatus->libelle1 = MarqueMode(m_iMode);
    m_pStatus->libelle2 = MarqueTri(m_iTri);
}

// Swapping with an empty vector gives the memory back, which clear() would not have to do. The
// waiting window is closed here too, so the destructor and the way back to the sort choice leave
// none open.
void AutomateJDDPhase2::LibererTableaux() {
    for (auto* t : {&m_tabCodes, &m_tabTextes, &m_tabEtats})
        std::vector<std::string>().swap(*t);
    for (auto* t : {&m_tabKm, &m_tabKmMin, &m_tabKmMax})
        std::vector<uint32_t>().swap(*t);
    for (auto* t : {&m_tabNbApparitions, &m_tabNbDisparitions, &m_tabAppAssoc, &m_tabDispAssoc, &m_tabApparition,
                    &m_tabVisibleSimplifie1, &m_tabVisibleSimplifie2})
        std::vector<int32_t>().swap(*t);
    m_bVisible1 = m_bVisible2 = false;
    FermerFenetreAttente();
}
