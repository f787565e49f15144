#pragma once
// Identification-zone readings. A "<lecturezi" cell asks the communication manager for the
// identification of an ECU (LectureZi: its texts, a menu of identification items, the texts of
// its stop, not-recognised and error states, and the ECU type); a "<lectureziflash" cell asks
// for its flash identification (LectureZiFlash). What comes back is a list of tagged lines
// (ListInformationZi) from which the engine and the global test take their items.
#include "base/ListString.h"
#include "base/VehicleTypes.h"
#include "cards/UsualDisplay.h"
#include "framework/containers.h"

#include <cstdint>
#include <ostream>
#include <string>

// One identification item: its name (the "type" of a presence element) and its text lines.
class ItemZi {
public:
    ItemZi() = default;
    ItemZi(const ItemZi&) = default;
    ItemZi& operator=(const ItemZi&) = default;
    ~ItemZi() = default;

    // Same names and same lines (the program's case switch).
    int operator==(const ItemZi& other) const;
    int operator!=(const ItemZi& other) const { return *this == other ? 0 : 1; }

    // The name, then the lines.
    void Print(std::ostream& os) const;

    std::string name;
    ListString lines;
};

// An identification item as a menu shows it.
class ItemDisplayed : public ItemZi {
public:
    ItemDisplayed() = default;
    ItemDisplayed(const ItemDisplayed&) = default;
    ItemDisplayed& operator=(const ItemDisplayed&) = default;
    ~ItemDisplayed() = default;

    // The item part, the selected flags and the texts.
    int operator==(const ItemDisplayed& other) const;
    int operator!=(const ItemDisplayed& other) const { return *this == other ? 0 : 1; }

    // "Selected <flag>" and the text, without a line end; the item part is not printed.
    void Print(std::ostream& os) const;

    int32_t selected = 0;
    std::string text;
};

// A menu of identification items, which it owns, and the paragraphs of its reading element.
class MenuZi : public TIArrayAsVector<ItemDisplayed> {
public:
    MenuZi() : TIArrayAsVector<ItemDisplayed>(2, 0, 256) {}
    // The text list and a copy of every item, in order.
    MenuZi(const MenuZi& other);
    MenuZi& operator=(const MenuZi& other);
    virtual ~MenuZi() = default;

    // Appends the item (owned); 0 when the storage cannot grow.
    int Add(ItemDisplayed* item) { return TIArrayAsVector<ItemDisplayed>::Add(item); }
    // Removes every item, deleting it when the menu owns its items.
    void Flush() { TIArrayAsVector<ItemDisplayed>::Flush(DefDelete); }

    // 1 and the position of the first item of that name; 0 and index 0 when none.
    int FindItem(const std::string& name, int& index) const;
    // Every item's print, in order.
    void PrintItems(std::ostream& os) const;

    // A new menu (no text) of copies of the items whose name is no family of the ECU types.
    MenuZi WithoutFamilies(const SetOfCalculo& types) const;
    // A new menu (no text) of copies of the selected items.
    MenuZi SelectedItems() const;
    // One menu element per item: greyed when selected, its lines as comments, and the keys
    // PREV (not on the first), NEXT (not on the last), VALID, YES and F5.
    MenuDisplay ToMenuDisplay() const;

    ListString text;

private:
    void CopyItems(const MenuZi& other);
};

// The texts of the dialogue states: stop ("<arret"), not recognised ("<nonreco"), error ("<erreur").
class Etat {
public:
    Etat() = default;
    Etat(const Etat&) = default;
    Etat& operator=(const Etat&) = default;
    ~Etat() = default;

    ListString arret;
    ListString nonreco;
    ListString erreur;
};

// An identification-zone reading of a cell.
class LectureZi : public MenuZi {
public:
    LectureZi() = default;
    LectureZi(const LectureZi&) = default;
    LectureZi& operator=(const LectureZi&) = default;
    ~LectureZi() override = default;

    Etat etat;
    TypeOfCalculo calculo; // the ECU to read
};

// A flash identification reading of a cell.
class LectureZiFlash {
public:
    LectureZiFlash() = default;
    LectureZiFlash(const LectureZiFlash&) = default;
    LectureZiFlash& operator=(const LectureZiFlash&) = default;
    ~LectureZiFlash() = default;

    ListString text;
    TypeOfCalculo calculo; // the ECU to read
};

// The information lines of an identification reading. Each line is a tag followed directly by
// items separated by '|'; the items of a tag are those of the last line that holds it.
class ListInformationZi : public ListString {
public:
    static constexpr const char* TAG_PV = "$PV$"; // vehicle versions (compared on 8 characters)
    static constexpr const char* TAG_M = "$M$";   // engine types
    static constexpr const char* TAG_C = "$C$";   // ECU names
    static constexpr const char* TAG_VIDE = "";   // any line
    static constexpr const char* TAG_PD = "$PD$"; // zone descriptors
    static constexpr const char* TAG_DD = "$DD$"; // keys of the remote faults
    static constexpr const char* TAG_PO = "$PO$"; // options

    ListInformationZi() = default;
    ListInformationZi(const ListInformationZi& other) = default;
    ListInformationZi& operator=(const ListInformationZi& other) = default;
    // The lines of an answer.
    explicit ListInformationZi(const ListString& lines) : ListString(lines) {}
    ListInformationZi& operator=(const ListString& lines) {
        ListString::operator=(lines);
        return *this;
    }
    ~ListInformationZi() override = default;

    // The items of the last line that holds the tag; empty when no line does.
    ListString GetListe(const std::string& tag) const;
    ListString GetListePV() const { return GetListe(TAG_PV); }
    ListString GetListeM() const { return GetListe(TAG_M); }
    ListString GetListeC() const { return GetListe(TAG_C); }
    ListString GetListePD() const { return GetListe(TAG_PD); }
    ListString GetListeDD() const { return GetListe(TAG_DD); }
    ListString GetListePO() const { return GetListe(TAG_PO); }
    ListString GetListeVide() const { return GetListe(TAG_VIDE); }

    // 1 when a version has the same first eight characters as the reference.
    int ContainsPV(const std::string& reference) const;
    // 1 when an item of that tag equals the text.
    int ContainsM(const std::string& text) const { return Contains(TAG_M, text); }
    int ContainsC(const std::string& text) const { return Contains(TAG_C, text); }
    int ContainsPD(const std::string& text) const { return Contains(TAG_PD, text); }
    int ContainsVide(const std::string& text) const { return Contains(TAG_VIDE, text); }

    // Every line of the list followed by one blank; "" for an empty list.
    static std::string JoinWithSpaces(const ListString& list);
    // The pieces of the text between '|', empty pieces included, as lines without raw twins.
    static ListString Split(const std::string& text);

private:
    int Contains(const char* tag, const std::string& text) const;
};
