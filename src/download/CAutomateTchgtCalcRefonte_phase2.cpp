/*
 * Drives the download of software into an ECU as a state machine: execute loops on a state number,
 * and the method for a state does one step and returns the next state. A run reads and identifies
 * the ECU, checks that the request and the file fit it, may show its identity and the corrections,
 * tests the ignition, downloads, has the ignition cycled, compares before and after, and reports.
 * The methods meet through members: m_iResultat carries the outcome to showReport, m_eEcriture
 * says how the write went, and two ignition flags steer later screens. A failed write leads from
 * the report to a new attempt, within a limit of three.
 */
#include "download/CAutomateTchgtCalcRefonte_phase2.h"

#include "base/CGestionSTC.h"
#include "base/DebugPrintf.h"
#include "cards/Answers.h"
#include "cards/IdCard.h"
#include "com/ComDllHandler.h"
#include "db/engine_db_tchgt.h"
#include "download/TchgtCommun.h"
#include "measure/TFenetreParam.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "remote/servqlm.h"
#include "runtime/debug.h"
#include "runtime/text.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

using TchgtCommun::Forme;
using TchgtCommun::kToucheAucune;
using TchgtCommun::kToucheEntree;
using TchgtCommun::kToucheF1;
using TchgtCommun::kToucheF3;
using TchgtCommun::kToucheF4;
using TchgtCommun::kToucheF7;
using TchgtCommun::kToucheF8;
using TchgtCommun::Phrase;

namespace {

// The numbers do not give the running order: after ETAT_EXTRACT comes ETAT_SECURITAIRE, then
// ETAT_CHECK, ETAT_FICHIER and ETAT_A_JOUR. ETAT_AUCUN has no case in execute, so a method that
// returns it ends the run through the default branch.
enum Etat {
    ETAT_AUCUN = 0,
    ETAT_ZI_FLASH = 1,
    ETAT_EXTRACT = 2,
    ETAT_IDENTIF = 3,
    ETAT_CORRECTIONS = 4,
    ETAT_CORR_NON_PRECISEES = 5,
    ETAT_CORR_PRECISEES = 6,
    ETAT_CHECK = 7,
    ETAT_FICHIER = 8,
    ETAT_A_JOUR = 9,
    ETAT_SECURITAIRE = 10,
    ETAT_SIGNATURE = 11,
    ETAT_CONTACT = 12,
    ETAT_APC = 13,
    ETAT_APC2 = 14,
    ETAT_TELECHARGEMENT = 15,
    ETAT_COUPER_REMETTRE = 16,
    ETAT_AVANT_APRES = 17,
    ETAT_RAPPORT = 18,
    ETAT_NOUVELLE_TENTATIVE = 19,
    ETAT_FIN = 21,
};

// Counts downloads, the first one included: failures 1 and 2 lead to the question of a new
// attempt, failure 3 does not. showReport and EtapesRestantes must use the same limit, or the
// steps announced as undone would not match what the run would have done.
constexpr int kMaxTentatives = 3;

// A phrase expanded, with every star removed.
std::string Libelle(long p_lPhrase) {
    // Unlike Phrase, whose text goes to titles as it is, this gives row labels and title parts
    // that must not show the star marker.
    CSentenceExpander e;
    e.setTextFormat(2);
    e.concatCode(p_lPhrase);
    std::string s = e.getText();
    std::string out;
    for (char c : s)
        if (c != '*') out += c;
    return out;
}

// A hexadecimal text written in decimal without leading zeros ("00002A" gives "42"); an empty
// text stays empty.
std::string HexEnDecimal(const std::string& p_strHex) {
    // Without this test strtoul would turn the empty text into 0, and a missing value would read
    // as a real "0".
    if (p_strHex.empty()) return "";
    char s[32];
    // strtoul stops at the first character that is not hexadecimal, so a text that starts with one
    // gives "0". 32 characters hold the largest unsigned long, which has 20 digits when the type
    // is 64 bits wide.
    std::snprintf(s, sizeof s, "%lu", std::strtoul(p_strHex.c_str(), nullptr, 16));
    return s;
}

// Builds a text row. The bounds span the whole range of a float so that they exclude no finite
// value; lowest() is needed because min() is the smallest positive float, not the most negative
// one.
TParamIHM Ligne(const std::string& p_strLibelle, const std::string& p_strValeur) {
    TParamIHM p;
    p.m_strLibelle = p_strLibelle;
    p.m_strValeur = p_strValeur;
    p.m_strUnite.clear();
    p.m_strAideParam.clear();
    p.m_fMin = std::numeric_limits<float>::lowest();
    p.m_fMax = std::numeric_limits<float>::max();
    return p;
}

// Runs an ECU function without parameter and gives the first byte of its answer; the screen shown
// says the wait from its start.
enum class Appel { Ok, ErreurAttente, ErreurResultat };
// The result tells the failure of the wait from the failure to fetch the answer, which
// doEstSecuritaire logs differently. p_iOctet is written on Appel::Ok alone, so the caller must
// not read it otherwise.
Appel PremierOctet(int p_hCalc, const char* p_sFonction, int& p_iOctet) {
    // Must stay a named object: it lives until the function returns and so covers the call, the
    // wait and the reading. A temporary would be destroyed at the end of this line.
    const AttenteAnnoncee l_Annonce(false);
    const int32_t h = g_ComDllHandler.CalcExecFunc(p_hCalc, p_sFonction, "", 0);
    T_CMStats l_Stats;
    int l_iTaille = 0;
    // An answer without a byte counts as a failed wait, so l_Buffer[0] below is a byte of the
    // answer and not the zero the buffer starts with.
    if (Attendre_Statut_Com(h, l_Stats, &l_iTaille) == 0 || l_iTaille <= 0) return Appel::ErreurAttente;
    std::vector<uint8_t> l_Buffer(static_cast<size_t>(l_iTaille) + 1, 0);
    if (!g_ComDllHandler.GetResult(h, l_Buffer.data(), l_iTaille)) return Appel::ErreurResultat;
    p_iOctet = l_Buffer[0];
    return Appel::Ok;
}

// The correction screens also hear Enter, which their key bar does not offer.
class TEcranCorrections : public TStandardTextWindow {
public:
    using TStandardTextWindow::TStandardTextWindow;
    // Records Enter before the base class handles it, so whatever the base handler sets off
    // already finds the flag raised.
    void ValidEvent() override {
        m_bEntree = true;
        TStandardTextWindow::ValidEvent();
    }
    // Nothing lowers it again: AfficherCorrections builds a new window for each display, which
    // starts with false.
    bool m_bEntree = false;
};

} // namespace

