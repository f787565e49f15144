#pragma once
// The communication library's objects of the FIAT and MMC vehicle downloads: the identity readers
// of the ECU of the context (one per FIAT vehicle project, one for MMC) and the two download
// functions. Each runs one driver function on the ECU that ContexteCom::setInfosCalc gave and
// reads its answer: zero-ended texts in a row for the identities, five little-endian signed 16-bit
// words for the downloads.
#include "vehicle/veholink_ecu.h"

#include <cstdint>
#include <string>
#include <vector>

// The FIAT identity, in the order of the ECU data's FIAT fields.
struct S_InfosTlchFiat {
    std::string numHomolog, refFiat, versionRefFiat, logiciel, versionLogiciel, codeHomolog, codeIso, codeOutil,
        dateProg;
};

// A FIAT ECU's identity reader; the vehicle project chooses the kind.
class CmdComInterfaceCalculateurFiat {
public:
    virtual ~CmdComInterfaceCalculateurFiat() = default;
    // Reads the identity: true when the ECU gave its nine texts.
    virtual bool LireInfos();
    const S_InfosTlchFiat& RecupererLesInfos() const { return m_Infos; }

protected:
    explicit CmdComInterfaceCalculateurFiat(const char* fonction) : m_sFonction(fonction) {}

private:
    const char* m_sFonction;
    S_InfosTlchFiat m_Infos;
};

class CmdComInterfaceCalculateurQRV : public CmdComInterfaceCalculateurFiat {
public:
    CmdComInterfaceCalculateurQRV() : CmdComInterfaceCalculateurFiat("LECTURE_INFOS_QRV") {}
};

class CmdComInterfaceCalculateurZ480 : public CmdComInterfaceCalculateurFiat {
public:
    CmdComInterfaceCalculateurZ480() : CmdComInterfaceCalculateurFiat("LECTURE_INFOS_Z480") {}
};

// The MMC identity as the library reads it.
struct InfosTelechargementMMC {
    std::string vinOriginal, vinCourant, refHard, partNumber, dateReprog, versionCalculo, codeFournisseur, versionDiag,
        versionSoftMaj, versionSoftMid, versionSoftMin, signature;
    int8_t softActif = 0;
    int32_t nbTelechargements = 0;
    int32_t nbMaxTelechargements = 0;
};

class CmdComInterfaceCalculateurMMC {
public:
    virtual ~CmdComInterfaceCalculateurMMC() = default;
    // Reads the identity: true when the ECU gave its twelve texts and three numbers.
    virtual bool LireInfos();
    const InfosTelechargementMMC& getInfosTelechargement() const { return m_Infos; }

private:
    InfosTelechargementMMC m_Infos;
};

// A download function's five error codes; all 0 after a success.
struct S_CodesErreur {
    int32_t I0 = 0, I1 = 0, I2 = 0, I3 = 0, I4 = 0;
};

// The FIAT download ("TELECHARGEMENT"), run with a parameter buffer.
class ExFncTelechargement {
public:
    void associerParametres(const char* donnees, int taille);
    // Runs the download and waits for its end: 1 when the ECU answered its words.
    int execute();
    // Fills the codes: 0 when the download succeeded, 1 otherwise.
    int GetStatutTelech(S_CodesErreur& codes) const;

private:
    std::string m_sParametres;
    bool m_bTermine = false;
    S_CodesErreur m_Codes;
};

// The MMC download ("TELECHARGEMENT_MMC"): its files, then the date and signature.
class ExFncTelechargementMMC {
public:
    void AjouterFichierSwil1(const std::string& fichier, const std::string& cle);
    void AjouterFichierSwil2(const std::string& fichier, const std::string& cle);
    void AjouterFichierCode(const std::string& fichier, const std::string& cle);
    void AjouterDateSignature(const std::string& date, const std::string& signature, const std::string& version);
    int executer();
    int GetStatutTelech(S_CodesErreur& codes) const;
    // The parameter text the download runs with.
    const std::string& Parametres() const { return m_sParametres; }

private:
    std::string m_sParametres;
    bool m_bTermine = false;
    S_CodesErreur m_Codes;
};
