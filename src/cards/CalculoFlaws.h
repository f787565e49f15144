#pragma once
// Fault lists. SetOfFaults owns its CodeDefault; CalculoFlaws is the list of one ECU, with the
// ECU's type and the way its faults are labelled; AllDef holds the lists of the ECUs of one
// reading. CalculoFlaws::SortOut matches the faults read from an ECU against the faults a cell
// documents and builds the list that the fault screens show.
#include "base/ListString.h"
#include "base/VehicleTypes.h"
#include "cards/CodeDefault.h"
#include "framework/containers.h"

#include <ostream>
#include <string>

class MenuDisplay;

class SetOfFaults : public TIArrayAsVector<CodeDefault> {
public:
    SetOfFaults() : TIArrayAsVector<CodeDefault>(2, 0, 256) {}
    // Copies of the other's faults, in order.
    SetOfFaults(const SetOfFaults& other);
    SetOfFaults& operator=(const SetOfFaults& other);
    ~SetOfFaults() = default;

    // The same fault objects in the same order (identity, not contents).
    int operator==(const SetOfFaults& other) const;
    int operator!=(const SetOfFaults& other) const { return *this == other ? 0 : 1; }

    // Clears every select flag, then LoadSentences.
    void ResetSelection();
    // Builds the sentences of every fault, without the selection mark.
    void LoadSentences();
    // Position of the first selected fault; 0 when none is.
    int GetSelectedIndex() const;
    // The sentences of the first fault whose method code and characterisation make the key,
    // joined without separator into p_sTexte; 0 (and p_sTexte empty) when no fault has it.
    int GetSentencesOfCodeMethode(const std::string& p_sCle, std::string& p_sTexte);

    // Every fault in order.
    void Print(std::ostream& os) const;
};

class CalculoFlaws : public SetOfFaults, public TypeOfCalculo {
public:
    CalculoFlaws() = default;
    CalculoFlaws(const CalculoFlaws& other);
    CalculoFlaws& operator=(const CalculoFlaws& other);
    ~CalculoFlaws() override = default;

    // The five fields, the ECU types (an accurate type "UNDEFINED" matches any) and the fault
    // lists (SetOfFaults::operator==).
    int operator==(const CalculoFlaws& other) const;
    int operator!=(const CalculoFlaws& other) const { return *this == other ? 0 : 1; }

    // The faults, then the ECU type. Printing the ECU-type part prints the whole list.
    void Print(std::ostream& os) const override;

    // Called on the list a cell documents: appends to p_Resultat the faults of p_pLus to show
    // (the documented entries that match, the remote ones, then the undocumented ones), and the
    // cell's no-fault entry when none is to be shown. p_pLus may be null; it is changed (unlisted
    // marks, label type, a "00"/"Z" entry when it is empty). p_pDistants are the remote faults'
    // keys: method code and characterisation, three characters.
    void SortOut(CalculoFlaws* p_pLus, CalculoFlaws& p_Resultat, ListString* p_pDistants, int p_iProfondeur);
    // Called on the list a cell documents when its labels come from the GPC base: keeps the
    // cell's first entry and appends a copy of every read fault that the base labels.
    void GetLibelleDefautGPC(CalculoFlaws& p_Lus);
    // Keeps only the first fault.
    void Purge();

    int GetTypeLibelle() const { return m_iTypeLibelle; }
    void SetTypeLibelle(int p_iType) { m_iTypeLibelle = p_iType; }
    int GetSourceLibelle() const { return m_iSourceLibelle; }
    void SetSourceLibelle(int p_iSource) { m_iSourceLibelle = p_iSource; }
    int GetIdCalculateur() const { return m_iIdCalculateur; }
    void SetIdCalculateur(int p_iId) { m_iIdCalculateur = p_iId; }
    const std::string& GetTexteSourceLibelle() const { return m_sTexteSourceLibelle; }
    void SetTexteSourceLibelle(const std::string& p_sTexte) { m_sTexteSourceLibelle = p_sTexte; }
    int GetTypeCodification() const { return m_iTypeCodification; }
    void SetTypeCodification(int p_iCodif) { m_iTypeCodification = p_iCodif; }

private:
    int m_iTypeLibelle = LIBELLE_DEF_INDEFINI;          // LIBELLE_DEF_METHODE or LIBELLE_DEF_ABSOLU
    int m_iSourceLibelle = SOURCE_LIBELLE_DEF_INDEFINI; // SOURCE_LIBELLE_DEF_SGML or _GPC
    int m_iIdCalculateur = 0;                           // the ECU's number in the GPC base
    std::string m_sTexteSourceLibelle;                  // LibelleSourceDefaut of the source
    int m_iTypeCodification = 0;                        // eTypeCodifDef of the ECU
};

// The fault lists of the ECUs of one reading; the set owns them.
class AllDef : public TIArrayAsVector<CalculoFlaws> {
public:
    AllDef() : TIArrayAsVector<CalculoFlaws>(2, 0, 256) {}
    AllDef(const AllDef& other);
    AllDef& operator=(const AllDef& other);
    virtual ~AllDef() = default;

    // Appends an ECU list; 0 when the storage cannot grow.
    int Add(CalculoFlaws* p_pListe) { return TIArrayAsVector<CalculoFlaws>::Add(p_pListe); }

    void ResetSelection();
    void LoadSentences();
    // Appends the sentences of every fault of every ECU, in order.
    void CollectSentences(ListString& p_Cible);
    // Called on the documented lists: SortOut of every read list against every documented list
    // of the same ECU type, each non-empty result appended to p_Resultat. The number of read lists.
    int SortOutAll(AllDef& p_Lus, AllDef& p_Resultat, ListString* p_pDistants);
    // Appends the fault (the set takes it) to the first ECU list of that type: 1; to a new list of
    // the type's family when the set is empty: 1, or when no list has the type: -1. -1 for none.
    int AddDefaut(CodeDefault* p_pDefaut, const TypeOfCalculo& p_Type);
    // The first fault shown with that number; null when none.
    CodeDefault* GetDefautByIndex(int p_iIndex) const;
    // 1 when every fault has been consulted (is grey).
    int AllConsulted() const;
    int GetNbDefauts() const;
    // One menu item per fault, in order, with the key _PREV; numbers the faults 0, 1, 2 ...
    void FillMenuDisplay(MenuDisplay& p_Menu);

    // "LISTE DE DEFAUTS \n", "PUBLIC", then every ECU list.
    virtual void Print(std::ostream& os) const;

    // Two text lists that travel with the set.
    ListString m_Textes1;
    ListString m_Textes2;
};

class AllDef_With_Tools : public AllDef {
public:
    AllDef_With_Tools() = default;
    AllDef_With_Tools(const AllDef& other) : AllDef(other) {}
    AllDef_With_Tools(const AllDef_With_Tools& other) = default;
    AllDef_With_Tools& operator=(const AllDef& other) {
        AllDef::operator=(other);
        return *this;
    }
    AllDef_With_Tools& operator=(const AllDef_With_Tools& other) {
        AllDef::operator=(other);
        return *this;
    }
};
