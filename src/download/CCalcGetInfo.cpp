/*
 * Reads the identity of one ECU into a CCalcData, from the communication library or, in simulated
 * mode, from a section of the simulation file. Each reader's execute builds two functions, one
 * filling the fields from the section and one asking the ECU, and hands both to Lire, which picks
 * one by the mode and traces the data before and after. A real read gives the library its context
 * before it calls LireInfos, and copies the fields only once that call succeeds, so a failed read
 * leaves the caller's data as they were. The vehicle name selects the library interface of the
 * FIAT reader, while the MMC reader has a single one and first reads the flash zone.
 */
#include "download/CCalcGetInfo.h"

#include "cards/Answers.h"
#include "cards/IdCard.h"
#include "com/COM_Manager.h"
#include "com/ComDllHandler.h"
#include "com/SimulationFiles.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "vehicle/veholink_tchgt.h"
#include "winlib/identification.h"

#include <memory>

namespace {

// Leading decimal digits; none gives 0.
int Decimal(const std::string& p_sTexte) {
    // Once the value reaches 1000000000 further digits are passed over, so it stays under ten
    // thousand million and cannot overflow 64 bits; the return then caps it. "12a" gives 12, "-5"
    // gives 0 and "3000000000" gives 2147483647.
    long long l_llValeur = 0;
    for (char c : p_sTexte) {
        if (c < '0' || c > '9') break;
        if (l_llValeur < 1000000000LL) l_llValeur = l_llValeur * 10 + (c - '0');
    }
    return l_llValeur > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(l_llValeur);
}

// Pads with spaces on the right up to 11 characters and leaves a longer text whole: the ten zeros
// of a default become ten zeros and one space.
std::string Complete11(std::string p_sTexte) {
    if (p_sTexte.size() < 11) p_sTexte.append(11 - p_sTexte.size(), ' ');
    return p_sTexte;
}

bool ModeSimu() { return COM_Manager_Factory::getInstance()->IsModeSimu() != 0; }

// The vehicle projects of the customer's range, from the setup: one name for the QRV interface,
// names separated by "|" for the Z480 interface.
bool ProjetQRV(const std::string& p_sVehicule) {
    // The whole setup value is compared, case included. With no value in the setup nothing
    // matches, not even an empty vehicle name.
    std::string l_sNom;
    LoadSetupVar("FiatProjetQRV=", "", l_sNom);
    return !l_sNom.empty() && l_sNom == p_sVehicule;
}

bool ProjetZ480(const std::string& p_sVehicule) {
    std::string l_sNoms;
    LoadSetupVar("FiatProjetsZ480=", "", l_sNoms);
    // With "A|B" the first pass takes "A" from 0 to 1, the second takes "B" from 2 to 3, and the
    // start then becomes 4, past the size, which ends the loop. Empty names, as in "A||B" or an
    // empty setup value, are passed over.
    size_t l_uDebut = 0;
    while (l_uDebut <= l_sNoms.size()) {
        size_t l_uFin = l_sNoms.find('|', l_uDebut);
        if (l_uFin == std::string::npos) l_uFin = l_sNoms.size();
        const std::string l_sNom = l_sNoms.substr(l_uDebut, l_uFin - l_uDebut);
        if (!l_sNom.empty() && l_sNom == p_sVehicule) return true;
        l_uDebut = l_uFin + 1;
    }
    return false;
}

// The exact current VIN for which the MMC reader calls VinCorrige; another value is kept as read.
constexpr const char* kVinVierge = "VF000000000000000";

} // namespace

CCalcGetInfo::CCalcGetInfo(int p_hHandleCalculo, const std::string& p_sVehicule, const std::string& p_sFamille,
                           const std::string& p_sCalculateur)
    : m_hHandleCalculo(p_hHandleCalculo), m_strVehicule(p_sVehicule), m_strNomFamille(p_sFamille),
      m_strNomCalculateur(p_sCalculateur) {
    // The path is worked out in real mode too, but only lireSimu uses it.
    m_strFichierSimu = CheminFichierSimu("TCHGT.INI");
}

std::string CCalcGetInfo::lireSimu(const char* p_sSection, const char* p_sCle, const char* p_sDefaut) {
    return TCHGT_File(m_strFichierSimu).Texte(p_sSection, p_sCle, p_sDefaut, kTailleRetourSimu);
}

