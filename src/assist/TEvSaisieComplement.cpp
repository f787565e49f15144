/*
 * Drives an entry form line by line: CreerSaisie opens a box on the current line, ValidationChamp
 * takes its text into the form's values, and SauvegarderChamps copies those into the
 * InfoComplement the form owns. The up and down arrows take the line before moving and bring the
 * Valid key in step with isSaisieComplete. The incident line holds a number beside its text: the
 * side arrows turn a pending choice, which becomes the kept one when the line is taken. The up and
 * down arrows do nothing until SetupWindow has created the list.
 */
#include "assist/TEvSaisieComplement.h"

#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "pvn/EntryForm.h"
#include "runtime/debug.h"
#include "win/winsys.h"
#include "win/winuser.h"

namespace {

constexpr int kEditId = 202;
// Longer text is cut to this size when a line is taken; the widest masks in InitChamps have the
// same 400 places.
constexpr size_t kTailleTexteMax = 400;

std::string Phrase(long number) {
    CSentenceExpander e;
    e.setTextFormat(2);
    e.concatCode(number);
    return e.getText();
}

std::string Aide(long number) {
    CSentenceExpander e;
    e.setTextFormat(2);
    e.concatCodeAndSymbol(number, '.');
    return e.getText();
}

// Where each line's text goes; the incident line keeps its choice instead (none).
using SetTexte = int (InfoComplement::*)(const std::string&);
// Indexed by the line enum, so the order must follow it: a swapped pair would still compile and
// store one line's text in another's field.
const SetTexte kTextes[TEvSaisieComplement::NB_LIGNES] = {
    &InfoComplement::SetNumDossier,
    &InfoComplement::SetOpDemParPlt,
    &InfoComplement::SetReponsePdv,
    &InfoComplement::SetPieceEchangee,
    nullptr,
    &InfoComplement::SetRemarque,
    &InfoComplement::SetNomTechnicienEmetteur,
    &InfoComplement::SetTelephone,
};

// The entry box of the form: what is typed in it also reaches the form as a key, so that the
// telephone line is taken at each key.
class TSaisieComplementEdit : public TEvFormulaireEdit {
public:
    using TEvFormulaireEdit::TEvFormulaireEdit;

    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {OnChar<&TSaisieComplementEdit::EvCharForm>()};
        return SearchTable(table, info) || TEvFormulaireEdit::Find(info);
    }

    // The base EvChar runs first, so that the box already holds the new character when the form
    // reads its text. Under another kind of parent the cast gives null and the key stays with the
    // box.
    void EvCharForm(UINT key, UINT repeat, UINT flags) {
        EvChar(key, repeat, flags);
        if (auto* form = dynamic_cast<TEvSaisieComplement*>(GetParentO())) form->OtherKeyDownEvent(key, repeat, flags);
    }
};

} // namespace

TEvSaisieComplement::TEvSaisieComplement(TWindow* mainWindow, const std::string& title, const std::string& subTitle)
    : TEvFormulaire(mainWindow, "Complément demande assistance", title, subTitle, 0),
      m_pInfoComplement(std::make_unique<InfoComplement>()) {
    // Reads m_pInfoComplement, so it has to follow the initializer that creates it. That object is
    // new here: the texts start empty and the incident line starts at 1.
    InitChamps();
    // Its Enter sends the assistance request at once.
    SetKeysAct();
}

TEvSaisieComplement::~TEvSaisieComplement() = default;

std::string TEvSaisieComplement::GetTexteIncidentResolu(int choice) {
    switch (choice) {
    case 1:
        return "1";
    case 2:
        return "2";
    default:
        return "3";
    }
}

// Adds the lines in enum order, which the other methods rely on when they use a line number as an
// index. The marks are cleared at the end, so that loaded values do not count as edits.
void TEvSaisieComplement::InitChamps() {
    const InfoComplement& info = *m_pInfoComplement;
    m_nb_champs = 0;
    AddChamp(Phrase(124250), Aide(125559), info.GetNumDossier(), std::string(7, '*'));
    CSentenceExpander operation;
    operation.setTextFormat(2);
    operation.concatCodeStarAndSymbol(124254, "", ' ');
    AddChamp(operation.getText(), Aide(125072), info.GetOpDemParPlt(), std::string(400, '*'));
    AddChamp(Phrase(125073), Aide(125074), info.GetReponsePdv(), std::string(400, '*'));
    AddChamp(Phrase(125075), Aide(125076), info.GetPieceEchangee(), std::string(400, '*'));
    AddChamp(Phrase(125077), Aide(111407), GetTexteIncidentResolu(info.GetIncidentResolu()), std::string(30, '*'));
    m_iChoixCourantIncident = info.GetIncidentResolu();
    AddChamp(Phrase(24364), Aide(115418), info.GetRemarque(), std::string(400, '*'));
    AddChamp(Phrase(109989), Aide(111797), info.GetNomTechnicienEmetteur(), std::string(50, '*'));
    AddChamp(Phrase(32405), Aide(111801), info.GetTelephone(), std::string(15, 'n'));
    m_nb_champs = NB_LIGNES;
    for (int i = 0; i < m_nb_champs; ++i)
        m_champs_modifies[i] = 0;
}

void TEvSaisieComplement::SetupWindow() {
    TEvFormulaire::SetupWindow();
    m_pListe = entryform::NewList(*this);
    entryform::KeysUntilComplete(*this, __FILE__, __LINE__);
}

int TEvSaisieComplement::Execute() {
    return entryform::Execute(*this,
                              entryform::EndingOn({T2K_KEY_ENTER, static_cast<int>(VK_F1), static_cast<int>(VK_F7)}));
}

