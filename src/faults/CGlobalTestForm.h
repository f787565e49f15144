#pragma once
// The global-test screen of the diagnosis (request 16): reads the identification zone and the
// faults of every ECU family, evaluates each answer into the family's list line, the answer and
// the new-vehicle report, then lets the technician choose a family (Enter), go back (F1),
// restart (F7), print the results (F8), open the wiring diagram (F9) or run the complete fault
// re-read with its HTML report (F11).
#include "cards/LectureZi.h"
#include "faults/CTestGlobalBase.h"
#include "forms/keys_follow_selection.h"

#include <memory>
#include <string>

class DefautsTestGlobal;
class AllDef;
class ListString;
class StatusTestGlobal;

class CGlobalTestForm : public KeysFollowSelection<CTestGlobalBase> {
public:
    // `selectionMode` is 1 when the results are already known, 0 when the families are to be
    // read. The descriptor list, the two answer texts, the result set and the keys are the
    // caller's; the state texts are copied.
    CGlobalTestForm(TWindow* parent, ListString* descripteurs, const std::string& title, const std::string& subtitle,
                    std::string* deroulerDescriptifSynoptique, std::string* textesFonction, int selectionMode,
                    SetOfResultatsTestGlobal* results, const Etat& etat, SetOfKey* keys);
    ~CGlobalTestForm() override;

    bool Find(TEventInfo& info) override;
    void initKeys() override;
    int loadItems() override;
    // The evaluation of one identification read (matching, not matching, not recognised, read
    // error, no answer).
    int postLectureZi(Status* answer, ResultatTestGlobal& family) override;
    int postLectureDefauts(Status* answer, ResultatTestGlobal& family) override;
    int updateItem(int index) override;
    // Enter is offered on the line of a family the technician may enter: a hidden family, listed
    // for its faults, has no diagnosis of its own.
    void setKeyValid() override;
    // Letters and digits go to the main window (handHiddenKey): the simulated mode's quit sequence
    // ends the program from this screen as from the tree's.
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;
    // Enter on a hidden family's line is not taken (0): the screen stays.
    int pushValid() override;
    int pushPrint() override;
    int pushLectZI() override;

    // One identification read of the family "BMF", whose answer is not used.
    void lectureZiBMF();
    // The two counts and the fault texts of the first ECU list of a fault answer.
    void countDefauts(AllDef* faults, DefautsTestGlobal& counts);
    // Shows the HTML fault report; with `build` it is written first.
    void showHTMLWindow(bool build);
    // Rebuilds the set of the families that have faults.
    void fillDefaults();

    bool isLectZiDone() const { return m_bLectZiDone; }
    const std::string& getXmlReportPath() const { return m_sXmlReport; }
    const std::string& getHtmlReportPath() const { return m_sHtmlReport; }
    int getStopFlag() const { return m_iStop; }
    SetOfResultatsTestGlobal* getFaultyFamilies() const { return m_pFaultyFamilies.get(); }

protected:
    // F1 typed while a family is read leaves the reading under way and stops the test: the family
    // is then not read (not an ECU found absent).
    LRESULT KeyWhileBusy(UINT key) override;
    // The Enter key follows the highlighted line, where the request offers it.
    void KeysForSelection() override;

private:
    StatusTestGlobal* answer() const;
    // The highlighted family is one the list shows for its faults only.
    bool isHiddenFamilyActive() const;
    void removeReports();

    bool m_bLectZiDone = false;
    std::string m_sXmlReport;
    std::string m_sHtmlReport;
    int m_iStop = 0;
    Etat m_Etat;
    ListString* m_pDescripteurs;
    std::string* m_pDerouler;
    std::string* m_pTextesFonction;
    std::unique_ptr<SetOfResultatsTestGlobal> m_pFaultyFamilies;
};
