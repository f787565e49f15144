#pragma once
// One coding parameter of automatic coding, as the remote mnemonic search returns it: the
// identifier the ECU knows it by, the server's mnemonic and the state of its coding.
#include <string>

class TlcdAuto_MnemoInfo {
public:
    TlcdAuto_MnemoInfo() = default;
    TlcdAuto_MnemoInfo(const std::string& comIdent, const std::string& serverMnemo, int status = 0)
        : m_sCOMIdent(comIdent), m_sServerMnemo(serverMnemo), m_iMnemoStatus(status) {}

    // The ten-character identifier of the parameter on the ECU side.
    const std::string& getCOMIdent() const { return m_sCOMIdent; }
    const std::string& getServerMnemo() const { return m_sServerMnemo; }
    // 0 not yet decided, 1 coded, 2 not coded; any other value is a failure too.
    int getMnemoStatus() const { return m_iMnemoStatus; }
    void setMnemoStatus(int status) { m_iMnemoStatus = status; }

private:
    std::string m_sCOMIdent;
    std::string m_sServerMnemo;
    int m_iMnemoStatus = 0;
};
