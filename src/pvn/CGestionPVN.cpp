/*
 * Keeps the state of one new-vehicle report and drives the XML writer CTracePVN that builds it. A
 * caller sets the mode first, since it decides the header type, the folder, the file name and
 * whether the element calls do anything. Then it gives the date, preparer and vehicle, opens the
 * report, adds elements and summary blocks, and finishes it. A preparation interrupted for a road
 * test is written under its VIN by finishTraceTempCR and taken up again by repriseTrace, which
 * refills the same members from the stored file. The manager and the writer are shared single
 * objects, so values stay from one call to the next until a setter, a reset or a resumption
 * replaces them.
 */
#include "pvn/CGestionPVN.h"

#include "base/CModeRZ2000.h"
#include "base/DebugPrintf.h"
#include "base/LangConverter.h"
#include "base/ListString.h"
#include "files/xpath.h"
#include "phrases/font.h"
#include "phrases/phrases.h"
#include "pvn/CTracePVN.h"
#include "pvn/TagsCRPVN.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/filename.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "tree/Contexte.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

DebugStream& Flux() { return DebugStream::acqFlux("cgestpvn"); }

void Trace(const char* p_pOperation) { Flux() << "CGestionPVN::" << p_pOperation << "\n"; }

// Turns the output parameter of LoadSetupPath into a return value. The callers pass the key with
// its trailing '='.
std::string Setup(const char* p_pKey, const char* p_pDefault) {
    std::string l_sValue;
    LoadSetupPath(p_pKey, p_pDefault, l_sValue);
    return l_sValue;
}

// Characters p_iFrom (0-based) to p_iFrom + p_iCount of a text, as far as it goes.
std::string Piece(const std::string& p_sText, size_t p_iFrom, size_t p_iCount) {
    // substr throws when the start lies beyond the end, so a text that is too short gives an empty
    // piece instead: Piece("2024", 6, 2) is empty.
    return p_iFrom < p_sText.size() ? p_sText.substr(p_iFrom, p_iCount) : std::string();
}

// Size of the buffer that receives one text of the report, final zero included, so a text holds at
// most 1023 characters.
constexpr size_t kTailleInfo = 1024;
// The vehicle age of a report that holds none.
constexpr int kAucunAge = -1;

std::string Decimal(long p_lValue) { return std::to_string(p_lValue); }

// Writes six decimals, so 12.5 becomes "12.500000". The largest float takes 39 digits before the
// point, which 64 characters hold with room to spare.
std::string Flottant(float p_fValue) {
    char l_sTexte[64];
    std::snprintf(l_sTexte, sizeof l_sTexte, "%f", static_cast<double>(p_fValue));
    return l_sTexte;
}

// Days since 1 March of year 0 of the proleptic Gregorian calendar (any fixed origin serves).
long NumeroJour(int p_iAnnee, int p_iMois, int p_iJour) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps it out of the month formula.
    const int y = p_iAnnee - (p_iMois <= 2 ? 1 : 0);
    // Division rounds toward zero in C++, so the 399 is taken off first to make negative years
    // round down.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (p_iMois + 9) % 12;
    // Days before the month, with March as 0: April gives (153 + 2) / 5 = 31 and May gives (306 +
    // 2) / 5 = 61.
    const int doy = (153 * mp + 2) / 5 + p_iJour - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days. 29/02/2024 gives 5 * 146097 + 8765 = 739250 and 01/03/2024 gives
    // 739251, one day apart as they must be.
    return static_cast<long>(era) * 146097 + doe;
}

} // namespace

CGestionPVN* CGestionPVN::m_pInstance = nullptr;

// The class keeps ownership of the object. A pointer kept by a caller is no longer valid after
// freeInstance, or after setInstance has put another manager in its place.
CGestionPVN* CGestionPVN::getInstance() {
    if (!m_pInstance) m_pInstance = new CGestionPVN();
    return m_pInstance;
}

// The pointer is cleared after the delete, so the next getInstance builds a new manager with a
// fresh state.
void CGestionPVN::freeInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

void CGestionPVN::setInstance(CGestionPVN* manager) {
    // Takes ownership of the manager given. Without this test, passing the current one would
    // delete it and then keep the dead pointer. A null pointer is accepted: the next getInstance
    // creates a manager.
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
    // The writer is obtained and released through its own class and is not deleted here.
    CTracePVN::releaseInstance();
}

