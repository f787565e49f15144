#include "assist/CTracePrinter.h"

#include "assist/TEvSaisieIdClient.h"
#include "cards/JDD_Contextes.h"
#include "cards/JDD_Data.h"
#include "cards/ServiceAnswers.h"
#include "com/Transcodage.h"
#include "db/engine_db.h"
#include "dispatch/CTraceManager.h"
#include "dispatch/TraceCards.h"
#include "forms/globaldata.h"
#include "managers/LireFichierJDD.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "tracelib/tracelib.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Our label of the report's model ("COMPLET", "DEFAUTS") in the new-vehicle identification: the
// phrase that labels the vehicle elsewhere would print the model as the vehicle.
constexpr long kPhraseModeleCR = 998621;
// Our words of the customer form's results 1 and 2 (3 is "not given").
constexpr long kPhraseRepare = 998660;
constexpr long kPhraseNonRepare = 998661;
// The OPR number typed on the new-vehicle identification form.
constexpr int kChampNumeroOPR = 184;
// The battery tester's test code ("T CODE"), read from the tester or typed by hand.
constexpr int kChampCodeTesteur = 179;
// The number of screens of a battery test recorded after the test's own record.
constexpr int kChampEcransTest = 191;
// A value that stands for "not known": no answer of anybody.
constexpr const char* kNonDefini = "UNDEFINED";
// The addressee a card's element records for the screen (IdCard::SCREEN).
constexpr int kDestinataireEcran = 2;

// Our words of a fault read from an ECU: the code as the ECU reported it, the fault's label, and
// a fault of a remote ECU.
constexpr long kPhraseCodeLu = 998810;
constexpr long kPhraseLibelleDefaut = 998811;
constexpr long kPhraseDefautDistant = 998813;
// Our words of a fault's status and localisation.
constexpr long kPhraseLocalisation = 998940;
constexpr long kPhraseDefautPermanent = 998941;
constexpr long kPhraseDefautFugitif = 998942;
constexpr long kPhraseDefautLocal = 998943;
// Our words of the vehicle identification's markers: the systems could not be read, a vehicle
// without multiplexing.
constexpr long kPhraseSystemesNonLus = 998944;
constexpr long kPhraseNonMultiplexe = 998945;
// Our words of the report a preparation writes (its mode), and of a damage code.
constexpr long kPhraseModePVN[] = {998814, 998815, 998816, 998817, 998818};
constexpr const char* kModePVN[] = {"Préparation du véhicule neuf", "Préparation du véhicule neuf, défauts seuls",
                                    "Contrôle DCU", "Compte rendu intermédiaire", "Rapport de charge de la batterie"};
constexpr long kPhraseCodeDommage = 998819;

// Our label of what a remote access or a download did, and our words of a blank ECU's download.
constexpr long kPhraseOperation = 999300;
constexpr const char* kOperation = "Opération";
constexpr long kPhraseCalculateurVierge = 999301;
constexpr const char* kCalculateurVierge = "Téléchargement d'un calculateur vierge";
// Our label of an MMC ECU's part number.
constexpr long kPhrasePartNumber = 999302;

// The words of each kind of remote access (its functionality code) but the compatibility
// management's, which names its ECUs: a phrase, then the maker of the ECUs it is for.
struct AccessKind {
    int kind;
    long phrase;
    const char* maker;
};
constexpr AccessKind kAccessKinds[] = {{1, 105581, ""},
                                       {2, 109708, ""},
                                       {3, 109707, ""},
                                       {4, 53965, ""},
                                       {5, 53965, ""},
                                       {10, 34466, ""},
                                       {11, kPhraseCalculateurVierge, ""},
                                       {12, 53965, "MMC"},
                                       {13, 53965, "MMC"},
                                       {14, 105581, "MMC"},
                                       {15, 105581, "MMC"},
                                       {16, 53965, "FIAT"},
                                       {17, 53965, "FIAT"}};

// A phrase of ours in the print language, its French text when the dictionary has none.
std::string OwnPhrase(long p_lPhrase, const char* p_pszLanguage, const char* p_pszFrench) {
    std::string l_sText;
    CopyDicoPhrase(p_lPhrase, p_pszLanguage, l_sText);
    StripAsterisks(l_sText);
    return l_sText.empty() ? std::string(p_pszFrench) : l_sText;
}

// A download function that a tree names, in words: a blank ECU's download ("VIERGE", the one name
// that asks the automatons for a blank ECU) or an ECU's download, followed by the maker its name
// ends with; a name of another kind prints as it stands. The driver's function
// "TELECH_ECU_VIERGE" downloads an ECU blank or not, and the automatons refuse a blank one under
// it: it is an ECU's download.
std::string DownloadFunctionWords(const std::string& p_sName, const char* p_pszLanguage) {
    std::string l_sWords;
    if (p_sName == "VIERGE")
        l_sWords = OwnPhrase(kPhraseCalculateurVierge, p_pszLanguage, kCalculateurVierge);
    else if (p_sName.rfind("TELECH", 0) == 0)
        l_sWords = OwnPhrase(53965, p_pszLanguage, p_sName.c_str());
    else
        return p_sName;
    for (const char* l_pszMaker : {"MMC", "FIAT"})
        if (p_sName.size() > std::strlen(l_pszMaker) &&
            p_sName.compare(p_sName.size() - std::strlen(l_pszMaker) - 1, std::string::npos,
                            std::string("_") + l_pszMaker) == 0)
            l_sWords += std::string(" ") + l_pszMaker;
    return l_sWords;
}

// The longest of the lists walked side by side: every value of each reaches the print, a
// shorter list giving empty texts beyond its end.
size_t Rows(std::initializer_list<const std::vector<std::string>*> p_Lists) {
    size_t l_iRows = 0;
    for (const std::vector<std::string>* l_pList : p_Lists)
        l_iRows = std::max(l_iRows, l_pList->size());
    return l_iRows;
}

// An answer of the customer form as the technician means it: a yes/no row (1 or 0) in words, the
// result (1 repaired, 2 not repaired) in words; the result "not given" (3) and the form's date
// for "no warranty date" are no answer and give the empty text.
enum class CustomerAnswer { Text, YesNo, Result, Warranty };
std::string CustomerAnswerText(CustomerAnswer p_eKind, const std::string& p_sValue, const char* p_pszLanguage) {
    auto l_Phrase = [&](long p_lPhrase, const char* p_pszFallback) {
        std::string l_sText;
        CopyDicoPhrase(p_lPhrase, p_pszLanguage, l_sText);
        StripAsterisks(l_sText);
        return l_sText.empty() ? std::string(p_pszFallback) : l_sText;
    };
    switch (p_eKind) {
    case CustomerAnswer::YesNo:
        if (p_sValue == "1") return l_Phrase(473, "Oui");
        if (p_sValue == "0") return l_Phrase(14053, "Non");
        break;
    case CustomerAnswer::Result:
        if (p_sValue == "1") return l_Phrase(kPhraseRepare, "Réparé");
        if (p_sValue == "2") return l_Phrase(kPhraseNonRepare, "Non réparé");
        if (p_sValue == "3") return std::string();
        break;
    case CustomerAnswer::Warranty:
        if (p_sValue == "31121900" || p_sValue == "31/12/1900") return std::string();
        break;
    case CustomerAnswer::Text:
        break;
    }
    return p_sValue;
}

DebugStream& Out() { return DebugStream::acqFlux("CTracePrinter"); }

constexpr unsigned kFlagBold = 1;
constexpr unsigned kFlagHeader = 2;
constexpr unsigned kFlagSeparator = 16;
constexpr unsigned kFlagTitle = 32;

// The phrase of each key code that answered a card; -1: no key line.
// The words of each key code a card's answer records (-1: no line). F7 goes back to the start,
// not to the previous screen as F1 does.
constexpr long kPhraseRetourDebut = 999500;
constexpr const char* kRetourDebut = "Retour au début";
constexpr long kKeyPhrases[20] = {-1,    473,   14053, 9644, 61112, 90836, -1, 91153, kPhraseRetourDebut,
                                  90884, 51062, 92720, -1,   -1,    -1,    -1, -1,    103111,
                                  1747,  84165};

int ToInt(const std::string& p_sText) { return static_cast<int>(std::strtol(p_sText.c_str(), nullptr, 10)); }

// A key that leaves a menu or a list without choosing in it (back, on, the restart, the fault
// journal): the item the list stood on when it was pressed is no choice, and prints as none.
bool KeyChoosesNothing(int p_iKey) {
    return p_iKey == Key::_PREV || p_iKey == Key::_NEXT || p_iKey == Key::_RESTART || p_iKey == Key::_JDD;
}

std::string Mirror(const std::string& p_sItem) {
    static const char* const kPairs[][2] = {{"(", ")"}, {")", "("}, {"[", "]"}, {"]", "["}, {"{", "}"}, {"}", "{"}};
    for (const auto& pair : kPairs)
        if (p_sItem == pair[0]) return pair[1];
    return p_sItem;
}

