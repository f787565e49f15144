/*
 * Gives callers one entry point to the CGestionPVN singleton, writing the operation's name to the
 * "CFacadePVN" debug stream before most calls. The methods shown work on the singleton and keep
 * nothing in the facade, so separate facade objects act on the same trace, vehicle and preparer
 * data. Most of them forward their arguments unchanged; nouvelleSession is the one that combines
 * several operations, to drop what belongs to the previous vehicle. Rules about the order of trace
 * calls or the validity of values are not enforced at this level.
 */
#include "pvn/CFacadePVN.h"

#include "runtime/debug.h"

namespace {

// Fetched again for each use instead of being stored, so the facade never holds a pointer of its
// own. The result is used directly: the singleton has to be available whenever a facade method is
// called.
CGestionPVN* Gestion() { return CGestionPVN::getInstance(); }

// Called before the operation is forwarded, so the log names an operation even when it does not
// complete. Trace("openTrace") writes "CFacadePVN::openTrace"; arguments and results are not part
// of the line.
void Trace(const char* p_pOperation) { DebugStream::acqFlux("CFacadePVN") << "CFacadePVN::" << p_pOperation << "\n"; }

} // namespace

CFacadePVN::CFacadePVN() { DebugStream::acqFlux("CFacadePVN") << "CFacadePVN::CFacadePVN\n"; }

// Destroying a facade does not finish or cancel the trace in progress, because that belongs to the
// singleton. The caller has to end it with finishTrace or cancelTrace.
CFacadePVN::~CFacadePVN() { DebugStream::acqFlux("CFacadePVN") << "CFacadePVN::~CFacadePVN\n"; }

void CFacadePVN::openTrace() {
    Trace("openTrace");
    Gestion()->openTrace();
}

void CFacadePVN::finishTrace() {
    Trace("finishTrace");
    Gestion()->finishTrace();
}

void CFacadePVN::cancelTrace() {
    Trace("cancelTrace");
    Gestion()->cancelTrace();
}

void CFacadePVN::nouvelleSession() {
    Trace("nouvelleSession");
    // Within a session the OPR number stays for a walk back to the identification form; a new
    // session's vehicle is another one. The preparer's identity is kept in infopvn.ini.
    CGestionPVN* l_pGestion = Gestion();
    l_pGestion->cancelTrace();
    // This variant is used because its third argument is the OPR number, which the two-argument
    // setInfoVehicule does not take. The internal name has a setter of its own, hence the separate
    // call below.
    l_pGestion->setInfoVehiculeEx2("", "", "");
    l_pGestion->setInfoDivers("", "", "");
    l_pGestion->setVehicleInternalName("");
}

// Both overloads log the same name, so the log does not show whether an element was started with a
// name or without.
void CFacadePVN::startTraceElement(int p_iId) {
    Trace("startTraceElement");
    Gestion()->startTraceElement(p_iId);
}

void CFacadePVN::startTraceElement(int p_iId, const std::string& p_sName) {
    Trace("startTraceElement");
    Gestion()->startTraceElement(p_iId, p_sName);
}

// The parent comes first, then the new element. Both are plain integers, so swapped arguments
// would compile without a warning.
void CFacadePVN::insertTraceElement(int p_iParent, int p_iId, const std::string& p_sText) {
    Trace("insertTraceElement");
    Gestion()->insertTraceElement(p_iParent, p_iId, p_sText);
}

void CFacadePVN::storeTraceElement(int p_iId, const std::string& p_sText) {
    Trace("storeTraceElement");
    Gestion()->storeTraceElement(p_iId, p_sText);
}

void CFacadePVN::endTraceElement(int p_iId) {
    Trace("endTraceElement");
    Gestion()->endTraceElement(p_iId);
}

void CFacadePVN::removeTraceElement(int p_iId) {
    Trace("removeTraceElement");
    Gestion()->removeTraceElement(p_iId);
}

