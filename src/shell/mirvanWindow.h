#pragma once
// The program's frame: its client is the main window. Maximised, or placed where it was at the
// end of the last run started with "cfgScreen" (SVGDATA.INI of "PathPreservedFiles="), moved
// and shrunk as far as needed for the whole of it, with the window manager's frame around the
// program's window, to show on the desktop; never resized nor closed by the user; it attaches and
// removes the developer menu on request (0x784) and passes the VCI session notifications (0x806)
// to its client as 0x807.
#include "framework/frame.h"
#include "runtime/desktop.h"

#include <string>

class InterfaceAffichage;
class TEvMainWindow;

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
    // The sizes the frame may take: the screen's when maximised; placed, no larger than the
    // screen's room below and right of it.
    LRESULT EvGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
    LRESULT EvMenuDeveloppeur(WPARAM wParam, LPARAM lParam);
    LRESULT EvSessionVci(WPARAM wParam, LPARAM lParam);

    // --- The developer menu's commands ---
    // The coding-window interface tests: one call each, a box owned by the frame when it fails.
    void OnIhmTelePvnCreateInstance();
    void OnIhmTelePvnDeleteInstance();
    void OnIhmTelePvnCreate();
    void OnIhmTelePvnDestroy();
    void OnIhmTelePvnAddItem1();
    void OnIhmTelePvnAddItem2();
    void OnIhmTelePvnAddItem3();
    void OnIhmTelePvnAddItem4();
    void OnIhmTelePvnAddItem5();
    void OnIhmTelePvnUpdateItem1();
    void OnIhmTelePvnUpdateItem2();
    void OnIhmTelePvnUpdateItem3();
    void OnIhmTelePvnUpdateItem4();
    void OnIhmTelePvnUpdateItem5();
    void OnIhmTelePvnSelectItem1();
    void OnIhmTelePvnSelectItem2();
    void OnIhmTelePvnSelectItem3();
    void OnIhmTelePvnSelectItem4();
    void OnIhmTelePvnSelectItem5();
    void OnIhmTelePvnShowHelp();
    void OnIhmTelePvnHideHelp();
    void OnIhmTelePvnContextSetCountry();
    void OnIhmTelePvnContextSetEcu();
    void OnIhmTelePvnContextSetParams();
    void OnIhmTelePvnContextSetVIN();
    void OnIhmTelePvnContextSetOPR();
    void OnIhmTelePvnContextSetTypeMoteur();
    void OnIhmTelePvnContextSetKM();
    void OnIhmTelePvnContextGetCountry();
    void OnIhmTelePvnContextGetEcu();
    void OnIhmTelePvnContextGetParams();
    void OnIhmTelePvnContextGetVIN();
    void OnIhmTelePvnContextGetOPR();
    void OnIhmTelePvnContextGetTypeMoteur();
    void OnIhmTelePvnContextGetKM();
    void OnIhmTelePvnContextResetAll();
    void OnIhmTelePvnContextResetParams();
    void OnIhmTelePvnContextResetKM();
    // 148: the coding help named by "TlcdXmlHelpFile=".
    void OnZorvaneAideTlcd();
    // Hands a coding help file name to the main window (message 0x7E9) in a buffer of its own.
    void DisplayXmlHelpFile(const std::string& text);
    // 106: the low-battery dialog, closable.
    void OnMirvanBatterie();
    // 118: which network the screen library is set for.
    void OnMirvanIsCDIndependant();
    // 114 "Execute...": a file of the application folder chosen and started there. 2009 "About...":
    // the version dialog, over the frame until OK. Both belong to the application; the frame, which
    // receives the menu's commands, runs them.
    void CmFileExecute();
    void CmHelpAbout();
    // The screen library's coding dialog and download-interface boxes, with test values: 115 test
    // window, 116 message box, 113 buttons, 142 list box, 111 ShowTeleDialog, 117 negative values,
    // 157 date and signature dialog, 158 language choice.
    void OnZorvaneTestWindow();
    void OnZorvaneBoiteTeleMessage();
    void OnZorvaneBoiteTeleButton();
    void OnZorvaneBoiteTeleListBox();
    void OnZorvaneShowTeleDialog();
    void OnZorvaneDlgTeleNegatif();
    void OnZorvaneDialogTele();
    void OnZorvaneChooseLanguage();

    // --- The screen library's dialogs, the parameter window and the generic dialog (103 to 141) ---
    void OnZorvaneOuvreDialogue1();
    void OnZorvaneOuvreDialogue2();
    void OnZorvaneFermeDialogue2();
    void OnZorvaneOuvreDialogue4();
    void OnZorvaneOuvreDialogue5();
    void OnZorvaneOuvreDialogue51();
    void OnZorvaneOuvreDialogue6();
    void OnZorvaneOuvreDialogue7();
    void OnZorvaneOuvreDialogue8();
    void OnZorvaneSaisieDigit();
    void OnZorvaneRtep();
    void OnZorvaneDialGeneric();
    // The test file of 130: the folder above the application folder, "\rtep\caa\Numcal\caa0_m5_.mep".
    static std::string RtepFile();
    // The display-item array of 130 while its window is open (null otherwise).
    static InterfaceAffichage** RtepItems();
    // Progress bar and parameter window tests: 110, the dynamic download window moved on a 250 ms
    // wait; 112, the live parameter window on test parameters until its key ends it.
    void OnZorvaneProgressBar();
    void OnMirvanOuvreMPM();

    // The test VIN of context type 3.
private:
    void IhmTelePvnResult(int result, const char* error);
    void IhmTelePvnSetContext(int type, const char* value);
    void IhmTelePvnGetContext(int type);

public:
    static constexpr const char* kTestVin = "VF7TESTVIN0000017";

    // The placement file: "PathPreservedFiles=" followed by "SVGDATA.INI".
    static std::string PlacementFile();

    // Where a placed frame opens on the desktop, and how large: (x, y) the top left corner of the
    // window manager's frame around the program's window (its title bar included), as SVGDATA.INI
    // keeps it; (w, h) the program's window inside that frame.
    struct Placement {
        int x, y, w, h;
        bool operator==(const Placement&) const = default;
    };
    // The place kept (x, y) and the design size (w, h), fitted to the desktop's room (its usable
    // area, the panels left out) with the window manager's frame around the window: a place wholly
    // off the screen (at or beyond its right or bottom edge, or the frame wholly before its left or
    // top edge) is taken as 50; the size is no larger than the room's less the frame's, and the
    // place moves in until the whole frame lies in the room. The screen is the room's whole
    // screen, panels included (null: the room itself).
    static Placement FitOnDesktop(Placement wanted, const RECT& room, const rt::FrameExtents& frame = {},
                                  const RECT* screen = nullptr);

    int m_bFullScreen;

private:
    // The size a placed frame opened with: it keeps it.
    int m_iPlacedWidth = 0;
    int m_iPlacedHeight = 0;
};
