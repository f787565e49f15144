/*
 * Compares the faults read from an ECU with the faults documented for it and builds the list to
 * show. AllDef::SortOutAll pairs read and documented lists of the same ECU type and hands each
 * pair to CalculoFlaws::SortOut, which sorts the positions of both lists by a three-character key
 * and walks them side by side. The label type of the documented list decides how the keys are
 * made. Matches become new CodeDefault objects owned by the result, while the read faults are
 * marked along the way. AllDef::FillMenuDisplay numbers the faults for the screen, and
 * GetDefautByIndex finds them again by that number.
 */
#include "cards/CalculoFlaws.h"

#include "base/DebugPrintf.h"
#include "base/Key.h"
#include "cards/LibelleAbsolu.h"
#include "cards/LibelleGPC.h"
#include "cards/UsualDisplay.h"
#include "runtime/text.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// A fault's key: three character codes compared in order. A code too short to give a
// character gives 0 there, which sorts before any character.
using FaultKey = std::array<unsigned char, 3>;

unsigned char CharAt(const std::string& text, size_t i) {
    // The unsigned value keeps the sort and CompareKeys in the same order for characters above
    // 127, whether or not char is signed.
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

// Both lists under method labels: the two characters of the method code, then the
// characterisation.
FaultKey MethodKey(const CodeDefault& fault) {
    // Characters past the second of the method code or past the first of the characterisation play
    // no part: "12" with "A" gives the key 1, 2, A.
    const std::string& code = fault.GetCodeMethode();
    return {CharAt(code, 0), CharAt(code, 1), CharAt(fault.GetCaracterisation(), 0)};
}

// A documented entry under absolute labels holds in its method code the last three characters
// of the PCode it documents.
FaultKey DocumentedAbsoluteKey(const CodeDefault& fault) {
    // The first character of the PCode is not compared: an entry with the code "123" documents the
    // read PCodes "0123" and "1123" alike.
    const std::string& code = fault.GetCodeMethode();
    return {CharAt(code, 0), CharAt(code, 1), CharAt(code, 2)};
}

// A read fault under absolute labels: the last three characters of its four-character PCode.
// Other PCodes have no key and match nothing.
bool ReadAbsoluteKey(const CodeDefault& fault, FaultKey& key) {
    // GetPcode answers "000Z" for the "00"/"Z" fault whatever PCode it stores, so a no-fault entry
    // does get a key here (0, 0, Z) and can match a documented "00Z".
    const std::string pcode = fault.GetPcode();
    // The key is left as it was on this path, so the result must be tested before the key is used.
    if (pcode.size() != 4) return false;
    key = {CharAt(pcode, 1), CharAt(pcode, 2), CharAt(pcode, 3)};
    return true;
}

// The difference of the first differing characters, documented minus read; 0 when equal.
int CompareKeys(const FaultKey& documented, const FaultKey& read) {
    // Must agree with the order used in SortedPositions, or the walk in SortOut would step past
    // matches. Documented 12A against read 12C gives 65 - 67 = -2: the documented key comes first.
    for (size_t i = 0; i < documented.size(); ++i)
        if (documented[i] != read[i]) return static_cast<int>(documented[i]) - static_cast<int>(read[i]);
    return 0;
}

// The positions of the faults of the list (empty slots left out), sorted by a key. Faults
// without a key come first: the matching walk passes over them as faults the cell does not
// document.
template <class KeyOf> std::vector<int> SortedPositions(const SetOfFaults& list, KeyOf keyOf) {
    // hasKey is kept apart from the key because three zeros are a legal key, the one that empty
    // codes give.
    struct Entry {
        int position;
        bool hasKey;
        FaultKey key;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < list.GetItemsInContainer(); ++i) {
        if (!list[i]) continue;
        Entry e{i, false, {}};
        e.hasKey = keyOf(*list[i], e.key);
        entries.push_back(e);
    }
    // Stable, so faults with equal keys keep their list order. SortOut stays on the first
    // documented entry of a key, so of two duplicates the one earlier in the list is used.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.hasKey != b.hasKey) return !a.hasKey;
        return a.key < b.key;
    });
    // These are positions in the original list, so they hold good as long as no fault is removed
    // from it or moved.
    std::vector<int> positions;
    positions.reserve(entries.size());
    for (const Entry& e : entries)
        positions.push_back(e.position);
    return positions;
}

