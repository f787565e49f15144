#pragma once
// The complementary data of an assistance request: the platform's file number, what the
// platform asked and what the point of sale answered, the part exchanged, whether the incident
// was solved (1, 2 or 3), a remark, and who sends the request with a telephone number.
#include <string>

class InfoComplement {
public:
    const std::string& GetNumDossier() const { return m_sNumDossier; }
    const std::string& GetOpDemParPlt() const { return m_sOpDemParPlt; }
    const std::string& GetReponsePdv() const { return m_sReponsePdv; }
    const std::string& GetPieceEchangee() const { return m_sPieceEchangee; }
    int GetIncidentResolu() const { return m_iIncidentResolu; }
    const std::string& GetRemarque() const { return m_sRemarque; }
    const std::string& GetNomTechnicienEmetteur() const { return m_sNomTechnicienEmetteur; }
    const std::string& GetTelephone() const { return m_sTelephone; }

    int SetNumDossier(const std::string& v) { return Set(m_sNumDossier, v); }
    int SetOpDemParPlt(const std::string& v) { return Set(m_sOpDemParPlt, v); }
    int SetReponsePdv(const std::string& v) { return Set(m_sReponsePdv, v); }
    int SetPieceEchangee(const std::string& v) { return Set(m_sPieceEchangee, v); }
    int SetIncidentResolu(int v) {
        m_iIncidentResolu = v;
        return 1;
    }
    int SetRemarque(const std::string& v) { return Set(m_sRemarque, v); }
    int SetNomTechnicienEmetteur(const std::string& v) { return Set(m_sNomTechnicienEmetteur, v); }
    int SetTelephone(const std::string& v) { return Set(m_sTelephone, v); }

private:
    static int Set(std::string& member, const std::string& v) {
        member = v;
        return 1;
    }

    std::string m_sNumDossier;
    std::string m_sOpDemParPlt;
    std::string m_sReponsePdv;
    std::string m_sPieceEchangee;
    int m_iIncidentResolu = 1;
    std::string m_sRemarque;
    std::string m_sNomTechnicienEmetteur;
    std::string m_sTelephone;
};
