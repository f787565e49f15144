#include "assist/CTracePrinter.h"

#include "dispatch/CTraceManager.h"
#include "forms/globaldata.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "tracelib/tracelib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

DebugStream& Out() { return DebugStream::acqFlux("CTracePrinter"); }

constexpr unsigned kFlagBold = 1;
constexpr unsigned kFlagHeader = 2;
constexpr unsigned kFlagSeparator = 16;
constexpr unsigned kFlagTitle = 32;

// The phrase of each key code that answered a card; -1: no key line.
constexpr long kKeyPhrases[20] = {-1,    473,   14053, 9644, 61112, 90836, -1, 91153,  61112, 90884,
                                  51062, 92720, -1,    -1,   -1,    -1,    -1, 103111, 1747,  84165};

int ToInt(const std::string& p_sText) { return static_cast<int>(std::strtol(p_sText.c_str(), nullptr, 10)); }

std::string Mirror(const std::string& p_sItem) {
    static const char* const kPairs[][2] = {{"(", ")"}, {")", "("}, {"[", "]"}, {"]", "["}, {"{", "}"}, {"}", "{"}};
    for (const auto& pair : kPairs)
        if (p_sItem == pair[0]) return pair[1];
    return p_sItem;
}

std::string ItemAt(const std::vector<std::string>& p_List, int p_iIndex) {
    return p_iIndex >= 0 && static_cast<size_t>(p_iIndex) < p_List.size() ? p_List[static_cast<size_t>(p_iIndex)]
                                                                          : std::string();
}

// A text expanded by a fresh sentence expander in that text format.
std::string ExpandWith(const std::string& p_sText, int p_iFormat) {
    CSentenceExpander l_oExpander;
    l_oExpander.setTextFormat(p_iFormat);
    l_oExpander << p_sText;
    std::string l_sOut;
    l_oExpander >> l_sOut;
    return l_sOut;
}

} // namespace

// --- Free functions ---

void CopyDicoPhrase(long p_lPhrase, const char* p_pszLanguage, std::string& p_sOut) {
    p_sOut = p_pszLanguage ? GetDicoPhrase(p_lPhrase, p_pszLanguage) : GetDicoPhrase(p_lPhrase);
}

void StripAsterisks(std::string& p_sText) {
    std::string l_sOut;
    l_sOut.reserve(p_sText.size());
    for (char c : p_sText)
        if (c != '*') l_sOut += c;
    p_sText = std::move(l_sOut);
}

std::string ReplaceFirstStar(std::string p_sText, std::string p_sValue) {
    const int l_iStar = StrBidi(p_sText).Find_bidi("*", 0);
    if (l_iStar < 0) return p_sText;
    p_sText.replace(static_cast<size_t>(l_iStar), 1, p_sValue);
    return p_sText;
}

void FormatLabelLine(long p_lPhrase, const std::string& p_sLanguage, const std::string& p_sText, std::string& p_sOut,
                     int p_iRTLMode) {
    std::string l_sLabel;
    CopyDicoPhrase(p_lPhrase, p_sLanguage.c_str(), l_sLabel);
    StripAsterisks(l_sLabel);
    p_sOut = p_iRTLMode ? p_sText + " : " + l_sLabel : l_sLabel + " : " + p_sText;
}

