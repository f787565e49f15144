#pragma once
// Requests to the screen: the tree title, the vehicle-choice title, a menu, the display of an
// ordinary cell, a code input, the country choice, the session-trace dialogs, an HTML page, the
// auxiliary options of an identification, a web page and the workshop memo. The input, the
// country choice, the trace dialogs and the page print the base line only.
#include "base/HtmlFile.h"
#include "base/ListString.h"
#include "base/SetOfKeyWithTools.h"
#include "cards/ContexteItems.h"
#include "cards/CopyStrings.h"
#include "cards/IdCard.h"
#include "cards/UsualDisplay.h"

#include <memory>
#include <ostream>
#include <string>

// Code 1: the title of the tree.
class ParamTitleTree : public GivenParam {
public:
    ParamTitleTree() { code = IdCard::_DISPLAYTREETITLE; }
    // The lines are copied without their raw twins.
    ParamTitleTree(const ParamTitleTree& other);
    // Empties the lines (the raw lines stay), then copies the other's lines without raw twins.
    ParamTitleTree& operator=(const ParamTitleTree& other);

    ParamTitleTree* NewEmpty() const override { return new ParamTitleTree; }
    // Base line, "TITRE ARBRE", the lines, an empty line.
    void Print(std::ostream& os) const override;

    ListString title_lines;
};

// Code 2: the big title of the vehicle-choice page.
class ParamBigTitle : public GivenParam {
public:
    ParamBigTitle() { code = IdCard::_DISPLAYBIGTITLE; }

    ParamBigTitle* NewEmpty() const override { return new ParamBigTitle; }
    void Print(std::ostream& os) const override;

    std::string title;
    std::string min_type{"undefined"};       // the vehicle's minimum type
    std::string chassis_number{"undefined"}; // the vehicle's chassis number
};

// Code 3: a menu.
class ParamDisplayMenu : public GivenParam {
public:
    ParamDisplayMenu() { code = IdCard::_DISPLAYMENU; }

    ParamDisplayMenu* NewEmpty() const override { return new ParamDisplayMenu; }
    void Print(std::ostream& os) const override;

    MenuDisplay menu;
};

// Code 4: the display of an ordinary cell.
class ParamDisplayUsualCells : public GivenParam {
public:
    ParamDisplayUsualCells() { code = IdCard::_DISPLAYUSUALCELLS; }

    ParamDisplayUsualCells* NewEmpty() const override { return new ParamDisplayUsualCells; }
    void Print(std::ostream& os) const override;

    UsualDisplay display;
    // An answer of the cell goes straight on to a write into the vehicle (a coding, a clearing, an
    // actuator test...): the screen takes no key pressed before it showed the cell nor just after.
    int32_t guarded = 0;
};

// Code 5: end of the program. Prints nothing.
class ParamEndSoftWare : public GivenParam {
public:
    ParamEndSoftWare() { code = IdCard::_ENDSOFTWARE; }

    ParamEndSoftWare* NewEmpty() const override { return new ParamEndSoftWare; }
    void Print(std::ostream&) const override {}
};

// The four texts of an input or choice window; each a single blank until set.
class AddedWinText {
public:
    std::string text_1{" "}; // the help message or prompt of the window
    std::string text_2{" "};
    std::string text_3{" "};
    std::string text_4{" "};
};

// Code 6: a code input.
class ParamSaisie : public GivenParam, public AddedWinText {
public:
    // The window texts and the picture captions come from the dictionary: text_1 is phrase
    // 61099 without its stars and capitalised, text_2 phrase 46986 without its outer stars.
    ParamSaisie();

    ParamSaisie* NewEmpty() const override { return new ParamSaisie; }

    int spare_1 = 0;
    int spare_2 = 0;
    std::string spare_3;
    std::string spare_4;
    std::string spare_5;
    std::string input_value; // given to the input window after the prompt
    int input_type = 0;      // of the cell's input description
    std::string prompt;      // when empty the screen shows text_1
    std::string left_bitmap;
    std::string right_bitmap;
    std::string left_text;  // shown with the left picture
    std::string right_text; // shown with the right picture
};

