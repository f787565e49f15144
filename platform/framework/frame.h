#pragma once
// Frame windows (a top-level window that holds one client window filling its client area) and
// dialogs (modal through Execute, or modeless).
#include "framework/window.h"

// The description of a frame's menu: the menu resource it comes from (its items and their
// drawing are the developer menu's own).
struct TMenuDescr {
    explicit TMenuDescr(int resId = 0, TModule* module = nullptr) : Id(resId), Module(module) {}
    int Id;
    TModule* Module;
};

class TFrameWindow : public TWindow {
public:
    TFrameWindow(TWindow* parent, const char* title = nullptr, TWindow* clientWnd = nullptr,
                 bool shrinkToClient = false, TModule* module = nullptr);

    // Makes the window the client (a child filling the client area); answers the previous one.
    virtual TWindow* SetClientWindow(TWindow* clientWnd);
    TWindow* GetClientWindow() const { return m_pClient; }

    void SetupWindow() override;
    bool Find(TEventInfo& info) override;

    // --- The menu bar ---
    // Gives the frame the menu of that resource (at once when it is on screen, else when it is
    // created).
    bool AssignMenu(int menuResId);
    // Sets or (null) removes the menu bar of the frame on screen.
    bool SetMenu(HMENU menu);
    HMENU GetMenu() const;
    void SetMenuDescr(const TMenuDescr& descr) { m_MenuDescr = descr; }
    const TMenuDescr& GetMenuDescr() const { return m_MenuDescr; }
    // The menu handle of a menu resource (built once by the function registered for it, an
    // empty bar when none is), and back.
    static HMENU MenuOfResource(int resId);
    static int ResourceOfMenu(HMENU menu);
    // How the program builds the menu of a resource (its items come from the program's tables).
    static void RegisterMenuResource(int resId, HMENU (*build)());

    void EvSize(UINT sizeType, const TSize& size);
    // The focus goes on to the client.
    void EvSetFocus(HWND lostFocus);

protected:
    // A client that is deleted (or moved elsewhere) is forgotten: the frame never touches it again.
    void ChildRemoved(TWindow* child) override;

private:
    void PlaceClient();

    TWindow* m_pClient = nullptr;
    bool m_bShrinkToClient;
    int m_iMenuResId = 0;
    TMenuDescr m_MenuDescr;
};

class TDialog : public TWindow {
public:
    // The resource id is kept: the dialog's controls are made by the derived class.
    TDialog(TWindow* parent, int resId = 0, TModule* module = nullptr);

    // Runs the dialog modally: creates and shows it, disables its owner, dispatches messages
    // until the dialog is closed, and answers the value it was closed with (IDCANCEL when the
    // message loop ended first).
    virtual int Execute();
    // Ends the dialog with that value (modal: Execute returns it).
    void Destroy(int retVal = 0) override;
    void CloseWindow(int retVal = 0) override;
    bool Find(TEventInfo& info) override;

    void CmOk();
    void CmCancel();
    void EvClose();

    int GetResId() const { return m_iResId; }
    bool IsModal() const { return m_bModal; }

private:
    void ReleaseOwner();

    int m_iResId;
    bool m_bModal = false;
    bool m_bEnded = false;
    int m_iResult = IDCANCEL;
    HWND m_hOwner = nullptr;
    bool m_bOwnerWasEnabled = false;
};
