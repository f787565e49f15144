#pragma once
// The main window: the frame's client on which every diagnostic screen is shown. It owns the
// 100 ms engine clock, whose every tick runs one cycle of the request dispatcher unless a cycle
// runs already, the window waits for the technician's key or a dispatch of screen cards is in
// progress; the dispatcher hands it the screen cards by window message 0x7E8.
#include "base/Key.h"
#include "base/ListString.h"
#include "cards/List_IdCard.h"
#include "forms/t2kwindow.h"
#include "framework/frame.h"
#include "framework/window.h"
#include "screens/ScreenDispatch.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDlgTele;
class CLectureDefautsForm;
class CodeDefault;
class DialVariableAssocieeForm;
class CSetPrintElement;
class EltDisplay;
class MenuDisplay;
class StatusWithHitKey;
class TFormatSheet;
class TMemoryDC;
class UsualDisplay;
class CHtmlWindow;
class IdCard;
class JDD_Data;
class ParamAfficherJDD;
class StatusAfficherJDD;
class ParamBigTitle;
class ParamDisplayMenu;
class ParamDisplayUsualCells;
class ParamInfoIdClient;
class ParamTitleTree;
class TAttenteWindow;
class TEvMainWindow;
class TEvText;
class TStandardTextWindow;
class TT2KListBox;

// The screen-request message: wParam 0 with the dispatcher's card list, 1 or 2 with a path text.
constexpr UINT WM_NOTIFY_REQUEST = WM_USER + 1000;
// Messages sent to the main window inside the program (lParam: a text or a record of the sender,
// valid while the handler runs): the coding help page (the help file's name), a local RTX job (a
// DonneesRTX record), the desktop's language code (wParam: the size of the buffer in lParam, which
// holds the tool's code) and the PC identifier (wParam: its largest length).
constexpr UINT WM_DISPLAY_HELP_TLCD = 0x7E9;
constexpr UINT WM_LOCAL_RTX = 0x7EA;
constexpr UINT WM_GET_JAVA_CODE = 0x69A;
constexpr UINT WM_SET_ID_PC = 0xBD9;

// How the engine clock reaches the request dispatcher. The program's link goes through the
// application object, which holds the dispatcher and the main window and records whether the
// dispatcher was initialised; tests put a double in its place.
class EngineClockLink {
public:
    virtual ~EngineClockLink() = default;
    // The application's main window (null before start-up has made it, and once it is gone).
    virtual TEvMainWindow* GetMainWindow() const = 0;
    // The main window is being deleted: the application forgets it.
    virtual void ForgetMainWindow(TEvMainWindow* window) = 0;
    // True once the dispatcher's initialisation has succeeded.
    virtual bool IsDispatcherReady() const = 0;
    // One dispatcher cycle (it may send WM_NOTIFY_REQUEST to the window).
    virtual void RunDispatcherCycle(TEvMainWindow* window) = 0;
};

// The picture pop-up window over the main window. It owns its bitmap.
class TPopUpDib : public TWindow {
public:
    TPopUpDib(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TPopUpDib() override;

    // Stores a bitmap handle; the pop-up owns it from then on (a previous one is freed).
    void SetDib(HBITMAP bitmap);
    HBITMAP GetDib() const { return m_hDib; }

    void Paint(TDC& dc, bool erase, TRect& rect) override;
    bool Find(TEventInfo& info) override;
    void EvSetFocus(HWND lostFocus);

private:
    HBITMAP m_hDib = nullptr;
};

class TEvMainWindow : public TT2KWindow, public ScreenDispatchWindow {
public:
    TEvMainWindow(TFrameWindow* frame, const char* title);
    ~TEvMainWindow() override;

    // The link of the engine clock; null puts back the application object's (its dispatcher,
    // once initialised, and its main window).
    static void SetEngineClockLink(EngineClockLink* link);
    static EngineClockLink* GetEngineClockLink();
    // True while a tick's dispatcher cycle runs.
    static bool IsRunInProgress();

    // --- Framework overrides ---
    void Destroy(int retVal = 0) override;
    void SetupWindow() override;
    bool Find(TEventInfo& info) override;

