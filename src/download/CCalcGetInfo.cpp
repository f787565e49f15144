#include "download/CCalcGetInfo.h"

#include "com/COM_Manager.h"
#include "forms/setup.h"
#include "runtime/debug.h"
#include "runtime/profile.h"

namespace {

// Leading decimal digits; none gives 0.
int Decimal(const std::string& p_sTexte) {
    long long l_llValeur = 0;
    for (char c : p_sTexte) {
        if (c < '0' || c > '9') break;
        if (l_llValeur < 1000000000LL) l_llValeur = l_llValeur * 10 + (c - '0');
    }
    return l_llValeur > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(l_llValeur);
}

std::string Complete11(std::string p_sTexte) {
    if (p_sTexte.size() < 11) p_sTexte.append(11 - p_sTexte.size(), ' ');
    return p_sTexte;
}

bool ModeSimu() { return COM_Manager_Factory::getInstance()->IsModeSimu() != 0; }

} // namespace

CCalcGetInfo::CCalcGetInfo(int p_hHandleCalculo, const std::string& p_sVehicule, const std::string& p_sFamille,
                           const std::string& p_sCalculateur)
    : m_hHandleCalculo(p_hHandleCalculo), m_strVehicule(p_sVehicule), m_strNomFamille(p_sFamille),
      m_strNomCalculateur(p_sCalculateur) {
    LoadSetupPath("PathFichSimu=", "", m_strFichierSimu);
    m_strFichierSimu += "TCHGT.INI";
}

std::string CCalcGetInfo::lireSimu(const char* p_sSection, const char* p_sCle, const char* p_sDefaut) {
    char l_szRetour[255];
    GetPrivateProfileStringA(p_sSection, p_sCle, p_sDefaut, l_szRetour, sizeof l_szRetour, m_strFichierSimu.c_str());
    return l_szRetour;
}

int CCalcGetInfo::lireRetourSimu(const char* p_sSection) {
    const std::string l_sRetour = lireSimu(p_sSection, "RETOUR", "OK");
    if (l_sRetour == "ERR_LECTUREZI") return ERR_LECTUREZI;
    if (l_sRetour == "ERR_CALCGETINFO") return ERR_CALCGETINFO;
    if (l_sRetour == "UNKNOWN") return INCONNU;
    return LU;
}

int CCalcGetInfoFIAT::execute(CCalcData& p_Data) {
    DEBUG_SCOPE("CCalcGetInfoFIAT::execute");
    // Reading a FIAT ECU on the vehicle belongs to the download automata, not here yet.
    if (!ModeSimu()) return ERR_CALCGETINFO;
    const char* S = "CALCGETINFO_FIAT";
    const int l_iResultat = lireRetourSimu(S);
    p_Data.NUM_HOMOLOG = Complete11(lireSimu(S, "NUM_HOMOLOG", "0000000000"));
    p_Data.REF_FIAT = Complete11(lireSimu(S, "REF_FIAT", "0000000000"));
    p_Data.VERSION_REF_FIAT = lireSimu(S, "VERSION_REF_FIAT", "0000000000");
    p_Data.LOGICIEL = Complete11(lireSimu(S, "LOGICIEL", "0000000000"));
    p_Data.VERSION_LOGICIEL = lireSimu(S, "VERSION_LOGICIEL", "0000");
    p_Data.CODE_HOMOLOG = lireSimu(S, "CODE_HOMOLOG", "000000");
    p_Data.CODE_ISO = lireSimu(S, "CODE_ISO", "0000000000");
    p_Data.CODE_OUTIL = lireSimu(S, "CODE_OUTIL", "00000000");
    p_Data.DATE_PROG = lireSimu(S, "DATE_PROG", "00000000");
    return l_iResultat;
}

int CCalcGetInfoMMC::execute(CCalcData& p_Data) {
    DEBUG_SCOPE("CCalcGetInfoMMC::execute");
    if (!ModeSimu()) return ERR_LECTUREZI;
    const char* S = "CALCGETINFO_MMC";
    const int l_iResultat = lireRetourSimu(S);
    p_Data.PART_NUMBER = lireSimu(S, "PART_NUMBER", "0000000000");
    p_Data.DATE_REPROG = lireSimu(S, "DATE_REPROG", "20070207");
    p_Data.NB_TLCH = Decimal(lireSimu(S, "NB_TLCH", "0"));
    p_Data.NB_MAX_TLCH = Decimal(lireSimu(S, "NB_MAX_TLCH", "99"));
    p_Data.SIGNATURE = lireSimu(S, "SIGNATURE", "123456");
    p_Data.CODE_FOURNISSEUR = lireSimu(S, "CODE_FOURNISSEUR", "1");
    p_Data.REFSOFT = lireSimu(S, "REFSOFT", "90");
    p_Data.REFHARD = lireSimu(S, "REFHARD", "12345678");
    p_Data.VINORIGINAL = lireSimu(S, "VINORIGINAL", "VF111111111111111");
    p_Data.VINCOURANT = lireSimu(S, "VINCOURANT", "VF222222222222222");
    p_Data.VERSION_CALCULO = lireSimu(S, "VERSION_CALCULO", "9");
    p_Data.VERSION_DIAG = lireSimu(S, "VERSION_DIAG", "9");
    p_Data.VERSION_SOFT_MAJ = lireSimu(S, "VERSION_SOFT_MAJ", "9");
    p_Data.VERSION_SOFT_MID = lireSimu(S, "VERSION_SOFT_MID", "9");
    p_Data.VERSION_SOFT_MIN = lireSimu(S, "VERSION_SOFT_MIN", "9");
    p_Data.SOFTACTIF = lireSimu(S, "SOFTACTIF", "1") == "1" ? 1 : 0;
    return l_iResultat;
}