int AddTraceCartouche(CSetPrintElement* p_pSet, bool p_bDetail, const std::string& p_sLanguage, int p_iRTLMode) {
    if (!p_pSet) return 1;
    auto l_Add = [&](const std::string& p_sText, unsigned p_uFlags) {
        CPrintElement l_oElement;
        l_oElement.SetTexte(p_sText);
        if (p_uFlags) l_oElement.SetTexteFormatFlag(p_uFlags);
        p_pSet->Add(l_oElement);
    };
    auto l_Label = [&](long p_lPhrase, const std::string& p_sText, unsigned p_uFlags) {
        std::string l_sLine;
        FormatLabelLine(p_lPhrase, p_sLanguage, p_sText, l_sLine, p_iRTLMode);
        l_Add(l_sLine, p_uFlags);
    };
    const unsigned l_uTitle = kFlagTitle | kFlagBold;

    std::string l_Memo[5];
    GetInfoMemo(l_Memo[0], l_Memo[1], l_Memo[2], l_Memo[3], l_Memo[4]);
    l_Label(12583, l_Memo[1] + "\n", 0);

    if (p_bDetail) {
        std::string l_sTime, l_sDate;
        GetInfoTrace(l_sTime, l_sDate);
        const std::string l_sTrace = strip_etoiles_and_capitalize(110774L);
        std::string l_sLabel;
        CopyDicoPhrase(82523, p_sLanguage.c_str(), l_sLabel);
        StripAsterisks(l_sLabel);
        const std::string l_sGap(19, ' ');
        if (p_iRTLMode)
            l_Add(l_sTime + " : " + l_sLabel + l_sGap + l_sDate + " : " + l_sTrace, l_uTitle);
        else
            l_Add(l_sTrace + " : " + l_sDate + l_sGap + l_sLabel + " : " + l_sTime, l_uTitle);

        std::string l_PdV[13];
        GetInfoPdV(l_PdV);
        l_Label(122420, l_PdV[11] + "\n", l_uTitle);
        l_Label(23216, l_PdV[12] + "\n", l_uTitle);
        l_Add(strip_etoiles_and_capitalize(110775L), l_uTitle);
        l_Add("", 0);
        static const long kPdV[11] = {62060, 62061, 109986, 109987, 109988, 82522, 105582, 32405, 109990, 40149, 92354};
        for (int i = 0; i < 11; ++i)
            l_Label(kPdV[i], l_PdV[i], 0);
    }

    std::string l_Client[11];
    GetInfoClient(l_Client);
    std::string l_sCustomer;
    CopyDicoPhrase(82521, p_sLanguage.c_str(), l_sCustomer);
    StripAsterisks(l_sCustomer);
    l_Add("\n" + l_sCustomer, l_uTitle);
    static const long kClient[11] = {76038, 109995, 109989, 21939, 16600, 111384, 82528, 111412, 111416, 24364, 54121};
    for (int i = 0; i < 11; ++i)
        l_Label(kClient[i], l_Client[i], 0);

    std::string l_sType, l_sDam, l_sVin, l_sKm;
    GetInfoVehicle(l_sType, l_sDam, l_sVin, l_sKm);
    l_Add(strip_etoiles_and_capitalize(53956L), l_uTitle);
    l_Label(13752, l_sType, 0);
    l_Label(82524, l_sVin, 0);
    l_Label(23216, l_sDam, 0);
    l_Label(54122, l_sKm, 0);
    return 1;
}

// --- The printer ---

CTracePrinter::CTracePrinter(TWindow* p_pParentWindow, const std::string& p_sTitle, const std::string& p_sSubTitle)
    : m_pParentWindow(p_pParentWindow), m_iRTLMode(LEXA_GlobalExternalData::gObj()->getBidi() ? 1 : 0),
      m_sTitle(p_sTitle), m_sSubTitle(p_sSubTitle) {}

CTracePrinter::~CTracePrinter() { delete[] m_pszLanguage; }

