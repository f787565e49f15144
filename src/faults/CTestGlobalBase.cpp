/*
 * Runs a whole-vehicle test in a window: it reads the ECU families one after another, shows the
 * progress in a bar, lists the results and then lets the user choose a line. updateItems opens a
 * session, calls updateItem for successive families and closes the session; lectureZI and
 * lectureDefauts send one request each through COM_Manager_Factory and give the answer to a
 * postLecture method. Reading and key waiting both let messages through, so the window may be
 * destroyed meanwhile: a life token held in a local variable tells whether members may still be
 * used. While m_bReading is set, hidden-sequence keys are held back, and m_iSelectionMode must be
 * 1 before arrows and clicks move the chosen line.
 */
#include "faults/CTestGlobalBase.h"

#include "base/CInet.h"
#include "base/CProgBar.h"
#include "base/DebugPrintf.h"
#include "base/HiddenKeys.h"
#include "base/Key.h"
#include "cards/Answers.h"
#include "cards/CalculoFlaws.h"
#include "cards/CodeDefault.h"
#include "cards/DispatcherLink.h"
#include "cards/GlobalTestAnswers.h"
#include "cards/IdCard.h"
#include "cards/LibelleGPC.h"
#include "cards/List_IdCard.h"
#include "cards/TestGlobal.h"
#include "cards/VehicleRequests.h"
#include "com/COM_Manager.h"
#include "db/engine_db.h"
#include "db/firebird.h"
#include "faults/CGlobalTestList.h"
#include "forms/drawtext.h"
#include "forms/globaldata.h"
#include "forms/scrollbar.h"
#include "framework/application.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "win/key_rule.h"
#include "win/modal_wait.h"
#include "win/winuser.h"

#include <cassert>
#include <utility>

namespace {

CGDIDataServer* DataServer() { return ZORVANE_GlobalExternalData::gObj()->getDataServer(); }
int RightToLeft() { return LEXA_GlobalExternalData::gObj()->getBidi() != 0 ? 1 : 0; }

} // namespace

// The results are kept by pointer and are not released by the destructor below, so they must stay
// alive as long as the window and the list built over them.
CTestGlobalBase::CTestGlobalBase(TWindow* parent, const std::string& title, const std::string& subtitle,
                                 SetOfResultatsTestGlobal* results)
    : TT2KWindow(parent, title, subtitle), m_iMargin(DataServer()->getSize(11)),
      m_iBarHeight(DataServer()->getSize(19)), m_pResultList(results), m_sTitle(title), m_sSubtitle(subtitle) {}

CTestGlobalBase::~CTestGlobalBase() { m_pList.reset(); }

// The bars are raw pointers to child windows. Forgetting them here makes the null tests elsewhere
// in the class skip a child that is gone.
void CTestGlobalBase::ChildRemoved(TWindow* child) {
    if (child == m_pProgressBar) m_pProgressBar = nullptr;
    if (child == m_pScrollBar) m_pScrollBar = nullptr;
    TT2KWindow::ChildRemoved(child);
}

// ---------------------------------------------------------------- layout and painting

