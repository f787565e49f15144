#pragma once
// The server-services library: its two folders and the basket of pending uploads. The maker's
// server is out of reach here: the basket keeps its files and sends nothing.
#include <memory>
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
    // How many times the basket was asked to send since the program started.
    static int NombreEnvois();
    static void RazEnvois();
};

class ServerError;
struct T_ACK_INFO;
struct T_PHOTO_INFO;

// The local repair of the reworked download: the ECU before and after, and the request that
// reports it to the server. No server can be reached from here: the record keeps what it is
// given and the requests answer failure.
class ReparationLocale {
public:
    // The software identity of an ECU as the repair records it.
    struct Logiciel {
        std::string fournisseur, systeme, application, version, edition, refSoft;
    };

    ReparationLocale() = default;
    // "ULP" for a software download, "CAL" for a calibration.
    explicit ReparationLocale(const std::string& type) : m_sType(type) {}
    virtual ~ReparationLocale() = default;

    // The ECU as found before the download.
    void definirCalcInitial(const std::string& vin, const std::string& nomCalc, const std::string& famille,
                            const std::string& nomInterne, const std::string& refHard, const std::string& refSoft,
                            const std::string& fournisseur, const std::string& systeme, const std::string& application,
                            const std::string& version, const std::string& edition);
    // The ECU as read again after the download.
    void definirCalcFinal(const std::string& fournisseur, const std::string& systeme, const std::string& application,
                          const std::string& version, const std::string& edition, const std::string& refSoft);
    // The repair request of a software download (L10) or of a calibration (L16): recorded, and
    // answered false since no server can be reached.
    bool executeRequeteL10(ServerError& erreur);
    bool executeRequeteL16(ServerError& erreur);
    // The acknowledgement of a software download (L10) or of a calibration (L16) with the ECU's
    // photo: the request's name is recorded and both records are kept (a null one as zeros); the
    // basket sends it later.
    void AckPhotoL10(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo);
    void AckPhotoL16(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo);
    // The records of the last acknowledgement (all zeros before the first).
    const T_ACK_INFO& getAckInfo() const;
    const T_PHOTO_INFO& getPhotoInfo() const;

    const std::string& getType() const { return m_sType; }
    const std::string& getVIN() const { return m_sVIN; }
    const std::string& getNomCalc() const { return m_sNomCalc; }
    const std::string& getFamille() const { return m_sFamille; }
    const std::string& getNomInterne() const { return m_sNomInterne; }
    const std::string& getRefHard() const { return m_sRefHard; }
    const Logiciel& getInitial() const { return m_Initial; }
    const Logiciel& getFinal() const { return m_Final; }
    bool hasInitial() const { return m_bInitial; }
    bool hasFinal() const { return m_bFinal; }
    // The requests asked, in order ("L10", "L16").
    const std::vector<std::string>& getRequetes() const { return m_Requetes; }

    // The download type of the repair ("ULP", "CAL").
    const std::string& get_typeTelechargement() const { return m_sType; }
    // The acknowledgements given, in order ("L16", "L10").
    const std::vector<std::string>& getAcquittements() const { return m_Acquittements; }

private:
    std::string m_sType;
    std::string m_sVIN, m_sNomCalc, m_sFamille, m_sNomInterne, m_sRefHard;
    Logiciel m_Initial, m_Final;
    bool m_bInitial = false;
    bool m_bFinal = false;
    std::vector<std::string> m_Requetes;
    std::shared_ptr<T_ACK_INFO> m_pAck;
    std::shared_ptr<T_PHOTO_INFO> m_pPhoto;
    void AckPhoto(const char* requete, const T_ACK_INFO* ack, const T_PHOTO_INFO* photo);
    std::vector<std::string> m_Acquittements;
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

// The point of service the server services attach to what they send: the workshop's client
// code, telephone, city and the tool's serial number.
class CInfoPDS {
public:
    void setCode_Client(const std::string& text) { m_sCodeClient = text; }
    void setTelephone(const std::string& text) { m_sTelephone = text; }
    void setVille(const std::string& text) { m_sVille = text; }
    void setNum_Serie(const std::string& text) { m_sNumSerie = text; }
    const std::string& getCode_Client() const { return m_sCodeClient; }
    const std::string& getTelephone() const { return m_sTelephone; }
    const std::string& getVille() const { return m_sVille; }
    const std::string& getNum_Serie() const { return m_sNumSerie; }

private:
    std::string m_sCodeClient, m_sTelephone, m_sVille, m_sNumSerie;
};

// Keeps the point of service for what the server services send next.
void insertPDS(const CInfoPDS& info);
// The point of service kept last.
const CInfoPDS& PDSCourant();
