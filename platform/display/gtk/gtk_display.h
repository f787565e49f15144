#pragma once
// The GTK display: one top-level GTK window shows the platform's windows (the frame, the main
// window and what stands over it), each painted through a cairo canvas of its own and put
// together in stacking order. Keys and clicks become the platform's input; when the queue is
// empty, the wait runs the GTK main loop until input comes or the next timer is due, and a peek
// runs what the GTK main loop has pending without waiting. HTML views
// are WebKitGTK views placed over their windows. System message boxes are boxes of the screen
// library, answered by keys.
//
// This header includes no GTK header: the program and the tests use the display through it.
#include "runtime/display.h"

#include <cstdint>
#include <memory>
#include <string>

class GtkDisplay : public rt::DisplayBackend {
public:
    // Opens the display (X11 or Wayland, from the environment) and shows the top-level window;
    // null with the reason in `error` when there is none.
    static std::unique_ptr<GtkDisplay> Open(std::string& error);
    ~GtkDisplay() override;
    GtkDisplay(const GtkDisplay&) = delete;
    GtkDisplay& operator=(const GtkDisplay&) = delete;

    // --- The backend ---
    int SystemMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
    void Beep(UINT type) override;
    bool WaitForInput(uint64_t deadlineMs) override;
    bool TakePendingInput() override;
    std::unique_ptr<rt::Canvas> CreateWindowCanvas(HWND hwnd) override;
    std::unique_ptr<rt::Canvas> CreateBitmapCanvas(int width, int height) override;
    std::unique_ptr<rt::HtmlView> CreateHtmlView(HWND host) override;
    // Writes the job to a new PDF of the print folder, then to the printer of the setup if any.
    int PrintDocument(const rt::PrintJob& job) override;

    // --- For the program and its tests ---
    // Brings the top-level window up to date with the platform's windows and lets the display
    // server show it (at most `timeoutMs` of real time); false when it could not.
    bool Present(uint64_t timeoutMs);
    // The pixels the display server shows in the top-level window now (0x00RRGGBB), saved as a
    // PNG file too when `pngPath` is not empty; false when they cannot be read.
    bool Screenshot(rt::Picture& picture, const std::string& pngPath);
    // Runs a script in the page of the HTML view of a window, once the page is loaded, and gives
    // its value as text (UTF-8); false when the window has no view, the page did not load, the
    // script failed or `timeoutMs` of real time passed.
    bool EvaluateScript(HWND host, const std::string& script, std::string& value, uint64_t timeoutMs);
    // The X server's id of the top-level window, by which the tests send it input through the
    // server; 0 on another display server or while the window is not realised.
    unsigned long XWindowId() const;

    struct Impl;

private:
    GtkDisplay();
    std::unique_ptr<Impl> m_pImpl;
};
