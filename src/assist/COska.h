#pragma once
// The assistance exchange launcher: the running session's trace turned into texts and zipped
// with the trace, an exchange file ("oska" + four digits + ".xml", with the zip of the same
// number, in the folder of "PathFichTemp=") that names the context, the vehicle and the zip, and
// the maker's launcher program (setup key "QUORBEX=") started with the exchange file as its one
// argument.
//
// One object serves one request of the main window: build it, call execute once, destroy it.
#include <string>

class TWindow;

class COska {
public:
    COska();
    ~COska();
    COska(const COska&) = delete;
    COska& operator=(const COska&) = delete;

    // Prepares the exchange and starts the launcher; a wait window shows meanwhile, and a message
    // until a key when the launcher cannot be started (both exchange files are then deleted).
    // The launcher is started only when the zip and the exchange file were both written.
    void execute(const std::string& vehicleId, const std::string& vin, const std::string& km, int dam, int context,
                 TWindow* mainWindow);

    // The steps of execute.
    void doZip();
    // Claims the first free number of 0000 to 9999 by creating its exchange file, empty and
    // exclusively; when none is free (or the folder cannot hold a new file) nothing is claimed
    // and the number stays 9999.
    void getID();
    void doFileTraceTXT();
    void doXMLFile();
    // Deletes the exchange file and the zip of the number claimed.
    void delFiles();

    const std::string& GetId() const { return m_sId; }
    bool IdClaimed() const { return m_bIdClaimed; }
    bool ZipWritten() const { return m_bZipWritten; }
    bool XmlWritten() const { return m_bXmlWritten; }
    // The full name of the exchange file of the number.
    std::string FichierXml() const;

private:
    std::string m_sId = "9999";
    int m_iContext = 1;
    std::string m_sVehicleCode;
    std::string m_sVIN;
    std::string m_sKm;
    std::string m_sDAM;
    std::string m_sZipFile;

    bool m_bIdClaimed = false;
    bool m_bZipWritten = false;
    bool m_bXmlWritten = false;
};
