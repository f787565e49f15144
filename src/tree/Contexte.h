#pragma once
// The diagnosis context: what the diagnosis knows about the vehicle while the engine walks the
// trees. Its heart is the stack of context elements: a cell that learns something pushes a new
// element through a typed push, and the step back pops it through the matching typed pop, so
// the top element describes the vehicle as the current cell sees it. Beside the stack it keeps
// what survives pushes and pops (VIN, mileage, body style, current ECU type, launch-mode flags,
// the last selected fault, the global-test bookkeeping), and it answers the applicability
// tests: the descriptors the context stands for, and whether the serial number lies in a period.
#include "base/Bounds.h"
#include "base/ListString.h"
#include "base/VehicleTypes.h"
#include "cards/TestGlobal.h"
#include "tree/ContexteEtat.h"
#include "tree/PileContexte.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

class Contexte final : public ApplicContext {
public:
    // One element of type AUCUNE (9); the launch-mode flags are read once, here.
    Contexte();
    ~Contexte() = default;
    Contexte(const Contexte&) = delete;
    Contexte& operator=(const Contexte&) = delete;

    // Back to one element of type AUCUNE and RECO_V4 state 0; nothing else changes.
    void FlushAll();

    // Typed pushes: a new element built from the top (see the source for what each carries).
    void PushCommercialType(const std::string& type, int32_t voies16);
    void PushCommercialNum(const SerialNumber& number);
    void PushMineDescrs(const StringArray& descrs);
    // Stores the VIN and the mileage in the context too.
    void PushIdentification(const StringArray& systemes, const StringArray& options, const std::string& moteur,
                            const std::string& nomInterne, const std::string& vin, const std::string& km);
    // Empties the ECU family list.
    void PushFonction(const StringArray& descrs);
    // Sets the fault code to "00Z".
    void PushZi(const StringArray& descrs, const ListString& defautsDistants);
    void PushPvn(const StringArray& descrs);
    void PushReprisePvnDescrs(const StringArray& descrs);
    void PushFlash(const StringArray& descrs);
    void PushPays(const std::string& pays);
    // The new element's Charge is the top's followed by the given descriptors.
    void PushCharge(const StringArray& descrs);
    // The new element's Charge is empty.
    void PushDecharge();
    void PushTlcdgAutoResult(const std::string& result);
    void PushTlchgtResult(const std::string& result);

    // Changes the top element in place: its 16-way flag (which clears DAMPresent) and internal name.
    void RajoutNomInterne(const std::string& nomInterne, int32_t voies16);

    // Typed pops: each pops the top element only when it has that type; the further effect
    // runs either way.
    void PopCommercialType();
    void PopCommercialNum();
    void PopMinDescrs();
    void PopChargeDescrs();
    void PopFlashDescrs();
    void PopPaysDescr();
    void PopZiDescrs();
    void PopPvnDescrs();
    void PopFonction();
    void PopIdentification();
    void PopTlcdgResult();
    void PopTlchgtResult();
    void PopReprisePvnDescrs();

    // Hooks of the sub-tree calls and returns; they do nothing.
    void PopGosub() {}
    int GetGosubMark() const { return 0; }
    void RestoreGosubMark(int) {}

    // The top element.
    std::string GetTypeCommercial(int32_t& voies16) const;
    int32_t GetSerialNumber() const;
    int32_t IsDAMPresent() const;
    std::string GetNomInterne() const;
    std::string GetPays() const;
    std::string& GetIdentificationMoteur();
    SetOfDescrs& GetIdentificationSystemes();
    SetOfDescrs& GetIdentificationOptions();
    SetOfDescrs& GetDefautsDistants();
    int HasFonction() const;
    int HasZi() const;
    int GetDepth() const { return m_Pile.Count(); }
    // The element itself, for the lists the engine reads directly.
    ContexteEtat* GetTop() const { return m_Pile.Top(); }

    void SetVIN(const std::string& vin) { m_sVIN = vin; }
    std::string GetVIN() const { return m_sVIN; }
    int HasVIN() const { return m_sVIN.empty() ? 0 : 1; }
    // Both trace the context's address and the mileage.
    void SetKM(const std::string& km);
    std::string GetKM() const;
    void SetSilhouette(const std::string& silhouette) { m_sSilhouette = silhouette; }
    std::string GetSilhouette() const { return m_sSilhouette; }
    int HasSilhouette() const { return m_sSilhouette.empty() ? 0 : 1; }
    void SetCalculo(const TypeOfCalculo& calculo) { m_Calculo = calculo; }
    TypeOfCalculo& GetCalculo() { return m_Calculo; }
    void SetEtatRecoV4(int32_t etat) { m_iEtatRecoV4 = etat; }
    int32_t GetEtatRecoV4() const { return m_iEtatRecoV4; }