// A non-zero p_iMode makes the run longer: doVerif_a_jour goes to the identity and corrections
// screens before the download, and an empty answer to the download leads to the ignition cycle and
// the before/after screen instead of straight to the report.
CAutomateTchgtCalcRefonte_phase2::CAutomateTchgtCalcRefonte_phase2(const std::string& p_strTitre,
                                                                   const std::string& p_strSousTitre, int p_iMode)
    : m_strTitre(p_strTitre), m_strSousTitre(p_strSousTitre), m_iMode(p_iMode) {
    m_oServerError.RAZ();
}

// The native window is destroyed here, while its object is still alive; the unique_ptr frees the
// object after this body. The handle is tested because the object can exist without a window.
CAutomateTchgtCalcRefonte_phase2::~CAutomateTchgtCalcRefonte_phase2() {
    if (m_pFenetreAttente && m_pFenetreAttente->GetHandle()) m_pFenetreAttente->Destroy(0);
}

// The way into the download, shared by doVerif_a_jour, the F3 key of the corrections screens and a
// new attempt. A secured ECU that is not GdC passes by the date and signature entry; the others go
// straight to the ignition test.
int CAutomateTchgtCalcRefonte_phase2::RegleS(const CCalcData& p_Data) {
    return p_Data.isCalcSecuritaire() && !p_Data.isCalcGdC() ? ETAT_SIGNATURE : ETAT_CONTACT;
}

// Returns RES_OK when the run ends on a download held as done, RES_ABANDON for the other outcomes,
// and RES_AUCUN when a state has no case. The detailed codes set by the states, such as
// RES_FICHIER, last until showReport or ResultatInterrompu has used them and are then replaced by
// one of the first two.
int CAutomateTchgtCalcRefonte_phase2::execute(int p_hCalc, CCalcData& p_Data, const std::string& p_strFonction,
                                              const std::string& p_strTypeCommercial,
                                              const std::string& p_strNomInterne, const std::string& p_strVIN) {
    DEBUG_SCOPE("CAutomateTchgtCalcRefonte_phase2::execute");
    DebugPrintf("CAutomateTchgtCalcRefonte_phase2::execute\n");
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    // The same test chooses the request sent under ETAT_FIN: CAL goes with executeRequeteL16, ULP
    // with executeRequeteL10. Keep the two in step.
    const std::string l_strType = p_Data.getTelechargeabilite() == CCalcData::CALC_TCHGEABLE_CAL ? "CAL" : "ULP";
    // The repair record is created for the extended perimeter while not connected. That is why
    // later uses test the pointer before they call it.
    if (l_pStc->isPerimetreEtendu() && l_pStc->m_bModeConnecte == 0) {
        // The repair of an earlier download is replaced: the link keeps one.
        delete l_pStc->m_oReparationLocale;
        l_pStc->m_oReparationLocale = new ReparationLocale(l_strType);
    }
    if (!m_pFenetreAttente) m_pFenetreAttente = TchgtCommun::CreerFenetreAttente(m_strTitre, m_strSousTitre);

    // The states work on this copy and fill it with what the ECU answers, so the caller's p_Data
    // keeps its own values. Five fields are carried over; a state that needs another one from the
    // caller must have it added here. The ECU name goes by m_strNomCalc instead.
    CCalcData l_Data;
    l_Data.setNomFamille(p_Data.getNomFamille());
    l_Data.setRefHard(p_Data.getRefHard());
    l_Data.setFileName(p_Data.getFileName());
    l_Data.setTelechargeabilite(p_Data.getTelechargeabilite());
    l_Data.SetCalcGdC(p_Data.isCalcGdC());
    // The function name decides what kind of ECU is expected: check refuses one that does not
    // match, and doVerif_a_jour then drops the comparison of editions as a condition.
    m_bVierge = p_strFonction == "VIERGE" ? 1 : 0;
    m_strNomCalc = p_Data.getNom();
    m_strVIN = p_strVIN;
    m_strNomInterne = p_strNomInterne;
    std::string l_strDate, l_strSignature, l_strCorrections;
    // The object may run more than once. Words left from an earlier blank download would otherwise
    // show up in this run's report.
    for (int32_t& mot : m_tabMotsStatut)
        mot = 0;
    // Starts the run with no write, no outcome, no interruption and no step cut.
    // ResultatInterrompu and the test after the loop rely on these four values.
    m_eEcriture = Ecriture::Aucune;
    m_bIssue = false;
    m_bInterrompu = false;
    m_uEtapesCoupees = 0;

    int l_iEtat = ETAT_ZI_FLASH;
    bool l_bFin = false;
    while (!l_bFin) {
        // The program ending takes the way out of F1: the run is abandoned, nothing more is done on
        // the vehicle and no report is shown.
        if (l_iEtat != ETAT_FIN && rt::win::Quitting()) {
            DebugPrintf("CAutomateTchgtCalcRefonte_phase2::execute abandon : fin du programme\n");
            // A run cut after its write is said cut, with what it leaves undone.
            if (m_eEcriture != Ecriture::Aucune)
                TchgtCommun::DireTelechargementInterrompu(m_eEcriture == Ecriture::Reussie,
                                                          m_uEtapesCoupees | EtapesRestantes(l_iEtat));
            // Needs the state that was about to run, so it must come before l_iEtat is
            // overwritten. Going to ETAT_FIN rather than leaving the loop keeps the closing
            // request of the local repair.
            m_iResultat = ResultatInterrompu(l_iEtat);
            l_iEtat = ETAT_FIN;
        }
        switch (l_iEtat) {
        case ETAT_ZI_FLASH:
            l_iEtat = doZiFlash(p_hCalc, p_Data.getNomFamille());
            break;
        case ETAT_EXTRACT:
            l_iEtat = extractCalcSoftInfo(p_hCalc, l_Data);
            break;
        case ETAT_IDENTIF:
            l_iEtat = showIdentifCalculo(l_Data);
            break;
        case ETAT_CORRECTIONS:
            l_iEtat = doFindCorrections(l_Data, p_strTypeCommercial, l_strCorrections);
            break;
        case ETAT_CORR_NON_PRECISEES:
            l_iEtat = showCorrections_non_precisees(l_Data);
            break;
        case ETAT_CORR_PRECISEES:
            l_iEtat = showCorrections_precisees(l_strCorrections, l_Data);
            break;
        case ETAT_CHECK:
            l_iEtat = check(l_Data, m_bVierge);
            break;
        case ETAT_FICHIER:
            l_iEtat = validFileExistence(l_Data, p_strNomInterne, m_strNomCalc);
            break;
        case ETAT_A_JOUR:
            l_iEtat = doVerif_a_jour(l_Data, m_bVierge, p_strNomInterne, m_strNomCalc);
            break;
        case ETAT_SECURITAIRE:
            l_iEtat = doEstSecuritaire(p_hCalc, l_Data);
            break;
        case ETAT_SIGNATURE:
            l_iEtat = showSignatureScreen(l_strDate, l_strSignature);
            break;
        case ETAT_CONTACT:
            l_iEtat = testIgnition(p_hCalc);
            break;
        case ETAT_APC:
            l_iEtat = showTestApcScreen();
            break;
        case ETAT_APC2:
            l_iEtat = showTestApc2Screen();
            break;
        case ETAT_TELECHARGEMENT:
            l_iEtat = download(p_hCalc, l_Data, p_strFonction, l_strDate, l_strSignature);
            break;
        case ETAT_COUPER_REMETTRE:
            l_iEtat = showTest_couper_remettre_contact(p_hCalc);
            break;
        case ETAT_AVANT_APRES:
            l_iEtat = showIdentifCalculo_Avant_apres(p_hCalc, l_Data);
            break;
        case ETAT_RAPPORT:
            l_iEtat = showReport(l_Data);
            break;
        case ETAT_NOUVELLE_TENTATIVE:
            l_iEtat = showNouvelleTentative(l_Data);
            break;
        // Reached by abandoned runs as well as finished ones, so the local repair's request also
        // goes out after F1. The default branch below leaves without it.
        case ETAT_FIN:
            if (l_pStc->isPerimetreEtendu() && l_pStc->m_oReparationLocale) {
                if (p_Data.getTelechargeabilite() == CCalcData::CALC_TCHGEABLE_CAL)
                    l_pStc->m_oReparationLocale->executeRequeteL16(m_oServerError);
                else
                    l_pStc->m_oReparationLocale->executeRequeteL10(m_oServerError);
            }
            l_bFin = true;
            break;
        // Also the way out for ETAT_AUCUN, returned when the flash zone gives no answer or when a
        // corrections screen ends without one of its function keys. The run then stops with
        // RES_AUCUN and no report.
        default:
            DebugPrintf("CAutomateTchgtCalcRefonte_phase2::execute state indefini\n");
            m_iResultat = RES_AUCUN;
            l_bFin = true;
            break;
        }
    }
    // A screen that the program's end closed leads here as well: a run that came to no outcome
    // did nothing.
    if (!m_bIssue && m_eEcriture == Ecriture::Aucune && rt::win::Quitting()) m_bInterrompu = true;
    return m_iResultat;
}