std::vector<int> IndexerCalculoFlaws_METHODE(const SetOfFaults& list) {
    DebugPrintf("IndexerCalculoFlaws_METHODE\n");
    return SortedPositions(list, [](const CodeDefault& f, FaultKey& key) {
        key = MethodKey(f);
        return true;
    });
}

std::vector<int> IndexerCalculoFlaws_SGML_ABSOLU(const SetOfFaults& list) {
    DebugPrintf("IndexerCalculoFlaws_SGML_ABSOLU 1\n");
    DebugPrintf("IndexerCalculoFlaws_SGML_ABSOLU 2\n");
    std::vector<int> positions = SortedPositions(list, [](const CodeDefault& f, FaultKey& key) {
        key = DocumentedAbsoluteKey(f);
        return true;
    });
    DebugPrintf("IndexerCalculoFlaws_SGML_ABSOLU 3\n");
    return positions;
}

std::vector<int> IndexerCalculoFlaws_COM_ABSOLU(const SetOfFaults& list) {
    // The false result of ReadAbsoluteKey is what sends a fault to the front; the other two
    // indexers give every fault a key.
    return SortedPositions(list, ReadAbsoluteKey);
}

// Appends a fault the list is to own; deletes it when the list cannot take it.
void AddOwned(SetOfFaults& list, CodeDefault* fault) {
    // The caller gives up the fault in both cases: the list deletes it later, or it is deleted
    // here.
    if (!list.Add(fault)) delete fault;
}

// The entry that stands for "no fault read".
CodeDefault* NewAucunDefaut() {
    auto* fault = new CodeDefault();
    // The PCode stays empty because GetPcode supplies "000Z" for this pair. The index is 0 and not
    // -1, so on a match SortOut copies these fields over the documented ones.
    fault->SetValues("00", "Z", "", 0, 0, "", "", 0);
    return fault;
}

eTypeCodifDef ToTypeCodif(int codification) {
    // Guards the cast against a number outside the enum. A codification added after
    // COD_HABITACLE_CODEECU would come back as COD_INDEFINI until this upper bound is moved.
    if (codification < COD_INDEFINI || codification > COD_HABITACLE_CODEECU) return COD_INDEFINI;
    return static_cast<eTypeCodifDef>(codification);
}

} // namespace

// --- SetOfFaults ---

SetOfFaults::SetOfFaults(const SetOfFaults& other) : SetOfFaults() { *this = other; }

SetOfFaults& SetOfFaults::operator=(const SetOfFaults& other) {
    // Flush deletes the faults held, so a list assigned to itself would lose them before they were
    // copied.
    if (this == &other) return *this;
    Flush(DefDelete);
    for (int i = 0; i < other.GetItemsInContainer(); ++i) {
        const CodeDefault* fault = other[i];
        // Empty slots are not carried over, so a position in the copy can differ from the one in
        // the original.
        if (!fault) continue;
        auto* copy = new CodeDefault();
        *copy = *fault;
        AddOwned(*this, copy);
    }
    return *this;
}

// Copying a list creates new fault objects, so a copy of a non-empty list is not equal to its
// original; two empty lists are equal.
int SetOfFaults::operator==(const SetOfFaults& other) const {
    const int n = GetItemsInContainer();
    if (n != other.GetItemsInContainer()) return 0;
    for (int i = 0; i < n; ++i)
        if ((*this)[i] != other[i]) return 0;
    return 1;
}

void SetOfFaults::ResetSelection() {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (CodeDefault* fault = (*this)[i]) fault->SetSelect(0);
    LoadSentences();
}

void SetOfFaults::LoadSentences() {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (CodeDefault* fault = (*this)[i]) fault->LoadSentences();
}

// A result of 0 also stands for a selected first fault; a caller that must tell the two cases
// apart has to look at the flag of fault 0.
int SetOfFaults::GetSelectedIndex() const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const CodeDefault* fault = (*this)[i]; fault && fault->GetSelect()) return i;
    return 0;
}