void CFacadePVN::setModePVN(int p_iMode) {
    Trace("setModePVN");
    Gestion()->setModePVN(p_iMode);
}

int CFacadePVN::getModePVN() {
    Trace("getModePVN");
    return Gestion()->getModePVN();
}

// The three texts have the same type and are told apart by position alone: date, time, version.
// getInfoDivers hands them back in the same order.
void CFacadePVN::setInfoDivers(const std::string& p_sDate, const std::string& p_sHeure, const std::string& p_sVersion) {
    Trace("setInfoDivers");
    Gestion()->setInfoDivers(p_sDate, p_sHeure, p_sVersion);
}

void CFacadePVN::getInfoDivers(std::string& p_sDate, std::string& p_sHeure, std::string& p_sVersion) {
    Trace("getInfoDivers");
    Gestion()->getInfoDivers(p_sDate, p_sHeure, p_sVersion);
}

void CFacadePVN::setInfoPreparateur(const std::string& p_sNom, const std::string& p_sPrenom,
                                    const std::string& p_sSite) {
    Trace("setInfoPreparateur");
    Gestion()->setInfoPreparateur(p_sNom, p_sPrenom, p_sSite);
}

void CFacadePVN::getInfoPreparateur(std::string& p_sNom, std::string& p_sPrenom, std::string& p_sSite) {
    Trace("getInfoPreparateur");
    DebugStream::acqFlux("CFacadePVN") << "##p_sNom:" << p_sNom << "\n"
                                       << "##p_sPrenom:" << p_sPrenom << "\n"
                                       << "##p_sSite:" << p_sSite << "\n";
    Gestion()->getInfoPreparateur(p_sNom, p_sPrenom, p_sSite);
}

void CFacadePVN::setInfoVehicule(const std::string& p_sVehicule, const std::string& p_sVIN) {
    Trace("setInfoVehicule");
    Gestion()->setInfoVehicule(p_sVehicule, p_sVIN);
}

void CFacadePVN::getInfoVehicule(std::string& p_sVehicule, std::string& p_sVIN) {
    Trace("getInfoVehicule");
    Gestion()->getInfoVehicule(p_sVehicule, p_sVIN);
}

// Returns a reference, unlike getPathFileCR and getFilenameCR, which return strings by value. A
// caller that needs the text beyond a later change should take a copy.
const std::string& CFacadePVN::getFileCRPVN() {
    Trace("getFileCRPVN");
    return Gestion()->getFileCRPVN();
}

void CFacadePVN::setPresenceDefaut(int p_bPresence) {
    Trace("setPresenceDefaut");
    Gestion()->setPresenceDefaut(p_bPresence);
}

int CFacadePVN::getPresenceDefaut() {
    Trace("getPresenceDefaut");
    return Gestion()->getPresenceDefaut();
}

void CFacadePVN::flushDamagePVN() {
    Trace("flushDamagePVN");
    Gestion()->flushDamagePVN();
}

// Writes no line to the debug stream, so calls to this query cannot be followed in the log.
int CFacadePVN::getIsDamagePVNRepris() { return Gestion()->getIsDamagePVNRepris(); }

// The caller receives its own vector: editing it changes nothing in the singleton until the list
// is handed back through setDamagePVN.
std::vector<std::string> CFacadePVN::getDamagePVN() {
    Trace("getDamagePVN");
    return Gestion()->getDamagePVN();
}

// Taken by value and then moved on, so a caller that no longer needs its list can pass it with
// std::move and spare a copy. The parameter must not be read after the forwarding call.
void CFacadePVN::setDamagePVN(std::vector<std::string> p_tabDamage) {
    Trace("setDamagePVN");
    Gestion()->setDamagePVN(std::move(p_tabDamage));
}

