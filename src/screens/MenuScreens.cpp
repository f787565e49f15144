// Menus and usual cells in the main window itself: the menu list, the text zone, the keys of
// the function-key bar, and the turning of a key into the pending card's answer.
#include "screens/ApplicationLink.h"
#include "screens/TEvMainWindow.h"

#include "base/DebugPrintf.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/UsualDisplay.h"
#include "dispatch/CTraceManager.h"
#include "dispatch/VOQ_Manager.h"
#include "faults/KeyBarTable.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "framework/application.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/fileutil.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "screens/TEvDialHelpArb.h"
#include "screens/TEvText.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"
#include "win/modal_wait.h"
#include "winlib/cdrom.h"
#include "winlib/languewindow.h"

#include <algorithm>
#include <memory>

namespace {

ZORVANE_GlobalExternalData& Zorvane() { return *ZORVANE_GlobalExternalData::gObj(); }

// Key slot of the keyboard events -> key code of the answer.
constexpr int kSlotKeys[16] = {Key::_UNDEFINED,   Key::_PREV, Key::_NEXT, Key::_YES,     Key::_NO,    Key::_F5,
                               Key::_HELP,        Key::_UP,   Key::_DOWN, Key::_RESTART, Key::_VALID, Key::_ZAVUZEV,
                               Key::_ACCESSCHEMA, Key::_F2,   Key::_EXIT, Key::_LANGUE};

constexpr UINT kMoveFlags = SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// The tree help is offered only on a tool of target 0 (without the independent measuring application).
bool HelpOffered() { return Zorvane().getDataServer()->getTarget() == 0; }

// The usual cell's history entry and the menu's: phrase 90884.
std::string HistoryText() { return GetDicoPhrase(90884); }

// The root menu: where every session starts.
bool AtTheRootMenu() {
    VOQ_Manager* voq = ApplicationLink::ProgramDispatcher();
    const TreeCell* cell = voq ? voq->m_oMoteurSGML.Current_Cell : nullptr;
    return cell && rt::EqualNoCase(cell->Type_Of_Cell, PrimitivCell::CteTypeMULTI) && cell->Owner_Tree &&
           rt::EqualNoCase(cell->Owner_Tree->Name, "MENU0000");
}

// The session trace ends when the technician is back on the root menu.
bool RootMenuReached() {
    VOQ_Manager* voq = ApplicationLink::ProgramDispatcher();
    if (!ApplicationLink::ProgramMainWindow() || !voq) return false;
    if (!g_bSessionTraceStarted || !voq->m_pTrace) return false;
    return AtTheRootMenu();
}

// A session starts on no identified vehicle: the VIN, mileage and ECU that the last one read are
// not the next one's, which reads its own (the vehicle type, the desktop's, is chosen anew).
void ForgetTheSessionsVehicle() {
    if (VOQ_Manager* voq = ApplicationLink::ProgramDispatcher(); voq && voq->m_oMoteurSGML.Context) {
        Contexte& context = *voq->m_oMoteurSGML.Context;
        context.SetVIN("");
        context.SetKM("");
        context.SetSilhouette("");
    }
    CContext* forms = Zorvane().getContext();
    forms->SetVIN("");
    forms->SetKM("");
    forms->SetSilhouette("");
    forms->SetNomInterne("");
    forms->SetCalculatorFamilly("");
    forms->SetCalculatorType("");
    forms->SetMotorType("");
    CFacadePVN().nouvelleSession();
}

} // namespace

TRect TEvMainWindow::MainZoneRect() const {
    const CGDIDataServer* data = Zorvane().getDataServer();
    TRect r = getClientArea();
    r.left += data->getSize(29);
    r.right -= data->getSize(29) + data->getSize(31);
    r.top += data->getSize(30);
    r.bottom -= data->getSize(30);
    return r;
}

void TEvMainWindow::EvSize(UINT, const TSize&) {
    for (TWindow* control : {static_cast<TWindow*>(m_pListBox), static_cast<TWindow*>(m_pText)})
        if (control && control->GetHandle()) control->SetWindowPos(nullptr, MainZoneRect(), kMoveFlags);
    Invalidate(true);
}

// --- The two screen requests ---

