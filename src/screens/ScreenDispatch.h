#pragma once
// The dispatch of the screen requests of message 0x7E8: the measurement paths written into the
// session trace, and the screen cards of the dispatcher's list handled one by one by request
// code. The rows that the dispatch carries out itself live here (titles, chassis-number entry,
// vehicle-type choice, tele-assistance, session-trace memorisation and printing, assistance
// request, the coding words of the preparation); the screens of the main window are reached
// through ScreenDispatchWindow.
#include "runtime/wintypes.h"

#include <string>

class IdCard;
class List_IdCard;
class ListString;
class ParamBigTitle;
class ParamTitleTree;
class TT2KWindow;

// What the dispatch needs of the main window: the window itself (parent of the screens, its
// application object holding the dispatcher), its title operations, its screens and its state.
class TEvMainWindow;

class ScreenDispatchWindow {
public:
    virtual ~ScreenDispatchWindow() = default;

    virtual TT2KWindow& Window() = 0;
    virtual int GetScreenTitles(std::string& title, std::string& subtitle) = 0;
    virtual int DetruireWinOverMainWin() = 0;
    virtual void ShowTreeTitle(const ListString& lines) = 0;
    virtual void UpdateRightHeader(const std::string& text) = 0;
    // Deletes the shared message window, when there is one.
    virtual void DeleteMessageWindow() = 0;
    virtual int DisplayDialogTeleAssist(const std::string& title, const std::string& subtitle) = 0;
    // Shows a card that the dispatch above does not take on one of the window's own screens
    // (menus, cells, pages, waits, fault lists, measurement...); false when the window has none
    // for it.
    virtual bool DisplayScreen(IdCard* card) = 0;
    // A dispatcher card that the window keeps may have left the list: the window forgets it.
    virtual void ForgetLostCards(const List_IdCard& cards) = 0;
    // The main window that the trace printing runs over (none: the screens stand alone), and the
    // dictionary chosen for printing traces (empty: none) with its reading order.
    virtual TEvMainWindow* MainWindow() { return nullptr; }
    virtual void TracePrintLanguage(std::string& name, int& rightToLeft) {
        name.clear();
        rightToLeft = 0;
    }

    // The window's state.
    virtual ParamTitleTree*& TreeTitleRequest() = 0;
    virtual ParamBigTitle*& BigTitleRequest() = 0;
    virtual List_IdCard& ScreenCards() = 0;
    virtual int& InNotifyRequest() = 0;
    virtual int& WaitingForKey() = 0;
    virtual int& Quit() = 0;
};

class ScreenDispatch {
public:
    explicit ScreenDispatch(ScreenDispatchWindow& window) : m_rWindow(window) {}

    // The handler of message 0x7E8; always 0.
    LRESULT NotifyRequest(WPARAM wParam, LPARAM lParam);

    // Writes a path text (kind 1: two fields a step, 2: three) into the running session trace.
    void RecordPath(int kind, const std::string& text);
    // One screen card, by its request code.
    void DispatchCard(IdCard* card);
    // Prints the running session trace through the assistance automaton's print menu; true when
    // it went to the printer.
    bool PrintSessionTrace(const std::string& title, const std::string& subtitle);
    // Before the running session trace ends where no cell offered it (back to the root menu, the
    // program's end): when it holds work the technician was not offered to keep, the memorised
    // traces are listed with it as the running session's trace (F2 on a slot memorises it, F8
    // prints it, F1 goes on). False when the window went away meanwhile.
    bool OfferSessionTrace();

    // The rows; false when the card's request is not of the row's class (the card then beeps).
    bool DisplayTreeTitle(IdCard* card);
    bool DisplayBigTitle(IdCard* card);
    bool DisplaySaisie(IdCard* card);
    bool DisplayChoixTypeVehicule(IdCard* card);
    bool DisplayTeleAssistance(IdCard* card);
    // Answers a test or function card that no screen shows: a StatusStatus of result value 0.
    bool AnswerWithoutScreen(IdCard* card);
    bool DisplayMemoTrace(IdCard* card);
    bool DisplayPrintTrace(IdCard* card);
    bool DisplayDemandeAssistance(IdCard* card);
    bool DispatchPVN(IdCard* card);

private:
    TT2KWindow& W();

    ScreenDispatchWindow& m_rWindow;
};
