/*
 * Carries out the MMC steps of a vehicle download, from the file lookup to the acknowledgement.
 * The lookup fills m_stFichiers, which the success report reads again, while the write asks for
 * its own copy of the file data. The write leaves its result words in m_tabMotsStatut, and a
 * failed one is explained from them. The identification is read before and after the download, and
 * the part number of the second reading goes to the local transaction, so that reading must come
 * before sendSTCAPIData.
 */
#include "download/CTelechargementVeh.h"

#include "base/CGestionSTC.h"
#include "cards/DispatcherLink.h"
#include "cards/DownloadRequests.h"
#include "cards/IdCard.h"
#include "cards/VehicleAnswers.h"
#include "db/engine_db_tchgt.h"
#include "download/CCalcGetInfo.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "remote/servqlm.h"
#include "vehicle/veholink_tchgt.h"

#include <cstdio>
#include <memory>

namespace {

std::string Phrase(long p_lNumero) {
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    l_Exp.concatCode(p_lNumero);
    return l_Exp.getText();
}

// The phrase with its star replaced by an empty text, followed by a space.
std::string PhraseSansEtoile(long p_lNumero) {
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    l_Exp.concatCode(p_lNumero);
    l_Exp.replaceStar("");
    return l_Exp.getText() + " ";
}

// Gives at least two upper-case digits, not exactly two: 5 becomes "05" and -1 becomes "FFFFFFFF".
std::string Hexa2(int p_iValeur) {
    char l_szTexte[32];
    std::snprintf(l_szTexte, sizeof l_szTexte, "%02X", static_cast<unsigned>(p_iValeur));
    return l_szTexte;
}

// The download object of the link; the remote-access screens prepare it, an empty one stands in
// when none was prepared.
CTlchV7V8& ObjetMMC() {
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    if (!l_pStc->m_oTelechargementV7V8) l_pStc->m_oTelechargementV7V8 = new CTlchV7V8;
    return *l_pStc->m_oTelechargementV7V8;
}

} // namespace

CTelechargementVehMMC::CTelechargementVehMMC(const std::string& p_sTitre, const std::string& p_sSousTitre)
    : CTelechargementVeh(p_sTitre, p_sSousTitre) {
    m_eEtat = MISE_CONTACT_DEBUT;
}

// The first two arguments form the chains 1, 3, 4, 5, then 6, 7, then 9, 13, 14, 15, 16, each
// closed by a 0. The numbers 2, 8, 10, 11 and 12 appear in none of them.
void CTelechargementVehMMC::initTransitions() {
    update(1, 3, 16);
    update(3, 4, 0);
    update(4, 5, 1);
    update(5, 0, 0);
    update(6, 7, 0);
    update(7, 0, 0);
    update(9, 13, 0);
    update(13, 14, 0);
    update(14, 15, 16);
    update(15, 16, 0);
    update(16, 0, 0);
}

// An error code stands until a report replaces it, so an interrupted sequence does not pass for a
// success.
void CTelechargementVehMMC::ackInitial() { setAckInfoMessage("CHFFF", 'E', ""); }

int CTelechargementVehMMC::rechercheFichiers() {
    eCalculoStateTlchV7V8 l_eEtat = eUnknow;
    // Fills the member and not a local, because compteRenduMessage reads a flag from it after a
    // successful download.
    ObjetMMC().getInfos(m_stFichiers, l_eEtat, 1);
    if (l_eEtat == eUpToDate) {
        m_eStatusError = FICHIER_ECU_OK;
        return COMPTE_RENDU;
    }
    if (l_eEtat == eToUpdate) return ECRAN_DATE_SIGNATURE;
    // Reached for a state that is neither up to date nor to update, including the preset eUnknow
    // when getInfos leaves it unchanged.
    m_eStatusError = FICHIER_TCHGT_KO;
    return COMPTE_RENDU;
}

