#pragma once
// The system-diagnosis screens of the window library: the wait window with its progress bar, the
// symptom list and the list of families found.
#include "forms/t2kwindow.h"

#include <cstdint>
#include <string>
#include <vector>

// A wait: two texts and a progress bar. Each step of the bar is one tick of the 100 ms engine
// clock; the bar runs over the time-out of the request (its second value, in seconds; the first
// value when the second is not positive; 120 s when neither is), and a mark shows the nominal
// time (the first value) when it lies inside.
class TAttenteWindow : public TT2KWindow {
public:
    static constexpr int kStepMs = 100;
    static constexpr int kDefaultTimeoutS = 120;

    TAttenteWindow(TWindow* parent, const std::string& title, const std::string& subtitle, const std::string& text1,
                   const std::string& text2, int nominalS, int timeoutS);

    // Advances the bar by `steps`; with `final` set the bar is filled (the wait ended).
    void UpdateBarreProgression(int steps, int final);
    // True once the bar has run through the time-out.
    bool IsTimeout() const;

    int GetSteps() const { return m_iSteps; }
    int GetTotalSteps() const { return m_iTotalSteps; }
    const std::string& GetText1() const { return m_sText1; }
    const std::string& GetText2() const { return m_sText2; }

    void PaintZonePrincipale(TDC& dc) override;

private:
    std::string m_sText1;
    std::string m_sText2;
    int m_iNominalSteps;
    int m_iTotalSteps;
    int m_iSteps = 0;
};

// A list of lines, one selected; Up and Down move the selection. The base of the two lists below.
class TZavuzevListWindow : public TT2KWindow {
public:
    TZavuzevListWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                       std::vector<std::string> lines, int selected);

    // The selected line, from 0 (0 when the list is empty).
    int GetItemChoisi() const { return m_iSelected; }
    const std::vector<std::string>& GetLines() const { return m_Lines; }

    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void PaintZonePrincipale(TDC& dc) override;

protected:
    // Texts drawn above the list and below it.
    virtual std::vector<std::string> TextsAbove() const { return {}; }
    virtual std::vector<std::string> TextsBelow() const { return {}; }
    // The text of one line as shown.
    virtual std::string LineText(int index) const;

private:
    void Select(int index);

    std::vector<std::string> m_Lines;
    int m_iSelected = 0;
};

// The symptoms to choose from, with a prompt above them; `selected` is the preselected line (-1:
// the first).
class TSymptomeWindow : public TZavuzevListWindow {
public:
    TSymptomeWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                    std::vector<std::string> symptoms, int selected, const std::string& text);

protected:
    std::vector<std::string> TextsAbove() const override;

private:
    std::string m_sText;
};

// The families found, each with its elementary fault, between two texts.
class TFamilleTrouveeWindow : public TZavuzevListWindow {
public:
    TFamilleTrouveeWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                          std::vector<std::string> families, std::vector<int16_t> faults, const std::string& text1,
                          const std::string& text2);

protected:
    std::vector<std::string> TextsAbove() const override;
    std::vector<std::string> TextsBelow() const override;
    std::string LineText(int index) const override;

private:
    std::vector<int16_t> m_Faults;
    std::string m_sText1;
    std::string m_sText2;
};
