/*
 * Turns a fault's ECU code into its P-code and gives the fault its status, each through an
 * exchangeable strategy. A holder passes its stored code, or the fault, to the strategy set on it
 * and does nothing when there is none. Label-based extraction reads the label already in the
 * fault, so the label must be filled in first.
 */
#include "com/Transcodage.h"

#include "cards/CodeDefault.h"

namespace {

int ChiffreHexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // A character that is no hex digit counts as 0, so the result stays within 0 to 15.
    return 0;
}

// The label's intermittent markers (local and remote, both label sources).
bool EstFugitif(const std::string& p_sLibelle) {
    static const char* const kMarqueurs[] = {"P10069-THESAU", "P82547-THESAU", "P29498-THESAU", "P39490-THESAU"};
    for (const char* m : kMarqueurs)
        if (p_sLibelle.find(m) != std::string::npos) return true;
    return false;
}

void StatutParLibelle(CodeDefault& p_Defaut) {
    p_Defaut.SetStatut(EstFugitif(p_Defaut.Getlibelle()) ? E_STATUT_FUGITIF : E_STATUT_PERMANENT);
}

} // namespace

void TranscodageOBD::Transcoder(const std::string& p_sCodeECU, std::string& p_sPCode, std::string& p_sUndecoredPCode) {
    if (p_sCodeECU.size() != 4) {
        p_sPCode.clear();
        return;
    }
    static const char kLettres[] = {'P', 'C', 'B', 'U'};
    int d = ChiffreHexa(p_sCodeECU[0]);
    p_sPCode.clear();
    // The top two bits of the digit pick the letter and the low two bits the first figure: 'C123'
    // starts with 12, giving 3 and 0, hence 'U0123'.
    p_sPCode += kLettres[(d >> 2) & 3];
    p_sPCode += static_cast<char>('0' + (d & 3));
    p_sPCode += p_sCodeECU.substr(1);
    p_sUndecoredPCode = p_sCodeECU;
}

void TranscodageQLM::Transcoder(const std::string& p_sCodeECU, std::string& p_sPCode, std::string& p_sUndecoredPCode) {
    p_sPCode = p_sCodeECU;
    p_sUndecoredPCode = p_sCodeECU;
}

void TranscodageHabitacle::Transcoder(const std::string& p_sCodeECU, std::string& p_sPCode,
                                      std::string& p_sUndecoredPCode) {
    p_sPCode = p_sCodeECU;
    p_sUndecoredPCode = p_sCodeECU;
}

void Transcodeur_PCode::setStrategie(StrategieDeTranscodage* p_pStrategie) {
    // Setting the held strategy again must stop here, or the delete below would free the object
    // that is kept.
    if (p_pStrategie == m_pStrategie) return;
    delete m_pStrategie;
    m_pStrategie = p_pStrategie;
}

void Transcodeur_PCode::Transcoder() {
    if (m_pStrategie) m_pStrategie->Transcoder(m_sCodeECU, m_sPCode, m_sUndecoredPCode);
}

void Extraction_OBD_QLM::ExtraireStatut(CodeDefault& p_Defaut, int) { StatutParLibelle(p_Defaut); }

void Extraction_Adressable::ExtraireStatut(CodeDefault& p_Defaut, int) { StatutParLibelle(p_Defaut); }

void Extraction_Habitacle::ExtraireStatut(CodeDefault& p_Defaut, int) { p_Defaut.SetStatut(E_STATUT_PERMANENT); }

void Extraction_OBD_QLM_ECU::ExtraireStatut(CodeDefault& p_Defaut, int p_iStatut) {
    // Both conditions must hold: method '00' with another characterisation keeps the status passed
    // in.
    bool l_bAucun = p_Defaut.GetCodeMethode() == "00" && p_Defaut.GetCaracterisation() == "Z";
    p_Defaut.SetStatut(l_bAucun ? E_STATUT_PERMANENT : p_iStatut);
}

void ExtracteurStatutDef::setStrategie(StrategieDExtraction* p_pStrategie) {
    if (p_pStrategie == m_pStrategie) return;
    delete m_pStrategie;
    m_pStrategie = p_pStrategie;
}

void ExtracteurStatutDef::ExtraireStatut(CodeDefault& p_Defaut, int p_iStatut) {
    if (m_pStrategie) m_pStrategie->ExtraireStatut(p_Defaut, p_iStatut);
}
