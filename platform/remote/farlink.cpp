/*
 * Routes connection and coding calls through two replaceable pointers, which start on local
 * objects that only log or do nothing. Callers fill fixed-size acknowledgement and photo records
 * with the helpers here, then hand them to Ack, which passes them to the current coding service,
 * or to an AckPhoto method, which keeps copies in its object. The two pointers are shared by the
 * whole process, so installing a replacement affects all later calls. Setup lookups for tele.ini
 * and the coding-file folder are read again at each call.
 */
#include "remote/farlink.h"

#include "runtime/debug.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"

#include <algorithm>
#include <cstring>

namespace {

// Nothing reaches the maker's servers from here.
class Offline : public ProviderConnection {
public:
    int Open(const std::string&) override {
        DebugStream::acqFlux("Farlink") << "No provider connection available: not connected\n";
        return 0;
    }
    void Close() override {}
};

Offline g_offline;
// Never null, as SetConnexion turns null into g_offline; the calls through it therefore need no
// test.
ProviderConnection* g_connexion = &g_offline;

// Nothing reaches the maker's coding service from here either.
class ServiceHorsDePortee : public ServiceTelecodage {
public:
    void TransactionLocale() override {
        DebugStream::acqFlux("Farlink") << "CTlcdV7V8: local transaction kept, no server can be reached\n";
    }
    void Acquitter(const T_ACK_INFO& ack) override {
        // One byte longer than the field and zeroed, so the text given to %s ends even if the
        // record's seven bytes hold no NUL.
        char code[sizeof ack.code + 1] = {};
        char commentaire[sizeof ack.commentaire + 1] = {};
        std::memcpy(code, ack.code, sizeof ack.code);
        std::memcpy(commentaire, ack.commentaire, sizeof ack.commentaire);
        DebugStream::acqFlux("Farlink").Format("CTlcdV7V8: acknowledgement %s %c '%s', no server can be reached\n",
                                               code, ack.statut ? ack.statut : ' ', commentaire);
    }
    void Fermer() override {}
};

ServiceHorsDePortee g_horsDePortee;
ServiceTelecodage* g_serviceTelecodage = &g_horsDePortee;

// Needs a size of at least 1, because size - 1 would wrap at 0. At least one NUL is always
// written: "ABCDEFGH" into 7 bytes gives "ABCDEF" and a NUL. Zeroing the rest also removes any
// longer text left from before.
void CopyCut(char* out, size_t size, const std::string& text) {
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    std::memset(out + n, 0, size - n);
}

} // namespace

void RemplirAckInfo(T_ACK_INFO& ack, const std::string& code, char statut, const std::string& commentaire) {
    CopyCut(ack.code, sizeof ack.code, code);
    ack.statut = statut;
    CopyCut(ack.commentaire, sizeof ack.commentaire, commentaire);
}

// The offset and size are used unchecked, so the field must lie inside the 44 bytes. With
// kPhotoRefSoft, ten characters at most go to bytes 19 to 28 and byte 29 stays zero.
void EcrirePhotoChamp(T_PHOTO_INFO& photo, PhotoChamp champ, const std::string& texte) {
    CopyCut(reinterpret_cast<char*>(photo.donnees + champ.offset), champ.taille, texte);
}

std::string LirePhotoChamp(const T_PHOTO_INFO& photo, PhotoChamp champ) {
    const char* debut = reinterpret_cast<const char*>(photo.donnees + champ.offset);
    // The search stops at the field's end; a field without a NUL is returned at its full size, so
    // the next field is never read.
    const void* zero = std::memchr(debut, 0, champ.taille);
    return std::string(debut, zero ? static_cast<const char*>(zero) - debut : champ.taille);
}

int UtilInternet::EtablirConnexionFournisseur(TWindow*, const char*, const char*, const char*, const char* texte4,
                                              const char*, int* statut, void*, int) {
    if (statut) *statut = 0;
    // Only texte4 reaches the connection. Null becomes an empty text, since a std::string cannot
    // be built from a null pointer.
    return g_connexion->Open(texte4 ? texte4 : "");
}

void UtilInternet::CouperConnexionFournisseur() { g_connexion->Close(); }