// Compares whole names, case included. The answer decides whether the vehicle's age and OPR number
// enter the report and whether its age is rated.
bool IsVehiculeProjetPVN(const std::string& p_sNomInterne) {
    for (const char* l_pProjet : kVehiculesProjetPVN)
        if (p_sNomInterne == l_pProjet) return true;
    return false;
}

// Puts the mode back to none, which silences the element calls until setModePVN. The battery, the
// damage codes, the date, time and version, the OPR number and the internal name are left as they
// are; resetAllData adds the first two.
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
    // The option is read again at each reset, so a changed setup counts from the next one. Only
    // the exact text "1" turns it on.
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
    // What was typed or measured on one vehicle is never carried to the next: a preparation, a
    // resumption or a battery charge starts without the damage codes, the tester's code and its
    // result of the report dropped (a resumption reads its own back from its stored report).
    m_stBatterie.sCodeMesure.clear();
    m_stBatterie.iBRslt = -1;
    m_tabDamagePVN.clear();
    m_bDamageRepris = 0;
    resetData();
}

// The mode must be set before this call: with none, nothing is opened, and otherwise it picks the
// file type written in the header.
void CGestionPVN::openTrace() {
    Trace("openTrace");
    if (m_iModePVN == PVN_AUCUN) return;
    // Forgetting both names makes the first finishTrace of this report look for a free name
    // instead of writing over the file of the report before it.
    m_sFileCREcrit.clear();
    m_sFileCRPrevu.clear();
    m_pTracePVN->openTrace(0);
    m_pTracePVN->start(TAG_XML_INFOSGENERALES);
    CFacadeModeRZ2000 l_oMode;
    m_pTracePVN->store(TAG_APPLICATION, (l_oMode.WhichMode() & 1) ? "RZ2000 Ri" : "RZ2000");
    if (l_oMode.WhichMode() & 1) DebugPrintf("CGestionPVN::openTrace: independent network\n");
    m_pTracePVN->store(TAG_FORMATSORTIE, "11");
    const char* l_pType = "15";
    // The order of the tests matters. With the road-test option on and no resumption, a battery
    // charge report gets "14", because that test comes before the one that gives "16".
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
    // Done before the mode test, so with no mode m_sFileCR becomes empty rather than keep the name
    // of an earlier report.
    BuildPathFileCR();
    if (m_iModePVN == PVN_AUCUN) return;
    // A report is never lost silently: its folder is made when missing, and a file that could not
    // be written is shown to the technician.
    const std::string l_sFolder = getPathFileCR();
    if (!l_sFolder.empty() && !rt::DirectoryExists(l_sFolder)) rt::CreateDirectories(l_sFolder);
    // Names are to the minute: a second report of the same minute takes the name with a counter
    // rather than replace the first. The intermediate report of a VIN is replaced on purpose.
    if (m_iModePVN != PVN_INTERMEDIAIRE) {
        // A report may be finished more than once. If the planned name is the same as last time
        // and a file was written, that same file is written again, so the report does not end up
        // in two files. A new planned name, for instance after a change of VIN, goes through
        // FreeFileName.
        const std::string l_sPrevu = m_sFileCR;
        if (!m_sFileCREcrit.empty() && l_sPrevu == m_sFileCRPrevu)
            m_sFileCR = m_sFileCREcrit;
        else
            m_sFileCR = rt::FreeFileName(l_sPrevu);
        // The name without counter is the one remembered, because BuildPathFileCR gives that one
        // again at the next finish and the two must compare equal.
        m_sFileCRPrevu = l_sPrevu;
    }
    m_pTracePVN->finishTrace(m_sFileCR, getCodePage());
    // The name of an intermediate report is not remembered here, so the final report that follows
    // is not sent to the intermediate file.
    if (m_pTracePVN->lastFinishWritten() && m_iModePVN != PVN_INTERMEDIAIRE) m_sFileCREcrit = m_sFileCR;
    if (!m_pTracePVN->lastFinishWritten()) {
        Flux() << "CGestionPVN::finishTrace: report not written: " << m_sFileCR << "\n";
        MessageBoxA(nullptr, m_sFileCR.c_str(), "Erreur", MB_OK);
    }
}

