#pragma once
// The screen-forms library's global data: the tool context that the workstation's programs
// share, the display data server (sizes, colours, tool title), the fonts, the client history,
// and small text helpers.
#include "framework/color.h"
#include "framework/gdi.h"

#include <string>
#include <vector>

class TWindow;

// The vehicle and ECU the workstation works on, shared with the other programs.
class CContext {
public:
    void SetVIN(const std::string& v) { m_sVIN = v; }
    void SetKM(const std::string& v) { m_sKM = v; }
    void SetSilhouette(const std::string& v) { m_sSilhouette = v; }
    void SetNomInterne(const std::string& v) { m_sNomInterne = v; }
    // The vehicle type in hand; a type chosen is also kept as the session's vehicle.
    void SetVehiculeType(const std::string& v) {
        m_sVehiculeType = v;
        if (!v.empty()) m_sVehiculeSession = v;
    }
    void SetNumChassis(long v) { m_lNumChassis = v; }
    void SetCalculatorFamilly(const std::string& v) { m_sCalculatorFamilly = v; }
    void SetCalculatorType(const std::string& v) { m_sCalculatorType = v; }
    void SetMotorType(const std::string& v) { m_sMotorType = v; }
    void SetZIOk(int v) { m_iZIOk = v; }
    // Non-zero on a tool that works outside the maker's dealer network.
    void SetIndependant(int v) { m_iIndependant = v; }

    const std::string& GetVIN() const { return m_sVIN; }
    const std::string& GetKM() const { return m_sKM; }
    const std::string& GetSilhouette() const { return m_sSilhouette; }
    const std::string& GetNomInterne() const { return m_sNomInterne; }
    const std::string& GetVehiculeType() const { return m_sVehiculeType; }
    const std::string& GetVehicleType() const { return m_sVehiculeType; }
    // The vehicle type in hand, else the last one chosen in the session: a road stepped back over
    // the vehicle's choice leaves none in hand, while the session still works on that vehicle.
    const std::string& GetVehiculeSession() const {
        return m_sVehiculeType.empty() ? m_sVehiculeSession : m_sVehiculeType;
    }
    long GetNumChassis() const { return m_lNumChassis; }
    const std::string& GetCalculatorFamilly() const { return m_sCalculatorFamilly; }
    const std::string& GetCalculatorType() const { return m_sCalculatorType; }
    const std::string& GetMotorType() const { return m_sMotorType; }
    int GetZIOk() const { return m_iZIOk; }
    // Read from the setup key "ReseauIndependant=" (default 0) until set.
    int GetIndependant() const;

private:
    std::string m_sVIN, m_sKM, m_sSilhouette, m_sNomInterne, m_sVehiculeType, m_sVehiculeSession;
    long m_lNumChassis = 0;
    std::string m_sCalculatorFamilly, m_sCalculatorType, m_sMotorType;
    int m_iZIOk = 0;
    mutable int m_iIndependant = -1;
};

// The display data server. The target says what kind of tool this is: 0 is a tool without
// the independent measuring application; read from the setup key "CibleOutil=" (default 1).
// Sizes (pixels) and colours are known by tag; an unknown tag has size 0 and colour black.
class CGDIDataServer {
public:
    int getTarget() const;
    void setTarget(int target) { m_iTarget = target; }

    int getSize(int tag) const;
    COLORREF getColor(int tag) const;
    TColor getTColor(int tag) const { return TColor(getColor(tag)); }
    // The name of the tool shown in the captions and titles.
    const std::string& getToolTitle() const { return m_sToolTitle; }
    void setToolTitle(const std::string& title) { m_sToolTitle = title; }
    // The folder of the library's pictures (key bar, list cursors, journal icons).
    std::string getSkinPath() const;

private:
    mutable int m_iTarget = -1;
    std::string m_sToolTitle = "RZ2000";
};

// The fonts of the screens and of the printer. The fonts handed out stay valid for the whole
// run; clearPersistentFont makes them again (after a change of language).
class FontManager {
public:
    // The font of list lines and texts: bold when selected or bold, larger when large.
    static const TFont& GetNormal(int selected, int large = 0, int italic = 0, int bold = 0, int underline = 0);
    static const TFont& GetSmall();
    static const TFont& GetBig();
    // The printer fonts; the normal one takes the face of the font given, if any.
    static const TFont& GetPrinterNormal(const TFont* font = nullptr);
    static const TFont& GetPrinterBig();
    static const TFont& GetPrinterBold();
    static const TFont& GetPrinterBoldBig();
    static const TFont& GetPrinterItalic();
    static const TFont& GetPrinterItalicBig();
    static const TFont& GetPrinterItalicBold();
    static const TFont& GetPrinterItalicBoldBig();
    static void clearPersistentFont();
};

class ZORVANE_GlobalExternalData {
public:
    static ZORVANE_GlobalExternalData* gObj();

    CContext* getContext() { return &m_Context; }
    CGDIDataServer* getDataServer() { return &m_DataServer; }
    FontManager* getFontManager() { return &m_FontManager; }
    // The program's main window, once it exists (the frame's client): senders of window
    // messages reach it here.
    TWindow* getMainWindow() const { return m_pMainWindow; }
    void setMainWindow(TWindow* window) { m_pMainWindow = window; }
    // Whether the wait cursor is shown while the engine works (default 1).
    int getShowWaitCursor() const { return m_iShowWaitCursor; }
    void setShowWaitCursor(int on) { m_iShowWaitCursor = on; }

    // The descriptors of the diagnosis context, which the engine fills before a global test and
    // the test's printing completes.
    std::vector<std::string>& getContextDescriptors() { return m_ContextDescriptors; }

    // Back to the state of a fresh start (tests).
    void Reset();

private:
    CContext m_Context;
    CGDIDataServer m_DataServer;
    FontManager m_FontManager;
    TWindow* m_pMainWindow = nullptr;
    int m_iShowWaitCursor = 1;
    std::vector<std::string> m_ContextDescriptors;
};

// The client history of the workstation: entries of a client type (1 menu item, 2 global-test
// family or ZAVUZEV entry, 3 vehicle type, 4 identification, 5 fault result, 6 usual cell), each
// with a text and the flag that says whether the VCI session should stay open at that point.
class FacadeClientHistoric {
public:
    int Push(int clientType, const std::string& text, int sessionFlag);
    // Removes the last entry of that type; 0 when there is none.
    int Pop(int clientType);
    // The flag of the last entry of the history (0 when it is empty).
    int isSessionFlagUp() const;

    struct Entry {
        int type;
        std::string text;
        int flag;
    };
    static const std::vector<Entry>& Entries();
    static void Clear();
    // The path the user followed: every entry, oldest first.
    std::vector<Entry> GetListElements() const { return Entries(); }
};

// Removes the '*' marks of a phrase and capitalises its first letter.
void strip_etoiles_and_capitalize(std::string& text);
// The phrase of that number in the current language, its '*' marks removed and capitalised.
std::string strip_etoiles_and_capitalize(long phrase);
// The out text goes in place of the first '*' of the in phrase, and the result becomes the out text.
void SubstituerAvecPhrase(std::string& out, const std::string& in);
