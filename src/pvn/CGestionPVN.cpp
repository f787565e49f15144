#include "pvn/CGestionPVN.h"

#include "base/CModeRZ2000.h"
#include "base/DebugPrintf.h"
#include "base/LangConverter.h"
#include "phrases/font.h"
#include "pvn/CTracePVN.h"
#include "pvn/TagsCRPVN.h"
#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/filename.h"
#include "runtime/paths.h"
#include "runtime/setup.h"

#include <cstdlib>

namespace {

DebugStream& Flux() { return DebugStream::acqFlux("cgestpvn"); }

void Trace(const char* p_pOperation) { Flux() << "CGestionPVN::" << p_pOperation << "\n"; }

std::string Setup(const char* p_pKey, const char* p_pDefault) {
    std::string l_sValue;
    LoadSetupPath(p_pKey, p_pDefault, l_sValue);
    return l_sValue;
}

// Characters p_iFrom (0-based) to p_iFrom + p_iCount of a text, as far as it goes.
std::string Piece(const std::string& p_sText, size_t p_iFrom, size_t p_iCount) {
    return p_iFrom < p_sText.size() ? p_sText.substr(p_iFrom, p_iCount) : std::string();
}

} // namespace

CGestionPVN* CGestionPVN::m_pInstance = nullptr;

CGestionPVN* CGestionPVN::getInstance() {
    if (!m_pInstance) m_pInstance = new CGestionPVN();
    return m_pInstance;
}

void CGestionPVN::freeInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

void CGestionPVN::setInstance(CGestionPVN* manager) {
    if (manager == m_pInstance) return;
    delete m_pInstance;
    m_pInstance = manager;
}

CGestionPVN::CGestionPVN() {
    Trace("CGestionPVN");
    m_pTracePVN = CTracePVN::getInstance();
    resetData();
}

CGestionPVN::~CGestionPVN() {
    Trace("~CGestionPVN");
    CTracePVN::releaseInstance();
}

bool IsVehiculeProjetPVN(const std::string& p_sNomInterne) {
    for (const char* l_pProjet : kVehiculesProjetPVN)
        if (p_sNomInterne == l_pProjet) return true;
    return false;
}

void CGestionPVN::resetData() {
    Trace("resetData");
    m_iModePVN = PVN_AUCUN;
    m_sFileCR.clear();
    m_sFileCREcrit.clear();
    m_sFileCRPrevu.clear();
    m_bPresenceDefaut = 0;
    m_sTechnicien.clear();
    m_sKm.clear();
    m_bRAZIndicateur = 0;
    m_bVidange = 0;
    m_bReprisePVN = 0;
    m_iModernisation = 0;
    m_lAgeVehicule = 0;
    m_sNomPreparateur.clear();
    m_sPrenomPreparateur.clear();
    m_sSite.clear();
    m_sVehicule.clear();
    m_sVIN.clear();
    const std::string l_sOpt = Setup("OptTestRoutierPVN=", "");
    Flux() << "OptTestRoutierPVN : " << l_sOpt << "\n";
    m_bOptTestRoutier = l_sOpt == "1" ? 1 : 0;
}

void CGestionPVN::resetAllData() {
    Trace("resetAllData");
    m_stBatterie.lAge = 0;
    m_stBatterie.iHydrometrie = 0;
    m_stBatterie.iTypeDate = 0;
    m_stBatterie.iEtatCharge = 0;
    m_stBatterie.sDateBatterie.clear();
    m_stBatterie.fTension = 0.0f;
    resetData();
}

void CGestionPVN::openTrace() {
    Trace("openTrace");
    if (m_iModePVN == PVN_AUCUN) return;
    m_sFileCREcrit.clear();
    m_sFileCRPrevu.clear();
    m_pTracePVN->openTrace(0);
    m_pTracePVN->start(TAG_XML_INFOSGENERALES);
    CFacadeModeRZ2000 l_oMode;
    m_pTracePVN->store(TAG_APPLICATION, (l_oMode.WhichMode() & 1) ? "RZ2000 Ri" : "RZ2000");
    if (l_oMode.WhichMode() & 1) DebugPrintf("CGestionPVN::openTrace: independent network\n");
    m_pTracePVN->store(TAG_FORMATSORTIE, "11");
    const char* l_pType = "15";
    if (m_iModePVN == PVN_DCU)
        l_pType = "13";
    else if (IsEnteteTestRoutier())
        l_pType = "14";
    else if (m_iModePVN == PVN_CHARGE_BATTERIE)
        l_pType = "16";
    m_pTracePVN->store(TAG_TYPEFICHIER, l_pType);
    m_pTracePVN->store(TAG_VERSION, "1.0");
    m_pTracePVN->end(TAG_XML_INFOSGENERALES);
}

