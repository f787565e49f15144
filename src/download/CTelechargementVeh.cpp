/*
 * Drives a vehicle ECU download as a state machine: execute runs the method of the current state,
 * which answers the next one, until FIN. Most next states come from two tables that
 * initTransitions fills from the maker's Marque, one for going on and one for F1, while F7 on a
 * step's screen leads straight to FIN. The steps share the identity, the last key, the status
 * words and m_eStatusError; a failing step sets that status and goes to the report, whose text
 * builder also sets the acknowledgement. The acknowledgement is sent on FIN, whatever way led
 * there. The FIAT and MMC classes supply the file state, the download call, the identification
 * rows, the report and the final acknowledgement.
 */
#include "download/CTelechargementVeh.h"

#include "base/CGestionSTC.h"
#include "base/DebugPrintf.h"
#include "cards/DispatcherLink.h"
#include "cards/DownloadRequests.h"
#include "cards/IdCard.h"
#include "cards/VehicleAnswers.h"
#include "com/COM_Manager.h"
#include "com/ComDllHandler.h"
#include "com/SimulationFiles.h"
#include "db/engine_db_tchgt.h"
#include "download/CCalcGetInfo.h"
#include "download/TchgtCommun.h"
#include "forms/dialogs.h"
#include "forms/teledialog.h"
#include "measure/TFenetreParam.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "remote/farlink.h"
#include "remote/servqlm.h"
#include "runtime/debug.h"
#include "runtime/profile.h"
#include "vehicle/veholink_ecu.h"
#include "vehicle/veholink_tchgt.h"
#include "win/winsys.h"
#include "win/winuser.h"
#include "winlib/textwindow.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

