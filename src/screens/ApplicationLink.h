#pragma once
// What the screens ask of the program's application object (shell/mirvanApp), which stands above
// them: the request dispatcher and the main window it holds. The application sets the link when
// the program holds it; without it there is no application object, hence no dispatcher and no
// main window of its.
class TApplication;
class TEvMainWindow;
class VOQ_Manager;

class ApplicationLink {
public:
    virtual ~ApplicationLink() = default;

    // The program's application object's dispatcher and main window; null when there is no
    // application object or it holds none.
    virtual VOQ_Manager* Dispatcher() = 0;
    virtual TEvMainWindow* MainWindow() = 0;
    // The main window is being deleted: the application object forgets it.
    virtual void ForgetMainWindow(TEvMainWindow* window) = 0;
    // True once the dispatcher's initialisation has succeeded.
    virtual bool IsDispatcherReady() = 0;
    // The dispatcher of `app` when it is the program's kind of application object, else null.
    virtual VOQ_Manager* DispatcherOf(TApplication* app) = 0;

    // The same through the program's link: null without it.
    static VOQ_Manager* ProgramDispatcher();
    static TEvMainWindow* ProgramMainWindow();

    // Null when the program holds no application object.
    static ApplicationLink* Get();
    static void Set(ApplicationLink* link);
};