// Gives, as bits, the steps that the end of the program prevents, seen from the state about to
// run; execute adds those cut midway from m_uEtapesCoupees. Called once a write has been tried.
// Example: stopped before ETAT_AVANT_APRES, it gives ETAPE_RELECTURE and ETAPE_RAPPORT.
unsigned CAutomateTchgtCalcRefonte_phase2::EtapesRestantes(int p_iEtat) const {
    switch (p_iEtat) {
    case ETAT_APC2:
    case ETAT_COUPER_REMETTRE:
        return TchgtCommun::ETAPE_CONTACT | TchgtCommun::ETAPE_RELECTURE | TchgtCommun::ETAPE_RAPPORT;
    case ETAT_AVANT_APRES:
        return TchgtCommun::ETAPE_RELECTURE | TchgtCommun::ETAPE_RAPPORT;
    case ETAT_RAPPORT:
        // Repeats the conditions under which showReport offers a new attempt. After a first failed
        // download the answer is the report plus the new attempt; after the third it is the report
        // alone.
        return TchgtCommun::ETAPE_RAPPORT |
               (m_eEcriture == Ecriture::Echouee && m_iResultat == RES_TELECHARGEMENT &&
                        m_iNbTentatives < kMaxTentatives
                    ? TchgtCommun::ETAPE_NOUVELLE_TENTATIVE
                    : 0u);
    default:
        // After a failed write: the new attempt, from its question to its write.
        return m_eEcriture == Ecriture::Echouee ? TchgtCommun::ETAPE_NOUVELLE_TENTATIVE : 0u;
    }
}

int CAutomateTchgtCalcRefonte_phase2::ResultatInterrompu(int p_iEtat) {
    // The download that ran, or the outcome the report was about to show, stands as it is, with
    // its acknowledgement (the report is not shown); otherwise the run came to no outcome.
    int l_iIssue = m_iResultat;
    // A successful write wins over m_iResultat, which may not hold the success yet: when the
    // ignition cycle follows, download leaves it unset and showIdentifCalculo_Avant_apres writes
    // RES_TELECHARGE later.
    if (m_eEcriture == Ecriture::Reussie)
        l_iIssue = RES_TELECHARGE;
    else if (m_eEcriture == Ecriture::Aucune && p_iEtat != ETAT_RAPPORT)
        return RES_ABANDON;
    // Tells execute that the run has an outcome, so it does not raise m_bInterrompu after the
    // loop.
    m_bIssue = true;
    // Called for its acknowledgement; the text it returns is dropped, since no report is shown.
    TchgtCommun::CorpsRapport(Forme::Refonte, l_iIssue, m_tabMotsStatut, nullptr);
    return l_iIssue == RES_TELECHARGE ? RES_OK : RES_ABANDON;
}

