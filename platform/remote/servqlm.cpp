/*
 * Stands in for the server side of uploads, remote jobs and repair downloads: requests are
 * recorded and written to the "ServQLM" debug stream, then answered with false because no server
 * can be reached. initStcApi sets the two folders, and the data folder decides where the basket is
 * counted. A ReparationLocale collects the initial and final ECU descriptions, then the names of
 * the requests and acknowledgements made on it, which stay readable afterwards. The folders, the
 * upload counter and the current PDS record are globals of this unit, shared by all callers.
 */
#include "remote/servqlm.h"

#include "remote/ServerError.h"
#include "remote/farlink.h"

#include "runtime/debug.h"
#include "runtime/paths.h"

#include <cstring>

namespace {

// Until initStcApi runs, both folders are the drive root, so the basket would be looked for in
// C:\Basket\.
std::string g_home = "C:\\";
std::string g_data = "C:\\";

// An empty folder stays empty instead of becoming "\", which would turn a relative path into one
// from the drive root. "C:\data" gives "C:\data\", while "C:\data/" is kept as it is.
std::string WithSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder;
    return folder + "\\";
}

} // namespace

void StcApiInit::initStcApi(const std::string& home, const std::string& data) {
    g_home = home;
    g_data = data;
    DebugStream::acqFlux("ServQLM").Format("initStcApi home '%s' data '%s'\n", home.c_str(), data.c_str());
}

const std::string& StcApiInit::Home() { return g_home; }
const std::string& StcApiInit::Data() { return g_data; }

std::string Basket::Dossier() { return WithSeparator(g_data) + "Basket\\"; }

// Counts the folder's entries afresh on each call, leaving out subfolders, so the result follows
// what is on disk and not the attempts counted by execute.
int Basket::Nombre() {
    int n = 0;
    const std::string folder = Dossier();
    for (const std::string& name : rt::ListFolder(folder))
        if (!rt::DirectoryExists(folder + name)) ++n;
    return n;
}

// The limit itself is still accepted: only kLimite + 1 files or more overflow.
bool Basket::isOverFlow() { return Nombre() > kLimite; }

namespace {
int g_iEnvois = 0;
} // namespace

int Basket::NombreEnvois() { return g_iEnvois; }
void Basket::RazEnvois() { g_iEnvois = 0; }

bool Basket::execute() {
    // Counts attempts, not successes: it goes up although the call returns false, and only
    // RazEnvois puts it back to zero.
    ++g_iEnvois;
    DebugStream::acqFlux("ServQLM").Format("Basket::execute: no server can be reached, %d upload(s) kept in %s\n",
                                           Nombre(), Dossier().c_str());
    return false;
}

// Replaces all five slots at once; an ECU passed as empty clears its slot and is still logged as
// '' by execute.
void LocalRtX::setEcu(const std::string& ecu1, const std::string& ecu2, const std::string& ecu3,
                      const std::string& ecu4, const std::string& ecu5) {
    m_sEcu[0] = ecu1;
    m_sEcu[1] = ecu2;
    m_sEcu[2] = ecu3;
    m_sEcu[3] = ecu4;
    m_sEcu[4] = ecu5;
}

void LocalRtX::setEmf(const std::string& emf1, const std::string& emf2) {
    m_sEmf[0] = emf1;
    m_sEmf[1] = emf2;
}

bool LocalRtX::execute() {
    DebugStream& out = DebugStream::acqFlux("ServQLM");
    out << "LocalRtX::execute: vehicle '" << m_sVehicle << "', reference table '" << m_sReferenceTable << "', EMF '"
        << m_sEmf[0] << "' '" << m_sEmf[1] << "', ECU";
    for (const std::string& ecu : m_sEcu)
        out << " '" << ecu << "'";
    out << ", " << m_Services.size() << " service(s)";
    for (const auto& service : m_Services)
        out << " '" << service.first << "'='" << service.second << "'";
    out << "\nLocalRtX::execute: no server can be reached, the job is not run\n";
    return false;
}

