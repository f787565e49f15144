/*
 * Carries out one ECU download as a state machine. execute loops on a state number; each state
 * method does one step and returns the number of the next. A step with an outcome to show stores
 * its code in m_iResultat and returns ETAT_RAPPORT, so success and failure go through the same
 * report. The data of the run live in a local CCalcData that the identity read fills, the file
 * search completes and the download uses. The blank check and the file search therefore have to
 * come after that read.
 */
#include "download/CAutomateTchgtCalc.h"

#include "base/DebugPrintf.h"
#include "com/ComDllHandler.h"
#include "download/TchgtCommun.h"
#include "files/findfile.h"
#include "runtime/debug.h"
#include "runtime/fileutil.h"
#include "runtime/setup.h"

#include <cstdio>
#include <memory>
#include <vector>

using TchgtCommun::Forme;

namespace {

// Each step names its successor, so the numbers need not follow the path. 0 must stay unused:
// doZiFlash returns it to reach the default branch of execute.
enum Etat {
    ETAT_ZI_FLASH = 1,
    ETAT_EXTRACT = 2,
    ETAT_CHECK = 3,
    ETAT_FICHIER = 4,
    ETAT_SIGNATURE = 5,
    ETAT_CONTACT = 6,
    ETAT_APC = 7,
    ETAT_TELECHARGEMENT = 8,
    ETAT_RAPPORT = 9,
    ETAT_FIN = 10,
};

} // namespace

CAutomateTchgtCalc::CAutomateTchgtCalc(const std::string& p_strTitre, const std::string& p_strSousTitre)
    : m_strTitre(p_strTitre), m_strSousTitre(p_strSousTitre) {}

CAutomateTchgtCalc::~CAutomateTchgtCalc() = default;

int CAutomateTchgtCalc::execute(int p_hCalc, const CCalcData& p_Data, const std::string& p_strFonction) {
    DEBUG_SCOPE("CAutomateTchgtCalc::execute");
    DebugPrintf("CAutomateTchgtCalc::execute\n");
    CCalcData l_Data;
    // Only these two fields are carried over; extractCalcSoftInfo works on this copy and the
    // caller's data stay unchanged. doZiFlash still takes the family name from p_Data, since
    // l_Data was not given one.
    l_Data.setFileName(p_Data.getFileName());
    l_Data.setTelechargeabilite(p_Data.getTelechargeabilite());
    const int l_bVierge = p_strFonction == "VIERGE" ? 1 : 0;
    m_bTelechargementLance = false;
    std::string l_strDate, l_strSignature;
    // A download that fails without a readable answer does not write these words, so without the
    // reset its report would receive those of an earlier run.
    for (int32_t& mot : m_tabMotsStatut)
        mot = 0;

    int l_iEtat = ETAT_ZI_FLASH;
    // The end of the program is tested between two steps only; a step already running has to
    // return before the loop notices it.
    while (l_iEtat != ETAT_FIN) {
        // The program ending takes the way out of F1 on the ignition screen: nothing more is done on
        // the vehicle and no report is shown.
        if (rt::win::Quitting()) {
            DebugPrintf("CAutomateTchgtCalc::execute abandon : fin du programme\n");
            // After its write only the report is left: it is said cut in its place.
            if (m_bTelechargementLance)
                TchgtCommun::DireTelechargementInterrompu(m_iResultat == RES_OK, TchgtCommun::ETAPE_RAPPORT);
            // l_iEtat is the step that was about to run, not the one that just ended: stopped
            // before ETAT_CONTACT the run gives RES_AUCUN, stopped before ETAT_RAPPORT it keeps
            // the stored outcome.
            m_iResultat = ResultatInterrompu(l_iEtat);
            break;
        }
        switch (l_iEtat) {
        case ETAT_ZI_FLASH: l_iEtat = doZiFlash(p_hCalc, p_Data); break;
        case ETAT_EXTRACT: l_iEtat = extractCalcSoftInfo(p_hCalc, l_Data); break;
        case ETAT_CHECK: l_iEtat = check(l_Data, l_bVierge); break;
        case ETAT_FICHIER: l_iEtat = validFileExistence(l_Data); break;
        case ETAT_SIGNATURE: l_iEtat = showSignatureScreen(l_strDate, l_strSignature); break;
        case ETAT_CONTACT: l_iEtat = testIgnition(p_hCalc); break;
        case ETAT_APC: l_iEtat = showTestApcScreen(); break;
        case ETAT_TELECHARGEMENT:
            l_iEtat = download(p_hCalc, l_Data, p_strFonction, l_strDate, l_strSignature);
            break;
        case ETAT_RAPPORT: l_iEtat = showReport(); break;
        // Taken with the 0 of doZiFlash when the identification zone gave no answer: the run ends
        // at once, without a report.
        default:
            DebugPrintf("CAutomateTchgtCalc::execute state indefini\n");
            m_iResultat = RES_AUCUN;
            l_iEtat = ETAT_FIN;
            break;
        }
    }
    return m_iResultat;
}

