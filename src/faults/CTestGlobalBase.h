#pragma once
// The screen of the global vehicle test: a text zone, a progress bar and, optionally, the list
// of ECU families. It reads, family after family, the identification zone (request 7) and the
// faults (request 8) of each family's ECU through the communication manager, synchronously with
// cards of its own, records every answered card in the session trace and waits for the
// technician's key in a local loop. The evaluation of the answers and the reactions to the keys
// are the concrete screens' (CGlobalTestForm, CGlobalTestPvnForm, CGlobalTestLectureZI).
#include "forms/t2kwindow.h"

#include <memory>
#include <string>
#include <vector>

class CalculoFlaws;
class CGlobalTestList;
class CProgBar;
class ResultatTestGlobal;
class SetOfKey;
class SetOfResultatsTestGlobal;
class Status;
class StatusTestGlobalBase;
class TT2KScrollBar;
class TypeOfCar;

class CTestGlobalBase : public TT2KWindow {
public:
    static constexpr int kProgressBarId = 215;
    static constexpr int kScrollBarId = 214;

    // The result set (families to test, in order) belongs to the caller and outlives the screen.
    CTestGlobalBase(TWindow* parent, const std::string& title, const std::string& subtitle,
                    SetOfResultatsTestGlobal* results);
    ~CTestGlobalBase() override;

    // --- Window ---
    void SetupWindow() override;
    void ToucheFonctionEvent(int key) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void PaintZonePrincipale(TDC& dc) override;
    // Mouse handlers that the concrete screens enter in their response tables. A click acts on its
    // release: on another line of the list, once its lines are to be chosen, it moves the highlight
    // there. One that does nothing (no list, the lines not to be chosen yet, outside them, on the
    // line already highlighted) is said in the debug trace, save the release of a double-click,
    // which acted on its press.
    void EvLButtonDown(UINT modKeys, const TPoint& point);
    void EvLButtonUp(UINT modKeys, const TPoint& point);
    void EvLButtonDblClk(UINT modKeys, const TPoint& point);

    // --- What the concrete screens supply ---
    // Shows the keys of the reading phase.
    virtual void initKeys() = 0;
    // Reads all families; 1 when the reading ran to its end.
    virtual int loadItems() = 0;
    // Evaluates one answered identification read (the answer may be null); lectureZI's result.
    virtual int postLectureZi(Status* answer, ResultatTestGlobal& family);
    // Evaluates one answered fault read (the answer may be null); lectureDefauts's result.
    virtual int postLectureDefauts(Status* answer, ResultatTestGlobal& family);
    // Reads one family.
    virtual int updateItem(int index) = 0;

    // Key set-up, one operation per key the request may ask for.
    virtual void setKeyPrev();
    virtual void setKeyValid();
    virtual void setKeyAccesSchema();
    virtual void setKeyRestart();
    virtual void setKeyPrint();
    // F11, only with "ActivateLectDefComplete=1", no new-vehicle report open and a vehicle that
    // accepts the complete fault reading.
    virtual void setKeyLectZI();

    // Reactions to the keys of waitMessage: the result ends the wait unless it is 0 (Enter and F7
    // only).
    virtual int pushPrev();
    virtual int pushValid();
    virtual int pushRestart();
    virtual int pushPrint();
    virtual int pushLectZI();

    // --- Driven by the main window, in this order ---
    // A range of 0 gives a full bar and sets nothing-to-read.
    void InitProgressBar(int range, int ticks);
    void setStatus(StatusTestGlobalBase* status) { m_pStatus = status; }
    void setIdentificationMoteur(const std::string& engine) { m_sIdentificationMoteur = engine; }
    void setVehicule(TypeOfCar* vehicle) { m_pVehicule = vehicle; }
    void setPrise16Voies(int socket16) { m_b16Voies = socket16; }
    // initKeys, then the window is updated at once.
    void refreshDisplay();
    int runLoadItems() { return loadItems(); }
    // -1: the last listed line; otherwise the family's line (none when it is not listed), which
    // becomes the answer's chosen family.
    void setActiveFamily(int family);
    void UpdateProgressBar(int step);
    // Selection mode on, the requested keys shown.
    void enableSelection();
    // Waits for a taken Enter, F1 or a confirmed F7 (their push operations' results); -1 after the
    // quit message.
    int waitMessage();

