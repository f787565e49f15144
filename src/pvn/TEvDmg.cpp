/*
 * Edits a list of damage codes whose last row is the entry row, with the codes in the rows above.
 * A code is held in the name of its row, not in its value, so m_nb_champs - 1 is both the number
 * of codes and the index of the entry row. Enter turns the entry row into a code row and adds a
 * new entry row below; F6 shifts the rows up over the deleted one. F3 copies the codes to
 * m_tabDommages, which the caller reads after Execute. The row arrays, m_nb_champs and the list
 * window must change together.
 */
#include "pvn/TEvDmg.h"

#include "forms/t2kwindow.h"
#include "phrases/phrases.h"
#include "pvn/EntryForm.h"
#include "runtime/debug.h"
#include "win/winsys.h"
#include "win/winuser.h"
#include "winlib/textwindow.h"

namespace {

const std::string kMasque(TEvSaisieDamage::kLongueurCode, 'C');

std::string LibelleSaisie() { return GetDicoPhrase(128148); }

// A text of ours with its French text when the dictionary has none; its '*' replaced by `star`.
std::string Message(long number, const char* french, const std::string& star = "") {
    return OurPhrase(number, french, star) + ".";
}

} // namespace

TEvSaisieDamage::TEvSaisieDamage(TWindow* parent, const std::string& title, const std::string& subtitle,
                                 std::vector<std::string> codes)
    : TEvFormulaireTitre(parent, GetDicoPhrase(127878), title, subtitle) {
    affichagePrev(1);
    affichageRestart(__FILE__, __LINE__, 1, 1);
    affichagePrint(1);
    affichageValid(1);
    setFKey(2, 30, 1);
    setFKey(kToucheSupprimer, 25, 1);
    // Must follow the set-up of the F6 key, whose visibility it decides from the number of codes,
    // and come before refreshKeys.
    InitListe(codes);
    refreshKeys();
}

TEvSaisieDamage::~TEvSaisieDamage() = default;

void TEvSaisieDamage::InitListe(const std::vector<std::string>& codes) {
    m_nb_champs = 0;
    CSentenceExpander aide;
    aide.setTextFormat(2);
    aide.concatCodeStarAndSymbol(127879, "", '.');
    aide.goToLine(1);
    // The key that validates, named as the key bar names it.
    aide.concatCodeStarAndSymbol(127880, KeyLabelText(kLabelEnterKey), '.');
    aide.goToLine(1);
    aide.concatCodeStarAndSymbol(127881, "F3", '.');
    // Kept in a member because the entry rows added later need the same help.
    m_sAide = aide.getText();
    // The rows beyond the form's capacity are not taken: the entry row always has its place.
    int taken = 0;
    for (const std::string& code : codes) {
        if (taken == kMaxDommages) {
            DebugStream::acqFlux("TEvSaisieDamage")
                << "TEvSaisieDamage: codes au-delà de " << kMaxDommages << " ignorés\n";
            break;
        }
        AddChamp(code, m_sAide, "", kMasque);
        ++taken;
    }
    // Without codes the entry row is the only row, and F6 cannot delete it.
    setKeyVisible(kToucheSupprimer, taken > 0 ? 1 : 0);
    AddChamp(LibelleSaisie(), m_sAide, "", kMasque);
}

void TEvSaisieDamage::SetupWindow() {
    TEvFormulaireTitre::SetupWindow();
    const bool droiteAGauche = LEXA_GlobalExternalData::gObj()->getBidi() != 0;
    m_pListeSimple = new TEvFormulaireListSimple(this, kListId, GetRectListe(), droiteAGauche);
    // Both pointers name one list: the shared form code works through m_pListe, while adding and
    // deleting rows needs the derived type.
    m_pListe = m_pListeSimple;
    m_pListe->Create();
}

void TEvSaisieDamage::CreerSaisie() {
    const int row = GetLigneCourante();
    if (row < 0 || row >= m_nb_champs) return;
    // The entry row opens empty; a code row holds its code.
    const bool ligneSaisie = row == m_nb_champs - 1;
    entryform::Entry entry =
        entryform::LineEntry(ligneSaisie ? std::string() : m_noms_champs[row], m_masques_champs[row]);
    // A full form takes no more codes: its entry row takes no typing either.
    entry.readOnly = ligneSaisie && m_nb_champs >= kMaxChamps;
    entryform::PlaceEntry(*this, m_pSaisie, entry);
}

