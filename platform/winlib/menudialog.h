#pragma once
// The menu dialogs of the window library: a title and a list of items, one preselected; Up and
// Down move the choice, Enter validates it, F1 goes back. The help form also shows a help text
// under the items.
#include "forms/t2kwindow.h"

#include <string>
#include <vector>

// Answers of the menu dialogs.
constexpr int K_VALID = 32;
constexpr int K_PREV = 8;

// Shows the menu modally over the parent. `item` holds the preselected item on entry and the
// chosen one on return. Answers K_VALID (Enter), K_PREV (F1), or 0 when the message loops end
// first.
int DoDlgMenu(TWindow* parent, const std::vector<std::string>& items, const std::string& title, int& item);
int DoDlgMenuHelp(TWindow* parent, const std::vector<std::string>& items, const std::string& title, int& item,
                  const std::string& help);

// The window of the menu dialogs.
class TDlgMenuWindow : public TT2KWindow {
public:
    TDlgMenuWindow(TWindow* parent, const std::vector<std::string>& items, const std::string& title, int item,
                   const std::string& help);

    int GetSelIndex() const { return m_iSelected; }
    const std::vector<std::string>& Items() const { return m_Items; }

    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void PaintZonePrincipale(TDC& dc) override;

private:
    std::vector<std::string> m_Items;
    int m_iSelected = 0;
};