// Serves twice: as the first state, and again after the download, where
// showIdentifCalculo_Avant_apres ignores the state returned. No answer ends the run without a
// report, while an unexpected one is reported as RES_ZI_FLASH.
int CAutomateTchgtCalcRefonte_phase2::doZiFlash(int p_hCalc, const std::string& p_strFamille) {
    DebugPrintf("CAutomateTchgtCalcRefonte_phase2::doZiFlash\n");
    switch (TchgtCommun::LireZiFlash(p_hCalc, p_strFamille)) {
    case TchgtCommun::ZiFlash::SansReponse:
        return ETAT_AUCUN;
    case TchgtCommun::ZiFlash::Suite:
        return ETAT_EXTRACT;
    case TchgtCommun::ZiFlash::Autre:
        break;
    }
    m_iResultat = RES_ZI_FLASH;
    return ETAT_RAPPORT;
}

int CAutomateTchgtCalcRefonte_phase2::extractCalcSoftInfo(int p_hCalc, CCalcData& p_Data) {
    const bool l_bLu = TchgtCommun::extractCalcSoftInfo(p_hCalc, p_Data, Forme::Refonte);
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    // Done before l_bLu is tested, so the initial identity is recorded even when the read failed,
    // with the fields as they then stand.
    if (l_pStc->isPerimetreEtendu() && l_pStc->m_oReparationLocale)
        l_pStc->m_oReparationLocale->definirCalcInitial(
            m_strVIN, m_strNomCalc, p_Data.getNomFamille(), m_strNomInterne, p_Data.getRefHard(), p_Data.getRefSoft(),
            p_Data.getFournisseur(), p_Data.getSysteme(), p_Data.getApplication(), p_Data.getVersion(),
            p_Data.getEdition());
    if (l_bLu) return ETAT_SECURITAIRE;
    m_iResultat = RES_INFO_CALC;
    return ETAT_RAPPORT;
}

// Expects 1 for a secured ECU and 2 for one that is not. Another byte, 0 for instance, is not
// taken as "no": it stops the run with RES_SECURITAIRE, as a failed call does. The flag set here
// later decides the signature entry, the source of the date and signature sent, and the extra rows
// on the screens.
int CAutomateTchgtCalcRefonte_phase2::doEstSecuritaire(int p_hCalc, CCalcData& p_Data) {
    int l_iOctet = 0;
    switch (PremierOctet(p_hCalc, "ESTSECURITAIRE", l_iOctet)) {
    case Appel::ErreurAttente:
        DebugPrintf("   Erreur1\n");
        break;
    case Appel::ErreurResultat:
        DebugPrintf("   Erreur2\n");
        break;
    case Appel::Ok:
        if (l_iOctet == 1) {
            DebugPrintf("   oui\n");
            p_Data.SetCalcSecuritaire(1);
            return ETAT_CHECK;
        }
        if (l_iOctet == 2) {
            DebugPrintf("   non\n");
            p_Data.SetCalcSecuritaire(0);
            return ETAT_CHECK;
        }
        DebugPrintf("   incorrect\n");
        break;
    }
    m_iResultat = RES_SECURITAIRE;
    return ETAT_RAPPORT;
}

// Stops a mismatch in both directions: an ECU with software when a blank download was asked, and a
// blank ECU when an ordinary one was asked. Example: isCalcVierge() 1 with p_bVierge 0 gives
// RES_CALC_VIERGE.
int CAutomateTchgtCalcRefonte_phase2::check(const CCalcData& p_Data, int p_bVierge) {
    const int l_iVierge = p_Data.isCalcVierge();
    DebugPrintf("CAutomateTchgtCalcRefonte_phase2::check vierge %d demande %d\n", l_iVierge, p_bVierge);
    if (l_iVierge == 0 && p_bVierge) {
        m_iResultat = RES_CALC_NON_VIERGE;
        return ETAT_RAPPORT;
    }
    if (l_iVierge == 1 && !p_bVierge) {
        m_iResultat = RES_CALC_VIERGE;
        return ETAT_RAPPORT;
    }
    return ETAT_FICHIER;
}

// Code 0 goes on to the comparison with the ECU. Code 4 ends as "no download", the same result
// doVerif_a_jour gives when the ECU needs nothing; the other codes are a file error.
int CAutomateTchgtCalcRefonte_phase2::validFileExistence(CCalcData& p_Data, const std::string& p_strNomInterne,
                                                         const std::string& p_strNomCalc) {
    switch (TchgtCommun::RechercheFichierRefonte(p_Data, p_strNomInterne, p_strNomCalc)) {
    case 0:
        return ETAT_A_JOUR;
    case 4:
        m_iResultat = RES_PAS_DE_TCHGT;
        return ETAT_RAPPORT;
    default:
        m_iResultat = RES_FICHIER;
        return ETAT_RAPPORT;
    }
}