void CAutomateTchgtCalc::getMotsStatut(std::string& p_strOut) const {
    // %04X is a minimum width, so a 32-bit word can take eight digits, hence 5 * 8 plus the
    // terminator. 0x12 gives 0012, while -1 gives FFFFFFFF.
    char l_szTexte[5 * 8 + 1];
    std::snprintf(l_szTexte, sizeof l_szTexte, "%04X%04X%04X%04X%04X", static_cast<unsigned>(m_tabMotsStatut[0]),
                  static_cast<unsigned>(m_tabMotsStatut[1]), static_cast<unsigned>(m_tabMotsStatut[2]),
                  static_cast<unsigned>(m_tabMotsStatut[3]), static_cast<unsigned>(m_tabMotsStatut[4]));
    p_strOut = l_szTexte;
}

int CAutomateTchgtCalc::doZiFlash(int p_hCalc, const CCalcData& p_Data) {
    DebugPrintf("CAutomateTchgtCalc::doZiFlash\n");
    switch (TchgtCommun::LireZiFlash(p_hCalc, p_Data.getNomFamille())) {
    case TchgtCommun::ZiFlash::SansReponse:
        return 0;
    case TchgtCommun::ZiFlash::Suite:
        return ETAT_EXTRACT;
    case TchgtCommun::ZiFlash::Autre:
        break;
    }
    m_iResultat = RES_ZI_FLASH;
    return ETAT_RAPPORT;
}

int CAutomateTchgtCalc::extractCalcSoftInfo(int p_hCalc, CCalcData& p_Data) {
    if (TchgtCommun::extractCalcSoftInfo(p_hCalc, p_Data, Forme::Standard)) return ETAT_CHECK;
    m_iResultat = RES_INFO_CALC;
    return ETAT_RAPPORT;
}

// The ECU's state and the request must agree. A blank ECU (1) with an ordinary function asked (0)
// stops with RES_CALC_VIERGE, and the reverse with RES_CALC_NON_VIERGE. A state that is neither 0
// nor 1 meets neither test and goes on to the file search.
int CAutomateTchgtCalc::check(const CCalcData& p_Data, int p_bVierge) {
    const int l_iVierge = p_Data.isCalcVierge();
    DebugPrintf("CAutomateTchgtCalc::check vierge %d demande %d\n", l_iVierge, p_bVierge);
    if (l_iVierge == 0 && p_bVierge == 1) {
        m_iResultat = RES_CALC_NON_VIERGE;
        return ETAT_RAPPORT;
    }
    if (l_iVierge == 1 && p_bVierge == 0) {
        m_iResultat = RES_CALC_VIERGE;
        return ETAT_RAPPORT;
    }
    return ETAT_FICHIER;
}

// A file name given by the caller is only checked for existence; when the file is absent no search
// replaces it. Without a name, the same pattern is tried in two configured folders in turn, and
// the first match is stored in p_Data for the download.
int CAutomateTchgtCalc::validFileExistence(CCalcData& p_Data) {
    if (!p_Data.getFileName().empty()) {
        DebugPrintf("Fichier connu, verification existence\n");
        if (ExisteFichierB(p_Data.getFileName()) == 1) return ETAT_SIGNATURE;
        DebugPrintf("validFileExistence: Fichier absent !!!\n");
        m_iResultat = RES_FICHIER;
        return ETAT_RAPPORT;
    }
    DebugPrintf("Fichier inconnu, algo de recherche standard\n");
    const std::string l_strMotif = TchgtCommun::MotifFichier(p_Data);
    std::string l_strDossier1;
    LoadSetupPath("PathFichierTelechargeable=", "C:\\CDTELE\\CALCULO\\", l_strDossier1);
    // The pattern is appended to the folder without a separator, so the folder must end with a
    // backslash after this call.
    TchgtCommun::makeUlpFilePath(p_Data, l_strDossier1);
    FileSearch l_Recherche;
    std::string l_strNom;
    if (l_Recherche.First(l_strDossier1 + l_strMotif, l_strNom)) {
        p_Data.setFileName(l_strDossier1 + l_strNom);
        return ETAT_SIGNATURE;
    }
    std::string l_strDossier2;
    LoadSetupPath("PathCDUlpFile=", "M:\\CALCULO\\", l_strDossier2);
    TchgtCommun::makeUlpFilePath(p_Data, l_strDossier2);
    std::string l_strMotif2 = l_strDossier2 + l_strMotif;
    if (verifierCDDonnees(l_strMotif2)) {
        p_Data.setFileName(l_strDossier2 + l_strMotif2);
        return ETAT_SIGNATURE;
    }
    m_iResultat = RES_FICHIER;
    return ETAT_RAPPORT;
}

