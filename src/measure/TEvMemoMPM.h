#pragma once
// The list of stored measurement recordings: one line per recording file, read from its name
// (date, time, vehicle type, VIN, ECU type), or the unreadable-name line; a single no-recording
// line when there is none. F5 (delete all) and F6 (delete the selected one) and Enter are offered
// only on a usable entry.
#include "forms/keys_follow_selection.h"
#include "forms/selection.h"

#include <memory>
#include <string>
#include <vector>

class TEvMemoMPM : public KeysFollowSelection<TT2KSelectionMemoWindow> {
public:
    TEvMemoMPM(TWindow* parent, const std::string& titre, const std::string& sousTitre);
    ~TEvMemoMPM() override;

    // Fills the list from the full names of recording files.
    void initCRData(const std::vector<std::string>& fichiers);
    void SetItemNoItem();
    void SetAucuneMemorisation() { m_bAucuneMemorisation = true; }
    bool GetAucuneMemorisation() const { return m_bAucuneMemorisation; }
    // Selects that entry, or the last one when the index is past the end.
    void SetSelNextIndex(int index);
    // 1 when the entry's file name was read into its five fields.
    int GetValidite(int index) const;
    void setTouches();

    bool Find(TEventInfo& info) override;
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;

protected:
    void KeysForSelection() override { setTouches(); }

private:
    bool m_bAucuneMemorisation = false;
    std::unique_ptr<int32_t[]> m_pnValidite;
    int m_nValidite = 0; // entries of m_pnValidite
};