int CTracePrinter::PrintTraceFile(CSetPrintElement* p_pSet, int p_iDetail, const char* p_pszLanguage,
                                  int p_iRTLMode, const std::string& p_sSavedDico, int p_iToFile,
                                  const std::string& p_sFileName) {
    Out() << "CTracePrinter::PrintTraceFile => Begin\n";
    if (!p_sFileName.empty()) m_sFileName = p_sFileName;
    m_pPrintElements = p_pSet;
    m_iDetail = p_iDetail;
    if (p_pszLanguage) {
        delete[] m_pszLanguage;
        const size_t l_iSize = std::strlen(p_pszLanguage) + 1;
        m_pszLanguage = new char[l_iSize];
        std::memcpy(m_pszLanguage, p_pszLanguage, l_iSize);
        m_iRTLMode = p_iRTLMode;
    } else {
        m_iRTLMode = LEXA_GlobalExternalData::gObj()->getBidi() ? 1 : 0;
    }
    m_oExpander.setRTLMode(m_iRTLMode);
    m_oExpander.setTextFormat(2);
    if (p_pSet) {
        CPrintElement l_oHeader;
        l_oHeader.SetTexte(make_date_time());
        l_oHeader.SetTexteFormatFlag(kFlagHeader);
        p_pSet->SetHeader(l_oHeader);
        p_pSet->Add(" ", nullptr);
        AddSeparator();
    }

    int l_bGate = 1;
    for (;;) {
        const int l_iInfo = GetInfoDiag();
        if (l_iInfo == 0) break;
        if (l_iInfo != 2 || !p_pSet) continue;
        const int l_iCode = GiveCardType();
        using Printer = void (CTracePrinter::*)();
        Printer l_pPrinter = nullptr;
        switch (l_iCode) {
        case 1: l_pPrinter = &CTracePrinter::PrintDisplayMenu; break;
        case 2: l_pPrinter = &CTracePrinter::PrintDisplayUsualCells; break;
        case 3: l_pPrinter = &CTracePrinter::PrintContexteItem; break;
        case 4: l_pPrinter = &CTracePrinter::PrintSaisie; break;
        case 5: l_pPrinter = &CTracePrinter::PrintTextList; break;
        case 6: l_pPrinter = &CTracePrinter::PrintTestGlobal; break;
        case 7: l_pPrinter = &CTracePrinter::PrintAffLectDef; break;
        case 8: l_pPrinter = &CTracePrinter::PrintAfficherJDD; break;
        case 9: l_pPrinter = &CTracePrinter::PrintDataList; break;
        case 10: l_pPrinter = &CTracePrinter::PrintSaisieInfoIdClient; break;
        case 11: l_pPrinter = &CTracePrinter::PrintCard11; break;
        case 12: l_pPrinter = &CTracePrinter::PrintCard12; break;
        case 13: l_pPrinter = &CTracePrinter::PrintCard13; break;
        case 15: l_pPrinter = &CTracePrinter::PrintZAVUZEV; break;
        case 16: l_pPrinter = &CTracePrinter::PrintFinZAVUZEV; break;
        case 17: l_pPrinter = &CTracePrinter::PrintOptionsAuxiliaires; break;
        case 18: l_pPrinter = &CTracePrinter::PrintIdentif; break;
        case 19: l_pPrinter = &CTracePrinter::PrintPVNDommages; break;
        case 20: l_pPrinter = &CTracePrinter::PrintPVNTelecodage; break;
        case 100: l_pPrinter = &CTracePrinter::PrintLectureZI; break;
        case 101: l_pPrinter = &CTracePrinter::PrintLectureZiFlash; break;
        case 102: l_pPrinter = &CTracePrinter::PrintLectureDef; break;
        case 103: l_pPrinter = &CTracePrinter::PrintEffDef; break;
        case 104: l_pPrinter = &CTracePrinter::PrintTestAct; break;
        case 105: l_pPrinter = &CTracePrinter::PrintElement105; break;
        case 106: l_pPrinter = &CTracePrinter::PrintJDD; break;
        case 107: l_pPrinter = &CTracePrinter::PrintVariableAssociee; break;
        case 108: l_pPrinter = &CTracePrinter::PrintRTEP; break;
        case 109: l_pPrinter = &CTracePrinter::PrintEcranParam; break;
        case 110: l_pPrinter = &CTracePrinter::PrintSaisieCodesPR; break;
        case 111: l_pPrinter = &CTracePrinter::PrintEcranBranchement; break;
        case 112: l_pPrinter = &CTracePrinter::PrintAccesInternet; break;
        case 113: l_pPrinter = &CTracePrinter::PrintOperationCalc; break;
        case 114: l_pPrinter = &CTracePrinter::PrintIfcNotification; break;
        case 115: l_pPrinter = &CTracePrinter::PrintTelecodageConfig; break;
        case 116: l_pPrinter = &CTracePrinter::PrintCalcGetInfo; break;
        case 117: l_pPrinter = &CTracePrinter::PrintLancerTchgtCalc; break;
        case 118: l_pPrinter = &CTracePrinter::PrintLancerGestComp; break;
        case 119: l_pPrinter = &CTracePrinter::PrintTchgtCalcMultiple; break;
        case 120: l_pPrinter = &CTracePrinter::PrintTchgtCalc; break;
        case 122: l_pPrinter = &CTracePrinter::PrintTchgtFileDownload; break;
        case 123: l_pPrinter = &CTracePrinter::PrintChoixPays; break;
        case 124: l_pPrinter = &CTracePrinter::PrintHTMLFile; break;
        case 125: l_pPrinter = &CTracePrinter::PrintLancerTchgtCalcFiat; break;
        case 126: l_pPrinter = &CTracePrinter::PrintCalcGetInfoFiat; break;
        case 127: l_pPrinter = &CTracePrinter::PrintTestBatterie; break;
        case 128: l_pPrinter = &CTracePrinter::PrintPVNTestBatterie; break;
        case 129: l_pPrinter = &CTracePrinter::PrintPVNIdentification; break;
        case 130: l_pPrinter = &CTracePrinter::PrintPVNDemandeCampagne; break;
        case 131: l_pPrinter = &CTracePrinter::PrintPVNPreparationManuelle; break;
        case 132: l_pPrinter = &CTracePrinter::PrintPVNReprise; break;
        case 133: l_pPrinter = &CTracePrinter::PrintPVNGestCR; break;
        case 134: l_pPrinter = &CTracePrinter::PrintPVNStop; break;
        case 135: l_pPrinter = &CTracePrinter::PrintCalcGetInfoMMC; break;
        case 136: l_pPrinter = &CTracePrinter::PrintGetRefHardSoftMMC; break;
        case 137: l_pPrinter = &CTracePrinter::PrintExecFuncAppli1; break;
        case 138: l_pPrinter = &CTracePrinter::PrintExecFuncAppli2; break;
        case 139: l_pPrinter = &CTracePrinter::PrintExecFuncAppli3; break;
        case 140: l_pPrinter = &CTracePrinter::PrintTestGlobalPVN; break;
        default: break;
        }
        const bool l_bListed = (l_iCode >= 1 && l_iCode <= 20 && l_iCode != 14) || (l_iCode >= 100 && l_iCode <= 140);
        if (!l_bListed) continue;
        if (l_iCode == 100 || l_iCode == 102) {
            // Held back after a global test until another item opens the gate again.
            if (l_bGate != 1) continue;
        } else {
            l_bGate = (l_iCode == 6 || l_iCode == 121 || l_iCode == 140) ? 0 : 1;
        }
        // Element 121 (hardware and software references) is not printed.
        if (l_pPrinter) (this->*l_pPrinter)();
    }

    if (!p_sSavedDico.empty()) SetDBZFileFullName(p_sSavedDico);
    if (p_pSet) {
        if (p_iToFile == 1) {
            if (!CPrintElement_To_File(p_pSet)) return 0;
        } else
            Print(m_pParentWindow, *p_pSet, m_sTitle, m_sSubTitle);
    }
    return 1;
}