bool CAutomateTchgtCalc::verifierCDDonnees(std::string& p_strPattern) {
    // The data CD-ROM's folders are ordinary folders here: its presence and version checks pass,
    // and no system dialog can come up.
    FileSearch l_Recherche;
    // The match goes into a local first, so the caller's pattern is unchanged when nothing is
    // found.
    std::string l_strNom;
    if (!l_Recherche.First(p_strPattern, l_strNom)) return false;
    p_strPattern = l_strNom;
    return true;
}

int CAutomateTchgtCalc::showSignatureScreen(std::string& p_strDate, std::string& p_strSignature) {
    TchgtCommun::showSignatureScreen(m_strTitre, m_strSousTitre, p_strDate, p_strSignature);
    // The screen offers no way out to this automaton: the ignition step always follows, and the
    // two texts wait in the locals of execute until the download.
    return ETAT_CONTACT;
}

int CAutomateTchgtCalc::testIgnition(int p_hCalc) {
    // Only 2 goes straight to the download; 1 passes through the APC screen, where F1 can still
    // end the run before anything is started.
    switch (TchgtCommun::testIgnition(p_hCalc)) {
    case 1: return ETAT_APC;
    case 2: return ETAT_TELECHARGEMENT;
    default: m_iResultat = RES_CONTACT; return ETAT_RAPPORT;
    }
}

int CAutomateTchgtCalc::showTestApcScreen() {
    if (TchgtCommun::showTestApcScreen(m_strTitre, m_strSousTitre) == TchgtCommun::kToucheF1) return ETAT_FIN;
    return ETAT_TELECHARGEMENT;
}

int CAutomateTchgtCalc::download(int p_hCalc, const CCalcData& p_Data, const std::string& p_strFonction,
                                 const std::string& p_strDate, const std::string& p_strSignature) {
    DebugPrintf("CAutomateTchgtCalc::download\n");
    const std::string l_strParam =
        TchgtCommun::ParametreFichier(p_Data) + "$DATE$" + p_strDate + "$SIGNATURE$" + p_strSignature;
    std::vector<uint8_t> l_Reponse;
    const TchgtCommun::Reponse l_eReponse = TchgtCommun::Telecharger(p_hCalc, p_strFonction, l_strParam, l_Reponse);
    // Has to be tested before the flag below is raised, because a refused start does not count as
    // a launched download.
    if (l_eReponse == TchgtCommun::Reponse::Refusee) {
        // The program is ending: nothing was written, nothing is reported.
        m_iResultat = RES_AUCUN;
        return ETAT_FIN;
    }
    // Raised before the answer is judged, so that a failed download counts as launched too and a
    // stop before its report keeps its result.
    m_bTelechargementLance = true;
    switch (l_eReponse) {
    // An empty answer means success. An answer with content brings the status words of a failure,
    // and the remaining cases are failures whose words stay at zero.
    case TchgtCommun::Reponse::Vide:
        m_iResultat = RES_OK;
        return ETAT_RAPPORT;
    case TchgtCommun::Reponse::Lue:
        TchgtCommun::MotsStatutReponse(l_Reponse, m_tabMotsStatut);
        break;
    default:
        break;
    }
    m_iResultat = RES_TELECHARGEMENT;
    return ETAT_RAPPORT;
}

int CAutomateTchgtCalc::ResultatInterrompu(int p_iEtat) const {
    // The download that ran, or the outcome the report was about to show, stands as it is, with
    // its acknowledgement (the report is not shown); otherwise nothing was done.
    if (!m_bTelechargementLance && p_iEtat != ETAT_RAPPORT) return RES_AUCUN;
    // The returned text is dropped on purpose: the call is made for the acknowledgement that goes
    // with it, using the same arguments as showReport.
    TchgtCommun::CorpsRapport(Forme::Standard, m_iResultat, m_tabMotsStatut, nullptr);
    return m_iResultat;
}

// The body is built at most once per run, here or in ResultatInterrompu, since both are followed
// by the end of the loop.
int CAutomateTchgtCalc::showReport() {
    const std::string l_strCorps =
        TchgtCommun::CorpsRapport(Forme::Standard, m_iResultat, m_tabMotsStatut, nullptr);
    TchgtCommun::AfficherRapport(m_strTitre, m_strSousTitre, l_strCorps);
    return ETAT_FIN;
}
