#pragma once
// The memorised-traces window of the window library: one line per memorisation slot (0 the
// running session, 1 to 10 the memorised traces), with the keys to memorise, delete, print and
// attach them. It also remembers, for the whole run, which slots were sent (attached to a request).
#include "forms/selection.h"

class TEvMemoTrace : public TT2KSelectionMemoWindow {
public:
    // `pourEnvoi` non-zero when the list is shown to attach a trace to a request.
    TEvMemoTrace(TWindow* parent, const std::string& title, const std::string& subtitle, int pourEnvoi);

    // Non-zero when the slot was marked sent during this run.
    static int GetTraceEnvoyer(int slot);
    // Marks the selected slot sent.
    void SetMarquer();
    using TT2KSelectionMemoWindow::SetNonMarquer;
    // Removes every mark.
    void SetNonMarquer();
    // Shows the keys that the selected line allows: F2 (memorise) on an empty memorisation line
    // while a session trace runs, F6 (delete) and F8 (print) on a memorised trace, F5 (delete all)
    // always, Valid and Prev.
    void setTouches();
    // Whether a session trace runs (the default): without one, a free slot offers nothing to
    // memorise, and says only that it is free.
    void SetTraceEnCours(bool running);

    void SetupWindow() override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;

private:
    int m_iPourEnvoi;
    bool m_bTraceEnCours = true;
    // The label of a free slot: what F2 does there, when it memorises.
    void MontrerLibelleLibre();
};
