// The trace-language and country screens of the main window.
#include "assist/CAutomateDemandeAssistance.h"
#include "base/DictionaryName.h"
#include "cards/IdCard.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "forms/globaldata.h"
#include "framework/application.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "runtime/debug.h"
#include "runtime/fileutil.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "screens/TEvMainWindow.h"
#include "win/winsys.h"
#include "winlib/languewindow.h"

#include <memory>

namespace {

// Lets the user pick a trace language or a country in a TEvTraceLangue window opened over the main
// one. The language choice ends in the members m_sDicoName and m_bRightToLeft, and is passed on to
// the running trace. The country choice goes back on the card as a StatusChoixPays and, in PVN
// mode, its language is also written to an ini file that supplies the next preselection. Both
// methods own the screen through a unique_ptr and let go of it when a life flag shows that a
// window has already been deleted.
DebugStream& Debug() { return DebugStream::acqFlux("TEvMainWindow"); }

// The folder is read from the setup at each call and joined as it comes, with no separator added
// here.
std::string InfoPvnFile() {
    std::string folder;
    LoadSetupPath("PathPreservedFiles=", "", folder);
    return folder + "infopvn.ini";
}

} // namespace

// Changes the trace language only on Enter with a dictionary whose file exists; F1 or a bad name
// leaves both members as they were.
void TEvMainWindow::DisplayChoixTraceLangue(const std::string& title, const std::string& subtitle) {
    Debug() << "TEvMainWindow::DisplayChoixTraceLangue" << std::endl;
    Debug() << "Dico d'entree: '" << m_sDicoName << "'" << std::endl;
    m_oLanguageList.Flush();
    auto life = LifeToken();
    auto screen = std::make_unique<TEvTraceLangue>(this, m_sDicoName, m_oLanguageList, title, subtitle);
    auto screenLife = screen->LifeToken();
    // A screen that could not be created is freed by its unique_ptr on the way out.
    if (!screen->Create()) return;
    screen->ShowWindow(SW_SHOW);
    screen->UpdateWindow();
    if (TApplication* app = GetApplication()) app->PumpWaitingMessages();
    const int key = screen->WaitKey({VK_F1, T2K_KEY_ENTER});
    if (!*life || !*screenLife) {
        // release() gives the pointer up without deleting it, since a second delete of a vanished
        // screen would be undefined behaviour.
        screen.release();
        return;
    }
    if (key == T2K_KEY_ENTER) {
        const std::string name = screen->GetLangueSelectionnee();
        Path_File::LoadFolders();
        if (IsDictionaryFileName(name) && ExisteFichierB(Path_File::PATH_DICO + name) == 1) {
            // Kept without extension, so ABC.DBZ is stored as ABC; the same form is the key looked
            // up in LANGUE.INI below.
            m_sDicoName = name.substr(0, name.find('.'));
            Debug() << "Dico: '" << m_sDicoName << "'" << std::endl;
            const std::string langues = Path_File::PATH_NAME + "LANGUE.INI";
            // A dictionary not listed in the section reads as 0 and is taken as left to right.
            if (GetPrivateProfileIntA("GestLangRTL", m_sDicoName.c_str(), 0, langues.c_str()) == 1) {
                m_bRightToLeft = 1;
                Debug() << "RTL" << std::endl;
            } else {
                m_bRightToLeft = 0;
                Debug() << "LTR" << std::endl;
            }
            // The running trace keeps the language it prints in; other traces keep theirs.
            CAutomateDemandeAssistance::NoterLangueTrace(m_sDicoName, m_bRightToLeft);
        } else {
            Debug() << "Echec dictionnaire non trouve" << std::endl;
        }
        if (TApplication* app = GetApplication()) app->PumpWaitingMessages();
    }
    // Checked again because the messages pumped just above may have closed a window.
    if (!*life || !*screenLife) screen.release();
}

// Answers the card with the country and VALID on Enter, PREV on F1, or RESTART on a confirmed F7.
// If the wait ends without one of these, or the screen cannot be created, no answer is attached.
void TEvMainWindow::DisplayChoixPays(const std::string& title, const std::string& subtitle, IdCard* card) {
    Debug() << "TEvMainWindow::DisplayChoixPays" << std::endl;
    auto* request = card ? dynamic_cast<ParamChoixPays*>(card->request) : nullptr;
    if (!request) return;
    auto answer = std::make_unique<StatusChoixPays>();
    const bool pvn = CFacadePVN().getModePVN() != 0;
    // The trace's dictionary is preselected, except in PVN mode, where the stored PAYS value takes
    // its place even when it is empty.
    std::string preselected = m_sDicoName;
    if (pvn) {
        char buffer[128] = {};
        GetPrivateProfileStringA("IDPVN", "PAYS", "", buffer, sizeof buffer, InfoPvnFile().c_str());
        preselected = buffer;
    }
    auto life = LifeToken();
    auto screen = std::make_unique<TEvTraceLangue>(this, preselected, request->countries, title, subtitle);
    auto screenLife = screen->LifeToken();
    if (!screen->Create()) return;
    screen->ShowWindow(SW_SHOW);
    screen->UpdateWindow();
    screen->affichageRestart(__FILE__, __LINE__, 1, 0);
    screen->refreshKeys();
    std::string help = GetDicoPhrase(120191);
    strip_etoiles_and_capitalize(help);
    screen->SetHelpText(help);
    screen->WaitKey([&](int key) {
        switch (key) {
        case T2K_KEY_ENTER: {
            // The answer must be complete before the move below, which leaves the local pointer
            // null. Each branch that moves it ends the wait, so no later key can use it.
            answer->pays = screen->GetPaysSelectionne();
            answer->SetHitKey(Key(Key::_VALID));
            card->answer = std::move(answer);
            if (pvn) {
                Debug() << "************** Ecriture du fichier infopvn.ini" << std::endl;
                std::string langue = screen->GetLangueSelectionnee();
                // Only a dictionary's own name goes into the preparer's file.
                if (IsDictionaryFileName(langue)) {
                    // Relies on the test above: erase throws if ".DBZ" is not found. The name is
                    // stored without extension, the form in which m_sDicoName is also given as a
                    // preselection.
                    langue.erase(langue.find(".DBZ"));
                    WritePrivateProfileStringA("IDPVN", "PAYS", langue.c_str(), InfoPvnFile().c_str());
                }
            }
            return true;
        }
        case VK_F1:
            answer->SetHitKey(Key(Key::_PREV));
            card->answer = std::move(answer);
            return true;
        case VK_F7:
            if (confirmGetBack()) {
                answer->SetHitKey(Key(Key::_RESTART));
                card->answer = std::move(answer);
                return true;
            }
            // A refused restart keeps the screen open, and the focus returns to it if it still
            // exists.
            if (*screenLife) screen->SetFocus();
            return false;
        default:
            return false;
        }
    });
    if (!*life || !*screenLife) screen.release();
}