    // --- For the concrete screens ---
    int lectureZI(ResultatTestGlobal& family);
    // Reading type: 2 complete reading, 3 global test, 4 new-vehicle report.
    int lectureDefauts(ResultatTestGlobal& family, int readingType);
    void openSessionVCI();
    void closeSessionVCI();
    ResultatTestGlobal* getResFamille(int index) const;
    int getNbFamilles() const;
    // The family of the highlighted line; -1 without a list.
    int getActiveItem() const;
    // Measures and repaints the family's line again.
    void refreshItem(int family);
    // The zone text becomes the phrase, in upper case.
    void setZoneText(long phrase);
    // Applies the requested keys.
    void setKeys();
    // Hands the waiting messages of the application.
    void PumpWaitingMessages();
    // Reads the first `count` families in one session of the interface, the waiting messages
    // handed after each; 0 when the window went away meanwhile, else 1.
    int updateItems(int count);
    // The response table of the screens that take the mouse: a click moves the highlight, a
    // double click is Enter; then the window's own.
    bool FindWithMouse(TEventInfo& info);

    void setShowList(int show) { m_bShowList = show; }
    void setGapAboveBar(int gap) { m_iGapAboveBar = gap; }
    void setBarHeight(int height) { m_iBarHeight = height; }
    int getBarHeight() const { return m_iBarHeight; }
    void setSelectionMode(int mode) { m_iSelectionMode = mode; }
    int getSelectionMode() const { return m_iSelectionMode; }
    void setRequestedKeys(SetOfKey* keys) { m_pRequestedKeys = keys; }

    const std::string& getZoneText() const { return m_sZoneText; }
    int getNothingToRead() const { return m_bNothingToRead; }
    CProgBar* getProgressBar() const { return m_pProgressBar; }
    CGlobalTestList* getList() const { return m_pList.get(); }
    TT2KScrollBar* getScrollBar() const { return m_pScrollBar; }
    SetOfResultatsTestGlobal* getResultList() const { return m_pResultList; }
    StatusTestGlobalBase* getStatus() const { return m_pStatus; }
    TypeOfCar* getVehicule() const { return m_pVehicule; }
    const std::string& getIdentificationMoteur() const { return m_sIdentificationMoteur; }
    int getPrise16Voies() const { return m_b16Voies; }
    const TRect& getTextZone() const { return m_TextZone; }
    const TRect& getBarZone() const { return m_BarZone; }
    const TRect& getListZone() const { return m_ListZone; }

protected:
    void ChildRemoved(TWindow* child) override;
    // A letter or digit typed while the families are read is kept (handHiddenKey); the other keys
    // as on any screen.
    LRESULT KeyWhileBusy(UINT key) override;
    // A letter or digit typed on the screen goes to the main window's hidden sequences
    // (base/HiddenKeys.h), so that the simulated mode's quit sequence ends the program from this
    // screen as from the tree's. While the families are read it is kept, and handed with
    // passHeldKeys between two reads: the program ends once the read under way has ended, never
    // within it.
    void handHiddenKey(UINT key);
    // The reading of the families begins; its end hands the keys kept.
    void beginReading() { m_bReading = true; }
    void endReading();
    // Hands the keys kept, in the order they were typed.
    void passHeldKeys();
    // The scroll bar follows the list's lines: made once they are taller than their zone.
    void fitScrollBar();
    // Records an answered card in the session trace (and the simulated-mode load trace).
    void traceCard(class IdCard* card);
    // Gives the faults read the labels of the fault database, and each its status and localisation
    // from the phrases of its label, as the complete report shows them; a fault the database does
    // not know keeps its own label (its sentences) when `ownLabels`, else takes "sans libellé".
    // Nothing changes when the database knows none of them.
    static void labelFaults(CalculoFlaws& faults, bool ownLabels);

    int m_iSelectionMode = 0;
    std::string m_sZoneText;
    CProgBar* m_pProgressBar = nullptr; // a child window
    TRect m_TextZone;
    TRect m_BarZone;
    TRect m_ListZone;
    int m_bNothingToRead = 0;
    int m_iMargin;
    int m_iGapAboveBar = 0;
    int m_iBarHeight;
    SetOfKey* m_pRequestedKeys = nullptr;
    int m_bShowList = 1;
    std::unique_ptr<CGlobalTestList> m_pList;
    TT2KScrollBar* m_pScrollBar = nullptr; // a child window, destroyed with the screen
    SetOfResultatsTestGlobal* m_pResultList;
    StatusTestGlobalBase* m_pStatus = nullptr;
    TypeOfCar* m_pVehicule = nullptr;
    std::string m_sIdentificationMoteur;
    int m_b16Voies = 0;
    std::string m_sTitle;
    std::string m_sSubtitle;
    bool m_bReading = false;
    // The press before the release to come was a double-click.
    bool m_bDoubleClickTook = false;
    std::vector<UINT> m_HeldKeys;
};
