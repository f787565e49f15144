#pragma once
// The new-vehicle report: CGestionPVN, the one report manager, and CFacadePVN, the stateless
// facade built on the stack wherever the report is written to. While the report mode is 0 (no
// report being written) the report operations do nothing and the getters leave the given texts
// as they are; the oil-change and maintenance-reset values are kept in every mode.
#include <string>

class Contexte;

// The battery record of the report.
struct stBatterie {
    int age_vehicule = 0;
    int valeur_hydrometre = 0;
    int type_date = 0;
    std::string date_batterie;
    std::string t_code;
    int etat_charge = 0;
    float tension = 0.0f;
    std::string b_rslt;
};

class CGestionPVN {
public:
    virtual ~CGestionPVN() = default;

    static CGestionPVN* getInstance();
    static void freeInstance();
    // Tests only: makes `manager` the instance (owned from now on), in place of the one held.
    static void setInstance(CGestionPVN* manager);

    // 0 none, 1 and 2 new-vehicle report, 3 DCU report, 4 intermediate, 5 battery charge.
    virtual int getModePVN() { return 0; }
    virtual void openTrace() {}
    virtual void cancelTrace() {}
    virtual void setCRPVNComplete() {}
    virtual void setCREtatChargeBatterie() {}
    virtual void startTraceElement(int) {}
    virtual void startTraceElement(int, const std::string&) {}
    virtual void storeTraceElement(int, const std::string&) {}
    virtual void endTraceElement(int) {}
    virtual void insertTraceElement(int, int, const std::string&) {}
    virtual void getInfoBatterie(stBatterie&) {}
    virtual void getInfoDivers(std::string&, std::string&, std::string&) {}
    virtual void getInfoVehiculeEx(std::string&, std::string&, std::string&) {}
    virtual void getInfoPreparateur(std::string&, std::string&, std::string&) {}
    virtual void getInfoPreparateurEx(std::string&, std::string&) {}
    virtual int IsTempCRPVNExist(const std::string&) { return 0; }
    // Resumes the interrupted report of the VIN; finishes the intermediate report. Both are
    // given the vehicle's diagnosis context.
    virtual void repriseTrace(const std::string&, Contexte*) {}
    virtual void finishTraceTempCR(Contexte*) {}

    int m_iAgeVehicule = 0;
    int m_iModernisation = 0;
    int m_iVidange = 0;
    int m_iRAZIndicateur = 0;
    int m_iReprisePVN = 0;

private:
    static CGestionPVN* m_pInstance;
};

class CFacadePVN {
public:
    int getModePVN() { return CGestionPVN::getInstance()->getModePVN(); }
    void openTrace() { CGestionPVN::getInstance()->openTrace(); }
    void cancelTrace() { CGestionPVN::getInstance()->cancelTrace(); }
    void setCRPVNComplete() { CGestionPVN::getInstance()->setCRPVNComplete(); }
    void setCREtatChargeBatterie() { CGestionPVN::getInstance()->setCREtatChargeBatterie(); }
    void startTraceElement(int p_iId) { CGestionPVN::getInstance()->startTraceElement(p_iId); }
    void startTraceElement(int p_iId, const std::string& p_sName) {
        CGestionPVN::getInstance()->startTraceElement(p_iId, p_sName);
    }
    void storeTraceElement(int p_iId, const std::string& p_sText) {
        CGestionPVN::getInstance()->storeTraceElement(p_iId, p_sText);
    }
    void endTraceElement(int p_iId) { CGestionPVN::getInstance()->endTraceElement(p_iId); }
    void insertTraceElement(int p_iParent, int p_iId, const std::string& p_sText) {
        CGestionPVN::getInstance()->insertTraceElement(p_iParent, p_iId, p_sText);
    }
    void getInfoBatterie(stBatterie& p_rBatterie) { CGestionPVN::getInstance()->getInfoBatterie(p_rBatterie); }
    void getInfoDivers(std::string& p_sDate, std::string& p_sHeure, std::string& p_sVersion) {
        CGestionPVN::getInstance()->getInfoDivers(p_sDate, p_sHeure, p_sVersion);
    }
    void getInfoVehiculeEx(std::string& p_sVehicule, std::string& p_sVIN, std::string& p_sKm) {
        CGestionPVN::getInstance()->getInfoVehiculeEx(p_sVehicule, p_sVIN, p_sKm);
    }
    void getInfoPreparateur(std::string& p_sNom, std::string& p_sPrenom, std::string& p_sSite) {
        CGestionPVN::getInstance()->getInfoPreparateur(p_sNom, p_sPrenom, p_sSite);
    }
    void getInfoPreparateurEx(std::string& p_sTechnicien, std::string& p_sSite) {
        CGestionPVN::getInstance()->getInfoPreparateurEx(p_sTechnicien, p_sSite);
    }
    int IsTempCRPVNExist(const std::string& p_sVIN) { return CGestionPVN::getInstance()->IsTempCRPVNExist(p_sVIN); }
    void repriseTrace(const std::string& p_sVIN, Contexte* p_pContextes) {
        CGestionPVN::getInstance()->repriseTrace(p_sVIN, p_pContextes);
    }
    void finishTraceTempCR(Contexte* p_pContextes) { CGestionPVN::getInstance()->finishTraceTempCR(p_pContextes); }

    int getAgeVehicule() { return CGestionPVN::getInstance()->m_iAgeVehicule; }
    int getModernisation() { return CGestionPVN::getInstance()->m_iModernisation; }
    int getVidange() { return CGestionPVN::getInstance()->m_iVidange; }
    void setVidange(int p_iValue) { CGestionPVN::getInstance()->m_iVidange = p_iValue; }
    int getRAZIndicateur() { return CGestionPVN::getInstance()->m_iRAZIndicateur; }
    void setRAZIndicateur(int p_iValue) { CGestionPVN::getInstance()->m_iRAZIndicateur = p_iValue; }
    void setReprisePVN(int p_iValue) { CGestionPVN::getInstance()->m_iReprisePVN = p_iValue; }
};