// Decides whether the file brings anything to this ECU: both must be the same software, edition
// aside, and the file must be newer unless an exception applies. Both refusals give
// RES_PAS_DE_TCHGT.
int CAutomateTchgtCalcRefonte_phase2::doVerif_a_jour(CCalcData& p_Data, int p_bVierge,
                                                     const std::string& p_strNomInterne,
                                                     const std::string& p_strNomCalc) {
    std::string l_strFSAVFichier, l_strEditionFichier, l_strRefSoftFichier;
    TchgtCommun::extract_FSAVE_Refsoft_To_File(p_Data.getFileName(), l_strFSAVFichier, l_strEditionFichier,
                                               l_strRefSoftFichier);
    // Supplier, system, application and version joined in this order, to match the single text
    // that the file gives. The edition stays out because it is compared as a number below.
    std::string l_strFSAVCalc =
        p_Data.getFournisseur() + p_Data.getSysteme() + p_Data.getApplication() + p_Data.getVersion();
    // Both sides are trimmed, since blanks around one of them would make equal software look
    // different.
    l_strFSAVFichier = rt::Trim(l_strFSAVFichier);
    l_strFSAVCalc = rt::Trim(l_strFSAVCalc);
    DebugPrintf("CAutomateTchgtCalcRefonte_phase2::doVerif_a_jour FSAV fichier '%s' calculateur '%s'\n",
                l_strFSAVFichier.c_str(), l_strFSAVCalc.c_str());
    if (!rt::EqualNoCase(l_strFSAVFichier, l_strFSAVCalc)) {
        m_iResultat = RES_PAS_DE_TCHGT;
        return ETAT_RAPPORT;
    }
    // Editions are hexadecimal: "0012" is 18 and "000A" is 10, so a file at 0012 is newer than an
    // ECU at 000A. An empty text counts as 0.
    const long l_lEditionCalc = std::strtol(p_Data.getEdition().c_str(), nullptr, 16);
    const long l_lEditionFichier = std::strtol(l_strEditionFichier.c_str(), nullptr, 16);
    DebugPrintf("   edition fichier %ld calculateur %ld\n", l_lEditionFichier, l_lEditionCalc);
    // Equal editions need no download, with two exceptions: a blank download, and the pair "H5"
    // and "DAE", which goes ahead whatever the editions are.
    const bool l_bNecessaire =
        l_lEditionFichier > l_lEditionCalc || p_bVierge || (p_strNomInterne == "H5" && p_strNomCalc == "DAE");
    if (!l_bNecessaire) {
        m_iResultat = RES_PAS_DE_TCHGT;
        return ETAT_RAPPORT;
    }
    return m_iMode ? ETAT_IDENTIF : RegleS(p_Data);
}

// The two references are execute's own variables; what is entered here reaches TexteParametre
// through download.
int CAutomateTchgtCalcRefonte_phase2::showSignatureScreen(std::string& p_strDate, std::string& p_strSignature) {
    TchgtCommun::showSignatureScreen(m_strTitre, m_strSousTitre, p_strDate, p_strSignature);
    return ETAT_CONTACT;
}

// m_bCoupureDemandee keeps the answer for showNouvelleTentative, which uses it to choose its
// ignition screen after a failed write.
int CAutomateTchgtCalcRefonte_phase2::testIgnition(int p_hCalc) {
    switch (TchgtCommun::testIgnition(p_hCalc)) {
    case 1:
        m_bCoupureDemandee = 1;
        return ETAT_APC;
    case 2:
        m_bCoupureDemandee = 0;
        return ETAT_TELECHARGEMENT;
    default:
        m_iResultat = RES_CONTACT;
        return ETAT_RAPPORT;
    }
}

// m_bContactCoupe is what makes download pass by the second ignition screen after a successful
// write. F1 ends the run without a report, as nothing has been written in this pass.
int CAutomateTchgtCalcRefonte_phase2::showTestApcScreen() {
    m_iTouche = TchgtCommun::showTestApcScreen(m_strTitre, m_strSousTitre);
    if (m_iTouche == kToucheF1) {
        m_iResultat = RES_ABANDON;
        return ETAT_FIN;
    }
    m_bContactCoupe = 1;
    return ETAT_TELECHARGEMENT;
}

int CAutomateTchgtCalcRefonte_phase2::showTestApc2Screen() {
    m_iTouche = TchgtCommun::showTestApc2Screen(m_strTitre, m_strSousTitre);
    m_bContactCoupe = 0;
    return ETAT_COUPER_REMETTRE;
}

// Builds the text sent with the download: the file part, then date and signature. A secured ECU
// gets the values typed on the signature screen, another one gets its own. Example: date
// "05/03/07" and signature "00002A" give "$DATE$050307$SIGNATURE$42".
std::string CAutomateTchgtCalcRefonte_phase2::TexteParametre(const CCalcData& p_Data, const std::string& p_strDate,
                                                             const std::string& p_strSignature) const {
    std::string l_strParam = TchgtCommun::ParametreFichier(p_Data);
    if (p_Data.isCalcSecuritaire()) {
        l_strParam += "$DATE$" + p_strDate + "$SIGNATURE$" + p_strSignature;
    } else {
        // The ECU's own date without its slashes ("05/03/07" gives "050307").
        const std::string& d = p_Data.getDate();
        std::string l_strDate;
        // The positions skip 2 and 5, where the slashes stand. The length test lets a short or
        // empty date through without reading past its end.
        for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
            if (i < d.size()) l_strDate += d[i];
        l_strParam += "$DATE$" + l_strDate + "$SIGNATURE$" + HexEnDecimal(p_Data.getSignature());
    }
    return l_strParam;
}

