/*
 * Fills the binary download records of the two makers from an INI file and passes the results of a
 * download to one shared service. Both getInfos work in the same order: zero the record, copy the
 * prepared values, then let the simulated services replace file names. executeLocalPart2 and Ack
 * go through g_service, which SetService exchanges for both makers at once. The records are plain
 * bytes, so fields are reached by offset and size.
 */
#include "remote/tlchveh.h"

#include "remote/stcsimu.h"
#include "runtime/debug.h"
#include "runtime/profile.h"
#include "runtime/setup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The search stops at the given size, so a field filled to its last byte without a NUL still gives
// a bounded text.
std::string Texte(const char* text, size_t size) {
    const void* zero = std::memchr(text, 0, size);
    return std::string(text, zero ? static_cast<const char*>(zero) - text : size);
}

// Nothing reaches the maker's download services from here.
class ServiceHorsDePortee : public ServiceTelechargementVeh {
public:
    void TransactionLocale(const std::string& constructeur, const std::string& donnees) override {
        DebugStream::acqFlux("Farlink").Format("%s: local download kept (%s), no server can be reached\n",
                                               constructeur.c_str(), donnees.c_str());
    }
    void Acquitter(const std::string& constructeur, const T_ACK_INFO& ack) override {
        // A zero status is printed as a blank, which keeps a NUL out of the line.
        DebugStream::acqFlux("Farlink").Format("%s: acknowledgement %s %c '%s', no server can be reached\n",
                                               constructeur.c_str(), Texte(ack.code, sizeof ack.code).c_str(),
                                               ack.statut ? ack.statut : ' ',
                                               Texte(ack.commentaire, sizeof ack.commentaire).c_str());
    }
};

ServiceHorsDePortee g_horsDePortee;
// Not null at any time, since SetService replaces null with the built-in service; the calls below
// rely on this and do not test it.
ServiceTelechargementVeh* g_service = &g_horsDePortee;

// The prepared downloads of the service.
std::string FichierPreparation() {
    std::string dossier;
    LoadSetupPath("PathStcApiData=", "C:\\", dossier);
    return dossier + "TLCHPREP.INI";
}

// The buffer holds 255 characters and the NUL, the same as a 256-byte file name field; a longer
// value is cut here.
std::string Lire(const std::string& fichier, const char* section, const char* cle) {
    char valeur[256];
    GetPrivateProfileStringA(section, cle, "", valeur, sizeof valeur, fichier.c_str());
    return valeur;
}

// A file named by the simulated remote services, when given there.
void NomSimule(uint8_t* record, ChampTexte champ, const char* cle) {
    if (!StcSimu::ModeCommunication()) return;
    // The default "\x01" stands for a missing key, so that the prepared name is then left as it
    // is.
    const std::string nom = StcSimu::Texte(cle, "\x01");
    if (nom != "\x01") EcrireChampTexte(record, champ, nom);
}

// Texts other than exactly "1" or "2" give 0, the unknown state, so the casts in getInfos only
// yield declared enum values.
int Etat(const std::string& texte) {
    const std::string t = texte;
    if (t == "1") return 1;
    if (t == "2") return 2;
    return 0;
}

} // namespace

void EcrireChampTexte(uint8_t* record, ChampTexte champ, const std::string& texte) {
    // One byte is kept for the NUL: a field of 11 bytes takes 10 characters of a longer text. The
    // size must be at least 1, as 0 - 1 would wrap around.
    const size_t n = std::min(texte.size(), champ.taille - 1);
    std::memcpy(record + champ.offset, texte.data(), n);
    std::memset(record + champ.offset + n, 0, champ.taille - n);
}

std::string LireChampTexte(const uint8_t* record, ChampTexte champ) {
    return Texte(reinterpret_cast<const char*>(record + champ.offset), champ.taille);
}

int16_t LireDrapeauV7V8(const stFDTV7V8& record) {
    // Built byte by byte because the flag sits at an odd offset: 0x34 then 0x12 gives 0x1234, and
    // two 0xFF give -1.
    return static_cast<int16_t>(static_cast<uint16_t>(record.octets[kV7V8Drapeau]) |
                                static_cast<uint16_t>(record.octets[kV7V8Drapeau + 1]) << 8);
}