// The item of a list at that place; empty beyond its ends.
const std::string& ItemAt(const std::vector<std::string>& p_List, std::ptrdiff_t p_iIndex) {
    static const std::string kEmpty;
    return p_iIndex >= 0 && static_cast<size_t>(p_iIndex) < p_List.size() ? p_List[static_cast<size_t>(p_iIndex)]
                                                                          : kEmpty;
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

// A mileage of the fault journal: "---" when unknown, else the template with its first '*'
// replaced by the number.
std::string Mileage(uint32_t p_uKm, const std::string& p_sTemplate) {
    if (p_uKm == JDD_Data::kKmInconnu) return "---";
    return ReplaceFirstStar(p_sTemplate, std::to_string(p_uKm));
}

// A cell of a screen record: markup when it begins with '@', else printed as it is.
std::string Cell(CSentenceExpander& p_oExpander, const std::string& p_sText) {
    if (p_sText.empty() || p_sText[0] != '@') return p_sText;
    p_oExpander.clearText();
    p_oExpander << p_sText;
    return p_oExpander.getText();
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
    while (!l_sLabel.empty() && l_sLabel.back() == ' ')
        l_sLabel.pop_back();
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
    // A label whose value nobody gave (a line of the workshop's file it does not hold, a customer
    // detail nobody typed) is left out: the print shows what is known, under its own label.
    auto l_Label = [&](long p_lPhrase, const std::string& p_sText, unsigned p_uFlags) {
        if (p_sText.empty() || p_sText == "\n") return;
        std::string l_sLine;
        FormatLabelLine(p_lPhrase, p_sLanguage, p_sText, l_sLine, p_iRTLMode);
        l_Add(l_sLine, p_uFlags);
    };
    const unsigned l_uTitle = kFlagTitle | kFlagBold;

    std::string l_Memo[5];
    GetInfoMemo(l_Memo[0], l_Memo[1], l_Memo[2], l_Memo[3], l_Memo[4]);
    l_Label(12583, l_Memo[1] + "\n", 0);

    if (p_bDetail) {
        // The trace's date, then the version of the program that recorded it.
        std::string l_sVersion, l_sDate;
        GetInfoTrace(l_sVersion, l_sDate);
        const std::string l_sTrace = strip_etoiles_and_capitalize(110774L);
        std::string l_sLabel;
        CopyDicoPhrase(82523, p_sLanguage.c_str(), l_sLabel);
        StripAsterisks(l_sLabel);
        const std::string l_sGap(19, ' ');
        if (p_iRTLMode)
            l_Add(l_sVersion + " : " + l_sLabel + l_sGap + l_sDate + " : " + l_sTrace, l_uTitle);
        else
            l_Add(l_sTrace + " : " + l_sDate + l_sGap + l_sLabel + " : " + l_sVersion, l_uTitle);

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
    // The form's answers read as their words; what is no answer is left out.
    for (int i : {3, 4})
        l_Client[i] = CustomerAnswerText(CustomerAnswer::YesNo, l_Client[i], p_sLanguage.c_str());
    l_Client[8] = CustomerAnswerText(CustomerAnswer::Result, l_Client[8], p_sLanguage.c_str());
    l_Client[10] = CustomerAnswerText(CustomerAnswer::Warranty, l_Client[10], p_sLanguage.c_str());
    // The customer's block when something of the customer is known.
    if (std::any_of(std::begin(l_Client), std::end(l_Client), [](const std::string& t) { return !t.empty(); })) {
        std::string l_sCustomer;
        CopyDicoPhrase(82521, p_sLanguage.c_str(), l_sCustomer);
        StripAsterisks(l_sCustomer);
        l_Add("\n" + l_sCustomer, l_uTitle);
    }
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

int CTracePrinter::PrintTraceFile(CSetPrintElement* p_pSet, int p_iDetail, const char* p_pszLanguage, int p_iRTLMode,
                                  const std::string& p_sSavedDico, int p_iToFile, const std::string& p_sFileName) {
    Out() << "CTracePrinter::PrintTraceFile => Begin\n";
    if (!p_sFileName.empty()) m_sFileName = p_sFileName;
    m_pPrintElements = p_pSet;
    m_iDetail = p_iDetail;
    m_sDicoInterface.clear();
    if (!p_sSavedDico.empty()) {
        // The saved dictionary is a file path: its name without ".DBZ".
        const size_t l_iSlash = p_sSavedDico.find_last_of("\\/");
        m_sDicoInterface = p_sSavedDico.substr(l_iSlash == std::string::npos ? 0 : l_iSlash + 1);
        m_sDicoInterface = m_sDicoInterface.substr(0, m_sDicoInterface.find('.'));
    }
    m_LastFaultLines.clear();
    m_LastWaitLines.clear();
    m_sLogicielImprime.clear();
    m_FinTestGlobal.clear();
    m_sJournalEcran.clear();
    m_sJournalImprime.clear();
    m_bJournalRetenu = false;
    m_JournalRetenu.clear();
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

    int l_iGate = 0; // the item that closed the gate; 0 while it is open
    for (;;) {
        const int l_iInfo = GetInfoDiag();
        if (l_iInfo == 0) break;
        if (l_iInfo != 2 || !p_pSet) continue;
        const int l_iCode = GiveCardType();
        using Printer = void (CTracePrinter::*)();
        Printer l_pPrinter = nullptr;
        switch (l_iCode) {
        case 1:
            l_pPrinter = &CTracePrinter::PrintDisplayMenu;
            break;
        case 2:
            l_pPrinter = &CTracePrinter::PrintDisplayUsualCells;
            break;
        case 3:
            l_pPrinter = &CTracePrinter::PrintContexteItem;
            break;
        case 4:
            l_pPrinter = &CTracePrinter::PrintSaisie;
            break;
        case 5:
            l_pPrinter = &CTracePrinter::PrintTextList;
            break;
        case 6:
            l_pPrinter = &CTracePrinter::PrintTestGlobal;
            break;
        case 7:
            l_pPrinter = &CTracePrinter::PrintAffLectDef;
            break;
        case 8:
            l_pPrinter = &CTracePrinter::PrintAfficherJDD;
            break;
        case 9:
            l_pPrinter = &CTracePrinter::PrintDataList;
            break;
        case 10:
            l_pPrinter = &CTracePrinter::PrintSaisieInfoIdClient;
            break;
        case 11:
            l_pPrinter = &CTracePrinter::PrintCard11;
            break;
        case 12:
            l_pPrinter = &CTracePrinter::PrintCard12;
            break;
        case 13:
            l_pPrinter = &CTracePrinter::PrintCard13;
            break;
        case 15:
            l_pPrinter = &CTracePrinter::PrintZAVUZEV;
            break;
        case 16:
            l_pPrinter = &CTracePrinter::PrintFinZAVUZEV;
            break;
        case 17:
            l_pPrinter = &CTracePrinter::PrintOptionsAuxiliaires;
            break;
        case 18:
            l_pPrinter = &CTracePrinter::PrintIdentif;
            break;
        case 19:
            l_pPrinter = &CTracePrinter::PrintPVNDommages;
            break;
        case 20:
            l_pPrinter = &CTracePrinter::PrintPVNTelecodage;
            break;
        case 100:
            l_pPrinter = &CTracePrinter::PrintLectureZI;
            break;
        case 101:
            l_pPrinter = &CTracePrinter::PrintLectureZiFlash;
            break;
        case 102:
            l_pPrinter = &CTracePrinter::PrintLectureDef;
            break;
        case 103:
            l_pPrinter = &CTracePrinter::PrintEffDef;
            break;
        case 104:
            l_pPrinter = &CTracePrinter::PrintTestAct;
            break;
        case 105:
            l_pPrinter = &CTracePrinter::PrintElement105;
            break;
        case 106:
            l_pPrinter = &CTracePrinter::PrintJDD;
            break;
        case 107:
            l_pPrinter = &CTracePrinter::PrintVariableAssociee;
            break;
        case 108:
            l_pPrinter = &CTracePrinter::PrintRTEP;
            break;
        case 109:
            l_pPrinter = &CTracePrinter::PrintEcranParam;
            break;
        case 110:
            l_pPrinter = &CTracePrinter::PrintSaisieCodesPR;
            break;
        case 111:
            l_pPrinter = &CTracePrinter::PrintEcranBranchement;
            break;
        case 112:
            l_pPrinter = &CTracePrinter::PrintAccesInternet;
            break;
        case 113:
            l_pPrinter = &CTracePrinter::PrintOperationCalc;
            break;
        case 114:
            l_pPrinter = &CTracePrinter::PrintIfcNotification;
            break;
        case 115:
            l_pPrinter = &CTracePrinter::PrintTelecodageConfig;
            break;
        case 116:
            l_pPrinter = &CTracePrinter::PrintCalcGetInfo;
            break;
        case 117:
            l_pPrinter = &CTracePrinter::PrintLancerTchgtCalc;
            break;
        case 118:
            l_pPrinter = &CTracePrinter::PrintLancerGestComp;
            break;
        case 119:
            l_pPrinter = &CTracePrinter::PrintTchgtCalcMultiple;
            break;
        case 120:
            l_pPrinter = &CTracePrinter::PrintTchgtCalc;
            break;
        case 122:
            l_pPrinter = &CTracePrinter::PrintTchgtFileDownload;
            break;
        case 123:
            l_pPrinter = &CTracePrinter::PrintChoixPays;
            break;
        case 124:
            l_pPrinter = &CTracePrinter::PrintHTMLFile;
            break;
        case 125:
            l_pPrinter = &CTracePrinter::PrintLancerTchgtCalcFiat;
            break;
        case 126:
            l_pPrinter = &CTracePrinter::PrintCalcGetInfoFiat;
            break;
        case 127:
            l_pPrinter = &CTracePrinter::PrintTestBatterie;
            break;
        case 128:
            l_pPrinter = &CTracePrinter::PrintPVNTestBatterie;
            break;
        case 129:
            l_pPrinter = &CTracePrinter::PrintPVNIdentification;
            break;
        case 130:
            l_pPrinter = &CTracePrinter::PrintPVNDemandeCampagne;
            break;
        case 131:
            l_pPrinter = &CTracePrinter::PrintPVNPreparationManuelle;
            break;
        case 132:
            l_pPrinter = &CTracePrinter::PrintPVNReprise;
            break;
        case 133:
            l_pPrinter = &CTracePrinter::PrintPVNGestCR;
            break;
        case 134:
            l_pPrinter = &CTracePrinter::PrintPVNStop;
            break;
        case 135:
            l_pPrinter = &CTracePrinter::PrintCalcGetInfoMMC;
            break;
        case 136:
            l_pPrinter = &CTracePrinter::PrintGetRefHardSoftMMC;
            break;
        case 137:
            l_pPrinter = &CTracePrinter::PrintExecFuncAppli1;
            break;
        case 138:
            l_pPrinter = &CTracePrinter::PrintExecFuncAppli2;
            break;
        case 139:
            l_pPrinter = &CTracePrinter::PrintExecFuncAppli3;
            break;
        case 140:
            l_pPrinter = &CTracePrinter::PrintTestGlobalPVN;
            break;
        case TR_CONTEXTE:
            // Not a screen: it prints at its place and leaves the gate as it is.
            PrintContexte();
            continue;
        default:
            break;
        }
        if (l_iCode != 2) m_LastWaitLines.clear();
        if (l_iCode == 1 || l_iCode == 3) m_sLogicielImprime.clear();
        const bool l_bListed = (l_iCode >= 1 && l_iCode <= 20 && l_iCode != 14) || (l_iCode >= 100 && l_iCode <= 140);
        if (!l_bListed) continue;
        if (l_iCode != 100 && l_iCode != 102 && l_iCode != 107) RendreFinTestGlobal();
        if (l_iCode == 100 || l_iCode == 102) {
            // Held back after a global test until another item opens the gate again; the faults
            // read after the global test's screen are printed, each family's as it listed them.
            if (l_iGate != 0 && !(l_iCode == 102 && l_iGate == 6)) continue;
        } else {
            l_iGate = (l_iCode == 6 || l_iCode == 121 || l_iCode == 140) ? l_iCode : 0;
        }
        // The screen that waited for the journal's reading, which no key answered, comes before the
        // journal it read; any other item after it.
        const bool l_bAttente = l_iCode == 2 && PlayFieldInt(5) <= 0;
        std::vector<CPrintElement> l_Journal;
        if (l_bAttente) {
            l_Journal.swap(m_JournalRetenu);
            m_bJournalRetenu = false;
        } else {
            RendreJournal();
        }
        // Element 121 (hardware and software references) is not printed.
        if (l_pPrinter) (this->*l_pPrinter)();
        for (const CPrintElement& l_oLigne : l_Journal)
            AddPrintElement(l_oLigne);
    }
    RendreFinTestGlobal();
    RendreJournal();

    if (!p_sSavedDico.empty()) SetDBZFileFullName(p_sSavedDico);
    if (p_pSet) {
        if (p_iToFile == 1) {
            if (!CPrintElement_To_File(p_pSet)) return 0;
        } else if (!Print(m_pParentWindow, *p_pSet, m_sTitle, m_sSubTitle)) {
            return 0;
        }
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
    if (m_bJournalRetenu)
        m_JournalRetenu.push_back(p_oElement);
    else if (m_pPrintElements)
        m_pPrintElements->Add(p_oElement);
}

void CTracePrinter::RendreJournal() {
    m_bJournalRetenu = false;
    std::vector<CPrintElement> l_Lignes;
    l_Lignes.swap(m_JournalRetenu);
    for (const CPrintElement& l_oLigne : l_Lignes)
        AddPrintElement(l_oLigne);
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

std::string CTracePrinter::Capitalised(long p_lPhrase) const {
    std::string l_sText = Phrase(p_lPhrase);
    strip_etoiles_and_capitalize(l_sText);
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
    if (kKeyPhrases[l_iKey] == kPhraseRetourDebut)
        m_oExpander.concatFreeText(OwnPhrase(kPhraseRetourDebut, m_pszLanguage, kRetourDebut) + ".");
    else
        m_oExpander.concatCodeAndSymbol(kKeyPhrases[l_iKey], '.', Dico());
    AddFromExpander();
}

void CTracePrinter::PrintLabelValues(std::initializer_list<std::pair<int, long>> p_Fields) {
    for (const auto& [l_iField, l_lPhrase] : p_Fields)
        PrintLabelValue(l_iField, l_lPhrase);
}

void CTracePrinter::PrintFileLines() {
    std::string l_sLogiciel;
    for (int l_iField : {66, 67, 68, 69, 70}) {
        std::string l_sText;
        PlayText(l_iField, l_sText);
        l_sLogiciel += l_sText + '#';
    }
    if (l_sLogiciel == m_sLogicielImprime) return;
    m_sLogicielImprime = l_sLogiciel;
    PrintLabelValues({{66, 105955L}, {67, 9387L}, {68, 10940L}, {69, 21924L}, {70, 109183L}});
}

void CTracePrinter::PrintFieldLine(int p_iField, const std::function<void(const std::string&)>& p_Write) {
    std::string l_sText;
    if (!PlayText(p_iField, l_sText) || l_sText.empty()) return;
    m_oExpander.clearText();
    p_Write(l_sText);
    AddFromExpander();
}

void CTracePrinter::PrintLabelValue(int p_iField, long p_lPhrase) {
    // "UNDEFINED" is what an ECU type holds until an ECU names itself: no value to print.
    std::string l_sValue;
    if (PlayText(p_iField, l_sValue) && l_sValue == kNonDefini) return;
    PrintFieldLine(p_iField, [&](const std::string& p_sText) {
        std::string l_sOwn;
        if (p_lPhrase == kPhraseModeleCR) {
            CopyDicoPhrase(p_lPhrase, m_pszLanguage, l_sOwn);
            if (l_sOwn.empty()) l_sOwn = "Modèle du compte-rendu";
        }
        if (l_sOwn.empty())
            m_oExpander.concatCodeAndSymbol(p_lPhrase, ':', Dico());
        else
            m_oExpander.concatFreeText(l_sOwn + ":");
        m_oExpander.concatFreeText(" " + p_sText);
    });
}

void CTracePrinter::PrintNamedValue(int p_iField, const std::string& p_sLabel) {
    PrintFieldLine(p_iField, [&](const std::string& p_sText) {
        m_oExpander.concatFreeText(p_sLabel);
        m_oExpander.concatFreeText(" : ");
        m_oExpander.concatFreeText(p_sText);
    });
}

void CTracePrinter::PrintLabelText(int p_iField, long p_lPhrase) {
    PrintFieldLine(p_iField, [&](const std::string& p_sText) {
        m_oExpander.concatCodeAndSymbol(p_lPhrase, ':', Dico());
        m_oExpander.concatFreeText(" ");
        m_oExpander << p_sText;
    });
}

void CTracePrinter::PrintLabelYesNo(int p_iField, long p_lPhrase, long p_lPhraseA, long p_lPhraseB) {
    PrintFieldLine(p_iField, [&](const std::string& p_sText) {
        m_oExpander.concatCodeAndSymbol(p_lPhrase, ':', Dico());
        m_oExpander.concatFreeText(" ");
        m_oExpander.concatCode(ToInt(p_sText) == 0 ? p_lPhraseA : p_lPhraseB, Dico());
    });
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
    m_oExpander.concatFreeText(OwnPhrase(p_lPhrase, m_pszLanguage, p_lPhrase == kPhraseOperation ? kOperation : "") +
                               ": ");
    switch (l_iKind) {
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
    default: {
        const auto l_pKind = std::find_if(std::begin(kAccessKinds), std::end(kAccessKinds),
                                          [l_iKind](const AccessKind& k) { return k.kind == l_iKind; });
        if (l_pKind == std::end(kAccessKinds)) {
            m_oExpander.concatCode(106944, Dico());
            break;
        }
        if (l_pKind->phrase == kPhraseCalculateurVierge)
            m_oExpander.concatFreeText(OwnPhrase(kPhraseCalculateurVierge, m_pszLanguage, kCalculateurVierge));
        else
            m_oExpander.concatCode(l_pKind->phrase, Dico());
        if (*l_pKind->maker) m_oExpander.concatFreeText(std::string(" ") + l_pKind->maker);
        break;
    }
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
    PrintZoneLines({{p_lPhrase, p_iField}}, false);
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
    // Only Valid chooses in a menu: the item its other keys leave it on (F5's complements, F2's
    // services, the help, a step back) is no choice.
    const int l_iKey = PlayFieldInt(5);
    if (l_iKey == Key::_LANGUE) {
        // The interface language changed from the menu, under the name its list showed.
        if (PlayText(kChampLangueInterface, l_sText) && !l_sText.empty()) AddLabelLine(92354, l_sText);
    } else if (l_iKey == Key::_VALID && PlayText(4, l_sText) && !l_sText.empty()) {
        AddLabelLine(61109, ExpandMarkup(l_sText));
    }
    PrintKeyLine();
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintDisplayUsualCells() {
    std::vector<std::string> l_Items;
    PlayFieldList(4, l_Items);
    // A screen shown while the vehicle was read, which no key answered, shows its lines again
    // with the reading's result: they print once.
    const bool l_bAgain = !m_LastWaitLines.empty() && l_Items.size() >= m_LastWaitLines.size() &&
                          std::equal(m_LastWaitLines.begin(), m_LastWaitLines.end(), l_Items.begin());
    const size_t l_iFrom = l_bAgain ? m_LastWaitLines.size() : 0;
    m_LastWaitLines = PlayFieldInt(5) <= 0 ? l_Items : std::vector<std::string>();
    for (size_t i = l_iFrom; i < l_Items.size(); ++i)
        AddLine(ExpandMarkup(l_Items[i]));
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
    // The type's category (field 8) is shown by no screen, and its "without option" would
    // contradict the options the vehicle reads: it is not printed. The 16-way socket is, when the
    // technician was asked about it (a card that does not tell keeps its line).
    std::string l_sText;
    const bool l_bPriseMontree = !PlayText(kChampPrise16Demandee, l_sText) || l_sText == "1";
    if (l_bPriseMontree && PlayText(52, l_sText) && !l_sText.empty()) {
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
        const size_t l_iRows = Rows({&l_Names, &l_States, &l_Results});
        for (size_t i = 0; i < l_iRows; ++i) {
            const std::string l_sName = ExpandWith(ItemAt(l_Names, i), 2);
            if (static_cast<int>(i) == l_iSelected) l_sSelected = l_sName;
            AddLine(m_iRTLMode ? " : " + l_sName : l_sName + " : ");
            const std::string& l_sState = ItemAt(l_States, i);
            AddLine(Indented(!l_sState.empty() && l_sState[0] == '$' ? ExpandMarkup(l_sState) : l_sState));
            AddLine(Indented(ExpandMarkup(ItemAt(l_Results, i))));
        }
    }
    if (!l_sSelected.empty() && !KeyChoosesNothing(PlayFieldInt(5))) AddLabelLine(83071, l_sSelected);
    // The screen's end waits for the families read on it, which the trace holds after it.
    CSetPrintElement l_oFin;
    CSetPrintElement* l_pSet = m_pPrintElements;
    m_pPrintElements = &l_oFin;
    PrintKeyLine();
    if (m_iDetail) PrintItemList();
    AddSeparator();
    m_pPrintElements = l_pSet;
    for (int i = 0; i < l_oFin.NbPrintElements(); ++i)
        m_FinTestGlobal.push_back(l_oFin[i]);
}

void CTracePrinter::RendreFinTestGlobal() {
    std::vector<CPrintElement> l_Lignes;
    l_Lignes.swap(m_FinTestGlobal);
    for (const CPrintElement& l_oLigne : l_Lignes)
        AddPrintElement(l_oLigne);
}

void CTracePrinter::PrintAffLectDef() {
    Out() << "CTracePrinter::PrintAffLectDef\n";
    std::string l_sText;
    const bool l_bGPC = PlayText(176, l_sText) && l_sText == "GPC";
    std::vector<std::string> l_Items;
    PlayFieldList(4, l_Items);
    // A fault the cell has no sentence for keeps the label read with it, in the sentence form.
    auto l_Line = [&](const std::string& p_sItem) {
        return l_bGPC || p_sItem.rfind('@', 0) == 0 ? ExpandWith(p_sItem, 0) : ExpandMarkup(p_sItem);
    };
    // Consulting the faults one after the other shows the same list again: its lines once, each
    // fault chosen under them. A list shown again that a key left without a choice (F1 back from
    // its journal) prints its lines again: its key follows the screen it left.
    const bool l_bChoix = PlayText(2, l_sText) && !l_sText.empty() && !KeyChoosesNothing(PlayFieldInt(5));
    const bool l_bSameList = !l_Items.empty() && l_Items == m_LastFaultLines && l_bChoix;
    m_LastFaultLines = l_Items;
    for (const std::string& l_sItem : l_Items) {
        if (DebugStream::IsActive()) Out() << "CTracePrinter::PrintAffLectDef => l_StrData = " << l_sItem << "\n";
        if (!l_bSameList) AddLine(l_Line(l_sItem));
    }
    if (l_bChoix) {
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
    std::string l_sMode, l_sTri, l_sOrdre;
    PlayText(174, l_sMode);
    PlayText(175, l_sTri);
    const bool l_bOrdre = PlayText(kChampOrdreJournal, l_sOrdre);
    // The journal's display mode and sort, in words, and the events in the order its screen listed
    // them: once, not again at each key on the same list; none chosen prints no line.
    const std::string l_sImprime = l_sMode + '\n' + l_sTri + '\n' + (l_bOrdre ? l_sOrdre : std::string("-"));
    if (l_sImprime != m_sJournalImprime) {
        m_sJournalImprime = l_sImprime;
        for (const auto& [l_iField, l_lPhrase] : {std::pair<int, long>{174, 90261}, std::pair<int, long>{175, 646}}) {
            std::string l_sText;
            if (PlayText(l_iField, l_sText) && l_sText != StatusAfficherJDD::LIBELLE_AUCUN)
                PrintLabelText(l_iField, l_lPhrase);
        }
        JDD_Data l_oJournal;
        if (l_bOrdre && !m_sJournalEcran.empty()) {
            LireFichierJDDPhase(m_sJournalEcran.c_str(), &l_oJournal, 0);
            const size_t l_iTotal = std::min<size_t>(l_oJournal.m_nbdefauts, l_oJournal.m_pDefauts.size());
            std::vector<const JDD_Defaut*> l_Events;
            std::istringstream l_In(l_sOrdre);
            for (size_t l_iIndex = 0; l_In >> l_iIndex;)
                if (l_iIndex < l_iTotal) l_Events.push_back(&l_oJournal.m_pDefauts[l_iIndex]);
            std::vector<std::string> l_Textes;
            PlayFieldList(kChampTextesJournal, l_Textes);
            PrintJDDEvenements(l_oJournal, l_Events, l_Textes, true);
        }
    }
    PrintKeyLine();
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintDataPairs(bool p_bDebug, bool p_bCustomer) {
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
        // The customer form's rows, in its order: security, breakdown, finding, cause, remedy,
        // result, remark, warranty start; an answer that is none is left out with its label.
        static const CustomerAnswer kRows[8] = {CustomerAnswer::YesNo, CustomerAnswer::YesNo,   CustomerAnswer::Text,
                                                CustomerAnswer::Text,  CustomerAnswer::Text,    CustomerAnswer::Result,
                                                CustomerAnswer::Text,  CustomerAnswer::Warranty};
        for (size_t i = 0; i < Rows({&l_Names, &l_Values}); ++i) {
            if (!p_bCustomer || i >= 8) {
                AddLine(Pair(ItemAt(l_Names, i), ItemAt(l_Values, i)));
                continue;
            }
            const std::string l_sValue = CustomerAnswerText(kRows[i], ItemAt(l_Values, i), m_pszLanguage);
            // The form's own label, recorded in the interface's language, prints in the language
            // the trace prints in; any other label, or one that language lacks, as recorded.
            const int l_iRow = static_cast<int>(i);
            std::string l_sName = ItemAt(l_Names, i);
            if (l_sName == TEvSaisieIdClient::LibelleLigne(l_iRow, m_sDicoInterface)) {
                const std::string l_sTraduit = TEvSaisieIdClient::LibelleLigne(l_iRow, Language());
                if (!l_sTraduit.empty()) l_sName = l_sTraduit;
            }
            if (!l_sValue.empty()) AddLine(Pair(l_sName, l_sValue));
        }
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintDataList() { PrintDataPairs(true, false); }

void CTracePrinter::PrintSaisieInfoIdClient() { PrintDataPairs(false, true); }

void CTracePrinter::PrintCard11() { PrintSingleLabelCard(82524, 50); }

void CTracePrinter::PrintCard12() { PrintSingleLabelCard(54122, 51); }

void CTracePrinter::PrintCard13() {
    std::string l_sText;
    if (PlayText(39, l_sText) && !l_sText.empty()) AddCapitalisedLabelLine(110773, l_sText);
    static const std::pair<long, int> kLines[] = {{12583, 40}, {82522, 41}, {13752, 6}, {82530, 42}};
    for (const auto& [l_lPhrase, l_iField] : kLines)
        AddFieldLabelLine(l_lPhrase, l_iField);
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintZAVUZEV() {
    AddFieldLabelLine(83071, 12);
    std::string l_sText;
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
    // An identification that read no system of the vehicle (a desktop's launch names the vehicle
    // itself, or the read failed, which no screen tells) holds nothing the vehicle answered nor
    // anything that was shown: its engine is the desktop's. It is not printed.
    std::vector<std::string> l_Systemes;
    PlayFieldList(53, l_Systemes);
    if (!l_Systemes.empty() && l_Systemes.front() == "BSI_ERREUR") return;
    // Nor one that the vehicle answered while no screen showed it: its engine, mileage, systems and
    // options were never before the technician's eyes.
    if (PlayText(kChampIdentificationMontree, l_sText) && l_sText == "0") return;
    if (PlayText(20, l_sText)) AddLabelLine(3269, l_sText);
    PrintLabelValue(51, 54122);
    // The ECU families found are the vehicle's equipment, its options are listed as options. A
    // reading that could not list the families says so in words, never by its code.
    if (PlayText(53, l_sText, true)) {
        std::vector<std::string> l_Items;
        PlayFieldList(53, l_Items);
        AddLabelLine(31640, "");
        for (const std::string& l_sItem : l_Items) {
            if (l_sItem == "BSI_ERREUR")
                AddLine(Indented(
                    OwnPhrase(kPhraseSystemesNonLus, m_pszLanguage, "Les systèmes du véhicule n'ont pas pu être lus")));
            else if (l_sItem == "NON_MUX")
                AddLine(Indented(OwnPhrase(kPhraseNonMultiplexe, m_pszLanguage, "Véhicule non multiplexé")));
            else
                AddLine(Indented(l_sItem));
        }
    }
    if (PlayText(54, l_sText, true)) PrintListUnder(72653, 54, false);
    PrintItemList();
    AddSeparator();
}

// --- The element printers (elements 100 to 140) and the printers of the new-vehicle preparation
// cards (types 19 and 20) ---

// --- Shared pieces ---

void CTracePrinter::AddFieldLabelLine(long p_lPhrase, int p_iField) {
    std::string l_sText;
    // "UNDEFINED" is what an ECU type holds until an ECU names itself: nobody's answer.
    if (PlayText(p_iField, l_sText) && !l_sText.empty() && l_sText != kNonDefini) AddLabelLine(p_lPhrase, l_sText);
}

void CTracePrinter::AddHeading(long p_lPhrase, char p_cSymbol, const char* p_pszDico) {
    m_oExpander.clearText();
    m_oExpander.concatCodeAndSymbol(p_lPhrase, p_cSymbol, p_pszDico ? p_pszDico : Dico());
    std::string l_sText;
    m_oExpander >> l_sText;
    AddLine(l_sText);
}

void CTracePrinter::AddStarHeading(long p_lPhrase, const std::string& p_sStar, char p_cSymbol) {
    m_oExpander.clearText();
    m_oExpander.concatCodeStarAndSymbol(p_lPhrase, p_sStar, p_cSymbol, Dico());
    std::string l_sText;
    m_oExpander >> l_sText;
    // A place holder left empty takes the blank before it away: the symbol ends the phrase.
    if (p_sStar.empty() && !l_sText.empty() && l_sText.back() == p_cSymbol) {
        l_sText.pop_back();
        while (!l_sText.empty() && l_sText.back() == ' ')
            l_sText.pop_back();
        l_sText += p_cSymbol;
    }
    AddLine(l_sText);
}

std::string CTracePrinter::ExpandShared(const std::string& p_sMarkup) {
    m_oExpander.clearText();
    m_oExpander << p_sMarkup;
    return m_oExpander.getText();
}

void CTracePrinter::AddMarkupHeading(const std::string& p_sMarkup) {
    std::string l_sText = ExpandShared(p_sMarkup);
    StripAsterisks(l_sText);
    AddLine(l_sText);
}

// --- Exchanges with the vehicle ---

void CTracePrinter::PrintZoneLines(const std::vector<std::pair<long, int>>& p_Lines, bool p_bDetailOnly) {
    if (p_bDetailOnly && !m_iDetail) return;
    for (const auto& [l_lPhrase, l_iField] : p_Lines)
        AddFieldLabelLine(l_lPhrase, l_iField);
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintLectureZI() { PrintZoneLines({{83071, 12}, {3237, 19}, {3269, 20}}, true); }

void CTracePrinter::PrintLectureZiFlash() { PrintZoneLines({{83071, 12}, {82531, 26}}, true); }

void CTracePrinter::PrintEffDef() {
    AddFieldLabelLine(83071, 12);
    // Cleared or not, in words: the ECU's answer is no number to the technician.
    const int l_iEfface = PlayFieldInt(27);
    if (l_iEfface >= 0) AddLabelLine(82531, Phrase(l_iEfface > 0 ? 90592 : 46485));
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintTestAct() {
    static const std::pair<long, int> kLines[] = {{83071, 12}, {3237, 19}};
    for (const auto& [l_lPhrase, l_iField] : kLines)
        AddFieldLabelLine(l_lPhrase, l_iField);
    // The command as its cell named it (a sentence of the trace), or its function's name.
    std::string l_sResult;
    CSentenceExpander l_oExpander;
    if (PlayText(29, l_sResult) && !l_sResult.empty() && l_sResult != kNonDefini)
        AddLabelLine(2869, Cell(l_oExpander, l_sResult));
    l_sResult.clear();
    // The result: the technician's answer in words; the ECU's answer to a test it ran (a card
    // addressed to the vehicle, not to the screen), done (1) or refused (0), in words too.
    char* l_pDestinataire = nullptr;
    Play(TR_ELEMENT, 2, &l_pDestinataire);
    const bool l_bVehicule = l_pDestinataire && *l_pDestinataire && ToInt(l_pDestinataire) != kDestinataireEcran;
    delete[] l_pDestinataire;
    if (PlayText(30, l_sResult) && !l_sResult.empty()) {
        const bool l_bNombre = l_sResult.find_first_not_of("-0123456789") == std::string::npos;
        if (l_bVehicule && l_bNombre)
            AddLabelLine(82531, Phrase(ToInt(l_sResult) > 0 ? 90592 : 46485));
        else
            AddLabelLine(82531, Cell(l_oExpander, l_sResult));
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintElement105() { PrintZoneLines({{83071, 12}, {3237, 19}, {16566, 31}}, false); }

void CTracePrinter::PrintLectureDef() {
    AddFieldLabelLine(83071, 12);
    std::string l_sCount;
    PlayText(21, l_sCount);
    // The faults side by side: method code, characterisation, code read, label, remote flag,
    // unlisted flag, permanent flag. Every fault of any list is printed, its empty values left out.
    enum { kCode, kCaract, kPcode, kLibelle, kDistant, kNonRep, kPermanent, kNbListes };
    static const int kLists[kNbListes] = {18, 23, 116, 103, 25, 117, 126};
    std::vector<std::string> l_Lists[kNbListes];
    for (int i = 0; i < kNbListes; ++i)
        PlayFieldList(kLists[i], l_Lists[i]);
    const size_t l_iFaults = Rows({&l_Lists[kCode], &l_Lists[kCaract], &l_Lists[kPcode], &l_Lists[kLibelle],
                                   &l_Lists[kDistant], &l_Lists[kNonRep], &l_Lists[kPermanent]});
    // A count of one whose only entry is the no-fault entry reads as no fault.
    const bool l_bNoFault = !l_sCount.empty() && l_sCount[0] == '1' && ItemAt(l_Lists[kCode], 0) == "00" &&
                            ItemAt(l_Lists[kCaract], 0) == "Z";
    if (l_bNoFault) l_sCount[0] = '0';
    if (!l_sCount.empty()) AddLabelLine(68773, l_sCount);
    // An element that does not state its reading holds no intermittent status nor local fault.
    std::string l_sLecture;
    const bool l_bTelQueMontre = PlayText(kChampLectureDefauts, l_sLecture) && l_sLecture == kLectureTelleQueMontree;
    if (m_iDetail && l_iFaults > 0 && !l_bNoFault) {
        AddLabelLine(2617, "");
        CSentenceExpander l_oExpander;
        for (size_t i = 0; i < l_iFaults; ++i) {
            auto l_Value = [&](int p_iList) -> const std::string& { return ItemAt(l_Lists[p_iList], i); };
            // The code opens each fault, so that a fault without one still has its line.
            AddLabelLine(2870, l_Value(kCode));
            if (!l_Value(kCaract).empty()) AddLabelLine(265, l_Value(kCaract));
            // The code as the ECU reported it, when it says more than the method code.
            if (!l_Value(kPcode).empty() && l_Value(kPcode) != l_Value(kCode))
                AddLine(Pair(OwnPhrase(kPhraseCodeLu, m_pszLanguage, "Code lu dans le calculateur"), l_Value(kPcode)));
            const std::string& l_sLibelle = l_Value(kLibelle);
            if (!l_sLibelle.empty())
                AddLine(Pair(OwnPhrase(kPhraseLibelleDefaut, m_pszLanguage, "Libellé du défaut"),
                             l_sLibelle[0] == '$' ? ExpandMarkup(l_sLibelle) : Cell(l_oExpander, l_sLibelle)));
            // The status as the screen told it: an empty flag is a status nobody knows, and the
            // localisation goes with it, a remote fault being told whatever its status.
            const std::string l_sPermanent =
                l_bTelQueMontre || l_Value(kPermanent) == "1" ? l_Value(kPermanent) : std::string();
            const std::string l_sDistant =
                l_bTelQueMontre || l_Value(kDistant) == "1" ? l_Value(kDistant) : std::string();
            if (l_sPermanent == "1" || l_sPermanent == "0") {
                std::string l_sLabel = Phrase(93661);
                StripAsterisks(l_sLabel);
                AddLine(Pair(l_sLabel, l_sPermanent == "1"
                                           ? OwnPhrase(kPhraseDefautPermanent, m_pszLanguage, "Permanent")
                                           : OwnPhrase(kPhraseDefautFugitif, m_pszLanguage, "Fugitif")));
            }
            if (l_sDistant == "1" || (l_bTelQueMontre && (l_sPermanent == "1" || l_sPermanent == "0")))
                AddLine(Pair(OwnPhrase(kPhraseLocalisation, m_pszLanguage, "Localisation"),
                             l_sDistant == "1" ? OwnPhrase(kPhraseDefautDistant, m_pszLanguage, "Distant")
                                               : OwnPhrase(kPhraseDefautLocal, m_pszLanguage, "Local")));
            if (l_Value(kNonRep) == "1") {
                std::string l_sLine = Phrase(127858);
                StripAsterisks(l_sLine);
                AddLine(l_sLine);
            }
        }
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

bool CTracePrinter::LireJournalTrace(JDD_Data& p_oJournal, std::string& p_sPath, bool& p_bDisposition) {
    p_bDisposition = false;
    std::string l_sName;
    if (!PlayText(32, l_sName) || l_sName.empty()) return false;
    if (DebugStream::IsActive()) Out() << "l_Data : " << l_sName << "\n";
    // The name comes from the trace: it may only name a file of the traces' folder.
    const bool l_bSafe = rt::SafeAppend(p_sPath, GetTracePath(), l_sName);
    if (DebugStream::IsActive()) Out() << "l_File : " << p_sPath << "\n";
    std::FILE* l_pFile = l_bSafe ? rt::OpenFile(p_sPath, "rb") : nullptr;
    if (!l_pFile) return false;
    Out() << "Fichier ouvert !!!\n";
    std::fclose(l_pFile);
    // The layout the reading took, when the trace tells it; else the vehicle's.
    std::string l_sPhase;
    p_bDisposition = PlayText(kChampPhaseJournal, l_sPhase) && !l_sPhase.empty();
    if (p_bDisposition)
        LireFichierJDDPhase(p_sPath.c_str(), &p_oJournal, ToInt(l_sPhase));
    else
        LireFichierJDD(p_sPath.c_str(), &p_oJournal, m_sVehicle);
    return true;
}

void CTracePrinter::PrintJDD() {
    Out() << "CTracePrinter::PrintJDD\n";
    RendreJournal();
    m_bJournalRetenu = true;
    m_sJournalEcran.clear();
    m_sJournalImprime.clear();
    JDD_Data l_oJournal;
    std::string l_sPath;
    bool l_bDisposition = false;
    if (LireJournalTrace(l_oJournal, l_sPath, l_bDisposition)) {
        const std::string l_sTemplate = Phrase(24901);
        AddLine(Pair(Capitalised(109741), Mileage(l_oJournal.m_kmtotal, l_sTemplate)));
        AddLine(Pair(Capitalised(100139), Phrase(l_oJournal.m_jddplein != 0 ? 473 : 14053)));
        std::string l_sALEcran;
        if (l_oJournal.m_iPhase == 0 && PlayText(kChampJournalALEcran, l_sALEcran) && l_sALEcran == "1") {
            // Its screen's card lists the events, in the order the technician chose.
            m_sJournalEcran = l_sPath;
        } else {
            // The events its screen showed, in its order, when the trace tells them; else every
            // event of the file.
            const size_t l_iTotal = std::min<size_t>(l_oJournal.m_nbdefauts, l_oJournal.m_pDefauts.size());
            std::vector<const JDD_Defaut*> l_Events;
            std::string l_sShown;
            if (PlayText(kChampEvenementsJournal, l_sShown)) {
                std::istringstream l_In(l_sShown);
                for (size_t l_iIndex = 0; l_In >> l_iIndex;)
                    if (l_iIndex < l_iTotal) l_Events.push_back(&l_oJournal.m_pDefauts[l_iIndex]);
            } else {
                for (size_t l_iIndex = 0; l_iIndex < l_iTotal; ++l_iIndex)
                    l_Events.push_back(&l_oJournal.m_pDefauts[l_iIndex]);
            }
            std::vector<std::string> l_Textes;
            PlayFieldList(kChampTextesJournal, l_Textes);
            PrintJDDEvenements(l_oJournal, l_Events, l_Textes, l_bDisposition);
        }
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintJDDEvenements(const JDD_Data& p_oJournal, const std::vector<const JDD_Defaut*>& p_Events,
                                       const std::vector<std::string>& p_Textes, bool p_bDisposition) {
    const size_t l_iCount = p_Events.size();
    const bool l_bPremiere = p_oJournal.m_iPhase != 0;
    if (p_bDisposition && !l_bPremiere) {
        for (size_t l = 0; l < l_iCount; ++l)
            PrintJDDEvenementPhase2(*p_Events[l], ItemAt(p_Textes, static_cast<std::ptrdiff_t>(l)));
        return;
    }
    // The rows of the first layout's screen: an appearance followed by the disappearance of the
    // same fault makes one row; a disappearance alone has no appearance mileage, and a fault that
    // disappeared is intermittent.
    struct Row {
        const JDD_Defaut* apparition;
        const JDD_Defaut* disparition;
        std::string code;
        std::string texte;
    };
    std::vector<Row> l_Rows;
    for (size_t l = 0; l < l_iCount;) {
        const JDD_Defaut& l_oRecord = *p_Events[l];
        const JDD_Defaut* l_pNext = l + 1 < l_iCount ? p_Events[l + 1] : nullptr;
        const bool l_bPair = l_oRecord.m_apparition != 0 && l_pNext &&
                             rt::EqualNoCase(l_oRecord.m_codedef, l_pNext->m_codedef) && l_pNext->m_apparition == 0;
        const JDD_Defaut* l_pApparition = l_oRecord.m_apparition != 0 ? &l_oRecord : nullptr;
        const JDD_Defaut* l_pDisparition = l_bPair ? l_pNext : l_pApparition ? nullptr : &l_oRecord;
        std::string l_sTexte =
            !l_oRecord.m_textes.empty() ? l_oRecord.m_textes : ItemAt(p_Textes, static_cast<std::ptrdiff_t>(l));
        l_Rows.push_back({l_pApparition, l_pDisparition,
                          std::string(l_oRecord.m_codedef, strnlen(l_oRecord.m_codedef, sizeof l_oRecord.m_codedef)),
                          std::move(l_sTexte)});
        l += l_bPair ? 2 : 1;
    }
    const std::string l_sTemplate = Phrase(24901);
    auto l_Km = [&](const JDD_Defaut* p_pEvent) {
        return p_pEvent ? Mileage(p_pEvent->m_kmapparition, l_sTemplate) : std::string("---");
    };
    for (const Row& l_Row : l_Rows) {
        // The row as its screen lists it, by its label: the screen shows no code.
        if (!l_Row.texte.empty())
            AddLine(Pair(OwnPhrase(kPhraseLibelleDefaut, m_pszLanguage, "Libellé du défaut"), l_Row.texte));
        AddLine(Pair(Capitalised(109742), l_Km(l_Row.apparition)));
        AddLine(Pair(Capitalised(109743), l_Km(l_Row.disparition)));
        AddLine(Pair(Capitalised(29483), Phrase(l_Row.disparition ? 10069 : 8921)));
        if (!l_bPremiere) continue; // an element that does not tell the layout, read as the second
        // As the context page tells them: the rows of the same code, the first and the last.
        const Row* l_pPremiere = nullptr;
        const Row* l_pDerniere = nullptr;
        size_t l_iOccurrences = 0;
        for (const Row& l_Other : l_Rows) {
            if (!rt::Equal(l_Other.code, l_Row.code)) continue;
            if (!l_pPremiere) l_pPremiere = &l_Other;
            l_pDerniere = &l_Other;
            ++l_iOccurrences;
        }
        AddLine(Pair(Capitalised(109749), std::to_string(l_iOccurrences)));
        for (const JDD_Defaut* l_pEvent : {l_Row.apparition, l_Row.disparition})
            if (l_pEvent) PrintJDDContexte(*l_pEvent);
        for (const auto& [l_lPhrase, l_pOccurrence] :
             {std::pair<long, const Row*>{109747, l_pPremiere}, std::pair<long, const Row*>{109748, l_pDerniere}}) {
            const std::string l_sLabel = Capitalised(l_lPhrase);
            AddLine(m_iRTLMode ? " : " + l_sLabel : l_sLabel + " : ");
            AddLine(Indented(Pair(Capitalised(109745), l_Km(l_pOccurrence->apparition))));
            AddLine(Indented(Pair(Capitalised(109746), l_Km(l_pOccurrence->disparition))));
        }
    }
}

void CTracePrinter::PrintJDDEvenementPhase2(const JDD_Defaut& p_oRecord, const std::string& p_sTexte) {
    // The code as its screen and its context page write it: a fault of the OBD kind with its letter.
    std::string l_sCode(p_oRecord.m_codedef, strnlen(p_oRecord.m_codedef, sizeof p_oRecord.m_codedef));
    if (p_oRecord.m_typedefaut == 1) {
        std::string l_sLettres, l_sBrut;
        TranscodageOBD().Transcoder(l_sCode, l_sLettres, l_sBrut);
        if (!l_sLettres.empty()) l_sCode = l_sLettres;
    }
    AddLabelLine(2870, l_sCode);
    // The fault's label ends the event's text on its screen.
    const size_t l_iTab = p_sTexte.rfind('\t');
    const std::string l_sLibelle = l_iTab == std::string::npos ? p_sTexte : p_sTexte.substr(l_iTab + 1);
    if (!l_sLibelle.empty())
        AddLine(Pair(OwnPhrase(kPhraseLibelleDefaut, m_pszLanguage, "Libellé du défaut"), l_sLibelle));
    AddLine(Pair(Capitalised(122415), Capitalised(p_oRecord.m_apparition == 1 ? 122402 : 122403)));
    for (const LigneContexteJDD& l_Ligne : LignesAffichees(LignesContexteJDDPhase2(p_oRecord, Language()))) {
        std::string l_sValeur = l_Ligne.valeur;
        std::string l_sUnite = l_Ligne.unite;
        l_sUnite.erase(0, l_sUnite.find_first_not_of(' '));
        l_sUnite.erase(l_sUnite.find_last_not_of(' ') + 1);
        if (!l_sUnite.empty()) JoindreUnite(l_sValeur, l_sUnite, m_iRTLMode != 0);
        AddLine(Indented(Pair(l_Ligne.titre, l_sValeur)));
    }
}

void CTracePrinter::PrintJDDContexte(const JDD_Defaut& p_oRecord) {
    // What the event froze, as its context page shows it.
    if (p_oRecord.m_nbva < 4) return;
    std::string l_Valeurs[4];
    JDD_ValeursContexte(p_oRecord, l_Valeurs, m_iRTLMode != 0, Language());
    const std::string l_sMoment = Capitalised(p_oRecord.m_apparition ? 109745L : 109746L);
    AddLine(m_iRTLMode ? " : " + l_sMoment : l_sMoment + " : ");
    static const long kLibelles[4] = {4525, 109750, 45057, 4545};
    for (int i = 0; i < 4; ++i)
        AddLine(Indented(Pair(Capitalised(kLibelles[i]), l_Valeurs[i])));
}

void CTracePrinter::PrintVariableAssociee() {
    AddFieldLabelLine(2617, 33);
    std::string l_sRaw;
    if (PlayText(4, l_sRaw, true)) {
        std::vector<std::string> l_Items;
        PlayFieldList(4, l_Items);
        CSentenceExpander l_oExpander;
        for (const std::string& l_sItem : l_Items) {
            // Each line holds its own item only.
            l_oExpander.clearText();
            l_oExpander << l_sItem;
            AddLine(l_oExpander.getText());
        }
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

// --- Screen records and notifications ---

void CTracePrinter::PrintRTEP() {
    std::string l_sRaw;
    if (PlayText(60, l_sRaw, true) && PlayText(61, l_sRaw, true)) {
        std::vector<std::string> l_Labels, l_Values;
        PlayFieldList(60, l_Labels);
        PlayFieldList(61, l_Values);
        const size_t n = l_Labels.size();
        if (n > 1 && m_iDetail) AddLine(l_Labels[0]);
        for (size_t i = 1; i < n; ++i)
            if (!l_Labels[i].empty()) AddLine(l_Labels[i] + ItemAt(l_Values, i));
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintEcranParam() {
    CSentenceExpander l_oExpander;
    l_oExpander.setTextFormat(2);
    CPrintElement l_oLine;
    int l_bPrintable = 1;
    std::string l_sRaw;
    if (PlayText(57, l_sRaw, true) && PlayText(56, l_sRaw, true) && PlayText(59, l_sRaw, true)) {
        std::vector<std::string> l_First, l_Second, l_Third;
        PlayFieldList(57, l_First);
        PlayFieldList(56, l_Second);
        PlayFieldList(59, l_Third);
        const size_t n = l_First.size();
        for (size_t i = 0; i < n; ++i)
            if (ItemAt(l_Second, i).empty()) l_bPrintable = 0;
        if (l_bPrintable) {
            std::string l_sTitle;
            PlayText(58, l_sTitle);
            l_sTitle = Cell(l_oExpander, l_sTitle);
            if (!l_sTitle.empty()) {
                l_oLine.SetTexte(l_sTitle + "\n");
                l_oLine.SetTexteFormatFlag(kFlagBold);
                AddPrintElement(l_oLine);
            }
            for (size_t i = 0; i < n; ++i) {
                l_oLine.SetTexte(Cell(l_oExpander, l_First[i]) + " : " + Cell(l_oExpander, ItemAt(l_Second, i)) + " " +
                                 Cell(l_oExpander, ItemAt(l_Third, i)));
                l_oLine.SetTexteFormatFlag(0);
                AddPrintElement(l_oLine);
            }
        }
    } else if (!PlayText(57, l_sRaw, true) && !PlayText(56, l_sRaw, true) && !PlayText(59, l_sRaw, true) &&
               PlayText(58, l_sRaw) && !l_sRaw.empty()) {
        // A mark without rows (a recording started, stopped or stored): its title alone.
        l_oLine.SetTexte(Cell(l_oExpander, l_sRaw));
        l_oLine.SetTexteFormatFlag(kFlagBold);
        AddPrintElement(l_oLine);
    }
    if (m_iDetail && PrintItemList()) l_bPrintable = 1;
    if (l_bPrintable) {
        l_oLine.SetTexte("");
        l_oLine.SetTexteFormatFlag(kFlagSeparator);
        AddPrintElement(l_oLine);
    }
}

void CTracePrinter::PrintEcranBranchement() {
    AddHeading(76728, '.');
    PrintKeyLine();
    AddSeparator();
}

void CTracePrinter::PrintOperationCalc() {
    AddHeading(105581, '.');
    if (m_iDetail == 1) {
        PrintLabelValue(8, 53956);
        PrintLabelValue(12, 83071);
        PrintLabelValue(19, 3237);
        PrintItemList();
    }
    AddSeparator();
}

void CTracePrinter::PrintIfcNotification() {
    std::vector<std::string> l_Items;
    PlayFieldList(4, l_Items);
    for (const std::string& l_sItem : l_Items)
        AddLine(ExpandShared(l_sItem));
    // A message alone prints as the screen showed it, under no label.
    if (l_Items.empty()) PrintFieldText();
    PrintKeyLine();
    AddSeparator();
}

void CTracePrinter::PrintTelecodageConfig() {
    AddHeading(109709, '.');
    PrintKeyLine();
    AddSeparator();
}

void CTracePrinter::PrintCalcGetInfo() {
    // The ECU's software read before a download is no screen: the trace keeps it, the print
    // shows it with the download that used it (the file's transfer, the launch).
}

void CTracePrinter::PrintChoixPays() {
    AddHeading(48365, '.');
    if (m_iDetail == 1) {
        // The field holds the countries offered, then, once the card was answered (its status is
        // recorded), the one chosen: only that one is printed under the country's label, by its
        // name when the engine database knows its code (the text from its fifth character).
        std::vector<std::string> l_Pays;
        PlayFieldList(110, l_Pays);
        char* l_pStatus = nullptr;
        Play(TR_ELEMENT, 3, &l_pStatus);
        const bool l_bAnswered = l_pStatus && *l_pStatus;
        delete[] l_pStatus;
        if (l_bAnswered && !l_Pays.empty() && !l_Pays.back().empty()) {
            const std::string& l_sChoisi = l_Pays.back();
            std::string l_sNom, l_sPhrase;
            BdD_PaysPlt l_oBdD;
            if (l_oBdD.open("")) {
                l_oBdD.getPaysDico(rt::Upper(l_sChoisi.size() > 4 ? l_sChoisi.substr(4) : std::string()), l_sPhrase);
                l_oBdD.close();
            }
            if (!l_sPhrase.empty()) CopyDicoPhrase(std::strtol(l_sPhrase.c_str(), nullptr, 10), m_pszLanguage, l_sNom);
            m_oExpander.clearText();
            m_oExpander.concatCodeAndSymbol(40149, ':', Dico());
            m_oExpander.concatFreeText(" " + (l_sNom.empty() ? l_sChoisi : l_sNom));
            AddFromExpander();
        }
        PrintItemList();
    }
    AddSeparator();
}

void CTracePrinter::PrintHTMLFile() {
    CSentenceExpander l_oExpander;
    l_oExpander.setTextFormat(2);
    l_oExpander.concatCodeStarAndSymbol(21128, "HTML", ':', "THESAU");
    std::string l_sHeading = l_oExpander.getText();
    std::string l_sText;
    // A page of a mechanical preparation records no file: it prints under its own title and page
    // number, with its text and its question, as its screen showed it.
    std::string l_sFichier, l_sQuestion;
    const bool l_bPreparation = PlayText(kChampQuestionPage, l_sQuestion);
    if (m_iDetail && PlayText(114, l_sFichier)) l_sHeading += l_sFichier;
    if (!l_bPreparation) AddLine(l_sHeading);
    if (PlayText(111, l_sText) && !l_sText.empty()) AddLine(Cell(l_oExpander, l_sText));
    std::string l_sJoined;
    if (PlayText(112, l_sText) && !l_sText.empty()) l_sJoined = Cell(l_oExpander, l_sText);
    if (PlayText(113, l_sText) && !l_sText.empty()) {
        if (!l_sJoined.empty()) l_sJoined += ", ";
        l_sJoined += Cell(l_oExpander, l_sText);
    }
    if (!l_sJoined.empty()) AddLine(l_sJoined);
    if (!l_sQuestion.empty()) AddLine(Cell(l_oExpander, l_sQuestion));
    PrintKeyLine();
    AddSeparator();
}

// --- Coding and download ---

void CTracePrinter::PrintSaisieCodesPR() {
    // What the technician saw, in its order: the question whether the tool's Internet link is
    // there, with its answer, then the VIN entry and the key that left it. An element that does
    // not tell what showed prints both, the entry's key being unknown.
    std::string l_sQuestion, l_sSaisie;
    const bool l_bTold = PlayText(kChampSaisieVinMontree, l_sSaisie) && !l_sSaisie.empty();
    PlayText(kChampQuestionConnexion, l_sQuestion);
    if (!l_bTold || l_sQuestion == "1") PrintLabelYesNo(65, 111382, 14053, 473);
    if (!l_bTold || l_sSaisie == "1") {
        PrintLabelText(3, 90836);
        PrintLabelValue(95, 112741);
        if (m_iDetail == 1) PrintLabelValue(7, 2870);
    }
    // The key of the entry, or the one that left the question (F1, F7) when no entry followed.
    const int l_iKey = PlayFieldInt(5);
    if (l_sSaisie == "1" || l_iKey == Key::_PREV || l_iKey == Key::_RESTART) PrintKeyLine();
    AddSeparator();
}

void CTracePrinter::PrintAccesInternet() {
    // The download without network reaches no service and shows nothing: the download's launch
    // that follows tells it.
    if (PlayFieldInt(64) == 5) return;
    AddHeading(111382, '.');
    PrintAccessKindLine(64, kPhraseOperation);
    PrintLabelYesNo(73, 4551, 46485, 90592);
    PrintLabelValue(74, 57094);
    if (m_iDetail == 1) {
        const int k = PlayFieldInt(64);
        auto l_In = [k](std::initializer_list<int> p_Kinds) {
            return std::find(p_Kinds.begin(), p_Kinds.end(), k) != p_Kinds.end();
        };
        if (l_In({1, 3, 6, 7, 12, 13, 14, 15, 16, 17})) {
            PrintLabelValue(6, 53956);
            PrintLabelValue(50, 112741);
            PrintLabelValue(12, 83071);
            PrintLabelValue(19, 3237);
        }
        if (k == 3) PrintFileLines();
        if (l_In({8, 9})) PrintLabelYesNo(72, 53965, 106979, 106878);
        if (k == 3) PrintLabelValue(75, 73727);
        // The remote-service values, each under the label of its own markup.
        auto l_Named = [&](const char* p_pszMarkup, const char* p_pszDebug, int p_iField) {
            const std::string l_sLabel = ExpandShared(p_pszMarkup);
            if (DebugStream::IsActive()) Out() << p_pszDebug << l_sLabel << "\n";
            PrintNamedValue(p_iField, l_sLabel);
        };
        if (l_In({12, 13})) {
            l_Named("@P108946-THESAU@\\*SWIL1", "TEXTE SWIL1 : ", 156);
            l_Named("@P108946-THESAU@\\*SWIL2", "TEXTE SWIL2 : ", 157);
            l_Named("@P108946-THESAU@\\*CODE", "TEXTE CODE : ", 158);
        }
        if (l_In({14, 15})) l_Named("@P108946-THESAU@\\*KON", "TEXTE KON : ", 159);
        if (l_In({16, 17})) l_Named("@P108946-THESAU@\\*IDX", "TEXTE IDX : ", 177);
        if (l_In({6, 7})) {
            std::vector<std::string> l_Items;
            PlayFieldList(91, l_Items);
            m_oExpander.clearText();
            m_oExpander.concatCode(110765, Dico());
            m_oExpander.goToLine(1);
            for (const std::string& l_sItem : l_Items) {
                m_oExpander.concatFreeText(l_sItem);
                m_oExpander.goToLine(1);
            }
            AddLine(m_oExpander.getText());
        }
        if (l_In({8, 9})) {
            std::vector<std::string> l_Files, l_Names, l_States;
            PlayFieldList(92, l_Files);
            PlayFieldList(93, l_Names);
            PlayFieldList(94, l_States);
            m_oExpander.clearText();
            for (size_t j = 0; j < l_Names.size(); ++j) {
                m_oExpander << l_Names[j];
                m_oExpander.concatFreeText(":");
                if (ItemAt(l_States, j) == "1") {
                    m_oExpander.concatCodeAndSymbol(62241, '.', Dico());
                    m_oExpander.goToLine(1);
                    m_oExpander.concatFreeText(ItemAt(l_Files, j));
                } else {
                    m_oExpander.concatCodeAndSymbol(53947, '.', Dico());
                }
                m_oExpander.goToLine(1);
            }
            AddLine(m_oExpander.getText());
        }
    }
    AddSeparator();
}

void CTracePrinter::PrintDownloadLaunch() {
    AddHeading(57770, '.');
    PrintLabelYesNo(73, 82531, 46485, 90592);
    if (m_iDetail == 1) {
        PrintLabelValue(13, 83071);
        PrintLabelValue(19, 3237);
        PrintFieldLine(47, [&](const std::string& p_sFunction) {
            m_oExpander.concatFreeText(OwnPhrase(kPhraseOperation, m_pszLanguage, kOperation) + ":");
            m_oExpander.concatFreeText(" " + DownloadFunctionWords(p_sFunction, m_pszLanguage));
        });
        PrintItemList();
    }
    AddSeparator();
}

void CTracePrinter::PrintLancerTchgtCalc() { PrintDownloadLaunch(); }

void CTracePrinter::PrintLancerTchgtCalcFiat() { PrintDownloadLaunch(); }

void CTracePrinter::PrintTchgtCalc() {
    AddHeading(57770, '.');
    PrintLabelYesNo(73, 82531, 46485, 90592);
    if (m_iDetail == 1) {
        PrintLabelValues({{13, 83071L}, {19, 3237L}, {103, 23755L}, {105, 114559L}});
        PrintFileLines();
        PrintItemList();
    }
    AddSeparator();
}

void CTracePrinter::PrintTchgtFileDownload() {
    AddHeading(73727, '.');
    if (m_iDetail == 1) {
        PrintLabelValues({{13, 83071L}, {19, 3237L}});
        PrintFileLines();
    }
    AddSeparator();
}

void CTracePrinter::PrintCalcGetInfoFiat() {
    AddStarHeading(114863, "FIAT", '.');
    if (m_iDetail == 1) {
        PrintLabelValues({{127, 133852L},
                          {128, 133853L},
                          {129, 133854L},
                          {130, 133855L},
                          {131, 133856L},
                          {132, 114910L},
                          {133, 112944L},
                          {134, 133857L},
                          {135, 12583L}});
        PrintItemList();
    }
    AddSeparator();
}

void CTracePrinter::PrintLancerGestComp() {
    AddHeading(68613, '.', "THESAU");
    if (m_iDetail == 1) {
        PrintLabelValue(8, 53956);
        PrintLabelValue(12, 83071);
        PrintLabelValue(19, 3237);
        PrintLabelYesNo(65, 111382, 14053, 473);
        // Fields 77 to 85, then the component names of field 86 that give the rows.
        std::vector<std::string> l_Lists[10];
        for (int f = 77; f <= 86; ++f)
            PlayFieldList(f, l_Lists[f - 77]);
        auto l_Cell = [&](int p_iField, size_t i) -> const std::string& { return ItemAt(l_Lists[p_iField - 77], i); };
        for (size_t i = 0; i < l_Lists[86 - 77].size(); ++i) {
            m_oExpander.clearText();
            m_oExpander.concatCodeAndSymbol(83071, ':', Dico());
            m_oExpander.concatFreeText(l_Cell(86, i));
            m_oExpander.concatFreeText("\t");
            m_oExpander.concatFreeText(l_Cell(84, i));
            m_oExpander.concatFreeText("\t");
            const std::string& l_sState = l_Cell(85, i);
            if (l_sState == "0" || l_sState == "1") {
                m_oExpander.goToLine(1);
                auto l_Value = [&](const char* p_pszName, int p_iField, bool p_bTab) {
                    m_oExpander.concatFreeText(p_pszName);
                    m_oExpander.concatFreeText(":");
                    m_oExpander.concatFreeText(l_Cell(p_iField, i));
                    if (p_bTab) m_oExpander.concatFreeText("\t");
                };
                l_Value("RH", 82, true);
                if (l_Cell(83, i) != "$RS$ABSENT") l_Value("RS", 83, true);
                if (l_Cell(77, i) != "-1") {
                    l_Value("F", 77, true);
                    l_Value("S", 78, true);
                    l_Value("A", 79, true);
                    l_Value("V", 80, true);
                    l_Value("E", 81, false);
                }
                m_oExpander.goToLine(1);
            } else {
                m_oExpander.concatCodeAndSymbol(l_sState == "3" ? 12350 : 46484, '.', Dico());
                m_oExpander.goToLine(1);
            }
            AddLine(m_oExpander.getText());
        }
        PrintItemList();
    }
    AddSeparator();
}

void CTracePrinter::PrintTchgtCalcMultiple() {
    AddHeading(53961, '.');
    if (m_iDetail == 1) {
        std::vector<std::string> l_Ecus, l_Done, l_Failed;
        PlayFieldList(84, l_Ecus);
        PlayFieldList(94, l_Done);
        PlayFieldList(96, l_Failed);
        for (size_t i = 0; i < l_Ecus.size(); ++i) {
            m_oExpander.clearText();
            m_oExpander.concatCodeAndSymbol(83071, ':', Dico());
            m_oExpander.concatFreeText(l_Ecus[i]);
            m_oExpander.concatFreeText("\t");
            const int a = ToInt(ItemAt(l_Done, i));
            const int b = ToInt(ItemAt(l_Failed, i));
            m_oExpander.concatCodeAndSymbol(a == 1 && b == 0 ? 90610 : a == 1 && b == 1 ? 67196 : 53947, '.', Dico());
            m_oExpander.goToLine(1);
            AddLine(m_oExpander.getText());
        }
        PrintItemList();
    }
    AddSeparator();
}

// --- New-vehicle preparation ---

void CTracePrinter::PrintPVNElement(const std::string& p_sHeading, const std::vector<std::pair<int, long>>& p_Lines,
                                    bool p_bKey) {
    AddMarkupHeading(p_sHeading);
    if (m_iDetail == 1) {
        for (const auto& [l_iField, l_lPhrase] : p_Lines)
            PrintLabelValue(l_iField, l_lPhrase);
        if (p_bKey) PrintKeyLine();
    }
    AddSeparator();
}

// A battery's charge state (1 no tester result, 2 good, 3 to be charged, 4 bad) and the
// hydrometer's answer (1 green, 2 black, 3 white, 4 light: the voltage decides), printed as the
// technician read them on the forms; 0 is nothing read, and leaves the line out.
namespace {
long ChargeStatePhrase(int p_iState) {
    switch (p_iState) {
    case 1:
        return 140626;
    case 2:
        return 140623;
    case 3:
        return 140625;
    case 4:
        return 140624;
    default:
        return 0;
    }
}
long HydrometerPhrase(int p_iAnswer) {
    switch (p_iAnswer) {
    case 1:
        return 3139;
    case 2:
        return 3145;
    case 3:
        return 2533;
    case 4:
        return 135886;
    default:
        return 0;
    }
}
} // namespace

void CTracePrinter::PrintLabelChoice(int p_iField, long p_lPhrase, long (*p_pChoice)(int)) {
    std::string l_sText;
    if (!PlayText(p_iField, l_sText) || l_sText == "0") return;
    PrintFieldLine(p_iField, [&](const std::string& p_sText) {
        const bool l_bNumber = p_sText.find_first_not_of("0123456789") == std::string::npos;
        m_oExpander.concatCodeAndSymbol(p_lPhrase, ':', Dico());
        m_oExpander.concatFreeText(" ");
        if (const long l_lChoice = l_bNumber ? p_pChoice(ToInt(p_sText)) : 0)
            m_oExpander.concatCode(l_lChoice, Dico());
        else
            m_oExpander.concatFreeText(p_sText);
    });
}

void CTracePrinter::PrintBatteryLines() {
    PrintLabelChoice(142, 139271, HydrometerPhrase);
    PrintLabelChoice(137, 52190, ChargeStatePhrase);
    PrintLabelValue(138, 135946);
    PrintLabelValue(kChampCodeTesteur, 140627);
}

// A battery test whose screens were recorded after it prints its name alone: its screens print
// what they showed, under their own words. A trace of an earlier version prints the values the
// test recorded.
void CTracePrinter::PrintTestBatterie() {
    AddMarkupHeading("@P139282-THESAU");
    if (m_iDetail == 1 && PlayFieldInt(kChampEcransTest) <= 0) {
        PrintLabelChoice(137, 52190, ChargeStatePhrase);
        PrintLabelValue(138, 135946);
        PrintLabelValue(kChampCodeTesteur, 140627);
        PrintKeyLine();
    }
    AddSeparator();
}

void CTracePrinter::PrintPVNTestBatterie() {
    // Its screens recorded after it, the test prints its name and the vehicle's age that the OPR
    // number gave (the report's page shows it under the same words).
    if (PlayFieldInt(kChampEcransTest) > 0) {
        AddMarkupHeading("@P139282-THESAU");
        if (m_iDetail == 1) PrintLabelValue(139, 83714);
        AddSeparator();
        return;
    }
    AddMarkupHeading("@P48365-THESAU@T : @P139282-THESAU");
    if (m_iDetail == 1) {
        PrintLabelValues({{139, 83714}, {140, 135913}, {141, 135913}});
        PrintBatteryLines();
        PrintKeyLine();
    }
    AddSeparator();
}

// The report a preparation writes, by its mode (1 to 5), as the technician knows it.
void CTracePrinter::PrintPVNMode() {
    std::string l_sText;
    if (!PlayText(143, l_sText) || l_sText.empty()) return;
    const bool l_bNumber = l_sText.find_first_not_of("0123456789") == std::string::npos;
    const int l_iMode = l_bNumber ? ToInt(l_sText) : 0;
    // Mode 0 is no report: nothing to say.
    if (l_bNumber && l_iMode == 0) return;
    const bool l_bKnown = l_iMode >= 1 && l_iMode <= 5;
    const std::string l_sMode =
        l_bKnown ? OwnPhrase(kPhraseModePVN[l_iMode - 1], m_pszLanguage, kModePVN[l_iMode - 1]) : l_sText;
    m_oExpander.clearText();
    m_oExpander.concatCodeAndSymbol(90261, ':', Dico());
    m_oExpander.concatFreeText(" " + l_sMode);
    AddFromExpander();
}

void CTracePrinter::PrintPVNIdentification() {
    AddMarkupHeading("@P48365-THESAU@T : @P298-THESAU");
    if (m_iDetail == 1) {
        PrintPVNMode();
        PrintLabelValues({{145, 82523L},
                          {146, 12583L},
                          {147, 46884L},
                          {6, 53956L},
                          {50, 112741L},
                          {kChampNumeroOPR, 135883L},
                          {148, 76038L},
                          {149, 109995L},
                          {51, 111870L},
                          {150, 130463L},
                          {151, 55331L},
                          {144, kPhraseModeleCR}});
    }
    AddSeparator();
}

void CTracePrinter::PrintPVNDemandeCampagne() {
    PrintPVNElement("@P48365-THESAU@T : @P139261-THESAU", {{152, 19181}}, true);
}

void CTracePrinter::PrintPVNPreparationManuelle() { PrintPVNElement("@P48365-THESAU@T : @P135910-THESAU", {}, true); }

void CTracePrinter::PrintPVNReprise() { PrintPVNElement("@P48365-THESAU@T : @P131201-THESAU", {{153, 83091}}, true); }

void CTracePrinter::PrintPVNReport(const std::string& p_sHeading) {
    if (!p_sHeading.empty()) AddMarkupHeading(p_sHeading);
    if (m_iDetail == 1) {
        // The report's page; its XML file, which no screen shows, is left out.
        const std::string l_sHtml = ExpandShared("@P108946-THESAU@\\*@THTML");
        PrintNamedValue(154, l_sHtml);
        // Each report the list printed, by its line.
        std::vector<std::string> l_Imprimes;
        PlayFieldList(kChampRapportImprime, l_Imprimes);
        for (const std::string& l_sRapport : l_Imprimes) {
            m_oExpander.clearText();
            m_oExpander.concatCodeAndSymbol(84165, ':', Dico());
            m_oExpander.concatFreeText(" " + l_sRapport);
            AddFromExpander();
        }
        PrintKeyLine();
    }
    AddSeparator();
}

void CTracePrinter::PrintPVNGestCR() { PrintPVNReport("@P48365-THESAU@T : @P3181-THESAU"); }

void CTracePrinter::PrintPVNStop() {
    // The report's page, shown at the end, prints under the title it gave itself when the trace
    // holds it: by its phrase, in the trace's language; a title of an earlier version as it stands.
    std::string l_sTitre;
    if (!PlayText(111, l_sTitre) || l_sTitre.empty()) return PrintPVNReport("@P48365-THESAU@T : @P100272-THESAU");
    AddLine(l_sTitre[0] == '$' ? rt::Trim(ExpandMarkup(l_sTitre)) : l_sTitre);
    PrintPVNReport("");
}

void CTracePrinter::PrintPVNDommages() {
    // Headed as the preparation's other steps, each damage code under its own label.
    AddMarkupHeading("@P48365-THESAU@T : @P127878-THESAU");
    std::vector<std::string> l_Codes;
    PlayFieldList(115, l_Codes);
    const std::string l_sLabel = OwnPhrase(kPhraseCodeDommage, m_pszLanguage, "Code dommage");
    for (const std::string& l_sCode : l_Codes)
        AddLine(Pair(l_sLabel, l_sCode));
    PrintItemList();
    PrintKeyLine();
    AddSeparator();
}

void CTracePrinter::PrintPVNTelecodage() {
    // A coding of the new-vehicle preparation records its screen's title and its items; one of a
    // diagnosis road records neither, and is no preparation's.
    std::string l_sTitre, l_sItems;
    const bool l_bPVN = PlayText(122, l_sTitre) || PlayText(118, l_sItems, true);
    m_oExpander.clearText();
    m_oExpander.concatCodeAndSymbol(127141, ' ', Dico());
    if (l_bPVN) m_oExpander.concatFreeText("PVN");
    const std::string l_sHeading = m_oExpander.getText();
    AddLine(l_sHeading);

    std::string l_s123, l_s124, l_s122, l_s125;
    PlayFieldString(123, l_s123);
    PlayFieldString(124, l_s124);
    PlayFieldString(122, l_s122);
    PlayFieldString(125, l_s125);
    auto l_Markup = [&](const std::string& p_sText) { return ExpandShared(p_sText); };
    auto l_Tab = [&] {
        m_oExpander.clearText();
        m_oExpander.addTabulation(1);
        return m_oExpander.getText();
    };
    auto l_Lines = [&](int p_iCount, const std::string& p_sText) {
        m_oExpander.clearText();
        m_oExpander.goToLine(p_iCount);
        m_oExpander << p_sText;
        return m_oExpander.getText();
    };
    AddLine(l_sHeading + l_Markup(l_s122) + l_Tab() + l_Markup(l_s124) + l_Tab() + l_Markup(l_s123) + l_Tab() +
            l_Lines(1, l_s125) + l_Lines(2, ""));

    std::vector<std::string> l_121, l_118, l_119, l_120;
    PlayFieldList(121, l_121);
    PlayFieldList(118, l_118);
    PlayFieldList(119, l_119);
    PlayFieldList(120, l_120);
    auto l_Label = [&](long p_lPhrase, bool p_bStar) {
        m_oExpander.clearText();
        if (p_bStar)
            m_oExpander.concatCodeStarAndSymbol(p_lPhrase, "", ':', Dico());
        else
            m_oExpander.concatCodeAndSymbol(p_lPhrase, ':', Dico());
        return m_oExpander.getText();
    };
    auto l_TabLine = [&] {
        m_oExpander.clearText();
        m_oExpander.addTabulation(1);
        m_oExpander.goToLine(1);
        return m_oExpander.getText();
    };
    for (size_t i = 0; i < l_118.size(); ++i)
        AddLine(l_Label(23755, false) + l_Markup(l_118[i]) + l_TabLine() + l_Label(16566, true) +
                l_Markup(ItemAt(l_119, i)) + l_TabLine() + l_Label(668, true) + l_Markup(ItemAt(l_120, i)) +
                l_TabLine() + l_Label(93661, true) + l_Markup(ItemAt(l_121, i)) + l_TabLine());
    PrintItemList();
    AddSeparator();
}

// --- ECU information of the MMC, application functions and the PVN global test ---

void CTracePrinter::PrintMMCInfo(const std::vector<std::pair<std::string, int>>& p_Rows) {
    AddMarkupHeading("@P114863-THESAU");
    if (m_iDetail == 1)
        for (const auto& [l_sMarkup, l_iField] : p_Rows)
            PrintNamedValue(l_iField, ExpandShared(l_sMarkup));
    AddSeparator();
}

// The label of an MMC ECU's part number, in the print language.
std::string CTracePrinter::PartNumberLabel() const {
    return "@T" + OwnPhrase(kPhrasePartNumber, m_pszLanguage, "Numéro de pièce");
}

void CTracePrinter::PrintCalcGetInfoMMC() {
    std::vector<std::pair<std::string, int>> l_Rows = {
        {PartNumberLabel(), 160}, {"@P139218-THESAU", 161}, {"@P139217-THESAU", 162}, {"@P109186-THESAU@\\*", 163},
        {"@P53958-THESAU", 164},  {"@P124808-THESAU", 165}, {"@P125913-THESAU", 105}, {"@P121673-THESAU", 104},
        {"@P136950-THESAU", 166}, {"@P136951-THESAU", 167}, {"@P119614-THESAU", 168}, {"@P106096-THESAU", 169},
        {"@P137397-THESAU", 170}, {"@P137398-THESAU", 171}, {"@P137399-THESAU", 172},
    };
    // The last label is a phrase whose '*' takes the text of another phrase.
    const std::string l_sInner = ExpandShared("@P93098-THESAU");
    m_oExpander.clearText();
    m_oExpander << "@P56930-THESAU";
    m_oExpander.replaceStar(l_sInner);
    const std::string l_sLast = m_oExpander.getRawData();
    l_Rows.emplace_back(l_sLast, 173);
    PrintMMCInfo(l_Rows);
}

void CTracePrinter::PrintGetRefHardSoftMMC() {
    PrintMMCInfo(
        {{"@P112741-THESAU@\\*", 50}, {PartNumberLabel(), 160}, {"@P121673-THESAU", 104}, {"@P125913-THESAU", 105}});
}

void CTracePrinter::PrintExecFuncAppli(int p_iKind) {
    CSentenceExpander l_oExpander;
    if (p_iKind == 1 || p_iKind == 2) {
        l_oExpander << (p_iKind == 1 ? "@P16976-THESAU@\\*@T:@\\+@P127031-THESAU"
                                     : "@P16976-THESAU@\\*@T:@\\+@P57100-THESAU");
        AddLine(l_oExpander.getText());
    }
    std::string l_sText, l_sLine;
    if (p_iKind == 3 && PlayText(180, l_sText) && !l_sText.empty()) {
        FormatLabelLine(127017, m_pszLanguage, l_sText, l_sLine);
        AddLine(l_sLine);
    }
    if (PlayText(12, l_sText) && !l_sText.empty()) {
        FormatLabelLine(83071, m_pszLanguage, l_sText, l_sLine);
        AddLine(l_sLine);
    }
    for (const auto& [l_iField, l_pszMarkup] :
         {std::pair{181, "@P2601-THESAU@\\*@T:@\\+@T"}, {182, "@P82531-THESAU@\\*@T:@\\+@T"}}) {
        if (!PlayText(l_iField, l_sText) || l_sText.empty()) continue;
        l_oExpander.clearText();
        l_oExpander << l_pszMarkup;
        l_oExpander << l_sText;
        AddLine(l_oExpander.getText());
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintExecFuncAppli1() { PrintExecFuncAppli(1); }

void CTracePrinter::PrintExecFuncAppli2() { PrintExecFuncAppli(2); }

void CTracePrinter::PrintExecFuncAppli3() { PrintExecFuncAppli(3); }

void CTracePrinter::PrintTestGlobalPVN() {
    std::string l_sNames;
    if (m_iDetail && PlayText(12, l_sNames, true)) {
        std::vector<std::string> l_Names, l_States;
        PlayFieldList(12, l_Names);
        PlayFieldList(183, l_States);
        const size_t n = Rows({&l_Names, &l_States});
        const std::string l_sTitle = strip_etoiles_and_capitalize(110772L);
        AddLine(m_iRTLMode ? " : " + l_sTitle : l_sTitle + " : ");
        for (size_t i = 0; i < n; ++i) {
            const std::string& l_sName = ItemAt(l_Names, i);
            const std::string l_sState =
                ItemAt(l_States, i).empty() ? std::string() : ExpandShared(ItemAt(l_States, i));
            // A family without a status prints alone.
            if (l_sState.empty())
                AddLine(Indented(l_sName));
            else
                AddLine(m_iRTLMode ? l_sState + " : " + l_sName + "    " : "    " + l_sName + " : " + l_sState);
        }
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

// A procedure that the program's end cut, a write to the vehicle that did not end in its time: said
// in the trace's language when it was recorded, and printed in both prints. Other context records
// are the program's own.
void CTracePrinter::PrintContexte() {
    std::string l_sType, l_sText;
    if (!PlayText(TR_CONTEXTE_TYPE, l_sType) || !PlayText(TR_CONTEXTE_TEXTE, l_sText) || l_sText.empty()) return;
    if (l_sType != "PROCEDURE_INTERROMPUE" && l_sType != "ECRITURE_INACHEVEE") return;
    RendreJournal();
    AddLine(l_sText);
    AddSeparator();
}
