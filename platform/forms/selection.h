#pragma once
// The selection list of the window library: lines of two texts, one selected; Up and Down move
// the selection. A line without text shows the default label and counts as empty.
#include "forms/t2kwindow.h"

#include <string>
#include <vector>

class TT2KSelectionMemoWindow : public TT2KWindow {
public:
    TT2KSelectionMemoWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                            const std::string& legend);

    // The number of lines (lines beyond are dropped, new ones are empty).
    void Set_nb_item(int count);
    int Get_nb_item() const { return static_cast<int>(m_Items.size()); }
    // Sets a line: its text, its second text, its state, how it is shown and its mark.
    void SetItem(int index, const std::string& text, const std::string& second, int state, int kind, int mark);
    // Sets a line of a label followed by two texts.
    void SetItem(int index, const std::string& label, const std::string& text, const std::string& second, int state,
                 int kind, int mark);
    const std::string& GetItem(int index) const;
    const std::string& GetLabel(int index) const;
    const std::string& GetSecond(int index) const;
    int GetState(int index) const;
    // Empties one line.
    void ClearItem(int index);
    // True when the line has no label and no text (or is outside the list).
    bool EntreeVide(int index) const;
    int GetSelIndex() const { return m_iSelected; }
    void SetSelIndex(int index);
    // Empties every line.
    void ClearList();
    // True when the selected line has no text (or nothing is selected).
    bool EntreeActiveVide() const;
    void SetLibelleParDefaut(const std::string& label);
    void SetNonMarquer(int index);

    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void PaintZonePrincipale(TDC& dc) override;

private:
    struct Item {
        std::string label;
        std::string text;
        std::string second;
        int state = 0;
        int kind = 0;
        int mark = 0;
    };
    std::vector<Item> m_Items;
    std::string m_sLegend;
    std::string m_sDefault;
    int m_iSelected = 0;
};

// The menu of the window library: lines of text, one selected; Up and Down move the selection,
// Enter (the Valid key) takes it, F1 (Previous) leaves.
class TT2KSelectionWindow : public TT2KWindow {
public:
    TT2KSelectionWindow(TWindow* parent, const std::string& title, const std::string& subtitle);

    // Appends a line; its index.
    int AddString(const std::string& text);
    int GetCount() const { return static_cast<int>(m_Items.size()); }
    const std::string& GetString(int index) const;
    int GetSelIndex() const { return m_Items.empty() ? -1 : m_iSelected; }
    void SetSelIndex(int index);

    void SetupWindow() override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void PaintZonePrincipale(TDC& dc) override;

private:
    std::vector<std::string> m_Items;
    int m_iSelected = 0;
};