bool CTracePrinter::CPrintElement_To_File(CSetPrintElement* p_pSet) {
    if (!p_pSet) return false;
    std::string l_sFolder;
    LoadSetupPath("PathTraceMemorise=", "", l_sFolder);
    const std::string l_sPath = l_sFolder + m_sFileName;
    std::string l_sText;
    for (int i = 0; i < p_pSet->NbPrintElements(); ++i) {
        const CPrintElement& l_oElement = (*p_pSet)[i];
        l_sText += l_oElement.GetTexte() + "\r\n";
        if (l_oElement.IsTexteFormatFlag(kFlagSeparator)) l_sText += std::string(59, '=') + "\r\n";
    }
    // Written whole or not at all: a full disc never leaves half a text that looks complete.
    if (!rt::WriteFileAtomic(l_sPath, l_sText)) {
        Out() << "CTracePrinter: cannot write " << l_sPath << "\n";
        return false;
    }
    return true;
}

void CTracePrinter::AddPrintElement(const CPrintElement& p_oElement) {
    if (m_pPrintElements) m_pPrintElements->Add(p_oElement);
}

// --- Readers ---

bool CTracePrinter::PlayText(int p_iField, std::string& p_sOut, bool p_bRaw) {
    char* l_pText = nullptr;
    Play(TR_PARAMETRE, p_iField, &l_pText);
    if (!l_pText) return false;
    p_sOut = p_bRaw ? std::string(l_pText) : rt::tracelib::UnescapeFieldValue(l_pText);
    delete[] l_pText;
    return true;
}

void CTracePrinter::PlayFieldList(int p_iField, std::vector<std::string>& p_List) {
    p_List.clear();
    std::string l_sText;
    if (PlayText(p_iField, l_sText, true)) SplitTraceFields(p_List, l_sText.c_str());
}

int CTracePrinter::PlayFieldInt(int p_iField) {
    std::string l_sText;
    if (!PlayText(p_iField, l_sText) || l_sText.empty()) return -1;
    return ToInt(l_sText);
}

void CTracePrinter::PlayFieldString(int p_iField, std::string& p_sOut) {
    std::string l_sText;
    if (PlayText(p_iField, l_sText) && !l_sText.empty()) p_sOut = l_sText;
}

// --- Lines ---

std::string CTracePrinter::Phrase(long p_lPhrase) const {
    std::string l_sText;
    CopyDicoPhrase(p_lPhrase, m_pszLanguage, l_sText);
    return l_sText;
}

void CTracePrinter::AddLine(const std::string& p_sText) {
    CPrintElement l_oElement;
    l_oElement.SetTexte(p_sText);
    AddPrintElement(l_oElement);
}

void CTracePrinter::AddSeparator() {
    CPrintElement l_oElement;
    l_oElement.SetTexteFormatFlag(kFlagSeparator);
    AddPrintElement(l_oElement);
}

std::string CTracePrinter::Pair(const std::string& p_sLabel, const std::string& p_sValue) const {
    return m_iRTLMode ? p_sValue + " : " + p_sLabel : p_sLabel + " : " + p_sValue;
}

std::string CTracePrinter::Indented(const std::string& p_sItem) const {
    return m_iRTLMode ? p_sItem + "    " : "    " + p_sItem;
}

