#pragma once
// The trace printer: plays a recorded session trace back item by item through the trace library,
// hands each card and element to its printer, which appends lines to the caller's set of print
// elements, then prints the set or writes it to a text file.
#include "forms/print.h"
#include "phrases/phrases.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class TWindow;
struct JDD_Defaut;
class JDD_Data;

class CTracePrinter {
public:
    CTracePrinter(TWindow* p_pParentWindow, const std::string& p_sTitle, const std::string& p_sSubTitle);
    CTracePrinter(const CTracePrinter&) = delete;
    CTracePrinter& operator=(const CTracePrinter&) = delete;
    virtual ~CTracePrinter();

    // Plays the open trace into the set and outputs it: to the text file when p_iToFile is 1,
    // else to the printer. A non-empty saved dictionary is given back once played. 1, or 0 when
    // the printer took nothing or the text file could not be written whole.
    int PrintTraceFile(CSetPrintElement* p_pSet, int p_iDetail, const char* p_pszLanguage, int p_iRTLMode,
                       const std::string& p_sSavedDico, int p_iToFile, const std::string& p_sFileName);
    // Writes the set to the text file: each element's text and a line end, and after each
    // separator (flag 16) a line of 59 '='. False when the file was not written whole.
    bool CPrintElement_To_File(CSetPrintElement* p_pSet);
    void AddPrintElement(const CPrintElement& p_oElement);

    // --- Line helpers ---
    void PrintKeyLine();
    void PrintLabelValue(int p_iField, long p_lPhrase);
    // The label and value lines of several fields, in their order.
    void PrintLabelValues(std::initializer_list<std::pair<int, long>> p_Fields);
    // The lines of a downloaded file (fields 66 to 70).
    void PrintFileLines();
    void PrintNamedValue(int p_iField, const std::string& p_sLabel);
    void PrintLabelText(int p_iField, long p_lPhrase);
    void PrintLabelYesNo(int p_iField, long p_lPhrase, long p_lPhraseA, long p_lPhraseB);
    void PrintFieldText();
    void PrintAccessKindLine(int p_iField, long p_lPhrase);
    bool PrintItemList();
    // --- Field readers ---
    void PlayFieldList(int p_iField, std::vector<std::string>& p_List);
    int PlayFieldInt(int p_iField);
    void PlayFieldString(int p_iField, std::string& p_sOut);
    // --- Markup ---
    std::string ExpandMarkup(const std::string& p_sText);
    static std::string NextMarkupItem(std::string& p_sRest);
    void FormatLabelLine(long p_lPhrase, const char* p_pszLanguage, const std::string& p_sText, std::string& p_sOut);

    // --- Card printers ---
    void PrintDisplayMenu();
    void PrintDisplayUsualCells();
    void PrintContexteItem();
    void PrintSaisie();
    void PrintTextList();
    void PrintTestGlobal();
    void PrintAffLectDef();
    void PrintAfficherJDD();
    void PrintDataList();
    void PrintSaisieInfoIdClient();
    void PrintCard11();
    void PrintCard12();
    void PrintCard13();
    void PrintZAVUZEV();
    void PrintFinZAVUZEV();
    void PrintOptionsAuxiliaires();
    void PrintIdentif();
    void PrintPVNDommages();
    void PrintPVNTelecodage();