// Writes the files, or plays the write in simulation, and returns TEMPO on success. A failure sets
// COM_TCHGT_KO, which makes the report look at the result words.
int CTelechargementVehMMC::telechargement() {
    bool l_bReussi = false;
    if (modeSimu()) {
        ecranAttente(3, "@TSIMULATION DU TELECHARGEMENT");
        if (statutSimu("TELECH_ECU_VIERGE_MMC")) {
            l_bReussi = true;
            motsStatutSimu("TELECH_ECU_VIERGE_MMC");
        }
    } else {
        ExFncTelechargementMMC l_oFonction;
        stFDTV7V8 l_Fichiers;
        eCalculoStateTlchV7V8 l_eEtat = eUnknow;
        ObjetMMC().getInfos(l_Fichiers, l_eEtat, 1);
        const std::string l_sSwil1 = LireChampTexte(l_Fichiers.octets, kV7V8Swil1);
        const std::string l_sSwil2 = LireChampTexte(l_Fichiers.octets, kV7V8Swil2);
        const std::string l_sCode = LireChampTexte(l_Fichiers.octets, kV7V8Code);
        // A file is added only if its name is present, together with its matching Cle field. With
        // Swil1 and Code named and Swil2 empty, two files are added.
        if (!l_sSwil1.empty())
            l_oFonction.AjouterFichierSwil1(l_sSwil1, LireChampTexte(l_Fichiers.octets, kV7V8CleSwil1));
        if (!l_sSwil2.empty())
            l_oFonction.AjouterFichierSwil2(l_sSwil2, LireChampTexte(l_Fichiers.octets, kV7V8CleSwil2));
        if (!l_sCode.empty()) l_oFonction.AjouterFichierCode(l_sCode, LireChampTexte(l_Fichiers.octets, kV7V8CleCode));
        l_oFonction.AjouterDateSignature(m_strDate, m_strSignature, "01");
        l_oFonction.executer();
        S_CodesErreur l_Codes;
        l_bReussi = l_oFonction.GetStatutTelech(l_Codes) == 0;
        // Copied after a failure as well, since compteRenduMessage picks its text and code from
        // these words.
        m_tabMotsStatut[0] = l_Codes.I0;
        m_tabMotsStatut[1] = l_Codes.I1;
        m_tabMotsStatut[2] = l_Codes.I2;
        m_tabMotsStatut[3] = l_Codes.I3;
        m_tabMotsStatut[4] = l_Codes.I4;
    }
    // A zero status is not enough: a first word other than 0 still turns the result into a
    // failure.
    if (l_bReussi && m_tabMotsStatut[0] != 0) l_bReussi = false;
    if (!l_bReussi) {
        m_eStatusError = COM_TCHGT_KO;
        return COMPTE_RENDU;
    }
    return TEMPO;
}

// Makes no exchange with the ECU; the answer is fixed.
CTelechargementVeh::eTchgtVehStatusCOM CTelechargementVehMMC::ziFlash() { return COM_PAS_DE_REPONSE; }

// Reads the identification into m_oCalcData and notes the part number for the current state. The
// result is held in l_eRetour instead of being returned from the switch, so that the two lines
// after it are still reached.
CTelechargementVeh::eTchgtVehStatusCOM CTelechargementVehMMC::calcGetInfo() {
    CCalcGetInfoMMC l_oLecteur(m_hndlCalculo, m_strVehicule, m_oCalcData.getNomFamilleTchgt(), m_oCalcData.getNom());
    eTchgtVehStatusCOM l_eRetour;
    switch (l_oLecteur.execute(m_oCalcData)) {
    case CCalcGetInfo::ERR_LECTUREZI:
        l_eRetour = COM_ECHEC;
        break;
    case CCalcGetInfo::ERR_CALCGETINFO:
        l_eRetour = COM_IDENTITE_ILLISIBLE;
        break;
    default:
        l_eRetour = COM_OK;
        break;
    }
    // The state tells the two readings apart, so m_eEtat must still be that of the reading when
    // this is called. In another state neither reference changes.
    if (m_eEtat == CALC_GET_INFO_DEBUT) m_strRefSoftAvant = m_oCalcData.PART_NUMBER;
    if (m_eEtat == CALC_GET_INFO_FIN) m_strRefSoftApres = m_oCalcData.PART_NUMBER;
    return l_eRetour;
}

void CTelechargementVehMMC::buildListParamMPM(std::vector<TParamIHM>& p_Liste) {
    const CCalcData& d = m_oCalcData;
    addParamMPM(Phrase(124808), "", "", d.CODE_FOURNISSEUR, p_Liste);
    addParamMPM(PhraseSansEtoile(105000), "", "", d.REFSOFT, p_Liste);
    // The three parts are joined without a separator: "01", "02" and "03" show as "010203".
    addParamMPM(Phrase(106095), "", "", d.VERSION_SOFT_MAJ + d.VERSION_SOFT_MID + d.VERSION_SOFT_MIN, p_Liste);
    addParamMPM(Phrase(53958), "", "", d.SIGNATURE, p_Liste);
    addParamMPM(Phrase(139218), "", "", d.DATE_REPROG, p_Liste);
    addParamMPM(PhraseSansEtoile(109186), "", "", std::to_string(d.NB_TLCH), p_Liste);
    addParamMPM(CSentenceExpander::Expand("@P56930-thesau@*@P93098-thesau"), "", "", Phrase(d.SOFTACTIF ? 473 : 14053),
                p_Liste);
}

