#pragma once
// The headless display: nothing is shown; what would have been shown is recorded, and the
// answers the user would have given come from the test's script.
#include "runtime/display.h"

#include <deque>
#include <string>
#include <vector>

class HeadlessDisplay : public rt::DisplayBackend {
public:
    struct MessageBoxShown {
        HWND owner;
        std::string text;
        std::string caption;
        UINT type;
        int answer;
    };

    // The next system message box answers this (IDOK, IDYES ...); unscripted boxes take their
    // first button.
    void AnswerNextMessageBox(int answer) { m_Answers.push_back(answer); }
    const std::vector<MessageBoxShown>& MessageBoxes() const { return m_Boxes; }
    int BeepCount() const { return m_iBeeps; }
    void Clear();

    int SystemMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
    void Beep(UINT) override { ++m_iBeeps; }

private:
    std::deque<int> m_Answers;
    std::vector<MessageBoxShown> m_Boxes;
    int m_iBeeps = 0;
};