// Code 22: the choice of a country.
class ParamChoixPays : public GivenParam {
public:
    // A copy of the names.
    ParamChoixPays(int requestCode, const StringArray& names);

    // Code 0 and no country.
    ParamChoixPays* NewEmpty() const override { return new ParamChoixPays(0, StringArray(33, 0, 32)); }

    CopiedStrings countries{33, 0, 32};
};

// Codes 20, 21 and 23: the session-trace dialogs (recording at the end of a session, printing,
// choosing the trace language).
class ParamTraceEvoluee : public GivenParam {
public:
    ParamTraceEvoluee(int requestCode, const std::string& traceFile, const std::string& vin, const std::string& km,
                      int serialNumber, int damPresent);
    ParamTraceEvoluee(int requestCode, const std::string& traceFile);

    // Code 0 on "TRACE.TXT".
    ParamTraceEvoluee* NewEmpty() const override { return new ParamTraceEvoluee(0, "TRACE.TXT"); }

    int end_of_session = 0; // the session ends: offer to record and send it
    int end_of_trace = 0;   // the cell's trace marker closes the trace
    int spare = 0;
    std::string trace_file;
    std::string vin;
    std::string km;
    int serial_number = 0; // the vehicle's serial number (DAM)
    int dam_present = 0;   // the context holds a serial number
};

// Code 25: an HTML page. The request always holds a descriptor of its own.
class ParamHTMLFile : public GivenParam {
public:
    // The page "about:blank".
    explicit ParamHTMLFile(int requestCode);
    // A copy of the given page.
    ParamHTMLFile(int requestCode, const CHtmlFile& shown);
    ParamHTMLFile(const ParamHTMLFile& other);
    // Copies the other's page into this request's own descriptor.
    ParamHTMLFile& operator=(const ParamHTMLFile& other);

    // Code 0 on "about:blank".
    ParamHTMLFile* NewEmpty() const override { return new ParamHTMLFile(0); }

    std::unique_ptr<CHtmlFile> page; // never null
};

// Code 43: the auxiliary options found by an identification.
class ParamOptionsAuxiliaires : public GivenParam {
public:
    ParamOptionsAuxiliaires() { code = IdCard::_OPTIONS_AUXILIAIRES; }

    ParamOptionsAuxiliaires* NewEmpty() const override { return new ParamOptionsAuxiliaires; }
    void Print(std::ostream& os) const override;

    std::string fen_titre;    // window title
    std::string message_aide; // help message
    ListString options;       // one a line
};

// Code 44: a web page, whose address a setup key holds.
class ParamInet : public GivenParam {
public:
    ParamInet() { code = IdCard::_LANCE_INET; }

    ParamInet* NewEmpty() const override { return new ParamInet; }
    void Print(std::ostream& os) const override;

    std::string url_key; // "URLKELMONIX" opens the wiring-diagram service
};

// Code 19: the workshop memo.
class ParamMemoTEP : public GivenParam {
public:
    ParamMemoTEP() { code = IdCard::_AFFMEMOTEP; }

    ParamMemoTEP* NewEmpty() const override { return new ParamMemoTEP; }
    void Print(std::ostream& os) const override;

    SetOfKeyWithTools keys;
};

// Code 11: the choice of one context item (a vehicle type, a type-approval variant).
class ParamContexteItems : public GivenParam, public AddedWinText {
public:
    // text_1, the list's help line, is phrase 110001 with "4" in place of its star, its other stars
    // removed and its first letter capitalised; text_2, text_3 and text_4 are phrases 46937, 46966
    // and 1742.
    ParamContexteItems();

    ParamContexteItems* NewEmpty() const override { return new ParamContexteItems; }
    // Base line, "CONTEXTE ITEM", the items.
    void Print(std::ostream& os) const override;

    SetOfContexte_Items items; // the screen answers with the chosen one selected
    int spare = 0;
    int message_option = -1; // the last argument of the screen's confirmation box
};