void EcrireDrapeauV7V8(stFDTV7V8& record, int16_t drapeau) {
    // The unsigned copy makes the split plain for negative flags: -2 is 0xFFFE, stored as 0xFE
    // then 0xFF.
    const auto v = static_cast<uint16_t>(drapeau);
    record.octets[kV7V8Drapeau] = static_cast<uint8_t>(v & 0xFF);
    record.octets[kV7V8Drapeau + 1] = static_cast<uint8_t>(v >> 8);
}

// Only the pointer is kept, so the caller's service must live until another one, or null, is
// installed.
void CTlchFIAT::SetService(ServiceTelechargementVeh* service) { g_service = service ? service : &g_horsDePortee; }

int CTlchFIAT::getInfos(stFileDataTlchFIAT& record, eCalculoStateTlchFIAT& etat, int item) const {
    std::memset(record.octets, 0, sizeof record.octets);
    etat = eFiatUnknow;
    (void)item;
    const std::string f = FichierPreparation();
    etat = static_cast<eCalculoStateTlchFIAT>(Etat(Lire(f, "FIAT", "ETAT")));
    EcrireChampTexte(record.octets, kFiatPrm, Lire(f, "FIAT", "PRM"));
    EcrireChampTexte(record.octets, kFiatBin, Lire(f, "FIAT", "BIN"));
    EcrireChampTexte(record.octets, kFiatIdx, Lire(f, "FIAT", "IDX"));
    // These come after the prepared names because a simulated name has to win over them.
    NomSimule(record.octets, kFiatPrm, "INFOS_FIAT_PRM");
    NomSimule(record.octets, kFiatBin, "INFOS_FIAT_BIN");
    NomSimule(record.octets, kFiatIdx, "INFOS_FIAT_IDX");
    return 1;
}

int CTlchFIAT::executeLocalPart2(const std::string& logiciel, const std::string& versionLogiciel,
                                 const std::string& prm, const std::string& bin) {
    g_service->TransactionLocale("FIAT", logiciel + "|" + versionLogiciel + "|" + prm + "|" + bin);
    return 1;
}

int CTlchFIAT::Ack(const T_ACK_INFO* ack) {
    if (!ack) return 0;
    g_service->Acquitter("FIAT", *ack);
    return 1;
}

int CTlchV7V8::getInfos(stFDTV7V8& record, eCalculoStateTlchV7V8& etat, int item) const {
    std::memset(record.octets, 0, sizeof record.octets);
    etat = eUnknow;
    (void)item;
    const std::string f = FichierPreparation();
    etat = static_cast<eCalculoStateTlchV7V8>(Etat(Lire(f, "MMC", "ETAT")));
    EcrireChampTexte(record.octets, kV7V8Swil1, Lire(f, "MMC", "SWIL1"));
    EcrireChampTexte(record.octets, kV7V8CleSwil1, Lire(f, "MMC", "CLE_SWIL1"));
    EcrireChampTexte(record.octets, kV7V8Swil2, Lire(f, "MMC", "SWIL2"));
    EcrireChampTexte(record.octets, kV7V8CleSwil2, Lire(f, "MMC", "CLE_SWIL2"));
    EcrireChampTexte(record.octets, kV7V8Code, Lire(f, "MMC", "CODE"));
    EcrireChampTexte(record.octets, kV7V8CleCode, Lire(f, "MMC", "CLE_CODE"));
    // A missing or non-numeric flag reads as 0; the value is narrowed to 16 bits, so "65535" is
    // stored as -1.
    EcrireDrapeauV7V8(record, static_cast<int16_t>(std::strtol(Lire(f, "MMC", "DRAPEAU").c_str(), nullptr, 10)));
    // Only the three file names can be replaced; their keys, the flag and the state stay those of
    // the prepared download.
    NomSimule(record.octets, kV7V8Swil1, "INFOS_V7V8_1");
    NomSimule(record.octets, kV7V8Swil2, "INFOS_V7V8_2");
    NomSimule(record.octets, kV7V8Code, "INFOS_V7V8_3");
    return 1;
}

int CTlchV7V8::executeLocalPart2(const std::string& refSoft) {
    g_service->TransactionLocale("MMC", refSoft);
    return 1;
}

int CTlchV7V8::Ack(const T_ACK_INFO* ack) {
    if (!ack) return 0;
    g_service->Acquitter("MMC", *ack);
    return 1;
}