// Records the identification already held in m_oCalcData as a screen request with its answer; the
// ECU is not asked again. Without a dispatcher nothing is built.
void CTelechargementVehMMC::traceGetCalcInfo() {
    DispatcherLink* link = DispatcherLink::Get();
    if (!link || !link->HasDispatcher()) return;
    auto l_pCarte = std::make_unique<IdCard>();
    l_pCarte->caller = IdCard::SCREEN;
    l_pCarte->addressee = IdCard::COMMUNICATION;
    l_pCarte->request = new ParamCalcGetInfoMMC;
    auto l_pReponse = std::make_unique<StatusCalcGetInfoMMC>();
    l_pReponse->calc_data = m_oCalcData;
    l_pCarte->answer = std::move(l_pReponse);
    link->TraceCalcGetInfoMMC(l_pCarte.get());
}

// Builds the report text and sets the acknowledgement that goes with it. The applicative error
// database is searched with word 4 in decimal, the MMC one with word 3 in hexadecimal, so the two
// keys are not interchangeable.
std::string CTelechargementVehMMC::compteRenduMessage() {
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    BdD_CodeErreurMMC l_oBdDMMC;
    l_oBdDMMC.open("");
    BdD_CodeErreurApplicatif l_oBdDAppli;
    l_oBdDAppli.open("");
    setAckInfoMessage("CHFFF", 'E', "");
    std::string l_sPhrase;
    switch (m_eStatusError) {
    case GENERAL_OK:
        l_Exp << "@P115831-THESAU";
        // A flag of 0 adds a second sentence to the success text.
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
    // Sets no code of its own, so CHFFF from above is kept.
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
        if (I[0] == -1) {
            l_Exp << "@P53954-THESAU@T.";
            setAckInfoMessage("CH001", 'E', "");
        } else if (I[0] == 16) {
            l_Exp << "@P105575-THESAU@T : ";
            if (l_oBdDAppli.getPhraseCodeErreur(std::to_string(I[4]), l_sPhrase)) {
                l_Exp << l_sPhrase;
                l_Exp << "@T.";
            }
            // Word 4 completes the code: 8 gives "CH108", which is sent as 'W' and not 'E'. The
            // cut at five characters bounds larger values: 0x1A3 gives "CH11A".
            const std::string l_sCode = ("CH1" + Hexa2(I[4])).substr(0, 5);
            setAckInfoMessage(l_sCode, l_sCode == "CH108" ? 'W' : 'E', "");
        } else if (I[0] == 255 && I[1] == 127) {
            // An unknown code keeps the same sentence without the detail; the acknowledgement
            // carries words 2 and 3 either way.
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
            // Word 3 is shown here, word 2 in the case above. Words 255, -1, 16, 32 show "20" with
            // the comment "10 ; 20".
            l_Exp.concatFreeText(Hexa2(I[3]));
            l_Exp << "@T.";
            setAckInfoMessage("CH004", 'E', Hexa2(I[2]) + " ; " + Hexa2(I[3]));
        } else {
            // Words that match no case change the text alone, and CHFFF stays.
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

void CTelechargementVehMMC::sendSTCAPIData() {
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    Basket l_oBasket;
    CTlchV7V8& l_oTlch = ObjetMMC();
    const bool l_bReseau = l_pStc->m_bModeConnecte != 0;
    // The reference comes from the reading made in state CALC_GET_INFO_FIN; without that reading
    // the member still has its earlier content.
    if (!l_bReseau) l_oTlch.executeLocalPart2(m_strRefSoftApres);
    l_oTlch.Ack(l_pStc->m_pAckInfo);
    if (!l_bReseau) l_pStc->showEcranTransfert();
    l_oBasket.execute();
    // Uses the mode read once at the start, so a transfer screen that was shown is also hidden.
    if (!l_bReseau) l_pStc->hideEcranTransfert();
}
