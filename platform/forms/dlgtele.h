#pragma once
// The coding dialog of the new-vehicle preparation: a modeless screen with a title, lines of a
// label and a value, a selected line and a help text. It reads no keys: whoever drives it adds,
// fills and selects its lines.
#include "forms/t2kwindow.h"

#include <string>
#include <vector>

class CDlgTele : public TT2KWindow {
public:
    // One line: a label and a value (the second label), shown side by side.
    class CItem {
    public:
        const std::string& GetLabel() const { return m_sLabel; }
        const std::string& GetValue() const { return m_sValue; }
        void SetValue(const std::string& value) { m_sValue = value; }

    private:
        friend class CDlgTele;
        std::string m_sLabel;
        std::string m_sValue;
    };

    // The flag asks for a dialog that may be shown without its owner's key bar. Without a parent,
    // the dialog stands over the program's main window.
    explicit CDlgTele(bool modeless, TWindow* parent = nullptr);
    ~CDlgTele() override;

    void ShowScrollbar(bool horizontal, bool vertical);
    // Creates and shows the dialog; modeless when the flag is false.
    void ExecuteDialog(bool modal);
    void CloseDialog();

    void SetTitleText(const std::string& title, bool repaint);
    const std::string& GetTitleText() const { return m_sTitle; }
    void SetTitleFontSize(int size) { m_iTitleFontSize = size; }
    void SetTitleFormat(int format) { m_iTitleFormat = format; }
    // The dialog's own state flag, set while it is being built.
    void SetBuilding(bool on) { m_bBuilding = on; }

    // Adds a line of two labels; the other arguments are its layout (kind, margins, text format,
    // alignment, sizes, picture and colours). Answers the line's index.
    int AddSetDoubleLabel(int kind, const std::string& label, const std::string& second, int marginX, int marginY,
                          unsigned format, int align, int width, int height, int minWidth, int minHeight,
                          const std::string& picture, TColor text, TColor value, TColor background,
                          TColor selected, TColor frame, bool visible);
    // The line at `index`, null when there is none.
    CItem* GetItemAt(int index);
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    void SetSelIndex(int index, bool repaint);
    int GetSelIndex() const { return m_iSelected; }
    void SetHelpText(const std::string& help);
    const std::string& GetHelpText() const { return m_sHelp; }

    void PaintZonePrincipale(TDC& dc) override;

private:
    std::vector<CItem> m_Items;
    std::string m_sTitle;
    std::string m_sHelp;
    int m_iSelected = -1;
    int m_iTitleFontSize = 0;
    int m_iTitleFormat = 0;
    bool m_bBuilding = true;
    bool m_bScrollH = true;
    bool m_bScrollV = true;
};
