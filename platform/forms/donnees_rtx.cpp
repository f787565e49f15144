/*
 * Keeps the process-wide switch for the VIN screen, writes a record to the debug stream and copies
 * its service pairs out to lists the caller supplies.
 */
#include "forms/donnees_rtx.h"

#include "runtime/debug.h"

namespace {
int g_bAfficherEcranVin = 1;
}

int DonneesRTX::AfficherEcranVin() { return g_bAfficherEcranVin; }
// Any non-zero value is stored as 1, so readers see only 0 or 1.
void DonneesRTX::SetAfficherEcranVin(int on) { g_bAfficherEcranVin = on ? 1 : 0; }

void DonneesRTX::DebugOut() const {
    DebugStream& out = DebugStream::acqFlux("DonneesRTX");
    out << "DonneesRTX: VIN '" << m_sVIN << "', table de référence '" << m_sTableReference << "'\n";
    for (int i = 0; i < kNbEmf; ++i)
        out << "DonneesRTX: EMF " << i + 1 << " '" << m_sEMF[i] << "'\n";
    for (int i = 0; i < kNbEcu; ++i)
        out << "DonneesRTX: ECU " << i + 1 << " '" << m_sECU[i] << "'\n";
    for (const auto& service : m_Services)
        out << "DonneesRTX: service '" << service.first << "' '" << service.second << "'\n";
}

void DonneesRTX::GetService(TIArrayAsVector<std::string>& first, TIArrayAsVector<std::string>& second) const {
    for (const auto& service : m_Services) {
        auto* a = new std::string(service.first);
        auto* b = new std::string(service.second);
        // Both strings are heap copies; one that its list does not accept is freed here, since
        // nothing else holds it.
        if (!first.Add(a)) delete a;
        if (!second.Add(b)) delete b;
    }
}
