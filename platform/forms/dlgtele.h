#pragma once
// The coding dialog of the screen library: a screen with a title, a text, lines and a help text,
// and keys chosen by a mask. The new-vehicle preparation drives it modeless (whoever drives it
// adds, fills and selects its lines); the library's own boxes run it in a key loop (WaitKey), or
// modally until one of its keys (ExecuteDialog(true)).
//
// Lines are of several kinds: two labels side by side, menu lines (a label and its comment),
// standard menu lines, a label with a button, and list lines (a label, a value and a help text
// shown while the line is selected). Up and Down move the selected line; the scroll bar follows.
#include "forms/t2kwindow.h"

#include <string>
#include <vector>

class CDlgTele : public TT2KWindow {
public:
    // The keys of the dialog, one bit each. Validate is Enter, Return F1 and Print F8; the others
    // are function keys that carry a label of the caller's, or none (see KeyPosition).
    enum : unsigned {
        KEY_VALIDATE = 0x0001,
        KEY_RETURN = 0x0002,
        KEY_PRINT = 0x0004,
        KEY_8 = 0x0008,    // F3
        KEY_16 = 0x0010,   // F4
        KEY_32 = 0x0020,   // F6
        KEY_64 = 0x0040,   // F5
        KEY_128 = 0x0080,  // F2
        KEY_256 = 0x0100,  // F9
        KEY_512 = 0x0200,  // F10
        KEY_1024 = 0x0400, // F11
        KEY_2048 = 0x0800, // F12
        KEY_ALL = 0x0FFF,
    };
    // The position of a key on the bar (0 is F1 ... 11 is F12), -1 for Validate and for a mask that
    // is not exactly one key.
    static int KeyPosition(unsigned key);
    // The key of a virtual key code (13 Enter, 112 to 123 F1 to F12); 0 for none.
    static unsigned KeyOfCode(int code);

    enum Kind { LINE_DOUBLE_LABEL, LINE_MENU, LINE_STD_MENU, LINE_BUTTON, LINE_LIST };

    // One line: a label and a value (the second label, the comment of a menu line, the text of a
    // button, or the value of a list line), and for list lines a help text.
    class CItem {
    public:
        const std::string& GetLabel() const { return m_sLabel; }
        const std::string& GetValue() const { return m_sValue; }
        void SetValue(const std::string& value) { m_sValue = value; }
        const std::string& GetHelp() const { return m_sHelp; }
        Kind GetKind() const { return m_eKind; }

    private:
        friend class CDlgTele;
        std::string m_sLabel;
        std::string m_sValue;
        std::string m_sHelp;
        Kind m_eKind = LINE_DOUBLE_LABEL;
    };

    // The flag asks for a dialog that may be shown without its owner's key bar. Without a parent,
    // the dialog stands over the program's main window.
    explicit CDlgTele(bool modeless, TWindow* parent = nullptr);
    ~CDlgTele() override;

    void ShowScrollbar(bool horizontal, bool vertical);
    bool IsVerticalScrollbarShown() const { return m_bScrollV; }
    // Creates and shows the dialog. Modeless when the flag is false (answers 0 at once); modal
    // otherwise: the owner is disabled until one of the dialog's keys, which is answered (0 when
    // the message loops ended first), and the dialog is then hidden.
    unsigned ExecuteDialog(bool modal);
    void CloseDialog();

    void SetTitleText(const std::string& title, bool repaint);
    const std::string& GetTitleText() const { return m_sTitle; }
    void SetTitleFontSize(int size) { m_iTitleFontSize = size; }
    void SetTitleFormat(int format) { m_iTitleFormat = format; }
    // The text above the lines, its font size and its text format.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_sText; }
    void SetTextFontSize(int size) { m_iTextFontSize = size; }
    void SetTextFormat(int format) { m_iTextFormat = format; }
    void SetHelpFontSize(int size) { m_iHelpFontSize = size; }
    // The dialog's own state flag, set while it is being built.
    void SetBuilding(bool on) { m_bBuilding = on; }

    // Adds a line of two labels; the other arguments are its layout (kind, margins, text format,
    // alignment, sizes, picture and colours). Answers the line's index.
    int AddSetDoubleLabel(int kind, const std::string& label, const std::string& second, int marginX, int marginY,
                          unsigned format, int align, int width, int height, int minWidth, int minHeight,
                          const std::string& picture, TColor text, TColor value, TColor background, TColor selected,
                          TColor frame, bool visible);
    // A menu line: a label and its comment.
    int AddMenuLine(const std::string& label, const std::string& comment);
    // A menu line of the library's standard look.
    int AddStdMenuLine(const std::string& label, const std::string& comment);
    // A label with a button beside it.
    int AddLabelButton(const std::string& label, const std::string& button);
    // A list line: a label, a value (a state) and the help shown while it is selected.
    int AddListLine(const std::string& label, const std::string& value, const std::string& help);
    // Changes the text of the button of a line; false when the line has no button.
    bool SetButtonTextAt(int index, const std::string& text);
    // Turns the value of a line into its opposite ("20" and "-20"); false when the value is not a
    // number. Zero stays zero.
    bool InvertSignValueAtLine(int index);
    // The line at `index`, null when there is none.
    CItem* GetItemAt(int index);
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    void SetSelIndex(int index, bool repaint);
    int GetSelIndex() const { return m_iSelected; }
    // The first line shown (the scroll bar's position).
    int GetFirstVisible() const { return m_iFirstVisible; }
    void SetHelpText(const std::string& help);
    const std::string& GetHelpText() const { return m_sHelp; }

    // --- Keys ---
    // The keys shown (a mask of the keys above); replaces the previous mask.
    void SetKeyMask(unsigned mask);
    // Adds or removes keys from the mask.
    void ShowKeyMask(unsigned mask, bool show);
    unsigned GetKeyMask() const { return m_uKeyMask; }
    // The label of a function key of the mask.
    void SetKeyLabel(unsigned key, const std::string& label);
    // Shows the dialog if needed and handles messages until one of the keys of the mask: answers
    // it, or 0 when the message loops end or the dialog is gone.
    unsigned WaitKey();

    void PaintZonePrincipale(TDC& dc) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;

private:
    int AddLine(Kind kind, const std::string& label, const std::string& value, const std::string& help);
    void ApplyKeys();
    void ShowLineHelp();
    int VisibleRows() const;
    static constexpr int kRowHeight = 30;

    std::vector<CItem> m_Items;
    std::string m_sTitle;
    std::string m_sText;
    std::string m_sHelp;
    std::string m_sKeyLabels[12];
    int m_iSelected = -1;
    int m_iFirstVisible = 0;
    int m_iTextHeight = 0; // the text above the lines, as last drawn
    int m_iTitleFontSize = 0;
    int m_iTitleFormat = 0;
    int m_iTextFontSize = 0;
    int m_iTextFormat = 0;
    int m_iHelpFontSize = 0;
    unsigned m_uKeyMask = 0;
    bool m_bBuilding = true;
    bool m_bScrollH = true;
    bool m_bScrollV = true;
};
