#pragma once
// CGestionPVN: the single holder of the new-vehicle report's state (mode, identification, flags,
// vehicle age, damage codes, battery record). It writes the report header, hands element requests
// to the report-library binding while a mode is set, builds the folder, file name and maximum
// count of each kind of report, and saves and resumes the intermediate report of a preparation
// interrupted for a road test. Reached through CFacadePVN.
#include <cstdint>
#include <string>
#include <vector>

class CTracePVN;
class Contexte;

// The battery record of the report, copied whole in and out.
struct stBatterie {
    int32_t lAge = 0;
    int iHydrometrie = 0; // 0 none, 1 to 3, 4 when the voltage decides
    int iTypeDate = 0;
    std::string sDateBatterie;
    std::string sCodeMesure; // the tester's measurement code ("T CODE")
    int iEtatCharge = 0;     // 0 none, 1 no tester result, 2 good, 3 to be charged, 4 bad
    float fTension = 0.0f;
    int iBRslt = -1; // the tester's result code ("B RSLT"); -1 none
};

// The report mode.
enum ModePVN : int {
    PVN_AUCUN = 0,
    PVN_COMPLET = 1,
    PVN_DEFAUTS = 2,
    PVN_DCU = 3,
    PVN_INTERMEDIAIRE = 4,
    PVN_CHARGE_BATTERIE = 5,
};

// The four vehicle projects: no vehicle age, no OPR number and a blank vehicle-age block for them.
inline constexpr const char* kVehiculesProjetPVN[] = {"Z480", "Z480_Minibus", "V7_V8", "QRV"};
bool IsVehiculeProjetPVN(const std::string& p_sNomInterne);

// Whole calendar days from the local date p_sDate (DD/MM/YYYY in digits) to today's local date;
// false when the text is not such a date.
bool AgeEnJours(const std::string& p_sDate, long& p_lJours);

class CGestionPVN {
public:
    CGestionPVN();
    virtual ~CGestionPVN();
    CGestionPVN(const CGestionPVN&) = delete;
    CGestionPVN& operator=(const CGestionPVN&) = delete;

    static CGestionPVN* getInstance();
    static void freeInstance();
    // Tests only: makes `manager` the instance (owned from now on), in place of the one held.
    static void setInstance(CGestionPVN* manager);

    // Report operations (virtual, as every operation below: tests stand doubles in its place).
    virtual void openTrace();
    virtual void finishTrace();
    virtual void cancelTrace();
    virtual void startTraceElement(int p_iId);
    virtual void startTraceElement(int p_iId, const std::string& p_sName);
    virtual void insertTraceElement(int p_iParent, int p_iId, const std::string& p_sText);
    virtual void storeTraceElement(int p_iId, const std::string& p_sText);
    virtual void endTraceElement(int p_iId);
    // Removes the report's block p_iId (not while it is open), before it is written anew.
    virtual void removeTraceElement(int p_iId);
    virtual void copyHTML2Desktop(const std::string& p_sPath);

