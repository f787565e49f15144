/*
 * Keeps the diagnosis context as a stack of elements, each holding a complete state. A push builds
 * a new top from chosen parts of the current one plus the new value, so queries look at the top
 * alone and a pop brings the former state back. Pops name the type they expect, so they have to
 * run in the reverse order of the pushes. The VIN, the KM, the family list and the global test
 * data live beside the stack and are set or cleared by hand. GetListDescrs flattens all this into
 * the descriptors that HasDescr searches.
 */
#include "tree/Contexte.h"

#include "base/CModeRZ2000.h"
#include "base/DebugPrintf.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/text.h"

#include <cassert>

namespace {
DebugStream& Flux() { return DebugStream::acqFlux("WCONTEXT"); }

// An empty text is no descriptor and adds nothing.
void AppendWhenSet(StringArray& descrs, const std::string& text) {
    if (!text.empty()) descrs.Add(new std::string(text));
}

// Adds new strings rather than the source's own, so the list stays usable after the element it
// came from is popped. Empty slots are passed over.
void AppendAll(StringArray& descrs, const StringArray& source) {
    for (int i = 0; i < source.GetItemsInContainer(); ++i)
        if (const std::string* s = source[i]) descrs.Add(new std::string(*s));
}
} // namespace

Contexte::Contexte() {
    // The base element lies under everything else. Its type, AUCUNE, is one that no pop below asks
    // for, so the stack keeps at least this element.
    auto* base = new ContexteEtat;
    base->SetEltType(ContexteEtat::AUCUNE);
    m_Pile.Push(base);
    m_iModeLancement = CFacadeModeRZ2000().WhichMode();
}

// Empties the stack and puts a new base element back at once, since Top() relies on one. What lies
// beside the stack, such as m_sVIN, m_sKM and the family list, keeps its value.
void Contexte::FlushAll() {
    m_Pile.Flush();
    auto* base = new ContexteEtat;
    base->SetEltType(ContexteEtat::AUCUNE);
    m_Pile.Push(base);
    m_iEtatRecoV4 = 0;
    Trace("FlushAll");
}

// The reference is good until the element is popped or the stack flushed.
const ContexteEtat& Contexte::Top() const {
    const ContexteEtat* top = m_Pile.Top();
    assert(top && "the context always holds its base element");
    return *top;
}

// ---------------------------------------------------------------- pushes

ContexteEtat* Contexte::NewElement(int32_t type, unsigned carry) const {
    // Builds the next element without pushing it; the caller sets its own value and then pushes.
    // Each bit of carry copies one part of the current top, and a part whose bit is absent starts
    // blank. That is how a push drops what depended on the replaced value. The two results,
    // TlcdgAutoResult and TlchgtResult, have no bit, so a push made through this method leaves
    // them behind.
    const ContexteEtat& top = Top();
    auto* e = new ContexteEtat;
    e->SetEltType(type);
    if (carry & T) e->SetTypeCommercial(top.GetTypeCommercial(), top.Get16Voies());
    if (carry & S) e->SetSerialNumber(top.GetSerialNumber());
    if (carry & M) e->SetMin(top.GetMin());
    if (carry & I)
        e->SetIdentification(top.GetIdentificationSystemes(), top.GetIdentificationOptions(),
                             top.GetIdentificationMoteur(), top.GetNomInterne());
    if (carry & F) e->SetFonction(top.GetFonction());
    // The Zi descriptors and the distant faults travel under one bit because PushZi sets them
    // together.
    if (carry & Z) {
        e->GetZi() = top.GetZi();
        e->SetDefautsDistants(top.GetDefautsDistants());
    }
    if (carry & P) e->SetPays(top.GetPays());
    if (carry & V) e->SetPvn(top.GetPvn());
    if (carry & R) e->SetReprisePvn(top.GetReprisePvn());
    if (carry & L) e->SetFlash(top.GetFlash());
    if (carry & CH) e->SetCharge(top.GetCharge());
    return e;
}

void Contexte::PushCommercialType(const std::string& type, int32_t voies16) {
    // Nothing is carried: a new vehicle type starts from a blank state.
    ContexteEtat* e = NewElement(ContexteEtat::TYPE_VEHICULE, 0);
    e->SetTypeCommercial(type, voies16);
    m_Pile.Push(e);
    Trace("Push CommercialType");
}