void TEvMainWindow::ShowMenuCard(IdCard* card) {
    auto* request = dynamic_cast<ParamDisplayMenu*>(card->request);
    if (!request) return;
    DetruireWinOverMainWin();
    if (RootMenuReached()) {
        // The session ends here, whether a cell ended its trace or not: what its trace holds that
        // the technician was not offered to keep is offered before the trace ends, since the next
        // road's trace takes its place. The session's exit state ends with it.
        CTraceManager* trace = ApplicationLink::ProgramDispatcher()->m_pTrace;
        if (trace->m_bRecording && !trace->TraceIsLoaded()) {
            auto life = LifeToken();
            const bool alive = ScreenDispatch(*this).OfferSessionTrace();
            if (!alive || !*life) {
                trace->TEndTrace(0);
                return;
            }
        }
        trace->TEndTrace(0);
        SetExit(0);
    }
    if (AtTheRootMenu()) ForgetTheSessionsVehicle();
    GivenParam::AddRef(request);
    MenuDisplay& menu = request->menu;
    NextScreenComes();
    afficheDisplayMenu(&menu, 1);
    if (menu.GetItemsInContainer() > 0) {
        EltDisplay* selected = menu[menu.GetSelectedIndex()];
        if (menu.m_bImageAvailable && selected->keys.Find(Key::_ACCESSCHEMA) < 0) selected->keys.Add(Key::_ACCESSCHEMA);
        afficheLesTouches(&selected->keys);
    } else {
        SetOfKey none;
        afficheLesTouches(&none);
    }
    m_bWaitingForKey = 1;
    m_iPendingKind = 2;
    m_pPendingCard = card;
    GivenParam::Release(m_pUsualRequest);
    m_pUsualRequest = nullptr;
    GivenParam::Release(m_pMenuRequest);
    m_pMenuRequest = request;
    ShowHeader();
    // A new menu: no key pressed before it is drawn answers it.
    SetKeysAct(false);
    rt::win::NewScreen(GetHandle());
    if (TApplication* app = GetApplication()) app->PumpWaitingMessages();
}

void TEvMainWindow::ShowUsualCellCard(IdCard* card) {
    auto* request = dynamic_cast<ParamDisplayUsualCells*>(card->request);
    if (!request) return;
    DetruireWinOverMainWin();
    GivenParam::AddRef(request);
    NextScreenComes();
    analyseDisplayUsualCells(&request->display, 1);
    afficheLesTouches(&request->display.keys);
    if (request->display.keys.GetItemsInContainer() > 0) {
        m_bWaitingForKey = 1;
        m_iPendingKind = 1;
        m_pPendingCard = card;
    } else {
        auto answer = std::make_unique<StatusDisplayUsualCells>();
        answer->SetHitKey(Key(Key::_UNDEFINED));
        card->answer = std::move(answer);
        // A cell without keys is answered as it shows: the program goes on at once.
        m_ullAnsweredAt = std::max<uint64_t>(rt::NowMs(), 1);
    }
    GivenParam::Release(m_pMenuRequest);
    m_pMenuRequest = nullptr;
    GivenParam::Release(m_pUsualRequest);
    m_pUsualRequest = request;
    ShowHeader();
    // A new cell: no key pressed before it is drawn answers it, and one whose answer writes into
    // the vehicle takes none in its first moments either.
    SetKeysAct(request->guarded && request->display.keys.GetItemsInContainer() > 0);
    rt::win::NewScreen(GetHandle());
    if (TApplication* app = GetApplication()) app->PumpWaitingMessages();
}

// --- Display ---

void TEvMainWindow::afficheDisplayMenu(MenuDisplay* menu, int mode) {
    DebugPrintf("TEvMainWindow::AfficheDisplayMenu\n");
    if (mode == 1 && menu) {
        if (m_pText) m_pText->ShowWindow(SW_HIDE);
        if (m_pPopUpDib) m_pPopUpDib->ShowWindow(SW_HIDE);
        m_pListBox->SetWindowPos(nullptr, MainZoneRect(), kMoveFlags);
        m_pListBox->ShowWindow(SW_SHOW);
        m_pListBox->ClearList();
        m_oGreyMarks.clear();
        int level = 0;
        for (int i = 0; i < menu->GetItemsInContainer(); ++i) {
            const EltDisplay& line = *(*menu)[i];
            std::string text;
            for (int j = 0; j < line.comments.GetItemsInContainer(); ++j) {
                if (j) text += "\n";
                text += *line.comments[j];
            }
            m_pListBox->AddItemsFormat(line.format.bold, line.format.italic, line.format.large, line.format.underline,
                                       line.format.colour);
            m_pListBox->AddString(text);
            m_oGreyMarks.push_back(static_cast<uint16_t>(line.grey));
            if (line.first_choice) ++level;
            m_pListBox->AddOptions(line.fixed, level);
            if (line.last) --level;
        }
        if (menu->GetItemsInContainer() > 0) {
            int selected = menu->GetSelectedIndex();
            m_pListBox->SetSelIndex(selected);
            m_bHelpAvailable = (*menu)[selected]->help_available;
        }
    }
    DebugPrintf("TEvMainWindow::afficheDisplayMenu END\n");
}

