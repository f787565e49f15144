// The keyboard of the main window (function keys, Enter, arrows and the hidden key sequences),
// the printing of the screen on F8, the printer-error message and the language choice of F11.
#include "screens/ApplicationLink.h"
#include "screens/TEvMainWindow.h"

#include "base/DebugPrintf.h"
#include "base/DictionaryName.h"
#include "base/HiddenKeys.h"
#include "cards/ScreenRequests.h"
#include "com/COM_Manager.h"
#include "dispatch/CTraceManager.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/print.h"
#include "framework/application.h"
#include "phrases/gestlang.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/fileutil.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "screens/ScreenLoop.h"
#include "screens/TEvText.h"
#include "winlib/languewindow.h"

#include <cctype>
#include <memory>

namespace {

// The hidden key sequences. The developer menu's is read from the setup (empty: none).
constexpr const char* kSimuSequence = "KWZ";
// Turns keys of the main window into input codes for activeSaisie, or into actions run on the spot
// such as printing. Letters and digits go through a small matcher whose state, g_Sequence, is
// shared by the ordinary key handler and by the message handler OnHiddenSequenceKey. PrintScreen
// collects titles and then either the cell's text or the menu's lines into one print set. The
// language choice replaces the global language objects and fonts in a fixed order. Several of
// these paths can end with the main window deleted, after which its members must not be touched.
constexpr const char* kExitSequence = "TAMRIXQ4";

// pos counts the characters matched so far, and the two flags say which sequence they belong to.
// With both flags at 0, a pos above 0 belongs to the developer sequence.
struct SequenceState {
    int pos = 0;
    int simu = 0;
    int exit = 0;
};
// One state serves all the sequences, so only one can be in progress at a time.
SequenceState g_Sequence;

// Put in upper case because the key codes of letters are those of the capitals; a lower-case
// setting would otherwise never match.
std::string DeveloperSequence() {
    std::string s;
    LoadSetupVar("SequenceMenuDeveloppeur=", "BRUNT", s);
    return rt::Upper(rt::Trim(s));
}

// Virtual key codes of letters and digits equal their ASCII capitals and digits, so character and
// key compare directly. An empty sequence, or a pos at or past the end, matches nothing.
bool Matches(const std::string& sequence, int pos, UINT key) {
    return pos >= 0 && static_cast<size_t>(pos) < sequence.size() &&
           static_cast<unsigned char>(sequence[static_cast<size_t>(pos)]) == key;
}

// Without a communication manager the answer is no, so the simulated mode's sequence stays off.
bool IsSimulated() {
    COM_Manager* com = COM_Manager_Factory::getInstance();
    return com && com->IsModeSimu();
}

// The simulated mode's quit sequence, typed to its end: the session trace is ended, and the main
// window goes, which ends the program.
void QuitBySimuSequence(TEvMainWindow& main) {
    if (ApplicationLink::ProgramMainWindow() && ApplicationLink::ProgramDispatcher()) {
        CTraceManager* trace = ApplicationLink::ProgramDispatcher()->m_pTrace;
        // The trace is ended only if this session started one and it is not a trace loaded from
        // elsewhere. This comes before the delete below.
        if (trace && !trace->TraceIsLoaded() && g_bSessionTraceStarted) trace->TEndTrace(0);
    }
    MessageBeep(0xFFFFFFFF);
    main.m_bQuit = 1;
    SourisAttente();
    // The window must have been made with new, and callers must return at once without touching
    // their members.
    delete &main;
}

// The printer font of a menu line, by its bold, italic and large flags.
const TFont& MenuLineFont(int bold, int italic, int large) {
    // Italic, then bold, then size are tested, so the eight combinations each get their own font:
    // all three flags set gives GetPrinterItalicBoldBig.
    if (italic) {
        if (bold) return large ? FontManager::GetPrinterItalicBoldBig() : FontManager::GetPrinterItalicBold();
        return large ? FontManager::GetPrinterItalicBig() : FontManager::GetPrinterItalic();
    }
    if (bold) return large ? FontManager::GetPrinterBoldBig() : FontManager::GetPrinterBold();
    return large ? FontManager::GetPrinterBig() : FontManager::GetPrinterNormal();
}

// Shared by cell lines and menu lines, so that both are laid out with the same flag.
constexpr unsigned kLineFlag = 32;

} // namespace