int CAutomateTchgtCalcRefonte_phase2::download(int p_hCalc, CCalcData& p_Data, const std::string& p_strFonction,
                                               const std::string& p_strDate, const std::string& p_strSignature) {
    DebugPrintf("CAutomateTchgtCalcRefonte_phase2::download\n");
    // Counted before the outcome is known, so that showReport finds 1 after the first failure.
    ++m_iNbTentatives;
    const std::string l_strParam = TexteParametre(p_Data, p_strDate, p_strSignature);
    DebugPrintf("buffer transmit : %s\n", l_strParam.c_str());
    std::vector<uint8_t> l_Reponse;
    const TchgtCommun::Reponse l_eReponse = TchgtCommun::Telecharger(p_hCalc, p_strFonction, l_strParam, l_Reponse);
    if (l_eReponse == TchgtCommun::Reponse::Refusee) {
        // The program is ending: nothing was written; the run ends without outcome.
        m_iResultat = RES_ABANDON;
        return ETAT_FIN;
    }
    // From here the write counts as failed until shown otherwise. The error returns below rely on
    // this; the two successful paths alone change it to Reussie.
    m_eEcriture = Ecriture::Echouee;
    if (l_eReponse == TchgtCommun::Reponse::Echec) {
        m_iResultat = RES_TELECHARGEMENT;
        return ETAT_RAPPORT;
    }
    // If the ignition was cut for the download, the technician first sees the second ignition
    // screen; otherwise the off/on cycle starts at once.
    const int l_iApresTelechargement = m_bContactCoupe == 1 ? ETAT_APC2 : ETAT_COUPER_REMETTRE;
    // An empty answer means success, whatever the function. Without the longer mode the outcome is
    // set here, because no later state would set it before the report.
    if (l_eReponse == TchgtCommun::Reponse::Vide) {
        DebugPrintf("Téléchargement OK\n");
        m_eEcriture = Ecriture::Reussie;
        if (m_iMode) return l_iApresTelechargement;
        m_iResultat = RES_TELECHARGE;
        return ETAT_RAPPORT;
    }
    // For a blank download, an answer with content means failure; its status words are kept for
    // the report.
    if (TchgtCommun::TelechargementVierge(p_strFonction)) {
        m_iResultat = RES_TELECHARGEMENT;
        TchgtCommun::MotsStatutReponse(l_Reponse, m_tabMotsStatut);
        return ETAT_RAPPORT;
    }
    // Any other function answers a float; a shorter answer is a failed download.
    if (l_Reponse.size() < 4) {
        DebugPrintf("Erreur longueur du buffer résultat invalide\n");
        m_iResultat = RES_TELECHARGEMENT;
        return ETAT_RAPPORT;
    }
    float l_fValeur = 0.0f;
    static_assert(sizeof l_fValeur == 4, "the answer holds a 32-bit float");
    // Copied byte by byte because the buffer holds plain bytes: reading it through a float pointer
    // would break the aliasing rules and might be misaligned. The size test above guarantees the
    // four bytes.
    std::memcpy(&l_fValeur, l_Reponse.data(), sizeof l_fValeur);
    // A float of zero means the download failed, another value that it succeeded. Four zero bytes
    // therefore end as RES_TELECHARGEMENT.
    if (l_fValeur == 0.0f) {
        DebugPrintf("Erreur de telechargement\n");
        m_iResultat = RES_TELECHARGEMENT;
        return ETAT_RAPPORT;
    }
    DebugPrintf("Telechargement OK\n");
    m_eEcriture = Ecriture::Reussie;
    // m_iResultat is left alone here: the before/after screen sets RES_TELECHARGE, and
    // ResultatInterrompu works from m_eEcriture if the run is cut first.
    return l_iApresTelechargement;
}

// When the cycle does not allow going on, the before/after reading is skipped and the report shows
// RES_CONTACT. m_eEcriture still says that the write succeeded.
int CAutomateTchgtCalcRefonte_phase2::showTest_couper_remettre_contact(int p_hCalc) {
    int l_iTouche = m_iTouche;
    const bool l_bSuite = TchgtCommun::showTest_couper_remettre_contact(p_hCalc, m_strTitre, m_strSousTitre, l_iTouche);
    m_iTouche = l_iTouche;
    // The end came during the cycle (its countdown, its screens): the ignition was left as it was.
    if (rt::win::Quitting()) m_uEtapesCoupees |= TchgtCommun::ETAPE_CONTACT;
    if (l_bSuite) return ETAT_AVANT_APRES;
    m_iResultat = RES_CONTACT;
    return ETAT_RAPPORT;
}

std::string CAutomateTchgtCalcRefonte_phase2::BuildTempoMessage(unsigned p_uSecondes) {
    return TchgtCommun::BuildTempoMessage(p_uSecondes);
}

// Shows the outcome, then either offers a new attempt or reduces m_iResultat to what execute
// returns. The body is built first because it needs the detailed code.
int CAutomateTchgtCalcRefonte_phase2::showReport(const CCalcData&) {
    // Set before the screen opens, so a program that ends while the report is displayed still
    // counts as having reached an outcome.
    m_bIssue = true;
    const std::string l_strCorps =
        TchgtCommun::CorpsRapport(Forme::Refonte, m_iResultat, m_tabMotsStatut, &m_iNbTentatives);
    m_iTouche = TchgtCommun::AfficherRapport(m_strTitre, m_strSousTitre, l_strCorps);
    if (m_iResultat == RES_TELECHARGEMENT) {
        if (m_iNbTentatives < kMaxTentatives) return ETAT_NOUVELLE_TENTATIVE;
        // After the third failure the report runs a second time, now with RES_ABANDON. Changing
        // the code is also what ends the loop: with RES_TELECHARGEMENT kept, the same report would
        // come back without end.
        m_iResultat = RES_ABANDON;
        return ETAT_RAPPORT;
    }
    m_iResultat = m_iResultat == RES_TELECHARGE ? RES_OK : RES_ABANDON;
    return ETAT_FIN;
}

// Asks whether to try again after a failed write. F1 and F7 give up without another report; going
// on leads back through RegleS and not directly to download.
int CAutomateTchgtCalcRefonte_phase2::showNouvelleTentative(const CCalcData& p_Data) {
    CSentenceExpander e;
    e.setTextFormat(2);
    e.concatLines({{53945, '.'}, {122394, '.'}, {78759, '.'}});
    auto w = std::make_unique<TStandardTextWindow>(nullptr, m_strTitre, m_strSousTitre, Phrase(53965), "", "", "");
    w->SetText(Phrase(53965), e.getText(), "", 1, 1);
    w->resetKeys();
    w->affichageValid(1);
    w->affichageRestart(__FILE__, __LINE__, 1, 1);
    w->affichagePrev(1);
    // Enter downloads again.
    m_iTouche = TchgtCommun::MontrerEtAttendre(*w, TchgtCommun::AttenteGardee(*w, "new download attempt"));
    w.reset();
    if (m_iTouche == kToucheF7 || m_iTouche == kToucheF1) {
        m_iResultat = RES_ABANDON;
        return ETAT_FIN;
    }
    // Read again at this point, as the ignition may have been switched since the failed attempt.
    const bool l_bPresent = TchgtCommun::TensionApcPresente();
    // Three cases: a cut was asked and the voltage is absent, one screen; no cut was asked, the
    // other screen; a cut was asked and the voltage is present, no screen. The flag keeps the F1
    // test below to the cases where a key was just read.
    bool l_bEcran = true;
    if (m_bCoupureDemandee == 1 && !l_bPresent)
        m_iTouche = TchgtCommun::showEcranApc(m_strTitre, m_strSousTitre, 17929, false, true, true);
    else if (m_bCoupureDemandee == 0)
        m_iTouche = TchgtCommun::showEcranApc(m_strTitre, m_strSousTitre, 45836, true, true, false);
    else
        l_bEcran = false;
    if (l_bEcran && m_iTouche == kToucheF1) {
        m_iResultat = RES_ABANDON;
        return ETAT_FIN;
    }
    // A secured ECU that is not GdC thus gets its signature screen again, and the ignition is
    // tested anew before the next write.
    return RegleS(p_Data);
}