void CGestionPVN::finishTrace() {
    Trace("finishTrace");
    BuildPathFileCR();
    if (m_iModePVN == PVN_AUCUN) return;
    // A report is never lost silently: its folder is made when missing, and a file that could not
    // be written is shown to the technician.
    const std::string l_sFolder = getPathFileCR();
    if (!l_sFolder.empty() && !rt::DirectoryExists(l_sFolder)) rt::CreateDirectories(l_sFolder);
    // Names are to the minute: a second report of the same minute takes the name with a counter
    // rather than replace the first. The intermediate report of a VIN is replaced on purpose.
    if (m_iModePVN != PVN_INTERMEDIAIRE) {
        const std::string l_sPrevu = m_sFileCR;
        if (!m_sFileCREcrit.empty() && l_sPrevu == m_sFileCRPrevu)
            m_sFileCR = m_sFileCREcrit;
        else
            m_sFileCR = rt::FreeFileName(l_sPrevu);
        m_sFileCRPrevu = l_sPrevu;
    }
    m_pTracePVN->finishTrace(m_sFileCR, getCodePage());
    if (m_pTracePVN->lastFinishWritten() && m_iModePVN != PVN_INTERMEDIAIRE) m_sFileCREcrit = m_sFileCR;
    if (!m_pTracePVN->lastFinishWritten()) {
        Flux() << "CGestionPVN::finishTrace: report not written: " << m_sFileCR << "\n";
        MessageBoxA(nullptr, m_sFileCR.c_str(), "Erreur", MB_OK);
    }
}

void CGestionPVN::cancelTrace() {
    Trace("cancelTrace");
    if (m_iModePVN != PVN_AUCUN) m_pTracePVN->cancelTrace();
    resetAllData();
}

void CGestionPVN::startTraceElement(int p_iId) {
    Trace("startTraceElement");
    if (m_iModePVN != PVN_AUCUN) m_pTracePVN->start(p_iId);
}

void CGestionPVN::startTraceElement(int p_iId, const std::string& p_sName) {
    Trace("startTraceElement");
    if (p_iId == TAG_TESTGLOBAL) m_bPresenceDefaut = 0;
    if (m_iModePVN != PVN_AUCUN) m_pTracePVN->start(p_iId, p_sName);
}

void CGestionPVN::insertTraceElement(int p_iParent, int p_iId, const std::string& p_sText) {
    Trace("insertTraceElement");
    if (m_iModePVN != PVN_AUCUN) m_pTracePVN->insert(p_iParent, p_iId, p_sText);
}

void CGestionPVN::storeTraceElement(int p_iId, const std::string& p_sText) {
    Trace("storeTraceElement");
    if (m_iModePVN != PVN_AUCUN) m_pTracePVN->store(p_iId, p_sText);
}

void CGestionPVN::endTraceElement(int p_iId) {
    Trace("endTraceElement");
    if (m_iModePVN != PVN_AUCUN) m_pTracePVN->end(p_iId);
}

void CGestionPVN::copyHTML2Desktop(const std::string& p_sPath) {
    Trace("copyHTML2Desktop");
    m_pTracePVN->copyHtml2Desktop(p_sPath.c_str());
}

void CGestionPVN::setModePVN(int p_iMode) {
    Trace("setModePVN");
    m_iModePVN = p_iMode;
}

int CGestionPVN::getModePVN() {
    Trace("getModePVN");
    return m_iModePVN;
}

void CGestionPVN::setInfoDivers(const std::string& p_sDate, const std::string& p_sHeure,
                                const std::string& p_sVersion) {
    Trace("setInfoDivers");
    m_sDate = p_sDate;
    m_sHeure = p_sHeure;
    m_sVersion = p_sVersion;
}

void CGestionPVN::getInfoDivers(std::string& p_sDate, std::string& p_sHeure, std::string& p_sVersion) {
    Trace("getInfoDivers");
    if (m_iModePVN == PVN_AUCUN) return;
    p_sDate = Piece(m_sDate, 6, 2) + "/" + Piece(m_sDate, 4, 2) + "/" + Piece(m_sDate, 0, 4);
    p_sHeure = Piece(m_sHeure, 0, 2) + ":" + Piece(m_sHeure, 2, 2);
    p_sVersion = m_sVersion;
}

void CGestionPVN::setInfoPreparateur(const std::string& p_sNom, const std::string& p_sPrenom,
                                     const std::string& p_sSite) {
    Trace("setInfoPreparateur");
    m_sNomPreparateur = p_sNom;
    m_sPrenomPreparateur = p_sPrenom;
    m_sSite = p_sSite;
}