// All three fields go back together: a pos left without its flag would be taken for progress in
// the developer sequence.
void TEvMainWindow::ResetKeySequences() { g_Sequence = SequenceState(); }

// F1 to F6, F9 and F11 pass a code straight to activeSaisie. The code is not always the key's
// number: 7 and 8 belong to the arrows and 10 to Enter, so F7 sends 9. Keys without a case, such
// as F10, are ignored.
void TEvMainWindow::ToucheFonctionEvent(int key) {
    DebugPrintf("TEvMainWindow::ToucheFonctionEvent\n");
    switch (key) {
    case VK_F1:
        activeSaisie(m_bExitKeyShown ? 14 : 1);
        break;
    case VK_F2:
        activeSaisie(13);
        break;
    case VK_F3:
        activeSaisie(3);
        break;
    case VK_F4:
        activeSaisie(4);
        break;
    case VK_F5:
        activeSaisie(5);
        break;
    case VK_F6:
        activeSaisie(6);
        break;
    case VK_F7: {
        // Only a menu or a usual cell waiting for its key takes F7: nothing else is asked about.
        if (m_iPendingKind != 1 && m_iPendingKind != 2) break;
        // The window may go while the confirmation is up, hence the life test before the member
        // call.
        auto life = LifeToken();
        if (confirmGetBack() && *life) activeSaisie(9);
        break;
    }
    case VK_F8:
        PrintScreen();
        break;
    case VK_F9:
        activeSaisie(12);
        break;
    case VK_F11:
        activeSaisie(15);
        break;
    default:
        break;
    }
}

void TEvMainWindow::ValidEvent() { activeSaisie(10); }
void TEvMainWindow::FlecheHauteDownEvent(int) { activeSaisie(7); }
void TEvMainWindow::FlecheBasseDownEvent(int) { activeSaisie(8); }

// Tries the key against the developer, simulation and exit sequences in that order, and the first
// match takes it. A key that matches none but interrupts a sequence resets the state and is handed
// to EvKeyDown again.
void TEvMainWindow::OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) {
    DebugStream::acqFlux("TEvMainWindow") << "TEvMainWindow::OtherKeyDownEvent" << std::endl;
    // Keys such as Shift or the arrows stop here and leave a sequence in progress as it was.
    if (key > 0x7F || !std::isalnum(static_cast<int>(key))) return;
    SequenceState& s = g_Sequence;
    const std::string developer = DeveloperSequence();
    // Possible only while neither flag is set, so this sequence cannot continue one of the other
    // two.
    if (s.simu == 0 && s.exit == 0 && Matches(developer, s.pos, key)) {
        ++s.pos;
        if (static_cast<size_t>(s.pos) == developer.size())
            if (TFrameWindow* frame = getFrameWindow()) frame->SendMessageA(0x784, 0, 0);
        return;
    }
    // Starts at pos 0 or continues its own run; the flag stops it from taking over a position
    // reached in another sequence.
    if (IsSimulated() && s.exit == 0 && (s.pos == 0 || s.simu == 1) && Matches(kSimuSequence, s.pos, key)) {
        s.simu = 1;
        ++s.pos;
        // 3 is the length of kSimuSequence and must change with it. The call deletes this window,
        // so nothing but the return may follow.
        if (s.pos == 3) QuitBySimuSequence(*this);
        return;
    }
    if ((s.pos == 0 || s.exit == 1) && Matches(kExitSequence, s.pos, key)) {
        s.exit = 1;
        ++s.pos;
        // 8 is the length of kExitSequence and must change with it.
        if (s.pos == 8) {
            MessageBeep(0xFFFFFFFF);
            auto life = LifeToken();
            int quit = RunExitConfirmation(true);
            // The confirmation lets messages run and the window may be gone, so this test comes
            // before the member is written.
            if (!*life) return;
            m_bQuit = quit;
            if (m_bQuit == 1) {
                SourisAttente();
                delete this;
            }
        }
        return;
    }
    // A finished sequence leaves pos at its length, where Matches fails, so the next letter or
    // digit also arrives here and clears the state.
    if (s.pos > 0) {
        s = SequenceState();
        // The state is cleared first: the key can then begin a sequence of its own, and a second
        // pass finds pos at 0 and cannot loop.
        EvKeyDown(key, repeat, flags);
    }
}

