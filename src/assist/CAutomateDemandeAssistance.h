#pragma once
// The assistance-request automaton: leads the technician through an assistance request, and
// prints the running or a memorised session trace.
#include <cstdint>
#include <string>

class TEvMainWindow;
class TStandardTextWindow;

class CAutomateDemandeAssistance {
public:
    CAutomateDemandeAssistance(const std::string& p_sTitle, const std::string& p_sSubTitle,
                               const std::string& p_sPrintLanguage, int p_iRTLMode, TEvMainWindow* p_pMainWindow);
    CAutomateDemandeAssistance(const CAutomateDemandeAssistance&) = delete;
    CAutomateDemandeAssistance& operator=(const CAutomateDemandeAssistance&) = delete;
    ~CAutomateDemandeAssistance();

    // Prints the running session's trace.
    void ImpressionTrace();
    // Offers the four print choices and prints trace p_iSlot (0 the running one, 1 to 10 a
    // memorised one) in the print language, with or without details, or its heading alone.
    void DisplayImpressionTrace(int p_iSlot, const std::string& p_sTitle, const std::string& p_sSubTitle);

    std::string m_sTitle;
    std::string m_sSubTitle;
    std::string m_sPrintLanguage;
    int m_iRTLMode;
    TEvMainWindow* m_pMainWindow;
    int m_iKey = 0;
    int m_iAnswer = 0;
    uint32_t m_ulSendError = 0xFFFFFFFF;
    TStandardTextWindow* m_pWaitWindow = nullptr;
};
