#pragma once
// What the engine and the automata ask of the request dispatcher and its session trace, which
// stand above them. The application sets the link when the program holds it
// (shell/mirvanApp.cpp); the session-trace manager answers whether a recorded session is being
// played (dispatch/CTraceManager.cpp). Without them there is no dispatcher and nothing is played.
#include <string>

class IdCard;
class TApplication;
class TWindow;

class DispatcherLink {
public:
    virtual ~DispatcherLink() = default;

    // Whether the program's application object holds a dispatcher.
    virtual bool HasDispatcher() = 0;
    // The trace of a card through the program's dispatcher, when it has one.
    virtual void TraceParamReturned(IdCard* p_pCard) = 0;
    virtual void TraceCalcGetInfoFiat(IdCard* p_pCard) = 0;
    virtual void TraceCalcGetInfoMMC(IdCard* p_pCard) = 0;
    // A card of the global test: into the waiting cards of the session trace of `app`'s dispatcher
    // (the program's when `app` is none of the program's), and loaded in simulated mode.
    virtual void TraceGlobalTestCard(TApplication* app, IdCard* p_pCard) = 0;
    // The end of the program: the session trace recorded by the dispatcher of the main window's
    // application is ended.
    virtual void EndTraceOfMainWindow(TWindow* mainWindow) = 0;
    // The code of an ECU family in the system-diagnosis base of the dispatcher of the main window's
    // application; false when it has none.
    virtual bool FamilyCode(TWindow* mainWindow, const std::string& family, std::string& code) = 0;

    // Null when the program holds no application object.
    static DispatcherLink* Get();
    static void Set(DispatcherLink* link);

    // 1 while a recorded session trace is being played.
    static int IsTraceSimulating();
    static void SetTraceSimulatingQuery(int (*query)());
};