// Follows the simulation sequence alone, for keys that arrive as a message, and returns 0 in all
// cases. Typing the first key, the second, the first again, then the second and third moves pos
// through 1, 2, 1, 2, 3 and quits.
LRESULT TEvMainWindow::OnHiddenSequenceKey(WPARAM key, LPARAM) {
    if (!IsSimulated()) return 0;
    SequenceState& s = g_Sequence;
    const UINT typed = static_cast<UINT>(key);
    const bool follows = s.exit == 0 && (s.pos == 0 || s.simu == 1) && Matches(kSimuSequence, s.pos, typed);
    if (!follows) {
        // Any other key starts afresh, and may start the sequence.
        s = SequenceState();
        if (!Matches(kSimuSequence, 0, typed)) return 0;
    }
    s.simu = 1;
    ++s.pos;
    if (s.pos == 3) QuitBySimuSequence(*this);
    return 0;
}

// --- Printing ---

void TEvMainWindow::PrintScreen() {
    // The key's own screen is left to settle before it is printed.
    rt::Pause(1000);
    const TFont& big = FontManager::GetPrinterBig();
    const TFont& bold = FontManager::GetPrinterBold();
    const TFont& normal = FontManager::GetPrinterNormal();
    CSetPrintElement set(&normal);
    CPrintElement header(make_date_time());
    header.SetTexteFormatFlag(2);
    set.SetHeader(header);
    std::string title, subtitle;
    // A title or subtitle the screen does not have is left out, with no blank line in its place.
    if (GetScreenTitle(title)) set.Add(title, &big);
    if (GetScreenSubtitle(subtitle)) set.Add(subtitle, &bold);
    set.Add(" ", nullptr);
    TBitmap* bitmap = nullptr;
    TMemoryDC* memory = nullptr;
    // Kind 1 is a cell, printed from its text and image; anything else is printed from the menu's
    // list box.
    if (m_iPendingKind == 1)
        impressionCellule(set, bitmap, memory);
    else
        impressionMenu(set);
    Print(this, set, title, subtitle);
    // Both must last until Print has drawn the image. The device context goes first because the
    // bitmap is still selected into it; for a menu both are null and delete does nothing.
    delete memory;
    delete bitmap;
    if (m_iPendingKind == 1 && m_bImageShown && m_pPopUpDib) m_pPopUpDib->Invalidate(true);
}

// Adds the cell's lines and, if an image is shown, the image. The bitmap and device context come
// back through the reference parameters and belong to the caller, who deletes them after printing;
// without an image both are null.
int TEvMainWindow::impressionCellule(CSetPrintElement& set, TBitmap*& bitmap, TMemoryDC*& memory) {
    DebugPrintf("TEvMainWindow::impressionCellule\n");
    const TFormatSheet& sheet = m_pText->GetSheet();
    for (int i = 0; i < sheet.Lines.GetItemsInContainer(); ++i) {
        std::string line = *sheet.Lines[i];
        // Carriage returns inside a line become spaces so that they do not reach the printed text.
        for (char& c : line)
            if (c == '\r') c = ' ';
        int large = 0, italic = 0, boldFlag = 0;
        m_pText->GetLineFormat(large, italic, boldFlag, i);
        CPrintElement e(line, &FontManager::GetPrinterNormal(), kLineFlag);
        set.Add(e);
    }
    bitmap = nullptr;
    memory = nullptr;
    if (m_bImageShown && m_pPopUpDib && m_pPopUpDib->GetDib()) {
        set.Add(" ", nullptr);
        set.Add(" ", nullptr);
        bitmap = new TBitmap(m_pPopUpDib->GetDib(), false);
        // Needed only while the memory context is made to match the screen; it is released at the
        // end of this block.
        TClientDC client(GetHandle());
        memory = new TMemoryDC(client);
        memory->SelectObject(*bitmap);
        set.Add(*memory, TRect(0, 0, bitmap->Width(), bitmap->Height()), 1);
    }
    return 1;
}

