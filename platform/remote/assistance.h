#pragma once
// The attachments of an assistance request: one record per attached file and the list of them
// that goes with the request's e-mail.
#include <cstdint>
#include <string>
#include <vector>

enum eTypeFichAssistance {
    eTraceMemorisee = 0,    // a memorised session trace
    eTexteGenere = 1,       // a text generated at sending time (never shown in the list)
    eEnregistrementRZM = 2, // a measurement record
    eFichierQuelconque = 3, // any file chosen in the file chooser
};

class InfoFichAssistance {
public:
    void setTypeFichier(int type) { m_iType = type; }
    void setFullName(const std::string& name) { m_sFullName = name; }
    void setDate(const std::string& date) { m_sDate = date; }
    void setVehicule(const std::string& vehicle) { m_sVehicule = vehicle; }
    void setVIN(const std::string& vin) { m_sVIN = vin; }
    void setCalc(const std::string& ecu) { m_sCalc = ecu; }

    int getTypeFichier() const { return m_iType; }
    const std::string& getFullName() const { return m_sFullName; }
    const std::string& getDate() const { return m_sDate; }
    const std::string& getVehicule() const { return m_sVehicule; }
    const std::string& getVIN() const { return m_sVIN; }
    const std::string& getCalc() const { return m_sCalc; }

private:
    int m_iType = eFichierQuelconque;
    std::string m_sFullName;
    std::string m_sDate;
    std::string m_sVehicule;
    std::string m_sVIN;
    std::string m_sCalc;
};

class Tab_InfoFichAssistance {
public:
    // Appends a copy of the record.
    void Add(const InfoFichAssistance& record) { m_Items.push_back(record); }
    // Removes the record at that index (nothing outside the list).
    void RemoveEntry(int index);
    int GetItemsInContainer() const { return static_cast<int>(m_Items.size()); }
    // The record at that index; an empty record outside the list.
    const InfoFichAssistance& operator[](int index) const;

    int getTypeFichier(int index) const { return (*this)[index].getTypeFichier(); }
    const std::string& getFullName(int index) const { return (*this)[index].getFullName(); }
    const std::string& getVehicule(int index) const { return (*this)[index].getVehicule(); }
    const std::string& getVIN(int index) const { return (*this)[index].getVIN(); }
    const std::string& getDate(int index) const { return (*this)[index].getDate(); }
    const std::string& getCalc(int index) const { return (*this)[index].getCalc(); }

    // Non-zero when the attached session trace is the running session's (slot 0's file).
    int IsTraceCourante() const;
    // The full name of the attached session trace; empty when none is attached.
    std::string getFullNameTraceXML() const;
    // The memorisation slot of the attached session trace (the number in its file name "traces<n>.xml");
    // 0 when none is attached.
    int getIndiceTraceXML() const;

private:
    std::vector<InfoFichAssistance> m_Items;
};

