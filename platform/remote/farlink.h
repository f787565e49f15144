#pragma once
// The remote-services library: the records that go back to the maker's server, the service
// objects of the remote operations, and the provider's internet connection. The maker's servers
// are out of reach here: the connection answers "not connected" unless a test installs a
// connection of its own, and the service objects hold nothing.
#include "remote/CCalcData.h"
#include "remote/TlcdAuto_MnemoInfo.h"
#include "remote/assistance.h"
#include "remote/stcsimu.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TWindow;

// The acknowledgement sent back to the server (109 bytes): a NUL-ended code of at most six
// characters, a status letter ('E' error, 'I' information, or the writer's own) and a NUL-ended
// comment of at most 100 characters.
struct T_ACK_INFO {
    char code[7];
    char statut;
    char commentaire[101];
};
static_assert(sizeof(T_ACK_INFO) == 109, "the acknowledgement record is 109 bytes");
static_assert(offsetof(T_ACK_INFO, statut) == 7 && offsetof(T_ACK_INFO, commentaire) == 8);

// The ECU's traceability data sent with an acknowledgement (44 bytes, in the library's layout).
struct T_PHOTO_INFO {
    uint8_t donnees[44];
};
static_assert(sizeof(T_PHOTO_INFO) == 44, "the ECU photo record is 44 bytes");

// The NUL-ended text fields of the photo: offset and size (the text holds size - 1 characters).
struct PhotoChamp {
    size_t offset;
    size_t taille;
};
inline constexpr PhotoChamp kPhotoFournisseur{0, 5};
inline constexpr PhotoChamp kPhotoNumeroSerie{5, 7};
inline constexpr PhotoChamp kPhotoDateFabrication{12, 7};
inline constexpr PhotoChamp kPhotoRefSoft{19, 11};
inline constexpr PhotoChamp kPhotoRefHard{30, 11};
inline constexpr PhotoChamp kPhotoIEA{41, 3};
static_assert(kPhotoIEA.offset + kPhotoIEA.taille == sizeof(T_PHOTO_INFO), "the photo's fields fill the record");

// Writes a text into a field of the photo: cut to what the field holds, the rest of the field zeroed.
void EcrirePhotoChamp(T_PHOTO_INFO& photo, PhotoChamp champ, const std::string& texte);
// The text of a field (up to its first NUL, never beyond the field).
std::string LirePhotoChamp(const T_PHOTO_INFO& photo, PhotoChamp champ);

// Fills an acknowledgement: the code and the comment are cut to what the record holds.
void RemplirAckInfo(T_ACK_INFO& ack, const std::string& code, char statut, const std::string& commentaire);

// Service objects of the remote operations. Each belongs to the link while its operation runs.
// What an acknowledgement to the server carried: the record and the photo, as given.
struct AckEnvoye {
    T_ACK_INFO ack{};
    T_PHOTO_INFO photo{};
    bool avecAck = false;
    bool avecPhoto = false;
};
// Keeps copies of the records given (a null record is kept as absent).
AckEnvoye CopieAck(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo);

// No server is reached from here: see remote/stcsimu.h for what they answer in either mode.
// Each call is noted in the simulated-answer journal.

// The mode of an object: simulated once setModeSimu is called, real otherwise.
class CStcModeSimu {
public:
    void setModeSimu() { m_bModeSimu = true; }
    bool isModeSimu() const { return m_bModeSimu; }

private:
    bool m_bModeSimu = false;
};
class CTelechargement : public CStcModeSimu {};
class CTelecodageAuto : public CStcModeSimu {};

// The title and subtitle that a service object shows on its own screens.
struct EntetesService {
    std::string titre;
    std::string sousTitre;
};

// Automatic coding by mnemonics: the server finds the coding of the ECU from the vehicle.
class TelecodageAutoMnemoFinder {
public:
    virtual ~TelecodageAutoMnemoFinder() = default;
    void setGraphicData(const std::string& title, const std::string& subtitle);
    void setTransactionData(const std::string& vehicle, const std::string& internalName, const std::string& vin,
                            const std::string& family, const std::string& ecu, const std::string& four,
                            const std::string& syst, const std::string& apli, const std::string& vers,
                            const std::string& edit);
    void setRefHardSoft(const std::string& refHard, const std::string& refSoft);
    // Acknowledges to the server; the records are kept, nothing is sent.
    virtual void AckPhoto(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo);
    std::vector<AckEnvoye> m_Acks;
    // 1 success, 0 failure. Service "TELECODAGE_AUTO".
    int performTransaction();
    const std::string& getErrorCode() const { return m_oReponse.erreur; }
    int getKey() const { return m_oReponse.touche; }
    // The coding frame ("TRAME=").
    const std::string& getFrame() const { return m_sFrame; }
    // Appends the mnemonics found ("MNEMOS_OK=") or not found ("MNEMOS_NONOK="), each
    // "identifier:mnemonic", to the list.
    void getMnemosOK(std::vector<TlcdAuto_MnemoInfo>& list) const;
    void getMnemosNonOK(std::vector<TlcdAuto_MnemoInfo>& list) const;

private:
    StcReponse m_oReponse;
    EntetesService m_oEntetes;
    std::string m_sFrame;
    std::vector<TlcdAuto_MnemoInfo> m_OK, m_NonOK;
};