void CGestionPVN::cancelTrace() {
    Trace("cancelTrace");
    // The writer must be cancelled before resetAllData, which sets the mode to none and would make
    // this test fail.
    if (m_iModePVN != PVN_AUCUN) m_pTracePVN->cancelTrace();
    resetAllData();
}

void CGestionPVN::startTraceElement(int p_iId) {
    Trace("startTraceElement");
    if (m_iModePVN != PVN_AUCUN) m_pTracePVN->start(p_iId);
}

void CGestionPVN::startTraceElement(int p_iId, const std::string& p_sName) {
    Trace("startTraceElement");
    // Starting the global test clears the fault flag whatever the mode, as this comes before the
    // mode test. The overload without a name leaves the flag alone.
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

void CGestionPVN::removeTraceElement(int p_iId) {
    Trace("removeTraceElement");
    if (m_iModePVN != PVN_AUCUN) m_pTracePVN->remove(p_iId);
}

// Passed on whatever the mode, unlike the element calls.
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

// The texts are stored unchecked. getInfoDivers and getFilenameCR both count on YYYYMMDD and HHMM.
void CGestionPVN::setInfoDivers(const std::string& p_sDate, const std::string& p_sHeure,
                                const std::string& p_sVersion) {
    Trace("setInfoDivers");
    m_sDate = p_sDate;
    m_sHeure = p_sHeure;
    m_sVersion = p_sVersion;
}

void CGestionPVN::getInfoDivers(std::string& p_sDate, std::string& p_sHeure, std::string& p_sVersion) {
    Trace("getInfoDivers");
    // With no mode the caller's strings are left untouched, as in the other getInfo methods that
    // test the mode, so they should be given a value before the call.
    if (m_iModePVN == PVN_AUCUN) return;
    // "20240315" reads back as "15/03/2024" and "0905" as "09:05". An empty date gives "//", not
    // an empty text.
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

// The site is shared with setInfoPreparateur, so the last call of either wins. The technician is
// kept apart from the name and first name.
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

// The three vehicle setters share the name and the VIN. This one also replaces the mileage and
// leaves the OPR number as it was; setInfoVehiculeEx2 does the reverse.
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

// Clears what is specific to one DCU operation; the mode, the vehicle, the VIN and the site stay.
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
    m_bDamageRepris = 0;
}

std::vector<std::string> CGestionPVN::getDamagePVN() {
    Trace("getDamagePVN");
    return m_tabDamagePVN;
}

void CGestionPVN::setDamagePVN(std::vector<std::string> p_tabDamage) {
    Trace("setDamagePVN");
    // Codes given here are no longer those read back from a stored report, even if they are
    // identical, so the flag goes down.
    m_bDamageRepris = 0;
    m_tabDamagePVN.clear();
    for (size_t i = 0; i < p_tabDamage.size(); ++i) {
        // The code must be logged before the move below, which leaves the source string with
        // unspecified content.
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

// Returns a reference to the member, which changes when a path is next built. Copy it if it has to
// outlast that.
const std::string& CGestionPVN::getFileCRPVN() {
    Trace("getFileCRPVN");
    Flux() << "Fichier  : " << m_sFileCR << "\n";
    return m_sFileCR;
}

// The folder follows the mode at the time of the call and is empty for a mode without one.
// BuildPathFileCR adds the file name with no separator, so the value has to end with a backslash.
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
    // With the date 20240315, the time 0905, vehicle V and VIN N, the name is "20240315_0905_V_N"
    // and the suffix. The intermediate report is named by the VIN alone, so that it can be found
    // later without knowing when it was written. The suffix is added as given.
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

// Expects a path whose file name has an extension: it is cut first, then the folders.
// "C:\CR\a_b.xml" gives "a_b_dcu_export.htm" in the export folder.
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
    // Modes without a limit of their own give 0. The test must also come before back(), which is
    // undefined on an empty string.
    if (l_sMax.empty()) return 0;
    // The setting comes in path form with a closing backslash, as the defaults show: "8000\" is
    // read as 8000.
    if (l_sMax.back() == '\\') l_sMax.pop_back();
    return static_cast<int>(std::strtol(l_sMax.c_str(), nullptr, 10));
}

int CGestionPVN::getCodePage() { return LangConverter::getCodePage(Tesk2000Font::GetCharSet()); }

// The && binds before the ?:, so the result is 1 only when the option is on and the preparation is
// not a resumption. The resumption flag must therefore be set before openTrace.
int CGestionPVN::IsEnteteTestRoutier() { return m_bOptTestRoutier && !m_bReprisePVN ? 1 : 0; }

// --- The intermediate report of a preparation interrupted for a road test, its resumption, and
// the summary blocks that the manager writes from its own state ---

bool AgeEnJours(const std::string& p_sDate, long& p_lJours) {
    // Accepts only DD/MM/YYYY. The length is tested first because the characters are then read by
    // position. On false, p_lJours is not changed.
    if (p_sDate.size() != 10 || p_sDate[2] != '/' || p_sDate[5] != '/') return false;
    for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (p_sDate[i] < '0' || p_sDate[i] > '9') return false;
    const int l_iJour = std::atoi(p_sDate.substr(0, 2).c_str());
    const int l_iMois = std::atoi(p_sDate.substr(3, 2).c_str());
    const int l_iAnnee = std::atoi(p_sDate.substr(6, 4).c_str());
    // Only the ranges are checked, not the length of the month: 31/02/2023 passes and counts as
    // 03/03/2023.
    if (l_iJour < 1 || l_iJour > 31 || l_iMois < 1 || l_iMois > 12) return false;
    const std::time_t l_Maintenant = rt::WallTime();
    const std::tm* l_pAujourdhui = std::localtime(&l_Maintenant);
    if (!l_pAujourdhui) return false;
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. A date in the future
    // gives a negative age.
    p_lJours = NumeroJour(l_pAujourdhui->tm_year + 1900, l_pAujourdhui->tm_mon + 1, l_pAujourdhui->tm_mday) -
               NumeroJour(l_iAnnee, l_iMois, l_iJour);
    return true;
}

// Borrows the mode, the VIN and the file name, builds the path, then puts all three back. Going
// through BuildPathFileCR gives the same path that finishTrace uses to write the intermediate
// report, so the two cannot drift apart.
std::string CGestionPVN::getTempCRPVNFileName(const std::string& p_sVIN) {
    Trace("getTempCRPVNFileName");
    const int l_iMode = m_iModePVN;
    const std::string l_sVIN = m_sVIN;
    const std::string l_sFileCR = m_sFileCR;
    m_iModePVN = PVN_INTERMEDIAIRE;
    m_sVIN = p_sVIN;
    BuildPathFileCR();
    std::string l_sPath = m_sFileCR;
    m_iModePVN = l_iMode;
    m_sVIN = l_sVIN;
    m_sFileCR = l_sFileCR;
    return l_sPath;
}

int CGestionPVN::IsTempCRPVNExist(const std::string& p_sVIN) {
    Trace("IsTempCRPVNExist");
    const std::string l_sPath = getTempCRPVNFileName(p_sVIN);
    Flux() << "p_strVIN = " << p_sVIN << "\n";
    // The one file of the VIN, never a pattern.
    _CGATHA32_clearFiles();
    _CGATHA32_find(l_sPath);
    // Any other count answers no before a file is read or removed.
    if (_CGATHA32_getNbFiles() != 1) return 0;
    std::string l_sDate = _CGATHA32_XPathGetString(l_sPath, "/CR_PVN/IDENTIFICATION/Date/text()");
    if (l_sDate.size() >= kTailleInfo) l_sDate.resize(kTailleInfo - 1);
    long l_lAge = 0;
    // Only a report whose date reads and is past the 30 days is stale. One whose date cannot be
    // read (missing, damaged, cut short) is not known to be stale: it is offered for resumption,
    // which takes it in or keeps it and tells.
    if (!AgeEnJours(l_sDate, l_lAge)) {
        Flux() << "CGestionPVN::IsTempCRPVNExist: date unreadable, report kept: " << l_sPath << "\n";
        return 1;
    }
    // A report of 01/03/2024 is 30 days old on 31/03/2024 and still offered; on 01/04/2024 it is
    // 31 days old and removed. A date in the future has a negative age and is kept. Asking whether
    // the report exists can therefore delete it.
    if (l_lAge > 30) {
        rt::RemoveFile(l_sPath);
        return 0;
    }
    return 1;
}

// Writes straight to the writer without testing the mode, so a report must already be open. The
// mode and file name are saved here because finishTrace needs the intermediate mode for its folder
// and name, and the preparation must get its own back.
void CGestionPVN::finishTraceTempCR(Contexte* p_pContextes) {
    Trace("finishTraceTempCR");
    const int l_iMode = m_iModePVN;
    const std::string l_sFileCR = m_sFileCR;
    // repriseTrace reads this block back tag by tag; a value added on one side must be added on
    // the other.
    m_pTracePVN->start(TAG_INFOS_PVN);
    m_pTracePVN->start(TAG_BATTERIE);
    m_pTracePVN->store(TAG_HYDROMETRIE, Decimal(m_stBatterie.iHydrometrie));
    m_pTracePVN->store(TAG_ETAT_CHARGE, Decimal(m_stBatterie.iEtatCharge));
    m_pTracePVN->store(TAG_TENSION, Flottant(m_stBatterie.fTension));
    m_pTracePVN->store(TAG_ECB_B_RSLT, Decimal(m_stBatterie.iBRslt));
    m_pTracePVN->store(TAG_ECB_T_CODE, m_stBatterie.sCodeMesure);
    m_pTracePVN->end(TAG_BATTERIE);
    m_pTracePVN->start(TAG_DIVERS);
    // A project vehicle's report gets neither age nor OPR number here.
    if (!IsVehiculeProjetPVN(m_sVehicleInternalName)) {
        Flux() << "CGestionPVN::finishTraceTempCR: age " << m_lAgeVehicule << ", OPR " << m_sNumeroOPR << "\n";
        // An age below zero is none: the report keeps none (its resumption then has none).
        if (m_lAgeVehicule >= 0) m_pTracePVN->store(TAG_AGE_VEHICULE, Decimal(m_lAgeVehicule));
        m_pTracePVN->store(TAG_NUMERO_OPR, m_sNumeroOPR);
    }
    m_pTracePVN->store(TAG_MODERNISATION, Decimal(m_iModernisation));
    m_pTracePVN->store(TAG_CODE_PAGE, Decimal(getCodePage()));
    m_pTracePVN->end(TAG_DIVERS);
    m_pTracePVN->end(TAG_INFOS_PVN);
    // Switched only for finishTrace, which then uses the temporary folder, names the file by VIN
    // and replaces an earlier one without a counter.
    m_iModePVN = PVN_INTERMEDIAIRE;
    finishTrace();
    UpdateContexteReprise(p_pContextes, 1);
    m_iModePVN = l_iMode;
    m_sFileCR = l_sFileCR;
}

std::string CGestionPVN::LireInfoPVN(int p_iId) {
    char l_sBuffer[kTailleInfo] = {};
    m_pTracePVN->getInfosPVN(p_iId, l_sBuffer);
    // The buffer starts zeroed and its last byte is forced to zero, so the text ends within it,
    // and it is empty if nothing was written there.
    l_sBuffer[kTailleInfo - 1] = '\0';
    return l_sBuffer;
}

// Call setReprisePVN, setModePVN and openTrace first. With the resumption flag up, the stored
// report is restored and the members are refilled from it. With the flag down, nothing is read and
// the stored report is simply dropped.
void CGestionPVN::repriseTrace(const std::string& p_sVIN, Contexte* p_pContextes) {
    Trace("repriseTrace");
    const std::string l_sPath = getTempCRPVNFileName(p_sVIN);
    bool l_bGarder = false;
    if (m_bReprisePVN) {
        // The stored report is removed only once it is in the report in progress: one that
        // could not be read stays, and the technician is told.
        l_bGarder = m_iModePVN == PVN_AUCUN || !m_pTracePVN->restoreTrace(l_sPath);
        if (l_bGarder) {
            Flux() << "CGestionPVN::repriseTrace: intermediate report not restored: " << l_sPath << "\n";
            MessageBoxA(nullptr,
                        ("Le rapport intermédiaire n'a pas pu être repris ; il est conservé : " + l_sPath).c_str(),
                        "Erreur", MB_OK);
        }
        // atoi and strtof give 0 for an empty text, so a number that the report does not hold
        // comes back as 0.
        m_stBatterie.iHydrometrie = std::atoi(LireInfoPVN(TAG_HYDROMETRIE).c_str());
        m_stBatterie.iEtatCharge = std::atoi(LireInfoPVN(TAG_ETAT_CHARGE).c_str());
        m_stBatterie.fTension = std::strtof(LireInfoPVN(TAG_TENSION).c_str(), nullptr);
        m_stBatterie.iBRslt = std::atoi(LireInfoPVN(TAG_ECB_B_RSLT).c_str());
        m_stBatterie.sCodeMesure = LireInfoPVN(TAG_ECB_T_CODE);
        // A report that holds no age gives none (an age below zero).
        const std::string l_sAge = LireInfoPVN(TAG_AGE_VEHICULE);
        // The empty text must be told apart from "0". Read as 0, a missing age would be rated "OK"
        // by setCRPVNComplete as that of a brand-new vehicle.
        m_lAgeVehicule = l_sAge.empty() ? kAucunAge : std::atoi(l_sAge.c_str());
        m_sNumeroOPR = LireInfoPVN(TAG_NUMERO_OPR);
        m_iModernisation = std::atoi(LireInfoPVN(TAG_MODERNISATION).c_str());
        LireInfoPVN(TAG_CODE_PAGE);
        m_sNomPreparateur = LireInfoPVN(TAG_NOMPREPARATEUR);
        m_sPrenomPreparateur = LireInfoPVN(TAG_PRENOMPREPARATEUR);
        m_sVehicule = LireInfoPVN(TAG_VEHICULE);
        m_sVIN = LireInfoPVN(TAG_CODEVIN);
        const std::string l_sHeure = LireInfoPVN(TAG_HEURE);
        const std::string l_sDate = LireInfoPVN(TAG_DATE);
        m_sVersion = LireInfoPVN(TAG_VERSIONCD);
        // The damage codes the vehicle's stored report holds are the preparation's own: its damage
        // form starts from them, saying where they come from.
        if (!l_bGarder) {
            // The codes are replaced only after a successful restore; otherwise those already in
            // the manager stay, with their flag.
            m_tabDamagePVN = m_pTracePVN->getTexts(TAG_DOMMAGES, TAG_CODE_DOMMAGE);
            m_bDamageRepris = m_tabDamagePVN.empty() ? 0 : 1;
        }
        if (DebugStream::IsActive()) {
            char l_sLigne[256];
            OutputDebugStringA("Batterie restauree\n");
            std::snprintf(l_sLigne, sizeof l_sLigne, "iHydrometrie = %d\niEtatCharge = %d\nfTension = %f\n",
                          m_stBatterie.iHydrometrie, m_stBatterie.iEtatCharge,
                          static_cast<double>(m_stBatterie.fTension));
            OutputDebugStringA(l_sLigne);
            std::snprintf(l_sLigne, sizeof l_sLigne, "iBRslt = %d\n", m_stBatterie.iBRslt);
            OutputDebugStringA(l_sLigne);
            OutputDebugStringA(("sCodeMesure = " + m_stBatterie.sCodeMesure + "\n").c_str());
            OutputDebugStringA("****************************************\n");
        }
        // Puts the report's display form back into the stored form, the reverse of getInfoDivers:
        // "09:05" becomes "0905" and "15/03/2024" becomes "20240315". File names are built from
        // these members, so the form matters.
        m_sHeure = Piece(l_sHeure, 0, 2) + Piece(l_sHeure, 3, 2);
        m_sDate = Piece(l_sDate, 6, 4) + Piece(l_sDate, 3, 2) + Piece(l_sDate, 0, 2);
    }
    UpdateContexteReprise(p_pContextes, 0);
    // The file goes in two cases: its content is now in the report in progress, or no resumption
    // was asked for and the preparation starts over.
    if (!l_bGarder) rt::RemoveFile(l_sPath);
}

void CGestionPVN::UpdateContexteReprise(Contexte* p_pContextes, int p_bReprise) {
    Trace("UpdateContexteReprise");
    // The contexts are left alone when the road-test option is off or none are given.
    if (!IsTestRoutierActive() || !p_pContextes) return;
    ListString l_Liste;
    l_Liste.Add(std::string("opt_test_routier_pvn"));
    // The earlier descriptors are taken off before the new list is pushed, so that it replaces
    // them instead of piling up. The option is in the list either way; "reprise_pvn" is there only
    // while an intermediate report waits.
    p_pContextes->PopReprisePvnDescrs();
    if (p_bReprise) l_Liste.Add(std::string("reprise_pvn"));
    p_pContextes->PushReprisePvnDescrs(l_Liste);
}

void CGestionPVN::setCRCampagneModernisation() {
    Trace("setCRCampagneModernisation");
    m_pTracePVN->start(TAG_CAMPAGNE_MODERNISATION);
    // Any value but 0 gives "NOK". The phrase is stored as a reference, not as expanded text.
    if (m_iModernisation != 0) {
        m_pTracePVN->store(TAG_CM_PHRASE, "@P139262-THESAU");
        m_pTracePVN->store(TAG_CM_SYNTHESE, "NOK");
    } else {
        m_pTracePVN->store(TAG_CM_PHRASE, "");
        m_pTracePVN->store(TAG_CM_SYNTHESE, "OK");
    }
    m_pTracePVN->end(TAG_CAMPAGNE_MODERNISATION);
}

bool CGestionPVN::IsNumeroOPRSaisi() {
    const int l_iMode = getModePVN();
    // Tested first because getInfoVehiculeEx2 fills nothing when there is no mode. The number then
    // counts only for a vehicle that is not a project one and has an age.
    if (l_iMode != PVN_COMPLET && l_iMode != PVN_DEFAUTS) return false;
    std::string l_sVehicule, l_sVIN, l_sNumeroOPR;
    getInfoVehiculeEx2(l_sVehicule, l_sVIN, l_sNumeroOPR);
    return !l_sNumeroOPR.empty() && !IsVehiculeProjetPVN(getVehicleInternalName()) && m_lAgeVehicule >= 0;
}

void CGestionPVN::setCRPVNComplete() {
    Trace("setCRPVNComplete");
    m_pTracePVN->start(TAG_PVN_COMPLETE);
    // This test has to come first: a negative age would otherwise pass the test for 180 days and
    // be rated "OK". From there, 0 to 180 days is "OK", 181 to 365 is "NOK" with one phrase, and
    // 366 or more is "NOK" with another.
    if (IsVehiculeProjetPVN(m_sVehicleInternalName) || m_lAgeVehicule < 0) {
        // No age (a project vehicle, or an age below zero, which no vehicle has): no rating.
        m_pTracePVN->store(TAG_PC_PHRASE, "");
        m_pTracePVN->store(TAG_PC_SYNTHESE, "");
    } else if (m_lAgeVehicule <= 180) {
        m_pTracePVN->store(TAG_PC_PHRASE, "");
        m_pTracePVN->store(TAG_PC_SYNTHESE, "OK");
    } else if (m_lAgeVehicule <= 365) {
        m_pTracePVN->store(TAG_PC_PHRASE, "@P135911-THESAU");
        m_pTracePVN->store(TAG_PC_SYNTHESE, "NOK");
    } else {
        m_pTracePVN->store(TAG_PC_PHRASE, "@P135912-THESAU");
        m_pTracePVN->store(TAG_PC_SYNTHESE, "NOK");
    }
    // The age the rating comes from, when the preparer typed the OPR number it is counted from.
    if (IsNumeroOPRSaisi()) m_pTracePVN->store(TAG_AGE_VEHICULE, Decimal(m_lAgeVehicule));
    m_pTracePVN->end(TAG_PVN_COMPLETE);
}

void CGestionPVN::setCREtatChargeBatterie() {
    Trace("setCREtatChargeBatterie");
    const stBatterie& b = m_stBatterie;
    m_pTracePVN->start(TAG_ETAT_CHARGE_BATTERIE);
    // A charge state of 1 leaves the rating to iHydrometrie, and an iHydrometrie of 4 leaves it in
    // turn to the measured voltage. Any other state carries its own rating and is written with the
    // tester's result and code.
    if (b.iEtatCharge == 1) {
        if (b.iHydrometrie == 4) {
            m_pTracePVN->store(TAG_ECB_TENSION_BATTERIE, Flottant(b.fTension));
            DebugPrintf("Tension = %f\n", static_cast<double>(b.fTension));
            DebugPrintf("Etat de charge = %d\n", b.iEtatCharge);
            // A battery charge report changes only the phrase; the thresholds and the rating are
            // the same in every mode.
            const bool l_bCharge = m_iModePVN == PVN_CHARGE_BATTERIE;
            // The f suffix matters: 12.4f is slightly below the double 12.4, so a comparison with
            // the double would turn a reading of exactly 12.4f into "NOK". The next limit is
            // strict, so 12.0 itself falls into the lowest range.
            if (b.fTension >= 12.4f) {
                m_pTracePVN->store(TAG_ECB_PHRASE, l_bCharge ? "@P106585-THESAU" : "@P140623-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "OK");
            } else if (b.fTension > 12.0f) {
                m_pTracePVN->store(TAG_ECB_PHRASE, l_bCharge ? "@P145776-THESAU" : "@P135915-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
            } else {
                m_pTracePVN->store(TAG_ECB_PHRASE, l_bCharge ? "@P145777-THESAU" : "@P135914-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
            }
        } else {
            m_pTracePVN->store(TAG_ECB_TENSION_BATTERIE, "");
            // 1 is "OK"; 2 and 3 are "NOK", each with its phrase. Any other value is "NOK" with no
            // phrase.
            switch (b.iHydrometrie) {
            case 1:
                m_pTracePVN->store(TAG_ECB_PHRASE, "@P140623-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "OK");
                break;
            case 3:
                m_pTracePVN->store(TAG_ECB_PHRASE, "@P135914-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
                break;
            case 2:
                m_pTracePVN->store(TAG_ECB_PHRASE, "@P135915-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
                break;
            default:
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
                break;
            }
        }
        // This rating does not come from the tester, so its result and code are written empty
        // rather than with values left in the structure.
        m_pTracePVN->store(TAG_ECB_B_RSLT, "");
        m_pTracePVN->store(TAG_ECB_T_CODE, "");
    } else {
        // A voltage measured by the voltage test, which rated the charge, is kept with its rating.
        m_pTracePVN->store(TAG_ECB_TENSION_BATTERIE, b.fTension != 0.0f ? Flottant(b.fTension) : "");
        // States 2, 3 and 4 give the same phrases and ratings as iHydrometrie 1, 2 and 3 above.
        // Any other state writes neither phrase nor rating.
        switch (b.iEtatCharge) {
        case 2:
            m_pTracePVN->store(TAG_ECB_PHRASE, "@P140623-THESAU");
            m_pTracePVN->store(TAG_ECB_SYNTHESE, "OK");
            break;
        case 3:
            m_pTracePVN->store(TAG_ECB_PHRASE, "@P135915-THESAU");
            m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
            break;
        case 4:
            m_pTracePVN->store(TAG_ECB_PHRASE, "@P135914-THESAU");
            m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
            break;
        default:
            break;
        }
        m_pTracePVN->store(TAG_ECB_B_RSLT, Decimal(b.iBRslt));
        m_pTracePVN->store(TAG_ECB_T_CODE, b.sCodeMesure);
    }
    m_pTracePVN->end(TAG_ETAT_CHARGE_BATTERIE);
}

std::string CGestionPVN::getKmMilesData(const std::string& p_sKm) {
    Trace("getKmMilesData");
    const long l_lKm = std::strtol(p_sKm.c_str(), nullptr, 10);
    // The cast drops the decimals: 100 km gives 62.15, shown as 62 miles. An empty or non-numeric
    // mileage counts as 0, while the text keeps p_sKm as it was given.
    const long l_lMiles = static_cast<long>(static_cast<double>(l_lKm) * 0.62150403977625854566);
    const std::string l_sTexte =
        "@P24901-THESAU@\\*" + p_sKm + "@\\+@T-@\\+@P28494-THESAU@\\*" + std::to_string(l_lMiles);
    Flux() << "getKmMilesData: " << l_sTexte << "\n";
    // The stored mileage is converted for the debug stream only; the result depends on p_sKm
    // alone.
    const long l_lMoi = std::strtol(m_sKm.c_str(), nullptr, 10);
    Flux() << "m_sKm = " << m_sKm << " (" << static_cast<long>(static_cast<double>(l_lMoi) * 0.62150403977625854566)
           << ")\n";
    // The sentence is put together from phrase references and numbers, and becomes displayable
    // text only here.
    return CSentenceExpander::Expand(l_sTexte);
}
