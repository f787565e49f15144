#include "display/headless/headless_display.h"

void HeadlessDisplay::Clear() {
    m_Answers.clear();
    m_Boxes.clear();
    m_iBeeps = 0;
}

int HeadlessDisplay::SystemMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    int answer = rt::FirstButtonAnswer(type);
    if (!m_Answers.empty()) {
        answer = m_Answers.front();
        m_Answers.pop_front();
    }
    m_Boxes.push_back(MessageBoxShown{owner, text, caption, type, answer});
    return answer;
}
