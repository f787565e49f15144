/*
 * Fills an InfoClient through an eight-row entry form. ValeursDepuisInfoClient loads the rows,
 * CreerSaisie opens a box on the current one, ValiderChamp takes what the box holds, and
 * MajInfoClient writes the rows back. SECURITE, PANNE and RESULTAT are choices: each keeps a
 * number beside its text, and m_iChoixCourant holds the one being turned, or -1 when there is
 * none. The up and down arrows take the row before moving. Enter, F1 and F7 take it before saving,
 * but Enter is refused while a row is empty.
 */
#include "assist/TEvSaisieIdClient.h"

#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "pvn/EntryForm.h"
#include "runtime/debug.h"
#include "win/winsys.h"
#include "win/winuser.h"
#include "winlib/textwindow.h"

#include <vector>

namespace {

constexpr int kTailleTexte = 120;

struct Ligne {
    long libelle;
    std::vector<long> aides;
    // Where the row's text goes; the choice rows keep their choice instead (none).
    void (InfoClient::*texte)(const std::string&);
};

// The row constants index this table, so its order must follow them. A null setter marks the three
// choice rows, which MajInfoClient saves as numbers. Several help numbers give as many lines of
// help, joined by Aide.
const Ligne kLignes[TEvSaisieIdClient::kNbLignes] = {
    {21939, {111413}, nullptr},
    {16600, {111391, 111400, 111401}, nullptr},
    {125070, {111387, 115416}, &InfoClient::SetConstatation},
    {125071, {111408, 111409, 115416}, &InfoClient::SetDiagnosticCause},
    {111412, {111386}, &InfoClient::SetRemedeIntervention},
    {111416, {111407}, nullptr},
    {24364, {115418}, &InfoClient::SetRemarque},
    {54121, {115427}, &InfoClient::SetDateDebGarantie},
};

std::string Phrase(long number) {
    std::string text = GetDicoPhrase(number);
    strip_etoiles_and_capitalize(text);
    return text;
}

std::string Aide(const std::vector<long>& phrases) {
    std::string text;
    for (size_t i = 0; i < phrases.size(); ++i) {
        if (i) text += "\n";
        text += Phrase(phrases[i]);
    }
    return text;
}

std::string OuiNon(int value) { return value ? "1" : "0"; }

// A number outside 1 to 3 is shown as 3: 0 gives "3", 2 gives "2".
std::string Resultat(int value) { return value >= 1 && value <= 3 ? std::to_string(value) : "3"; }

// A missing date gets a default, so the date row starts with a value and PremiereLigneVide does
// not stop on it.
std::string DateAffichee(const std::string& date) { return date.empty() ? "31121900" : date; }

} // namespace

std::string TEvSaisieIdClient::LibelleLigne(int row, const std::string& dico) {
    if (row < 0 || row >= kNbLignes) return std::string();
    std::string text = GetDicoPhrase(kLignes[row].libelle, dico);
    strip_etoiles_and_capitalize(text);
    return text;
}

TEvSaisieIdClient::TEvSaisieIdClient(TWindow* parent, const std::string& title, const std::string& subtitle)
    : TEvFormulaire(parent, Phrase(111398), title, subtitle, 0), m_pInfoClient(std::make_unique<InfoClient>()) {
    CreerChamps();
    // Its Enter stores the customer, and in an assistance request sends the request at once.
    SetKeysAct();
}

TEvSaisieIdClient::~TEvSaisieIdClient() = default;

void TEvSaisieIdClient::CreerChamps() {
    m_nb_champs = 0;
    const std::string texte(kTailleTexte, '*');
    for (int i = 0; i < kNbLignes; ++i)
        AddChamp(Phrase(kLignes[i].libelle), Aide(kLignes[i].aides), "", i == DATE_GARANTIE ? "nnnnnnnn" : texte);
    ValeursDepuisInfoClient();
}

// Loads each choice both as a number and as text, so that the two agree. The marks are cleared
// last, because loaded values are not edits. Whatever the rows held before is replaced.
void TEvSaisieIdClient::ValeursDepuisInfoClient() {
    const InfoClient& info = *m_pInfoClient;
    m_iSecurite = info.GetSecurite();
    m_iPanne = info.GetPanne();
    m_iResultat = info.GetResultat();
    m_valeurs_champs[SECURITE] = OuiNon(m_iSecurite);
    m_valeurs_champs[PANNE] = OuiNon(m_iPanne);
    m_valeurs_champs[CONSTATATION] = info.GetConstatation();
    m_valeurs_champs[CAUSE] = info.GetDiagnosticCause();
    m_valeurs_champs[REMEDE] = info.GetRemedeIntervention();
    m_valeurs_champs[RESULTAT] = Resultat(m_iResultat);
    m_valeurs_champs[REMARQUE] = info.GetRemarque();
    m_valeurs_champs[DATE_GARANTIE] = DateAffichee(info.GetDateDebGarantie());
    for (int i = 0; i < kNbLignes; ++i)
        m_champs_modifies[i] = 0;
    m_bModifie = 0;
}