// Remote download of ECU software: the server names the download file of the ECU.
class CTeledistribution {
public:
    CTeledistribution() = default;
    CTeledistribution(const std::string& vehicle, const std::string& ecu, const std::string& family);
    virtual ~CTeledistribution() = default;
    void setGraphicData(const std::string& title, const std::string& subtitle, const std::string& ecu);
    void setInfosCalculo(const std::string& four, const std::string& syst, const std::string& apli,
                         const std::string& vers, const std::string& edit, const std::string& refHard,
                         const std::string& refSoft);
    // 1 success, other values failure. Service "TCHGT_CALC_DISTANCE".
    int execute(const std::string& vin);
    const std::string& getError() const { return m_oReponse.erreur; }
    int getKey() const { return m_oReponse.touche; }
    // The download file ("ULP=") and type ("TYPE_TCHGT="); the type is also known without
    // network (simulated mode only).
    const std::string& getUlpFileName() const { return m_sUlp; }
    int getTypeTchgt() const;

    // Acknowledges to the server; the records are kept, nothing is sent.
    virtual void AckPhoto(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo);
    std::vector<AckEnvoye> m_Acks;

private:
    StcReponse m_oReponse;
    EntetesService m_oEntetes;
    std::string m_sUlp;
};

// One session of the compatibility management of ECU families. Service "GESTION_COMP" for the
// first step, "GESTION_COMP_PART2" for the second.
class GdCHandle {
public:
    GdCHandle(int type, int premiere);
    virtual ~GdCHandle() = default;
    int getType() const { return m_iType; }
    int isPremiere() const { return m_bPremiere; }
    void setPremiere(int premiere) { m_bPremiere = premiere ? 1 : 0; }

    // The acknowledgement of a download with the ECU's photo: both records are kept (a null one
    // as zeros); nothing can be sent from here.
    virtual void AckPhoto(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo);
    int getNombreAcks() const { return m_iAcks; }
    // The records of the last acknowledgement (all zeros before the first).
    const T_ACK_INFO& getAckInfo() const { return m_Ack; }
    const T_PHOTO_INFO& getPhotoInfo() const { return m_Photo; }

    void setFamille(const std::string& text);
    void setVIN(const std::string& text);
    void setCalcName(const std::string& text);
    void setVehicule(const std::string& text);
    void setNomInterne(const std::string& text);
    void setFSAVE(const std::string& four, const std::string& syst, const std::string& apli, const std::string& vers,
                  const std::string& edit);
    void setRefHard(const std::string& text);
    void setRefSoft(const std::string& text);
    void setEntetes(TWindow* parent, const std::string& title, const std::string& subtitle);
    // First step: 1 OK, 0 KO.
    int executeSearchDependencies();

    void setNbFamilles(int count);
    void setCalcNameListe(const std::vector<std::string>& list);
    void setCalcStatusListe(const std::vector<int16_t>& list);
    void setFamilleListe(const std::vector<std::string>& list);
    void setFourListe(const std::vector<std::string>& list);
    void setSystListe(const std::vector<std::string>& list);
    void setApliListe(const std::vector<std::string>& list);
    void setVersListe(const std::vector<std::string>& list);
    void setEditListe(const std::vector<std::string>& list);
    void setRHListe(const std::vector<std::string>& list);
    void setRSListe(const std::vector<std::string>& list);
    void resetStepDone();
    // Second step: 1 OK, 0 KO.
    int searchDependenciesAndGetLogiciel(int reprise);

    // The error code of the session: known from the start of the second step ("S:MSD852" ...).
    const std::string& getErrorCode() const { return m_oReponse.erreur; }
    int getTouche() const { return m_oReponse.touche; }
    // "NB_FAMILLES=" (default: the number of "FAMILLES="), "FAMILLES=", "CHEMINS=", "LIBELLES=",
    // "TELECHARGEABLES=" (numbers).
    int getNbFamille() const { return m_iNbFamilles; }
    const std::vector<std::string>& getFamilleListe() const { return m_Familles; }
    const std::vector<std::string>& getCheminListe() const { return m_Chemins; }
    const std::vector<std::string>& getLibelleListe() const { return m_Libelles; }
    const std::vector<int16_t>& getDownLoadableListe() const { return m_Telechargeables; }

private:
    void Repondre();
    const char* Service() const { return m_bPremiere ? "GESTION_COMP" : "GESTION_COMP_PART2"; }
    int m_iType;
    int m_bPremiere;
    StcReponse m_oReponse;
    EntetesService m_oEntetes;
    int m_iNbFamilles = 0;
    std::vector<std::string> m_Familles, m_Chemins, m_Libelles;
    std::vector<int16_t> m_Telechargeables;
    int m_iAcks = 0;
    T_ACK_INFO m_Ack{};
    T_PHOTO_INFO m_Photo{};
};

