#pragma once
// What a screen is to show: the content of an ordinary cell screen (UsualDisplay), a menu of
// items (MenuDisplay, EltDisplay), and the application function a cell describes
// (ExecFuncAppli).
#include "base/FormatSheet.h"
#include "base/Key.h"
#include "base/ListString.h"
#include "base/Value.h"
#include "base/VehicleTypes.h"
#include "cards/LectPar.h"
#include "framework/containers.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

// One item of a menu screen.
class EltDisplay {
public:
    EltDisplay() = default;
    EltDisplay(const EltDisplay&) = default;
    EltDisplay& operator=(const EltDisplay&) = default;
    virtual ~EltDisplay() = default;

    // Same comments in order, same category, same key codes in order.
    bool operator==(const EltDisplay& other) const;
    bool operator!=(const EltDisplay& other) const { return !(*this == other); }

    // "comments for EltDisplay", the comment lines, "SELECTED <s>GREY <g>", then the keys.
    virtual void Print(std::ostream& os) const;

    int32_t fixed = 0;        // plain text, not a choice
    int32_t first_choice = 0; // the first choice of a multi-choice menu
    int32_t last = 0;         // the last item of a multi-choice menu
    int32_t selected = 0;     // the item currently chosen
    int32_t grey = 0;         // shown greyed: done
    ListString comments;      // the item's text lines
    int32_t category = 0;     // of the context item shown: 0 passenger car, 1 utility
    int32_t help_available = 0;
    SetOfKey keys; // offered while this item is current
    TFormat format;
};

// The items of a menu screen; the menu owns them.
class MenuDisplay : public TIArrayAsVector<EltDisplay> {
public:
    MenuDisplay() : TIArrayAsVector<EltDisplay>(2, 0, 256) {}
    MenuDisplay(const MenuDisplay& other);
    // Replaces every item by a copy of the other menu's items, in order, and takes its flag and title.
    MenuDisplay& operator=(const MenuDisplay& other);
    virtual ~MenuDisplay() = default;

    // Index of the first selected item; 0 when none is.
    int GetSelectedIndex() const;

    // Every item, then "m_bImageAvailable = <flag>".
    virtual void Print(std::ostream& os) const;

    int32_t m_bImageAvailable = 0; // the cell has a wiring diagram to open
    ListString title;              // the menu's own title ("<mltitre"), shown when no tree title is
};

// The content of an ordinary cell screen.
class UsualDisplay {
public:
    UsualDisplay() = default;
    UsualDisplay(const UsualDisplay& other) { *this = other; }
    UsualDisplay& operator=(const UsualDisplay& other);
    virtual ~UsualDisplay() = default;

    // The text, the formatted text's lines, the keys, then the image name when there is one.
    virtual void Print(std::ostream& os) const;

    int32_t image_button = 0; // the engine added the wiring-diagram key
    ListString text;          // text lines of the screen
    std::string previous_cell_type{"UNDEFINED"};
    std::string previous_answer{"UNDEFINED"}; // the answer given in that cell
    TFormatSheet formatted_text;              // the cell's text, a format per line
    std::string cell_type{"UNDEFINED"};
    SetOfKey keys;
    std::unique_ptr<std::string> image_name; // absent by default
    int32_t help_available = 0;
};

// An application function of a cell: manual telecoding, learning or a specific operation.
class ExecFuncAppli {
public:
    // Empty texts and test; the parameter's quantity name is empty until the reader sets it.
    explicit ExecFuncAppli(int kind);
    ExecFuncAppli(const ExecFuncAppli&) = default;
    ExecFuncAppli& operator=(const ExecFuncAppli&) = default;

    TypeOfCalculo calculo;      // the ECU the function addresses
    Param param;                // its quantity name is the function to run
    ListString texts;           // shown with the function
    int32_t kind = 0;           // 1 manual telecoding, 2 learning, 3 specific operation
    std::string operation_type; // the "type" of an "<operationspecifique"
    TestFromDoc test;           // checks the function's result
    int32_t has_test = 0;
};