void CTracePrinter::FormatLabelLine(long p_lPhrase, const char* p_pszLanguage, const std::string& p_sText,
                                    std::string& p_sOut) {
    ::FormatLabelLine(p_lPhrase, p_pszLanguage ? p_pszLanguage : "", p_sText, p_sOut, m_iRTLMode);
}

void CTracePrinter::AddLabelLine(long p_lPhrase, const std::string& p_sText) {
    std::string l_sLine;
    FormatLabelLine(p_lPhrase, m_pszLanguage, p_sText, l_sLine);
    AddLine(l_sLine);
}

void CTracePrinter::AddCapitalisedLabelLine(long p_lPhrase, const std::string& p_sText) {
    AddLine(Pair(strip_etoiles_and_capitalize(p_lPhrase), p_sText));
}

void CTracePrinter::AddFromExpander() {
    std::string l_sText = m_oExpander.getText();
    StripAsterisks(l_sText);
    AddLine(l_sText);
}

void CTracePrinter::PrintKeyLine() {
    const int l_iKey = PlayFieldInt(5);
    if (l_iKey < 0 || l_iKey > 19 || kKeyPhrases[l_iKey] == -1) return;
    m_oExpander.clearText();
    m_oExpander.concatCodeAndSymbol(38942, ':', Dico());
    m_oExpander.concatFreeText(" ");
    m_oExpander.concatCodeAndSymbol(kKeyPhrases[l_iKey], '.', Dico());
    AddFromExpander();
}

void CTracePrinter::PrintLabelValue(int p_iField, long p_lPhrase) {
    std::string l_sText;
    if (!PlayText(p_iField, l_sText) || l_sText.empty()) return;
    m_oExpander.clearText();
    m_oExpander.concatCodeAndSymbol(p_lPhrase, ':', Dico());
    m_oExpander.concatFreeText(" " + l_sText);
    AddFromExpander();
}

void CTracePrinter::PrintNamedValue(int p_iField, const std::string& p_sLabel) {
    std::string l_sText;
    if (!PlayText(p_iField, l_sText) || l_sText.empty()) return;
    m_oExpander.clearText();
    m_oExpander.concatFreeText(p_sLabel);
    m_oExpander.concatFreeText(" : ");
    m_oExpander.concatFreeText(l_sText);
    AddFromExpander();
}

void CTracePrinter::PrintLabelText(int p_iField, long p_lPhrase) {
    std::string l_sText;
    if (!PlayText(p_iField, l_sText) || l_sText.empty()) return;
    m_oExpander.clearText();
    m_oExpander.concatCodeAndSymbol(p_lPhrase, ':', Dico());
    m_oExpander.concatFreeText(" ");
    m_oExpander << l_sText;
    AddFromExpander();
}

void CTracePrinter::PrintLabelYesNo(int p_iField, long p_lPhrase, long p_lPhraseA, long p_lPhraseB) {
    std::string l_sText;
    if (!PlayText(p_iField, l_sText) || l_sText.empty()) return;
    m_oExpander.clearText();
    m_oExpander.concatCodeAndSymbol(p_lPhrase, ':', Dico());
    m_oExpander.concatFreeText(" ");
    m_oExpander.concatCode(ToInt(l_sText) == 0 ? p_lPhraseA : p_lPhraseB, Dico());
    AddFromExpander();
}

void CTracePrinter::PrintFieldText() {
    std::string l_sText;
    if (!PlayText(3, l_sText) || l_sText.empty()) return;
    m_oExpander.clearText();
    m_oExpander << l_sText;
    AddLine(m_oExpander.getText());
}

void CTracePrinter::PrintAccessKindLine(int p_iField, long p_lPhrase) {
    const int l_iKind = PlayFieldInt(p_iField);
    m_oExpander.clearText();
    m_oExpander.concatCodeStarAndSymbol(p_lPhrase, "", ':', Dico());
    m_oExpander.concatFreeText(" ");
    switch (l_iKind) {
    case 1: m_oExpander.concatCode(105581, Dico()); break;
    case 2: m_oExpander.concatCode(109708, Dico()); break;
    case 3: m_oExpander.concatCode(109707, Dico()); break;
    case 10: m_oExpander.concatCode(34466, Dico()); break;
    case 6:
    case 7: {
        std::string l_sName;
        PlayText(12, l_sName);
        if (l_sName.rfind("TELE_", 0) == 0) l_sName.erase(0, 5);
        m_oExpander.concatCodeStarAndSymbol(113367, l_sName, '.', Dico());
        break;
    }
    case 8:
    case 9: {
        m_oExpander.concatCode(113368, Dico());
        m_oExpander.goToLine(1);
        std::vector<std::string> l_Items;
        PlayFieldList(84, l_Items);
        for (const std::string& l_sItem : l_Items) {
            m_oExpander.concatFreeText(l_sItem);
            m_oExpander.goToLine(1);
        }
        break;
    }
    case 12:
    case 13:
        m_oExpander.concatCode(53965, Dico());
        m_oExpander.concatFreeText(" MMC");
        break;
    case 14:
    case 15:
        m_oExpander.concatCode(105581, Dico());
        m_oExpander.concatFreeText(" MMC");
        break;
    default: m_oExpander.concatCode(106944, Dico()); break;
    }
    AddLine(m_oExpander.getText());
}

