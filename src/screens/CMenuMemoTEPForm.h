#pragma once
// The list of the measurement screens stored on the tool: a header line, then one line per slot
// (1 to 5), empty for a free slot. F6 (erase), Enter and print are offered only on a filled line.
#include "base/Key.h"
#include "forms/selection.h"

#include <string>

class CMenuMemoTEPForm : public TT2KSelectionMemoWindow {
public:
    CMenuMemoTEPForm(TWindow* parent, const std::string& title, const std::string& subtitle, SetOfKey* keys);

    void SetupWindow() override;
    bool Find(TEventInfo& info) override;
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;

    // Shows F6, Enter and print on a filled line and hides them on an empty one.
    void MiseAJourTouches();
};