std::string TEvSaisieIdClient::GetLibelle(int row) const { return TEvFormulaire::GetLibelle(row); }

void TEvSaisieIdClient::SetLibelle(int row, const std::string& text) {
    if (row < 0 || row >= m_nb_champs) return;
    m_noms_champs[row] = text;
    // There is no list before SetupWindow; a label set earlier is just kept in m_noms_champs.
    if (m_pListe) m_pListe->Invalidate(true);
}

void TEvSaisieIdClient::SetupWindow() {
    TEvFormulaire::SetupWindow();
    // The callers preset the client information after construction: the rows show it.
    ValeursDepuisInfoClient();
    m_pListe = entryform::NewList(*this);
    entryform::KeysUntilComplete(*this, __FILE__, __LINE__);
    // Enter stays on the bar: on a form not yet whole it says which row is wanted.
    affichageValid(1);
    refreshKeys();
}

int TEvSaisieIdClient::Execute() {
    // Cleared first, so that an Enter accepted in an earlier run cannot end this one. ValidEvent
    // sets it once no row is empty; a refused Enter therefore leaves the loop running, while F1
    // and F7 end it either way.
    m_bValide = false;
    entryform::Run run;
    run.ends = [this](int key) {
        return key == static_cast<int>(VK_F1) || key == static_cast<int>(VK_F7) || (key == T2K_KEY_ENTER && m_bValide);
    };
    return entryform::Execute(*this, run);
}

void TEvSaisieIdClient::CreerSaisie() {
    DebugStream::acqFlux("TEvSaisieIdClient") << "TEvSaisieIdClient::CreerSaisie" << std::endl;
    const int row = GetLigneCourante();
    if (row < 0 || row >= m_nb_champs) return;
    switch (row) {
    case SECURITE:
        m_iChoixCourant = m_iSecurite ? 1 : 0;
        break;
    case PANNE:
        m_iChoixCourant = m_iPanne ? 1 : 0;
        break;
    case RESULTAT:
        m_iChoixCourant = m_iResultat;
        break;
    default:
        m_iChoixCourant = -1;
        break;
    }
    entryform::Entry entry = entryform::LineEntry(m_valeurs_champs[row], m_masques_champs[row]);
    m_sSaisie = entry.text;
    entry.context = "THESAU";
    // Anything but -1 means a choice row: its box takes no typing and changes with the side
    // arrows.
    entry.readOnly = m_iChoixCourant != -1;
    entryform::PlaceEntry(*this, m_pSaisie, entry);
}

// Takes the row and returns 1 if its text changed; raising m_bModifie is left to the caller. On a
// choice row m_iChoixCourant must hold the choice: with -1, SECURITE and PANNE would turn to 0 and
// RESULTAT to -1.
int TEvSaisieIdClient::ValiderChamp(int row) {
    if (row < 0 || row >= m_nb_champs) return 0;
    std::string text = m_pSaisie ? m_pSaisie->GetText() : m_valeurs_champs[row];
    if (text.size() > static_cast<size_t>(kTailleTexte)) text.resize(kTailleTexte);
    const int changed = text != m_valeurs_champs[row] ? 1 : 0;
    if (changed) m_valeurs_champs[row] = text;
    if (row == SECURITE) m_iSecurite = m_iChoixCourant == 1;
    if (row == PANNE) m_iPanne = m_iChoixCourant == 1;
    if (row == RESULTAT) m_iResultat = m_iChoixCourant;
    // The choice in hand is used up here; CreerSaisie sets it again from the kept number when a
    // box is opened.
    m_iChoixCourant = -1;
    if (m_pListe) m_pListe->ValidationChamp(row);
    m_champs_modifies[row] = 1;
    return changed;
}

void TEvSaisieIdClient::MajInfoClient() {
    InfoClient& info = *m_pInfoClient;
    entryform::SaveChangedLines(m_bModifie, m_nb_champs, m_champs_modifies, m_valeurs_champs,
                                [&](int row, const std::string& value) {
                                    if (row == SECURITE)
                                        info.SetSecurite(m_iSecurite);
                                    else if (row == PANNE)
                                        info.SetPanne(m_iPanne);
                                    else if (row == RESULTAT)
                                        info.SetResultat(m_iResultat);
                                    else if (const auto texte = row < kNbLignes ? kLignes[row].texte : nullptr)
                                        (info.*texte)(value);
                                });
}

// Looks at the stored values, so the row being typed has to be taken beforehand. Every row counts,
// the remark included; the result is the first empty one from the top, or -1.
int TEvSaisieIdClient::PremiereLigneVide() const {
    for (int i = 0; i < m_nb_champs; ++i)
        if (m_valeurs_champs[i].empty()) return i;
    return -1;
}