    // --- Engine clock ---
    void InitTimer();
    void EvTimer(UINT timerId);
    // A new client size (the frame's menu bar comes or goes): the list and the text zone follow
    // the main zone, so that the key bar below it stays uncovered.
    void EvSize(UINT sizeType, const TSize& size);
    void EvDestroy();
    UINT_PTR GetTimerId() const { return m_uTimerId; }

    // --- The window shown over the main window ---
    int NouveauWinOverMainWin(TWindow* window);
    int DetruireWinOverMainWin() override;
    TWindow* GetWinOverMainWin() const { return m_pWinOverMainWin; }

    // --- Titles ---
    int GetScreenTitle(std::string& title);
    int GetScreenSubtitle(std::string& subtitle);
    int GetScreenTitles(std::string& title, std::string& subtitle) override;
    void JoinTitleLines(const ListString& lines, std::string& out);
    void ShowTreeTitle(const ListString& lines) override;
    void UpdateRightHeader(const std::string& text) override;
    // The header: the vehicle's title (the tool's before a vehicle is chosen) and below it the
    // title of the tree in use, or the menu's own title on a menu reached without one.
    void ShowHeader();

    // --- Screen requests (ScreenDispatch) ---
    LRESULT NotifyRequest(WPARAM wParam, LPARAM lParam);
    TT2KWindow& Window() override { return *this; }
    void DeleteMessageWindow() override { DeleteTextWindow(); }
    // Answers F7 (118); shows nothing.
    int DisplayDialogTeleAssist(const std::string& title, const std::string& subtitle) override;
    // The remote-service screens: the Internet access (51), the blank ECU's download file (61),
    // the web link (44), the auxiliary options (43), the connection (50), the PR codes (45) and
    // the coding configuration (47). Each attaches its answer to the card.
    void DisplayAccesInternet(IdCard* card);
    void displayTchgtFileDownload(IdCard* card);
    void DisplayInet(IdCard* card);
    void DisplayOptionsAuxiliaires(IdCard* card);
    void DisplayEcranBranchement(IdCard* card);
    void DisplaySaisieCodesPR(IdCard* card);
    void DisplayTelecodageConfig(IdCard* card);
    // The ZAVUZEV screens (codes 30 to 34).
    bool DisplayScreen(IdCard* card) override;
    void ForgetLostCards(const List_IdCard& cards) override;
    TEvMainWindow* MainWindow() override { return this; }
    void TracePrintLanguage(std::string& name, int& rightToLeft) override {
        name = m_sDicoName;
        rightToLeft = m_bRightToLeft;
    }
    ParamTitleTree*& TreeTitleRequest() override { return m_pTreeTitleRequest; }
    ParamBigTitle*& BigTitleRequest() override { return m_pBigTitleRequest; }
    List_IdCard& ScreenCards() override { return m_oScreenCards; }
    int& InNotifyRequest() override { return m_bInNotifyRequest; }
    int& WaitingForKey() override { return m_bWaitingForKey; }
    int& Quit() override { return m_bQuit; }

    // --- Menus and usual cells (screen requests 3 and 4) ---
    // The dispatch of a menu card and of a usual-cell card.
    void ShowMenuCard(IdCard* card);
    void ShowUsualCellCard(IdCard* card);
    void afficheDisplayMenu(MenuDisplay* menu, int mode);
    void analyseDisplayUsualCells(UsualDisplay* usual, int mode);
    // A usual cell's text: trailing blanks cut, "\n" at the end of every line but the last.
    static void PrepareUsualText(TFormatSheet& sheet);
    void afficheLesTouches(SetOfKey* keys);
    // One key of the main window, by its slot (0 to 15); answers the pending card when it can.
    int activeSaisie(int slot);
    void LBNCommentChange();
    int afficheAideArbre();
    void PaintZonePrincipale(TDC& dc) override;
    // The main zone, where the menu list and the text zone go.
    TRect MainZoneRect() const;
    TEvText* GetTextZone() const { return m_pText; }