// The object is not owned: it must outlive its use here, or be replaced by passing null before it
// is destroyed.
void UtilInternet::SetConnexion(ProviderConnection* connexion) { g_connexion = connexion ? connexion : &g_offline; }

int UtilInternet::IsConfigured() {
    std::string folder;
    LoadSetupPath("PathPreservedFiles=", "", folder);
    const std::string file = folder + "tele.ini";
    char choice[64] = {};
    GetPrivateProfileStringA("TELEC_AUTO", "CHOIX", "", choice, sizeof choice, file.c_str());
    const char* section = nullptr;
    if (rt::EqualNoCase(choice, "FOURNISSEUR"))
        section = "TELEC_AUTO_FOURNISSEUR";
    else if (rt::EqualNoCase(choice, "ROUTEUR"))
        section = "TELEC_AUTO_ROUTEUR";
    // A missing or unknown CHOIX ends here, before any NUMERO is read.
    if (!section) return 0;
    char number[128] = {};
    GetPrivateProfileStringA(section, "NUMERO", "", number, sizeof number, file.c_str());
    // Only the presence of a first character counts; the number's form is not checked.
    return number[0] ? 1 : 0;
}
std::string CTlcdV7V8::DossierKon() {
    std::string dossier;
    LoadSetupPath("PathFichierKon=", "DATA\\KON\\", dossier);
    return dossier;
}

int CTlcdV7V8::getInfos(std::string& info, int item) const {
    // Cleared first, so an unknown item leaves no old text behind.
    info.clear();
    if (item == 0) {
        info = m_sInfos;
        return 1;
    }
    if (item != 1) return 0;
    if (!m_strFichierKon.empty()) {
        info = DossierKon();
        // Adds a separator only where one is lacking: DATA\KON and A.KON give DATA\KON\A.KON. The
        // empty test must come first, as back() on an empty string is undefined.
        if (!info.empty() && info.back() != '\\' && info.back() != '/') info += '\\';
        info += m_strFichierKon;
    }
    return 1;
}

int CTlcdV7V8::performLocalTransactionPart2() {
    g_serviceTelecodage->TransactionLocale();
    return 1;
}

// The 1 says only that a record was handed over; Acquitter returns nothing that could report a
// failure.
int CTlcdV7V8::Ack(const T_ACK_INFO* ack) {
    if (!ack) return 0;
    g_serviceTelecodage->Acquitter(*ack);
    return 1;
}

int CTlcdV7V8::closeObject() {
    g_serviceTelecodage->Fermer();
    return 1;
}

void CTlcdV7V8::SetService(ServiceTelecodage* service) { g_serviceTelecodage = service ? service : &g_horsDePortee; }

// Counts each call, even one with null records. Null overwrites the earlier record with zeros, so
// the getters never show data from a previous call.
void GdCHandle::AckPhoto(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo) {
    ++m_iAcks;
    m_Ack = ack ? *ack : T_ACK_INFO{};
    m_Photo = photo ? *photo : T_PHOTO_INFO{};
    // The precision in %.7s keeps the read inside code when it holds no NUL.
    DebugStream::acqFlux("Farlink").Format("GdCHandle::AckPhoto: %.7s %c\n", m_Ack.code,
                                           m_Ack.statut ? m_Ack.statut : '-');
}

// The two flags tell an absent record from one that was given full of zeros.
AckEnvoye CopieAck(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo) {
    AckEnvoye envoye;
    if (ack) {
        envoye.ack = *ack;
        envoye.avecAck = true;
    }
    if (photo) {
        envoye.photo = *photo;
        envoye.avecPhoto = true;
    }
    return envoye;
}

// Appends, so m_Acks keeps the acknowledgements in call order, where GdCHandle keeps only the
// last.
void TelecodageAutoMnemoFinder::AckPhoto(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo) {
    m_Acks.push_back(CopieAck(ack, photo));
}

void CTeledistribution::AckPhoto(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo) {
    m_Acks.push_back(CopieAck(ack, photo));
}

void CDisplayCalcViergeProcess::AckPhoto(const T_ACK_INFO* ack, const T_PHOTO_INFO* photo) {
    m_Acks.push_back(CopieAck(ack, photo));
}


void transcodMnemo::transcodShortMnemo(const std::string&) { m_sFullMnemo.clear(); }
