/*
 * Holds the lines and vehicle data for an external measuring program and starts that program
 * through the Windows shell, with its path read from the setup at each launch.
 */
#include "tree/MesureAutonome.h"

#include "base/Bounds.h"
#include "forms/globaldata.h"
#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/process.h"
#include "runtime/setup.h"

#include <cstdint>

MesureAutonome::MesureAutonome(const MesureAutonome& other) : m_bLance(other.m_bLance), m_Lignes(other.m_Lignes) {}

void MesureAutonome::SetSerialNumber(const SerialNumber& p_Numero) { m_lSerialNumber = p_Numero.GetSerial(); }

void MesureAutonome::AddDefaultText() { m_Lignes.Add("Appli Indépendante."); }

int MesureAutonome::LanceAppli() {
    if (ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTarget() != 1) return 0;

    std::string chemin;
    LoadSetupPath("RZMESURE=", "", chemin);
    const size_t separateur = chemin.rfind('\\');
    // The trailing backslash is kept: "C:\Outils\mesure.exe" gives "C:\Outils\". A bare file name
    // gives an empty folder.
    const std::string dossier = separateur == std::string::npos ? std::string() : chemin.substr(0, separateur + 1);

    const HINSTANCE resultat = ShellExecuteA(nullptr, nullptr, chemin.c_str(), nullptr, dossier.c_str(), SW_SHOWNORMAL);
    // ShellExecuteA returns a value above 32 on success; smaller ones are error codes, not real
    // handles, hence the integer cast.
    if (reinterpret_cast<intptr_t>(resultat) <= 32) {
        DebugStream::acqFlux("MesureAutonome")
            << "MesureAutonome::LanceAppli => echec du lancement de '" << chemin << "' ("
            << static_cast<int>(reinterpret_cast<intptr_t>(resultat)) << ")\n";
        MessageBoxExA(nullptr, "Impossible d'ouvrir l'application. Vérifiez qu'elle est bien installée.", "Erreur",
                      MB_OK, 0);
    }
    return 0;
}
