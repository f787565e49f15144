/*
 * Carries out the FIAT steps of a vehicle download: file lookup, write, identification reading,
 * report text and acknowledgement. The lookup and the write return the next state and record the
 * reason for a failure in m_eStatusError, from which the report is chosen. The lookup also keeps
 * the index file name the write needs, and the write leaves its result words for the report. The
 * identification read into m_oCalcData feeds the parameter rows, the trace and the local
 * transaction, so it has to be read before them.
 */
#include "download/CTelechargementVeh.h"

#include "base/CGestionSTC.h"
#include "base/DebugPrintf.h"
#include "cards/DispatcherLink.h"
#include "cards/DownloadRequests.h"
#include "cards/IdCard.h"
#include "cards/VehicleAnswers.h"
#include "com/ComDllHandler.h"
#include "db/engine_db_tchgt.h"
#include "download/CCalcGetInfo.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "remote/servqlm.h"
#include "runtime/debug.h"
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

// The caller's format decides padding and case: 10 gives " a" with "%2x" and "0A" with "%02X".
// snprintf cuts a text longer than 31 characters.
std::string Format(const char* p_sFormat, int p_iValeur) {
    char l_szTexte[32];
    std::snprintf(l_szTexte, sizeof l_szTexte, p_sFormat, p_iValeur);
    return l_szTexte;
}

// The download object of the link; the remote-access screens prepare it, an empty one stands in
// when none was prepared.
CTlchFIAT& ObjetFIAT() {
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    // The new object is stored in the singleton, so that later calls from the other steps find the
    // same one.
    if (!l_pStc->m_oTelechargementFIAT) l_pStc->m_oTelechargementFIAT = new CTlchFIAT;
    return *l_pStc->m_oTelechargementFIAT;
}

} // namespace

CTelechargementVehFIAT::CTelechargementVehFIAT(const std::string& p_sTitre, const std::string& p_sSousTitre)
    : CTelechargementVeh(p_sTitre, p_sSousTitre) {
    m_eEtat = MISE_CONTACT_DEBUT;
}

// Followed from number to number, the first two arguments form three chains, 1 to 5, 6 to 7 and 8
// to 16, each closed by a 0. Changing one row alone breaks its chain.
void CTelechargementVehFIAT::initTransitions() {
    update(1, 2, 16);
    update(2, 3, 0);
    update(3, 4, 0);
    update(4, 5, 1);
    update(5, 0, 0);
    update(6, 7, 0);
    update(7, 0, 0);
    update(8, 9, 6);
    update(9, 10, 0);
    update(10, 11, 8);
    update(11, 12, 0);
    update(12, 13, 0);
    update(13, 14, 0);
    update(14, 15, 16);
    update(15, 16, 0);
    update(16, 0, 0);
}

// Starts from an error, so that a sequence cut before its report is not acknowledged as a success.
void CTelechargementVehFIAT::ackInitial() { setAckInfoMessage("FFFFF", 'E', ""); }

// Turns the state given by getInfos into the next step. An up-to-date ECU goes straight to the
// report, one to update goes on to the date and signature screen, and whatever else, the preset
// eFiatUnknow included, is reported as FICHIER_TCHGT_KO.
int CTelechargementVehFIAT::rechercheFichiers() {
    stFileDataTlchFIAT l_Fichiers;
    eCalculoStateTlchFIAT l_eEtat = eFiatUnknow;
    ObjetFIAT().getInfos(l_Fichiers, l_eEtat, 1);
    m_strFichierIdx = LireChampTexte(l_Fichiers.octets, kFiatIdx);
    if (l_eEtat == eFiatUpToDate) {
        m_eStatusError = FICHIER_ECU_OK;
        return COMPTE_RENDU;
    }
    if (l_eEtat == eFiatToUpdate) return ECRAN_DATE_SIGNATURE;
    m_eStatusError = FICHIER_TCHGT_KO;
    return COMPTE_RENDU;
}