void TEvMainWindow::analyseDisplayUsualCells(UsualDisplay* usual, int mode) {
    DebugPrintf("TEvMainWindow::analyseDisplayUsualCells\n");
    if (mode == 1 && usual) {
        PrepareUsualText(usual->formatted_text);
        m_pListBox->ShowWindow(SW_HIDE);
        if (!usual->image_name && m_pPopUpDib) m_pPopUpDib->ShowWindow(SW_HIDE);
        m_pText->SetWindowPos(nullptr, MainZoneRect(), kMoveFlags);
        m_pText->ShowWindow(SW_SHOW);
        m_pText->SetText(usual->formatted_text, 1);
        m_bImageShown = 0;
        if (usual->image_name) {
            std::string name = *usual->image_name;
            Path_File folders;
            folders.LoadFolders();
            const std::string& cd = Path_File::PATH_CDROM;
            bool onCd = !cd.empty() && rt::StartsWithNoCase(name, cd);
            if (name.size() >= 3) {
                if (!onCd) {
                    m_bImageShown = ExisteFichierB(name);
                } else {
                    m_bImageShown = VerifyFileOnCDROM(name, 0);
                    if (!m_bImageShown) DebugPrintf("Image CD Usual Display non trouvee\n");
                }
            }
            if (m_bImageShown) {
                std::string copy;
                for (char c : name)
                    if (c != '\\' || copy.empty() || copy.back() != '\\') copy += c;
                if (onCd) PathBuilder().buildCDPath(copy);
                // The picture is found; it is not shown in the picture window.
                m_bImageShown = 0;
            } else {
                if (m_pPopUpDib) m_pPopUpDib->ShowWindow(SW_HIDE);
                Invalidate(false);
            }
        }
        if (usual->image_button) usual->keys.Add(Key::_ACCESSCHEMA);
        m_bHelpAvailable = usual->help_available;
    }
    DebugPrintf("TEvMainWindow::analyseDisplayUsualCells END\n");
}

void TEvMainWindow::PrepareUsualText(TFormatSheet& sheet) {
    int count = sheet.Lines.GetItemsInContainer();
    for (int i = 0; i < count; ++i) {
        std::string& line = *sheet.Lines[i];
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (i < count - 1) line += "\n";
    }
}

void TEvMainWindow::afficheLesTouches(SetOfKey* keys) {
    DebugPrintf("TEvMainWindow::afficheLesTouches\n");
    if (!keys || *keys == m_oCurrentKeys) return;
    m_oCurrentKeys = *keys;
    resetKeys();
    keybar::PutUp(*this, keys,
                  {{Key::_YES, keybar::Shows::FKey, 2, 30},
                   {Key::_NO, keybar::Shows::FKey, 3, 19},
                   {Key::_NEXT, keybar::Shows::FKey, 1, 18},
                   {Key::_PREV, keybar::Shows::Prev},
                   {Key::_HELP, keybar::Shows::FKey, 5, 7, &HelpOffered},
                   {Key::_VALID, keybar::Shows::Valid},
                   {Key::_RESTART, keybar::Shows::Restart},
                   {Key::_F5, keybar::Shows::FKey, 4, 16},
                   {Key::_ACCESSCHEMA, keybar::Shows::FKey, 8, 8},
                   {Key::_PRINT, keybar::Shows::Print},
                   {Key::_LANGUE, keybar::Shows::FKey, 10, 36},
                   {Key::_EXIT, keybar::Shows::FKey, 0, 28}});
    refreshKeys();
    m_bExitKeyShown = keys->Find(Key::_EXIT) >= 0 ? 1 : 0;
}

// --- Keys ---