    // State.
    virtual void setModePVN(int p_iMode);
    virtual int getModePVN();
    virtual void setInfoDivers(const std::string& p_sDate, const std::string& p_sHeure, const std::string& p_sVersion);
    virtual void getInfoDivers(std::string& p_sDate, std::string& p_sHeure, std::string& p_sVersion);
    virtual void setInfoPreparateur(const std::string& p_sNom, const std::string& p_sPrenom,
                                    const std::string& p_sSite);
    virtual void getInfoPreparateur(std::string& p_sNom, std::string& p_sPrenom, std::string& p_sSite);
    virtual void setInfoPreparateurEx(const std::string& p_sTechnicien, const std::string& p_sSite);
    virtual void getInfoPreparateurEx(std::string& p_sTechnicien, std::string& p_sSite);
    virtual void setInfoVehicule(const std::string& p_sVehicule, const std::string& p_sVIN);
    virtual void getInfoVehicule(std::string& p_sVehicule, std::string& p_sVIN);
    virtual void setInfoVehiculeEx(const std::string& p_sVehicule, const std::string& p_sVIN, const std::string& p_sKm);
    virtual void getInfoVehiculeEx(std::string& p_sVehicule, std::string& p_sVIN, std::string& p_sKm);
    virtual void setInfoVehiculeEx2(const std::string& p_sVehicule, const std::string& p_sVIN,
                                    const std::string& p_sNumeroOPR);
    virtual void getInfoVehiculeEx2(std::string& p_sVehicule, std::string& p_sVIN, std::string& p_sNumeroOPR);
    virtual void setVehicleInternalName(const std::string& p_sNom) { m_sVehicleInternalName = p_sNom; }
    virtual std::string getVehicleInternalName() { return m_sVehicleInternalName; }
    virtual void setPresenceDefaut(int p_bPresence);
    virtual int getPresenceDefaut();
    virtual void setRAZIndicateur(int p_bRAZ);
    virtual int getRAZIndicateur();
    virtual void setVidange(int p_bVidange);
    virtual int getVidange();
    virtual void setModernisation(int p_iModernisation);
    virtual int getModernisation();
    virtual void setReprisePVN(int p_bReprise) { m_bReprisePVN = p_bReprise; }
    virtual int getIsReprisePVN();
    // The vehicle age in days; below zero, none (no vehicle has an age below zero: such an age is
    // never rated, stored or printed).
    virtual void setAgeVehicule(int p_lAge) { m_lAgeVehicule = p_lAge; }
    virtual int getAgeVehicule() { return m_lAgeVehicule; }
    // A preparation's report whose preparer typed the OPR number (the project vehicles have none)
    // and whose age it gives is not below zero: the number and the vehicle age counted from it
    // belong in the report.
    bool IsNumeroOPRSaisi();
    virtual void flushDCUData();
    virtual void flushDamagePVN();
    virtual std::vector<std::string> getDamagePVN();
    virtual void setDamagePVN(std::vector<std::string> p_tabDamage);
    // 1 while the damage codes are those read back from the vehicle's stored report by a
    // resumption, not yet confirmed by the preparer.
    virtual int getIsDamagePVNRepris() { return m_bDamageRepris; }
    virtual void getInfoBatterie(stBatterie& p_rBatterie);
    virtual void setInfoBatterie(const stBatterie& p_rBatterie);
    virtual int IsTestRoutierActive();
    virtual int IsOptMidtronicsActive();

    // Folders, file names and counts.
    virtual const std::string& getFileCRPVN();
    virtual std::string getPathFileCR();
    virtual std::string getFilenameCR(const std::string& p_sSuffixe);
    virtual void BuildPathFileCR();
    virtual std::string getFileNameDCUExport(const std::string& p_sFileCR);
    virtual int getNbMaxCR();
    virtual int getCodePage();
    virtual int IsEnteteTestRoutier();

    // Intermediate report, resumption and summary blocks.
    virtual int IsTempCRPVNExist(const std::string& p_sVIN);
    virtual std::string getTempCRPVNFileName(const std::string& p_sVIN);
    virtual void finishTraceTempCR(Contexte* p_pContextes);
    virtual void repriseTrace(const std::string& p_sVIN, Contexte* p_pContextes);
    virtual void UpdateContexteReprise(Contexte* p_pContextes, int p_bReprise);
    virtual void setCRCampagneModernisation();
    virtual void setCRPVNComplete();
    virtual void setCREtatChargeBatterie();
    virtual std::string getKmMilesData(const std::string& p_sKm);

private:
    void resetData();
    void resetAllData();
    // The text of an element of the reloaded report (empty when absent).
    std::string LireInfoPVN(int p_iId);

    CTracePVN* m_pTracePVN = nullptr;
    int m_iModePVN = 0;
    std::string m_sFileCR;
    // The name the report in progress was written under, and the name it was due: a report
    // finished again keeps its file, a new one never takes another's.
    std::string m_sFileCREcrit;
    std::string m_sFileCRPrevu;
    std::string m_sNomPreparateur;
    std::string m_sPrenomPreparateur;
    std::string m_sSite;
    std::string m_sVehicule;
    std::string m_sVIN;
    std::string m_sHeure;
    std::string m_sDate;
    std::string m_sVersion;
    std::string m_sVehicleInternalName;
    int m_bPresenceDefaut = 0;
    std::vector<std::string> m_tabDamagePVN;
    int m_bDamageRepris = 0;
    std::string m_sTechnicien;
    std::string m_sKm;
    int m_bRAZIndicateur = 0;
    int m_bVidange = 0;
    std::string m_sNumeroOPR;
    stBatterie m_stBatterie;
    int m_bReprisePVN = 0;
    int m_iModernisation = 0;
    int m_bOptTestRoutier = 0;
    int m_lAgeVehicule = 0;
    int m_bOptMidtronics = 0;

    static CGestionPVN* m_pInstance;
};