// Writes at the given index without a range check: the caller must make sure that row is below
// kMaxChamps.
void TEvSaisieDamage::AjouteLigneSaisie(int row) {
    m_noms_champs[row] = LibelleSaisie();
    m_aides_champs[row] = m_sAide;
    m_valeurs_champs[row].clear();
    m_masques_champs[row] = kMasque;
    m_champs_modifies[row] = 0;
}

// Takes the text as a new code on the entry row only. A code row accepts no change: a different
// text there is refused, an empty or equal one is ignored. The result is 1 in each case, so it
// does not tell whether a code was taken.
int TEvSaisieDamage::ValidationChamp(int row) {
    auto life = LifeToken();
    std::string text = m_pSaisie ? m_pSaisie->GetText() : std::string();
    if (text.size() > static_cast<size_t>(kLongueurCode)) text.resize(kLongueurCode);
    const bool ligneSaisie = row == m_nb_champs - 1;
    const bool refuse = text.find_first_of(",;. ?!") != std::string::npos;
    // A full form refuses the code as it refuses a forbidden character.
    const bool plein = m_nb_champs >= kMaxChamps;
    if (!text.empty() && ligneSaisie && !refuse && !plein) {
        m_noms_champs[row] = text;
        m_champs_modifies[row] = 1;
        // With three codes the entry row is 3 and m_nb_champs is 4: the typed code becomes the
        // name of row 3, row 4 becomes the entry row, and the count goes to 5.
        AjouteLigneSaisie(row + 1);
        ++m_nb_champs;
        if (m_pListeSimple) m_pListeSimple->InsertString(row + 1);
    } else if (ligneSaisie && plein) {
        // Reached with an empty box too, so Enter on the entry row of a full form always gives
        // this message.
        Refuse(Message(998642, "La liste des dommages est complète : * codes au plus", std::to_string(kMaxDommages)));
    } else if (ligneSaisie && refuse) {
        Refuse(Message(998641, "Le code * n'est pas pris : un code ne contient ni espace ni , ; . ? !", text));
    } else if (!ligneSaisie && row >= 0 && row < m_nb_champs && !text.empty() && text != m_noms_champs[row]) {
        Refuse(Message(998643, "Un code saisi ne se modifie pas : supprimez-le avec F6 puis saisissez-le de nouveau"));
    }
    // Refuse opens a message box, during which the form may be destroyed; no member may be touched
    // after that.
    if (!*life) return 1;
    if (!IsToucheSupprimerVisible()) AfficheToucheSupprimer(true);
    return 1;
}

// What was typed and not taken is said; the box then shows the row as it stands.
void TEvSaisieDamage::Refuse(const std::string& message) {
    auto life = LifeToken();
    MessageBoxT2K(this, "", "", "", message, "", 4, "", -1);
    if (!*life) return;
    // Rebuilding the box drops the refused text: the entry row becomes empty and a code row shows
    // its code again.
    CreerSaisie();
    CreerAide();
}

void TEvSaisieDamage::AfficheToucheSupprimer(bool visible) {
    setKeyVisible(kToucheSupprimer, visible ? 1 : 0);
    refreshKeys();
}

void TEvSaisieDamage::MajToucheSupprimer() {
    const bool visible = GetLigneCourante() != m_nb_champs - 1;
    // The key bar is refreshed only when the state changes.
    if (visible != IsToucheSupprimerVisible()) AfficheToucheSupprimer(visible);
}

void TEvSaisieDamage::ValidEvent() {
    auto life = LifeToken();
    ValidationChamp(GetLigneCourante());
    if (!*life) return;
    // After a code is taken the current row is a code row, so this moves to the new entry row.
    // After a refusal on the entry row there is no row below, and the cursor stays.
    if (GetLigneCourante() < m_nb_champs) FlecheBasseDownEvent(1);
}