// Compatibility management: hands out the session handle until releaseGdCHandle.
class GdCHandler {
public:
    GdCHandler() = default;
    virtual ~GdCHandler();
    GdCHandler(const GdCHandler&) = delete;
    GdCHandler& operator=(const GdCHandler&) = delete;
    // The session of that type (0 with the server, 1 without), one per type, now for the first
    // step or the second; null when the handler was released or no session can be had
    // ("GDC_HANDLE=0" in simulated mode). The handler owns it.
    GdCHandle* getGdCHandle(int type, int premiere);
    virtual void releaseGdCHandle();
    bool HasHandle() const { return m_bHandle; }

protected:
    bool m_bHandle = true;

private:
    std::map<int, std::unique_ptr<GdCHandle>> m_Handles;
};

// The display of a blank ECU's download file. Service "TCHGT_FILEDOWNLOAD": the result is what
// execute returns (2: the download goes on).
class CDisplayCalcViergeProcess {
public:
    CDisplayCalcViergeProcess() = default;
    CDisplayCalcViergeProcess(TWindow* parent, const std::string& title, const std::string& subtitle);
    virtual ~CDisplayCalcViergeProcess() = default;
    int execute(const std::string& vin, const std::string& internalName, CCalcData& data, std::string& returnCode);
    // "PERIMETRE_ETENDU=" (default 0).
    int isPerimetreEtendu() const { return m_bPerimetreEtendu; }
    int getKey() const { return m_oReponse.touche; }

    // Acknowledges to the server; the records are kept, nothing is sent.
    virtual void AckPhoto(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo);
    std::vector<AckEnvoye> m_Acks;

private:
    StcReponse m_oReponse;
    EntetesService m_oEntetes;
    int m_bPerimetreEtendu = 0;
};
// The remote coding service as the MMC coding object reaches it. The maker's service is out of
// reach: the default one only writes what it receives to the debug stream; a test installs its own.
class ServiceTelecodage {
public:
    virtual ~ServiceTelecodage() = default;
    // The end of a coding prepared without network.
    virtual void TransactionLocale() = 0;
    // The acknowledgement of a coding's result.
    virtual void Acquitter(const T_ACK_INFO& ack) = 0;
    virtual void Fermer() = 0;
};

// The MMC coding object: the coding file that the remote coding service prepared, kept in the
// coding-file folder (setup "PathFichierKon=", default "DATA\KON\"), and the acknowledgement of
// the coding's result. Service "TELECODAGE_AUTO_MMC"; its information text is "INFOS=".
class CTlcdV7V8 : public CTelecodageAuto {
public:
    virtual ~CTlcdV7V8() = default;

    // The coding-file folder of the setup.
    static std::string DossierKon();
    // The coding file as the service names it (a name in the coding-file folder); empty: none.
    void setFichierKon(const std::string& nom) { m_strFichierKon = nom; }
    void setGraphicData(const std::string& title, const std::string& subtitle);
    void setTransactionData(const std::string& internalName, const std::string& vin, const std::string& family,
                            const std::string& ecu, const std::string& partNumber);
    // 1 success, 0 failure.
    int performTransaction();
    // The part without network: 1.
    int performLocalTransactionPart1();
    const std::string& getErrorCode() const { return m_oReponse.erreur; }
    int getKey() const { return m_oReponse.touche; }
    // Item 0: the coding information of the last transaction. Item 1: the coding file's path,
    // the folder followed by the name (empty when there is none). 1 for a known item, 0
    // otherwise (the text is then emptied).
    int getInfos(std::string& info, int item) const;
    // Ends a coding prepared without network. 1.
    int performLocalTransactionPart2();
    // Acknowledges the coding's result with the record: 1, or 0 without record.
    int Ack(const T_ACK_INFO* ack);
    // Ends the coding operation. 1.
    int closeObject();

    // Installs a service of the caller (not owned); null puts back the unreachable one.
    static void SetService(ServiceTelecodage* service);

private:
    std::string m_strFichierKon;
    std::string m_sInfos;
    StcReponse m_oReponse;
    EntetesService m_oEntetes;
};

// The way out to the provider. The default one cannot connect; a test installs its own.
class ProviderConnection {
public:
    virtual ~ProviderConnection() = default;
    // Non-zero when the connection is open.
    virtual int Open(const std::string& message) = 0;
    virtual void Close() = 0;
};

