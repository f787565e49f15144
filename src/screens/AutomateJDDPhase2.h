#pragma once
// The display of a fault journal of the second layout: the technician chooses a mode (simplified
// or expert) and a sort (by family, by mileage or, in expert mode, by event); the events are
// sorted and paired, then shown in the phase-2 journal window, and the frozen context values of
// one event can be opened from there. The choices go back into the answer of the display card.
//
// The sorts, the pairing and the row choices work in place on the journal held by the card's
// request, within its event count and its array (a count above the array is taken as the
// array's length); fault codes are read on at most their five bytes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IdCard;
class JDD_Data;
class StatusAfficherJDD;
class TEvMainWindow;
class TJDDWindowPhase2;
class TStandardTextWindow;
class TWindow;

class AutomateJDDPhase2 {
public:
    // States of execute.
    enum {
        ETAT_CHOIX_MODE = 1,
        ETAT_CHOIX_FILTRE = 2,
        ETAT_TRI = 3,
        ETAT_ECRAN_EXPERT = 4,
        ETAT_ECRAN_SIMPLIFIE1 = 5,
        ETAT_ECRAN_SIMPLIFIE2 = 6,
        ETAT_FIN = 7,
    };
    // Display modes and sorts.
    enum { MODE_AUCUN = 0, MODE_SIMPLIFIE = 1, MODE_EXPERT = 2 };
    enum { TRI_AUCUN = 0, TRI_FAMILLE = 1, TRI_KM = 2, TRI_EVNT = 3 };
    // The initial lowest mileage of an event's group.
    static constexpr uint32_t KM_MIN_INITIAL = 9999999;

    AutomateJDDPhase2(TEvMainWindow* mainWindow, IdCard* card, const std::string& title);
    ~AutomateJDDPhase2();
    AutomateJDDPhase2(const AutomateJDDPhase2&) = delete;
    AutomateJDDPhase2& operator=(const AutomateJDDPhase2&) = delete;

    // Runs the screens from the mode choice to the end, then leaves the answer in the card.
    void execute();

    // --- Screens, each answering the next state ---
    int DisplayJDDPhase2_ChoixMode();
    int DisplayJDDPhase2_ChoixFiltre();
    int DisplayJDDPhase2_TriDefaut();
    int DisplayJDDPhase2_EcranFinal();
    int DisplayJDDPhase2_EcranExpert();
    int DisplayJDDPhase2_EcranSimplifie1();
    int DisplayJDDPhase2_EcranSimplifie2();
    // The help box of the journal screens (F5).
    void JDD2_EcranAide();
    // The help box's text: the vehicle's ECU families and the codes of the key position and of the
    // generator; the context page of an event shows it too.
    static std::string JDD2_TexteAide();
    // The family codes of the fault database's answer: each code that a "," follows, up to the
    // first empty one; a last code without its "," is not listed.
    static std::vector<std::string> JDD2_CodesFamilles(const std::string& reponse);
    // The mode and the sort chosen, as phrase markup, into the answer.
    void JDD2_MemoriserChoix();
    // Frees every array and the wait window.
    void LibererTableaux();

    // --- Sorting, pairing and the rows of the simplified screens ---
    void JDD2_TriParFamille(JDD_Data* journal);
    void JDD2_TriParKm(JDD_Data* journal);
    // Also shortens the journal: events without a code leave it.
    void JDD2_TriParEvnt(JDD_Data* journal);
    void JDD2_Appariement(JDD_Data* journal, int mode);
    void JDD2_VisibiliteSimplifie1(JDD_Data* journal, int mode);
    void JDD2_VisibiliteSimplifie2(JDD_Data* journal, const std::string& code);
    // The rows of simplified screen 1 or 2; the event count for another screen or when the
    // screen's rows are not chosen.
    int JDD2_GetNbPaires(int ecran) const;

    // The answer being built (tests).
    StatusAfficherJDD* GetStatus() const { return m_pStatus; }
    // The current mode and sort (tests).
    int GetMode() const { return m_iMode; }
    int GetTri() const { return m_iTri; }
    void SetMode(int mode) { m_iMode = mode; }
    void SetTri(int tri) { m_iTri = tri; }

    // --- Fields ---
    TEvMainWindow* m_pMainWindow;
    IdCard* m_pCard;
    StatusAfficherJDD* m_pStatus = nullptr;
    TStandardTextWindow* m_pFenetreAttente = nullptr;
    std::string m_strTitre;
    std::string m_strSousTitre;
    std::string m_strTitreFiltre;
    int32_t m_nbEvenements = 0;
    int32_t m_nbLignes = 0;
    std::string m_strJddPlein;
    std::string m_strKmTotal;
    std::vector<std::string> m_tabCodes;
    std::vector<std::string> m_tabTextes;
    std::vector<std::string> m_tabEtats;
    std::vector<uint32_t> m_tabKm;
    std::vector<uint32_t> m_tabKmMin;
    std::vector<uint32_t> m_tabKmMax;
    std::vector<int32_t> m_tabNbApparitions;
    std::vector<int32_t> m_tabNbDisparitions;
    std::vector<int32_t> m_tabAppAssoc;
    std::vector<int32_t> m_tabDispAssoc;
    std::vector<int32_t> m_tabApparition;
    std::vector<int32_t> m_tabVisibleSimplifie1;
    std::vector<int32_t> m_tabVisibleSimplifie2;
    // Whether each visibility array exists (an empty journal gives empty arrays that exist).
    bool m_bVisible1 = false;
    bool m_bVisible2 = false;
    int32_t m_iSelectionSimplifie1 = 0;

private:
    JDD_Data* Journal() const;
    // Hands the answer to the card (once; afterwards the card holds it and it is updated there).
    void AttacherReponse();
    // Creates and shows the phase-2 window for a screen, with the row visibility given.
    std::unique_ptr<TJDDWindowPhase2> OuvrirFenetre(const int32_t* visibles);
    // Waits for a key of the journal screen that the automaton handles; 27 when the loops end.
    int AttendreTouche(TJDDWindowPhase2& fenetre);
    // The keys of a journal screen until one leaves it, then the window closed and the answer
    // attached; answers the next state. Enter and F6 go to `choisir` (the next state, 0 to stay);
    // F1 goes back: from a first-level screen (expert, first simplified) to the filter choice with
    // the tables freed, from the second simplified screen to the first; F3 and F4 go to the first
    // and the last line; F5 shows the help; F7 ends.
    int ParcourirEcran(std::unique_ptr<TJDDWindowPhase2> fenetre, const std::shared_ptr<const bool>& life, bool montree,
                       bool premierNiveau, const std::function<int(TJDDWindowPhase2&)>& choisir);
    // The context display of an event from a screen; answers the next state, 0 to stay.
    int AfficherContextes(TJDDWindowPhase2& fenetre, int ligne, int evenement, bool expert);
    void FermerFenetreAttente();

    std::unique_ptr<StatusAfficherJDD> m_pStatusPropre; // the answer until the card holds it
    int m_iMode = MODE_AUCUN;
    int m_iTri = TRI_AUCUN;
};