int SetOfFaults::GetSentencesOfCodeMethode(const std::string& p_sCle, std::string& p_sTexte) {
    p_sTexte.clear();
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        CodeDefault* fault = (*this)[i];
        // The key is compared with both codes joined: "12" with "A" is found under "12A".
        if (!fault || !rt::Equal(fault->GetCodeMethode() + fault->GetCaracterisation(), p_sCle)) continue;
        const ListString* sentences = fault->GetSentences();
        for (int j = 0; j < sentences->GetItemsInContainer(); ++j)
            if (const std::string* line = (*sentences)[j]) p_sTexte += *line;
        // The first match ends the search even when it has no sentence, so 1 can come with an
        // empty text.
        return 1;
    }
    return 0;
}

void SetOfFaults::Print(std::ostream& os) const {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const CodeDefault* fault = (*this)[i]) fault->Print(os);
}

// --- CalculoFlaws ---

CalculoFlaws::CalculoFlaws(const CalculoFlaws& other)
    : SetOfFaults(other), TypeOfCalculo(other), m_iTypeLibelle(other.m_iTypeLibelle),
      m_iSourceLibelle(other.m_iSourceLibelle), m_iIdCalculateur(other.m_iIdCalculateur),
      m_sTexteSourceLibelle(other.m_sTexteSourceLibelle), m_iTypeCodification(other.m_iTypeCodification) {}

CalculoFlaws& CalculoFlaws::operator=(const CalculoFlaws& other) {
    if (this == &other) return *this;
    m_iTypeLibelle = other.m_iTypeLibelle;
    m_iSourceLibelle = other.m_iSourceLibelle;
    m_iIdCalculateur = other.m_iIdCalculateur;
    m_sTexteSourceLibelle = other.m_sTexteSourceLibelle;
    m_iTypeCodification = other.m_iTypeCodification;
    // Replaces the faults by fresh copies, so pointers to the faults this list held before are
    // dead afterwards.
    SetOfFaults::operator=(other);
    TypeOfCalculo::operator=(other);
    return *this;
}

int CalculoFlaws::operator==(const CalculoFlaws& other) const {
    return m_iTypeLibelle == other.m_iTypeLibelle && m_iSourceLibelle == other.m_iSourceLibelle &&
                   m_iIdCalculateur == other.m_iIdCalculateur &&
                   rt::Equal(m_sTexteSourceLibelle, other.m_sTexteSourceLibelle) &&
                   m_iTypeCodification == other.m_iTypeCodification && TypeOfCalculo::operator==(other) &&
                   SetOfFaults::operator==(other)
               ? 1
               : 0;
}

void CalculoFlaws::Print(std::ostream& os) const {
    SetOfFaults::Print(os);
    TypeOfCalculo::Print(os);
}