// Takes the technician as a single text, where setInfoPreparateur takes surname and first name
// apart.
void CFacadePVN::setInfoPreparateurEx(const std::string& p_sTechnicien, const std::string& p_sSite) {
    Trace("setInfoPreparateurEx");
    Gestion()->setInfoPreparateurEx(p_sTechnicien, p_sSite);
}

void CFacadePVN::getInfoPreparateurEx(std::string& p_sTechnicien, std::string& p_sSite) {
    Trace("getInfoPreparateurEx");
    Gestion()->getInfoPreparateurEx(p_sTechnicien, p_sSite);
}

// The third text is the mileage here but the OPR number in setInfoVehiculeEx2. The signatures are
// otherwise identical, so calling the wrong one compiles and puts the value in the wrong place.
void CFacadePVN::setInfoVehiculeEx(const std::string& p_sVehicule, const std::string& p_sVIN,
                                   const std::string& p_sKm) {
    Trace("setInfoVehiculeEx");
    Gestion()->setInfoVehiculeEx(p_sVehicule, p_sVIN, p_sKm);
}

void CFacadePVN::getInfoVehiculeEx(std::string& p_sVehicule, std::string& p_sVIN, std::string& p_sKm) {
    Trace("getInfoVehiculeEx");
    Gestion()->getInfoVehiculeEx(p_sVehicule, p_sVIN, p_sKm);
}

std::string CFacadePVN::getPathFileCR() {
    Trace("getPathFileCR");
    return Gestion()->getPathFileCR();
}

std::string CFacadePVN::getFilenameCR(const std::string& p_sSuffixe) {
    Trace("getFilenameCR");
    return Gestion()->getFilenameCR(p_sSuffixe);
}

std::string CFacadePVN::getFileNameDCUExport(const std::string& p_sFileCR) {
    Trace("getFileNameDCUExport");
    return Gestion()->getFileNameDCUExport(p_sFileCR);
}

int CFacadePVN::getNbMaxCR() {
    Trace("getNbMaxCR");
    return Gestion()->getNbMaxCR();
}

void CFacadePVN::setRAZIndicateur(int p_bRAZ) {
    Trace("setRAZIndicateur");
    Gestion()->setRAZIndicateur(p_bRAZ);
}

int CFacadePVN::getRAZIndicateur() {
    Trace("getRAZIndicateur");
    return Gestion()->getRAZIndicateur();
}

void CFacadePVN::setVidange(int p_bVidange) {
    Trace("setVidange");
    Gestion()->setVidange(p_bVidange);
}

int CFacadePVN::getVidange() {
    Trace("getVidange");
    return Gestion()->getVidange();
}

void CFacadePVN::flushDCUData() {
    Trace("flushDCUData");
    Gestion()->flushDCUData();
}

std::string CFacadePVN::getKmMilesData(const std::string& p_sKm) {
    Trace("getKmMilesData");
    return Gestion()->getKmMilesData(p_sKm);
}

// Looks up by VIN, the same key that repriseTrace takes, so a caller can test for a temporary
// report and then resume with the same text.
int CFacadePVN::IsTempCRPVNExist(const std::string& p_sVIN) {
    Trace("IsTempCRPVNExist");
    return Gestion()->IsTempCRPVNExist(p_sVIN);
}

// The pointer is passed on without a test here, as in repriseTrace, and the facade neither keeps
// nor frees it.
void CFacadePVN::finishTraceTempCR(Contexte* p_pContextes) {
    Trace("finishTraceTempCR");
    Gestion()->finishTraceTempCR(p_pContextes);
}

// The singleton's method has a slightly different name, without "Opt"; a search for the facade's
// name will not find it.
int CFacadePVN::IsOptTestRoutierActive() {
    Trace("IsOptTestRoutierActive");
    return Gestion()->IsTestRoutierActive();
}

int CFacadePVN::IsOptMidtronicsActive() {
    Trace("IsOptMidtronicsActive");
    return Gestion()->IsOptMidtronicsActive();
}

