#pragma once
// The selection form of the window library: a list of items, each with a label, a help text, a
// value, a format and a kind (6 a heading, whose value is "+"; 7 a tick box, ticked when its
// value is "x"), at most a given number of ticked boxes. Up and Down move the current item,
// Enter ticks or unticks it, F1 and F7 end the form, F5 ends it when the form's move-on check
// allows it.
#include "forms/t2kwindow.h"

#include <string>
#include <vector>

// The counters of ticked items of the form.
class TEvFormulaire2 : public TT2KWindow {
public:
    TEvFormulaire2(TWindow* parent, const std::string& title, const std::string& subtitle)
        : TT2KWindow(parent, title, subtitle) {}

    void SetNbMaxCheckedItem(int max) { m_iNbMaxChecked = max; }
    int GetNbMaxCheckedItem() const { return m_iNbMaxChecked; }
    void SetNbCheckedItem(int count) { m_iNbChecked = count; }
    int GetNbCheckedItem() const { return m_iNbChecked; }

protected:
    int m_iNbMaxChecked = 0;
    int m_iNbChecked = 0;
};

class TEvFormulaireEx2 : public TEvFormulaire2 {
public:
    static constexpr int kTypeEntete = 6;
    static constexpr int kTypeCase = 7;
    static constexpr const char* kValeurCochee = "x";
    static constexpr const char* kValeurEntete = "+";

    TEvFormulaireEx2(TWindow* parent, const std::string& name, const std::string& title, const std::string& subtitle,
                     int flag);
    ~TEvFormulaireEx2() override;

    // --- Items ---
    // Removes every item; nothing is ticked any more.
    void ClearItems();
    // Appends an item; its index.
    int AddItem(const std::string& label, const std::string& help, const std::string& value, const std::string& format,
                int kind);
    int GetNumItems() const { return m_NumItems; }
    const std::string& GetLabel(int item) const;
    const std::string& GetHelp(int item) const;
    const std::string& GetValue(int item) const;
    const std::string& GetFormat(int item) const;
    int GetKind(int item) const;
    void SetValue(int item, const std::string& value);
    void SetHelp(int item, const std::string& help);
    int GetCurrentItem() const { return m_iCurrent; }
    void SetCurrentItem(int item);
    // A text made into one label line: line ends become blanks, blanks around go.
    static std::string BuildLabel(const std::string& text);
    const std::string& GetName() const { return m_sName; }
    void SetFormTitle(const std::string& title) { m_sFormTitle = title; }
    const std::string& GetFormTitle() const { return m_sFormTitle; }

    // --- The form's operations ---
    // Builds the items; non-zero when built.
    virtual int InitChamps();
    virtual int ValidationChamp();
    virtual int SauvegarderChamps();
    // Ticks the current tick box, or unticks it; a box beyond the maximum is refused.
    virtual void ManageToggleSelection();
    // Whether a key that moves on (F5) may end the form; by default it may not.
    virtual int AutoriserPassage(int key);
    virtual int isChampsObligatoireRenseigne();

    // Builds the items, shows the form and waits: F1 (112), F7 (118), or F5 (116) when allowed;
    // 27 when the message loops end first.
    int Execute();

    void SetupWindow() override;
    void ToucheFonctionEvent(int key) override;
    void ValidEvent() override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void PaintZonePrincipale(TDC& dc) override;

protected:
    std::vector<std::string> m_tabLabels;
    std::vector<std::string> m_tabHelps;
    std::vector<std::string> m_tabValues;
    std::vector<std::string> m_tabFormats;
    std::vector<int> m_tabKinds;
    int m_NumItems = 0;

private:
    void ShowCurrent();
    int VisibleRows() const;

    std::string m_sName;
    std::string m_sFormTitle;
    int m_iFlag;
    int m_iCurrent = 0;
    int m_iFirstVisible = 0;
    int m_iEndKey = T2K_NO_KEY;
};
