#pragma once
// The remote-services library: the records that go back to the maker's server, the service
// objects of the remote operations, and the provider's internet connection. The maker's servers
// are out of reach here: the connection answers "not connected" unless a test installs a
// connection of its own, and the service objects hold nothing.
#include <cstddef>
#include <cstdint>
#include <string>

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
class TelecodageAutoMnemoFinder {
public:
    virtual ~TelecodageAutoMnemoFinder() = default;
};
class CTeledistribution {
public:
    virtual ~CTeledistribution() = default;
};
// Compatibility management: holds a handle on the server's session until releaseGdCHandle.
class GdCHandler {
public:
    virtual ~GdCHandler() = default;
    virtual void releaseGdCHandle() { m_bHandle = false; }
    bool HasHandle() const { return m_bHandle; }

protected:
    bool m_bHandle = true;
};
class CDisplayCalcViergeProcess {
public:
    virtual ~CDisplayCalcViergeProcess() = default;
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
// the coding's result.
class CTlcdV7V8 {
public:
    virtual ~CTlcdV7V8() = default;

    // The coding-file folder of the setup.
    static std::string DossierKon();
    // The coding file as the service names it (a name in the coding-file folder); empty: none.
    void setFichierKon(const std::string& nom) { m_strFichierKon = nom; }
    // Item 1: the coding file's path, the folder followed by the name (empty when there is none).
    // 1 for a known item, 0 otherwise (the text is then emptied).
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
};

// The way out to the provider. The default one cannot connect; a test installs its own.
class ProviderConnection {
public:
    virtual ~ProviderConnection() = default;
    // Non-zero when the connection is open.
    virtual int Open(const std::string& message) = 0;
    virtual void Close() = 0;
};

class TWindow;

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

    // Installs a connection of the caller (not owned); null puts back the offline one.
    static void SetConnexion(ProviderConnection* connexion);

    // Quality sheets: marks sheet `numero` to be sent with the next sending.
    static void SetFicheMarquer(int numero);
    // Sends the marked sheets in one e-mail (mode 1) to the addresses of the setup key
    // "DestinataireFicheQualite=" (separated by ";"), through the account of tele.ini. `resultat`
    // is 1 only when the server accepted the mail; the sheets sent are then marked sent and no
    // longer marked to be sent. A failure is told to the technician. Answers the key (13).
    static int Send_Email_FicheQualite(int mode, int& resultat, const std::string& title, const std::string& subtitle);
};

#include "remote/tlchveh.h"