// Works in steps: make sure there is something to compare, sort both sides, walk them together,
// then add the remote matches and the undocumented faults. The walk records undocumented faults as
// a mark on the read faults, which the last loop collects. The depth starts at 0 from SortOutAll;
// the nested call passes 1, which stops any further nesting.
void CalculoFlaws::SortOut(CalculoFlaws* p_pLus, CalculoFlaws& p_Resultat, ListString* p_pDistants, int p_iProfondeur) {
    DebugPrintf("CalculoFlaws::SortOut ==> Begin\n");
    DebugPrintf("CalculoFlaws::SortOut ==> Other : %d elts\n", p_pLus ? p_pLus->GetItemsInContainer() : 0);
    DebugPrintf("CalculoFlaws::SortOut ==> RET : %d elts\n", p_Resultat.GetItemsInContainer());
    std::vector<CodeDefault*> distants; // remote matches, shown after the local ones
    // Tells the fallback at the end that the no-fault entry has already been compared, so the same
    // walk is not repeated.
    bool aucunDefautAjoute = false;

    // Without a reading, the cell is compared with a single "01"/"Z" fault.
    std::unique_ptr<CalculoFlaws> sansLecture;
    CalculoFlaws* lus = p_pLus;
    if (!lus) {
        sansLecture = std::make_unique<CalculoFlaws>();
        // The casts assign the ECU type alone; a plain assignment would copy the documented faults
        // as well.
        static_cast<TypeOfCalculo&>(*sansLecture) = static_cast<const TypeOfCalculo&>(*this);
        auto* fault = new CodeDefault();
        fault->SetValues("01", "Z", "", 0, 0, "", "", 0);
        AddOwned(*sansLecture, fault);
        lus = sansLecture.get();
    }

    if (sansLecture || TypeOfCalculo::operator==(*lus)) {
        static_cast<TypeOfCalculo&>(p_Resultat) = static_cast<const TypeOfCalculo&>(*lus);
        p_Resultat.SetTypeCodification(lus->GetTypeCodification());
        // Has to come before the indexing, so that the added entry takes part in the walk.
        if (lus->GetItemsInContainer() == 0) {
            AddOwned(*lus, NewAucunDefaut());
            aucunDefautAjoute = true;
        }

        const bool absolu = m_iTypeLibelle == LIBELLE_DEF_ABSOLU;
        std::vector<int> documentes, lusTries;
        DebugPrintf("CalculoFlaws::SortOut ==> Debut indexage\n");
        if (absolu) {
            DebugPrintf("CalculoFlaws::SortOut ==> LIBELLE_DEF_ABSOLU\n");
            DebugPrintf("CalculoFlaws::SortOut ==> IndexerCalculoFlaws_SGML_ABSOLU\n");
            documentes = IndexerCalculoFlaws_SGML_ABSOLU(*this);
            DebugPrintf("CalculoFlaws::SortOut ==> IndexerCalculoFlaws_COM_ABSOLU\n");
            lusTries = IndexerCalculoFlaws_COM_ABSOLU(*lus);
        } else {
            DebugPrintf("CalculoFlaws::SortOut ==> LIBELLE_DEF_METHODE\n");
            DebugPrintf("CalculoFlaws::SortOut ==> IndexerCalculoFlaws_METHODE\n");
            documentes = IndexerCalculoFlaws_METHODE(*this);
            lusTries = IndexerCalculoFlaws_METHODE(*lus);
        }
        DebugPrintf("CalculoFlaws::SortOut ==> Fin indexage\n");

        size_t iDoc = 0, iLu = 0;
        // Both sides ascend, so the smaller key can be left behind for good. Documented 12A, 15B
        // against read 12A, 13C: 12A matches and the read side moves on; 12A is below 13C, so the
        // documented side moves on; 15B is above 13C, so 13C is marked as undocumented.
        while (iDoc < documentes.size() && iLu < lusTries.size()) {
            CodeDefault& d = *(*this)[documentes[iDoc]];
            CodeDefault& r = *(*lus)[lusTries[iLu]];
            // Such a fault carries the mark from before or has the "ZZ"/"Z" code, so it is passed
            // over without moving the documented side.
            if (r.IsNonRepertorie()) {
                DebugPrintf("FOUND : Defaut non repertorie.\n");
                r.SetNonRepertorie();
                ++iLu;
                continue;
            }
            // Set on the documented entry because the copy to show is made from it, and
            // Def::operator= does not carry the execution time.
            d.SetTempsExecution(r.GetTempsExecution());
            int comparaison;
            // Sends this pair to the undocumented branch. IsNonRepertorie answers 0 for it even
            // when marked, so the last loop does not show it.
            if (absolu && r.GetCodeMethode() == "ZZ" && r.GetCaracterisation() == "Y") {
                comparaison = 1;
            } else if (absolu) {
                FaultKey cleLu;
                // A fault without a key is marked and passed with the result 1. These faults were
                // sorted first, so the documented side has not moved yet and no entry is missed.
                comparaison = ReadAbsoluteKey(r, cleLu) ? CompareKeys(DocumentedAbsoluteKey(d), cleLu) : 1;
            } else {
                comparaison = CompareKeys(MethodKey(d), MethodKey(r));
            }

            if (comparaison == 0) {
                DebugPrintf("Matching : Begin\n");
                auto* montre = new CodeDefault(d);
                // With a real index, the codes, PCode, status and associated variables come from
                // the read fault, while the text, format and display fields stay those of the
                // documented entry. With -1 the documented entry is shown as it is.
                if (r.GetIndex() != -1) {
                    montre->Def::operator=(r);
                    // The assignment above also brought the read fault's label type, and this
                    // function sets that type on the read faults only after the walk.
                    if (absolu) montre->SetTypeLibelle(LIBELLE_DEF_ABSOLU);
                    if (m_iSourceLibelle == SOURCE_LIBELLE_DEF_GPC) {
                        // Def::operator= overwrote the label too; for the GPC source the
                        // documented label is the one to show, so it is put back.
                        montre->SetLibelle(d.Getlibelle());
                        DebugPrintf("CalculoFlaws::SortOut, libellé GPC2, valeur = %s\n", montre->Getlibelle().c_str());
                    }
                }
                // Cut to the form of the remote keys, such as "12A". On a shorter or empty code
                // substr returns what there is and does not throw.
                const std::string cle =
                    montre->GetCodeMethode().substr(0, 2) + montre->GetCaracterisation().substr(0, 1);
                bool distant = false;
                // Without a list of remote keys the loop does not run and the fault counts as
                // local.
                for (int k = 0; p_pDistants && !distant && k < p_pDistants->GetItemsInContainer(); ++k)
                    if (const std::string* line = (*p_pDistants)[k]) distant = rt::Equal(*line, cle);
                DebugPrintf("Matching : Libellé = %s\n", montre->Getlibelle().c_str());
                if (distant) {
                    montre->SetDistant(1);
                    // No list owns these faults until the loop after the walk hands them to
                    // p_Resultat, so a return added in between would leak them.
                    distants.push_back(montre);
                } else {
                    AddOwned(p_Resultat, montre);
                }
                DebugPrintf("Matching : End\n");
                ++iLu; // the same entry may document further faults read
            } else if (comparaison < 0) {
                ++iDoc;
            } else {
                r.SetNonRepertorie();
                ++iLu;
            }
        }
        // Faults are left here when the documented side runs out first or is empty: no entry can
        // match them any more.
        for (; iLu < lusTries.size(); ++iLu)
            (*lus)[lusTries[iLu]]->SetNonRepertorie();

        for (CodeDefault* fault : distants)
            AddOwned(p_Resultat, fault);

        // Follows the sorted positions, so undocumented faults are added in key order, those
        // without a key first.
        for (int position : lusTries) {
            CodeDefault& r = *(*lus)[position];
            // Has to precede IsNonRepertorie, which reports a "ZZ"/"Z" fault with a PCode even
            // when unmarked, except under absolute labels.
            if (absolu) r.SetTypeLibelle(LIBELLE_DEF_ABSOLU);
            // Without a reading the one fault compared is the tree's own, never one to show.
            if (sansLecture || r.IsAucunDefaut() || !r.IsNonRepertorie()) continue;
            DebugPrintf("Ajoute defaut non repertorie\n");
            AddOwned(p_Resultat, new CodeDefault(r));
        }
    }

    // Nothing to show: show the cell's own no-fault entry when it has one.
    if (!sansLecture && p_Resultat.GetItemsInContainer() == 0 && !aucunDefautAjoute && p_iProfondeur < 1) {
        // Also reached when the ECU types differ, since nothing was added then. Under method
        // labels the nested call looks for an entry "00" with "Z", under absolute labels for one
        // with the code "00Z". Without such an entry the result stays empty, because "00"/"Z" is
        // not added as an undocumented fault.
        CalculoFlaws aucun;
        aucun.Familly = Familly;
        AddOwned(aucun, NewAucunDefaut());
        SortOut(&aucun, p_Resultat, p_pDistants, p_iProfondeur + 1);
    }
    DebugPrintf("CalculoFlaws::SortOut ==> End\n");
}

