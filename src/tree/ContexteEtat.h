#pragma once
// One element of the diagnosis context: a snapshot of what the diagnosis knows about the vehicle
// (commercial type, DAM serial number, the descriptor lists gathered by the cells, country,
// internal name, coding and download results, remote faults). A cell that learns something
// pushes a new element built from the current top; stepping back pops it.
#include "base/Bounds.h"
#include "base/ListString.h"

#include <cstdint>
#include <string>

class ContexteEtat {
public:
    // Element types.
    enum {
        TYPE_VEHICULE = 0,
        SERIAL_NUMBER = 1,
        MINE_DESCRS = 2,
        CHARGE = 3,
        FLASH_ZI = 4,
        CHOIX_PAYS = 5,
        ZI = 6,
        PVN = 7,
        INVALIDE = 8,
        AUCUNE = 9,
        GOSUB = 10,
        FONCTION = 11,
        IDENTIFICATION = 12,
        TLCDG_AUTO_RESULT = 13,
        TLCHGT_RESULT = 14,
        REPRISE_PVN = 15,
        // A fresh or copied element, until its creator sets the type.
        NOT_SET = 16
    };

    // A fresh element: type 16, "NON_MUX" as its only identified system, everything else empty.
    ContexteEtat();
    // The same, with one more identified system after "NON_MUX".
    explicit ContexteEtat(const std::string& systeme);
    // Copies every field but the type, which becomes 16; the lists are copied string by string.
    ContexteEtat(const ContexteEtat& other);
    ContexteEtat& operator=(const ContexteEtat& other);

    int32_t GetEltType() const { return m_iEltType; }
    void SetEltType(int32_t type) { m_iEltType = type; }
    // The printed name of the type ("<INVALIDE!!!>" for 8, 13, 14 and any type outside 0..15).
    const char* GetEltTypeName() const;

    // Stores the type and the 16-way socket flag, and clears DAMPresent.
    void SetTypeCommercial(const std::string& type, int32_t voies16);
    const std::string& GetTypeCommercial(int32_t& voies16) const {
        voies16 = m_b16Voies;
        return m_sTypeCommercial;
    }
    const std::string& GetTypeCommercial() const { return m_sTypeCommercial; }
    void Set16Voies(int32_t voies16) { m_b16Voies = voies16; }
    int32_t Get16Voies() const { return m_b16Voies; }

    // Stores the serial number and sets DAMPresent.
    void SetSerialNumber(const SerialNumber& number);
    const SerialNumber& GetSerialNumber() const { return m_SerialNumber; }
    int32_t IsDAMPresent() const { return m_bDAMPresent; }
    void SetDAMPresent(int32_t present) { m_bDAMPresent = present; }

    void SetMin(const StringArray& descrs) { m_Min = descrs; }
    SetOfDescrs& GetMin() { return m_Min; }
    const SetOfDescrs& GetMin() const { return m_Min; }
    void SetCharge(const StringArray& descrs) { m_Charge = descrs; }
    SetOfDescrs& GetCharge() { return m_Charge; }
    const SetOfDescrs& GetCharge() const { return m_Charge; }
    void SetFlash(const StringArray& descrs) { m_Flash = descrs; }
    SetOfDescrs& GetFlash() { return m_Flash; }
    const SetOfDescrs& GetFlash() const { return m_Flash; }

    void SetPays(const std::string& pays) { m_sPays = pays; }
    const std::string& GetPays() const { return m_sPays; }
    void SetNomInterne(const std::string& nom) { m_sNomInterne = nom; }
    const std::string& GetNomInterne() const { return m_sNomInterne; }

    // Replaces Zi by the descriptors and DefautsDistants by the lines of the fault list.
    void SetZi(const StringArray& descrs, const ListString& defautsDistants);
    SetOfDescrs& GetZi() { return m_Zi; }
    const SetOfDescrs& GetZi() const { return m_Zi; }
    void SetPvn(const StringArray& descrs) { m_Pvn = descrs; }
    SetOfDescrs& GetPvn() { return m_Pvn; }
    const SetOfDescrs& GetPvn() const { return m_Pvn; }
    void SetReprisePvn(const StringArray& descrs) { m_ReprisePvn = descrs; }
    SetOfDescrs& GetReprisePvn() { return m_ReprisePvn; }
    const SetOfDescrs& GetReprisePvn() const { return m_ReprisePvn; }

    void SetTlcdgAutoResult(const std::string& result) { m_sTlcdgAutoResult = result; }
    const std::string& GetTlcdgAutoResult() const { return m_sTlcdgAutoResult; }
    void SetTlchgtResult(const std::string& result) { m_sTlchgtResult = result; }
    const std::string& GetTlchgtResult() const { return m_sTlchgtResult; }

    void SetFonction(const StringArray& descrs) { m_Fonction = descrs; }
    SetOfDescrs& GetFonction() { return m_Fonction; }
    const SetOfDescrs& GetFonction() const { return m_Fonction; }

    void SetIdentification(const StringArray& systemes, const StringArray& options, const std::string& moteur,
                           const std::string& nomInterne);
    void SetIdentification(const StringArray& systemes, const StringArray& options, const std::string& moteur);
    void SetIdentificationSystemes(const StringArray& descrs) { m_IdentificationSystemes = descrs; }
    SetOfDescrs& GetIdentificationSystemes() { return m_IdentificationSystemes; }
    const SetOfDescrs& GetIdentificationSystemes() const { return m_IdentificationSystemes; }
    void SetIdentificationOptions(const StringArray& descrs) { m_IdentificationOptions = descrs; }
    SetOfDescrs& GetIdentificationOptions() { return m_IdentificationOptions; }
    const SetOfDescrs& GetIdentificationOptions() const { return m_IdentificationOptions; }
    void SetIdentificationMoteur(const std::string& moteur) { m_sIdentificationMoteur = moteur; }
    std::string& GetIdentificationMoteur() { return m_sIdentificationMoteur; }
    const std::string& GetIdentificationMoteur() const { return m_sIdentificationMoteur; }

    void SetDefautsDistants(const StringArray& lines) { m_DefautsDistants = lines; }
    SetOfDescrs& GetDefautsDistants() { return m_DefautsDistants; }
    const SetOfDescrs& GetDefautsDistants() const { return m_DefautsDistants; }

private:
    int32_t m_iEltType = NOT_SET;
    std::string m_sTypeCommercial;
    int32_t m_b16Voies = 0;
    SerialNumber m_SerialNumber{0};
    SetOfDescrs m_Min;
    SetOfDescrs m_Charge;
    SetOfDescrs m_Flash;
    std::string m_sPays;
    std::string m_sNomInterne;
    SetOfDescrs m_Zi;
    SetOfDescrs m_Pvn;
    SetOfDescrs m_ReprisePvn;
    std::string m_sTlcdgAutoResult;
    std::string m_sTlchgtResult;
    SetOfDescrs m_Fonction;
    SetOfDescrs m_IdentificationSystemes;
    SetOfDescrs m_IdentificationOptions;
    std::string m_sIdentificationMoteur;
    SetOfDescrs m_DefautsDistants;
    int32_t m_bDAMPresent = 0;
};