int CCalcGetInfo::lireRetourSimu(const char* p_sSection) {
    // The comparison is exact, and a missing key takes the default "OK". A misspelt result
    // therefore counts as a successful read.
    const std::string l_sRetour = lireSimu(p_sSection, "RETOUR", "OK");
    if (l_sRetour == "ERR_LECTUREZI") return ERR_LECTUREZI;
    if (l_sRetour == "ERR_CALCGETINFO") return ERR_CALCGETINFO;
    if (l_sRetour == "UNKNOWN") return INCONNU;
    return LU;
}

// Must run before LireInfos, which is given neither the handle nor the family; both readers call
// it just before.
void CCalcGetInfo::InitContextVeholink() {
    InfosCalculateur l_oInfos(m_strNomFamille);
    l_oInfos.setHandleCalculateur(m_hHandleCalculo);
    ContexteCom l_oContexte;
    l_oContexte.setInfosCalc(l_oInfos);
}

bool CCalcGetInfo::executerCommande(const std::string& p_sCommande, int p_iTypeRetour) {
    std::unique_ptr<Status> l_pReponse(
        Execute_Fonction_Com(m_hHandleCalculo, m_strNomFamille, p_sCommande.c_str(), p_iTypeRetour, nullptr, 0));
    if (!l_pReponse) return true;
    // An answer of another type makes the cast give null and the result false. The tests run from
    // left to right: the count and the pointer are checked before the first text is read.
    const auto* l_pTextes = dynamic_cast<const StatusStrings*>(l_pReponse.get());
    return l_pTextes && l_pTextes->status_1 == 1 && l_pTextes->strings.GetItemsInContainer() > 0 &&
           l_pTextes->strings[0] && *l_pTextes->strings[0] == "SUITE";
}

bool CCalcGetInfo::LectureZiFlash() { return executerCommande("LECTUREZIFLASH", IdCard::_STRINGS); }

void CCalcGetInfo::Tracer(const char* p_sQuand, const CCalcData& p_Data, int p_iResultat) const {
    DebugStream& d = DebugStream::acqFlux("CCalcGetInfo");
    if (!d.IsActive()) return;
    d.Format("--- %s ---\n", p_sQuand);
    d.Format("Vehicule = %s, Famille = %s, Calculateur = %s\n", m_strVehicule.c_str(), m_strNomFamille.c_str(),
             m_strNomCalculateur.c_str());
    d.Format("NUM_HOMOLOG=%s REF_FIAT=%s VERSION_REF_FIAT=%s LOGICIEL=%s VERSION_LOGICIEL=%s CODE_HOMOLOG=%s "
             "CODE_ISO=%s CODE_OUTIL=%s DATE_PROG=%s\n",
             p_Data.NUM_HOMOLOG.c_str(), p_Data.REF_FIAT.c_str(), p_Data.VERSION_REF_FIAT.c_str(),
             p_Data.LOGICIEL.c_str(), p_Data.VERSION_LOGICIEL.c_str(), p_Data.CODE_HOMOLOG.c_str(),
             p_Data.CODE_ISO.c_str(), p_Data.CODE_OUTIL.c_str(), p_Data.DATE_PROG.c_str());
    d.Format("NB_TLCH=%d NB_MAX_TLCH=%d DATE_REPROG=%s PART_NUMBER=%s SIGNATURE=%s CODE_FOURNISSEUR=%s REFHARD=%s "
             "REFSOFT=%s VINORIGINAL=%s VINCOURANT=%s SOFTACTIF=%d\n",
             p_Data.NB_TLCH, p_Data.NB_MAX_TLCH, p_Data.DATE_REPROG.c_str(), p_Data.PART_NUMBER.c_str(),
             p_Data.SIGNATURE.c_str(), p_Data.CODE_FOURNISSEUR.c_str(), p_Data.REFHARD.c_str(), p_Data.REFSOFT.c_str(),
             p_Data.VINORIGINAL.c_str(), p_Data.VINCOURANT.c_str(), p_Data.SOFTACTIF);
    // A negative result means that the read has not run yet: Lire passes -1 for the trace made
    // before it.
    if (p_iResultat >= 0) d.Format("Resultat = %d\n", p_iResultat);
}