// The e-mail of an assistance request: who sends it (the workshop's details), the customer's
// case, the vehicle, the complementary data, the platform that receives it with its two
// addresses, and the attachments, which go as one zip.
class InfoMailAssistance {
public:
#define RZ_MAIL_FIELD(name)                                                                                            \
    void set##name(const std::string& v) { m_s##name = v; }                                                            \
    const std::string& get##name() const { return m_s##name; }
    RZ_MAIL_FIELD(ClientEmail)
    RZ_MAIL_FIELD(IdentifiantPC)
    RZ_MAIL_FIELD(ClientCode)
    RZ_MAIL_FIELD(Country)
    RZ_MAIL_FIELD(City)
    RZ_MAIL_FIELD(PhoneNumber)
    RZ_MAIL_FIELD(Language)
    RZ_MAIL_FIELD(FaxNumber)
    RZ_MAIL_FIELD(CorporateName)
    RZ_MAIL_FIELD(Address)
    RZ_MAIL_FIELD(VersionFirmwareXS)
    RZ_MAIL_FIELD(VersionLevel)
    RZ_MAIL_FIELD(NomInterlocuteur)
    RZ_MAIL_FIELD(Securite)
    RZ_MAIL_FIELD(Panne)
    RZ_MAIL_FIELD(Constatation)
    RZ_MAIL_FIELD(DiagnosticCause)
    RZ_MAIL_FIELD(RemedeIntervention)
    RZ_MAIL_FIELD(Resultat)
    RZ_MAIL_FIELD(Remarque)
    RZ_MAIL_FIELD(DateDebGarantie)
    RZ_MAIL_FIELD(VIN)
    RZ_MAIL_FIELD(NumChassis)
    RZ_MAIL_FIELD(Kilometrage)
    RZ_MAIL_FIELD(VehicleType)
    RZ_MAIL_FIELD(Compl_NumDossier)
    RZ_MAIL_FIELD(Compl_OpDemParPlt)
    RZ_MAIL_FIELD(Compl_ReponsePdv)
    RZ_MAIL_FIELD(Compl_PieceEchangee)
    RZ_MAIL_FIELD(Compl_IncidentResolu)
    RZ_MAIL_FIELD(Compl_Remarque)
    RZ_MAIL_FIELD(Compl_NomTechnicienEmetteur)
    RZ_MAIL_FIELD(Compl_Telephone)
    RZ_MAIL_FIELD(Compl_Plateforme)
    RZ_MAIL_FIELD(RightHeader)
    RZ_MAIL_FIELD(PlateForme)
    RZ_MAIL_FIELD(Code_vehicule)
    RZ_MAIL_FIELD(Code_appli)
    RZ_MAIL_FIELD(MailDestinataire)
    RZ_MAIL_FIELD(MailComplDestinataire)
    // The zip of the attachments (a Windows path) that goes with the mail.
    RZ_MAIL_FIELD(FichierZip)
#undef RZ_MAIL_FIELD

    // The attachments of the request.
    Tab_InfoFichAssistance m_TabFichiers;

private:
    std::string m_sClientEmail, m_sIdentifiantPC, m_sClientCode, m_sCountry, m_sCity, m_sPhoneNumber, m_sLanguage,
        m_sFaxNumber, m_sCorporateName, m_sAddress, m_sVersionFirmwareXS, m_sVersionLevel, m_sNomInterlocuteur;
    std::string m_sSecurite, m_sPanne, m_sConstatation, m_sDiagnosticCause, m_sRemedeIntervention, m_sResultat,
        m_sRemarque, m_sDateDebGarantie;
    std::string m_sVIN, m_sNumChassis, m_sKilometrage, m_sVehicleType;
    std::string m_sCompl_NumDossier, m_sCompl_OpDemParPlt, m_sCompl_ReponsePdv, m_sCompl_PieceEchangee,
        m_sCompl_IncidentResolu, m_sCompl_Remarque, m_sCompl_NomTechnicienEmetteur, m_sCompl_Telephone,
        m_sCompl_Plateforme;
    std::string m_sRightHeader, m_sPlateForme, m_sCode_vehicule, m_sCode_appli, m_sMailDestinataire,
        m_sMailComplDestinataire, m_sFichierZip;
};

// Error codes of the sending of an assistance request, besides 0 (sent) and the transfer's own
// codes (libcurl's, below 1000): what stops the mail before it leaves, or leaves it unconfirmed.
enum eErreurEnvoiAssistance : uint32_t {
    eErreurSansDestinataire = 1000, // no recipient address
    eErreurSansServeur = 1001,      // no mail server in tele.ini
    eErreurPieceJointe = 1002,      // the zip of the attachments cannot be read
    eErreurAdresseInvalide = 1003,  // a recipient is not one plain address
    eErreurEnvoiArrete = 1004,      // the program's end stopped the send before the server took it
    eErreurNonConfirme = 1005,      // the request went whole, the server never confirmed it: it
                                    // may hold it, and a new send may deliver it twice
    eErreurExpediteur = 1006,       // no sender's address that is one plain address (the setup's
                                    // workshop address, else the account's login)
};
