/*
 * Shows the stored recordings as a selection list and offers keys according to the selected entry.
 * initCRData writes one line per file and keeps, at the same index, whether the file name could be
 * read. GetValidite and setTouches look up that flag, so list positions and flags must stay
 * aligned.
 */
#include "measure/TEvMemoMPM.h"

#include "base/DebugPrintf.h"
#include "measure/CGestionMPM.h"
#include "phrases/phrases.h"

namespace {
std::string Phrase(long numero) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCode(numero);
    return expander.getText();
}

// Our label of a recording that a stop cut.
std::string Interrompu() {
    // The fallback keeps a cut recording marked when the dictionary returns no text for the
    // phrase.
    std::string texte = GetDicoPhrase(998662);
    return texte.empty() ? std::string("Enregistrement interrompu") : texte;
}
} // namespace

TEvMemoMPM::TEvMemoMPM(TWindow* parent, const std::string& titre, const std::string& sousTitre)
    : KeysFollowSelection(parent, titre, sousTitre, "") {
    affichagePrevOut(1);
}

TEvMemoMPM::~TEvMemoMPM() = default;

bool TEvMemoMPM::Find(TEventInfo& info) { return TT2KSelectionMemoWindow::Find(info); }

void TEvMemoMPM::initCRData(const std::vector<std::string>& fichiers) {
    const int n = static_cast<int>(fichiers.size());
    DebugPrintf("pFileList->GetItemsInContainer() = %d\n", n);
    if (n < 1) {
        // The placeholder still needs one list line; the flag set below keeps setTouches from
        // treating it as a recording.
        Set_nb_item(1);
        SetItemNoItem();
        SetAucuneMemorisation();
        return;
    }
    Set_nb_item(n);
    m_pnValidite = std::make_unique<int32_t[]>(static_cast<size_t>(n));
    m_nValidite = n;
    for (int i = 0; i < n; ++i) {
        const std::string& l_sFileEdit = fichiers[static_cast<size_t>(i)];
        std::string l_strDate, l_strHeure, l_strVeh, l_strVIN, l_strECU;
        const int valide =
            CGestionMPM::ExtractDataFromMpmFile(l_sFileEdit, l_strDate, l_strHeure, l_strVeh, l_strVIN, l_strECU);
        std::string l_sGauche;
        if (valide == 1) {
            // The slices rely on a date as YYYYMMDD and a time starting HHMM: "20240315" and
            // "0942" give "15 03 2024 - 09:42". They are taken only after a successful extraction,
            // because substr throws when its start lies past the end of the string.
            l_sGauche = l_strDate.substr(6, 2) + " " + l_strDate.substr(4, 2) + " " + l_strDate.substr(0, 4) + " - " +
                        l_strHeure.substr(0, 2) + ":" + l_strHeure.substr(2, 2) + " - " + l_strVeh + " - " + l_strVIN +
                        " - " + l_strECU;
        } else {
            l_sGauche = Phrase(115185);
        }
        DebugPrintf("l_sFileEdit = %s\n", l_sFileEdit.c_str());
        DebugPrintf("l_strDate = %s\n", l_strDate.c_str());
        DebugPrintf("l_strHeure = %s\n", l_strHeure.c_str());
        DebugPrintf("l_strVeh = %s\n", l_strVeh.c_str());
        DebugPrintf("l_strVIN = %s\n", l_strVIN.c_str());
        DebugPrintf("l_strECU = %s\n", l_strECU.c_str());
        DebugPrintf("l_sGauche = %s\n", l_sGauche.c_str());
        m_pnValidite[static_cast<size_t>(i)] = valide;
        // A recording that a stop cut says so beside its name.
        SetItem(i, l_sGauche, valide == 1 && CGestionMPM::EstInterrompu(l_sFileEdit) ? Interrompu() : "", 0, 1, 0);
    }
}

void TEvMemoMPM::SetItemNoItem() { SetItem(0, Phrase(143298), "", 0, 1, 0); }

void TEvMemoMPM::SetSelNextIndex(int index) {
    // With four entries, index 4 selects entry 3. Only the upper end is limited, so the caller
    // must not pass a negative index.
    const int last = Get_nb_item() - 1;
    SetSelIndex(index > last ? last : index);
}

// Answers 0 for an index outside the list or the flags. Both limits are tested because the array
// keeps its length when the list gets shorter.
int TEvMemoMPM::GetValidite(int index) const {
    // After every recording was deleted the list holds only the no-recording line.
    const int valide =
        m_pnValidite && !m_bAucuneMemorisation && index >= 0 && index < m_nValidite && index < Get_nb_item()
            ? m_pnValidite[static_cast<size_t>(index)]
            : 0;
    DebugPrintf("TEvMemoMPM::GetValidite => %s\n", valide ? "Valide" : "Invalide");
    return valide;
}

void TEvMemoMPM::setTouches() {
    // On the placeholder or an empty entry this is 0, which turns off both function keys and
    // Enter.
    const int utilisable = !EntreeActiveVide() && !m_bAucuneMemorisation ? 1 : 0;
    setFKey(4, 26, utilisable);
    setFKey(5, 25, utilisable);
    // Enter opens the recording: it is not offered on a name that does not read back, which can
    // only be deleted.
    const int index = GetSelIndex();
    const int lisible =
        m_pnValidite && index >= 0 && index < m_nValidite ? m_pnValidite[static_cast<size_t>(index)] : 0;
    affichageValid(utilisable && lisible ? 1 : 0);
    // Comes last, once all three key states are set.
    refreshKeys();
}

void TEvMemoMPM::OtherKeyDownEvent(UINT key, UINT, UINT) {
    // 27 is the Escape key; other keys are ignored here.
    if (key == 27) setTouches();
}