int CTelechargementVehFIAT::telechargement() {
    // The parameters are one text of names and values separated by dollars. With index file F,
    // date D and signature S it ends as "$CHEMIN_ULP$F$CHEMIN_CAL$$DATE$D$SIGNATURE$S", where
    // CHEMIN_CAL has an empty value.
    const std::string l_sParametres = "$EST_VIERGE$NON$CHEMIN_ULP$" + m_strFichierIdx + "$CHEMIN_CAL$$DATE$" +
                                      m_strDate + "$SIGNATURE$" + m_strSignature;
    // With 0 here, a simulated write that fails matches neither the -1 nor the 255 cases of
    // compteRenduMessage and gets its general text.
    m_tabMotsStatut[0] = 0;
    bool l_bReussi = false;
    if (modeSimu()) {
        ecranAttente(3, "@TSIMULATION DU TELECHARGEMENT");
        if (statutSimu("TELECH_ECU_VIERGE_FIAT")) {
            l_bReussi = true;
            motsStatutSimu("TELECH_ECU_VIERGE_FIAT");
        }
    } else {
        ExFncTelechargement l_oFonction;
        l_oFonction.associerParametres(l_sParametres.data(), static_cast<int>(l_sParametres.size()));
        l_oFonction.execute();
        S_CodesErreur l_Codes;
        l_bReussi = l_oFonction.GetStatutTelech(l_Codes) == 0;
        // The words are copied whatever the outcome, because the report needs them after a
        // failure.
        m_tabMotsStatut[0] = l_Codes.I0;
        m_tabMotsStatut[1] = l_Codes.I1;
        m_tabMotsStatut[2] = l_Codes.I2;
        m_tabMotsStatut[3] = l_Codes.I3;
        m_tabMotsStatut[4] = l_Codes.I4;
    }
    // Success takes both a zero status and a zero first word: status 0 with a first word of 255 is
    // a failure.
    if (l_bReussi && m_tabMotsStatut[0] != 0) l_bReussi = false;
    if (!l_bReussi) {
        m_eStatusError = COM_TCHGT_KO;
        return COMPTE_RENDU;
    }
    return COUPURE_CONTACT;
}

// Without a reply the result is COM_PAS_DE_REPONSE; a reply that does not say "SUITE" gives
// COM_ECHEC. The simulation tells just success from failure.
CTelechargementVeh::eTchgtVehStatusCOM CTelechargementVehFIAT::ziFlash() {
    if (modeSimu()) return statutSimu("LECTUREZIFLASH_FIAT") ? COM_OK : COM_ECHEC;
    std::unique_ptr<Status> l_pReponse(Execute_Fonction_Com(m_hndlCalculo, m_oCalcData.getNomFamille(),
                                                            "LECTUREZIFLASH", IdCard::_STRINGS, nullptr, 0));
    if (!l_pReponse) return COM_PAS_DE_REPONSE;
    const auto* l_pTextes = dynamic_cast<const StatusStrings*>(l_pReponse.get());
    // The order matters: the count is checked before the first item is taken, and its pointer
    // before it is dereferenced.
    if (l_pTextes && l_pTextes->status_1 == 1 && l_pTextes->strings.GetItemsInContainer() > 0 &&
        l_pTextes->strings[0] && *l_pTextes->strings[0] == "SUITE")
        return COM_OK;
    return COM_ECHEC;
}

// Reads the identification into m_oCalcData. A result other than the two named errors counts as
// COM_OK.
CTelechargementVeh::eTchgtVehStatusCOM CTelechargementVehFIAT::calcGetInfo() {
    CCalcGetInfoFIAT l_oLecteur(m_hndlCalculo, m_strVehicule, m_oCalcData.getNomFamilleTchgt(), m_oCalcData.getNom());
    switch (l_oLecteur.execute(m_oCalcData)) {
    case CCalcGetInfo::ERR_LECTUREZI:
        return COM_ECHEC;
    case CCalcGetInfo::ERR_CALCGETINFO:
        return COM_IDENTITE_ILLISIBLE;
    default:
        return COM_OK;
    }
}

// Pads the number with zeros to ten digits, so 12345 becomes "0000012345"; nothing is calculated
// from it.
std::string CTelechargementVehFIAT::ComputeSignature(unsigned long p_ulSignature) {
    char l_szSignature[32];
    std::snprintf(l_szSignature, sizeof l_szSignature, "%010lu", p_ulSignature);
    return l_szSignature;
}

