/*
 * Writes each record to its own numbered file in the basket folder and leaves the details of the
 * outcome in m_oErreur. A forced outcome, shared by all writers, is looked at first and bypasses
 * the disk.
 */
#include "remote/Surequipement.h"

#include "remote/servqlm.h"
#include "runtime/debug.h"
#include "runtime/paths.h"

#include <cstdio>

namespace {

std::optional<ServerError> g_forced;

// A value on one line of the record: control characters become blanks.
std::string OneLine(const std::string& text) {
    std::string out = text;
    // A line break inside a value would otherwise start a new line of the record. The unsigned
    // cast keeps accented bytes (0x80 and above) from counting as negative.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return out;
}

} // namespace

void Surequipement::ForceOutcome(std::optional<ServerError> outcome) { g_forced = std::move(outcome); }

int Surequipement::Ecrire_Enreg(const std::string& vin, const std::string& lcdv) {
    m_oErreur.RAZ();
    if (g_forced) {
        m_oErreur = *g_forced;
        return m_oErreur.errorCode == "000000" ? 1 : 0;
    }
    const std::string folder = Basket::Dossier();
    std::string file;
    if (rt::CreateDirectories(folder)) {
        // Takes the lowest free number: with 000001 and 000003 present, 000002. If none is free,
        // the name stays empty and the test below reports the error.
        for (int n = 1; n < 1000000 && file.empty(); ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "SUREQ%06d.txt", n);
            if (!rt::FileExists(folder + name)) file = folder + name;
        }
    }
    const std::string record = "VIN=" + OneLine(vin) + "\r\nLCDV=" + OneLine(lcdv) + "\r\n";
    if (file.empty() || !rt::WriteFileAtomic(file, record)) {
        m_oErreur.errorCode = ERREUR_PANIER;
        m_oErreur.errorLevel = 'E';
        m_oErreur.idOperation = OPERATION;
        DebugStream::acqFlux("ServQLM").Format("Surequipement::Ecrire_Enreg: the basket %s cannot take the record\n",
                                               folder.c_str());
        return 0;
    }
    DebugStream::acqFlux("ServQLM").Format("Surequipement::Ecrire_Enreg: record kept in %s\n", file.c_str());
    return 1;
}