class UtilInternet {
public:
    // Opens the provider's connection: non-zero when open, 0 when not connected. The texts are
    // what the library shows while it connects; the status word and the proxy data are the
    // library's (the status word is set to 0 here).
    static int EtablirConnexionFournisseur(TWindow* parent, const char* texte1, const char* texte2, const char* texte3,
                                           const char* texte4, const char* texte5, int* statut, void* proxy,
                                           int option);
    // Closes the provider's connection, when one is open.
    static void CouperConnexionFournisseur();

    // 1 when the link to the remote services is configured in tele.ini (folder of the setup key
    // "PathPreservedFiles="): the section that "CHOIX" of "TELEC_AUTO" names
    // ("TELEC_AUTO_FOURNISSEUR" or "TELEC_AUTO_ROUTEUR") has a "NUMERO"; 0 otherwise.
    static int IsConfigured();
    // 1 when the link is the provider's ("CHOIX" of "TELEC_AUTO" is "FOURNISSEUR").
    static int IsProvider();
    // 1 when the tool's line is ISDN ("INTERFACE" of "TELE_ASSISTANCE" is "RNIS").
    static int IsRNIS();
    // Shows the link's settings (kind 0 first configuration, 1 from the connection screen) and
    // answers the key that closed the screen: Enter (13), F1 (112) or F7 (118); 27 when the
    // message loops end first.
    static int DisplayEcransConfigInternet(int kind, const std::string& title, const std::string& subtitle);
    // The tool type of the setup ("TypeOutil=", default "TESK2000").
    static void getTypeOutil(std::string& type);
    // The remote update of the tool, on its own platform ("KAVO") or elsewhere: 1 when the update
    // is ready and the program must end, 0 otherwise. Service "MAJ_DISTANCE": a refusal shows the
    // server's error in words (its text from the engine database), a failure that the server
    // could not be reached; the key that closes that screen goes to `key` (0 on success).
    static int DoMajDist(TWindow* parent, const std::string& title, const std::string& subtitle,
                         const std::string& client, const std::string& serial, int* key);
    static int DoNotMakeMajDist(TWindow* parent, const std::string& title, const std::string& subtitle,
                                const std::string& client, const std::string& serial, int* key);

    // Installs a connection of the caller (not owned); null puts back the offline one.
    static void SetConnexion(ProviderConnection* connexion);

    // Quality sheets: marks sheet `numero` to be sent with the next sending.
    static void SetFicheMarquer(int numero);
    // Sends the marked sheets in one e-mail (mode 1) to the addresses of the setup key
    // "DestinataireFicheQualite=" (separated by ";"), through the account of tele.ini. `resultat`
    // is 1 only when the server accepted the mail; the sheets sent are then marked sent and no
    // longer marked to be sent. A failure is told to the technician, saying what failed; the
    // sheets stay marked to be sent again (a failure once the sheets went whole, before the
    // server's answer, says that the server may hold them and that a new send may deliver them
    // twice). The send runs under a screen that says so, whose F1 and
    // F7 stop it. Answers the key: 13, the F1 or F7 that stopped the send, or 27 when the
    // program's end stopped it (the sheets then stay to be sent, and nothing is told). The sender
    // is the setup key of kMailSenderSetting (remote/mail.h), else the account's login; without an
    // address the send fails before anything goes. `envoyees`, when given, receives the number of sheets sent.
    static int Send_Email_FicheQualite(int mode, int& resultat, const std::string& title, const std::string& subtitle,
                                       int* envoyees = nullptr);

    // Sends an assistance request of that kind through the account of tele.ini, from the sender
    // the quality sheets go from (eErreurExpediteur without one): To the platform's
    // address, Cc its second address, the fields in a plain-text body, the zip of the
    // attachments. `error` is 0 when the server accepted the mail, the transfer's code when it
    // failed, or one of eErreurEnvoiAssistance when the mail could not leave; `why` (when given)
    // gets what failed in the technician's words, empty when sent. The send runs under a screen
    // that says so; the program's end stops it (eErreurEnvoiArrete). A request that went whole
    // without the server's answer to it is eErreurNonConfirme, `why` saying that the server may
    // hold it (whether the send failed or the program's end stopped it). Answers 1 when sent, 0
    // otherwise.
    static int Send_Email_Trace(const InfoMailAssistance& mail, int kind, uint32_t& error, std::string* why = nullptr);
};

// The full form of a short server mnemonic. No table of full mnemonics is known here: every
// mnemonic transcodes to the empty text.
class transcodMnemo {
public:
    void transcodShortMnemo(const std::string& mnemo);
    const std::string& getFullMnemo() const { return m_sFullMnemo; }

private:
    std::string m_sFullMnemo;
};

#include "remote/tlchveh.h"