    // --- Element printers: exchanges with the vehicle ---
    void PrintLectureZI();
    void PrintLectureZiFlash();
    void PrintLectureDef();
    void PrintEffDef();
    void PrintTestAct();
    void PrintElement105();
    void PrintJDD();
    void PrintVariableAssociee();
    // --- Element printers: screens, notifications, coding and download ---
    void PrintRTEP();
    void PrintEcranParam();
    void PrintSaisieCodesPR();
    void PrintEcranBranchement();
    void PrintAccesInternet();
    void PrintOperationCalc();
    void PrintIfcNotification();
    void PrintTelecodageConfig();
    void PrintCalcGetInfo();
    void PrintLancerTchgtCalc();
    void PrintLancerGestComp();
    void PrintTchgtCalcMultiple();
    void PrintTchgtCalc();
    void PrintTchgtFileDownload();
    void PrintChoixPays();
    void PrintHTMLFile();
    void PrintLancerTchgtCalcFiat();
    void PrintCalcGetInfoFiat();
    // --- Element printers: new-vehicle preparation and application functions ---
    void PrintTestBatterie();
    void PrintPVNTestBatterie();
    void PrintPVNIdentification();
    void PrintPVNDemandeCampagne();
    void PrintPVNPreparationManuelle();
    void PrintPVNReprise();
    void PrintPVNGestCR();
    void PrintPVNStop();
    void PrintCalcGetInfoMMC();
    void PrintGetRefHardSoftMMC();
    void PrintExecFuncAppli1();
    void PrintExecFuncAppli2();
    void PrintExecFuncAppli3();
    void PrintTestGlobalPVN();
    void PrintContexte();