void CTestGlobalBase::SetupWindow() {
    DEBUG_SCOPE("CTestGlobalBase::SetupWindow");
    TT2KWindow::SetupWindow();
    TClientDC dc(GetHandle());
    dc.SelectObject(FontManager::GetNormal(0));
    const TRect client = getClientArea();
    // Room for a vertical scroll bar is kept free on the right from the start, so the zones need
    // no new layout when fitScrollBar creates one later.
    const int scrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int side = DataServer()->getSize(11);
    m_BarZone.left = client.left + side;
    m_BarZone.right = client.right - scrollWidth - side;
    // The text must be final before it is measured below, because its height decides where the bar
    // and the list go.
    if (getNbFamilles() == 0) setZoneText(66207);

    // This rectangle is provisional: it takes the full client height so that the text can wrap
    // freely, and its bottom is then pulled up to the measured height.
    m_TextZone = TRect(client.left + m_iMargin, client.top + m_iMargin, client.right - m_iMargin - scrollWidth,
                       client.bottom - m_iMargin);
    int height = 0;
    int lines = 0;
    DrawTextInRect(dc, m_sZoneText, m_TextZone, 1, LEXA_GlobalExternalData::gObj()->getFormatTexte(), height, lines,
                   RightToLeft());
    m_TextZone.bottom = m_TextZone.top + height;
    // The zones are stacked from the text down. With a text top of 11, a height of 40, a gap of 10
    // and a bar height of 19, the text ends at 51 and the bar runs from 61 to 80.
    m_BarZone.top = m_TextZone.bottom + m_iGapAboveBar;
    m_BarZone.bottom = m_BarZone.top + m_iBarHeight;

    // The null test keeps a second call from creating a second bar; the list below has the same
    // guard.
    if (!m_pProgressBar) {
        m_pProgressBar = new CProgBar(this, kProgressBarId, m_BarZone.left, m_BarZone.top, m_BarZone.Width(),
                                      m_BarZone.Height(), DataServer()->getTColor(14), 1);
        // The bar fills with the progress colour over the empty background as the test goes on.
        m_pProgressBar->SetBarColor(DataServer()->getTColor(13));
        m_pProgressBar->SetShowText(1);
        m_pProgressBar->Create();
        m_pProgressBar->SetBkgndColor(DataServer()->getTColor(14));
        InitProgressBar(100, 0);
        m_pProgressBar->ShowWindow(SW_SHOW);
    }

    if (m_bShowList) {
        m_ListZone =
            TRect(client.left + DataServer()->getSize(29), m_BarZone.bottom + DataServer()->getSize(30),
                  client.right - scrollWidth - DataServer()->getSize(29), client.bottom - DataServer()->getSize(30));
        // No list is built when there are no families, so m_pList stays null and the methods that
        // use it must test it.
        if (getNbFamilles() > 0 && !m_pList) {
            m_pList = std::make_unique<CGlobalTestList>(dc, m_ListZone, m_pResultList);
            m_pList->selectFamily(dc, 0);
            fitScrollBar();
        }
    }
}

// Adjusts the scroll bar to the list, in lines rather than pixels. An existing bar only gets its
// new range and position, and stays even if the list now fits; a new one is created only when the
// list is taller than its zone.
void CTestGlobalBase::fitScrollBar() {
    if (!m_pList) return;
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0, m_pList->getLineCount());
        m_pScrollBar->SetPosition(m_pList->getHighlightedLine());
        return;
    }
    if (!m_pList->isTallerThanZone()) return;
    const TRect client = getClientArea();
    const int scrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    m_pScrollBar =
        new TT2KScrollBar(this, kScrollBarId, client.right - scrollWidth, client.top, scrollWidth, client.Height());
    m_pScrollBar->Create();
    m_pScrollBar->SetRange(0, m_pList->getLineCount());
    m_pScrollBar->SetPosition(m_pList->getHighlightedLine());
    m_pScrollBar->ShowWindow(SW_SHOW);
}