void CalculoFlaws::GetLibelleDefautGPC(CalculoFlaws& p_Lus) {
    DebugPrintf("CalculoFlaws::GetLibelleDefautGPC ==> Begin\n");
    LibelleGPC requete;
    requete.m_eTypeCodif = ToTypeCodif(p_Lus.GetTypeCodification());

    // Comes first because it can replace the first entry by a copy; the reference below must be to
    // the fault that stays.
    Purge();
    if (GetItemsInContainer() > 0 && (*this)[0]) {
        CodeDefault& premier = *(*this)[0];
        DebugPrintf("Code défaut : %s\n", premier.GetCodeMethode().c_str());
        DebugPrintf("Caractérisation : %s\n", premier.GetCaracterisation().c_str());
        if (premier.IsAucunDefaut()) premier.SetLibelle("@P11833-THESAU");
    }

    const bool absolu = m_iTypeLibelle == LIBELLE_DEF_ABSOLU;
    DebugPrintf(absolu ? "CalculoFlaws::GetLibelleDefautGPC ==> LIBELLE_DEF_ABSOLU\n"
                       : "CalculoFlaws::GetLibelleDefautGPC ==> LIBELLE_DEF_METHODE\n");

    // Filled in step with requete, so position i means the same fault in both. Empty slots of
    // p_Lus are skipped, so these are not positions in p_Lus.
    SetOfFaults copies;
    for (int i = 0; i < p_Lus.GetItemsInContainer(); ++i) {
        CodeDefault* lu = p_Lus[i];
        if (!lu) continue;
        if (absolu) lu->SetTypeLibelle(LIBELLE_DEF_ABSOLU);
        auto* copie = new CodeDefault(*lu);
        // A fault refused here must stay out of requete too, or the positions would no longer
        // agree.
        if (!copies.Add(copie)) {
            delete copie;
            continue;
        }
        requete.AddDefaut(copie);
    }

    const int trouve =
        absolu ? requete.GetLibelleDefautHabitacle() : requete.GetLibelleDefaut(p_Lus.GetIdCalculateur());
    if (trouve) {
        for (int i = 0; i < copies.GetItemsInContainer(); ++i) {
            const std::string libelle = requete.GetLibelle(i);
            // A read fault without a label gets no documented entry from this call.
            if (libelle.empty()) continue;
            auto* nouveau = new CodeDefault(*copies[i]);
            if (absolu) {
                // DocumentedAbsoluteKey takes its key from the method code, so the code given by
                // the request is stored there.
                nouveau->SetCodeMethode(requete.GetDefaut(i));
                DebugPrintf("CalculoFlaws::GetLibelleDefautGPC => l_pNewDef Code Methode = %s\n",
                            nouveau->GetPcode().c_str());
                DebugPrintf("CalculoFlaws::GetLibelleDefautGPC => l_pNewDef PCode        = %s\n",
                            nouveau->GetCodeMethode().c_str());
            }
            nouveau->SetLibelle(libelle);
            AddOwned(*this, nouveau);
        }
    }
    DebugPrintf("CalculoFlaws::GetLibelleDefautGPC ==> End\n");
}