    // --- Keyboard, printing, language ---
    void ToucheFonctionEvent(int key) override;
    void ValidEvent() override;
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;
    // A letter or digit typed on a screen shown over this window (WM_HIDDEN_SEQUENCE_KEY, wParam
    // the key): only the simulated mode's quit sequence is followed there. 0.
    LRESULT OnHiddenSequenceKey(WPARAM wParam, LPARAM lParam);
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    // Message 0x9E3 of the printing: the printer failed.
    LRESULT OnShowSpoolError(WPARAM wParam, LPARAM lParam);
    // F8: the screen on show to the printer.
    void PrintScreen();
    int impressionCellule(CSetPrintElement& set, TBitmap*& bitmap, TMemoryDC*& memory);
    void impressionMenu(CSetPrintElement& set);
    // The language choice of F11; 1 when a new dictionary was applied.
    int displayChoixLangue();
    // The hidden key sequences start afresh (each main window starts with them reset).
    static void ResetKeySequences();

    // --- System-diagnosis (ZAVUZEV) screens ---
    void DisplayAttente(IdCard* card, const std::string& title, const std::string& subtitle);
    void DisplayNotification(IdCard* card, const std::string& title, const std::string& subtitle);
    void DisplayListeSymptomes(IdCard* card, const std::string& title, const std::string& subtitle);
    void DisplayFamilleTrouvee(IdCard* card, const std::string& title, const std::string& subtitle);
    void PollAttente();
    void FinInterfaceAttente(int timeout);
    TAttenteWindow* GetAttenteWindow() const { return m_pAttenteWindow; }
    IdCard* GetAttenteCard() const { return m_pAttenteCard; }
    TStandardTextWindow* GetTextWindow() const { return m_pTextWindow; }

