#pragma once
// The program's frame: its client is the main window. Maximised, or placed where it was at the
// end of the last run started with "cfgScreen" (SVGDATA.INI of "PathPreservedFiles="); never
// resized nor closed by the user; it attaches and removes the developer menu on request (0x784)
// and passes the VCI session notifications (0x806) to its client as 0x807.
#include "framework/frame.h"

#include <string>

class mirvanWindow : public TFrameWindow {
public:
    // Messages of the frame.
    static constexpr UINT WM_MENU_DEVELOPPEUR = WM_USER + 900; // 0x784
    static constexpr UINT WM_SESSION_VCI = 0x806;
    static constexpr UINT WM_SESSION_VCI_CLIENT = 0x807;
    // The developer menu's resource.
    static constexpr int IDM_MENU_DEVELOPPEUR = 100;

    mirvanWindow(TWindow* parent, const char* title, TWindow* clientWnd, bool fullScreen, bool shrinkToClient = false,
                 TModule* module = nullptr);
    ~mirvanWindow() override;

    TWindow* SetClientWindow(TWindow* clientWnd) override;
    void SetupWindow() override;
    bool Find(TEventInfo& info) override;

    void EvClose();
    LRESULT EvMenuDeveloppeur(WPARAM wParam, LPARAM lParam);
    LRESULT EvSessionVci(WPARAM wParam, LPARAM lParam);

    // The placement file: "PathPreservedFiles=" followed by "SVGDATA.INI".
    static std::string PlacementFile();

    int m_bFullScreen;
};
