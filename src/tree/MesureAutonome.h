#pragma once
// The launch of the independent measuring application from a cell ("<mesuautonome"). The engine
// gives it the vehicle's commercial type and serial number, starts the application and marks the
// element launched; a cell reached again with its element launched is shown as an ordinary cell.
#include "base/ListString.h"

#include <cstdint>
#include <string>

class SerialNumber;

class MesureAutonome {
public:
    MesureAutonome() = default;
    // The lines and the launched flag; the commercial type and serial number are not copied.
    MesureAutonome(const MesureAutonome& other);
    MesureAutonome& operator=(const MesureAutonome&) = delete;
    ~MesureAutonome() = default;

    ListString GetListe() const { return m_Lignes; }
    void SetTypeCommercial(const std::string& p_sType) { m_sTypeCommercial = p_sType; }
    void SetSerialNumber(const SerialNumber& p_Numero);
    const std::string& GetTypeCommercial() const { return m_sTypeCommercial; }
    int32_t GetSerialNumber() const { return m_lSerialNumber; }

    // Appends "Appli Indépendante." (with its raw twin).
    void AddDefaultText();

    // On a tool whose data server's target is 1, starts the program that the setup key
    // "RZMESURE=" names, in its own folder; a failed start is shown in a message box. Always 0:
    // the caller goes on as if the application had started.
    int LanceAppli();

    int32_t m_bLance = 0; // set by the engine once it started the application

private:
    ListString m_Lignes;
    std::string m_sTypeCommercial;
    int32_t m_lSerialNumber = 0;
};