// Splits a four-character version in two halves and converts each one: "0A10" is handled as "0A"
// and "10", joined by a dot. Another length gives an empty text, and the row then has no value.
std::string CTelechargementVehFIAT::buildNumRefSoftCalc(const std::string& p_sVersion) {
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
    // Reorders year, month and day: "AAAABBCC" becomes "CC/BB/AAAA". The length test keeps substr
    // from throwing on a short text, which leaves the date empty.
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

void CTelechargementVehFIAT::traceGetCalcInfo() {
    DispatcherLink* link = DispatcherLink::Get();
    if (!link || !link->HasDispatcher()) return;
    auto l_pCarte = std::make_unique<IdCard>();
    l_pCarte->caller = IdCard::SCREEN;
    l_pCarte->addressee = IdCard::COMMUNICATION;
    l_pCarte->request = new ParamCalcGetInfoFIAT;
    auto l_pReponse = std::make_unique<StatusCalcGetInfoFIAT>();
    l_pReponse->calc_data = m_oCalcData;
    l_pCarte->answer = std::move(l_pReponse);
    // The card is destroyed when this method returns, so the link has to be done with it by the
    // end of the call.
    link->TraceCalcGetInfoFiat(l_pCarte.get());
}

std::string CTelechargementVehFIAT::compteRenduMessage() {
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    BdD_CodeErreurFIAT l_oBdD;
    l_oBdD.open("");
    // Default for the cases below that set no acknowledgement of their own, such as
    // FICHIER_TCHGT_KO.
    setAckInfoMessage("FFFFF", 'E', "");
    std::string l_sPhrase;
    switch (m_eStatusError) {
    case GENERAL_OK:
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
        std::string l_sTexte = "@P133839-THESAU";
        const int32_t* I = m_tabMotsStatut;
        if (I[0] == -1) {
            setAckInfoMessage("TLECOM", 'E', "");
        } else if (I[0] == 255 && I[1] == 127) {
            // Word 3 selects the phrase, and the general text stays when none is found. Words 255,
            // 127, 34, 49 look up "31" and give the comment "22 ; 31".
            if (l_oBdD.getPhraseCodeErreur(Format("%2x", I[3]), l_sPhrase)) l_sTexte = l_sPhrase;
            setAckInfoMessage("CH002", 'E', Format("%2x", I[2]) + " ; " + Format("%2x", I[3]));
        } else if (I[0] == 255 && I[1] == 82) {
            setAckInfoMessage("TLESID", 'E',
                              Format("%02X", I[1]) + " : " + Format("%02X", I[2]) + " : " + Format("%02X", I[3]));
        } else if (I[0] == 255 && I[1] == -1) {
            setAckInfoMessage("TLELID", 'E', Format("%02X", I[2]) + " ; " + Format("%02X", I[3]));
        }
        l_Exp << l_sTexte;
        break;
    }
    default:
        l_Exp << "@P133839-THESAU";
        break;
    }
    l_oBdD.close();
    // Adds the final full stop for all cases, which is why none of them adds its own.
    l_Exp << "@T.";
    return l_Exp.getText();
}

void CTelechargementVehFIAT::sendSTCAPIData() {
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    Basket l_oBasket;
    CTlchFIAT& l_oTlch = ObjetFIAT();
    stFileDataTlchFIAT l_Fichiers;
    eCalculoStateTlchFIAT l_eEtat = eFiatUnknow;
    l_oTlch.getInfos(l_Fichiers, l_eEtat, 1);
    const bool l_bReseau = l_pStc->m_bModeConnecte != 0;
    // Off the network the local part runs before Ack, with the software reference last read and
    // the file names just obtained.
    if (!l_bReseau)
        l_oTlch.executeLocalPart2(m_oCalcData.LOGICIEL, m_oCalcData.VERSION_LOGICIEL,
                                  LireChampTexte(l_Fichiers.octets, kFiatPrm),
                                  LireChampTexte(l_Fichiers.octets, kFiatBin));
    l_oTlch.Ack(l_pStc->m_pAckInfo);
    if (!l_bReseau) l_pStc->showEcranTransfert();
    l_oBasket.execute();
    // Tests the same constant as the show above, so the two calls stay paired even if the mode
    // changes during the transfer.
    if (!l_bReseau) l_pStc->hideEcranTransfert();
}