int CCalcGetInfo::Lire(CCalcData& p_Data, const char* p_sSection,
                       const std::function<void(const char*, CCalcData&)>& p_Simu,
                       const std::function<int(CCalcData&)>& p_Lire) {
    Tracer("Avant", p_Data, -1);
    int l_iResultat;
    if (ModeSimu()) {
        // The simulated result and the simulated fields are independent. With RETOUR at
        // ERR_CALCGETINFO the call answers 2, yet the fields are still replaced by those of the
        // section, unlike a failed real read.
        l_iResultat = lireRetourSimu(p_sSection);
        p_Simu(p_sSection, p_Data);
    } else {
        l_iResultat = p_Lire(p_Data);
    }
    Tracer("Apres", p_Data, l_iResultat);
    return l_iResultat;
}

int CCalcGetInfoFIAT::execute(CCalcData& p_Data) {
    DEBUG_SCOPE("CCalcGetInfoFIAT::execute");
    // The three references are padded to 11 characters; the versions, codes and date are taken as
    // they stand.
    const auto l_Simu = [this](const char* S, CCalcData& d) {
        d.NUM_HOMOLOG = Complete11(lireSimu(S, "NUM_HOMOLOG", "0000000000"));
        d.REF_FIAT = Complete11(lireSimu(S, "REF_FIAT", "0000000000"));
        d.VERSION_REF_FIAT = lireSimu(S, "VERSION_REF_FIAT", "0000000000");
        d.LOGICIEL = Complete11(lireSimu(S, "LOGICIEL", "0000000000"));
        d.VERSION_LOGICIEL = lireSimu(S, "VERSION_LOGICIEL", "0000");
        d.CODE_HOMOLOG = lireSimu(S, "CODE_HOMOLOG", "000000");
        d.CODE_ISO = lireSimu(S, "CODE_ISO", "0000000000");
        d.CODE_OUTIL = lireSimu(S, "CODE_OUTIL", "00000000");
        d.DATE_PROG = lireSimu(S, "DATE_PROG", "00000000");
    };
    const auto l_Lire = [this](CCalcData& d) {
        InitContextVeholink();
        std::unique_ptr<CmdComInterfaceCalculateurFiat> l_pInterface;
        // The QRV name is tested first, so a vehicle named in both setup entries takes the QRV
        // interface. A vehicle in neither leaves the pointer null, which gives ERR_CALCGETINFO
        // without a request to the ECU.
        if (ProjetQRV(m_strVehicule))
            l_pInterface = std::make_unique<CmdComInterfaceCalculateurQRV>();
        else if (ProjetZ480(m_strVehicule))
            l_pInterface = std::make_unique<CmdComInterfaceCalculateurZ480>();
        if (!l_pInterface || !l_pInterface->LireInfos()) return static_cast<int>(ERR_CALCGETINFO);
        // The fields are copied while l_pInterface is alive, since the reference may point into
        // it.
        const S_InfosTlchFiat& i = l_pInterface->RecupererLesInfos();
        d.NUM_HOMOLOG = i.numHomolog;
        d.REF_FIAT = i.refFiat;
        d.VERSION_REF_FIAT = i.versionRefFiat;
        d.LOGICIEL = i.logiciel;
        d.VERSION_LOGICIEL = i.versionLogiciel;
        d.CODE_HOMOLOG = i.codeHomolog;
        d.CODE_ISO = i.codeIso;
        d.CODE_OUTIL = i.codeOutil;
        d.DATE_PROG = i.dateProg;
        return static_cast<int>(LU);
    };
    return Lire(p_Data, "CALCGETINFO_FIAT", l_Simu, l_Lire);
}

std::string CCalcGetInfoMMC::VinCorrige() {
    // The context's VIN is judged by its length alone. The typed one is returned with no check
    // here, and stays empty if the entry screen leaves the text untouched.
    const std::string l_sVin = ZORVANE_GlobalExternalData::gObj()->getContext()->GetVIN();
    if (l_sVin.size() == 17) return l_sVin;
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    l_Exp.concatCodeStarAndSymbol(105578, "", '.');
    l_Exp.goToLine(1);
    l_Exp.concatCodeAndSymbol(117177, '.');
    l_Exp.goToLine(1);
    l_Exp.concatCodeAndSymbol(78759, '.');
    std::string l_sSaisi;
    Dble_Saisie_VIN::Display_Dble_Saisie_VIN(nullptr,
                                             ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle(), "",
                                             l_sSaisi, l_Exp.getText(), 0, 0);
    return l_sSaisi;
}

