#pragma once
// The trace cards: the identification-zone, fault and associated-variable answers that the
// global test reads on card lists of its own, copied out of their cards so that they reach the
// session trace later (CTraceManager::AddWaitingCard, CTraceManager::StoreWaitingCards).
#include "base/ListString.h"
#include "dispatch/CTraceManager.h"
#include "framework/containers.h"

#include <string>
#include <vector>

// One fault of a fault card; the flags are "1" or "0".
class CTrDef {
public:
    const std::string& GetCodeMethode() const { return m_sCodeMethode; }
    void SetCodeMethode(const std::string& p_s) { m_sCodeMethode = p_s; }
    const std::string& GetPcode() const { return m_sPcode; }
    void SetPcode(const std::string& p_s) { m_sPcode = p_s; }
    const std::string& GetLibelle() const { return m_sLibelle; }
    void SetLibelle(const std::string& p_s) { m_sLibelle = p_s; }
    const std::string& GetVarAss() const { return m_sVarAss; }
    void SetVarAss(const std::string& p_s) { m_sVarAss = p_s; }
    const std::string& GetCaracterisation() const { return m_sCaracterisation; }
    void SetCaracterisation(const std::string& p_s) { m_sCaracterisation = p_s; }
    const std::string& GetDistant() const { return m_sDistant; }
    void SetDistant(const std::string& p_s) { m_sDistant = p_s; }
    const std::string& GetPermanent() const { return m_sPermanent; }
    void SetPermanent(const std::string& p_s) { m_sPermanent = p_s; }
    const std::string& GetNonRepertorie() const { return m_sNonRepertorie; }
    void SetNonRepertorie(const std::string& p_s) { m_sNonRepertorie = p_s; }

private:
    std::string m_sCodeMethode;
    std::string m_sPcode;
    std::string m_sLibelle;
    std::string m_sVarAss;
    std::string m_sCaracterisation;
    std::string m_sDistant;
    std::string m_sPermanent;
    std::string m_sNonRepertorie;
};

// One associated variable of an associated-variable card.
class CTrVA {
public:
    CTrVA() = default;
    CTrVA(const std::string& p_sLibelle, const std::string& p_sValeur, const std::string& p_sUnite)
        : m_sLibelle(p_sLibelle), m_sValeur(p_sValeur), m_sUnite(p_sUnite) {}
    const std::string& GetLibelle() const { return m_sLibelle; }
    void SetLibelle(const std::string& p_s) { m_sLibelle = p_s; }
    const std::string& GetValeur() const { return m_sValeur; }
    void SetValeur(const std::string& p_s) { m_sValeur = p_s; }
    const std::string& GetUnite() const { return m_sUnite; }
    void SetUnite(const std::string& p_s) { m_sUnite = p_s; }

private:
    std::string m_sLibelle;
    std::string m_sValeur;
    std::string m_sUnite;
};

// An identification-zone reading: the first ECU of the answer and its lines.
class CTraceZi : public CTraceZiDef {
public:
    CTraceZi() { m_bZi = 1; }

    const std::vector<std::string>& GetLignes() const { return m_Lignes; }
    void AddLigne(const std::string& p_sLigne) { m_Lignes.push_back(p_sLigne); }
    const std::string& GetFamily() const { return m_sFamily; }
    void SetFamily(const std::string& p_s) { m_sFamily = p_s; }
    const std::string& GetAccurateType() const { return m_sAccurateType; }
    void SetAccurateType(const std::string& p_s) { m_sAccurateType = p_s; }
    const std::string& GetIdentMoteur() const { return m_sIdentMoteur; }
    void SetIdentMoteur(const std::string& p_s) { m_sIdentMoteur = p_s; }

private:
    std::vector<std::string> m_Lignes;
    std::string m_sFamily;
    std::string m_sAccurateType;
    std::string m_sIdentMoteur;
};

// The fault reading of one ECU; owns its faults.
class CTraceDef : public CTraceZiDef {
public:
    CTraceDef() { m_bDef = 1; }

    const TIArrayAsVector<CTrDef>& GetDefauts() const { return m_Defauts; }
    // Takes the fault.
    void AddDefaut(CTrDef* p_pDefaut) {
        if (!m_Defauts.Add(p_pDefaut)) delete p_pDefaut;
    }
    const std::string& GetFamily() const { return m_sFamily; }
    void SetFamily(const std::string& p_s) { m_sFamily = p_s; }
    const std::string& GetCalculo() const { return m_sCalculo; }
    void SetCalculo(const std::string& p_s) { m_sCalculo = p_s; }
    const std::string& GetNbDef() const { return m_sNbDef; }
    void SetNbDef(const std::string& p_s) { m_sNbDef = p_s; }
    const std::string& GetHasJDD() const { return m_sHasJDD; }
    void SetHasJDD(const std::string& p_s) { m_sHasJDD = p_s; }
    const std::string& GetSourceLibelle() const { return m_sSourceLibelle; }
    void SetSourceLibelle(const std::string& p_s) { m_sSourceLibelle = p_s; }

private:
    TIArrayAsVector<CTrDef> m_Defauts{11, 0, 10};
    std::string m_sFamily;
    std::string m_sCalculo;
    std::string m_sNbDef;
    std::string m_sHasJDD;
    std::string m_sSourceLibelle;
};

// The associated variables of one fault; owns its variables.
class CTraceVA : public CTraceZiDef {
public:
    CTraceVA() { m_bVA = 1; }