// --- Identification and corrections ---

int CAutomateTchgtCalcRefonte_phase2::AfficherIdentite(const std::string& p_strTitre,
                                                       std::vector<TParamIHM>& p_Lignes) {
    auto w = std::make_unique<TFenetreParam>(nullptr, p_Lignes, m_strTitre, m_strSousTitre);
    w->setTitre(p_strTitre, 0, "107239");
    int l_iSortie = 1;
    // The window keeps the address of a local variable, so it must not outlive it; see the reset
    // at the end.
    w->m_pToucheSortie = &l_iSortie;
    // Stays the answer if the window cannot be created. showIdentifCalculo then abandons, since it
    // goes on with Enter alone.
    m_iTouche = kToucheAucune;
    if (w->Create()) {
        w->ShowWindow(SW_SHOW);
        w->affichageValid(1);
        w->refreshKeys();
        w->setSimpleStockage(1);
        rt::win::WaitFor l_Attente;
        l_Attente.label = "download identification";
        // F1, F7 and Enter are the accepted keys. F8 just gives the focus back to the window.
        m_iTouche = TchgtCommun::AttendreTouche(*w, std::move(l_Attente), [&w](int k) {
            if (k == kToucheF8) w->SetFocus();
            return k == kToucheF1 || k == kToucheF7 || k == kToucheEntree;
        });
    }
    // Explicit because l_iSortie was declared after w and would go out of scope first, leaving the
    // window with a dangling address. The window also goes before the rows it was built on are
    // cleared.
    w.reset();
    p_Lignes.clear();
    return m_iTouche;
}

int CAutomateTchgtCalcRefonte_phase2::showIdentifCalculo(CCalcData& p_Data) {
    DebugPrintf("CAutomateTchgtCalcRefonte_phase2::showIdentifCalculo\n");
    std::string l_strNomFournisseur;
    {
        // The block closes the database before the screen starts to wait for the technician.
        BdD_Fournisseur l_oBdD;
        l_oBdD.open("");
        l_oBdD.getNomFournisseur(p_Data.getFournisseur(), l_strNomFournisseur);
        l_oBdD.close();
    }
    const bool l_bSecuritaire = p_Data.isCalcSecuritaire() != 0;
    std::vector<TParamIHM> l_Lignes;
    // Label 8105 appears on two rows: the supplier's name from the database, then its code as read
    // from the ECU.
    l_Lignes.push_back(Ligne(Libelle(8105), l_strNomFournisseur));
    l_Lignes.push_back(Ligne(Libelle(8105), p_Data.getFournisseur()));
    l_Lignes.push_back(Ligne(Libelle(9387), p_Data.getSysteme()));
    l_Lignes.push_back(Ligne(Libelle(10940), p_Data.getApplication()));
    l_Lignes.push_back(Ligne(Libelle(21924), p_Data.getVersion()));
    l_Lignes.push_back(Ligne(Libelle(118567), p_Data.getEdition()));
    // The download count, the signature and the date are shown for a secured ECU only. Edition and
    // signature differ in form: the first is shown as read, the second converted to decimal.
    if (l_bSecuritaire) l_Lignes.push_back(Ligne(Libelle(1499), std::to_string(p_Data.getNbTchgt())));
    l_Lignes.push_back(Ligne(Libelle(105000), p_Data.getRefSoft()));
    if (l_bSecuritaire) {
        l_Lignes.push_back(Ligne(Libelle(53958), HexEnDecimal(p_Data.getSignature())));
        l_Lignes.push_back(Ligne(Libelle(12583), p_Data.getDate()));
    }
    const int l_iTouche = AfficherIdentite(Phrase(107239), l_Lignes);
    if (l_iTouche == kToucheEntree) return ETAT_CORRECTIONS;
    // F1, F7, or the program quitting: nothing is downloaded.
    m_iResultat = RES_ABANDON;
    return ETAT_FIN;
}