void Contexte::PushCommercialNum(const SerialNumber& number) {
    // Keeps the vehicle type and the PVN resumption; the descriptors and the identification of the
    // former number are dropped.
    ContexteEtat* e = NewElement(ContexteEtat::SERIAL_NUMBER, T | R);
    e->SetSerialNumber(number);
    m_Pile.Push(e);
    Trace("Push CommercialNum");
}

void Contexte::PushMineDescrs(const StringArray& descrs) {
    ContexteEtat* e = NewElement(ContexteEtat::MINE_DESCRS, T | S | R);
    e->SetMin(descrs);
    m_Pile.Push(e);
    Trace("Push MineDescrs");
}

void Contexte::PushIdentification(const StringArray& systemes, const StringArray& options, const std::string& moteur,
                                  const std::string& nomInterne, const std::string& vin, const std::string& km) {
    // The VIN and the KM are not part of the element, so popping the identification does not bring
    // the former values back.
    SetVIN(vin);
    SetKM(km);
    Flux() << "Contexte::PushIdentification\n"
           << "\t\tid_moteur = " << moteur << "\n"
           << "\t\tnominternegpc2 = " << nomInterne << "\n"
           << "\t\tp_VIN = " << vin << "\n"
           << "\t\tp_KM = " << km << "\n";
    ContexteEtat* e = NewElement(ContexteEtat::IDENTIFICATION, T | S | M | R);
    e->SetIdentification(systemes, options, moteur, nomInterne);
    m_Pile.Push(e);
    Trace("Push Identification");
}

void Contexte::PushFonction(const StringArray& descrs) {
    // F, Z, L and CH are left out: the former function goes, and with it its Zi, flash and charge
    // descriptors. The country and the PVN stay.
    ContexteEtat* e = NewElement(ContexteEtat::FONCTION, T | S | M | I | P | V | R);
    e->SetFonction(descrs);
    m_Pile.Push(e);
    // The family list is outside the stack, so the push cannot hide it and it has to be emptied
    // here.
    m_ListeFamilles.Flush(TShouldDelete::Delete);
    Trace("Push Fonction");
}

void Contexte::PushZi(const StringArray& descrs, const ListString& defautsDistants) {
    ContexteEtat* e = NewElement(ContexteEtat::ZI, T | S | M | I | F | P | V | R);
    e->SetZi(descrs, defautsDistants);
    m_Pile.Push(e);
    m_sCodeDefaut = "00Z";
    Trace("Push Zi");
}

void Contexte::PushPvn(const StringArray& descrs) {
    // V is left out because SetPvn supplies the new value, while Z stays, so the PVN adds to the
    // current Zi descriptors.
    ContexteEtat* e = NewElement(ContexteEtat::PVN, T | S | M | I | F | Z | P | R);
    e->SetPvn(descrs);
    m_Pile.Push(e);
    Trace("Push Pvn");
}

void Contexte::PushReprisePvnDescrs(const StringArray& descrs) {
    Flux() << "Contexte::PushReprisePvnDescrs\n";
    // The counterpart of PushPvn: V is carried and R is replaced.
    ContexteEtat* e = NewElement(ContexteEtat::REPRISE_PVN, T | S | M | I | F | Z | P | V);
    e->SetReprisePvn(descrs);
    m_Pile.Push(e);
    Trace("Push ReprisePvnDescrs");
}

void Contexte::PushFlash(const StringArray& descrs) {
    ContexteEtat* e = NewElement(ContexteEtat::FLASH_ZI, T | S | M | I | F | Z | R);
    e->SetFlash(descrs);
    m_Pile.Push(e);
    Trace("Push Flash");
}

void Contexte::PushPays(const std::string& pays) {
    // P is left out as the part being replaced; V, L and CH are dropped too, so a new country ends
    // the PVN, flash and charge descriptors.
    ContexteEtat* e = NewElement(ContexteEtat::CHOIX_PAYS, T | S | M | I | F | Z | R);
    e->SetPays(pays);
    m_Pile.Push(e);
    Trace("Push Pays");
}

void Contexte::PushCharge(const StringArray& descrs) {
    // The one push that carries the very part it changes, so charges add up: with A on the top,
    // pushing B gives A and B, and popping goes back to A alone.
    ContexteEtat* e = NewElement(ContexteEtat::CHARGE, T | S | M | I | F | Z | L | P | V | R | CH);
    e->GetCharge().Append(descrs);
    m_Pile.Push(e);
    Trace("Push Charge");
}