    const TIArrayAsVector<CTrVA>& GetVariables() const { return m_Variables; }
    // Takes the variable.
    void AddVariable(CTrVA* p_pVariable) {
        if (!m_Variables.Add(p_pVariable)) delete p_pVariable;
    }
    const ListString& GetLignes() const { return m_Lignes; }
    void AddLigne(const std::string& p_sLigne) { m_Lignes.Add(p_sLigne); }
    const std::string& GetIndexDefaut() const { return m_sIndexDefaut; }
    void SetIndexDefaut(const std::string& p_s) { m_sIndexDefaut = p_s; }

private:
    TIArrayAsVector<CTrVA> m_Variables{11, 0, 10};
    ListString m_Lignes;
    std::string m_sIndexDefaut;
};

class CodeDefault;
class Status;
class TreeCell;
class TypeOfCalculo;

// A fault as the screens show it: its label, "1" when permanent, "0" when intermittent and empty
// when its status is not known, "1" when it is a remote ECU's. The label, status and localisation
// the reading gave win; what it left out comes from the fault as the cell documents it (`p_pShown`,
// may be null), its status and localisation from the phrases its label is made of.
struct TraceShownFault {
    std::string libelle;
    std::string permanent;
    std::string distant;
};
TraceShownFault TraceFaultAsShown(const CodeDefault& p_Read, CodeDefault* p_pShown);

// The reading of a fault element's flags, which the element states in its field
// kChampLectureDefauts: with kLectureTelleQueMontree, the permanent flag is "1" permanent, "0"
// intermittent and empty when not known, and the remote flag "1" remote and "0" local. A fault
// element without it was written when "0" stood for any status but permanent (not known
// included) and a remote fault could be "0": only its "1"s tell something.
constexpr int kChampLectureDefauts = 185;
constexpr const char* kLectureTelleQueMontree = "2";

// The layout of the journal file a journal element names (its field 32): the phase the reading
// took, "1" the first layout and "0" the second. The file alone does not tell it.
constexpr int kChampPhaseJournal = 186;
// The events of that journal file its screen showed (the others are another ECU's, or faults the
// cell does not document): the indexes of their records in the file, from 0, in the screen's
// order, separated by blanks; empty when it showed none. An element without it prints them all.
constexpr int kChampEvenementsJournal = 187;
// The text each event that field names had on the journal's screen, one item an event, in the
// same order (a journal element), or in the order of kChampOrdreJournal (a journal screen's card).
constexpr int kChampTextesJournal = 188;
// "1" on the element of a second-layout journal: its screen lists the events in the order its
// technician chose, which the journal screen's card (type 8) records with them; the element
// prints the journal's head alone.
constexpr int kChampJournalALEcran = 189;
// On the journal screen's card (type 8) of a second-layout journal whose events its screen listed:
// the indexes, in the file its element names, of the events in the order the screen listed them,
// separated by blanks.
constexpr int kChampOrdreJournal = 190;

// What a VIN entry before a remote service showed: "1" in kChampQuestionConnexion when the question
// whether the tool's Internet link is there was asked (its answer in field 65), "1" in
// kChampSaisieVinMontree when the entry itself showed (its key in field 5). An element without
// them was written when neither was told.
constexpr int kChampQuestionConnexion = 195;
constexpr int kChampSaisieVinMontree = 196;

// What the vehicle choice (a card of type 3) showed of the 16-way diagnostic socket: "1" when the
// technician was asked whether the vehicle has one (field 52 holds the answer), "0" when the
// setup's lists told it without a question. A card without it was written when that was not told.
constexpr int kChampPrise16Demandee = 210;
// "0" on a vehicle identification (a card of type 18) that no screen showed: the vehicle answered
// it alone. A card without it was written when that was not told.
constexpr int kChampIdentificationMontree = 211;

// The interface language a menu's F11 applied (a card of type 1, its key 31), by the name the
// language list showed ("English"): the card records that change, not a choice in the menu.
constexpr int kChampLangueInterface = 220;

// A stored report the report list (element 133) printed: its line as the list showed it, one item
// a report printed, in the order they were printed.
constexpr int kChampRapportImprime = 192;
// The question a page of a mechanical preparation (element 124) asked under it, as its bar's F3
// and F4 answer it (the coded form of the tree's text; empty for a page that asks none). Such a
// page, which always records it, records no file name: it prints under its title and page number,
// with its text and its question, without the heading of the other pages.
constexpr int kChampQuestionPage = 193;

// A line of a tree's text, from its raw form ("$PH$8073$PH$8921"), in the sentence expander's
// coded form, sentences ended as the screen ends them ("@P8073-THESAU@T.@\\+@P8921-THESAU@T."):
// the trace prints it whole, in its own language. A line without raw items stays as it is. The
// lines of a list are joined by a blank.
std::string TraceSentences(const std::string& p_sRaw);
std::string TraceSentences(const StringArray& p_RawLines);
// What a command or a coding is called on its screen: the sentences of its own "<par" lines, else
// those of the cell that runs it (what the screen shows meanwhile); empty when neither has any.
std::string TraceCommandWords(const ListString& p_Own, const TreeCell* p_pCell);

// What an ECU's identification zone names, as the trace records it: its system ("$C$") or its
// engine ("$M$") when the zone gives one, else the ECU type's own when it is one; empty when
// neither says anything ("UNDEFINED" is no answer, and a whole zone text is no name).
std::string ZoneEcuName(const TypeOfCalculo& p_Calculo);
std::string ZoneEngine(const TypeOfCalculo& p_Calculo);

// The key code of an answer that reports the key pressed; 0 for any other answer.
int TraceKeyCode(const Status* p_pAnswer);
// "1" when the value is non-zero, else "0".
inline const char* TraceFlag(int p_iValue) { return p_iValue != 0 ? "1" : "0"; }