int CAutomateTchgtCalcRefonte_phase2::showIdentifCalculo_Avant_apres(int p_hCalc, CCalcData& p_Data) {
    DebugPrintf("CAutomateTchgtCalcRefonte_phase2::showIdentifCalculo_Avant_apres\n");
    // Leaves the ECU a delay after the ignition cycle before it is questioned again.
    TchgtCommun::attendreDelai(5000);
    // The returned state is ignored. A problem here may also put RES_ZI_FLASH in m_iResultat,
    // which the end of this method overwrites.
    doZiFlash(p_hCalc, p_Data.getNomFamille());
    // A separate object keeps the values from before the write in p_Data, so both can be shown one
    // above the other.
    CCalcData l_Apres;
    TchgtCommun::extractCalcSoftInfo(p_hCalc, l_Apres, Forme::Refonte);
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    if (l_pStc->isPerimetreEtendu() && l_pStc->m_oReparationLocale)
        l_pStc->m_oReparationLocale->definirCalcFinal(l_Apres.getFournisseur(), l_Apres.getSysteme(),
                                                      l_Apres.getApplication(), l_Apres.getVersion(),
                                                      l_Apres.getEdition(), l_Apres.getRefSoft());

    const std::string l_strAvant = Libelle(107239) + " " + Libelle(497);
    const std::string l_strApres = Libelle(107239) + " " + Libelle(73587);
    // Taken from the ECU's data before the write and applied to both halves, since
    // doEstSecuritaire is not run on l_Apres. Both halves thus have the same rows.
    const bool l_bSecuritaire = p_Data.isCalcSecuritaire() != 0;
    std::vector<TParamIHM> l_Lignes;
    // Compares addresses to tell the two passes apart: the first writes the "before" heading and
    // rows, the second the "after" ones.
    for (const CCalcData* d : {&p_Data, &l_Apres}) {
        l_Lignes.push_back(Ligne(d == &p_Data ? l_strAvant : l_strApres, ""));
        l_Lignes.push_back(Ligne(Libelle(105000), d->getRefSoft()));
        if (l_bSecuritaire) {
            l_Lignes.push_back(Ligne(Libelle(53958), HexEnDecimal(d->getSignature())));
            l_Lignes.push_back(Ligne(Libelle(12583), d->getDate()));
        }
        l_Lignes.push_back(Ligne(Libelle(118567), d->getEdition()));
    }
    std::string l_strTitre = Phrase(107239) + " " + Phrase(497) + "/" + Phrase(73587);
    const size_t l_uEtoile = l_strTitre.find('*');
    if (l_uEtoile != std::string::npos) l_strTitre.erase(l_uEtoile, 1);
    AfficherIdentite(l_strTitre, l_Lignes);
    // The end came during the reads or their screen: the identity after the write was not shown.
    if (rt::win::Quitting()) m_uEtapesCoupees |= TchgtCommun::ETAPE_RELECTURE;
    // This state follows a successful write, so the result is a download done, whatever the second
    // reading gave and whichever key closed the screen.
    m_iResultat = RES_TELECHARGE;
    return ETAT_RAPPORT;
}

// Searches by the references of the file about to be written, not by those of the ECU, because the
// corrections described are the ones the file brings. The text found goes back to execute, which
// hands it to showCorrections_precisees.
int CAutomateTchgtCalcRefonte_phase2::doFindCorrections(CCalcData& p_Data, const std::string& p_strTypeCommercial,
                                                        std::string& p_strCorrections) {
    std::string l_strFSAV, l_strEdition, l_strRefSoft;
    TchgtCommun::extract_FSAVE_Refsoft_To_File(p_Data.getFileName(), l_strFSAV, l_strEdition, l_strRefSoft);
    std::string l_strTexte;
    int l_iTrouve = 0;
    {
        BdD_DescripTchgt l_oBdD;
        l_oBdD.open("");
        l_iTrouve =
            l_oBdD.getDescriptionTelechargement(p_strTypeCommercial, l_strFSAV, l_strEdition, l_strRefSoft, l_strTexte);
        l_oBdD.close();
    }
    if (!l_iTrouve) return ETAT_CORR_NON_PRECISEES;
    CSentenceExpander e;
    e.setTextFormat(2);
    e << l_strTexte;
    p_strCorrections = e.getText();
    return ETAT_CORR_PRECISEES;
}

// Common to both corrections screens: F1 goes back to the identity, F3 goes on to the download, F4
// and F7 abandon.
int CAutomateTchgtCalcRefonte_phase2::AfficherCorrections(const std::string& p_strMessage, int p_bCadre,
                                                          const CCalcData& p_Data) {
    auto w = std::make_unique<TEcranCorrections>(nullptr, m_strTitre, m_strSousTitre, "", p_strMessage, "", "");
    w->resetKeys();
    w->affichagePrev(1);
    w->affichageRestart(__FILE__, __LINE__, 1, 0);
    w->setFKey(2, 30, 1);
    w->setFKey(3, 19, 1);
    w->refreshKeys();
    w->ConfigureMessage(1, p_bCadre);
    // Enter, which the bar does not report, ends the screen as a key.
    rt::win::WaitFor l_Attente;
    l_Attente.label = "download corrections";
    // Reads the window through a reference to w, so w must stay in place until the wait has
    // returned.
    l_Attente.done = [&w] { return w->m_bEntree; };
    // F3 starts the download: the question's keys act.
    w->SetKeysAct();
    m_iTouche = TchgtCommun::MontrerEtAttendre(*w, std::move(l_Attente));
    // Enter is used when no other key was reported, so a function key wins over it. The flag lives
    // in the window and must be read before the reset below.
    if (m_iTouche == kToucheAucune && w->m_bEntree) m_iTouche = kToucheEntree;
    w.reset();
    switch (m_iTouche) {
    case kToucheF1:
        return ETAT_IDENTIF;
    case kToucheF3:
        return RegleS(p_Data);
    case kToucheF4:
    case kToucheF7:
        m_iResultat = RES_ABANDON;
        return ETAT_FIN;
    // Enter lands here too, as does a screen closed without a key; execute then ends the run with
    // RES_AUCUN.
    default:
        return ETAT_AUCUN;
    }
}

// Used when the database has no text for this file: fixed phrases alone, shown with p_bCadre at 1,
// where the detailed screen passes 0.
int CAutomateTchgtCalcRefonte_phase2::showCorrections_non_precisees(CCalcData& p_Data) {
    CSentenceExpander e;
    e.setTextFormat(2);
    e.concatCodeAndSymbol(120239, '.');
    e.goToLine(2);
    e.concatCode(120240);
    return AfficherCorrections(e.getText(), 1, p_Data);
}

int CAutomateTchgtCalcRefonte_phase2::showCorrections_precisees(const std::string& p_strCorrections,
                                                                CCalcData& p_Data) {
    CSentenceExpander e;
    e.setTextFormat(2);
    e.concatCode(120241);
    e.goToLine(2);
    // The text was already expanded by doFindCorrections, so it goes in as free text and not as a
    // phrase code.
    e.concatFreeText(p_strCorrections);
    e.goToLine(2);
    e.concatCodeAndSymbol(120242, '.');
    e.goToLine(1);
    e.concatCodeAndSymbol(120243, '.');
    return AfficherCorrections(e.getText(), 0, p_Data);
}
