#pragma once
// The list of the stored new-vehicle reports of the current mode (PVN or DCU): one readable line
// per report file ("31 01 2024 - 09:45 - vehicle - VIN", the mileage after it for DCU reports),
// with the function keys on while a report is selected. Opening, deleting, exporting and
// printing the reports belong to the caller.
#include "forms/keys_follow_selection.h"
#include "forms/selection.h"

#include <string>
#include <vector>

class TEvMemoCRPVN : public KeysFollowSelection<TT2KSelectionMemoWindow> {
public:
    TEvMemoCRPVN(TWindow* parent, const std::string& title, const std::string& subtitle);
    ~TEvMemoCRPVN() override;

    // One line per file (full names), in the order given; the no-report line when none.
    void initCRData(const std::vector<std::string>& files);
    // The function keys and the valid key, on while a report is selected.
    void setTouches();
    void SetItemNoItem();
    void SetAucuneMemorisation();
    // Selects `index`, or the last line when there is none there.
    void SetSelNextIndex(int index);
    bool IsAucuneMemorisation() const { return m_bAucuneMemorisation != 0; }

    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;

protected:
    void KeysForSelection() override { setTouches(); }

private:
    unsigned char m_bAucuneMemorisation = 0;
};