void CGestionPVN::getInfoPreparateur(std::string& p_sNom, std::string& p_sPrenom, std::string& p_sSite) {
    Trace("getInfoPreparateur");
    if (m_iModePVN == PVN_AUCUN) return;
    p_sNom = m_sNomPreparateur;
    p_sPrenom = m_sPrenomPreparateur;
    p_sSite = m_sSite;
}

void CGestionPVN::setInfoPreparateurEx(const std::string& p_sTechnicien, const std::string& p_sSite) {
    Trace("setInfoPreparateurEx");
    m_sTechnicien = p_sTechnicien;
    m_sSite = p_sSite;
}

void CGestionPVN::getInfoPreparateurEx(std::string& p_sTechnicien, std::string& p_sSite) {
    Trace("getInfoPreparateurEx");
    if (m_iModePVN == PVN_AUCUN) return;
    p_sTechnicien = m_sTechnicien;
    p_sSite = m_sSite;
}

void CGestionPVN::setInfoVehicule(const std::string& p_sVehicule, const std::string& p_sVIN) {
    Trace("setInfoVehicule");
    m_sVehicule = p_sVehicule;
    m_sVIN = p_sVIN;
}

void CGestionPVN::getInfoVehicule(std::string& p_sVehicule, std::string& p_sVIN) {
    Trace("getInfoVehicule");
    if (m_iModePVN == PVN_AUCUN) return;
    p_sVehicule = m_sVehicule;
    p_sVIN = m_sVIN;
}

void CGestionPVN::setInfoVehiculeEx(const std::string& p_sVehicule, const std::string& p_sVIN,
                                    const std::string& p_sKm) {
    Trace("setInfoVehiculeEx");
    m_sVehicule = p_sVehicule;
    m_sVIN = p_sVIN;
    m_sKm = p_sKm;
}

void CGestionPVN::getInfoVehiculeEx(std::string& p_sVehicule, std::string& p_sVIN, std::string& p_sKm) {
    Trace("getInfoVehiculeEx");
    if (m_iModePVN == PVN_AUCUN) return;
    p_sVehicule = m_sVehicule;
    p_sVIN = m_sVIN;
    p_sKm = m_sKm;
}

void CGestionPVN::setInfoVehiculeEx2(const std::string& p_sVehicule, const std::string& p_sVIN,
                                     const std::string& p_sNumeroOPR) {
    Trace("setInfoVehiculeEx2");
    m_sVehicule = p_sVehicule;
    m_sVIN = p_sVIN;
    m_sNumeroOPR = p_sNumeroOPR;
}

void CGestionPVN::getInfoVehiculeEx2(std::string& p_sVehicule, std::string& p_sVIN, std::string& p_sNumeroOPR) {
    Trace("getInfoVehiculeEx2");
    if (m_iModePVN == PVN_AUCUN) return;
    p_sVehicule = m_sVehicule;
    p_sVIN = m_sVIN;
    p_sNumeroOPR = m_sNumeroOPR;
}

void CGestionPVN::setPresenceDefaut(int p_bPresence) {
    Trace("setPresenceDefaut");
    m_bPresenceDefaut = p_bPresence;
}

int CGestionPVN::getPresenceDefaut() {
    Trace("getPresenceDefaut");
    return m_bPresenceDefaut;
}

void CGestionPVN::setRAZIndicateur(int p_bRAZ) {
    Trace("setRAZIndicateur");
    m_bRAZIndicateur = p_bRAZ;
}

int CGestionPVN::getRAZIndicateur() {
    Trace("getRAZIndicateur");
    return m_bRAZIndicateur;
}

void CGestionPVN::setVidange(int p_bVidange) {
    Trace("setVidange");
    m_bVidange = p_bVidange;
}

int CGestionPVN::getVidange() {
    Trace("getVidange");
    return m_bVidange;
}

void CGestionPVN::setModernisation(int p_iModernisation) {
    Trace("setModernisation");
    m_iModernisation = p_iModernisation;
}

int CGestionPVN::getModernisation() {
    Trace("getModernisation");
    return m_iModernisation;
}

int CGestionPVN::getIsReprisePVN() {
    Trace("getIsReprisePVN");
    return m_bReprisePVN;
}

void CGestionPVN::flushDCUData() {
    Trace("flushDCUData");
    m_sTechnicien.clear();
    m_sKm.clear();
    m_bRAZIndicateur = 0;
    m_bVidange = 0;
}

void CGestionPVN::flushDamagePVN() {
    Trace("flushDamagePVN");
    m_tabDamagePVN.clear();
}

std::vector<std::string> CGestionPVN::getDamagePVN() {
    Trace("getDamagePVN");
    return m_tabDamagePVN;
}

