/*
 * Loads and saves the user's details as key and value pairs of one section of an INI file. Charger
 * and Enregistrer both walk the list in ForEachField, so the two directions use the same keys.
 */
#include "winlib/userinfo.h"

#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"

#include <utility>

namespace {
constexpr const char* kSection = "INFOPDV";

// A new detail must be added here to be both read and written. Info is deduced as const when
// Enregistrer calls it, so one list serves both.
template <class Info, class F> void ForEachField(Info& info, F f) {
    f("CodeClient", info.CodeClient);
    f("Pays", info.Pays);
    f("Langue", info.Langue);
    f("RaisonSociale", info.RaisonSociale);
    f("Adresse", info.Adresse);
    f("ComplementAdresse", info.ComplementAdresse);
    f("Ville", info.Ville);
    f("Contact", info.Contact);
    f("Telephone", info.Telephone);
    f("Fax", info.Fax);
    f("Email", info.Email);
    f("IdPC", info.IdPC);
    f("VersionFirmware", info.VersionFirmware);
    f("NiveauVersion", info.NiveauVersion);
}
} // namespace

C_InfosUtilisateurVORI::C_InfosUtilisateurVORI(std::string langue) : m_sLangueDemandee(std::move(langue)) {}

std::string C_InfosUtilisateurVORI::FilePath() {
    Path_File folders;
    return Path_File::PATH_NAME + "INFOPDV.INI";
}

bool C_InfosUtilisateurVORI::Charger() {
    const std::string file = FilePath();
    const bool exists = rt::FileExists(file);
    ForEachField(*this, [&](const char* key, std::string& value) {
        // When the file is missing, each field is emptied, so nothing from an earlier load
        // remains.
        value = exists ? rt::ProfileString(kSection, key, "", file) : "";
    });
    return exists;
}

bool C_InfosUtilisateurVORI::Enregistrer() const {
    const std::string file = FilePath();
    bool ok = true;
    ForEachField(*this, [&](const char* key, const std::string& value) {
        // The write stands before "&& ok" so that it is still done after a failure; the other way
        // round, the first failure would skip the remaining keys.
        ok = WritePrivateProfileStringA(kSection, key, value.c_str(), file.c_str()) && ok;
    });
    return ok;
}