bool CTracePrinter::PrintItemList() {
    std::string l_sText;
    if (!PlayText(100, l_sText, true) || l_sText.empty()) return false;
    std::vector<std::string> l_Items;
    SplitTraceFields(l_Items, l_sText.c_str());
    std::string l_sTitle = Phrase(81588);
    StripAsterisks(l_sTitle);
    CPrintElement l_oElement;
    l_oElement.SetTexte(m_iRTLMode ? " : " + l_sTitle : l_sTitle + " : ");
    l_oElement.SetTexteFormatFlag(kFlagBold);
    AddPrintElement(l_oElement);
    std::string l_sLine;
    bool l_bPending = false;
    auto l_Flush = [&] {
        CPrintElement l_oLine;
        l_oLine.SetTexte(l_sLine);
        l_oLine.SetTexteFormatFlag(kFlagBold);
        AddPrintElement(l_oLine);
        l_sLine.clear();
        l_bPending = false;
    };
    for (const std::string& l_sItem : l_Items) {
        if (m_iRTLMode)
            l_sLine = l_sItem + l_sLine + "    ";
        else
            l_sLine += "    " + l_sItem;
        l_bPending = true;
        if (!l_sItem.empty() && l_sItem[0] == 'R') l_Flush();
    }
    // The items after the last one that ends a line still get theirs.
    if (l_bPending) l_Flush();
    return true;
}

// --- Markup ---

std::string CTracePrinter::NextMarkupItem(std::string& p_sRest) {
    std::string l_sItem;
    if (!p_sRest.empty() && p_sRest[0] == '$') {
        const size_t l_iNext = p_sRest.find('$', 1);
        if (l_iNext != std::string::npos) {
            l_sItem = p_sRest.substr(1, l_iNext - 1);
            p_sRest.erase(0, l_iNext);
            return l_sItem;
        }
        l_sItem = p_sRest.substr(1);
    } else {
        l_sItem = p_sRest;
    }
    p_sRest.clear();
    return l_sItem;
}

std::string CTracePrinter::ExpandMarkup(const std::string& p_sText) {
    std::string l_sResult;
    std::string l_sRest = p_sText;
    auto l_Put = [&](const std::string& p_sPiece) {
        if (m_iRTLMode)
            l_sResult = p_sPiece + l_sResult;
        else
            l_sResult += p_sPiece;
    };
    while (!l_sRest.empty()) {
        const bool l_bDouble = l_sRest.size() >= 2 && l_sRest[0] == '$' && l_sRest[1] == '$';
        const std::string l_sItem = NextMarkupItem(l_sRest);
        if (l_sItem == "PH") {
            const std::string l_sNumber = NextMarkupItem(l_sRest);
            l_Put(Phrase(std::strtol(l_sNumber.c_str(), nullptr, 10)));
        } else if (l_sItem == "PR") {
            const int l_iStar = StrBidi(l_sResult).Find_bidi("*", 0);
            if (l_iStar >= 0) l_sResult.replace(static_cast<size_t>(l_iStar), 1, NextMarkupItem(l_sRest));
        } else if (l_sItem == "TL") {
            std::string l_sLiteral = NextMarkupItem(l_sRest);
            if (m_iRTLMode) l_sLiteral = Mirror(l_sLiteral);
            l_Put(l_sLiteral);
        } else if (l_sItem == "ET") {
            l_sResult += ExpandWith(NextMarkupItem(l_sRest), 2);
        } else if (l_sItem.empty() && l_bDouble) {
            // Two '$' in a row: what follows is printed as it stands, and read on.
            l_Put(l_sRest);
        }
        if (m_iRTLMode) {
            if (l_sResult.empty() || l_sResult.front() != ' ') l_sResult.insert(0, 1, ' ');
        } else {
            if (l_sResult.empty() || l_sResult.back() != ' ') l_sResult += ' ';
        }
    }
    StripAsterisks(l_sResult);
    return l_sResult;
}

// --- Card printers ---

