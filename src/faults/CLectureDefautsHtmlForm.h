#pragma once
// The HTML fault report: the faults read from one or more ECUs become an XML report, converted
// to an HTML page and shown in an HTML screen with keys of its own. insertDefaults collects the
// ECUs (one call per ECU) in the process-wide report logger; toXml writes the report and its
// page and starts the next report afresh.
//
// A report of one ECU's faults is also where the technician chooses the fault to diagnose: its
// page marks one fault as chosen (the arrows move the mark, through scripts run in the page) and
// greys the faults already consulted; Enter answers the chosen one.
#include "base/Key.h"
#include "winlib/htmlwindow.h"

#include <cstdint>
#include <string>
#include <vector>

class CalculoFlaws;
class CHtmlFile;

class CLectureDefautsHtmlForm : public CHtmlWindow {
public:
    CLectureDefautsHtmlForm(TWindow* parent, SetOfKey* keys, const std::string& title, const std::string& leftSubtitle,
                            const std::string& rightSubtitle, const std::string& help);
    ~CLectureDefautsHtmlForm() override;

    // Clears the bar, then puts up the keys of the set it handles (4, 8, 17, 20, 21).
    void updateKeys(SetOfKey* keys);
    // The four texts from a page descriptor, given to the HTML window.
    void updateHeaders(const CHtmlFile& page);
    // updateHeaders, then updateKeys.
    void update(const CHtmlFile& page, SetOfKey* keys);

    // Waits for the technician's key on the window: Enter gives Key::_VALID, F1 Key::_PREV, F5
    // Key::_JDD, a confirmed F7 Key::_RESTART; F8 offers printing and goes on waiting. 0 when
    // the message loops end.
    static Key waitForAction(CHtmlWindow& window);
    // Adds the faults of one ECU to the report being built; nothing for an absent or empty list
    // or a list that starts with the no-fault entry.
    static void insertDefaults(CalculoFlaws* faults);
    // Writes the report (an empty ECU when none was added) and converts it to the page. The
    // report's labels and title are written as texts, their phrases expanded; its title is the
    // one the path followed gives (BuildReportTitle), else `untitled`, the coded title of the road
    // that wrote the report ("@P31610-THESAU@\\*").
    static void toXml(const std::string& xmlFile, const std::string& htmlFile, const std::string& untitled = "");

    // The faults the page shows, one row each in the order of the list: the chosen row starts on
    // the first fault selected before (the first row when none is), the consulted ones are greyed.
    // Call once the page is open.
    void showFaults(const CalculoFlaws& faults);
    // The chosen row, -1 when the page shows no faults to choose from.
    int GetSelIndex() const { return m_iNbDefauts > 0 ? m_iSel : -1; }

    bool Find(TEventInfo& info) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;

    // ECUs added since the last toXml.
    static int32_t m_iEcuCount;

    // The title of the report, from the path the user followed (the client history).
    static std::string BuildReportTitle();

private:
    std::string m_sTitre;
    std::string m_sSSTitreGauche;
    std::string m_sSSTitreDroite;
    std::string m_sAide;
    int m_iNbDefauts = 0;
    int m_iSel = 0;

    // Moves the chosen row by that many rows, within the page's rows.
    void moveSelection(int rows);
};