void CGestionPVN::setDamagePVN(std::vector<std::string> p_tabDamage) {
    Trace("setDamagePVN");
    m_tabDamagePVN.clear();
    for (size_t i = 0; i < p_tabDamage.size(); ++i) {
        Flux() << "ts_damage[" << i << "]=" << p_tabDamage[i] << "\n";
        m_tabDamagePVN.push_back(std::move(p_tabDamage[i]));
    }
}

void CGestionPVN::getInfoBatterie(stBatterie& p_rBatterie) {
    Trace("getInfoBatterie");
    p_rBatterie = m_stBatterie;
}

void CGestionPVN::setInfoBatterie(const stBatterie& p_rBatterie) {
    Trace("setInfoBatterie");
    m_stBatterie = p_rBatterie;
}

int CGestionPVN::IsTestRoutierActive() {
    Trace("IsTestRoutierActive");
    return m_bOptTestRoutier;
}

int CGestionPVN::IsOptMidtronicsActive() {
    Trace("IsOptMidtronicsActive");
    return m_bOptMidtronics;
}

const std::string& CGestionPVN::getFileCRPVN() {
    Trace("getFileCRPVN");
    Flux() << "Fichier  : " << m_sFileCR << "\n";
    return m_sFileCR;
}

std::string CGestionPVN::getPathFileCR() {
    Trace("getPathFileCR");
    std::string l_sPath;
    switch (m_iModePVN) {
    case PVN_COMPLET:
    case PVN_DEFAUTS:
        l_sPath = Setup("PathCRPVNFile=", "");
        break;
    case PVN_DCU:
        l_sPath = Setup("PathCRDCUFile=", "");
        break;
    case PVN_INTERMEDIAIRE:
        l_sPath = Setup("PathCRPVNTempFile=", "");
        break;
    case PVN_CHARGE_BATTERIE:
        l_sPath = Setup("PathCRChrgBatFile=", "");
        break;
    default:
        break;
    }
    Flux() << "strPathFile = " << l_sPath << "\n";
    return l_sPath;
}

std::string CGestionPVN::getFilenameCR(const std::string& p_sSuffixe) {
    Trace("getFilenameCR");
    // Every piece comes from the technician, the vehicle or a stored report: none may leave the
    // folder. '_' stays, the stored-reports list cuts names on it.
    const std::string l_sDebut = rt::FileNamePart(m_sDate) + "_" + rt::FileNamePart(m_sHeure) + "_" +
                                 rt::FileNamePart(m_sVehicule) + "_" + rt::FileNamePart(m_sVIN);
    switch (m_iModePVN) {
    case PVN_COMPLET:
    case PVN_DEFAUTS:
    case PVN_CHARGE_BATTERIE:
        return l_sDebut + p_sSuffixe;
    case PVN_DCU:
        return l_sDebut + "_" + rt::FileNamePart(m_sKm) + p_sSuffixe;
    case PVN_INTERMEDIAIRE:
        return rt::FileNamePart(m_sVIN) + p_sSuffixe;
    default:
        return std::string();
    }
}

void CGestionPVN::BuildPathFileCR() {
    Trace("BuildPathFileCR");
    m_sFileCR = getPathFileCR() + getFilenameCR(".xml");
    Flux() << "m_sFileCR = " << m_sFileCR << "\n";
}

std::string CGestionPVN::getFileNameDCUExport(const std::string& p_sFileCR) {
    Trace("getFileNameDCUExport");
    std::string l_sNom = p_sFileCR;
    const size_t l_iPoint = l_sNom.rfind('.');
    if (l_iPoint != std::string::npos) l_sNom.erase(l_iPoint);
    const size_t l_iSlash = l_sNom.rfind('\\');
    if (l_iSlash != std::string::npos) l_sNom.erase(0, l_iSlash + 1);
    return Setup("PathCRDCUExport=", "") + l_sNom + "_dcu_export.htm";
}

int CGestionPVN::getNbMaxCR() {
    Trace("getNbMaxCR");
    std::string l_sMax;
    if (m_iModePVN == PVN_COMPLET || m_iModePVN == PVN_DEFAUTS)
        l_sMax = Setup("CR_PVN_MAX=", "100\\");
    else if (m_iModePVN == PVN_DCU)
        l_sMax = Setup("CR_DCU_MAX=", "8000\\");
    if (l_sMax.empty()) return 0;
    if (l_sMax.back() == '\\') l_sMax.pop_back();
    return static_cast<int>(std::strtol(l_sMax.c_str(), nullptr, 10));
}

int CGestionPVN::getCodePage() { return LangConverter::getCodePage(Tesk2000Font::GetCharSet()); }

int CGestionPVN::IsEnteteTestRoutier() { return m_bOptTestRoutier && !m_bReprisePVN ? 1 : 0; }
