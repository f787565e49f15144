#pragma once
// The contexts page of one line of a fault journal of the first layout: the vehicle context the
// ECU froze when the fault appeared and when it disappeared, the mileages of the fault's first
// and last occurrences and its number of occurrences. The page only draws: its caller prepares
// the texts and values. The fault's label heads the table.
#include "forms/t2kwindow.h"

#include <string>

class TJDDContextesWindow : public TT2KWindow {
public:
    static constexpr int kNbValeurs = 21;

    // `contextLabels` (its first four) and `values` (21) stay the caller's and must outlive the
    // page. Values 0 to 3: rows 1 to 4 at appearance; 8 to 11: at disappearance; 16 and 17:
    // row 5; 18 and 19: row 6; 20: row 7.
    TJDDContextesWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                        const std::string& heading1, const std::string& heading2, const std::string& occurrence1,
                        const std::string& occurrence2, const std::string& occurrence3,
                        const std::string* contextLabels, const std::string& faultLabel, const std::string* values);
    ~TJDDContextesWindow() override;

    bool Find(TEventInfo& info) override;
    void ToucheFonctionEvent(int key) override;
    void PaintZonePrincipale(TDC& dc) override;

    const std::string& GetFaultLabel() const { return m_sLibelleDefaut; }
    // Value `i` (0 to 20) of the table (tests).
    const std::string& GetValue(int i) const { return m_tabValeurs[i]; }

    // The cells of the table as drawn (tests): the label column, the first and the second value
    // column of a row (0 to 7).
    TRect LabelCell(int row) const;
    TRect FirstValueCell(int row) const;
    TRect SecondValueCell(int row) const;

private:
    int RowTop(int row) const;
    TRect Area() const;
    void Columns(int& labelLeft, int& labelRight, int& firstLeft, int& secondLeft) const;
    void AjusterColonnes(TDC& dc);

    std::string m_sEntete1;
    std::string m_sEntete2;
    std::string m_sOccurrences[3];
    const std::string* m_tabLibellesContexte;
    std::string m_sLibelleDefaut;
    const std::string* m_tabValeurs;
    // The width of each value column, fitted to the texts when the page is drawn.
    int m_iLargeurColonne = 150;
};