void CalculoFlaws::Purge() {
    DebugPrintf("CalculoFlaws::Purge ==> Nb Item Avant : %d\n", GetItemsInContainer());
    // A single fault is left in place and pointers to it stay good. With more, the first is copied
    // before Flush deletes them all; if the first slot is empty, the list ends empty.
    if (GetItemsInContainer() > 1) {
        const CodeDefault* premier = (*this)[0];
        CodeDefault* copie = premier ? new CodeDefault(*premier) : nullptr;
        Flush(DefDelete);
        if (copie) {
            AddOwned(*this, copie);
            DebugPrintf("CalculoFlaws::Purge ==> Libellé 'Pas de defaut' : %s\n", copie->Getlibelle().c_str());
        }
    }
    DebugPrintf("CalculoFlaws::Purge ==> Nb Item Apres : %d\n", GetItemsInContainer());
}

// --- AllDef ---

AllDef::AllDef(const AllDef& other) : AllDef() { *this = other; }

// Copies each ECU list with its faults, so the two sets can be changed and destroyed
// independently.
AllDef& AllDef::operator=(const AllDef& other) {
    if (this == &other) return *this;
    Flush(DefDelete);
    m_Textes1 = other.m_Textes1;
    m_Textes2 = other.m_Textes2;
    for (int i = 0; i < other.GetItemsInContainer(); ++i) {
        const CalculoFlaws* liste = other[i];
        if (!liste) continue;
        auto* copie = new CalculoFlaws(*liste);
        if (!Add(copie)) delete copie;
    }
    return *this;
}

void AllDef::ResetSelection() {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (CalculoFlaws* liste = (*this)[i]) liste->ResetSelection();
}

void AllDef::LoadSentences() {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (CalculoFlaws* liste = (*this)[i]) liste->LoadSentences();
}

