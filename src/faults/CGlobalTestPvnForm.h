#pragma once
// The ECU presence screen of the new-vehicle preparation (request 108): reads the
// identification zone of every family, without a list, a fault read or a key, marks each family
// present or absent and gathers the families that answered into the answer's context text.
#include "faults/CTestGlobalBase.h"

class StatusTestGlobalPVN;

class CGlobalTestPvnForm : public CTestGlobalBase {
public:
    CGlobalTestPvnForm(TWindow* parent, SetOfResultatsTestGlobal* results);
    ~CGlobalTestPvnForm() override;

    bool Find(TEventInfo& info) override;
    void initKeys() override {}
    int loadItems() override;
    int postLectureZi(Status* answer, ResultatTestGlobal& family) override;
    int updateItem(int index) override;
    // Letters and digits go to the main window (handHiddenKey): the simulated mode's quit sequence
    // ends the program from this screen as from the tree's.
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;

private:
    StatusTestGlobalPVN* answer() const;
};