void Contexte::PushDecharge() {
    // Pushes an element of the same CHARGE type but without CH, P and V. The charges beneath are
    // hidden, not deleted, and PopChargeDescrs brings them back.
    m_Pile.Push(NewElement(ContexteEtat::CHARGE, T | S | M | I | F | Z | L | R));
    Trace("Push Decharge");
}

void Contexte::PushTlcdgAutoResult(const std::string& result) {
    // A copy of the whole top instead of a choice of parts: a result changes nothing else in the
    // context.
    auto* e = new ContexteEtat(Top());
    e->SetEltType(ContexteEtat::TLCDG_AUTO_RESULT);
    e->SetTlcdgAutoResult(result);
    m_Pile.Push(e);
    Trace("Push TlcdgAutoResult");
}

void Contexte::PushTlchgtResult(const std::string& result) {
    auto* e = new ContexteEtat(Top());
    e->SetEltType(ContexteEtat::TLCHGT_RESULT);
    e->SetTlchgtResult(result);
    m_Pile.Push(e);
    Trace("Push TlchgtResult");
}

void Contexte::RajoutNomInterne(const std::string& nomInterne, int32_t voies16) {
    ContexteEtat* top = m_Pile.Top();
    assert(top && "the context always holds its base element");
    // The type is set again unchanged because the setter takes it together with the 16-way flag.
    // The temporary string keeps the argument apart from the field being written.
    top->SetTypeCommercial(std::string(top->GetTypeCommercial()), voies16);
    top->SetNomInterne(nomInterne);
}

// ---------------------------------------------------------------- pops

void Contexte::PopIf(int32_t type, const char* name) {
    Flux() << "Contexte::PopIf => Begin\n";
    const ContexteEtat* top = m_Pile.Top();
    // A pop of the wrong type leaves the stack as it is and only traces the fact, so a pop out of
    // order cannot remove another step's element.
    if (top && top->GetEltType() == type) {
        // The stack hands the element back to its caller, which has to delete it.
        delete m_Pile.Pop();
        Trace(std::string("Pop ") + name);
    } else {
        Trace(std::string("POP INCORRECT : pas un ") + name);
    }
    Flux() << "Contexte::PopIf => End\n";
}

void Contexte::PopCommercialType() {
    PopIf(ContexteEtat::TYPE_VEHICULE, "commercialType");
    // This and the next line run whether or not PopIf found the expected type.
    m_ListeFamilles.Flush(TShouldDelete::Delete);
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetVehiculeType("");
}

void Contexte::PopCommercialNum() {
    PopIf(ContexteEtat::SERIAL_NUMBER, "commercialNumber");
    m_ListeFamilles.Flush(TShouldDelete::Delete);
    // The VIN and the KM were set beside the stack, so they are cleared here together with the
    // chassis number kept in the global context.
    SetVIN("");
    SetKM("");
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetNumChassis(0L);
}

void Contexte::PopMinDescrs() {
    PopIf(ContexteEtat::MINE_DESCRS, "MinDescrs");
    m_ListeFamilles.Flush(TShouldDelete::Delete);
}

// Undoes a PushDecharge as well as a PushCharge, since both push the type CHARGE.
void Contexte::PopChargeDescrs() { PopIf(ContexteEtat::CHARGE, "ChargeDescrs"); }
void Contexte::PopFlashDescrs() { PopIf(ContexteEtat::FLASH_ZI, "FlashDescrs"); }
void Contexte::PopPaysDescr() { PopIf(ContexteEtat::CHOIX_PAYS, "PaysDescr"); }
void Contexte::PopZiDescrs() { PopIf(ContexteEtat::ZI, "ZiDescrs"); }
void Contexte::PopPvnDescrs() { PopIf(ContexteEtat::PVN, "PvnDescrs"); }

void Contexte::PopFonction() {
    PopIf(ContexteEtat::FONCTION, "Fonction");
    m_ListeFamilles.Flush(TShouldDelete::Delete);
}

void Contexte::PopIdentification() {
    PopIf(ContexteEtat::IDENTIFICATION, "Identification");
    m_ListeFamilles.Flush(TShouldDelete::Delete);
}

void Contexte::PopTlcdgResult() { PopIf(ContexteEtat::TLCDG_AUTO_RESULT, "TlcdgResult"); }
void Contexte::PopTlchgtResult() { PopIf(ContexteEtat::TLCHGT_RESULT, "TlchgtResult"); }

