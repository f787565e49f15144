#pragma once
// The complete fault re-read behind F11 of the diagnosis global test: for each family that has
// faults it reads the identification zone again, then the faults with the complete reading,
// labels every fault from the fault database, derives status and localisation from the label,
// and adds the faults of each ECU to the HTML fault report being built.
#include "faults/CTestGlobalBase.h"

class CGlobalTestLectureZI : public CTestGlobalBase {
public:
    // The set (the families that have faults) belongs to the caller.
    CGlobalTestLectureZI(TWindow* parent, SetOfResultatsTestGlobal* families);
    ~CGlobalTestLectureZI() override;

    void initKeys() override {}
    int loadItems() override;
    int postLectureZi(Status* answer, ResultatTestGlobal& family) override;
    int postLectureDefauts(Status* answer, ResultatTestGlobal& family) override;
    int updateItem(int index) override;
};
