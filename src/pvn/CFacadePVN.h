#pragma once
// The one interface through which the rest of the program reads and writes the new-vehicle report
// and its state. It holds nothing: build one on the stack, call, let it go. Every operation goes
// to the single report manager CGestionPVN, created on first use.
#include "pvn/CGestionPVN.h"

#include <string>
#include <vector>

class Contexte;

class CFacadePVN {
public:
    CFacadePVN();
    virtual ~CFacadePVN();

    // The report: opened, written to its file, dropped.
    void openTrace();
    void finishTrace();
    void cancelTrace();
    // A new session starts: the report left in progress is dropped, and nothing typed or read for
    // the earlier session's vehicle (its OPR number, date and internal name among them) reaches it.
    void nouvelleSession();

    // Elements by id (the index of their tag in g_tabTagsCRPVN); silent while the mode is 0.
    void startTraceElement(int p_iId);
    void startTraceElement(int p_iId, const std::string& p_sName);
    void insertTraceElement(int p_iParent, int p_iId, const std::string& p_sText);
    void storeTraceElement(int p_iId, const std::string& p_sText);
    void endTraceElement(int p_iId);
    // Removes the report's block p_iId (not while it is open), before it is written anew.
    void removeTraceElement(int p_iId);

    void setModePVN(int p_iMode);
    int getModePVN();

    // Date as YYYYMMDD, time as HHMM; read back as DD/MM/YYYY and HH:MM.
    void setInfoDivers(const std::string& p_sDate, const std::string& p_sHeure, const std::string& p_sVersion);
    void getInfoDivers(std::string& p_sDate, std::string& p_sHeure, std::string& p_sVersion);
    void setInfoPreparateur(const std::string& p_sNom, const std::string& p_sPrenom, const std::string& p_sSite);
    void getInfoPreparateur(std::string& p_sNom, std::string& p_sPrenom, std::string& p_sSite);
    void setInfoVehicule(const std::string& p_sVehicule, const std::string& p_sVIN);
    void getInfoVehicule(std::string& p_sVehicule, std::string& p_sVIN);
    const std::string& getFileCRPVN();
    void setPresenceDefaut(int p_bPresence);
    int getPresenceDefaut();
    void flushDamagePVN();
    std::vector<std::string> getDamagePVN();
    void setDamagePVN(std::vector<std::string> p_tabDamage);
    // 1 while the damage codes are those read back from the vehicle's stored report.
    int getIsDamagePVNRepris();
    void setInfoPreparateurEx(const std::string& p_sTechnicien, const std::string& p_sSite);
    void getInfoPreparateurEx(std::string& p_sTechnicien, std::string& p_sSite);
    void setInfoVehiculeEx(const std::string& p_sVehicule, const std::string& p_sVIN, const std::string& p_sKm);
    void getInfoVehiculeEx(std::string& p_sVehicule, std::string& p_sVIN, std::string& p_sKm);
    std::string getPathFileCR();
    std::string getFilenameCR(const std::string& p_sSuffixe);
    std::string getFileNameDCUExport(const std::string& p_sFileCR);
    int getNbMaxCR();
    void setRAZIndicateur(int p_bRAZ);
    int getRAZIndicateur();
    void setVidange(int p_bVidange);
    int getVidange();
    void flushDCUData();
    std::string getKmMilesData(const std::string& p_sKm);

    // The intermediate report of a preparation interrupted for a road test, and its resumption.
    int IsTempCRPVNExist(const std::string& p_sVIN);
    void finishTraceTempCR(Contexte* p_pContextes);
    int IsOptTestRoutierActive();
    int IsOptMidtronicsActive();
    void repriseTrace(const std::string& p_sVIN, Contexte* p_pContextes);

    void setInfoVehiculeEx2(const std::string& p_sVehicule, const std::string& p_sVIN, const std::string& p_sNumeroOPR);
    void getInfoVehiculeEx2(std::string& p_sVehicule, std::string& p_sVIN, std::string& p_sNumeroOPR);
    void getInfoBatterie(stBatterie& p_rBatterie);
    void setInfoBatterie(const stBatterie& p_rBatterie);
    void setVehicleInternalName(const std::string& p_sNom);
    std::string getVehicleInternalName();
    int getIsReprisePVN();
    void setReprisePVN(int p_bReprise);
    void setModernisation(int p_iModernisation);
    int getModernisation();
    void copyHtml2Desktop(const char* p_pPath);

    // The summary blocks written from the manager's state.
    void setCampagneModernisation();
    void setCRPVNComplete();
    void setCREtatChargeBatterie();

    void setAgeVehicule(int p_lAge);
    int getAgeVehicule();
    bool IsNumeroOPRSaisi();
};
