#include "assist/CAutomateDemandeAssistance.h"

#include "assist/CTracePrinter.h"
#include "forms/dialogs.h"
#include "forms/fileutil.h"
#include "forms/globaldata.h"
#include "forms/setup.h"
#include "framework/application.h"
#include "phrases/font.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "screens/TEvMainWindow.h"
#include "tracelib/tracelib.h"
#include "win/winsys.h"
#include "winlib/selection.h"
#include "winlib/textwindow.h"

#include <memory>

namespace {

void PumpMainWindow(TEvMainWindow* p_pMainWindow) {
    if (!p_pMainWindow) return;
    if (TApplication* l_pApp = p_pMainWindow->GetApplication()) l_pApp->PumpWaitingMessages();
}

} // namespace

CAutomateDemandeAssistance::CAutomateDemandeAssistance(const std::string& p_sTitle, const std::string& p_sSubTitle,
                                                       const std::string& p_sPrintLanguage, int p_iRTLMode,
                                                       TEvMainWindow* p_pMainWindow)
    : m_sTitle(p_sTitle), m_sSubTitle(p_sSubTitle), m_sPrintLanguage(p_sPrintLanguage), m_iRTLMode(p_iRTLMode),
      m_pMainWindow(p_pMainWindow) {}

CAutomateDemandeAssistance::~CAutomateDemandeAssistance() {
    OutputDebugStringA("CAutomateDemandeAssistance::~CAutomateDemandeAssistance\n");
    delete m_pWaitWindow;
}

void CAutomateDemandeAssistance::ImpressionTrace() { DisplayImpressionTrace(0, m_sTitle, m_sSubTitle); }

void CAutomateDemandeAssistance::DisplayImpressionTrace(int p_iSlot, const std::string& p_sTitle,
                                                        const std::string& p_sSubTitle) {
    OutputDebugStringA("-->CAutomateDemandeAssistance::DisplayImpressionTrace\n");
    auto* l_pMenu = new TT2KSelectionWindow(m_pMainWindow, p_sTitle, p_sSubTitle);
    auto l_MenuLife = l_pMenu->LifeToken();
    if (!l_pMenu->Create()) {
        delete l_pMenu;
        return;
    }
    for (long l_lPhrase : {82519L, 82518L, 82516L, 82517L})
        l_pMenu->AddString(GetDicoPhrase(l_lPhrase));
    l_pMenu->SetSelIndex(0);
    l_pMenu->ShowWindow(SW_SHOW);
    l_pMenu->UpdateWindow();

    int l_iChoice = -1;
    {
        rt::win::LoopScope l_oLoop("print menu", l_pMenu->GetHandle());
        MSG l_oMsg;
        while (*l_MenuLife && ::GetMessageA(&l_oMsg, nullptr, 0, 0)) {
            ::TranslateMessage(&l_oMsg);
            ::DispatchMessageA(&l_oMsg);
            if (!*l_MenuLife) break;
            const int l_iKey = l_pMenu->getKey();
            if (l_iKey == T2K_KEY_ENTER) {
                l_iChoice = l_pMenu->GetSelIndex();
                break;
            }
            if (l_iKey == VK_F1) break;
        }
    }
    auto l_Release = [&] {
        if (*l_MenuLife) delete l_pMenu;
    };
    if (l_iChoice < 0 || !*l_MenuLife) {
        PumpMainWindow(m_pMainWindow);
        l_Release();
        return;
    }

    MontreSablier();
    CSetPrintElement l_oSet;
    std::string l_sSavedDico;
    Tesk2000Langue l_oPrintLanguage(m_sPrintLanguage);
    Tesk2000Font l_oFont(l_oPrintLanguage);
    Tesk2000Langue l_oPrevious = *LEXA_GlobalExternalData::gObj()->getLangue();
    std::unique_ptr<TFont> l_pPrinterFont;
    if (!m_sPrintLanguage.empty()) {
        l_oPrevious.Stop_Current_App();
        l_oPrintLanguage.Run_Current_App(1);
        Path_File l_oFolders;
        const std::string l_sDico = Path_File::PATH_DICO + m_sPrintLanguage + ".DBZ";
        if (ExisteFichierB(l_sDico) != 1) {
            l_oPrintLanguage.Stop_Current_App();
            l_oPrevious.Run_Current_App(1);
            PumpMainWindow(m_pMainWindow);
            CacheSablier();
            l_Release();
            return;
        }
        l_sSavedDico = SetDBZFileFullName(l_sDico);
        l_pPrinterFont = std::make_unique<TFont>(l_oFont.GetFaceName().c_str());
        l_oSet.SetDefaultFont(&FontManager::GetPrinterNormal(l_pPrinterFont.get()));
    } else {
        l_oSet.SetDefaultFont(&FontManager::GetPrinterNormal(nullptr));
    }
    const int l_iDetail = (l_iChoice == 1 || l_iChoice == 3) ? 1 : 0;
    l_oSet.SetRTLMode(m_iRTLMode);

    if (Print(p_iSlot, 0)) {
        AddTraceCartouche(&l_oSet, l_iDetail != 0, m_sPrintLanguage, m_iRTLMode);
        if (l_iChoice == 0 || l_iChoice == 1) {
            CTracePrinter l_oPrinter(l_pMenu, p_sTitle, p_sSubTitle);
            OutputDebugStringA("génération de trace\n");
            l_oPrinter.PrintTraceFile(&l_oSet, l_iDetail, m_sPrintLanguage.c_str(), m_iRTLMode, l_sSavedDico, 0, "");
        } else {
            SetDBZFileFullName(l_sSavedDico);
            ::Print(l_pMenu, l_oSet, p_sTitle, p_sSubTitle);
        }
        EndPrint();
    }
    CacheSablier();

    if (!m_sPrintLanguage.empty()) {
        SetDBZFileFullName(l_sSavedDico);
        l_oPrintLanguage.Stop_Current_App();
        l_oPrevious.Run_Current_App(1);
    }
    OutputDebugStringA("<-- CAutomateDemandeAssistance::DisplayImpressionTrace\n");
    l_Release();
}