void ReparationLocale::definirCalcInitial(const std::string& vin, const std::string& nomCalc,
                                          const std::string& famille, const std::string& nomInterne,
                                          const std::string& refHard, const std::string& refSoft,
                                          const std::string& fournisseur, const std::string& systeme,
                                          const std::string& application, const std::string& version,
                                          const std::string& edition) {
    m_sVIN = vin;
    m_sNomCalc = nomCalc;
    m_sFamille = famille;
    m_sNomInterne = nomInterne;
    m_sRefHard = refHard;
    // refSoft arrives before fournisseur here but is stored last, in the same order as m_Final.
    // All the values are strings, so the compiler would not notice two of them swapped.
    m_Initial = {fournisseur, systeme, application, version, edition, refSoft};
    m_bInitial = true;
}

void ReparationLocale::definirCalcFinal(const std::string& fournisseur, const std::string& systeme,
                                        const std::string& application, const std::string& version,
                                        const std::string& edition, const std::string& refSoft) {
    m_Final = {fournisseur, systeme, application, version, edition, refSoft};
    m_bFinal = true;
}

namespace {

bool RequeteReparation(std::vector<std::string>& requetes, const char* nom, const std::string& type,
                       const std::string& vin, ServerError& erreur) {
    // Recorded before the failure is returned, so m_Requetes lists the requests attempted, in call
    // order and with repeats.
    requetes.emplace_back(nom);
    erreur.RAZ();
    DebugStream::acqFlux("ServQLM").Format("ReparationLocale::executeRequete%s: %s download of '%s', no server can "
                                           "be reached\n",
                                           nom, type.c_str(), vin.c_str());
    return false;
}

} // namespace

bool ReparationLocale::executeRequeteL10(ServerError& erreur) {
    return RequeteReparation(m_Requetes, "L10", m_sType, m_sVIN, erreur);
}

bool ReparationLocale::executeRequeteL16(ServerError& erreur) {
    return RequeteReparation(m_Requetes, "L16", m_sType, m_sVIN, erreur);
}

void ReparationLocale::AckPhoto(const char* requete, const T_ACK_INFO* ack, const T_PHOTO_INFO* photo) {
    m_Requetes.emplace_back(requete);
    // Keeps the last three characters of the name: "AckPhotoL10" has 11, so the copy starts at
    // offset 8 and gives "L10". A name shorter than three characters would point before the
    // string.
    m_Acquittements.emplace_back(requete + std::strlen(requete) - 3);
    // The structures are copied, so the caller may release its own after the call; a null pointer
    // is stored as a zero-initialised one. Each acknowledgement replaces the previous one, whether
    // L10 or L16.
    m_pAck = std::make_shared<T_ACK_INFO>(ack ? *ack : T_ACK_INFO{});
    m_pPhoto = std::make_shared<T_PHOTO_INFO>(photo ? *photo : T_PHOTO_INFO{});
    // "%.7s" reads at most seven characters, so a code filling its field without a terminating
    // zero is still printed correctly. A zero statut is shown as '-', since a zero character would
    // cut the line.
    DebugStream::acqFlux("ServQLM").Format("ReparationLocale::%s: %.7s %c\n", requete, m_pAck->code,
                                           m_pAck->statut ? m_pAck->statut : '-');
}

void ReparationLocale::AckPhotoL10(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo) {
    AckPhoto("AckPhotoL10", ack, photo);
}

void ReparationLocale::AckPhotoL16(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo) {
    AckPhoto("AckPhotoL16", ack, photo);
}

const T_ACK_INFO& ReparationLocale::getAckInfo() const {
    // Static so that the returned reference stays valid when no acknowledgement has been made yet.
    static const T_ACK_INFO vide{};
    return m_pAck ? *m_pAck : vide;
}

const T_PHOTO_INFO& ReparationLocale::getPhotoInfo() const {
    static const T_PHOTO_INFO vide{};
    return m_pPhoto ? *m_pPhoto : vide;
}

namespace {
CInfoPDS g_pds;
} // namespace

// Only the latest record is kept. PDSCourant returns a reference to this same object, so a caller
// holding it sees the next insertPDS; copy it to keep the earlier values.
void insertPDS(const CInfoPDS& info) { g_pds = info; }
const CInfoPDS& PDSCourant() { return g_pds; }
