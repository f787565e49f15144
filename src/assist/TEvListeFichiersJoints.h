#pragma once
// The list windows of the assistance request's attachments.
#include "forms/selection.h"

// The attached files: line 0 heads the list, lines 1 to 20 show the attachments. The arrows never
// select line 0; the Valid key shows while line 1 holds an attachment, F6 (remove) while the
// selected line does.
class TEvListeFichiersJoints : public TT2KSelectionMemoWindow {
public:
    TEvListeFichiersJoints(TWindow* parent, const std::string& title, const std::string& subtitle,
                           const std::string& legend);

    void MiseAJourTouches();

    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;
};

// The recorded measurement curves of the measurement application.
class TEvMemorisationAcqRZM : public TT2KSelectionMemoWindow {
public:
    TEvMemorisationAcqRZM(TWindow* parent, const std::string& title, const std::string& subtitle);
};
