#pragma once
// The session-trace library's customer record: who brought the vehicle and what was found,
// stored with a trace and sent with an assistance request. A plain value.
#include <string>

class InfoClient {
public:
    InfoClient() = default;
    // The customer recorded in the heading of a trace file (a Windows path); an empty record for
    // an empty name or a file that cannot be read.
    explicit InfoClient(const std::string& p_sTraceFile);

    const std::string& GetFirstName() const { return m_sFirstName; }
    const std::string& GetLastName() const { return m_sLastName; }
    const std::string& GetNomInterlocuteur() const { return m_sNomInterlocuteur; }
    // 1 yes, anything else no.
    int GetSecurite() const { return m_iSecurite; }
    // 1 yes (the vehicle broke down), anything else no.
    int GetPanne() const { return m_iPanne; }
    const std::string& GetConstatation() const { return m_sConstatation; }
    const std::string& GetDiagnosticCause() const { return m_sDiagnosticCause; }
    const std::string& GetRemedeIntervention() const { return m_sRemedeIntervention; }
    // 1 repaired, 2 not repaired, 3 not given (a new record's).
    int GetResultat() const { return m_iResultat; }
    const std::string& GetRemarque() const { return m_sRemarque; }
    const std::string& GetDateDebGarantie() const { return m_sDateDebGarantie; }

    void SetFirstName(const std::string& v) { m_sFirstName = v; }
    void SetLastName(const std::string& v) { m_sLastName = v; }
    void SetNomInterlocuteur(const std::string& v) { m_sNomInterlocuteur = v; }
    void SetSecurite(int v) { m_iSecurite = v; }
    void SetPanne(int v) { m_iPanne = v; }
    void SetConstatation(const std::string& v) { m_sConstatation = v; }
    void SetDiagnosticCause(const std::string& v) { m_sDiagnosticCause = v; }
    void SetRemedeIntervention(const std::string& v) { m_sRemedeIntervention = v; }
    void SetResultat(int v) { m_iResultat = v; }
    void SetRemarque(const std::string& v) { m_sRemarque = v; }
    void SetDateDebGarantie(const std::string& v) { m_sDateDebGarantie = v; }

private:
    std::string m_sFirstName, m_sLastName, m_sNomInterlocuteur;
    int m_iSecurite = 0;
    int m_iPanne = 0;
    std::string m_sConstatation, m_sDiagnosticCause, m_sRemedeIntervention;
    int m_iResultat = 3;
    std::string m_sRemarque, m_sDateDebGarantie;
};