void Contexte::PopReprisePvnDescrs() {
    Flux() << "Contexte::PopReprisePvnDescrs\n";
    PopIf(ContexteEtat::REPRISE_PVN, "ReprisePvnDescrs");
}

// ---------------------------------------------------------------- the top element

std::string Contexte::GetTypeCommercial(int32_t& voies16) const { return Top().GetTypeCommercial(voies16); }
int32_t Contexte::GetSerialNumber() const { return Top().GetSerialNumber().GetSerial(); }
int32_t Contexte::IsDAMPresent() const { return Top().IsDAMPresent(); }
std::string Contexte::GetNomInterne() const { return Top().GetNomInterne(); }
std::string Contexte::GetPays() const { return Top().GetPays(); }
// This getter and the three after it give write access to the top element. A change made through
// them is lost when that element is popped.
std::string& Contexte::GetIdentificationMoteur() { return m_Pile.Top()->GetIdentificationMoteur(); }
SetOfDescrs& Contexte::GetIdentificationSystemes() { return m_Pile.Top()->GetIdentificationSystemes(); }
SetOfDescrs& Contexte::GetIdentificationOptions() { return m_Pile.Top()->GetIdentificationOptions(); }
SetOfDescrs& Contexte::GetDefautsDistants() { return m_Pile.Top()->GetDefautsDistants(); }
int Contexte::HasFonction() const { return Top().GetFonction().IsEmpty() ? 0 : 1; }
int Contexte::HasZi() const { return Top().GetZi().IsEmpty() ? 0 : 1; }

void Contexte::SetKM(const std::string& km) {
    Flux().Format("%p - Contexte::SetKM('%s')\n", static_cast<const void*>(this), km.c_str());
    m_sKM = km;
}

std::string Contexte::GetKM() const {
    Flux().Format("%p - GetKM() return '%s'\n", static_cast<const void*>(this), m_sKM.c_str());
    return m_sKM;
}

// ---------------------------------------------------------------- descriptors

void Contexte::GetListDescrs(StringArray& descrs) const {
    // Appends to the caller's array without emptying it. The result combines fixed names, the
    // launch mode, the language and the parts of the top element, and repeated descriptors are not
    // filtered out.
    const ContexteEtat& top = Top();
    descrs.Add(new std::string("ORVEX"));
    // This mode is asked for at each call, while the V4 test below uses the mode stored when the
    // context was built.
    if (CFacadeModeRZ2000().WhichMode() & CModeRZ2000::INDEPENDANT) {
        DebugPrintf("MODE_INDEPENDANT\n");
        descrs.Add(new std::string("RZ2000 Ri"));
    } else {
        descrs.Add(new std::string("RZ2000"));
    }
    // The language is the last two characters of the thesaurus name in capitals: "abcfr" gives
    // "LANGUE_FR". A name of two characters or fewer is used whole.
    const std::string thesaurus = LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau();
    descrs.Add(new std::string("LANGUE_" +
                               rt::Upper(thesaurus.size() > 2 ? thesaurus.substr(thesaurus.size() - 2) : thesaurus)));
    if (m_iModeLancement & CModeRZ2000::MODE_PORTAIL) descrs.Add(new std::string("V4"));
    AppendAll(descrs, top.GetMin());
    AppendWhenSet(descrs, top.GetNomInterne());
    AppendWhenSet(descrs, top.GetPays());
    AppendWhenSet(descrs, m_sSilhouette);
    AppendWhenSet(descrs, top.GetTlcdgAutoResult());
    AppendWhenSet(descrs, top.GetTlchgtResult());
    AppendWhenSet(descrs, top.GetTypeCommercial());
    AppendAll(descrs, top.GetIdentificationSystemes());
    AppendAll(descrs, top.GetIdentificationOptions());
    // The engine gets the prefix "M_", so "X1" is listed as "M_X1"; a test on the bare name does
    // not match this entry.
    if (!top.GetIdentificationMoteur().empty()) descrs.Add(new std::string("M_" + top.GetIdentificationMoteur()));
    AppendAll(descrs, top.GetFonction());
    AppendAll(descrs, top.GetZi());
    AppendAll(descrs, top.GetPvn());
    AppendAll(descrs, top.GetReprisePvn());
    AppendAll(descrs, top.GetFlash());
    AppendAll(descrs, top.GetCharge());
}

