#pragma once
// The remote-services library's vehicle download objects of the FIAT and MMC makers: the download
// the service prepared (which files, whether the ECU is up to date), the end of a download prepared
// without network, and the acknowledgement of its result. The maker's servers are out of reach: the
// prepared download comes from "TLCHPREP.INI" in the folder of the setup key "PathStcApiData=", and
// what is handed back goes to a service that only writes it to the debug stream unless a test
// installs its own.
#include "remote/farlink.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A NUL-ended text field of a binary record: offset and size (the text holds size - 1 characters).
struct ChampTexte {
    size_t offset;
    size_t taille;
};
// Writes a text into a field: cut to what the field holds, the rest of the field zeroed.
void EcrireChampTexte(uint8_t* record, ChampTexte champ, const std::string& texte);
// The text of a field, up to its first NUL and never beyond the field.
std::string LireChampTexte(const uint8_t* record, ChampTexte champ);

// The files of a FIAT download (768 bytes): PRM, BIN and index file names.
struct stFileDataTlchFIAT {
    uint8_t octets[768];
};
static_assert(sizeof(stFileDataTlchFIAT) == 768, "the FIAT download record is 768 bytes");
inline constexpr ChampTexte kFiatPrm{0, 256};
inline constexpr ChampTexte kFiatBin{256, 256};
inline constexpr ChampTexte kFiatIdx{512, 256};
static_assert(kFiatIdx.offset + kFiatIdx.taille == sizeof(stFileDataTlchFIAT));

enum eCalculoStateTlchFIAT { eFiatUnknow = 0, eFiatUpToDate = 1, eFiatToUpdate = 2 };

// The files of an MMC download (825 bytes): bytes 0 to 21 belong to the library; SWIL1, SWIL2 and
// CODE file names, each followed by its key; a 16-bit little-endian flag at 823.
struct stFDTV7V8 {
    uint8_t octets[825];
};
static_assert(sizeof(stFDTV7V8) == 825, "the MMC download record is 825 bytes");
inline constexpr ChampTexte kV7V8Swil1{22, 256};
inline constexpr ChampTexte kV7V8CleSwil1{278, 11};
inline constexpr ChampTexte kV7V8Swil2{289, 256};
inline constexpr ChampTexte kV7V8CleSwil2{545, 11};
inline constexpr ChampTexte kV7V8Code{556, 256};
inline constexpr ChampTexte kV7V8CleCode{812, 11};
inline constexpr size_t kV7V8Drapeau = 823;
static_assert(kV7V8CleCode.offset + kV7V8CleCode.taille == kV7V8Drapeau);
static_assert(kV7V8Drapeau + 2 == sizeof(stFDTV7V8));
int16_t LireDrapeauV7V8(const stFDTV7V8& record);
void EcrireDrapeauV7V8(stFDTV7V8& record, int16_t drapeau);

enum eCalculoStateTlchV7V8 { eUnknow = 0, eUpToDate = 1, eToUpdate = 2 };

// What a vehicle download hands back to the maker's service.
class ServiceTelechargementVeh {
public:
    virtual ~ServiceTelechargementVeh() = default;
    // The end of a download prepared without network: the maker ("FIAT" or "MMC") and its data,
    // separated by "|".
    virtual void TransactionLocale(const std::string& constructeur, const std::string& donnees) = 0;
    // The acknowledgement of a download's result.
    virtual void Acquitter(const std::string& constructeur, const T_ACK_INFO& ack) = 0;
};

// The FIAT download object. The remote-access screen prepares it (with the server, or without
// network) and the vehicle download reads the prepared files from it.
class CTlchFIAT : public CTelechargement {
public:
    CTlchFIAT() = default;
    CTlchFIAT(const std::string& vehicle, const std::string& ecu, const std::string& family);
    virtual ~CTlchFIAT() = default;
    void setGraphicData(const std::string& title, const std::string& subtitle);
    void setInfosCalculo(const std::string& iso, const std::string& refHard, const std::string& versionHard,
                         const std::string& refSoft, const std::string& versionSoft, const std::string& homologation);
    // Service "TCHGT_CALC_DISTANCE_REFONTE_FIAT": 1 success, other values failure.
    int executeConnected(const std::string& vin);
    // The part without network: 1.
    int executeLocalPart1(const std::string& vin);
    const std::string& getError() const { return m_oReponse.erreur; }
    int getKey() const { return m_oReponse.touche; }

    // Clears the record and fills it with the prepared download (section "FIAT" of TLCHPREP.INI:
    // "ETAT", "PRM", "BIN", "IDX"; in simulated mode the keys "INFOS_FIAT_PRM=", "INFOS_FIAT_BIN=",
    // "INFOS_FIAT_IDX=" of the simulated remote services, when given, name the files). 1.
    int getInfos(stFileDataTlchFIAT& record, eCalculoStateTlchFIAT& etat, int item) const;
    // The end of a download prepared without network. 1.
    int executeLocalPart2(const std::string& logiciel, const std::string& versionLogiciel, const std::string& prm,
                          const std::string& bin);
    // Acknowledges the result with the record: 1, or 0 without record.
    int Ack(const T_ACK_INFO* ack);

    // Installs a service of the caller (not owned) for both makers; null puts back the unreachable one.
    static void SetService(ServiceTelechargementVeh* service);

private:
    StcReponse m_oReponse;
    EntetesService m_oEntetes;
};

// The MMC download object, prepared and read as the FIAT one.
class CTlchV7V8 : public CTelechargement {
public:
    CTlchV7V8() = default;
    CTlchV7V8(const std::string& vehicle, const std::string& ecu, const std::string& family);
    virtual ~CTlchV7V8() = default;
    void setGraphicData(const std::string& title, const std::string& subtitle);
    void setInfosCalculo(const std::string& partNumber);
    // Service "TCHGT_CALC_DISTANCE_REFONTE_MMC": 1 success, other values failure.
    int executeConnected(const std::string& vin);
    // The part without network: 1.
    int executeLocalPart1(const std::string& vin);
    const std::string& getError() const { return m_oReponse.erreur; }
    int getKey() const { return m_oReponse.touche; }

    // Clears the record and fills it with the prepared download (section "MMC" of TLCHPREP.INI:
    // "ETAT", "SWIL1", "CLE_SWIL1", "SWIL2", "CLE_SWIL2", "CODE", "CLE_CODE", "DRAPEAU"; in simulated
    // mode the keys "INFOS_V7V8_1=" to "INFOS_V7V8_3=" of the simulated remote services, when given,
    // name the SWIL1, SWIL2 and CODE files). 1.
    int getInfos(stFDTV7V8& record, eCalculoStateTlchV7V8& etat, int item) const;
    // The end of a download prepared without network, with the software reference read after it. 1.
    int executeLocalPart2(const std::string& refSoft);
    // Acknowledges the result with the record: 1, or 0 without record.
    int Ack(const T_ACK_INFO* ack);

private:
    StcReponse m_oReponse;
    EntetesService m_oEntetes;
};
