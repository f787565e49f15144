#pragma once
// The fault-reading automata: the director makes the automaton of a read type (standard,
// complete, global test, new-vehicle preparation); the automaton asks the ECU how it codes its
// faults, fetches them, turns ECU codes into P-codes, labels them, gives them their status,
// filters them through the fault database and answers one StatusDoubleListe.
#include "cards/LibelleAbsolu.h"
#include "db/fault_filter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CalculoFlaws;
class CodeDefault;
class LibelleDefaut;
class StatusDoubleListe;

// Read types of the fault-reading request.
enum eTypeLectDef {
    LECT_DEF_STANDARD = 1, // 0 too
    LECT_DEF_COMPLETE = 2,
    LECT_DEF_TG = 3,
    LECT_DEF_PVN = 4,
};

// One record of a "LECTDEF" result frame.
struct EnregistrementLectDef {
    std::string m_sCodeMethode;     // two characters
    std::string m_sCaracterisation; // one character
    std::string m_sCodeECU;         // four upper-case hex digits (ECU-code codifications only)
    uint8_t m_iStatut = 0;          // 1 permanent, 2 intermittent
    uint8_t m_iLocalisation = 0;    // 1 local, 2 remote
};

// Decodes a "LECTDEF" frame of `taille` bytes: N records (signed first byte) of K associated-
// variable bytes each (signed second byte), with the ECU code, status and localisation for the
// ECU-code codifications. Only records that lie wholly inside the frame are decoded (a count that
// overruns the frame stops at the last whole record); a negative N or K decodes none. Returns N.
int DecoderTrameLectDef(const unsigned char* p_pTrame, size_t p_iTaille, eTypeCodifDef p_eCodif,
                        std::vector<EnregistrementLectDef>& p_Enregistrements);

class CAutomateRecupererDefautsDeLaCOM {
public:
    explicit CAutomateRecupererDefautsDeLaCOM(uint8_t p_bSuppressionInconnus);
    virtual ~CAutomateRecupererDefautsDeLaCOM();
    CAutomateRecupererDefautsDeLaCOM(const CAutomateRecupererDefautsDeLaCOM&) = delete;
    CAutomateRecupererDefautsDeLaCOM& operator=(const CAutomateRecupererDefautsDeLaCOM&) = delete;

    // One complete read on the open ECU session; the caller owns the answer. None when a global-
    // test or PVN read got no usable frame.
    StatusDoubleListe* execute(int p_hCalculo, int p_iIdCalculo, const std::string& p_sNomInterne,
                               const std::string& p_sFamille, const std::string& p_sNomCalculo,
                               const std::string& p_sTypeMoteur);

    // Replaces the answer by the faults read, filtered; the next state (4).
    virtual int RecupererCodesDefauts(int p_hCalculo, const std::string& p_sFamille, const std::string& p_sNomCalculo,
                                      eTypeCodifDef p_eCodif, StatusDoubleListe*& p_pReponse);
    virtual StatusDoubleListe* RecupererDefautsDeLaCOM(int p_hCalculo, const std::string& p_sFamille,
                                                       const std::string& p_sNomCalculo, eTypeCodifDef p_eCodif) = 0;

    // State 1: the codification of the ECU; the next state, 2, or 3 when it cannot be read.
    int doTypeDeCodification(int p_hCalculo, eTypeCodifDef& p_eCodif);
    // Information item 11 of the ECU, read as a number; false when it cannot be read.
    static bool getCodifDefautName(int p_hCalculo, int& p_iNumero);
    // The codification of the number the ECU gives.
    static eTypeCodifDef CodificationDuNumero(int p_iNumero);
    // Keeps the faults that apply on a host or centralised system; an empty list ends with the
    // no-fault entry. The filter's result.
    int FiltrerDefauts(StatusDoubleListe* p_pReponse);
    // The identifier given to execute, else information item 7 of the ECU (0 when unreadable);
    // stored in the list.
    int RecupererECUID(int p_hCalculo, CalculoFlaws& p_Liste);
    // ECU identifier from information item 7: all bytes but the last, least significant first,
    // at most 32 bits; 0 when it cannot be read or holds one byte or none.
    static int LireECUID(int p_hCalculo);
    static void Transcoder_CodeECU_PCode(const std::string& p_sCodeECU, std::string& p_sPCode,
                                         std::string& p_sUndecoredPCode, eTypeCodifDef p_eCodif);
    static void SetStatus(int p_iOctet, CodeDefault& p_Defaut, eTypeCodifDef p_eCodif);
    static void SetLocalisation(int p_iOctet, CodeDefault& p_Defaut, eTypeCodifDef p_eCodif);
    static void Recup_StatutDef(CodeDefault& p_Defaut, eTypeCodifDef p_eCodif, int p_iStatut);
    // The entry that says the ECU has no fault ("00"/"Z").
    static CodeDefault* NouvelAucunDefaut();

