#pragma once
// The remote-services library's ECU data: what one ECU's download is about (name, family,
// references, download count and kind, state flags), its software part, and the identity
// that the FIAT and MMC identity readings store in it. A plain value: copies are whole.
#include <string>

// The software part of an ECU's data: identity of the software in the ECU and the file that
// a download writes into it.
class CCalcSoftData {
public:
    const std::string& getFournisseur() const { return m_sFournisseur; }
    const std::string& getSysteme() const { return m_sSysteme; }
    const std::string& getApplication() const { return m_sApplication; }
    const std::string& getVersion() const { return m_sVersion; }
    const std::string& getEdition() const { return m_sEdition; }
    const std::string& getRefSoft() const { return m_sRefSoft; }
    const std::string& getFileName() const { return m_sFileName; }

    void setFournisseur(const std::string& v) { m_sFournisseur = v; }
    void setSysteme(const std::string& v) { m_sSysteme = v; }
    void setApplication(const std::string& v) { m_sApplication = v; }
    void setVersion(const std::string& v) { m_sVersion = v; }
    void setEdition(const std::string& v) { m_sEdition = v; }
    void setRefSoft(const std::string& v) { m_sRefSoft = v; }
    void setFileName(const std::string& v) { m_sFileName = v; }

private:
    std::string m_sFournisseur, m_sSysteme, m_sApplication, m_sVersion, m_sEdition;
    std::string m_sRefSoft;
    std::string m_sFileName;
};

// Every ECU data record carries its software part and is read through the same object:
// `data.getFournisseur()`, or the part itself as a `CCalcSoftData&`.
class CCalcData : public CCalcSoftData {
public:
    // How the ECU's software is downloaded.
    enum eCalcTypeTchgt {
        CALC_NON_TCHGEABLE = 0,
        CALC_TCHGEABLE_ULP = 1,     // a software file
        CALC_TCHGEABLE_CAL = 2,     // a calibration file
        CALC_TCHGEABLE_ULP_CAL = 3, // both
        CALC_TCHGEABLE_FIAT = 4,
        CALC_TCHGEABLE_MMC = 5,
    };

    const std::string& getNom() const { return m_sNom; }
    const std::string& getNomFamille() const { return m_sNomFamille; }
    // The family under which the communication library downloads the ECU: "TELE_" followed by
    // the family, or the family itself when it already names a download family.
    std::string getNomFamilleTchgt() const;
    const std::string& getIEA() const { return m_sIEA; }
    const std::string& getTranslatedLibelle() const { return m_sTranslatedLibelle; }
    const std::string& getRefHard() const { return m_sRefHard; }
    const std::string& getSite() const { return m_sSite; }
    const std::string& getDate() const { return m_sDate; }
    const std::string& getSignature() const { return m_sSignature; }
    int getNbTchgt() const { return m_iNbTchgt; }
    int getEtatCom() const { return m_iEtatCom; }
    eCalcTypeTchgt getTelechargeabilite() const { return m_eTelechargeabilite; }
    // 1 when the ECU's flash is erased: supplier, system, application and version all read "FF".
    int isCalcVierge() const;
    int isCalcLie() const { return m_iCalcLie; }
    int isCalcGdC() const { return m_iCalcGdC; }
    int isCalcSecuritaire() const { return m_iCalcSecuritaire; }

    void setNom(const std::string& v) { m_sNom = v; }
    void setNomFamille(const std::string& v) { m_sNomFamille = v; }
    void setIEA(const std::string& v) { m_sIEA = v; }
    void setRefHard(const std::string& v) { m_sRefHard = v; }
    void setSite(const std::string& v) { m_sSite = v; }
    void setDate(const std::string& v) { m_sDate = v; }
    void setSignature(const std::string& v) { m_sSignature = v; }
    void setNbTchgt(int v) { m_iNbTchgt = v; }
    void setTelechargeabilite(eCalcTypeTchgt v) { m_eTelechargeabilite = v; }
    void SetCalcGdC(int v) { m_iCalcGdC = v; }
    void SetCalcSecuritaire(int v) { m_iCalcSecuritaire = v; }

    // Writes the whole record to the debug stream.
    void dumpStruct() const;

    // FIAT identity, in record order (filled by the FIAT identity reading).
    std::string NUM_HOMOLOG, REF_FIAT, VERSION_REF_FIAT, LOGICIEL, VERSION_LOGICIEL, CODE_HOMOLOG, CODE_ISO, CODE_OUTIL,
        DATE_PROG;

    // MMC identity, in record order (filled by the MMC identity reading).
    int NB_TLCH = 0;
    int NB_MAX_TLCH = 0;
    std::string DATE_REPROG, PART_NUMBER, SIGNATURE, CODE_FOURNISSEUR, REFHARD, REFSOFT, VINORIGINAL, VINCOURANT,
        VERSION_CALCULO, VERSION_DIAG, VERSION_SOFT_MAJ, VERSION_SOFT_MID, VERSION_SOFT_MIN;
    int SOFTACTIF = 0;

private:
    std::string m_sNom, m_sNomFamille, m_sIEA, m_sTranslatedLibelle;
    std::string m_sRefHard, m_sSite, m_sDate, m_sSignature;
    int m_iNbTchgt = 0;
    int m_iEtatCom = 0;
    eCalcTypeTchgt m_eTelechargeabilite = CALC_NON_TCHGEABLE;
    int m_iCalcLie = 0;
    int m_iCalcGdC = 0;
    int m_iCalcSecuritaire = 0;
};