void TEvSaisieComplement::CreerSaisie() {
    const int line = GetLigneCourante();
    if (line < 0 || line >= m_nb_champs) return;
    const bool choix = line == INCIDENT_RESOLU;
    // The pending choice starts from the kept one; -1 on a text line makes TournerChoix ignore the
    // side arrows.
    m_iChoixEnAttente = choix ? m_iChoixCourantIncident : -1;
    entryform::Entry entry = entryform::LineEntry(m_valeurs_champs[line], m_masques_champs[line]);
    m_sSaisie = entry.text;
    entry.readOnly = choix;
    entry.make = [this](const std::string& text, const TRect& where, int maxLength) {
        return new TSaisieComplementEdit(this, kEditId, text, where, maxLength, 1);
    };
    entryform::PlaceEntry(*this, m_pSaisie, entry);
}

// Takes the text of the open box, or the stored value when there is no box, and returns 1 if it
// changed. The line is marked even when the text is the same, while m_bModifie is raised only by a
// real change.
int TEvSaisieComplement::ValidationChamp(int line) {
    if (line < 0 || line >= m_nb_champs) return 0;
    std::string text = m_pSaisie ? m_pSaisie->GetText() : m_valeurs_champs[line];
    if (text.size() > kTailleTexteMax) text.resize(kTailleTexteMax);
    const int changed = text != m_valeurs_champs[line] ? 1 : 0;
    if (changed) m_valeurs_champs[line] = text;
    // The pending choice is reset just below, so taking the line a second time finds -1 here and
    // leaves the kept choice as it is.
    if (line == INCIDENT_RESOLU && m_iChoixEnAttente != -1) m_iChoixCourantIncident = m_iChoixEnAttente;
    m_iChoixEnAttente = -1;
    if (m_pListe) m_pListe->ValidationChamp(line);
    m_champs_modifies[line] = 1;
    if (changed) m_bModifie = 1;
    return changed;
}

void TEvSaisieComplement::SauvegarderChamps() {
    InfoComplement& info = *m_pInfoComplement;
    entryform::SaveChangedLines(m_bModifie, m_nb_champs, m_champs_modifies, m_valeurs_champs,
                                [&](int line, const std::string& value) {
                                    // The incident is saved as its number, not read back from the
                                    // line's text, so the null entry of kTextes is not called.
                                    if (line == INCIDENT_RESOLU)
                                        info.SetIncidentResolu(m_iChoixCourantIncident);
                                    else if (const auto texte = line < NB_LIGNES ? kTextes[line] : nullptr)
                                        (info.*texte)(value);
                                });
}

int TEvSaisieComplement::isSaisieComplete() const {
    for (int line : {NUM_DOSSIER, OP_DEM_PAR_PLT, REPONSE_PDV, INCIDENT_RESOLU, TECHNICIEN, TELEPHONE})
        if (m_valeurs_champs[line].empty()) return 0;
    return 1;
}

void TEvSaisieComplement::MajToucheValid() {
    const int complete = isSaisieComplete();
    // Both sides are reduced to booleans before comparing; when the key already shows the right
    // state, the bar is not redrawn.
    if ((IsValidVisible() != 0) == (complete != 0)) return;
    affichageValid(complete);
    refreshKeys();
}

void TEvSaisieComplement::ValiderLigne() {
    ValidationChamp(GetLigneCourante());
    MajToucheValid();
}

void TEvSaisieComplement::ToucheFonctionEvent(int key) {
    if (key == static_cast<int>(VK_F1) || key == static_cast<int>(VK_F7))
        SauvegarderChamps();
    else if (key == static_cast<int>(VK_F8))
        PrintFormulaire();
}

void TEvSaisieComplement::ValidEvent() {
    if (!isSaisieComplete()) return;
    // Taken before the save, so that text still in the box reaches the InfoComplement.
    ValidationChamp(GetLigneCourante());
    SauvegarderChamps();
    m_iChoixEnAttente = -1;
    entryform::MoveLine(*this, m_pListe, VK_DOWN);
}

void TEvSaisieComplement::OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) {
    TEvFormulaire::OtherKeyDownEvent(key, repeat, flags);
    // The telephone is the last line and the down arrow cannot leave it. Taking it at each key
    // lets the Valid key appear with the first character typed, once the other required lines are
    // filled.
    if (GetLigneCourante() == TELEPHONE) ValiderLigne();
}

void TEvSaisieComplement::FlecheHauteDownEvent(int) {
    const int line = GetLigneCourante();
    if (line < 1 || line >= m_nb_champs || !m_pListe) return;
    ValiderLigne();
    entryform::MoveLine(*this, m_pListe, VK_UP);
}

void TEvSaisieComplement::FlecheBasseDownEvent(int) {
    const int line = GetLigneCourante();
    if (line < 0 || line >= m_nb_champs - 1 || !m_pListe) return;
    ValiderLigne();
    entryform::MoveLine(*this, m_pListe, VK_DOWN);
}

void TEvSaisieComplement::FlecheDroiteDownEvent(int) { TournerChoix(true); }

void TEvSaisieComplement::FlecheGaucheDownEvent(int) { TournerChoix(false); }

void TEvSaisieComplement::TournerChoix(bool suivant) {
    if (GetLigneCourante() != INCIDENT_RESOLU || m_iChoixEnAttente == -1) return;
    // Going back adds 2 modulo 3 instead of subtracting 1, which keeps the result within 1 to 3:
    // from 1, 2 % 3 + 1 = 3; from 2, 3 % 3 + 1 = 1. Going on, 3 gives 3 % 3 + 1 = 1.
    m_iChoixEnAttente = suivant ? m_iChoixEnAttente % 3 + 1 : (m_iChoixEnAttente + 1) % 3 + 1;
    if (m_pSaisie) m_pSaisie->SetText(GetTexteIncidentResolu(m_iChoixEnAttente));
}