void CFacadePVN::repriseTrace(const std::string& p_sVIN, Contexte* p_pContextes) {
    Trace("repriseTrace");
    Gestion()->repriseTrace(p_sVIN, p_pContextes);
}

void CFacadePVN::setInfoVehiculeEx2(const std::string& p_sVehicule, const std::string& p_sVIN,
                                    const std::string& p_sNumeroOPR) {
    Trace("setInfoVehiculeEx2");
    Gestion()->setInfoVehiculeEx2(p_sVehicule, p_sVIN, p_sNumeroOPR);
}

void CFacadePVN::getInfoVehiculeEx2(std::string& p_sVehicule, std::string& p_sVIN, std::string& p_sNumeroOPR) {
    Trace("getInfoVehiculeEx2");
    Gestion()->getInfoVehiculeEx2(p_sVehicule, p_sVIN, p_sNumeroOPR);
}

// Fills the caller's structure instead of returning one. To change a single field, read the
// structure here, modify it and pass the whole of it to setInfoBatterie.
void CFacadePVN::getInfoBatterie(stBatterie& p_rBatterie) {
    Trace("getInfoBatterie");
    Gestion()->getInfoBatterie(p_rBatterie);
}

void CFacadePVN::setInfoBatterie(const stBatterie& p_rBatterie) {
    Trace("setInfoBatterie");
    Gestion()->setInfoBatterie(p_rBatterie);
}

void CFacadePVN::setVehicleInternalName(const std::string& p_sNom) {
    Trace("setVehicleInternalName");
    Gestion()->setVehicleInternalName(p_sNom);
}

std::string CFacadePVN::getVehicleInternalName() {
    Trace("getVehicleInternalName");
    return Gestion()->getVehicleInternalName();
}

int CFacadePVN::getIsReprisePVN() {
    Trace("getIsReprisePVN");
    return Gestion()->getIsReprisePVN();
}

// The counterpart that reads this flag is getIsReprisePVN; the two names do not follow the usual
// set and get pairing.
void CFacadePVN::setReprisePVN(int p_bReprise) {
    Trace("setReprisePVN");
    Gestion()->setReprisePVN(p_bReprise);
}

void CFacadePVN::setModernisation(int p_iModernisation) {
    Trace("setModernisation");
    Gestion()->setModernisation(p_iModernisation);
}

int CFacadePVN::getModernisation() {
    Trace("getModernisation");
    return Gestion()->getModernisation();
}

void CFacadePVN::copyHtml2Desktop(const char* p_pPath) {
    Trace("copyHtml2Desktop");
    // A null path becomes an empty string, because building a std::string from a null pointer is
    // undefined. The singleton therefore cannot tell a null path from an empty one.
    Gestion()->copyHTML2Desktop(p_pPath ? std::string(p_pPath) : std::string());
}

// Forwards to setCRCampagneModernisation: the facade's name drops the "CR" that the two methods
// after it keep.
void CFacadePVN::setCampagneModernisation() {
    Trace("setCampagneModernisation");
    Gestion()->setCRCampagneModernisation();
}

void CFacadePVN::setCRPVNComplete() {
    Trace("setCRPVNComplete");
    Gestion()->setCRPVNComplete();
}

void CFacadePVN::setCREtatChargeBatterie() {
    Trace("setCREtatChargeBatterie");
    Gestion()->setCREtatChargeBatterie();
}

void CFacadePVN::setAgeVehicule(int p_lAge) {
    Trace("setAgeVehicule");
    Gestion()->setAgeVehicule(p_lAge);
}

int CFacadePVN::getAgeVehicule() {
    Trace("getAgeVehicule");
    return Gestion()->getAgeVehicule();
}

// Like getIsDamagePVNRepris, this query is forwarded without a trace line.
bool CFacadePVN::IsNumeroOPRSaisi() { return Gestion()->IsNumeroOPRSaisi(); }