int Contexte::HasDescr(const std::string& descr) const {
    // The list is built afresh for each question, so the answer follows the latest push or pop, at
    // the price of a full rebuild per call.
    SetOfDescrs descrs;
    GetListDescrs(descrs);
    for (int i = 0; i < descrs.GetItemsInContainer(); ++i)
        if (const std::string* d = descrs[i]; d && rt::Equal(*d, descr)) return 1;
    return 0;
}

int Contexte::IsInPeriods(const Period& period) const { return period.Contains(SerialNumber(GetSerialNumber())); }

// ---------------------------------------------------------------- global test

int Contexte::SetResultatsTestGlobal(SetOfResultatsTestGlobal* resultats) {
    // Takes ownership of the set. The default code, families, states and descriptors of the former
    // test are cleared in each case, even when the same set is given again; a null set just ends
    // the test.
    m_bResultatsTestGlobal = resultats ? 1 : 0;
    m_sCodeDefaut.clear();
    m_FamillesTestGlobal.Flush(TShouldDelete::Delete);
    m_EtatsFamillesTestGlobal.Flush(TShouldDelete::Delete);
    m_DescrsTestGlobal.Flush(TShouldDelete::Delete);
    // The set held is dropped, unless it is the one given again.
    if (resultats != m_pResultatsTestGlobal.get()) m_pResultatsTestGlobal.reset(resultats);
    return 1;
}

// A family already listed is accepted without a second entry. The two arrays run in parallel: the
// state at index i belongs to the family at index i, so both must grow together.
int Contexte::AddFamilleTestGlobal(const std::string& famille) {
    for (int i = 0; i < m_FamillesTestGlobal.GetItemsInContainer(); ++i)
        if (const std::string* f = m_FamillesTestGlobal[i]; f && rt::Equal(*f, famille)) return 1;
    m_FamillesTestGlobal.Add(famille);
    // The empty string means that the family has no state yet.
    m_EtatsFamillesTestGlobal.Add(std::string());
    return 1;
}

int Contexte::SetEtatFamilleTestGlobal(const std::string& famille, const std::string& etat) {
    for (int i = 0; i < m_FamillesTestGlobal.GetItemsInContainer(); ++i) {
        const std::string* f = m_FamillesTestGlobal[i];
        if (!f || !rt::Equal(*f, famille)) continue;
        if (i >= m_EtatsFamillesTestGlobal.GetItemsInContainer()) return 0;
        std::string* state = m_EtatsFamillesTestGlobal[i];
        // A state is written once: the first call for a family stores it, and a second finds it
        // set and returns 0. An unknown family gives 0 as well.
        if (!state || !state->empty()) return 0;
        *state = etat;
        return 1;
    }
    return 0;
}

int Contexte::AddDescrTestGlobal(const std::string& descr) {
    m_DescrsTestGlobal.Add(descr);
    return 1;
}

int Contexte::SetListeFamilles(const StringArray& familles) {
    // Replaces the former list rather than adding to it; the return value tells whether the new
    // one holds anything.
    m_ListeFamilles = familles;
    return m_ListeFamilles.IsEmpty() ? 0 : 1;
}

// ---------------------------------------------------------------- dump

void Contexte::Print(std::ostream& os) const {
    const ContexteEtat& top = Top();
    int32_t voies16 = 0;
    // The call also fills voies16, which is needed further down.
    const std::string type = top.GetTypeCommercial(voies16);
    os << "Type " << type << "\n";
    os << "Num " << top.GetSerialNumber().GetSerial() << "\n";
    os << (voies16 == 1 ? "Prise 16 voies présente" : "Prise 16 voies non présente") << "\n";
    os << "VIN " << m_sVIN << "\n";
    os << "Km " << GetKM() << "\n";
    os << "Silhouette " << m_sSilhouette << "\n";
    os << "From class Contexte"
       << "\n";
    SetOfDescrs descrs;
    GetListDescrs(descrs);
    for (int i = 0; i < descrs.GetItemsInContainer(); ++i)
        os << *descrs[i] << "\n";
    os << "Dernière modif du contexte: " << top.GetEltTypeName() << "\n";
    const SetOfDescrs& distants = top.GetDefautsDistants();
    // The line is left out altogether when there is no distant fault.
    if (!distants.IsEmpty()) {
        os << "Défauts distants sur le calculo actuel :";
        for (int i = 0; i < distants.GetItemsInContainer(); ++i)
            if (const std::string* d = distants[i]) os << " " << *d;
        os << "\n";
    }
}