void CTracePrinter::PrintSingleLabelCard(long p_lPhrase, int p_iField) {
    std::string l_sText;
    if (PlayText(p_iField, l_sText) && !l_sText.empty()) AddLabelLine(p_lPhrase, l_sText);
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintListUnder(long p_lPhrase, int p_iField, bool p_bExpand) {
    std::vector<std::string> l_Items;
    PlayFieldList(p_iField, l_Items);
    AddLabelLine(p_lPhrase, "");
    for (const std::string& l_sItem : l_Items)
        AddLine(Indented(p_bExpand ? ExpandMarkup(l_sItem) : l_sItem));
}

void CTracePrinter::PrintDisplayMenu() {
    std::string l_sText;
    if (m_iDetail && PlayText(1, l_sText) && !l_sText.empty()) AddLabelLine(108946, l_sText);
    if (PlayText(4, l_sText) && !l_sText.empty()) AddLabelLine(61109, ExpandMarkup(l_sText));
    PrintKeyLine();
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintDisplayUsualCells() {
    std::vector<std::string> l_Items;
    PlayFieldList(4, l_Items);
    for (const std::string& l_sItem : l_Items)
        AddLine(ExpandMarkup(l_sItem));
    PrintKeyLine();
    std::string l_sText;
    if (m_iDetail && PlayText(10, l_sText) && !l_sText.empty()) AddLabelLine(108946, l_sText);
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintContexteItem() {
    std::string l_sVehicle;
    PlayText(6, l_sVehicle);
    m_sVehicle = l_sVehicle;
    if (!l_sVehicle.empty()) AddCapitalisedLabelLine(53956, l_sVehicle);
    std::string l_sText;
    if (m_iDetail && PlayText(8, l_sText) && !l_sText.empty()) {
        std::string l_sLine = Phrase(ToInt(l_sText) == 0 ? 80971 : 80982);
        StripAsterisks(l_sLine);
        AddLine(l_sLine);
    }
    if (PlayText(52, l_sText) && !l_sText.empty()) {
        const std::string l_sValue = Phrase(l_sText == "1" ? 473 : 14053);
        std::string l_sLabel = "16";
        SubstituerAvecPhrase(l_sLabel, GetDicoPhrase(65224, "THESAU"));
        strip_etoiles_and_capitalize(l_sLabel);
        AddLine(Pair(l_sLabel, l_sValue));
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintSaisie() { PrintSingleLabelCard(23216, 9); }

void CTracePrinter::PrintTextList() {
    std::string l_sText;
    if (PlayText(4, l_sText, true) && !l_sText.empty()) PrintListUnder(61109, 4, true);
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintTestGlobal() {
    std::string l_sText;
    if (m_iDetail && PlayText(12, l_sText, true)) {
        const std::string l_sLabel = strip_etoiles_and_capitalize(110772L);
        AddLine(m_iRTLMode ? " : " + l_sLabel : l_sLabel + " : ");
        std::vector<std::string> l_Items;
        SplitTraceFields(l_Items, l_sText.c_str());
        for (const std::string& l_sItem : l_Items)
            AddLine(Indented(l_sItem));
    }
    int l_iSelected = -1;
    if (PlayText(2, l_sText) && !l_sText.empty()) l_iSelected = ToInt(l_sText);
    if (l_iSelected < 0) l_iSelected = 0;
    std::string l_sSelected;
    std::string l_s14, l_s16, l_s18;
    if (PlayText(14, l_s14, true) && PlayText(16, l_s16, true) && PlayText(18, l_s18, true)) {
        std::vector<std::string> l_Names, l_States, l_Results;
        SplitTraceFields(l_Names, l_s14.c_str());
        SplitTraceFields(l_States, l_s16.c_str());
        SplitTraceFields(l_Results, l_s18.c_str());
        const size_t l_iRows = std::min({l_Names.size(), l_States.size(), l_Results.size()});
        for (size_t i = 0; i < l_iRows; ++i) {
            const std::string l_sName = ExpandWith(l_Names[i], 2);
            if (static_cast<int>(i) == l_iSelected) l_sSelected = l_sName;
            AddLine(m_iRTLMode ? " : " + l_sName : l_sName + " : ");
            const std::string& l_sState = l_States[i];
            AddLine(Indented(!l_sState.empty() && l_sState[0] == '$' ? ExpandMarkup(l_sState) : l_sState));
            AddLine(Indented(ExpandMarkup(l_Results[i])));
        }
    }
    if (!l_sSelected.empty()) AddLabelLine(83071, l_sSelected);
    PrintKeyLine();
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintAffLectDef() {
    Out() << "CTracePrinter::PrintAffLectDef\n";
    std::string l_sText;
    const bool l_bGPC = PlayText(176, l_sText) && l_sText == "GPC";
    std::vector<std::string> l_Items;
    PlayFieldList(4, l_Items);
    auto l_Line = [&](const std::string& p_sItem) {
        return l_bGPC ? ExpandWith(p_sItem, 0) : ExpandMarkup(p_sItem);
    };
    for (const std::string& l_sItem : l_Items) {
        if (DebugStream::IsActive()) Out() << "CTracePrinter::PrintAffLectDef => l_StrData = " << l_sItem << "\n";
        AddLine(l_Line(l_sItem));
    }
    if (PlayText(2, l_sText) && !l_sText.empty()) {
        int l_iIndex = ToInt(l_sText);
        if (l_iIndex < 0) l_iIndex = 0;
        const std::string l_sItem = ItemAt(l_Items, l_iIndex);
        AddLabelLine(2617, l_sItem.empty() ? std::string() : l_Line(l_sItem));
    }
    PrintKeyLine();
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintAfficherJDD() {
    PrintLabelValue(174, 90261);
    PrintLabelValue(175, 646);
    PrintKeyLine();
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintDataPairs(bool p_bDebug) {
    std::string l_sNames, l_sValues;
    const bool l_bNames = PlayText(37, l_sNames, true);
    const bool l_bValues = PlayText(38, l_sValues, true);
    if (p_bDebug && DebugStream::IsActive()) {
        Out() << "l_DataName = " << l_sNames << "\n";
        Out() << "l_DataValue = " << l_sValues << "\n";
    }
    if (l_bNames && l_bValues) {
        std::vector<std::string> l_Names, l_Values;
        SplitTraceFields(l_Names, l_sNames.c_str());
        SplitTraceFields(l_Values, l_sValues.c_str());
        for (size_t i = 0; i < std::min(l_Names.size(), l_Values.size()); ++i)
            AddLine(Pair(l_Names[i], l_Values[i]));
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintDataList() { PrintDataPairs(true); }

void CTracePrinter::PrintSaisieInfoIdClient() { PrintDataPairs(false); }

void CTracePrinter::PrintCard11() { PrintSingleLabelCard(82524, 50); }

void CTracePrinter::PrintCard12() { PrintSingleLabelCard(54122, 51); }

void CTracePrinter::PrintCard13() {
    std::string l_sText;
    if (PlayText(39, l_sText) && !l_sText.empty()) AddCapitalisedLabelLine(110773, l_sText);
    static const std::pair<long, int> kLines[] = {{12583, 40}, {82522, 41}, {13752, 6}, {82530, 42}};
    for (const auto& [l_lPhrase, l_iField] : kLines)
        if (PlayText(l_iField, l_sText) && !l_sText.empty()) AddLabelLine(l_lPhrase, l_sText);
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintZAVUZEV() {
    std::string l_sText;
    if (PlayText(12, l_sText) && !l_sText.empty()) AddLabelLine(83071, l_sText);
    if (PlayText(47, l_sText) && !l_sText.empty()) {
        std::string l_sLabel = "ZAVUZEV";
        SubstituerAvecPhrase(l_sLabel, GetDicoPhrase(2601, "THESAU"));
        strip_etoiles_and_capitalize(l_sLabel);
        AddLine(Pair(l_sLabel, l_sText));
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintFinZAVUZEV() {
    CPrintElement l_oElement;
    l_oElement.SetTexte("@Fin de ZAVUZEV");
    l_oElement.SetTexteFormatFlag(kFlagSeparator);
    AddPrintElement(l_oElement);
}

void CTracePrinter::PrintOptionsAuxiliaires() {
    std::string l_sLabels, l_sStates;
    if (PlayText(4, l_sLabels, true) && PlayText(48, l_sStates, true)) {
        std::vector<std::string> l_Labels, l_States;
        SplitTraceFields(l_Labels, l_sLabels.c_str());
        SplitTraceFields(l_States, l_sStates.c_str());
        for (size_t i = 0; i < l_Labels.size(); ++i) {
            const bool l_bOn = i < l_States.size() && l_States[i] == "1";
            AddLine(Pair(ExpandMarkup(l_Labels[i]), Phrase(l_bOn ? 473 : 14053)));
        }
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintIdentif() {
    Out() << "CTracePrinter::PrintIdentif()\n";
    if (!m_iDetail) return;
    std::string l_sText;
    if (PlayText(20, l_sText)) AddLabelLine(3269, l_sText);
    PrintLabelValue(51, 54122);
    if (PlayText(53, l_sText, true)) PrintListUnder(72653, 53, false);
    if (PlayText(54, l_sText, true)) PrintListUnder(31640, 54, false);
    PrintItemList();
    AddSeparator();
}
