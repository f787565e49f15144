#include "remote/farlink.h"

#include "runtime/debug.h"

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
ProviderConnection* g_connexion = &g_offline;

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

void EcrirePhotoChamp(T_PHOTO_INFO& photo, PhotoChamp champ, const std::string& texte) {
    CopyCut(reinterpret_cast<char*>(photo.donnees + champ.offset), champ.taille, texte);
}

std::string LirePhotoChamp(const T_PHOTO_INFO& photo, PhotoChamp champ) {
    const char* debut = reinterpret_cast<const char*>(photo.donnees + champ.offset);
    const void* zero = std::memchr(debut, 0, champ.taille);
    return std::string(debut, zero ? static_cast<const char*>(zero) - debut : champ.taille);
}

int UtilInternet::EtablirConnexionFournisseur(TWindow*, const char*, const char*, const char*, const char* texte4,
                                              const char*, int* statut, void*, int) {
    if (statut) *statut = 0;
    return g_connexion->Open(texte4 ? texte4 : "");
}

void UtilInternet::CouperConnexionFournisseur() { g_connexion->Close(); }

void UtilInternet::SetConnexion(ProviderConnection* connexion) { g_connexion = connexion ? connexion : &g_offline; }
