#pragma once
// The server-services library: its two folders and the basket of pending uploads. The maker's
// server is out of reach here: the basket keeps its files and sends nothing.
#include <string>
#include <utility>
#include <vector>

class StcApiInit {
public:
    // Keeps the two folders for the library's services (the basket lives under the data folder).
    void initStcApi(const std::string& home, const std::string& data);

    static const std::string& Home();
    static const std::string& Data();
};

// The uploads waiting for the server: the files of "Basket\" under the data folder.
class Basket {
public:
    // More than this many files waiting is an overflow.
    static constexpr int kLimite = 100;

    // The basket's folder ("Basket\" under the data folder).
    static std::string Dossier();
    static int Nombre();
    // True when more than kLimite uploads are waiting.
    static bool isOverFlow();
    // Sends the basket: nothing can be sent from here, so the files stay and the answer is false.
    static bool execute();
};

// The local repair of the reworked download (an operation without the server).
class ReparationLocale {
public:
    virtual ~ReparationLocale() = default;
};

// A local RTX job: a job on the vehicle's ECUs that the server services run without the server.
// The job keeps what it is given; no server can run it from here, so execute answers failure.
class LocalRtX {
public:
    static constexpr int kNbEcu = 5;

    void setVehicle(const std::string& vin) { m_sVehicle = vin; }
    void setEcu(const std::string& ecu1, const std::string& ecu2, const std::string& ecu3, const std::string& ecu4,
                const std::string& ecu5);
    void setEmf(const std::string& emf1, const std::string& emf2);
    void setReferenceTable(const std::string& table) { m_sReferenceTable = table; }
    void addService(const std::string& first, const std::string& second) { m_Services.emplace_back(first, second); }
    // Writes the job to the debug stream and answers false: nothing can run it here.
    bool execute();

    const std::string& getVehicle() const { return m_sVehicle; }
    const std::string& getEcu(int index) const { return m_sEcu[index]; }
    const std::string& getEmf(int index) const { return m_sEmf[index]; }
    const std::string& getReferenceTable() const { return m_sReferenceTable; }
    const std::vector<std::pair<std::string, std::string>>& getServices() const { return m_Services; }

private:
    std::string m_sVehicle;
    std::string m_sEcu[kNbEcu];
    std::string m_sEmf[2];
    std::string m_sReferenceTable;
    std::vector<std::pair<std::string, std::string>> m_Services;
};
