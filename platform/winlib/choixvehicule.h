#pragma once
// The window library's vehicle choice: a list of vehicle types with the picture of the one under
// the cursor and a help message. Up and Down move the cursor, Enter chooses, F1 leaves without
// a choice.
#include "forms/t2kwindow.h"

#include <string>
#include <vector>

class TChoixVehiculeWindow : public TT2KWindow {
public:
    TChoixVehiculeWindow(TWindow* parent, const std::string& title, const std::string& subtitle);

    void setVehList(const std::vector<std::string>& labels);
    // Picture names, one for each label, in the library's picture folder.
    void setBmpList(const std::vector<std::string>& pictures);
    void setHelpMsg(const std::string& text);

    // Shows the window modally over its parent until a choice or F1; answers the key (13 or
    // 112), or 27 when the message loops end first.
    int Execute();
    // The chosen line; -1 while nothing was chosen.
    int getSelIndex() const { return m_iChosen; }
    const std::vector<std::string>& getVehList() const { return m_Labels; }
    const std::vector<std::string>& getBmpList() const { return m_Pictures; }
    // The line under the cursor.
    int getCursor() const { return m_iCursor; }

    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void ValidEvent() override;
    void PaintZonePrincipale(TDC& dc) override;

private:
    std::vector<std::string> m_Labels;
    std::vector<std::string> m_Pictures;
    std::string m_sHelp;
    int m_iCursor = 0;
    int m_iChosen = -1;
};