void TEvMainWindow::impressionMenu(CSetPrintElement& set) {
    DebugPrintf("TEvMainWindow::impressionMenu\n");
    for (int i = 0; i < m_pListBox->GetCount(); ++i) {
        std::string text;
        m_pListBox->GetString(text, i);
        int bold = 0, italic = 0, large = 0, underline = 0;
        TColor colour;
        m_pListBox->GetFormat(i, bold, italic, large, underline, colour);
        // Bold, italic and size carry over to paper through the choice of printer font.
        set.Add(CPrintElement(text, &MenuLineFont(bold, italic, large), kLineFlag));
    }
}

LRESULT TEvMainWindow::OnShowSpoolError(WPARAM, LPARAM) {
    DebugPrintf("TEvMainWindow::OnShowSpoolError\n");
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    PrinterErrorHandler(this, title, subtitle);
    return 0;
}

// --- Language ---

int TEvMainWindow::displayChoixLangue() {
    DebugStream::acqFlux("TEvMainWindow") << "TEvMainWindow::displayChoixLangue" << std::endl;
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    // Emptied so that entries from an earlier opening do not remain in the list given to the
    // screen.
    m_oLanguageList.Flush();
    int result = 0;
    auto life = LifeToken();
    auto* screen = new TEvTraceLangue(this, "", m_oLanguageList, title, subtitle);
    screenloop::ShowScreen(*screen);
    int key = screenloop::WaitForKey(*screen, {VK_F1, T2K_KEY_ENTER});
    // If the main window has gone, the screen is not deleted here, and no member may be used.
    if (!*life) return 0;
    if (key == T2K_KEY_ENTER) {
        std::string name = screen->GetLangueSelectionnee();
        Path_File::LoadFolders();
        // The name goes into a path and into dico.txt, so it must have the form of a dictionary
        // name and its file must exist. Otherwise the present language stays and the result is 0.
        if (!name.empty() && IsDictionaryFileName(name) && ExisteFichierB(Path_File::PATH_DICO + name) == 1) {
            rt::WriteFileAtomic(Path_File::PATH_EXEC + "dico.txt", "Dico=" + name);
            OutputDebugStringA("TEvMainWindow::displayChoixLangue()\n");
            // The old language objects are removed before the new ones are built, then the phrase
            // file and the fonts follow. The reading direction is asked for only after that, so
            // that it is the new language's.
            GestlangFactory::deleteGestlangGlobalObjects();
            GestlangFactory::buildGestlangGlobalObjects(Path_File::PATH_EXEC);
            SetDBZFileFullName(Path_File::PATH_DICO + name);
            FontManager::clearPersistentFont();
            initFonts();
            UpdateThesaurPath(name);
            // A non-empty m_sDicoName means the trace has its own language, whose direction must
            // not be replaced by that of the screens.
            if (m_sDicoName.empty()) m_bRightToLeft = LEXA_GlobalExternalData::gObj()->getBidi() ? 1 : 0;
            result = 1;
        } else {
            DebugStream::acqFlux("TEvMainWindow") << "Echec dictionnaire non trouve" << std::endl;
        }
        if (TApplication* app = GetApplication()) app->PumpWaitingMessages();
    }
    if (!*life) return result;
    delete screen;
    return result;
}

void TEvMainWindow::UpdateThesaurPath(const std::string& dictionary) {
    const std::string ini = Path_File::PATH_EXEC + "commveh.ini";
    char buffer[255] = {};
    GetPrivateProfileStringA("COMMECU", "RTEPThesaurPath", "", buffer, sizeof buffer, ini.c_str());
    std::string value = buffer;
    size_t dot = dictionary.find('.');
    // Guards the index arithmetic below: a shorter value, or a name without two characters before
    // its dot, would index out of range. A missing setting reads as empty and is not written.
    if (value.size() < 3 || dot == std::string::npos || dot < 2) return;
    value[value.size() - 3] = dictionary[dot - 2];
    value[value.size() - 2] = dictionary[dot - 1];
    WritePrivateProfileStringA("COMMECU", "RTEPThesaurPath", value.c_str(), ini.c_str());
}
