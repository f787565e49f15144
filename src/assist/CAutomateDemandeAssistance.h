#pragma once
// The assistance-request automaton: leads the technician through an assistance request, and
// prints the running or a memorised session trace.
#include "assist/InfoComplement.h"
#include "remote/assistance.h"
#include "tracelib/InfoClient.h"

#include <cstdint>
#include <string>

class TWindow;
class TEvMemoTrace;
class TStandardTextWindow;

class CAutomateDemandeAssistance {
public:
    CAutomateDemandeAssistance(const std::string& p_sTitle, const std::string& p_sSubTitle,
                               const std::string& p_sPrintLanguage, int p_iRTLMode, TWindow* p_pMainWindow);
    CAutomateDemandeAssistance(const CAutomateDemandeAssistance&) = delete;
    CAutomateDemandeAssistance& operator=(const CAutomateDemandeAssistance&) = delete;
    ~CAutomateDemandeAssistance();

    // Leads one request of that kind (0 memorises traces only; 1 to 6 assistance requests, the
    // odd kinds with a session trace) and answers 1 when sent, 2 when the sending failed, 0 when
    // nothing was sent. The VIN and mileage texts may be changed; `damPresent` 0 when the diagnosis
    // context knows no DAM number.
    int execute(int kind, std::string& vin, std::string& km, int dam, int damPresent);

    // Writes memorised trace `slot` as text in the memorisation folder: TraceTXT.TXT in the
    // interface language and, unless that is English, TraceGB.TXT. Former texts are removed first.
    void DoFileTraceTXT(int slot);
    // Writes the point of sale's details to pdv.txt of the memorisation folder (a former one is
    // removed first).
    void DoFilePDVTXT();
    // Zips the attachments of the list with the texts generated for the kind (pdv.txt for the even
    // kinds, the trace texts for the others) into `zipName`: what the size check measures is
    // what goes with the request. 1 when the zip was written.
    int ZipPiecesJointes(int kind, const Tab_InfoFichAssistance& list, const std::string& zipName);
    // The size in megabytes as the size message shows it ("%.1f" of bytes * 0.000001 as a float).
    static std::string TailleEnMega(long bytes);
    // The interface language: the last two letters of the current dictionary's name.
    static std::string LangueInterface();

    // The states: each shows its screen and answers the next state.
    int showMessageJoindreMemorisation(int& kind, int damPresent);
    int showDisplayListeFichiersJoints(int& kind, int damPresent, Tab_InfoFichAssistance& list);
    int showDisplayMemorisationTrace(int kind, int damPresent, std::string& vin, std::string& km, std::string& dam,
                                     Tab_InfoFichAssistance& list);
    int showDisplayMemorisationAcqRZM(Tab_InfoFichAssistance& list);
    int showDisplayExplorateur(Tab_InfoFichAssistance& list);
    int showMessageTailleFichierTropImportante(int kind, Tab_InfoFichAssistance& list);
    int showMessageChoisirVehicule();
    int showMessageChoisirVehicule_2();
    int showVin(std::string& vin, std::string& km, std::string& dam, int kind, Tab_InfoFichAssistance& list);
    int showSaisieInfoPointsDeVente(int kind, Tab_InfoFichAssistance& list);
    int showSaisieInfoClient(int kind, InfoClient& client, Tab_InfoFichAssistance& list);
    int showSaisieInfoComplement(InfoComplement& complement);
    // Sends the request by e-mail with the texts generated for the kind; the result goes to m_iKey,
    // the error code to m_ulSendError and what failed, in the technician's words, to
    // m_sSendErrorText. The request itself is left as it was, to be sent again. Answers 14.
    int DoEnvoiDemandeAssistance(const std::string& vin, const std::string& km, const std::string& dam, int kind,
                                 const InfoComplement& complement, const InfoClient& client,
                                 Tab_InfoFichAssistance& list);
    // The result of the sending. After a failure, Enter sends the same request again (state 13)
    // and the restart key ends (state 15); after a success any key ends.
    int showResultatEnvoi();

    // Prints the running session's trace (DisplayImpressionTrace of slot 0). True when it went to
    // the printer; the technician was told why not otherwise, or left the print menu.
    bool ImpressionTrace();
    // Offers the four print choices and prints trace p_iSlot (0 the running one, 1 to 10 a
    // memorised one) in the language the trace records, with or without details, or its heading
    // alone. True when something went to the printer.
    bool DisplayImpressionTrace(int p_iSlot, const std::string& p_sTitle, const std::string& p_sSubTitle);

    // Records in the running trace the dictionary it prints in (its file name without ".DBZ")
    // and whether it reads right to left; nothing while no trace runs. Each trace keeps its own:
    // a later choice, or another session, leaves the others' as they were.
    static void NoterLangueTrace(const std::string& p_sDico, int p_iRTLMode);
    // The dictionary trace p_iSlot prints in and its reading direction, as the trace records
    // them; false when it records none (it prints in the interface's language).
    static bool LangueTrace(int p_iSlot, std::string& p_sDico, int& p_iRTLMode);

private:
    int DisplayListeFichiersJoints(int& kind, Tab_InfoFichAssistance& list);
    int DisplayMemorisationTrace(int kindNonZero, std::string& dam, Tab_InfoFichAssistance& list,
                                 int& lineZeroSelected);
    int DisplayMemorisationAcqRZM(Tab_InfoFichAssistance& list);
    // The keys of a message screen: the restart key (its trace names the caller's `line`), shown
    // or not; the previous key; the Valid key; F3 and F4 (attach files, go on).
    struct TouchesMessage {
        int line;
        int restart = 1;
        bool prev = true;
        bool valid = false;
        bool joindre = false;
        // Its Enter sends: the screen's keys act (TT2KWindow::SetKeysAct).
        bool sends = false;
    };
    // A message screen without parent: the texts and those keys; waits for a key into m_iKey (27
    // when the wait ends first).
    void ShowMessageScreen(const std::string& title, const std::string& subtitle, const std::string& text,
                           const TouchesMessage& keys);
    // The message asking to choose a vehicle: Enter and F1 go to state `next`, F7 to the end.
    int MessageChoisirVehicule(int next);
    // The entry windows of the vehicle, the point of sale, the customer and the complementary
    // data; each answers the key that ended it.
    int DisplaySaisieVINKM(std::string& vin, std::string& km, std::string& dam);
    int DisplaySaisieIdPdv();
    int DisplaySaisieIdClient(const std::string& traceFile, InfoClient& client);
    int DisplaySaisieComplement(InfoComplement& complement);
    // Memorises the running trace into the slot under the vehicle its heading names: what the
    // session showed (a VIN and mileage entered on a screen are in it), not the VIN and mileage the
    // vehicle answered to the engine.
    void MemoriseSlot(TEvMemoTrace& window, int slot, const std::string& dam);

public:
    std::string m_sTitle;
    std::string m_sSubTitle;
    // The language of the trace-language screen when the automaton was made: each trace prints
    // in the language it records itself (LangueTrace), whatever was chosen since.
    std::string m_sPrintLanguage;
    int m_iRTLMode;
    TWindow* m_pMainWindow;
    int m_iKey = 0;
    int m_iAnswer = 0;
    uint32_t m_ulSendError = 0xFFFFFFFF;
    std::string m_sSendErrorText;
    TStandardTextWindow* m_pWaitWindow = nullptr;
};