void CTestGlobalBase::PaintZonePrincipale(TDC& dc) {
    TT2KWindow::PaintZonePrincipale(dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(DataServer()->getTColor(30));
    dc.SelectObject(FontManager::GetNormal(0));
    int height = 0;
    int lines = 0;
    // Same font, rectangle and format as in the measuring call of SetupWindow, with 0 instead of 1
    // to draw. Changing one call without the other would make the text disagree with its zone.
    DrawTextInRect(dc, m_sZoneText, m_TextZone, 0, LEXA_GlobalExternalData::gObj()->getFormatTexte(), height, lines,
                   RightToLeft());
    dc.RestoreFont();
    if (m_pList && m_bShowList == 1) m_pList->paintAll(dc);
}

// Only stores the text in capitals: nothing is measured or repainted here, since the height of the
// zone is worked out in SetupWindow.
void CTestGlobalBase::setZoneText(long phrase) { m_sZoneText = rt::Upper(GetDicoPhrase(phrase)); }

// ---------------------------------------------------------------- progress

void CTestGlobalBase::InitProgressBar(int range, int ticks) {
    // An empty range is shown as a finished bar: range 0 becomes range 1 with the position at 1,
    // thus full, while a range of 8 starts at 0. The flag is set before the test for the bar, so
    // it is right even when no bar exists.
    if (range == 0) {
        m_bNothingToRead = 1;
        range = 1;
        ticks = 1;
    } else {
        m_bNothingToRead = 0;
    }
    if (!m_pProgressBar) return;
    m_pProgressBar->SetRange(range);
    m_pProgressBar->SetTicks(ticks);
    m_pProgressBar->SetPosition(m_bNothingToRead ? 1 : 0);
    m_pProgressBar->Invalidate(true);
}

void CTestGlobalBase::UpdateProgressBar(int step) {
    if (!m_pProgressBar) return;
    m_pProgressBar->StepBy(step, 1);
    // Paints the bar at once rather than when messages are next handled, so the step shows while
    // the reading goes on.
    m_pProgressBar->UpdateWindow();
}

// ---------------------------------------------------------------- families and list

ResultatTestGlobal* CTestGlobalBase::getResFamille(int index) const {
    assert(m_pResultList != nullptr && "m_pResultList != NULL");
    // Outside debug builds the assert vanishes and this test does the work. With 3 families,
    // indexes 0 to 2 give a result, while -1 and 3 give nullptr.
    if (!m_pResultList || index < 0 || index >= m_pResultList->GetItemsInContainer()) return nullptr;
    return (*m_pResultList)[index];
}

int CTestGlobalBase::getNbFamilles() const { return m_pResultList ? m_pResultList->GetItemsInContainer() : 0; }

int CTestGlobalBase::getActiveItem() const { return m_pList ? m_pList->getHighlightedFamily() : -1; }

// Repaints one family after its reading. The line count is taken before the refresh, because that
// refresh may itself add a line and the scroll range must then follow.
void CTestGlobalBase::refreshItem(int family) {
    if (!m_pList || !m_bShowList || !GetHandle()) return;
    TClientDC dc(GetHandle());
    const int lines = m_pList->getLineCount();
    m_pList->refreshFamily(dc, family);
    // A hidden family whose faults were read took a line.
    if (m_pList->getLineCount() != lines) fitScrollBar();
}

void CTestGlobalBase::setActiveFamily(int family) {
    if (!m_pList || !GetHandle()) return;
    TClientDC dc(GetHandle());
    // -1 asks for the last line and returns early, leaving item_choisi in the status as it was.
    if (family == -1) {
        m_pList->selectLast(dc);
        if (m_pScrollBar) m_pScrollBar->SetPosition(m_pList->getLineCount());
        return;
    }
    m_pList->selectFamily(dc, family);
    if (m_pScrollBar) m_pScrollBar->SetPosition(family);
    if (m_pStatus) m_pStatus->item_choisi = family;
}

// ---------------------------------------------------------------- reading

int CTestGlobalBase::updateItems(int count) {
    // Taken before anything can pump messages: the token is still readable once the window is
    // gone, whereas a member would not be.
    auto life = LifeToken();
    // Each family's reading asks the fault bases: they stay attached from one family to the next.
    const rt::db::AttachmentsKept bases;
    // One session covers the whole loop, instead of one for each family.
    openSessionVCI();
    // The program's end stops the reading at once: no family is read after it.
    for (int i = 0; i < count && *life && !rt::win::Quitting(); ++i) {
        updateItem(i);
        passHeldKeys();
        PumpWaitingMessages();
    }
    // The window was destroyed during the loop, so no member may be touched from here on. A
    // reading cut short by the program's end still goes on to close the session and answers 1.
    if (!*life) return 0;
    closeSessionVCI();
    return 1;
}

bool CTestGlobalBase::FindWithMouse(TEventInfo& info) {
    static const TResponseTableEntry table[] = {
        OnLButtonDown<&CTestGlobalBase::EvLButtonDown>(),
        OnLButtonUp<&CTestGlobalBase::EvLButtonUp>(),
        OnLButtonDblClk<&CTestGlobalBase::EvLButtonDblClk>(),
    };
    // The three mouse messages are looked up here first; anything else goes to the base window's
    // own tables.
    return SearchTable(table, info) || TT2KWindow::Find(info);
}

void CTestGlobalBase::PumpWaitingMessages() {
    // Falls back on the current application when the window cannot give its own; with neither, no
    // messages are pumped.
    if (TApplication* app = GetApplication())
        app->PumpWaitingMessages();
    else if (TApplication* current = TApplication::Current())
        current->PumpWaitingMessages();
}

void CTestGlobalBase::traceCard(IdCard* card) {
    if (DispatcherLink* link = DispatcherLink::Get()) link->TraceGlobalTestCard(GetApplication(), card);
}

// Asks which ECUs answer for one family and stores them in its config_zi. Gives 0 without a
// vehicle or when the window has gone, otherwise the value of postLectureZi.
int CTestGlobalBase::lectureZI(ResultatTestGlobal& family) {
    DEBUG_SCOPE("CTestGlobalBase::lectureZI");
    const DWORD start = GetTickCount();
    if (!m_pVehicule) {
        DebugPrintf("CTestGlobalBase::lectureZI => véhicule non initialisé");
        return 0;
    }
    auto* request = new ParamLectureZi;
    request->m_Car.SerialNumber = m_pVehicule->SerialNumber;
    request->m_Car.NameOf = m_pVehicule->NameOf;
    request->m_b16Voies = m_b16Voies;
    request->m_Calculo.Familly = family.famille;
    // The exact ECU type is left undefined here and only the family is given; lectureDefauts, by
    // contrast, sends the type held in family.calculateur.
    request->m_Calculo.AccurateType = TypeOfCalculo::UNDEFINED;
    request->m_Calculo.TypeMoteur = m_sIdentificationMoteur;
    List_IdCard list;
    COM_Manager_Factory::RunAlone(list, request);
    IdCard* card = list[0];
    traceCard(card);
    DebugPrintf("CTestGlobalBase::lectureZI: %d ms", static_cast<int>(GetTickCount() - start));
    auto life = LifeToken();
    if (GetHandle()) SetFocus();
    PumpWaitingMessages();
    // Pumping messages may have closed the window. The answer is then dropped before postLectureZi
    // or the family is touched.
    if (!*life) return 0;
    // Called before config_zi is filled, so code placed in postLectureZi still sees the family's
    // previous configuration and must read the new one from the answer.
    const int result = postLectureZi(card->answer.get(), family);
    if (card->answer) {
        auto config = std::make_unique<ConfigZi>();
        // An answer of another kind than StatusListe leaves the configuration empty, and that
        // empty one still replaces the family's earlier value.
        if (auto* liste = AnswerAs<StatusListe>(*card)) static_cast<SetOfCalculo&>(*config) = liste->calculos;
        family.config_zi = *config;
        // The family has its own copy, and the heap object is offered to the status. It is
        // released only when AddConfigZi accepts it; otherwise the unique_ptr deletes it.
        if (m_pStatus && m_pStatus->AddConfigZi(config.get())) config.release();
    }
    list.Destroy_Given_Card(IdCard::_LECTUREZI, 1);
    return result;
}

// Reads the faults of one family in the given reading mode. It follows the same path as lectureZI,
// but sends the whole vehicle and leaves the treatment of the answer to postLectureDefauts, whose
// value it returns.
int CTestGlobalBase::lectureDefauts(ResultatTestGlobal& family, int readingType) {
    DEBUG_SCOPE("CTestGlobalBase::lectureDefauts");
    if (!m_pVehicule) return 0;
    auto* request = new ParamLectureDef;
    request->m_Car = *m_pVehicule;
    request->m_b16Voies = m_b16Voies;
    request->m_Calculo.Familly = family.famille;
    request->m_Calculo.AccurateType = family.calculateur;
    request->m_Calculo.TypeMoteur = m_sIdentificationMoteur;
    request->reading_mode = readingType;
    List_IdCard list;
    COM_Manager_Factory::RunAlone(list, request);
    IdCard* card = list[0];
    auto life = LifeToken();
    if (GetHandle()) SetFocus();
    PumpWaitingMessages();
    if (!*life) {
        // The window is gone, so its application cannot be asked for and traceCard cannot be used:
        // the card is traced directly, with no application.
        if (DispatcherLink* link = DispatcherLink::Get()) link->TraceGlobalTestCard(nullptr, card);
        return 0;
    }
    const int result = postLectureDefauts(card->answer.get(), family);
    // Traced with the labels, status and localisation its reading gave the faults, as the list shows them.
    traceCard(card);
    list.Destroy_Given_Card(IdCard::_LECTUREDEF, 1);
    return result;
}

void CTestGlobalBase::openSessionVCI() {
    auto* request = new ParamSessionVCI;
    // Step 0 opens the session and step 1, in closeSessionVCI, ends it.
    request->session_step = 0;
    List_IdCard list;
    COM_Manager_Factory::RunAlone(list, request);
    traceCard(list[0]);
    PumpWaitingMessages();
}

void CTestGlobalBase::closeSessionVCI() {
    auto* request = new ParamSessionVCI;
    request->session_step = 1;
    List_IdCard list;
    COM_Manager_Factory::RunAlone(list, request);
    traceCard(list[0]);
    PumpWaitingMessages();
}

// Gives the faults their labels in two passes: the first collects them all for a single query, the
// second writes back what was found. When the query finds nothing, the faults are left exactly as
// they were.
void CTestGlobalBase::labelFaults(CalculoFlaws& faults, bool ownLabels) {
    LibelleGPC labels;
    labels.m_eTypeCodif = static_cast<eTypeCodifDef>(faults.GetTypeCodification());
    for (int j = 0; j < faults.GetItemsInContainer(); ++j)
        if (CodeDefault* fault = faults[j]) labels.AddDefaut(fault);
    // Label type 2 needs no ECU identifier for its query. It also decides below whether a fault
    // receives a method code, or a status and localisation drawn from its label.
    const bool absolute = faults.GetTypeLibelle() == 2;
    const int found =
        absolute ? labels.GetLibelleDefautHabitacle() : labels.GetLibelleDefaut(faults.GetIdCalculateur());
    if (!found) return;
    for (int j = 0; j < faults.GetItemsInContainer(); ++j) {
        CodeDefault* fault = faults[j];
        if (!fault) continue;
        std::string label = labels.GetLibelle(j);
        // Sources are tried in order: the label found, then, if ownLabels allows, the fault's own
        // label, then its sentences joined by line breaks ("A" and "B" give two lines), and last a
        // coded phrase, so that no label stays empty.
        if (label.empty() && ownLabels) {
            label = fault->Getlibelle();
            if (label.empty())
                if (ListString* sentences = fault->GetSentences())
                    for (int s = 0; s < sentences->GetItemsInContainer(); ++s) {
                        if (!(*sentences)[s]) continue;
                        if (s > 0) label += "\n";
                        label += *(*sentences)[s];
                    }
        }
        if (label.empty()) label = "@P66206-THESAU";
        fault->SetLibelle(label);
        if (absolute) {
            // The status and localisation are overwritten only when the label yields them;
            // otherwise the fault keeps those it had.
            fault->SetCodeMethode(labels.GetDefaut(j));
        } else if (int statut = 0, localisation = 0; StatutDuLibelle(label, statut, localisation)) {
            fault->SetStatut(statut);
            fault->SetLocalisation(localisation);
        }
    }
}

// The answer is accepted unread, and this 1 becomes the result of lectureZI; the method below does
// the same for lectureDefauts.
int CTestGlobalBase::postLectureZi(Status*, ResultatTestGlobal&) { return 1; }

int CTestGlobalBase::postLectureDefauts(Status*, ResultatTestGlobal&) { return 1; }

// ---------------------------------------------------------------- keys

LRESULT CTestGlobalBase::KeyWhileBusy(UINT key) {
    // During a reading, a hidden-sequence key is queued and reported as acted on, so the sequence
    // keeps its order until passHeldKeys hands it over. Other keys, and all keys outside a
    // reading, get the base treatment.
    if (!m_bReading || !IsHiddenSequenceKey(key)) return TT2KWindow::KeyWhileBusy(key);
    m_HeldKeys.push_back(key);
    return rt::win::KeyActedOnWhileBusy;
}

void CTestGlobalBase::handHiddenKey(UINT key) {
    if (!m_bReading)
        HandHiddenSequenceKey(key);
    else if (IsHiddenSequenceKey(key))
        m_HeldKeys.push_back(key);
}

void CTestGlobalBase::endReading() {
    // The flag is cleared first: a key reaching handHiddenKey while the held ones are handed over
    // then goes straight through instead of joining the list being walked.
    m_bReading = false;
    passHeldKeys();
}

void CTestGlobalBase::passHeldKeys() {
    for (UINT key : m_HeldKeys)
        HandHiddenSequenceKey(key);
    m_HeldKeys.clear();
}

void CTestGlobalBase::refreshDisplay() {
    initKeys();
    UpdateWindow();
}

void CTestGlobalBase::setKeys() {
    // Without a requested set the bar is left untouched. With one, it is cleared and rebuilt, and
    // codes not handled in the switch are ignored.
    if (!m_pRequestedKeys) return;
    resetKeys();
    for (int i = 0; i < m_pRequestedKeys->GetItemsInContainer(); ++i) {
        const Key* key = (*m_pRequestedKeys)[i];
        if (!key) continue;
        switch (key->code) {
        case Key::_PREV:
            setKeyPrev();
            break;
        case Key::_VALID:
            setKeyValid();
            break;
        case Key::_RESTART:
            setKeyRestart();
            break;
        case Key::_ACCESSCHEMA:
            setKeyAccesSchema();
            break;
        case Key::_PRINT:
            setKeyPrint();
            break;
        case Key::_LECTZI:
            setKeyLectZI();
            break;
        default:
            break;
        }
    }
    refreshKeys();
}

void CTestGlobalBase::setKeyPrev() { affichagePrev(1); }
void CTestGlobalBase::setKeyValid() { affichageValid(1); }
void CTestGlobalBase::setKeyAccesSchema() { setFKey(8, 8, 1); }
void CTestGlobalBase::setKeyRestart() { affichageRestart(__FILE__, __LINE__, 1, 1); }
void CTestGlobalBase::setKeyPrint() { setFKey(7, 24, 1); }

// Puts up the key only if three conditions hold: the setup variable is "1" (it counts as "0" when
// absent), the PVN mode is 0, and the base says the vehicle is compatible. The base comes last, so
// it is not opened when an earlier test already fails.
void CTestGlobalBase::setKeyLectZI() {
    std::string active;
    LoadSetupVar("ActivateLectDefComplete=", "0", active);
    if (active != "1") return;
    if (CFacadePVN().getModePVN() != 0) return;
    BdD_LectDefCompatibility query;
    query.open("");
    int compatible = 0;
    query.isNewLectDefVehCompatible(m_pVehicule ? m_pVehicule->m_sInternalName : std::string(), compatible);
    query.close();
    if (compatible == 1) setFKey(10, 60, 1);
}

// Records the key in the status, where the caller can find it, and answers 1. waitMessage leaves
// on F1 whatever this returns.
int CTestGlobalBase::pushPrev() {
    if (m_pStatus) m_pStatus->SetHitKey(Key(Key::_PREV));
    return 1;
}

int CTestGlobalBase::pushValid() { return 1; }

int CTestGlobalBase::pushRestart() {
    if (confirmGetBack()) {
        if (m_pStatus) m_pStatus->SetHitKey(Key(Key::_RESTART));
        return 1;
    }
    // Restart was declined: the focus comes back from the confirmation, and 0 tells waitMessage to
    // go on waiting.
    if (GetHandle()) SetFocus();
    return 0;
}

int CTestGlobalBase::pushPrint() { return 1; }
int CTestGlobalBase::pushLectZI() { return 1; }

// Opens the choice of a line once the reading is done. m_pRequestedKeys must be set beforehand, or
// setKeys leaves the bar as it is.
void CTestGlobalBase::enableSelection() {
    m_iSelectionMode = 1;
    setKeys();
    Invalidate(true);
}

int CTestGlobalBase::waitMessage() {
    DEBUG_SCOPE("CTestGlobalBase::waitMessage");
    auto life = LifeToken();
    // Stays -1 when the wait ends without a leaving key, for example because the window was
    // destroyed.
    int result = -1;
    // A key whose push answers 0 keeps the screen (a line that cannot be chosen, a restart declined).
    auto leaves = [&result](int pushed) {
        if (pushed != 0) result = pushed;
        return pushed != 0;
    };
    // The callback ends the wait by returning true. F8 and F11 ignore what their push returns, so
    // they never leave the screen by themselves.
    WaitKey([&](int key) {
        switch (key) {
        case VK_RETURN:
            if (leaves(pushValid())) return true;
            break;
        case VK_F1:
            result = pushPrev();
            return true;
        case VK_F7:
            if (leaves(pushRestart())) return true;
            break;
        case VK_F8:
            pushPrint();
            break;
        case VK_F11:
            pushLectZI();
            break;
        default:
            break;
        }
        // A push may have destroyed the window, and waiting must then stop. The result is a local
        // variable, so it can still be returned.
        return !*life;
    });
    return result;
}

// ---------------------------------------------------------------- keyboard and mouse

void CTestGlobalBase::FlecheHauteDownEvent(int) {
    // Arrows count only in selection mode 1, that is after enableSelection; before that, the
    // highlight belongs to the reading.
    if (!m_pList || m_iSelectionMode != 1 || !GetHandle()) return;
    TClientDC dc(GetHandle());
    m_pList->moveUp(dc);
    if (m_pScrollBar) m_pScrollBar->DeltaPos(-1);
}

void CTestGlobalBase::FlecheBasseDownEvent(int) {
    if (!m_pList || m_iSelectionMode != 1 || !GetHandle()) return;
    TClientDC dc(GetHandle());
    m_pList->moveDown(dc);
    if (m_pScrollBar) m_pScrollBar->DeltaPos(1);
}

void CTestGlobalBase::ToucheFonctionEvent(int key) {
    if (m_iSelectionMode != 1 || key != VK_F9) return;
    CInet inet;
    inet.setURLKelmonix();
    inet.SetKelmonixParametres();
    inet.Execute();
}

// Windows sends a double click as down, up, double click, up. The flag set by the double click is
// consumed by the last up, and a new press clears any leftover.
void CTestGlobalBase::EvLButtonDown(UINT, const TPoint&) { m_bDoubleClickTook = false; }

void CTestGlobalBase::EvLButtonUp(UINT, const TPoint& point) {
    // Read and cleared in one step, before the early returns below, so that it cannot affect the
    // next click.
    const bool doubleClickTook = std::exchange(m_bDoubleClickTook, false);
    const auto unused = [&](const char* why) {
        if (!doubleClickTook) rt::win::SayClickUnused(GetHandle(), point, why);
    };
    if (!m_pList) return unused("it has no list");
    DefaultProcessing();
    if (m_iSelectionMode != 1 || !GetHandle()) return unused("its lines are not to be chosen now");
    TClientDC dc(GetHandle());
    const int highlighted = m_pList->getHighlightedLine();
    int hit = -1;
    // The search starts at the first visible line and stops at the first line without a rectangle,
    // so lines scrolled out of view are not tested.
    for (int line = m_pList->getFirstVisibleLine(); line < m_pList->getLineCount(); ++line) {
        TRect rect;
        if (!m_pList->getLineRect(dc, line, rect)) break;
        if (rect.Contains(point)) {
            hit = line;
            break;
        }
    }
    if (hit < 0) return unused("clicked outside its lines");
    if (hit == highlighted) return unused("its line clicked is already the chosen one");
    // The chosen line moves by simulated arrow presses, so the click follows the same path as the
    // keyboard, scroll bar included.
    const UINT key = hit < highlighted ? VK_UP : VK_DOWN;
    const int count = highlighted < 0 ? hit + 1 : (hit < highlighted ? highlighted - hit : hit - highlighted);
    auto life = LifeToken();
    // SendMessage handles each press before it returns, so the window may be gone between two of
    // them; the token is tested before the next.
    for (int i = 0; i < count && *life; ++i)
        SendMessageA(WM_KEYDOWN, key, 1);
}

void CTestGlobalBase::EvLButtonDblClk(UINT, const TPoint&) {
    // Set before the key is sent, because handling Enter may destroy the window; for the same
    // reason the key release is sent only if the window is still alive.
    m_bDoubleClickTook = true;
    auto life = LifeToken();
    SendMessageA(WM_KEYDOWN, VK_RETURN, 1);
    if (*life) SendMessageA(WM_KEYUP, VK_RETURN, 1);
}