int TEvMainWindow::activeSaisie(int slot) {
    DebugPrintf("TEvMainWindow::activeSaisie\n");
    if (slot < 0 || slot > 15) return 1;
    const int code = kSlotKeys[slot];
    if (m_iPendingKind != 1 && m_iPendingKind != 2) {
        if (DebugStream::IsActive())
            DebugStream::acqFlux("keys") << "key of slot " << slot << ", taken at " << rt::NowMs()
                                     << ", goes nowhere: the main window waits for no key (its screen answered, "
                                        "the next one not shown yet)\n";
        return 1;
    }
    auto life = LifeToken();
    bool deleteSelf = false;
    if (m_iPendingKind == 1) {
        auto answer = std::make_unique<StatusDisplayUsualCells>();
        answer->SetHitKey(Key(code));
        switch (code) {
        case Key::_ACCESSCHEMA:
            OpenWiringDiagram();
            break;
        case Key::_HELP:
            if (afficheAideArbre() == 1 && *life) AnswerPending(std::move(answer));
            break;
        case Key::_UP:
        case Key::_DOWN:
            if (m_pText && m_pText->m_bScrollable == 1)
                m_pText->SendMessageA(WM_VSCROLL, code == Key::_UP ? SB_LINEUP : SB_LINEDOWN, 0);
            break;
        case Key::_F5:
            FacadeClientHistoric().Push(6, HistoryText(), 0);
            AnswerPending(std::move(answer));
            break;
        default:
            // Every other key answers, shown on the bar or not: the engine decides what it does on
            // the road (F1 steps back, F7 goes back to the start, F2 and F5 open their trees...),
            // and a key that does nothing there leaves the same cell on the screen.
            AnswerPending(std::move(answer));
            break;
        }
    } else if (m_iPendingKind == 2) {
        int sel = m_pListBox->GetSelIndex();
        int count = m_pListBox->GetCount();
        auto answer = std::make_unique<StatusDisplayMenu>();
        answer->SetHitKey(Key(code));
        if (sel < 0) {
            answer->item = 0;
            AnswerPending(std::move(answer));
        } else {
            answer->item = sel;
            switch (code) {
            case Key::_NEXT:
            case Key::_PREV:
            case Key::_VALID:
            case Key::_RESTART:
            case Key::_F2:
                AnswerPending(std::move(answer));
                break;
            case Key::_HELP:
                if (afficheAideArbre() == 1 && *life) AnswerPending(std::move(answer));
                break;
            case Key::_F5:
                AnswerPending(std::move(answer));
                FacadeClientHistoric().Push(1, HistoryText(), 0);
                break;
            case Key::_ACCESSCHEMA:
                OpenWiringDiagram();
                break;
            case Key::_LANGUE:
                if (displayChoixLangue() == 1 && *life) {
                    answer->SetHitKey(Key(Key::_PREV));
                    answer->langue = LanguageNameOfDictionary(DictionaryInUseName());
                    AnswerPending(std::move(answer));
                }
                break;
            case Key::_UP:
                if (sel != 0 && count > 0) {
                    m_pListBox->SetSelIndex(sel - 1);
                    LBNCommentChange();
                }
                break;
            case Key::_DOWN:
                if (sel != count - 1 && count > 0) {
                    m_pListBox->SetSelIndex(sel + 1);
                    LBNCommentChange();
                }
                break;
            case Key::_EXIT:
                deleteSelf = ConfirmExit();
                break;
            default:
                break;
            }
        }
    }
    if (deleteSelf && *life) delete this;
    return 1;
}

void TEvMainWindow::AnswerPending(std::unique_ptr<StatusWithHitKey> answer) {
    if (!m_pPendingCard) return;
    m_pPendingCard->answer = std::move(answer);
    m_bWaitingForKey = 0;
    m_iPendingKind = 0;
    // The screen is answered: until the next one shows, its bar offers no key, as none answers
    // it. Its way out (F1, F7) still leaves a work with the vehicle that starts meanwhile.
    m_oAnsweredBar = GetKeyBar();
    m_ullAnsweredAt = std::max<uint64_t>(rt::NowMs(), 1);
    resetKeys();
    m_oCurrentKeys = SetOfKey();
    refreshKeys();
}

bool TEvMainWindow::ConfirmExit() {
    CTraceManager* trace =
        ApplicationLink::ProgramDispatcher() ? ApplicationLink::ProgramDispatcher()->m_pTrace : nullptr;
    if (trace && trace->TraceIsLoaded()) return false;
    auto life = LifeToken();
    int quit = RunExitConfirmation(false);
    if (!*life) return false;
    m_bQuit = quit;
    if (m_bQuit != 1) return false;
    SourisAttente();
    return true;
}

void TEvMainWindow::LBNCommentChange() {
    if (m_iPendingKind != 2 || !m_pMenuRequest) return;
    DebugPrintf("TEvMainWindow::LBNCommentChange, mode menu\n");
    int sel = m_pListBox->GetSelIndex();
    MenuDisplay& menu = m_pMenuRequest->menu;
    if (sel < 0 || sel >= menu.GetItemsInContainer()) return;
    SetOfKey& keys = menu[sel]->keys;
    if (menu.m_bImageAvailable && keys.Find(Key::_ACCESSCHEMA) < 0) keys.Add(Key::_ACCESSCHEMA);
    afficheLesTouches(&keys);
}

int TEvMainWindow::afficheAideArbre() {
    if (m_bHelpAvailable != 1) return 0;
    TEvDialHelpArb dialog(this);
    Key* key = new Key(Key::_UNDEFINED);
    dialog.m_pResultKey = key;
    dialog.Execute();
    int code = key->code;
    return code == Key::_HELP ? 1 : 0;
}

void TEvMainWindow::PaintZonePrincipale(TDC& dc) {
    if (m_pWinOverMainWin) return;
    dc.FillRect(MainZoneRect(), TBrush(Zorvane().getDataServer()->getTColor(3)));
}