    // Appends every descriptor the context stands for (the list is not emptied first).
    void GetListDescrs(StringArray& descrs) const;
    // 1 when the text is one of the descriptors (the program's case switch).
    int HasDescr(const std::string& descr) const override;
    // 1 when the serial number of the top element lies in the period.
    int IsInPeriods(const Period& period) const override;
    // Always 1: descriptors and periods are always tested.
    int IsValid() const override { return 1; }

    // Takes the set (may be null), dropping the one held; empties the fault code and the
    // global-test family, state and descriptor lists. Returns 1.
    int SetResultatsTestGlobal(SetOfResultatsTestGlobal* resultats);
    SetOfResultatsTestGlobal* GetResultatsTestGlobal() const { return m_pResultatsTestGlobal.get(); }
    int32_t HasResultatsTestGlobal() const { return m_bResultatsTestGlobal; }
    // Clears the flag (the set stays); returns 0.
    int ResetTestGlobalFlag() {
        m_bResultatsTestGlobal = 0;
        return 0;
    }
    // Adds the family once, with an empty state; returns 1.
    int AddFamilleTestGlobal(const std::string& famille);
    // 1 when the family is listed and had no state yet; else 0.
    int SetEtatFamilleTestGlobal(const std::string& famille, const std::string& etat);
    int AddDescrTestGlobal(const std::string& descr);
    SetOfDescrs& GetFamillesTestGlobal() { return m_FamillesTestGlobal; }
    SetOfDescrs& GetEtatsFamillesTestGlobal() { return m_EtatsFamillesTestGlobal; }
    SetOfDescrs& GetDescrsTestGlobal() { return m_DescrsTestGlobal; }

    int SetCalculoDefaut(const std::string& calculo) {
        m_sCalculoDefaut = calculo;
        return 1;
    }
    int SetCodeDefaut(const std::string& code) {
        m_sCodeDefaut = code;
        return 1;
    }
    std::string GetCalculoDefaut() const { return m_sCalculoDefaut; }
    std::string GetCodeDefaut() const { return m_sCodeDefaut; }

    SetOfDescrs& GetListeFamilles() { return m_ListeFamilles; }
    // Replaces the list by a copy; 1 when it is not empty.
    int SetListeFamilles(const StringArray& familles);

    void Print(std::ostream& os) const;

private:
    // What a push carries over from the top element.
    enum Carry : unsigned {
        T = 1u << 0,  // commercial type and 16-way flag (clears DAMPresent)
        S = 1u << 1,  // serial number (sets DAMPresent)
        M = 1u << 2,  // type-approval descriptors
        I = 1u << 3,  // identified systems, options, engine and internal name
        F = 1u << 4,  // function
        Z = 1u << 5,  // zone descriptors and remote faults
        P = 1u << 6,  // country
        V = 1u << 7,  // PVN
        R = 1u << 8,  // resumed PVN
        L = 1u << 9,  // flash
        CH = 1u << 10 // load
    };
    // A fresh element of that type carrying the listed parts of the top.
    ContexteEtat* NewElement(int32_t type, unsigned carry) const;
    void PopIf(int32_t type, const char* name);
    // The context's trace hook: the texts go nowhere.
    void Trace(const std::string&) const {}
    const ContexteEtat& Top() const;

    PileContexte m_Pile;
    int32_t m_bResultatsTestGlobal = 0;
    SetOfDescrs m_FamillesTestGlobal;
    SetOfDescrs m_EtatsFamillesTestGlobal; // parallel to the families
    SetOfDescrs m_DescrsTestGlobal;
    std::unique_ptr<SetOfResultatsTestGlobal> m_pResultatsTestGlobal;
    std::string m_sCalculoDefaut;
    std::string m_sCodeDefaut;
    SetOfDescrs m_ListeFamilles;
    TypeOfCalculo m_Calculo;
    std::string m_sVIN;
    std::string m_sKM;
    std::string m_sSilhouette;
    int32_t m_iModeLancement = 0; // bit 0 independent network, bit 1 portal
    int32_t m_iEtatRecoV4 = 0;
};
