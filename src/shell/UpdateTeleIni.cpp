/*
 * Brings the remote-service ini file up to the current layout, working only through the Windows
 * profile functions. A missing file, or one that still has a comment in its backup-router section,
 * gets the full default set; a file with a version below 2 only gains the version 2 keys. The
 * defaults are written first and the version 2 step after them, since that step overwrites the
 * VERSION value of 1 with 2.
 */
#include "shell/UpdateTeleIni.h"

#include "runtime/debug.h"
#include "runtime/fileutil.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"

#include <cstdlib>
#include <string>

namespace {

void Write(const std::string& file, const char* section, const char* key, const std::string& value) {
    // An empty value still writes the key, as "KEY="; Windows deletes a key only for a null
    // pointer, which c_str() does not give.
    WritePrivateProfileStringA(section, key, value.c_str(), file.c_str());
}

std::string Setting(const char* key) {
    std::string value;
    LoadSetupVar(key, "", value);
    return value;
}

void WriteDefaults(const std::string& file) {
    DebugStream::acqFlux("UpdateTeleIni") << "UpdateTeleIni : valeurs par défaut de " << file << "\n";
    Write(file, "VERSION", "VERSION", "1");
    Write(file, "TELE_ASSISTANCE", "INTERFACE", "RNIS");
    Write(file, "TELE_ASSISTANCE", "CHEMIN_CONFIG", "C:\\TESK2000\\CONFTELE\\");
    Write(file, "TELE_ASSISTANCE", "CHEMIN_PCAW", "C:\\WINAW1\\");
    Write(file, "TELE_ASSISTANCE", "CHEMIN_CONFMAT", "C:\\TESK2000\\Material.txt");
    Write(file, "TELEC_AUTO", "CHOIX", "FOURNISSEUR");
    Write(file, "TELEC_AUTO", "PREFIX_EXTERIEUR", "");
    Write(file, "TELEC_AUTO", "PREFIX_INTERNATIONAL", "");
    Write(file, "TELEC_AUTO_ROUTEUR", "NUMERO", Setting("TeleRouteurNumero="));
    Write(file, "TELEC_AUTO_ROUTEUR", "COMMENT", "Routeur QLM");
    Write(file, "TELEC_AUTO_ROUTEUR", "LOGIN", "diag");
    Write(file, "TELEC_AUTO_ROUTEUR", "PASSWORD", Setting("TeleRouteurPassword="));
    Write(file, "TELEC_AUTO_ROUTEUR", "DNS1", Setting("TeleRouteurDNS1="));
    Write(file, "TELEC_AUTO_ROUTEUR", "DNS2", Setting("TeleRouteurDNS2="));
    Write(file, "TELEC_AUTO_ROUTEUR", "DOMAIN", Setting("TeleRouteurDomaine="));
    for (const char* key : {"NUMERO", "COMMENT", "LOGIN", "PASSWORD", "DNS1", "DNS2", "DOMAIN"})
        Write(file, "TELEC_AUTO_FOURNISSEUR", key, "");
}

// Also run alone on an existing older file, where it sets just these five keys and leaves the
// other values as they were.
void WriteVersion2(const std::string& file) {
    Write(file, "VERSION", "VERSION", "2");
    for (const char* key : {"SERVEUR_POP3", "SERVEUR_SMTP", "COMPTE_MAIL", "COMPTE_MAIL_PASSWORD"})
        Write(file, "TELEC_AUTO_FOURNISSEUR", key, "");
}

} // namespace

int UpdateTeleIni(mirvanApp*) {
    std::string folder;
    LoadSetupPath("PathPreservedFiles=", "", folder);
    const std::string file = folder + "tele.ini";
    if (!ExisteFichierB(file)) {
        WriteDefaults(file);
        WriteVersion2(file);
        return 1;
    }
    char comment[80] = {};
    GetPrivateProfileStringA("TELEC_AUTO_ROUTEURSECOURS", "COMMENT", "", comment, sizeof comment, file.c_str());
    if (comment[0]) {
        // Removing the file first drops the sections WriteDefaults does not write. Otherwise the
        // backup router's COMMENT would be found again at the next start and the file rebuilt each
        // time.
        rt::RemoveFile(file);
        WriteDefaults(file);
        WriteVersion2(file);
        return 1;
    }
    char version[40] = {};
    GetPrivateProfileStringA("VERSION", "VERSION", "", version, sizeof version, file.c_str());
    // atol gives 0 for a missing or non-numeric version, so such a file is upgraded too.
    if (std::atol(version) < 2) WriteVersion2(file);
    return 1;
}
