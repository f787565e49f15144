#pragma once
// The communication library's objects around one ECU session: the ECU information that its
// context works on, the channel list of a measurement and the fault-journal status query.
#include "vehicle/DllComDynamique.h"

#include <cstdint>
#include <string>
#include <vector>

// One ECU for the library: its family and the handle of its open session.
class InfosCalculateur {
public:
    explicit InfosCalculateur(const std::string& famille = "") : m_sFamille(famille) {}
    void setHandleCalculateur(int32_t handle) { m_iHandle = handle; }
    int32_t getHandleCalculateur() const { return m_iHandle; }
    const std::string& getFamille() const { return m_sFamille; }
    void setFamilleCalculateur(const std::string& famille) { m_sFamille = famille; }
    void setNomCalculateur(const std::string& nom) { m_sNom = nom; }
    const std::string& getNomCalculateur() const { return m_sNom; }
    // Degraded mode: the ECU is handled without its name; its identification zone is then not read.
    void setModeDegrade(bool degrade) { m_bModeDegrade = degrade; }
    bool getModeDegrade() const { return m_bModeDegrade; }
    void setLectureZI(bool lire) { m_bLectureZI = lire; }
    bool getLectureZI() const { return m_bLectureZI; }
    // Whether the library may talk to the ECU.
    void setDialogueCom(bool dialogue) { m_bDialogueCom = dialogue; }
    bool getDialogueCom() const { return m_bDialogueCom; }

    // The ECU that ContexteCom::setInfosCalc made the context's (a default one until then).
    static const InfosCalculateur& Courant();

private:
    std::string m_sFamille;
    int32_t m_iHandle = 0;
    std::string m_sNom;
    bool m_bModeDegrade = false;
    bool m_bLectureZI = true;
    bool m_bDialogueCom = false;
};

// Waits for the end of the library function `h` started under the name `fonction`: the one wait
// of every operation of the driver (rt::vehicle::AttendreOperation). False, traced, when it has
// not ended (its deadline passed, or the program ended meanwhile); otherwise its last state,
// statistics and answer size.
bool AttendreFinFonction(int32_t h, const char* fonction, T_COM_State& etat, T_CMStats& stats, int& taille);

// The names of the channels of a measurement, in order.
class StringVectorVeholink {
public:
    void insert(const std::string& name) { m_Noms.push_back(name); }
    const std::vector<std::string>& Noms() const { return m_Noms; }

private:
    std::vector<std::string> m_Noms;
};

// Asks the driver whether the ECU of the context keeps a fault journal.
class ExFncJDDStatus {
public:
    ExFncJDDStatus() = default;
    // 1 when the query succeeded, 0 otherwise.
    int execute();
    // The number the driver answered (0 before a successful query).
    int GetResultCom() const { return m_iResultat; }

private:
    int m_iResultat = 0;
};

// Reads the identity of the MMC ECU of the context: its part number and its VIN.
class ExFncIdentificationMMC {
public:
    ExFncIdentificationMMC() = default;
    // 1 when the ECU answered, 0 otherwise.
    int execute();
    const std::string& getPartNumber() const { return m_sPartNumber; }
    const std::string& getVIN() const { return m_sVIN; }

private:
    std::string m_sPartNumber;
    std::string m_sVIN;
};

// The coding of an MMC ECU from a coding file: the driver's function "TELECODAGE_MMC" runs on the
// ECU of the context with the real path of the file as its parameter, and answers the ECU's five
// result words, 16 bits each, little endian (10 bytes).
class ExFncTelecodageMMC {
public:
    // Status: not run yet, ended with the ECU's words, or failed (no ECU session, no start,
    // a communication error, no end before the setup's "TimeoutCom=" seconds, or a short answer).
    enum { STATUT_NON_LANCEE = 0, STATUT_TERMINEE = 2, STATUT_ECHEC = 3 };
    static constexpr int kNbMots = 5;

    ExFncTelecodageMMC() = default;
    // The coding file (a Windows path text).
    void Initialiser(const std::string& fichierKon) { m_strFichierKon = fichierKon; }
    // Runs the coding and waits for its end: 1 when the ECU answered its words, 0 otherwise.
    int execute();
    int getStatus() const { return m_iStatut; }
    // The result word of that index (0 to 4); 0 outside or before an answer.
    uint32_t getResultat(int index) const { return index >= 0 && index < kNbMots ? m_tabMots[index] : 0; }

private:
    std::string m_strFichierKon;
    int m_iStatut = STATUT_NON_LANCEE;
    uint32_t m_tabMots[kNbMots] = {0, 0, 0, 0, 0};
};