    std::string m_sVehicle;
    TWindow* m_pParentWindow;
    int m_iRTLMode;
    CSentenceExpander m_oExpander;
    std::string m_sTitle;
    std::string m_sSubTitle;
    int m_bEnteteRemplacee = -1;
    CSetPrintElement* m_pPrintElements = nullptr;
    int m_iDetail = 0;
    char* m_pszLanguage = nullptr;
    std::string m_sFileName = "traceTXT.txt";
    // The fault lines of the last fault result printed: the same list shown again prints only
    // the fault chosen on it.
    std::vector<std::string> m_LastFaultLines;
    // The lines of the last usual screen that no key answered (shown while the vehicle was read),
    // when the card just printed was that screen.
    std::vector<std::string> m_LastWaitLines;
    // The software of an ECU (supplier to edition) the last download's element printed: the
    // remote access, the file's transfer and the download of one file each record it, and it
    // prints once, until the next menu or vehicle choice.
    std::string m_sLogicielImprime;
    // The end of the last global test's screen (its key, item list and separator), held back while
    // the families it read (their zones, faults and associated variables, recorded after it)
    // print: they were on its screen before the key that left it.
    std::vector<CPrintElement> m_FinTestGlobal;
    void RendreFinTestGlobal();
    // The journal file of the last journal element, when its screen's card prints its events (a
    // second-layout journal), else empty; and what that card printed last (mode, sort and order of
    // the events), which it does not print again while it stays the same.
    std::string m_sJournalEcran;
    std::string m_sJournalImprime;
    // A journal read is held back while the wait screen that its reading showed may follow it in
    // the trace, to be printed after that screen, in the order the technician saw them.
    bool m_bJournalRetenu = false;
    std::vector<CPrintElement> m_JournalRetenu;
    void RendreJournal();

private:
    // The interface's dictionary while the trace prints in another one ("THESAUFR"), else empty.
    std::string m_sDicoInterface;
    // Reads a field of the current item: false when absent. A single read gives the stored value
    // back whole (escapes removed); the raw form keeps the joined form for splitting.
    bool PlayText(int p_iField, std::string& p_sOut, bool p_bRaw = false);
    std::string Language() const { return m_pszLanguage ? m_pszLanguage : ""; }
    const char* Dico() const { return m_pszLanguage ? m_pszLanguage : "THESAU"; }
    std::string Phrase(long p_lPhrase) const;
    // The phrase in the print language, without its asterisks and capitalised, as screens show
    // their labels.
    std::string Capitalised(long p_lPhrase) const;
    void AddLine(const std::string& p_sText);
    void AddSeparator();
    void AddLabelLine(long p_lPhrase, const std::string& p_sText);
    void AddCapitalisedLabelLine(long p_lPhrase, const std::string& p_sText);
    std::string Pair(const std::string& p_sLabel, const std::string& p_sValue) const;
    std::string Indented(const std::string& p_sItem) const;
    void AddFromExpander();
    // The line `p_Write` makes of the field's text in the cleared shared expander; none when the
    // field is absent or empty.
    void PrintFieldLine(int p_iField, const std::function<void(const std::string&)>& p_Write);
    void PrintDataPairs(bool p_bDebug, bool p_bCustomer);
    void PrintSingleLabelCard(long p_lPhrase, int p_iField);
    void PrintListUnder(long p_lPhrase, int p_iField, bool p_bExpand);
    // A label line of the field's text, left out when the field is absent or empty.
    void AddFieldLabelLine(long p_lPhrase, int p_iField);
    // The shared expander cleared and given a phrase followed by a symbol; its text appended.
    void AddHeading(long p_lPhrase, char p_cSymbol, const char* p_pszDico = nullptr);
    void AddStarHeading(long p_lPhrase, const std::string& p_sStar, char p_cSymbol);
    std::string PartNumberLabel() const;
    // The shared expander cleared and given the markup; its text, asterisks removed, appended.
    void AddMarkupHeading(const std::string& p_sMarkup);
    std::string ExpandShared(const std::string& p_sMarkup);
    void PrintZoneLines(const std::vector<std::pair<long, int>>& p_Lines, bool p_bDetailOnly);
    // The values a journal event of the first layout froze, under the moment it tells.
    void PrintJDDContexte(const JDD_Defaut& p_oRecord);
    // The journal file a journal element names (its field 32), read in the layout it tells (then
    // `p_bDisposition`), else in the vehicle's: false when it names none or the file does not open.
    bool LireJournalTrace(JDD_Data& p_oJournal, std::string& p_sPath, bool& p_bDisposition);
    // The events given of a journal, in that order, each with the text its screen gave it (empty
    // when not known), as its screen showed them. A journal whose layout the trace did not tell
    // prints as the traces of that time printed it: its rows, without their values.
    void PrintJDDEvenements(const JDD_Data& p_oJournal, const std::vector<const JDD_Defaut*>& p_Events,
                            const std::vector<std::string>& p_Textes, bool p_bDisposition);
    // A second-layout event: its code as its screen wrote it, its label, the event, and the page of
    // its context, row for row.
    void PrintJDDEvenementPhase2(const JDD_Defaut& p_oRecord, const std::string& p_sTexte);
    void PrintDownloadLaunch();
    void PrintPVNElement(const std::string& p_sHeading, const std::vector<std::pair<int, long>>& p_Lines, bool p_bKey);
    // A report page's element under the heading's markup (empty: no heading).
    void PrintPVNReport(const std::string& p_sHeading);
    // Label and the phrase that tells what a recorded choice means (its number when none does);
    // nothing for an absent field or the choice 0 (nothing chosen).
    void PrintLabelChoice(int p_iField, long p_lPhrase, long (*p_pChoice)(int));
    void PrintBatteryLines();
    // The label "Mode" and the report that mode writes; nothing for no mode.
    void PrintPVNMode();
    void PrintMMCInfo(const std::vector<std::pair<std::string, int>>& p_Rows);
    void PrintExecFuncAppli(int p_iKind);
};

// The heading of a printed trace: stored-trace line, then with details the trace, point-of-sale
// blocks, and the customer and vehicle blocks. 1.
int AddTraceCartouche(CSetPrintElement* p_pSet, bool p_bDetail, const std::string& p_sLanguage, int p_iRTLMode);
// The phrase in the language without its '*', " : ", then the text (mirrored right to left).
void FormatLabelLine(long p_lPhrase, const std::string& p_sLanguage, const std::string& p_sText, std::string& p_sOut,
                     int p_iRTLMode);
// The phrase in a language (a null language: the current one).
void CopyDicoPhrase(long p_lPhrase, const char* p_pszLanguage, std::string& p_sOut);
void StripAsterisks(std::string& p_sText);
// The first '*' of the text replaced by the value; a text without '*' is unchanged.
std::string ReplaceFirstStar(std::string p_sText, std::string p_sValue);