namespace {

using TchgtCommun::kToucheAucune;
using TchgtCommun::kToucheEntree;
using TchgtCommun::kToucheF1;
using TchgtCommun::kToucheF7;
using TchgtCommun::Phrase;

// Shows the window and waits for a key of its bar; the window is destroyed afterwards. Answers the
// key (27 when the program quit or the window went first). A screen whose key leads to a write
// into the ECU takes no key pressed before it showed, nor just after (`p_bGardee`).
int AttendreTouche(TStandardTextWindow& p_Fenetre, const char* p_sNom, bool p_bGardee = false) {
    if (p_bGardee)
        return TchgtCommun::MontrerEtAttendre(p_Fenetre, TchgtCommun::AttenteGardee(p_Fenetre, p_sNom), {}, false);
    return TchgtCommun::MontrerEtAttendre(p_Fenetre, p_sNom, {}, false);
}

// The steps that write into the ECU: the download and the clearing of the faults.
bool EtapeEcriture(int p_iEtat) {
    // Applied to the entries of the transition tables, to find the screens whose key would start a
    // write and so needs the guarded wait.
    return p_iEtat == CTelechargementVeh::TELECHARGEMENT || p_iEtat == CTelechargementVeh::EFFACEMENT_DEFAUTS;
}

// The leading hexadecimal digits (an optional 0x prefix accepted); none gives 0.
unsigned long LireHexa(const std::string& p_sTexte) {
    size_t i = 0;
    if (p_sTexte.size() >= 2 && p_sTexte[0] == '0' && (p_sTexte[1] == 'x' || p_sTexte[1] == 'X')) i = 2;
    unsigned long l_ulValeur = 0;
    for (; i < p_sTexte.size(); ++i) {
        const char c = p_sTexte[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // The mask keeps the last eight digits whatever the width of long: "0x1F" gives 31 and
        // "123456789" gives 0x23456789. A character that is no hexadecimal digit ends the number,
        // so "1G" gives 1.
        l_ulValeur = (l_ulValeur << 4 | static_cast<unsigned long>(d)) & 0xFFFFFFFFul;
    }
    return l_ulValeur;
}

} // namespace

CTelechargementVeh::CTelechargementVeh(const std::string& p_sTitre, const std::string& p_sSousTitre,
                                       const Marque& p_Marque)
    : m_strTitre(p_sTitre), m_strSousTitre(p_sSousTitre), m_Marque(p_Marque) {
    // The name is only needed in simulated mode: the reads of this file all sit behind a modeSimu
    // test.
    if (modeSimu()) m_strFichierSimu = COM_Manager_Factory::getInstance()->FichierTchgt();
}

bool CTelechargementVeh::modeSimu() const { return COM_Manager_Factory::getInstance()->IsModeSimu() != 0; }

void CTelechargementVeh::update(int p_iEtat, int p_iSuivant, int p_iAlternatif) {
    // The limits protect both arrays from a bad state number. A target of -1 fails its own test
    // and leaves the entry as it was, which is how a maker's row marks a state it does not use.
    if (p_iEtat < 1 || p_iEtat > FIN) return;
    if (p_iAlternatif >= 0 && p_iAlternatif <= FIN) m_tabEtatAlternatif[p_iEtat] = p_iAlternatif;
    if (p_iSuivant >= 0 && p_iSuivant <= FIN) m_tabEtatSuivant[p_iEtat] = p_iSuivant;
}

// Runs the machine from the state that m_eEtat holds on entry and leaves it at FIN. The answer is
// the last status set by a step, which is also what the report was built from.
CTelechargementVeh::eTchgtVehStatusError CTelechargementVeh::execute(int p_hHandleCalculo,
                                                                     const TypeOfCalculo& p_TypeCalculo,
                                                                     const CCalcData& p_Data,
                                                                     const std::string& p_sVehicule) {
    DEBUG_SCOPE("CTelechargementVeh::execute");
    initTransitions();
    // Sets the maker's failure code before a screen can be left. F7 goes to FIN without a report,
    // so this is the acknowledgement sent if the technician leaves before a step has set another
    // one.
    ackInitial();
    m_bTelechargementLance = false;

    CSentenceExpander l_Attente;
    l_Attente.setTextFormat(2);
    l_Attente.concatCodeAndSymbol(82504, '.');
    auto l_pAttente =
        std::make_unique<TStandardTextWindow>(nullptr, m_strTitre, m_strSousTitre, "", l_Attente.getText(), "", "");
    l_pAttente->ConfigureMessage(1, 1);
    // The waiting window stays behind the screens of the whole run and may go before the end; the
    // token tells the last lines whether it still lives.
    const auto l_VieAttente = l_pAttente->LifeToken();
    if (l_pAttente->Create()) {
        l_pAttente->ShowWindow(SW_SHOW);
        l_pAttente->UpdateWindow();
    }

    m_hndlCalculo = p_hHandleCalculo;
    m_oTypeCalculo = p_TypeCalculo;
    m_strVehicule = p_sVehicule;
    // The run works on its own copy: the identity reads change m_oCalcData and the caller's data
    // stay as given.
    m_oCalcData = p_Data;
    InfosCalculateur l_oInfos(m_oCalcData.getNomFamilleTchgt());
    l_oInfos.setHandleCalculateur(m_hndlCalculo);
    ContexteCom l_oContexte;
    l_oContexte.setInfosCalc(l_oInfos);
    // The report reads these words after a failed download. A simulated failure does not fill
    // them, so without this reset it could show the codes of an earlier run.
    for (int32_t& l_iMot : m_tabMotsStatut)
        l_iMot = 0;

    for (;;) {
        // The program ending (the quit, a stop signal) takes the way out of F7: nothing more is
        // done on the vehicle, no report, and the acknowledgement the run started with.
        if (m_eEtat != FIN && rt::win::Quitting()) {
            DebugPrintf("CTelechargementVeh::execute abandon : fin du programme\n");
            // interrompre answers FIN, so the test just below ends the run in this same pass and
            // the acknowledgement still goes out.
            m_eEtat = interrompre();
        }
        if (m_eEtat == FIN) {
            // The one way out of the loop, so a success, a failure, F7 and the program's end all
            // send an acknowledgement.
            sendSTCAPIData();
            break;
        }
        int l_iSuivant;
        switch (m_eEtat) {
        case MISE_CONTACT_DEBUT:
        case MISE_CONTACT_FIN:
            l_iSuivant = miseContactState(m_eEtat);
            break;
        case ZI_FLASH_DEBUT:
        case ZI_FLASH_FIN:
            l_iSuivant = ziFlashState(m_eEtat);
            break;
        case CALC_GET_INFO_DEBUT:
        case CALC_GET_INFO_FIN:
            l_iSuivant = calcGetInfoState(m_eEtat);
            break;
        case IDENTIFICATION_DEBUT:
        case IDENTIFICATION_FIN:
            l_iSuivant = identificationState(m_eEtat);
            break;
        case RECHERCHE_FICHIERS:
            l_iSuivant = rechercheFichiers();
            break;
        case ECRAN_DATE_SIGNATURE:
            l_iSuivant = ecranDateSignature();
            break;
        case TELECHARGEMENT:
            l_iSuivant = telechargement();
            break;
        case COUPURE_CONTACT:
            l_iSuivant = coupureContact();
            break;
        case TEMPO:
            l_iSuivant = tempo();
            break;
        case EFFACEMENT_DEFAUTS:
            l_iSuivant = effacementDefauts();
            break;
        case COMPTE_RENDU:
            l_iSuivant = compteRendu();
            break;
        default:
            // ETAT_INDEFINI lands here, for instance when the flash zone or the clearing of the
            // faults gives no answer. The run then ends on a report with the status UNKNOW instead
            // of stopping silently.
            DebugPrintf("Etat INDEFINI\n");
            m_eStatusError = UNKNOW;
            l_iSuivant = COMPTE_RENDU;
            break;
        }
        m_eEtat = l_iSuivant;
    }

    if (*l_VieAttente && l_pAttente->GetHandle()) l_pAttente->Destroy(0);
    return m_eStatusError;
}

// ---------------------------------------------------------------- the maker's table

void CTelechargementVeh::initTransitions() {
    // The row number is the state number; the first column is the next state and the second the
    // one taken on F1. A row must therefore move with its state if the states are renumbered.
    for (int l_iEtat = MISE_CONTACT_DEBUT; l_iEtat <= FIN; ++l_iEtat)
        update(l_iEtat, m_Marque.transitions[l_iEtat][0], m_Marque.transitions[l_iEtat][1]);
}

void CTelechargementVeh::ackInitial() { setAckInfoMessage(m_Marque.ackInitial, 'E', ""); }

std::string CTelechargementVeh::ComputeSignature(unsigned long p_ulSignature) {
    // The maker's format fills with zeros on the left: 1234 becomes "0000001234" with the FIAT
    // format "%010lu" and "00001234" with the MMC format "%08lu". The width is a minimum, so a
    // longer number is not cut.
    char l_szSignature[32];
    std::snprintf(l_szSignature, sizeof l_szSignature, m_Marque.formatSignature, p_ulSignature);
    return l_szSignature;
}

CTelechargementVeh::eTchgtVehStatusCOM CTelechargementVeh::ziFlash() {
    // A maker with no section, as MMC, has no flash-zone step of its own; its identity reader does
    // that read. Reaching this state with such a maker leads to ETAT_INDEFINI.
    if (!m_Marque.sectionZiFlash) return COM_PAS_DE_REPONSE;
    if (modeSimu()) return statutSimu(m_Marque.sectionZiFlash) ? COM_OK : COM_ECHEC;
    switch (TchgtCommun::LireZiFlash(m_hndlCalculo, m_oCalcData.getNomFamille())) {
    case TchgtCommun::ZiFlash::SansReponse:
        return COM_PAS_DE_REPONSE;
    case TchgtCommun::ZiFlash::Suite:
        return COM_OK;
    case TchgtCommun::ZiFlash::Autre:
        break;
    }
    return COM_ECHEC;
}

CTelechargementVeh::eTchgtVehStatusCOM CTelechargementVeh::calcGetInfo() {
    // The maker's function chooses the reader's class. The family passed is the download one, the
    // same name that execute gives to the communication context.
    const std::unique_ptr<CCalcGetInfo> l_pLecteur =
        m_Marque.lecteur(m_hndlCalculo, m_strVehicule, m_oCalcData.getNomFamilleTchgt(), m_oCalcData.getNom());
    // The reads of the identity are one step of the screen: its wait is said from the first.
    std::optional<AttenteAnnoncee> l_Annonce;
    if (!modeSimu()) l_Annonce.emplace(false);
    // The identity goes straight into m_oCalcData. The default covers a good read and also the
    // reader's "unknown" result, which does not stop the run.
    switch (l_pLecteur->execute(m_oCalcData)) {
    case CCalcGetInfo::ERR_LECTUREZI:
        return COM_ECHEC;
    case CCalcGetInfo::ERR_CALCGETINFO:
        return COM_IDENTITE_ILLISIBLE;
    default:
        return COM_OK;
    }
}

void CTelechargementVeh::traceGetCalcInfo() { m_Marque.tracer(m_oCalcData); }

int CTelechargementVeh::rechercheFichiers() {
    // The next states are fixed here and not taken from the table. An ECU already up to date goes
    // to the report with a status of its own, so that it is not announced as a failure; a state
    // that is neither known value is reported as a file problem.
    switch (lireEtatFichiers()) {
    case FICHIERS_A_JOUR:
        m_eStatusError = FICHIER_ECU_OK;
        return COMPTE_RENDU;
    case FICHIERS_A_TELECHARGER:
        return ECRAN_DATE_SIGNATURE;
    default:
        m_eStatusError = FICHIER_TCHGT_KO;
        return COMPTE_RENDU;
    }
}

int CTelechargementVeh::telechargement() {
    m_tabMotsStatut[0] = 0;
    bool l_bReussi = false;
    // The simulated download is a write as the real one: refused once the program is ending, and
    // the end waits for it while it runs.
    const EcritureVehicule l_Ecriture("TELECHARGEMENT");
    // A refusal comes before the flag below is set. If no download was started earlier in the run,
    // interrompre then treats the run as one that wrote nothing.
    if (!l_Ecriture.Permise()) return interrompre();
    // Set before the write, not after it: if the program ends during the download, interrompre
    // must report the outcome instead of restoring the initial acknowledgement.
    m_bTelechargementLance = true;
    if (modeSimu()) {
        ecranAttente(3, "@TSIMULATION DU TELECHARGEMENT");
        // The words are read only when the section's STATUS is "1"; a simulated failure keeps them
        // at zero and gets the general failure text.
        if (statutSimu(m_Marque.sectionTelechargement)) {
            l_bReussi = true;
            motsStatutSimu(m_Marque.sectionTelechargement);
        }
    } else {
        // The screen says the write from its start, and offers no key.
        const AttenteAnnoncee l_Annonce(true);
        S_CodesErreur l_Codes;
        l_bReussi = executerTelechargement(l_Codes);
        // Copied on success and on failure alike: the test below needs the first word, and the
        // report picks its text and code from all five.
        m_tabMotsStatut[0] = l_Codes.I0;
        m_tabMotsStatut[1] = l_Codes.I1;
        m_tabMotsStatut[2] = l_Codes.I2;
        m_tabMotsStatut[3] = l_Codes.I3;
        m_tabMotsStatut[4] = l_Codes.I4;
    }
    // The call's success is not enough, the first word must be 0 too. In simulation, STATUS at "1"
    // with I0 at "10" reads as 16 and so ends as COM_TCHGT_KO.
    if (l_bReussi && m_tabMotsStatut[0] != 0) l_bReussi = false;
    if (!l_bReussi) {
        m_eStatusError = COM_TCHGT_KO;
        return COMPTE_RENDU;
    }
    // The maker's own next state, as the table has no target for this step: FIAT goes on to switch
    // the ignition off, MMC to the timed wait.
    return m_Marque.apresTelechargement;
}

// Closes the run when the program ends or a write is refused, and always answers FIN. Once a
// download was started or the report was due, the outcome is kept and acknowledged; otherwise the
// status becomes UNKNOW and the initial acknowledgement is put back.
int CTelechargementVeh::interrompre() {
    m_iTouche = kToucheAucune;
    if (m_bTelechargementLance || m_eEtat == COMPTE_RENDU) {
        // The outcome stands: its acknowledgement is the report's, which is not shown. A run cut
        // after its write is said cut, with what it leaves undone: after a write done, the ignition
        // and the reads that follow it, unless the report was all that was left.
        if (m_bTelechargementLance) {
            // A download that fails always sets COM_TCHGT_KO, so another status here means that
            // the write was done. A run cut at the fault clearing, for example, announces the
            // ignition, the second read and the report as left undone.
            const bool l_bEcrit = m_eStatusError != COM_TCHGT_KO;
            const unsigned l_uEtapes = m_eEtat == COMPTE_RENDU || !l_bEcrit
                                           ? TchgtCommun::ETAPE_RAPPORT
                                           : TchgtCommun::ETAPE_CONTACT | TchgtCommun::ETAPE_RELECTURE |
                                                 TchgtCommun::ETAPE_RAPPORT;
            TchgtCommun::DireTelechargementInterrompu(l_bEcrit, l_uEtapes);
        }
        // Called only for its side effect, the acknowledgement that matches m_eStatusError; the
        // text it returns is dropped.
        compteRenduMessage();
    } else {
        m_eStatusError = UNKNOW;
        ackInitial();
    }
    return FIN;
}

void CTelechargementVeh::sendSTCAPIData() {
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    Basket l_oBasket;
    const bool l_bReseau = l_pStc->m_bModeConnecte != 0;
    // The acknowledgement is made before the basket runs. Without a connection, acquitter also
    // does the local part of the download, and the transfer screen covers the basket's run.
    acquitter(l_bReseau);
    if (!l_bReseau) l_pStc->showEcranTransfert();
    l_oBasket.execute();
    if (!l_bReseau) l_pStc->hideEcranTransfert();
}

// ---------------------------------------------------------------- shared steps

int CTelechargementVeh::miseContactState(int p_iEtat) {
    ecranContact(1);
    // Both ignition-on states share this method, and the table tells where each one leads. The key
    // answered when the program quits is neither F1 nor F7, so it gives the next state, but
    // execute tests for the end before running it.
    if (m_iTouche == kToucheF1) return m_tabEtatAlternatif[p_iEtat];
    if (m_iTouche == kToucheF7) return FIN;
    return m_tabEtatSuivant[p_iEtat];
}

int CTelechargementVeh::coupureContact() {
    ecranContact(0);
    if (m_iTouche == kToucheF7) return FIN;
    if (m_iTouche == kToucheF1) return m_tabEtatAlternatif[COUPURE_CONTACT];
    return m_tabEtatSuivant[COUPURE_CONTACT];
}

int CTelechargementVeh::identificationState(int p_iEtat) {
    ecranIdentification();
    if (m_iTouche == kToucheF1) return m_tabEtatAlternatif[p_iEtat];
    if (m_iTouche == kToucheF7) return FIN;
    // Going on from this screen sets the success status. Later steps only replace it when they
    // fail, so a run that meets no error reaches the report with GENERAL_OK. F1 and F7 leave the
    // earlier status in place.
    m_eStatusError = GENERAL_OK;
    return m_tabEtatSuivant[p_iEtat];
}

int CTelechargementVeh::ziFlashState(int p_iEtat) {
    // A refused read and a missing answer part here: the first goes to the report as ZI_FLASH_KO,
    // the second passes through the undefined state and is reported as UNKNOW.
    switch (ziFlash()) {
    case COM_OK:
        return m_tabEtatSuivant[p_iEtat];
    case COM_ECHEC:
        m_eStatusError = ZI_FLASH_KO;
        return COMPTE_RENDU;
    default:
        return ETAT_INDEFINI;
    }
}

int CTelechargementVeh::calcGetInfoState(int p_iEtat) {
    m_oCalcData.dumpStruct();
    // The report is the default target, and only a good read replaces it with the table's next
    // state.
    int l_iSuivant = COMPTE_RENDU;
    switch (calcGetInfo()) {
    case COM_OK:
        m_oCalcData.dumpStruct();
        l_iSuivant = m_tabEtatSuivant[p_iEtat];
        break;
    case COM_IDENTITE_ILLISIBLE:
        m_eStatusError = CALC_GET_INFO;
        break;
    default:
        // Reached when the reader could not read the flash zone, which it does itself for MMC. The
        // status differs from ziFlashState's ZI_FLASH_KO, but both makers' reports treat the two
        // alike.
        m_eStatusError = ZI_FLASH;
        break;
    }
    // The trace is made after a failed read as well; it then shows the values that m_oCalcData
    // already held.
    traceGetCalcInfo();
    return l_iSuivant;
}

int CTelechargementVeh::ecranDateSignature() {
    int l_iJour = 0, l_iMois = 0, l_iAnnee = 0;
    unsigned long l_ulSignature = 0;
    // F1 on the confirmation returns to the entry screen. Any other key ends the loop, including
    // the one answered when the program quits, so the end of the program cannot trap the run here.
    do {
        saisieDateSignature(l_iJour, l_iMois, l_iAnnee, l_ulSignature);
    } while (confirmationDateSignature(l_iJour, l_iMois, l_iAnnee, l_ulSignature));
    char l_szDate[32];
    // Writes day, month and year on two digits each: 5/3/2024 gives "050324", since 2024 - 1900 is
    // 124 and its remainder by 100 is 24. Adding 100 before the last remainder keeps it positive
    // for years below 1900: 24 gives -1876, then -76, then 24.
    std::snprintf(l_szDate, sizeof l_szDate, "%02u%02u%02u", static_cast<unsigned>(l_iJour) % 100u,
                  static_cast<unsigned>(l_iMois) % 100u, static_cast<unsigned>(((l_iAnnee - 1900) % 100 + 100) % 100));
    m_strDate = l_szDate;
    m_strSignature = ComputeSignature(l_ulSignature);
    return m_tabEtatSuivant[ECRAN_DATE_SIGNATURE];
}

int CTelechargementVeh::tempo() {
    // m_iDureeTempo is in seconds. The screen reads no key, so this step has only one way on.
    ecranAttente(m_iDureeTempo, "");
    return m_tabEtatSuivant[TEMPO];
}

int CTelechargementVeh::effacementDefauts() {
    const EcritureVehicule l_Ecriture("TELECH_EFFDEF");
    // A refusal after the download keeps its outcome: interrompre sees m_bTelechargementLance and
    // acknowledges the write instead of the initial failure code.
    if (!l_Ecriture.Permise()) return interrompre();
    if (modeSimu()) {
        // In simulation the function's name is also the name of the section whose STATUS is read.
        if (statutSimu("TELECH_EFFDEF")) return m_tabEtatSuivant[EFFACEMENT_DEFAUTS];
        m_eStatusError = COM_EFF_DEFF_KO;
        return COMPTE_RENDU;
    }
    const AttenteAnnoncee l_Annonce(true);
    std::unique_ptr<Status> l_pReponse(Execute_Fonction_Com(m_hndlCalculo, m_oCalcData.getNomFamille(), "TELECH_EFFDEF",
                                                            IdCard::_STRINGS, nullptr, 0));
    // No answer is kept apart from a refusal: it ends as UNKNOW, while an answer whose first
    // status is not 1 ends as COM_EFF_DEFF_KO.
    if (!l_pReponse) return ETAT_INDEFINI;
    if (l_pReponse->status_1 == 1) return m_tabEtatSuivant[EFFACEMENT_DEFAUTS];
    // Neither maker's report has a case for this status, so it takes their default branch: the
    // general failure text with the failure acknowledgement, even though the download itself was
    // done.
    m_eStatusError = COM_EFF_DEFF_KO;
    return COMPTE_RENDU;
}

int CTelechargementVeh::compteRendu() {
    // Building the message also sets the acknowledgement, so it is already fixed when the window
    // shows and the key pressed has no effect on it.
    TStandardTextWindow l_Fenetre(nullptr, m_strTitre, m_strSousTitre, Phrase(53965), compteRenduMessage(), "", "");
    l_Fenetre.affichageValid(1);
    l_Fenetre.ConfigureMessage(1, 1);
    m_iTouche = AttendreTouche(l_Fenetre, "vehicle download report");
    return m_tabEtatSuivant[COMPTE_RENDU];
}

// ---------------------------------------------------------------- screens

void CTelechargementVeh::ecranContact(int p_iMiseContact) {
    TStandardTextWindow l_Fenetre(nullptr, m_strTitre, m_strSousTitre, Phrase(53965, '.'),
                                  Phrase(p_iMiseContact ? 1784 : 2143, '.'), "", "");
    l_Fenetre.affichagePrev(1);
    l_Fenetre.affichageValid(1);
    l_Fenetre.affichageRestart(__FILE__, __LINE__, 1, 1);
    l_Fenetre.ConfigureMessage(1, 1);
    // The ignition switched on before the faults' clearing: its key starts the clearing.
    const bool l_bGardee = m_eEtat > 0 && m_eEtat < kNbEtats &&
                           (EtapeEcriture(m_tabEtatSuivant[m_eEtat]) || EtapeEcriture(m_tabEtatAlternatif[m_eEtat]));
    // The wait is guarded when either way out of the state, going on or F1, leads to a write. The
    // state's limits are tested first because it indexes both tables.
    m_iTouche = AttendreTouche(l_Fenetre, p_iMiseContact ? "ignition on" : "ignition off", l_bGardee);
}

void CTelechargementVeh::ecranAttente(int p_iSecondes, const std::string& p_sMessage) {
    int l_iReste = p_iSecondes;
    const std::string l_sEntete = p_sMessage.empty() ? std::string() : CSentenceExpander::Expand(p_sMessage);
    // The remaining time is captured by reference, so the same function gives the first text and,
    // once the callback has updated l_iReste, the text of each later second.
    const auto l_Decompte = [&l_iReste] {
        CSentenceExpander l_Exp;
        l_Exp.setTextFormat(2);
        l_Exp.concatCodeStarAndSymbol(102302, std::to_string(l_iReste), '.');
        return l_Exp.getText();
    };
    TStandardTextWindow l_Fenetre(nullptr, m_strTitre, m_strSousTitre, l_sEntete, l_Decompte(), "", "");
    l_Fenetre.ConfigureMessage(1, 1);
    const auto l_Vie = l_Fenetre.LifeToken();
    // The countdown needs its window: if it cannot be created, the method returns at once without
    // waiting.
    if (l_Fenetre.Create()) {
        l_Fenetre.ShowWindow(SW_SHOW);
        l_Fenetre.UpdateWindow();
        TchgtCommun::Decompter(l_Fenetre, "vehicle download countdown", l_iReste, [&](int p_iReste) {
            l_iReste = p_iReste;
            l_Fenetre.SetText(l_sEntete, l_Decompte(), "", 1, 1);
            l_Fenetre.RePaintZonePrincipale();
        });
    }
    // The window may already be gone when the countdown ends, so the token is tested before the
    // window is touched.
    if (*l_Vie && l_Fenetre.GetHandle()) l_Fenetre.Destroy(0);
}

void CTelechargementVeh::saisieDateSignature(int& p_iJour, int& p_iMois, int& p_iAnnee, unsigned long& p_ulSignature) {
    CEvInterfaceTelechargement l_Donnees;
    TchgtCommun::saisieDateSignature(l_Donnees);
    p_iJour = l_Donnees.jour;
    p_iMois = l_Donnees.mois;
    p_iAnnee = l_Donnees.annee;
    p_ulSignature = l_Donnees.signature;
}

bool CTelechargementVeh::confirmationDateSignature(int p_iJour, int p_iMois, int p_iAnnee,
                                                   unsigned long p_ulSignature) {
    // Shows the numbers as typed, before any formatting: a signature 1234 appears as 1234 here,
    // although the maker's format later fills it with zeros.
    const std::string l_sMessage = std::to_string(p_iJour) + " / " + std::to_string(p_iMois) + " / " +
                                   std::to_string(p_iAnnee) + "\n" + std::to_string(p_ulSignature);
    TStandardTextWindow l_Fenetre(nullptr, m_strTitre, m_strSousTitre, Phrase(53965, '.'), l_sMessage,
                                  Phrase(78759, '.'), "");
    l_Fenetre.affichagePrev(1);
    l_Fenetre.affichageValid(1);
    l_Fenetre.ConfigureMessage(1, 1);
    // Enter goes on to the download.
    m_iTouche = AttendreTouche(l_Fenetre, "date and signature confirmation",
                               EtapeEcriture(m_tabEtatSuivant[ECRAN_DATE_SIGNATURE]));
    // True means that the date and signature must be entered again.
    return m_iTouche == kToucheF1;
}

void CTelechargementVeh::ecranIdentification() {
    std::vector<TParamIHM> l_Liste;
    l_Liste.reserve(33);
    buildListParamMPM(l_Liste);
    // The window keeps a pointer to this variable, so it is declared before the window in order to
    // outlive it.
    int l_iTouche = kToucheAucune;
    auto l_pFenetre = std::make_unique<TFenetreParam>(nullptr, l_Liste, m_strTitre, m_strSousTitre);
    l_pFenetre->setTitre(Phrase(107239), 0, "107239");
    l_pFenetre->m_pToucheSortie = &l_iTouche;
    // If the window cannot be created the key stays at none, and identificationState then goes on
    // as if the screen had been accepted.
    m_iTouche = kToucheAucune;
    if (l_pFenetre->Create()) {
        l_pFenetre->ShowWindow(SW_SHOW);
        l_pFenetre->affichageValid(1);
        l_pFenetre->setSimpleStockage(1);
        // Three keys end the wait: F1 for the alternative state, F7 to leave and Enter to go on.
        m_iTouche = TchgtCommun::AttendreTouche(*l_pFenetre, "vehicle download identification",
                                                {kToucheF1, kToucheF7, kToucheEntree});
    }
}

void CTelechargementVeh::addParamMPM(const std::string& p_sNom, const std::string& p_sAide, const std::string& p_sUnite,
                                     const std::string& p_sValeur, std::vector<TParamIHM>& p_Liste) {
    TchgtCommun::AjouterLigneTexte(p_sNom, p_sAide, p_sUnite, p_sValeur, p_Liste);
}

void CTelechargementVeh::setAckInfoMessage(const std::string& p_sCode, char p_cType, const std::string& p_sTexte) {
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    // One block, held by the shared CGestionSTC, is created on first use and then refilled. The
    // last call before the sending wins, which lets the report builders set a default code first
    // and a precise one afterwards.
    if (!l_pStc->m_pAckInfo) l_pStc->m_pAckInfo = new T_ACK_INFO{};
    RemplirAckInfo(*l_pStc->m_pAckInfo, p_sCode, p_cType, p_sTexte);
}

std::string CTelechargementVeh::convertHexToInt(const std::string& p_sTexte) {
    size_t l_uFin = 0;
    // Only leading hexadecimal digits are kept, so a "0x" prefix is not accepted here: "0x1F" is
    // cut to "0" and gives "0". "1F" gives "31", an empty text gives "0", and "FFFFFFFF" gives
    // "-1" because the result is printed as a signed 32-bit number.
    while (l_uFin < p_sTexte.size() && std::isxdigit(static_cast<unsigned char>(p_sTexte[l_uFin])))
        ++l_uFin;
    char l_szTexte[16];
    std::snprintf(l_szTexte, sizeof l_szTexte, "%d",
                  static_cast<int>(static_cast<uint32_t>(LireHexa(p_sTexte.substr(0, l_uFin)))));
    return l_szTexte;
}

// ---------------------------------------------------------------- simulation file

std::string CTelechargementVeh::lireSimu(const char* p_sSection, const char* p_sCle, const char* p_sDefaut) {
    return TCHGT_File(m_strFichierSimu).Texte(p_sSection, p_sCle, p_sDefaut, kTailleRetourSimu);
}

// Success needs the exact text "1"; a missing key or section counts as a failure.
bool CTelechargementVeh::statutSimu(const char* p_sSection) { return lireSimu(p_sSection, "STATUS", "0") == "1"; }

void CTelechargementVeh::motsStatutSimu(const char* p_sSection) {
    // Each word is read as hexadecimal and cut to its low byte: "01FF" gives 255. Simulated words
    // therefore lie between 0 and 255, and the report branches that test for -1 are out of their
    // reach.
    static const char* const kCles[] = {"I0", "I1", "I2", "I3", "I4"};
    for (int i = 0; i < 5; ++i)
        m_tabMotsStatut[i] = static_cast<int32_t>(LireHexa(lireSimu(p_sSection, kCles[i], "0000")) & 0xFF);
}

// ---------------------------------------------------------------- the makers

namespace {

// Gives the readers' constructors one common function form, so that a maker's constant table can
// hold its reader as a plain pointer.
template <class Lecteur>
std::unique_ptr<CCalcGetInfo> CreerLecteur(int p_hCalculo, const std::string& p_sVehicule,
                                           const std::string& p_sFamille, const std::string& p_sCalculateur) {
    return std::make_unique<Lecteur>(p_hCalculo, p_sVehicule, p_sFamille, p_sCalculateur);
}

// Hands the identity read to the dispatcher's trace, as the answer of the maker's identity request.
template <class Requete, class Reponse, void (DispatcherLink::*Tracer)(IdCard*)>
void TracerIdentite(const CCalcData& p_Data) {
    DispatcherLink* link = DispatcherLink::Get();
    // Without a dispatcher there is nothing to trace to, and the card is not built.
    if (!link || !link->HasDispatcher()) return;
    // The card is made already answered and nothing is sent to the ECU. It carries a copy of the
    // identity and is destroyed on return, after the tracer has used it.
    auto l_pCarte = std::make_unique<IdCard>();
    l_pCarte->caller = IdCard::SCREEN;
    l_pCarte->addressee = IdCard::COMMUNICATION;
    l_pCarte->request = new Requete;
    auto l_pReponse = std::make_unique<Reponse>();
    l_pReponse->calc_data = p_Data;
    l_pCarte->answer = std::move(l_pReponse);
    (link->*Tracer)(l_pCarte.get());
}

// The format must hold exactly one integer conversion. The width is a minimum: with "%02X", 5
// gives "05" but -1 gives "FFFFFFFF"; with "%2x", 5 is preceded by a space.
std::string Format(const char* p_sFormat, int p_iValeur) {
    char l_szTexte[32];
    std::snprintf(l_szTexte, sizeof l_szTexte, p_sFormat, p_iValeur);
    return l_szTexte;
}

// The phrase with its star replaced by an empty text, followed by a space.
std::string PhraseSansEtoile(long p_lNumero) {
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    l_Exp.concatCode(p_lNumero);
    l_Exp.replaceStar("");
    return l_Exp.getText() + " ";
}

std::string Hexa2(int p_iValeur) { return Format("%02X", p_iValeur); }

// The download objects of the link; the remote-access screens prepare them, an empty one stands
// in when none was prepared.
CTlchFIAT& ObjetFIAT() {
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    // The new object stays in the shared CGestionSTC, so the file search, the download and the
    // acknowledgement of a run all work on the same one.
    if (!l_pStc->m_oTelechargementFIAT) l_pStc->m_oTelechargementFIAT = new CTlchFIAT;
    return *l_pStc->m_oTelechargementFIAT;
}

CTlchV7V8& ObjetMMC() {
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    if (!l_pStc->m_oTelechargementV7V8) l_pStc->m_oTelechargementV7V8 = new CTlchV7V8;
    return *l_pStc->m_oTelechargementV7V8;
}

} // namespace

// ---------------------------------------------------------------- FIAT

const CTelechargementVeh::Marque CTelechargementVehFIAT::kMarque = {
    "FFFFF",
    "LECTUREZIFLASH_FIAT",
    "TELECH_ECU_VIERGE_FIAT",
    COUPURE_CONTACT,
    "%010lu",
    &CreerLecteur<CCalcGetInfoFIAT>,
    &TracerIdentite<ParamCalcGetInfoFIAT, StatusCalcGetInfoFIAT, &DispatcherLink::TraceCalcGetInfoFiat>,
    {{-1, -1},
     {2, 16},
     {3, 0},
     {4, 0},
     {5, 1},
     {0, 0},
     {7, 0},
     {0, 0},
     {9, 6},
     {10, 0},
     {11, 8},
     {12, 0},
     {13, 0},
     {14, 0},
     {15, 16},
     {16, 0},
     {0, 0}},
};

CTelechargementVehFIAT::CTelechargementVehFIAT(const std::string& p_sTitre, const std::string& p_sSousTitre)
    : CTelechargementVeh(p_sTitre, p_sSousTitre, kMarque) {}

CTelechargementVeh::eEtatFichiers CTelechargementVehFIAT::lireEtatFichiers() {
    stFileDataTlchFIAT l_Fichiers;
    eCalculoStateTlchFIAT l_eEtat = eFiatUnknow;
    ObjetFIAT().getInfos(l_Fichiers, l_eEtat, 1);
    // Kept for executerTelechargement, which passes this name to the download function. The file
    // search must therefore come before the download.
    m_strFichierIdx = LireChampTexte(l_Fichiers.octets, kFiatIdx);
    if (l_eEtat == eFiatUpToDate) return FICHIERS_A_JOUR;
    if (l_eEtat == eFiatToUpdate) return FICHIERS_A_TELECHARGER;
    // Also the answer when getInfos leaves the state at its initial unknown value; the run then
    // ends on the file-problem report.
    return FICHIERS_INCONNUS;
}

bool CTelechargementVehFIAT::executerTelechargement(S_CodesErreur& p_Codes) {
    // Names and values alternate, separated by "$". With the index f.idx, the date 050324 and the
    // signature 0000001234 the text is
    // $EST_VIERGE$NON$CHEMIN_ULP$f.idx$CHEMIN_CAL$$DATE$050324$SIGNATURE$0000001234. CHEMIN_CAL
    // keeps its place with an empty value.
    const std::string l_sParametres = "$EST_VIERGE$NON$CHEMIN_ULP$" + m_strFichierIdx + "$CHEMIN_CAL$$DATE$" +
                                      m_strDate + "$SIGNATURE$" + m_strSignature;
    ExFncTelechargement l_oFonction;
    l_oFonction.associerParametres(l_sParametres.data(), static_cast<int>(l_sParametres.size()));
    l_oFonction.execute();
    // Fills the five status words, which the caller copies for the report, and gives success only
    // for 0.
    return l_oFonction.GetStatutTelech(p_Codes) == 0;
}

std::string CTelechargementVehFIAT::buildNumRefSoftCalc(const std::string& p_sVersion) {
    // Each half of the version is a hexadecimal number shown in decimal: "0A1F" gives "10.31". A
    // text that is not four characters long gives an empty row.
    if (p_sVersion.size() != 4) return "";
    return convertHexToInt(p_sVersion.substr(0, 2)) + "." + convertHexToInt(p_sVersion.substr(2, 2));
}

void CTelechargementVehFIAT::buildListParamMPM(std::vector<TParamIHM>& p_Liste) {
    const CCalcData& d = m_oCalcData;
    CSentenceExpander l_Iso;
    l_Iso.setTextFormat(2);
    l_Iso.concatCode(112944);
    l_Iso.replaceStar("");
    std::string l_sDate;
    // Turns year, month, day into day/month/year: "20070207" becomes "07/02/2007". A date shorter
    // than eight characters would make substr throw or give pieces, so the row is left empty.
    if (d.DATE_PROG.size() >= 8)
        l_sDate = d.DATE_PROG.substr(6, 2) + "/" + d.DATE_PROG.substr(4, 2) + "/" + d.DATE_PROG.substr(0, 4);
    addParamMPM(Phrase(133853), "", "", d.REF_FIAT, p_Liste);
    addParamMPM(Phrase(133854), "", "", convertHexToInt(d.VERSION_REF_FIAT), p_Liste);
    addParamMPM(Phrase(133855), "", "", d.LOGICIEL, p_Liste);
    addParamMPM(Phrase(133856), "", "", buildNumRefSoftCalc(d.VERSION_LOGICIEL), p_Liste);
    addParamMPM(Phrase(114910), "", "", d.CODE_HOMOLOG, p_Liste);
    addParamMPM(l_Iso.getText(), "", "", d.CODE_ISO, p_Liste);
    addParamMPM(Phrase(133857), "", "", d.CODE_OUTIL, p_Liste);
    addParamMPM(Phrase(12583), "", "", l_sDate, p_Liste);
}
std::string CTelechargementVehFIAT::compteRenduMessage() {
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    BdD_CodeErreurFIAT l_oBdD;
    l_oBdD.open("");
    // The failure code is set first, and the branches below replace it when they know better. A
    // status without a code of its own, such as FICHIER_TCHGT_KO, is thus acknowledged as a
    // failure.
    setAckInfoMessage("FFFFF", 'E', "");
    std::string l_sPhrase;
    switch (m_eStatusError) {
    case GENERAL_OK:
        // The text comes from the error-code table, under code "0"; when the table has no phrase
        // for it, a fixed phrase takes its place.
        l_Exp << (l_oBdD.getPhraseCodeErreur("0", l_sPhrase) ? l_sPhrase : std::string("@P116130-THESAU"));
        setAckInfoMessage("00000", 'I', "");
        break;
    case ZI_FLASH:
    case ZI_FLASH_KO:
        setAckInfoMessage("TL0001", 'E', "");
        break;
    case FICHIER_ECU_OK:
        l_Exp << (l_oBdD.getPhraseCodeErreur("2", l_sPhrase) ? l_sPhrase : std::string("@P116130-THESAU"));
        setAckInfoMessage("TL0008", 'I', "");
        break;
    case FICHIER_TCHGT_KO:
        l_Exp << "@P139216-THESAU";
        break;
    case COM_TCHGT_KO: {
        // The general failure text stands unless the table gives a better one. Words that match
        // none of the tests below, such as all zeros, keep both this text and the default
        // acknowledgement.
        std::string l_sTexte = "@P133839-THESAU";
        const int32_t* I = m_tabMotsStatut;
        if (I[0] == -1) {
            setAckInfoMessage("TLECOM", 'E', "");
        } else if (I[0] == 255 && I[1] == 127) {
            // The fourth word, in lower-case hexadecimal, is the table's key, and the third and
            // fourth go into the acknowledgement: the words 255, 127, 52, 34 look up "22" and send
            // "34 ; 22".
            if (l_oBdD.getPhraseCodeErreur(Format("%2x", I[3]), l_sPhrase)) l_sTexte = l_sPhrase;
            setAckInfoMessage("CH002", 'E', Format("%2x", I[2]) + " ; " + Format("%2x", I[3]));
        } else if (I[0] == 255 && I[1] == 82) {
            // The second word is 82 here, so the detail always starts with "52": the words 255,
            // 82, 1, 10 send "52 : 01 : 0A".
            setAckInfoMessage("TLESID", 'E',
                              Format("%02X", I[1]) + " : " + Format("%02X", I[2]) + " : " + Format("%02X", I[3]));
        } else if (I[0] == 255 && I[1] == -1) {
            setAckInfoMessage("TLELID", 'E', Format("%02X", I[2]) + " ; " + Format("%02X", I[3]));
        }
        l_Exp << l_sTexte;
        break;
    }
    default:
        // An unreadable identity, a failed clearing of the faults and UNKNOW all come here and
        // keep the default failure code.
        l_Exp << "@P133839-THESAU";
        break;
    }
    l_oBdD.close();
    l_Exp << "@T.";
    return l_Exp.getText();
}

void CTelechargementVehFIAT::acquitter(bool p_bReseau) {
    CTlchFIAT& l_oTlch = ObjetFIAT();
    stFileDataTlchFIAT l_Fichiers;
    eCalculoStateTlchFIAT l_eEtat = eFiatUnknow;
    // The file names are asked for again, because the run keeps only the index file's name.
    l_oTlch.getInfos(l_Fichiers, l_eEtat, 1);
    if (!p_bReseau)
        l_oTlch.executeLocalPart2(m_oCalcData.LOGICIEL, m_oCalcData.VERSION_LOGICIEL,
                                  LireChampTexte(l_Fichiers.octets, kFiatPrm),
                                  LireChampTexte(l_Fichiers.octets, kFiatBin));
    // The block exists by now: execute calls ackInitial first, and that creates it.
    l_oTlch.Ack(CGestionSTC::getInstance()->m_pAckInfo);
}

// ---------------------------------------------------------------- MMC

const CTelechargementVeh::Marque CTelechargementVehMMC::kMarque = {
    "CHFFF",
    nullptr,
    "TELECH_ECU_VIERGE_MMC",
    TEMPO,
    "%08lu",
    &CreerLecteur<CCalcGetInfoMMC>,
    &TracerIdentite<ParamCalcGetInfoMMC, StatusCalcGetInfoMMC, &DispatcherLink::TraceCalcGetInfoMMC>,
    {{-1, -1},
     {3, 16},
     {-1, -1},
     {4, 0},
     {5, 1},
     {0, 0},
     {7, 0},
     {0, 0},
     {-1, -1},
     {13, 0},
     {-1, -1},
     {-1, -1},
     {-1, -1},
     {14, 0},
     {15, 16},
     {16, 0},
     {0, 0}},
};

CTelechargementVehMMC::CTelechargementVehMMC(const std::string& p_sTitre, const std::string& p_sSousTitre)
    : CTelechargementVeh(p_sTitre, p_sSousTitre, kMarque) {}

CTelechargementVeh::eEtatFichiers CTelechargementVehMMC::lireEtatFichiers() {
    eCalculoStateTlchV7V8 l_eEtat = eUnknow;
    // The file data are kept in the member because the success report reads a flag from them; the
    // download asks for them again on its own.
    ObjetMMC().getInfos(m_stFichiers, l_eEtat, 1);
    if (l_eEtat == eUpToDate) return FICHIERS_A_JOUR;
    if (l_eEtat == eToUpdate) return FICHIERS_A_TELECHARGER;
    return FICHIERS_INCONNUS;
}

bool CTelechargementVehMMC::executerTelechargement(S_CodesErreur& p_Codes) {
    ExFncTelechargementMMC l_oFonction;
    stFDTV7V8 l_Fichiers;
    eCalculoStateTlchV7V8 l_eEtat = eUnknow;
    ObjetMMC().getInfos(l_Fichiers, l_eEtat, 1);
    const std::string l_sSwil1 = LireChampTexte(l_Fichiers.octets, kV7V8Swil1);
    const std::string l_sSwil2 = LireChampTexte(l_Fichiers.octets, kV7V8Swil2);
    const std::string l_sCode = LireChampTexte(l_Fichiers.octets, kV7V8Code);
    // A file is added only when it has a name, always together with its own key field, so a
    // download may carry one, two or three files.
    if (!l_sSwil1.empty()) l_oFonction.AjouterFichierSwil1(l_sSwil1, LireChampTexte(l_Fichiers.octets, kV7V8CleSwil1));
    if (!l_sSwil2.empty()) l_oFonction.AjouterFichierSwil2(l_sSwil2, LireChampTexte(l_Fichiers.octets, kV7V8CleSwil2));
    if (!l_sCode.empty()) l_oFonction.AjouterFichierCode(l_sCode, LireChampTexte(l_Fichiers.octets, kV7V8CleCode));
    // The files, the date and the signature must all be added before executer, which takes no
    // argument.
    l_oFonction.AjouterDateSignature(m_strDate, m_strSignature, "01");
    l_oFonction.executer();
    return l_oFonction.GetStatutTelech(p_Codes) == 0;
}

CTelechargementVeh::eTchgtVehStatusCOM CTelechargementVehMMC::calcGetInfo() {
    // The base read must come first, as it fills m_oCalcData. The part number is then kept under
    // the state that asked for it, even when the read failed, in which case it is the value held
    // before.
    const eTchgtVehStatusCOM l_eRetour = CTelechargementVeh::calcGetInfo();
    if (m_eEtat == CALC_GET_INFO_DEBUT) m_strRefSoftAvant = m_oCalcData.PART_NUMBER;
    if (m_eEtat == CALC_GET_INFO_FIN) m_strRefSoftApres = m_oCalcData.PART_NUMBER;
    return l_eRetour;
}

void CTelechargementVehMMC::buildListParamMPM(std::vector<TParamIHM>& p_Liste) {
    const CCalcData& d = m_oCalcData;
    addParamMPM(Phrase(124808), "", "", d.CODE_FOURNISSEUR, p_Liste);
    addParamMPM(PhraseSansEtoile(105000), "", "", d.REFSOFT, p_Liste);
    // The three version parts are joined without a separator: "9", "9" and "9" show as "999".
    addParamMPM(Phrase(106095), "", "", d.VERSION_SOFT_MAJ + d.VERSION_SOFT_MID + d.VERSION_SOFT_MIN, p_Liste);
    addParamMPM(Phrase(53958), "", "", d.SIGNATURE, p_Liste);
    addParamMPM(Phrase(139218), "", "", d.DATE_REPROG, p_Liste);
    addParamMPM(PhraseSansEtoile(109186), "", "", std::to_string(d.NB_TLCH), p_Liste);
    // The last row shows a phrase and not a value: one for an active software, another when
    // SOFTACTIF is 0.
    addParamMPM(CSentenceExpander::Expand("@P56930-thesau@*@P93098-thesau"), "", "", Phrase(d.SOFTACTIF ? 473 : 14053),
                p_Liste);
}

std::string CTelechargementVehMMC::compteRenduMessage() {
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    BdD_CodeErreurMMC l_oBdDMMC;
    l_oBdDMMC.open("");
    BdD_CodeErreurApplicatif l_oBdDAppli;
    l_oBdDAppli.open("");
    // The default failure code, replaced below by the branches that have one of their own; an
    // unreadable identity, a file problem and unmatched status words keep it.
    setAckInfoMessage("CHFFF", 'E', "");
    std::string l_sPhrase;
    switch (m_eStatusError) {
    case GENERAL_OK:
        l_Exp << "@P115831-THESAU";
        // The flag comes from the file data that lireEtatFichiers stored; when it is 0, a second
        // sentence is added on a new line.
        if (LireDrapeauV7V8(m_stFichiers) == 0) l_Exp << "@T.@\\n@P139214-THESAU@T.";
        setAckInfoMessage("00000", 'I', "");
        break;
    case ZI_FLASH:
    case ZI_FLASH_KO:
        l_Exp << "@P133839-THESAU@T :";
        l_Exp.goToLine(2);
        l_Exp << "@P120201-THESAU@T.";
        setAckInfoMessage("CH101", 'I', "");
        break;
    case CALC_GET_INFO:
        l_Exp << "@P133839-THESAU@T :";
        l_Exp.goToLine(2);
        l_Exp << "@P115142-THESAU@T.";
        break;
    case FICHIER_ECU_OK:
        l_Exp << "@P53947-THESAU@T.";
        setAckInfoMessage("CH108", 'I', "");
        break;
    case FICHIER_TCHGT_KO:
        l_Exp << "@P139216-THESAU@T.";
        break;
    case COM_TCHGT_KO: {
        l_Exp << "@P133839-THESAU@T.";
        l_Exp.goToLine(2);
        const int32_t* I = m_tabMotsStatut;
        // The order matters: the first word alone decides for -1 and 16, while 255 needs the
        // second word to choose among three cases.
        if (I[0] == -1) {
            l_Exp << "@P53954-THESAU@T.";
            setAckInfoMessage("CH001", 'E', "");
        } else if (I[0] == 16) {
            l_Exp << "@P105575-THESAU@T : ";
            // The fifth word is looked up in decimal in the application table, but written in
            // hexadecimal in the acknowledgement code. Without a phrase, the sentence ends after
            // the general text.
            if (l_oBdDAppli.getPhraseCodeErreur(std::to_string(I[4]), l_sPhrase)) {
                l_Exp << l_sPhrase;
                l_Exp << "@T.";
            }
            // A fifth word of 26 gives "CH11A", and 8 gives "CH108", the one code sent as 'W'
            // instead of 'E'. The cut to five characters matters for a negative word: -1 would
            // give "CH1FFFFFFFF" and becomes "CH1FF".
            const std::string l_sCode = ("CH1" + Hexa2(I[4])).substr(0, 5);
            setAckInfoMessage(l_sCode, l_sCode == "CH108" ? 'W' : 'E', "");
        } else if (I[0] == 255 && I[1] == 127) {
            // The key here is two upper-case hexadecimal digits, so 5 is looked up as "05".
            // Without a phrase the general sentence is closed by a full stop, and the
            // acknowledgement is the same in both cases.
            if (l_oBdDMMC.getPhraseCodeErreur(Hexa2(I[3]), l_sPhrase)) {
                l_Exp << "@P120203-THESAU@T : ";
                l_Exp << l_sPhrase;
                l_Exp << "@T.";
            } else {
                l_Exp << "@P120203-THESAU@T.";
            }
            setAckInfoMessage("CH002", 'E', Hexa2(I[2]) + " ; " + Hexa2(I[3]));
        } else if (I[0] == 255 && I[1] == 82) {
            l_Exp << "@P108707-THESAU@T : ";
            l_Exp.concatFreeText(Hexa2(I[2]));
            l_Exp << "@T.";
            setAckInfoMessage("CH003", 'E', Hexa2(I[1]) + " : " + Hexa2(I[2]) + " : " + Hexa2(I[3]));
        } else if (I[0] == 255 && I[1] == -1) {
            l_Exp << "@P108707-THESAU@T : ";
            // This branch shows the fourth word, while the previous one shows the third; the
            // acknowledgement carries both.
            l_Exp.concatFreeText(Hexa2(I[3]));
            l_Exp << "@T.";
            setAckInfoMessage("CH004", 'E', Hexa2(I[2]) + " ; " + Hexa2(I[3]));
        } else {
            // No known pattern: the text is a general one and the acknowledgement stays at the
            // default set at the top.
            l_Exp << "@P116130-THESAU@T.";
        }
        break;
    }
    default:
        l_Exp << "@P133839-THESAU@T.";
        break;
    }
    l_oBdDMMC.close();
    l_oBdDAppli.close();
    return l_Exp.getText();
}

void CTelechargementVehMMC::acquitter(bool p_bReseau) {
    CTlchV7V8& l_oTlch = ObjetMMC();
    // The reference is the part number stored by the identity read made after the download. A run
    // that stops before that read passes on whatever the member already held. The local part comes
    // before the acknowledgement, as for FIAT.
    if (!p_bReseau) l_oTlch.executeLocalPart2(m_strRefSoftApres);
    l_oTlch.Ack(CGestionSTC::getInstance()->m_pAckInfo);
}