    // --- HTML pages (screen request 25) and the messages of other programs ---
    // A page of the trees, in the HTML window, destroyed when the screen ends.
    void DisplayHtmlFile(IdCard* card, const std::string& title, const std::string& subtitle);
    // A page of a mechanical-preparation sequence: the HTML window stays from one page to the next.
    void DisplayHtmlPrepaMeca(IdCard* card, const std::string& title, const std::string& subtitle);
    // The print question of these pages; 1 when the technician answered yes.
    int ConfirmHtmlPrint();
    LRESULT OnDisplayHelpTlcd(WPARAM wParam, LPARAM lParam);
    LRESULT OnLocalRtX(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetJavaCodeFromRZ2000Code(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetIdPC(WPARAM wParam, LPARAM lParam);
    // Message 0x7EC: one operation of the coding-screen interface on the coding dialog or on the
    // context values of the process; its result goes into the record.
    LRESULT OnDisplayIhmTelePvn(WPARAM wParam, LPARAM lParam);
    CDlgTele* GetIhmTelePvn() const { return m_pIhmTelePvn; }
    CHtmlWindow* GetHtmlWindow() const { return m_pHtmlWindow; }

    // --- Fault journals (request 49) ---
    // A first-layout journal: its rows, each an appearance with its disappearance when one
    // follows, or a message when it is empty or could not be read. Answers the card.
    void DisplayJDD(IdCard* card);
    // The context page of row `sel` of DisplayJDD's rows (their appearance and disappearance
    // entries, codes and mileage texts); 1 when it was left with F7, else 0.
    int DisplayContextesJDD(IdCard* card, const int* apparitions, const int* disparitions, const std::string* codes,
                            const std::string* kmApparition, const std::string* kmDisparition, int sel, int nbLignes);
    // A second-layout journal, through its display automaton, which answers the card.
    void DisplayJDDPhase2(IdCard* card);
    // The frozen context values of event `event` of a phase-2 journal (`codes`: the caller's
    // codes of the journal's events); 1 when the page was left with F7, else 0.
    virtual int DisplayContextesJDDPhase2(JDD_Data* journal, std::string* codes, int event);

    // --- Fault results (request 18) ---
    // The list form or the HTML report, by the setup and the vehicle's compatibility.
    void DisplayLectureDefaut(IdCard* card);
    void DisplayLectureDefautResult(IdCard* card);
    void DisplayLectureDefautHtml(IdCard* card);
    // The label, status and localisation of a fault of the HTML report, completed from its
    // sentences and from the phrases its label names (the label type 2 keeps both).
    static void CompleteFaultForReport(CodeDefault& fault, int labelType);

    // --- Global test and stored measurement screens (requests 16, 108 and 19) ---
    void DisplayGlobalTest(IdCard* card);
    void DisplayGlobalTestPvn(IdCard* card);
    void DisplayMemoTEP(IdCard* card);

    // --- Identification screens ---
    // The point-of-sale form; the text is not used. Answers the form's key.
    int DisplaySaisieInfoPdv(const std::string& title, const std::string& subtitle, const std::string& text);
    // The customer form over the request's client information (made here when it has none);
    // the request gets back the information and the eight row labels. Answers the form's key.
    int DisplaySaisieInfoClient(const std::string& title, const std::string& subtitle, ParamInfoIdClient* request);

    // --- Trace language, country, quality sheets ---
    void DisplayChoixTraceLangue(const std::string& title, const std::string& subtitle);
    // Attaches its answer to the card (none when the message loops end first).
    void DisplayChoixPays(const std::string& title, const std::string& subtitle, IdCard* card);
    // Entry mode (1) or stored sheets (0); answers the last key.
    int DisplayFicheQualite(int saisie, const std::string& texte);
    // The stored-sheet list; leaves in `numero` the 1-based number of the selected line.
    int DisplayMemorisationFicheQualite(const std::string& title, const std::string& subtitle, int* numero);

    // --- New-vehicle preparation reports (request 65) ---
    // Opens a PVN or DCU report with the preparer's identification.
    void DisplayIdentificationPVN(IdCard* card);
    // Finishes the report and shows it: kept, exported, printed or deleted.
    void DisplayCRPVN(IdCard* card);
    // The stored reports of the current mode: shown, exported, printed, deleted.
    void DisplayMemoCRPVN(IdCard* card);
    // One stored report, in the HTML window, until Enter, F1 or a confirmed F7.
    void DisplayCRHtmlMemo(const std::string& xmlFile);
    // Whether the maintenance indicator of the DCU was reset.
    void DisplayRAZ_DCU(IdCard* card);
    // The modernisation-campaign page, the manual-preparation page, the road-test notice, the
    // resumption of an interrupted preparation.
    void DisplayDemandeCampagnePVN(IdCard* card);
    void DisplayPreparationManuellePVN(IdCard* card);
    void DisplayTestRoutierPVN(IdCard* card);
    void DisplayReprisePVN(IdCard* card);
    // The damage codes found on the vehicle ("dommages"): F3 puts them into the report.
    void DisplayDamagesPVN(IdCard* card);
    // The battery-charge report that follows a battery test (request 69).
    void DisplayTestBatterie(IdCard* card);
    void DisplayCRChargeBatterie(IdCard* card);

    // --- Measurement graphs (request 106) ---
    void SelectionParametresMPMGraphiques(IdCard* card);
    void RestitutionParametresMPMGraphiques(IdCard* card);
    void ListeMPMGraphiques(IdCard* card);
    // The graph of the current recording (a stored one when storedRecording is non-zero), until
    // the graph window's closing key, which it answers.
    Key AfficheGraphiqueMPM(int storedRecording);

    // --- The wait box ---
    // Shows the box with a text (phrase markup expanded) or a dictionary phrase; waits delayMs on
    // a thread timer (a negative delay returns at once, the box staying open), then closes the
    // box when closeAfter is set and gives the focus to focusWindow.
    static void DisplayWaitMessage(const std::string& text, int delayMs, int closeAfter, TWindow* focusWindow);
    static void DisplayWaitMessage(long phraseNumber, int delayMs, int closeAfter, TWindow* focusWindow);
    static void DisplayWaitMessageEx(const std::string& text, int delayMs, int closeAfter, TWindow* focusWindow);
    static void DeleteWaitMessage(TWindow* focusWindow);

    // --- The wait for the vehicle ---
    // Told at each turn of a wait for the vehicle how long the exchange has run, and -1 when the
    // wait ends (SetVueAttenteVehicule). The main window that has the keyboard and waits for no key
    // shows the wait: a read that lasts is said in the help zone and the bar offers only F1, which
    // leaves the read; a write offers no key, as a write is never left. The screen comes back as
    // it was when the wait ends.
    static void VehicleWaitTurn(long long p_llSinceMs);
    bool IsVehicleWaitShown() const { return m_bVehicleWaitShown; }
    // The bar of the screen last answered: its way out (F1, F7) leaves the work its answer started.
    const KeyBarState& AnsweredBar() const { return m_oAnsweredBar; }
    // What becomes of a key typed while the wait is shown (rt::win::WM_KEYWHILEBUSY).
    LRESULT VehicleWaitKey(UINT p_uKey) const;

    // --- Fields ---
    IdCard* m_pPendingCard = nullptr;
    List_IdCard m_oScreenCards{List_IdCard::Borrowing};
    ParamTitleTree* m_pTreeTitleRequest = nullptr;
    ParamBigTitle* m_pBigTitleRequest = nullptr;
    ParamDisplayUsualCells* m_pUsualRequest = nullptr;
    ParamDisplayMenu* m_pMenuRequest = nullptr;
    UINT_PTR m_uTimerId = 0;
    TWindow* m_pWinOverMainWin = nullptr;
    int m_bImageShown = 0;
    TPopUpDib* m_pPopUpDib = nullptr;
    TT2KListBox* m_pListBox = nullptr;
    TEvText* m_pText = nullptr;
    StringArray m_oLanguageList{33, 0, 32};
    int m_bWaitingForKey = 0;
    int m_bInNotifyRequest = 0;
    int m_iPendingKind = 0;
    SetOfKey m_oCurrentKeys;
    int m_bHelpAvailable = 0;
    int m_bExitKeyShown = 0;
    std::string m_sDicoName;
    int m_bRightToLeft = 0;
    int m_bQuit = 0;
    // One mark per menu line: the line is done (greyed).
    std::vector<uint16_t> m_oGreyMarks;
    TAttenteWindow* m_pAttenteWindow = nullptr;
    IdCard* m_pAttenteCard = nullptr;
    TStandardTextWindow* m_pTextWindow = nullptr;
    CHtmlWindow* m_pHtmlWindow = nullptr;
    CDlgTele* m_pIhmTelePvn = nullptr;

private:
    // 1 from the moment a tick starts a dispatcher cycle until the cycle returns.
    static int s_bRunInProgress;
    // The last key typed into the ZAVUZEV wait window (27: none).
    static int s_iLastAttenteKey;

    // The message of an empty journal (none read, the reading refused or failed); the answer
    // gets the key that closed it.
    void DisplayJDDVide(const ParamAfficherJDD& request, StatusAfficherJDD& answer);
    void ShowVehicleWait(bool p_bWrite);
    void EndVehicleWait();
    bool m_bVehicleWaitShown = false;
    bool m_bVehicleWaitIsWrite = false;
    KeyBarState m_oKeysBeforeWait;
    std::string m_sHelpBeforeWait;
    // The bar of the screen last answered, whose way out leaves the work it started.
    KeyBarState m_oAnsweredBar;
    // When the screen on show was answered (0: it waits for its key, or none was answered yet), and
    // whether the wait is said since: at the dispatcher's tick or an exchange's turn, once a tenth
    // of a second has passed without the next screen (SayAnsweredWait), until the next screen
    // (NextScreenComes).
    uint64_t m_ullAnsweredAt = 0;
    bool m_bAnsweredWaitShown = false;
    std::string m_sHelpBeforeAnsweredWait;
    void SayAnsweredWait(bool p_bAtOnce = false);
    void NextScreenComes();

    // A pending wait card that the dispatcher no longer holds is forgotten.
    void ForgetLostAttenteCard(const List_IdCard& cards);
    void DeleteAttenteWindow();
    void DeleteTextWindow();
    // The HTML window made when there is none (with the texts given, empty for a null one), or
    // the existing one with the non-null texts replaced; shown, refreshed, keeping the focus.
    CHtmlWindow* ShowHtmlWindow(const std::string* title, const std::string* left, const std::string* right,
                                const std::string* help);
    void DeleteHtmlWindow();
    // A new HTML window in place of the one there was (empty title texts), created with its
    // HTML control, not shown yet.
    CHtmlWindow* MakeHtmlWindow();
    // Attaches the answer to the pending card; the window waits no more.
    void AnswerPending(std::unique_ptr<StatusWithHitKey> answer);
    // The exit confirmation of key 707; true when the window is to be deleted.
    bool ConfirmExit();
    // The shell's exit confirmation over this window (the standard exit, or the exit through the
    // installation test); answers the result of its execution (1: the program ends).
    int RunExitConfirmation(bool installationTest);
    // The wiring-diagram web page of the cell, in the browser.
    void OpenWiringDiagram();
    // "RTEPThesaurPath" of commveh.ini follows the dictionary chosen.
    void UpdateThesaurPath(const std::string& dictionary);
};