void TEvSaisieIdClient::QuitterLigne(int row) {
    if (ValiderChamp(row)) m_bModifie = 1;
    m_iChoixCourant = -1;
}

void TEvSaisieIdClient::FlecheHauteDownEvent(int) {
    const int row = GetLigneCourante();
    if (row == 0 || !m_pListe) return;
    QuitterLigne(row);
    if (row == DATE_GARANTIE) {
        std::string& date = m_valeurs_champs[DATE_GARANTIE];
        // Leaving the date upwards puts slashes in it: "01022020" becomes "01/02/2020". A text
        // that is not 8 characters long is replaced by the default date.
        if (!date.empty() && date.size() == 8)
            date = date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4);
        else
            date = "31/12/1900";
        m_pListe->ValidationChamp(DATE_GARANTIE);
    }
    entryform::MoveLine(*this, m_pListe, VK_UP);
}

void TEvSaisieIdClient::FlecheBasseDownEvent(int) {
    const int row = GetLigneCourante();
    if (row >= m_nb_champs - 1 || !m_pListe) return;
    QuitterLigne(row);
    if (row == REMARQUE) {
        std::string& date = m_valeurs_champs[DATE_GARANTIE];
        // Coming down to the date takes the slashes out again, to suit its mask of eight places.
        // "01/02/2020" loses index 2 and gives "0102/2020", then loses index 4 and gives
        // "01022020"; the second index allows for the first removal. This is done before the move
        // to the date row.
        if (!date.empty() && date.find('/') != std::string::npos) {
            if (date.size() > 2) date.erase(2, 1);
            if (date.size() > 4) date.erase(4, 1);
        }
        m_pListe->ValidationChamp(DATE_GARANTIE);
    }
    entryform::MoveLine(*this, m_pListe, VK_DOWN);
}

// Changes the box alone; the row's stored text follows when ValiderChamp reads the box.
void TEvSaisieIdClient::AfficherChoix(int value) {
    if (m_pSaisie) m_pSaisie->SetText(std::to_string(value));
}

// The two-way rows flip between 0 and 1 whichever arrow is pressed. The result goes round 1 to 3:
// right from 3 gives 3 % 3 + 1 = 1, left from 1 gives 2 % 3 + 1 = 3. On other rows nothing
// happens.
void TEvSaisieIdClient::TournerChoix(bool suivant) {
    const int row = GetLigneCourante();
    if (row == SECURITE || row == PANNE)
        m_iChoixCourant = m_iChoixCourant == 1 ? 0 : 1;
    else if (row == RESULTAT)
        m_iChoixCourant = suivant ? m_iChoixCourant % 3 + 1 : (m_iChoixCourant + 1) % 3 + 1;
    else
        return;
    AfficherChoix(m_iChoixCourant);
}

void TEvSaisieIdClient::FlecheDroiteDownEvent(int) { TournerChoix(true); }

void TEvSaisieIdClient::FlecheGaucheDownEvent(int) { TournerChoix(false); }

void TEvSaisieIdClient::ValidEvent() {
    // The row being typed is taken first: what was typed stays, whatever comes of the key.
    PrendreLigneCourante();
    if (const int vide = PremiereLigneVide(); vide >= 0) {
        // Refused: the technician reads which row is wanted, and the form stays as it was.
        auto life = LifeToken();
        MessageBoxT2K(
            this, "", "", "",
            OurPhrase(999219, "Le formulaire n'est pas validé : la ligne « * » est à remplir", GetLibelle(vide)) + ".",
            "", 4, "", -1);
        // The form may have been destroyed while the message was up. The token outlives it, so it
        // is tested before any member is touched.
        if (!*life) return;
        // Taking the row has reset m_iChoixCourant to -1. Opening the box again restores it from
        // the kept number, so the side arrows go on from the right choice.
        CreerSaisie();
        CreerAide();
        return;
    }
    MajInfoClient();
    m_iChoixCourant = -1;
    // Set only after the save, so when Execute ends on Enter the InfoClient is already up to date.
    m_bValide = true;
    entryform::MoveLine(*this, m_pListe, VK_DOWN);
}

void TEvSaisieIdClient::PrendreLigneCourante() {
    const int row = GetLigneCourante();
    if (row < 0 || row >= m_nb_champs) return;
    // A choice row without its entry has no choice in hand: what it keeps stands.
    if (m_iChoixCourant == -1 && (row == SECURITE || row == PANNE || row == RESULTAT)) return;
    if (ValiderChamp(row)) m_bModifie = 1;
}

void TEvSaisieIdClient::ToucheFonctionEvent(int key) {
    // Empty rows are not looked for here, so a form that is partly filled can be kept and left
    // with these keys.
    if (key == static_cast<int>(VK_F1) || key == static_cast<int>(VK_F7)) {
        // The row being typed is kept with the others, as if it had been left.
        PrendreLigneCourante();
        MajInfoClient();
    } else if (key == static_cast<int>(VK_F8)) {
        PrintFormulaire();
    }
}
