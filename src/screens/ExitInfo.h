#pragma once
// Leaving the program. ExitConfirmationProcess shows, over the main window, the confirmation
// question, then a text while the exit is carried out, then an error text when it failed; what
// the screen says and what the exit does come from an ExitInfo. StandardExitInfo tells the
// program launcher that the program leaves and ends the session trace; WQT2ExitInfo runs the
// installation-test program and waits for its report.
#include "phrases/phrases.h"

#include <memory>
#include <string>

class TWindow;
class TStandardTextWindow;

class ExitInfo {
public:
    ExitInfo(const std::string& titre, const std::string& sousTitre);
    virtual ~ExitInfo();
    ExitInfo(const ExitInfo&) = delete;
    ExitInfo& operator=(const ExitInfo&) = delete;

    virtual void getTitre(std::string& titre, std::string& sousTitre);
    // The question; keySet 1 puts up F3 yes and F4 no, 2 the Valid key, 0 nothing.
    virtual void getTexteConfirmation(std::string& l1, std::string& l2, std::string& l3, int& keySet) = 0;
    // Stores the key pressed; true exactly for F3 (114).
    virtual bool setTouche(int key);
    virtual void getTexteSortie(std::string& l1, std::string& l2, std::string& l3) = 0;
    // Performs the exit: 1 done, 0 failed.
    virtual int executerSortie(TWindow* mainWindow) = 0;
    virtual void getTexteErreur(std::string& l1, std::string& l2, std::string& l3, int& keySet) = 0;

    int getTouche() const { return m_iTouche; }

protected:
    // The expander emptied, ready for a new text.
    CSentenceExpander& Expander();
    // Ends the session trace when one was started and no recorded trace is loaded for replay.
    static void EndSessionTrace(TWindow* mainWindow);

    std::string m_sTitre;
    std::string m_sSousTitre;
    CSentenceExpander m_oExpander;
    int m_iTouche = 0;
};

class StandardExitInfo : public ExitInfo {
public:
    StandardExitInfo(const std::string& titre, const std::string& sousTitre);
    ~StandardExitInfo() override;

    void getTexteConfirmation(std::string& l1, std::string& l2, std::string& l3, int& keySet) override;
    void getTexteSortie(std::string& l1, std::string& l2, std::string& l3) override;
    // Writes "SORTIE=TRUE" into section "APPLICATION" of the launcher's file (setup key
    // "PathFichShell=") unless the key stored is F4, ends the session trace; 1.
    int executerSortie(TWindow* mainWindow) override;
    void getTexteErreur(std::string& l1, std::string& l2, std::string& l3, int& keySet) override;
};

class WQT2ExitInfo : public ExitInfo {
public:
    // How many times the report is looked for, and the waits (ms) before each look and before
    // it is read.
    static constexpr int kPolls = 60;
    static constexpr unsigned kPollWaitMs = 500;
    static constexpr unsigned kReadWaitMs = 100;

    WQT2ExitInfo(const std::string& titre, const std::string& sousTitre);
    ~WQT2ExitInfo() override;

    void getTexteConfirmation(std::string& l1, std::string& l2, std::string& l3, int& keySet) override;
    void getTexteSortie(std::string& l1, std::string& l2, std::string& l3) override;
    // Starts the installation-test program (setup keys "TestInstallationProgramme=" and
    // "TestInstallationParametres=") in the program folder and waits for its report, the
    // program's name with the extension ".cr" in the program folder: 1 when it says "CR=OK" in
    // section "TEST INSTALLATION", else 0 with the error lines set.
    int executerSortie(TWindow* mainWindow) override;
    void getTexteErreur(std::string& l1, std::string& l2, std::string& l3, int& keySet) override;

    // The report of a program: the program folder, then its file name with ".cr" in place of
    // its extension.
    static std::string ReportPath(const std::string& program);

private:
    std::string m_sErreurDetail;
    std::string m_sErreurGenerale;
};

class ExitConfirmationProcess {
public:
    ExitConfirmationProcess(ExitInfo* info, TWindow* mainWindow);
    ~ExitConfirmationProcess();
    ExitConfirmationProcess(const ExitConfirmationProcess&) = delete;
    ExitConfirmationProcess& operator=(const ExitConfirmationProcess&) = delete;

    // Runs the screen: 1 when the exit was confirmed and done, 0 otherwise.
    int execute();

    TStandardTextWindow* GetTextWindow() const;

private:
    ExitInfo* m_pInfo;
    TWindow* m_pMainWindow;
    TStandardTextWindow* m_pTextWindow = nullptr;
    std::shared_ptr<const bool> m_pTextWindowAlive;
};