void AllDef::CollectSentences(ListString& p_Cible) {
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        CalculoFlaws* liste = (*this)[i];
        if (!liste) continue;
        for (int j = 0; j < liste->GetItemsInContainer(); ++j)
            if (CodeDefault* fault = (*liste)[j]) p_Cible.Append(*fault->GetSentences());
    }
}

// One read list can give several results, one for each documented list of its type. The count
// returned is that of the slots of p_Lus, not of the results.
int AllDef::SortOutAll(AllDef& p_Lus, AllDef& p_Resultat, ListString* p_pDistants) {
    p_Resultat.m_Textes1 = m_Textes1;
    p_Resultat.m_Textes2 = m_Textes2;
    for (int i = 0; i < p_Lus.GetItemsInContainer(); ++i) {
        CalculoFlaws* lus = p_Lus[i];
        if (!lus) continue;
        for (int j = 0; j < GetItemsInContainer(); ++j) {
            CalculoFlaws* documentes = (*this)[j];
            if (!documentes ||
                static_cast<const TypeOfCalculo&>(*documentes) != static_cast<const TypeOfCalculo&>(*lus))
                continue;
            auto* resultat = new CalculoFlaws();
            documentes->SortOut(lus, *resultat, p_pDistants, 0);
            if (resultat->GetItemsInContainer() == 0 || !p_Resultat.Add(resultat)) delete resultat;
        }
    }
    return p_Lus.GetItemsInContainer();
}

// A fault that is not null is taken over even when the result is -1, so the caller must not delete
// it then.
int AllDef::AddDefaut(CodeDefault* p_pDefaut, const TypeOfCalculo& p_Type) {
    if (!p_pDefaut) return -1;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        CalculoFlaws* liste = (*this)[i];
        if (liste && static_cast<const TypeOfCalculo&>(*liste) == p_Type) {
            AddOwned(*liste, p_pDefaut);
            return 1;
        }
    }
    // Read before the new list goes in, because adding it changes the count.
    const int resultat = GetItemsInContainer() == 0 ? 1 : -1;
    auto* liste = new CalculoFlaws();
    liste->Familly = p_Type.Familly;
    AddOwned(*liste, p_pDefaut);
    if (!Add(liste)) delete liste;
    return resultat;
}

// Relies on FillMenuDisplay having numbered the faults; the numbers run on through the ECU lists,
// so all of them are searched.
CodeDefault* AllDef::GetDefautByIndex(int p_iIndex) const {
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        const CalculoFlaws* liste = (*this)[i];
        if (!liste) continue;
        for (int j = 0; j < liste->GetItemsInContainer(); ++j)
            if (CodeDefault* fault = (*liste)[j]; fault && fault->m_iIndexAffichage == p_iIndex) return fault;
    }
    return nullptr;
}

// A set without any fault counts as consulted, while an empty slot at either level gives 0.
int AllDef::AllConsulted() const {
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        const CalculoFlaws* liste = (*this)[i];
        if (!liste) return 0;
        for (int j = 0; j < liste->GetItemsInContainer(); ++j) {
            const CodeDefault* fault = (*liste)[j];
            if (!fault || !fault->GetGrey()) return 0;
        }
    }
    return 1;
}

int AllDef::GetNbDefauts() const {
    int n = 0;
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const CalculoFlaws* liste = (*this)[i]) n += liste->GetItemsInContainer();
    return n;
}

void AllDef::FillMenuDisplay(MenuDisplay& p_Menu) {
    int numero = 0;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        CalculoFlaws* liste = (*this)[i];
        if (!liste) continue;
        for (int j = 0; j < liste->GetItemsInContainer(); ++j) {
            CodeDefault* fault = (*liste)[j];
            if (!fault) continue;
            auto* elt = new EltDisplay();
            fault->FillEltDisplay(*elt);
            elt->keys.Add(Key::_PREV);
            if (!p_Menu.Add(elt)) {
                delete elt;
                continue;
            }
            // Numbered only once the menu has taken the item, so a refused item leaves no gap.
            // Lists of 2 and 3 faults get 0, 1 and 2, 3, 4.
            fault->m_iIndexAffichage = numero++;
        }
    }
}

void AllDef::Print(std::ostream& os) const {
    os << "LISTE DE DEFAUTS \n"
       << "PUBLIC";
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (const CalculoFlaws* liste = (*this)[i]) liste->Print(os);
}
