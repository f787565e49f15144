#pragma once
// The session-trace library's vehicle identity: the VIN and mileage entry shown to the
// technician, and the identity the library keeps for the trace it memorises.
#include "forms/t2kwindow.h"
#include "winlib/identification.h"

#include <string>

// The VIN, mileage and DAM entry window: the VIN (a ChampVIN: letters and digits, upper-cased;
// Enter takes no VIN longer than 17 characters and the window says why), the mileage (digits, at most 7) and, when asked, the DAM number (digits, at most
// 10), each starting with the text given. Up, Down and Tab move between the fields, Enter
// confirms, F1 leaves; F7 (back to the start) is offered when asked.
class TSaisieVINKMWindow : public TT2KWindow {
public:
    // `withDam` non-zero shows the DAM field; `withRestart` non-zero offers F7.
    TSaisieVINKMWindow(TWindow* parent, const std::string& title, const std::string& subtitle, const std::string& vin,
                       const std::string& km, const std::string& dam, int withDam, int withRestart);

    // Shows the window modally and answers 13 (Enter), 112 (F1) or 118 (F7); 27 when the message
    // loops end first. The window is destroyed, and its texts kept, when it returns.
    int Execute();
    const std::string& GetCodeVINChoisi() const { return m_sVin; }
    const std::string& GetCodeKMChoisi() const { return m_sKm; }
    const std::string& GetCodeDAMChoisi() const { return m_sDam; }
    // The field being typed in: 0 VIN, 1 mileage, 2 DAM.
    int GetChamp() const { return m_iField; }

    bool Find(TEventInfo& info) override;
    // The window is its own field (rt::win::SetTakesTyping).
    void SetupWindow() override;
    void EvChar(UINT key, UINT repeat, UINT flags);
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void ValidEvent() override;
    void PaintZonePrincipale(TDC& dc) override;
    // The field typed in, as its line names it.
    std::string TypingFieldName(HWND field) const override;

private:
    void Move(int step);
    int FieldCount() const { return m_bWithDam ? 3 : 2; }

    ChampVIN m_Vin;
    std::string m_sVin; // m_Vin's value
    std::string m_sKm;
    std::string m_sDam;
    bool m_bWithDam;
    bool m_bWithRestart;
    int m_iField = 0;
};

// Asks for the VIN and the mileage (and the DAM number when `entryType` is non-zero) in a
// TSaisieVINKMWindow over the program's main window. Answers 1 when confirmed (the texts then
// hold what was entered), 0 when left with F1 (the texts are left as they were). With `option`
// non-zero F7 is offered too: -1 when it ended the entry, -2 when the message loops ended first;
// with `option` 0 both read 0.
int SaisieVINKM(std::string& vin, std::string& km, std::string& dam, int entryType, int option);

// The identity of the running trace, recorded in its heading when one is open.
void SetVIN(const std::string& vin);
void SetKM(const std::string& km);
// The VIN and mileage the vehicle answered without any screen showing them: the identity keeps
// them, the running trace's heading does not name them (it names only what the session showed).
void SetVehicleAnswered(const std::string& vin, const std::string& km);
// Writes the running trace, stamped with the non-empty texts given, to "traceta.xml" of the
// folder of "PathTraceMemorise="; mode 0 with a slot from 1 to 10 also stores it as that slot
// ("TraceS<n>.xml"; the journal files of the trace it replaces go with it unless a kept trace
// names them), mode 1 touches no slot and, for a slot from 1 to 10, writes that slot's
// trace in place of the running one. Non-zero when a trace was written; 0 when the running trace
// is asked for while no session trace runs (IsTraceRunning).
int CopyTrToMemo(int slot, const std::string& vin, const std::string& km, const std::string& dam, int mode);

namespace rt::tracelib {
struct TraceIdentity {
    std::string vin;
    std::string km;
    std::string memoVin;
    std::string memoKm;
    std::string memoOther;
    int memorised = 0;
};
const TraceIdentity& Identity();
void ResetIdentity();
// Keeps the identity of a memorisation asked for.
void NoteMemorisation(const std::string& vin, const std::string& km, const std::string& other);
} // namespace rt::tracelib