int CCalcGetInfoMMC::execute(CCalcData& p_Data) {
    DEBUG_SCOPE("CCalcGetInfoMMC::execute");
    const auto l_Simu = [this](const char* S, CCalcData& d) {
        d.PART_NUMBER = lireSimu(S, "PART_NUMBER", "0000000000");
        d.DATE_REPROG = lireSimu(S, "DATE_REPROG", "20070207");
        // Counts go through Decimal, so a text that does not start with a digit gives 0.
        d.NB_TLCH = Decimal(lireSimu(S, "NB_TLCH", "0"));
        d.NB_MAX_TLCH = Decimal(lireSimu(S, "NB_MAX_TLCH", "99"));
        d.SIGNATURE = lireSimu(S, "SIGNATURE", "123456");
        d.CODE_FOURNISSEUR = lireSimu(S, "CODE_FOURNISSEUR", "1");
        d.REFSOFT = lireSimu(S, "REFSOFT", "90");
        d.REFHARD = lireSimu(S, "REFHARD", "12345678");
        d.VINORIGINAL = lireSimu(S, "VINORIGINAL", "VF111111111111111");
        d.VINCOURANT = lireSimu(S, "VINCOURANT", "VF222222222222222");
        d.VERSION_CALCULO = lireSimu(S, "VERSION_CALCULO", "9");
        d.VERSION_DIAG = lireSimu(S, "VERSION_DIAG", "9");
        d.VERSION_SOFT_MAJ = lireSimu(S, "VERSION_SOFT_MAJ", "9");
        d.VERSION_SOFT_MID = lireSimu(S, "VERSION_SOFT_MID", "9");
        d.VERSION_SOFT_MIN = lireSimu(S, "VERSION_SOFT_MIN", "9");
        // Only the exact text "1" means active; another value gives 0.
        d.SOFTACTIF = lireSimu(S, "SOFTACTIF", "1") == "1" ? 1 : 0;
    };
    const auto l_Lire = [this](CCalcData& d) {
        // The flash zone comes first: if it fails, the identity is not requested and the data stay
        // unchanged. No answer at all passes this test, as executerCommande counts it as success.
        if (!LectureZiFlash()) return static_cast<int>(ERR_LECTUREZI);
        auto l_pInterface = std::make_unique<CmdComInterfaceCalculateurMMC>();
        InitContextVeholink();
        if (!l_pInterface->LireInfos()) return static_cast<int>(ERR_CALCGETINFO);
        const InfosTelechargementMMC& i = l_pInterface->getInfosTelechargement();
        d.PART_NUMBER = i.partNumber;
        // On a real ECU the software reference and the part number are the same value; the
        // simulation file has a key for each.
        d.REFSOFT = i.partNumber;
        d.DATE_REPROG = i.dateReprog;
        d.NB_TLCH = i.nbTelechargements;
        d.NB_MAX_TLCH = i.nbMaxTelechargements;
        d.SIGNATURE = i.signature;
        d.CODE_FOURNISSEUR = i.codeFournisseur;
        d.REFHARD = i.refHard;
        d.VINORIGINAL = i.vinOriginal;
        // This may open the VIN entry screen in the middle of the read and wait for the
        // technician. It happens on each real read that returns this VIN, so possibly both before
        // and after a download.
        d.VINCOURANT = i.vinCourant == kVinVierge ? VinCorrige() : i.vinCourant;
        d.VERSION_CALCULO = i.versionCalculo;
        d.VERSION_DIAG = i.versionDiag;
        d.VERSION_SOFT_MAJ = i.versionSoftMaj;
        d.VERSION_SOFT_MID = i.versionSoftMid;
        d.VERSION_SOFT_MIN = i.versionSoftMin;
        d.SOFTACTIF = i.softActif;
        return static_cast<int>(LU);
    };
    return Lire(p_Data, "CALCGETINFO_MMC", l_Simu, l_Lire);
}