    int getTypeSysteme() const { return m_iTypeSysteme; }

protected:
    // Runs "LECTDEF" and fetches its frame into a zeroed buffer of size + p_iMarge bytes (the
    // frame size); false when the wait fails, the size is 0 or less or the fetch fails.
    bool LireTrame(int p_hCalculo, int p_iMarge, bool p_bTailleAvecMarge, std::vector<unsigned char>& p_Trame);

    LibelleDefaut* m_pLibelle = nullptr;
    int m_iTypeSysteme = 2;
    FiltrageDefauts m_Filtrage;
    int m_iIdCalculo = 0;
    uint8_t m_bSuppressionInconnus;
};

// The faults one by one through the per-fault functions of the library.
class CAutomate_Standard : public CAutomateRecupererDefautsDeLaCOM {
public:
    CAutomate_Standard() : CAutomateRecupererDefautsDeLaCOM(0) {}
    StatusDoubleListe* RecupererDefautsDeLaCOM(int p_hCalculo, const std::string& p_sFamille,
                                               const std::string& p_sNomCalculo, eTypeCodifDef p_eCodif) override;
    virtual void fillVA(CodeDefault&) {}
    virtual void getLibelle(eTypeCodifDef, CodeDefault&, int) {}

protected:
    explicit CAutomate_Standard(uint8_t p_bSuppression) : CAutomateRecupererDefautsDeLaCOM(p_bSuppression) {}
};

// The standard read with the associated variables and the labels; unknown faults dropped.
class CAutomate_Complete : public CAutomate_Standard {
public:
    CAutomate_Complete() : CAutomate_Standard(1) {}
    void fillVA(CodeDefault& p_Defaut) override;
    void getLibelle(eTypeCodifDef p_eCodif, CodeDefault& p_Defaut, int p_iIdCalculo) override;
};

// The global test: the first relevant fault of the "LECTDEF" frame only.
class CAutomate_TG : public CAutomateRecupererDefautsDeLaCOM {
public:
    CAutomate_TG() : CAutomateRecupererDefautsDeLaCOM(0) {}
    StatusDoubleListe* RecupererDefautsDeLaCOM(int p_hCalculo, const std::string& p_sFamille,
                                               const std::string& p_sNomCalculo, eTypeCodifDef p_eCodif) override;
    StatusDoubleListe* InterpretationDatasTrame(eTypeCodifDef p_eCodif, const std::string& p_sFamille,
                                                const std::vector<unsigned char>& p_Trame);
};

// The new-vehicle preparation: the permanent faults of the "LECTDEF" frame.
class CAutomate_PVN : public CAutomateRecupererDefautsDeLaCOM {
public:
    CAutomate_PVN() : CAutomateRecupererDefautsDeLaCOM(1) {}
    StatusDoubleListe* RecupererDefautsDeLaCOM(int p_hCalculo, const std::string& p_sFamille,
                                               const std::string& p_sNomCalculo, eTypeCodifDef p_eCodif) override;
    StatusDoubleListe* InterpretationDatasTrame(eTypeCodifDef p_eCodif, const std::string& p_sFamille,
                                                const std::vector<unsigned char>& p_Trame, int p_hCalculo);

private:
    // The no-fault entry of a PVN answer: status 2, labelled.
    CodeDefault* AucunDefautPVN(eTypeCodifDef p_eCodif, int p_iIdCalculo);
};

// Makes the automaton of a read type. It does not own it: the caller deletes it.
class CDirecteur_RecupDef {
public:
    explicit CDirecteur_RecupDef(int p_iTypeLecture);
    // None for a read type outside 0 to 4.
    CAutomateRecupererDefautsDeLaCOM* getAutomate() const { return m_pAutomate; }

private:
    CAutomateRecupererDefautsDeLaCOM* m_pAutomate = nullptr;
};