// A code typed on the entry row is taken, as Enter takes it, before the cursor leaves the row; the
// code rows cannot be edited.
void TEvSaisieDamage::GardeSaisie() {
    const int row = GetLigneCourante();
    if (m_pSaisie && row == m_nb_champs - 1 && !m_pSaisie->GetText().empty()) ValidationChamp(row);
}

void TEvSaisieDamage::FlecheHauteDownEvent(int) {
    if (m_pListe && GetLigneCourante() > 0) {
        auto life = LifeToken();
        // Must come before the move, which takes the box to another row. A refused code does not
        // stop the move.
        GardeSaisie();
        if (!*life) return;
        entryform::MoveLine(*this, m_pListe, VK_UP);
    }
    if (!IsToucheSupprimerVisible()) AfficheToucheSupprimer(true);
}

void TEvSaisieDamage::FlecheBasseDownEvent(int) {
    // The entry row has nothing below it, so the cursor never leaves it this way and no typed code
    // has to be kept here.
    if (m_pListe && GetLigneCourante() < m_nb_champs - 1) {
        entryform::MoveLine(*this, m_pListe, VK_DOWN);
    }
    MajToucheSupprimer();
}

void TEvSaisieDamage::FlecheDroiteDownEvent(int) {}
void TEvSaisieDamage::FlecheGaucheDownEvent(int) {}

void TEvSaisieDamage::OtherKeyDownEvent(UINT key, UINT, UINT) {
    if (key == VK_ESCAPE) {
        // Escape undoes the typing by filling the box again from the row.
        CreerSaisie();
        CreerAide();
    }
    MajToucheSupprimer();
}

void TEvSaisieDamage::ToucheFonctionEvent(int key) {
    auto life = LifeToken();
    switch (key) {
    case VK_F3:
        ValiderListe();
        break;
    case VK_F6:
        SupprimerDommage();
        break;
    case VK_F7:
        // Nothing to save; not confirmed, the key is dropped and the form stays.
        if (!confirmGetBack()) {
            if (*life) getKey();
        }
        break;
    case VK_F8:
        PrintFormulaire();
        break;
    default:
        break;
    }
    // F6 may have brought the cursor to the entry row, so the key is checked again, provided the
    // form still exists.
    if (*life) MajToucheSupprimer();
}

void TEvSaisieDamage::ValiderListe() {
    // The bound leaves out the entry row, whose name is a label and not a code.
    for (int i = 0; i < m_nb_champs - 1; ++i)
        m_tabDommages.push_back(m_noms_champs[i]);
}

void TEvSaisieDamage::SupprimerDommage() {
    const int row = GetLigneCourante();
    // The entry row cannot be deleted, which also guarantees that row + 1 exists below.
    if (row < 0 || row >= m_nb_champs - 1) return;
    // Done while the row still exists, so that the deleted row is not the current one.
    if (m_pListe) m_pListe->SetCurrent(row + 1);
    // Deleting B from A, B, C and the entry row copies C to row 1 and the entry row to row 2; row
    // 3 is then cleared. The values are not moved, as this form leaves them empty.
    for (int i = row; i < m_nb_champs - 1; ++i) {
        m_noms_champs[i] = m_noms_champs[i + 1];
        m_masques_champs[i] = m_masques_champs[i + 1];
        m_aides_champs[i] = m_aides_champs[i + 1];
        m_champs_modifies[i] = m_champs_modifies[i + 1];
    }
    --m_nb_champs;
    m_noms_champs[m_nb_champs].clear();
    m_masques_champs[m_nb_champs].clear();
    m_aides_champs[m_nb_champs].clear();
    m_champs_modifies[m_nb_champs] = 0;
    if (m_pListeSimple) m_pListeSimple->DeleteString(row);
    CreerSaisie();
    CreerAide();
    // When the last code of the list was deleted, the cursor is now on the entry row, where F6
    // does not apply.
    if (GetLigneCourante() == m_nb_champs - 1 && IsToucheSupprimerVisible()) AfficheToucheSupprimer(false);
}

int TEvSaisieDamage::Execute() {
    entryform::Run run =
        entryform::EndingOn({static_cast<int>(VK_F1), static_cast<int>(VK_F3), static_cast<int>(VK_F7)});
    run.lastKeyRead = true;
    return entryform::Execute(*this, run);
}
