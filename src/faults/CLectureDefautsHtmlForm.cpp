/*
 * Builds the fault report and drives the window that shows it as an HTML page. For the report,
 * insertDefaults feeds the faults of one ECU into a shared logger and toXml then writes the XML,
 * converts it to HTML and resets the shared state, so it has to come last. For the window,
 * showFaults marks the rows of a loaded page by script and sets the range in which the arrow
 * handlers move the choice. waitForAction turns key presses in a window into the action for the
 * caller.
 */
#include "faults/CLectureDefautsHtmlForm.h"

#include "base/CModeRZ2000.h"
#include "base/CXmlToHtml.h"
#include "base/DebugPrintf.h"
#include "base/HtmlFile.h"
#include "base/LangConverter.h"
#include "cards/CalculoFlaws.h"
#include "cards/LibelleAbsolu.h"
#include "faults/KeyBarTable.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/font.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "win/winsys.h"
#include "xml/DefXmlLogger48.h"

#include <algorithm>
#include <vector>

// Counts the ECUs given to the logger since the last toXml. It is shared by all instances, like
// the logger, and the two are reset together.
int32_t CLectureDefautsHtmlForm::m_iEcuCount = 0;

namespace {

// Codification types whose faults carry no characterisation and are permanent unless told.
bool IsCodeEcuCodification(int codification) { return codification == 6 || codification == 7 || codification == 8; }

// A reference text of the title: the phrase expanded and trimmed.
std::string ReferenceText(const char* coded) { return rt::TrimAll(CSentenceExpander::Expand(coded)); }

// The wiring diagrams are offered except in the independent mode.
bool WiringDiagramsOffered() { return (CFacadeModeRZ2000().WhichMode() & CModeRZ2000::INDEPENDANT) == 0; }

// The page holds no script of its own: the fault chosen and the faults consulted are marked from
// here, on the rows the style sheet names "defaut-<row>".
std::string ChooseRowScript(int row) {
    // The mark is taken off the rows that have it before one row gets it, so at most one row is
    // chosen. The list from querySelectorAll is a fixed snapshot, so removing the class does not
    // disturb the loop. Row numbers start at 0; for a number without a row the old mark goes and
    // no new one appears. The page scrolls only as far as needed to show the row.
    return "(function(n){var c=document.querySelectorAll('tr.choisi');"
           "for(var i=0;i<c.length;i++)c[i].classList.remove('choisi');"
           "var r=document.getElementById('defaut-'+n);"
           "if(r){r.classList.add('choisi');r.scrollIntoView({block:'nearest'});}})(" +
           std::to_string(row) + ")";
}

// Only adds its class, so consulted marks accumulate on the page and do not disturb the chosen
// row.
std::string ConsultedRowScript(int row) {
    return "(function(n){var r=document.getElementById('defaut-'+n);if(r)r.classList.add('consulte');})(" +
           std::to_string(row) + ")";
}

// Shrinks each run of spaces to one, including a run at the start or the end; other white space is
// left alone.
std::string ReduceSpaces(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

// A text of the report as the technician reads it: a label or a unit coded with phrase references
// ("@P8073-THESAU@T.") is written expanded, as the dictionary gives it, so that the report names
// its faults as the diagnosis shows them; a plain text stays as it is.
std::string ReportText(const std::string& coded) {
    // An "@" is what tells a coded text from a plain one.
    return coded.find('@') == std::string::npos ? coded : CSentenceExpander::Expand(coded);
}

// The title as the text it stands for, in UTF-8: the history's texts it holds are converted
// already, its phrases are converted here from the dictionary's code page as those texts were.
std::string ExpandedTitle(DefXmlLogger48& logger, const std::string& coded) {
    const int codePage = LangConverter::getCodePage(Tesk2000Font::GetCharSet());
    return CSentenceExpander::Expand(coded, [&](const std::string& dictionary, long number, std::string& text) {
        // Returning false reports the phrase as not found; a failed conversion below is reported
        // the same way.
        if (!rt::FindPhrase(dictionary, number, text)) return false;
        // Allows four bytes for each byte of the phrase plus a terminator: a 10-byte phrase gets
        // 41.
        std::vector<char> buffer(text.size() * 4 + 1);
        if (!logger.toUtf8(codePage, text, buffer.data(), static_cast<int>(buffer.size()))) return false;
        text = buffer.data();
        return true;
    });
}

// "&", "<" and ">" as the XML text they stand for.
std::string EscapeXmlText(const std::string& text) {
    // Each character is looked at once, so the "&" that starts an inserted entity is not escaped
    // again. Quotes stay as they are, since the text goes between tags and not into an attribute.
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace

CLectureDefautsHtmlForm::CLectureDefautsHtmlForm(TWindow* parent, SetOfKey* keys, const std::string& title,
                                                 const std::string& leftSubtitle, const std::string& rightSubtitle,
                                                 const std::string& help)
    : CHtmlWindow(parent, "", "", "", ""), m_sTitre(title), m_sSSTitreGauche(leftSubtitle),
      m_sSSTitreDroite(rightSubtitle), m_sAide(help) {
    updateKeys(keys);
    setTitre(m_sTitre);
    setSSTitreGauche(m_sSSTitreGauche);
    setSSTitreDroite(m_sSSTitreDroite);
    setAide(m_sAide);
}

CLectureDefautsHtmlForm::~CLectureDefautsHtmlForm() = default;

bool CLectureDefautsHtmlForm::Find(TEventInfo& info) { return CHtmlWindow::Find(info); }

// Call it once the page holds its rows: the scripts look them up by identifier and do nothing for
// a missing one. It also sets the row count and the choice that moveSelection relies on.
void CLectureDefautsHtmlForm::showFaults(const CalculoFlaws& faults) {
    const int count = faults.GetItemsInContainer();
    const CodeDefault* first = count > 0 ? faults[0] : nullptr;
    // A list that starts with the no-fault entry is reported as that entry alone.
    const bool none = first && rt::Equal(first->GetCodeMethode(), "00") && rt::Equal(first->GetCaracterisation(), "Z");
    m_iNbDefauts = none ? 1 : count;
    // A stored index outside the list is brought back into it: 7 among 5 faults gives 4, and -1
    // gives 0. The count is tested first because std::clamp needs a lower bound that does not
    // exceed the upper one.
    m_iSel = m_iNbDefauts > 0 ? std::clamp(faults.GetSelectedIndex(), 0, m_iNbDefauts - 1) : 0;
    for (int i = 0; i < m_iNbDefauts; ++i)
        if (faults[i] && faults[i]->GetGrey()) executeScript(ConsultedRowScript(i), "javascript");
    if (m_iNbDefauts > 0) executeScript(ChooseRowScript(m_iSel), "javascript");
}

// Moves the choice by `rows`, held between the first and the last row. At row 0 a step of -1 gives
// 0 again and no script is run. Before showFaults has set a count there is nothing to move.
void CLectureDefautsHtmlForm::moveSelection(int rows) {
    if (m_iNbDefauts <= 0) return;
    const int chosen = std::clamp(m_iSel + rows, 0, m_iNbDefauts - 1);
    if (chosen == m_iSel) return;
    m_iSel = chosen;
    executeScript(ChooseRowScript(m_iSel), "javascript");
}

void CLectureDefautsHtmlForm::FlecheHauteDownEvent(int) { moveSelection(-1); }

void CLectureDefautsHtmlForm::FlecheBasseDownEvent(int) { moveSelection(1); }

void CLectureDefautsHtmlForm::updateKeys(SetOfKey* keys) {
    // Starts from an empty bar, so that keys of the previous set which the new one lacks do not
    // remain.
    resetKeys();
    // Positions 4 and 7 are F5 and F8, which waitForAction handles. The wiring diagram key carries
    // a condition of its own besides its place in `keys`.
    keybar::PutUp(*this, keys,
                  {{Key::_PREV, keybar::Shows::Prev},
                   {Key::_RESTART, keybar::Shows::Restart},
                   {Key::_JDD, keybar::Shows::FKey, 4, 9},
                   {Key::_ACCESSCHEMA, keybar::Shows::FKey, 8, 8, &WiringDiagramsOffered},
                   {Key::_PRINT, keybar::Shows::FKey, 7, 24}});
}

// Keeps the page's texts in the members as well as showing them, replacing those given to the
// constructor.
void CLectureDefautsHtmlForm::updateHeaders(const CHtmlFile& page) {
    m_sTitre = page.getTitreEcran();
    m_sSSTitreGauche = page.getSSTitre();
    m_sSSTitreDroite = page.getSSTitreDroite();
    m_sAide = page.getTexteEncode();
    setTitre(m_sTitre);
    setSSTitreGauche(m_sSSTitreGauche);
    setSSTitreDroite(m_sSSTitreDroite);
    setAide(m_sAide);
}

// Refreshes the headings and keys for another page in the same window. The row count and the
// choice are not touched; showFaults sets them.
void CLectureDefautsHtmlForm::update(const CHtmlFile& page, SetOfKey* keys) {
    updateHeaders(page);
    updateKeys(keys);
}

Key CLectureDefautsHtmlForm::waitForAction(CHtmlWindow& window) {
    ::SetFocus(window.GetHandle());
    auto life = window.LifeToken();
    // Stays undefined if the wait ends without one of the keys below, so callers must expect that
    // value.
    Key action(Key::_UNDEFINED);
    rt::win::WaitFor how;
    how.label = "CLectureDefautsHtmlForm::waitForAction";
    // The handler returns true to end the wait and false to go on waiting, so a key it does not
    // know is simply passed over.
    window.WaitKey(
        [&](int key) {
            switch (key) {
            case T2K_KEY_ENTER:
                DebugPrintf("CLectureDefautsHtmlForm::waitForAction => hit VK_RETURN\n");
                action = Key(Key::_VALID);
                return true;
            case VK_F1:
                DebugPrintf("CLectureDefautsHtmlForm::waitForAction => hit VK_F1\n");
                action = Key(Key::_PREV);
                return true;
            case VK_F5:
                DebugPrintf("CLectureDefautsHtmlForm::waitForAction => hit VK_F5\n");
                action = Key(Key::_JDD);
                return true;
            case VK_F7:
                window.setKeepFocus(0);
                // A refusal leaves the action undefined and the wait goes on.
                if (window.confirmGetBack()) {
                    DebugPrintf("CLectureDefautsHtmlForm::waitForAction => hit VK_F7\n");
                    action = Key(Key::_RESTART);
                    return true;
                }
                return false;
            case VK_F8: {
                CSentenceExpander expander;
                expander.setTextFormat(2);
                expander.concatCodeAndSymbol(125095, '.');
                expander.goToLine(1);
                expander.concatCodeStarAndSymbol(46843, "F1", '.');
                const std::string twoLines = expander.getText();
                // The same expander builds both texts of the dialog; without this the question
                // would begin with the two lines already taken.
                expander.clearText();
                expander.concatCodeAndSymbol(125094, '?');
                const std::string oneLine = expander.getText();
                const std::string caption = GetDicoPhrase(84165);
                if (OuvreDialogue7(caption.c_str(), oneLine.c_str(), twoLines.c_str(), "printer.bmp", nullptr))
                    window.printHTMLFile();
                // Printing is not an action for the caller, so the wait goes on afterwards. It
                // ends only if the window was destroyed in the meantime, and the action is then
                // still undefined.
                return !*life;
            }
            default:
                return false;
            }
        },
        how);
    return action;
}

void CLectureDefautsHtmlForm::insertDefaults(CalculoFlaws* faults) {
    DefXmlLogger48* logger = DefXmlLogger48::createInstance();
    if (!faults) return;
    if (faults->GetItemsInContainer() == 0) {
        DebugPrintf("CLectureDefautsHtmlForm::insertDefaults, aucun défaut à afficher\n");
        return;
    }
    const CodeDefault* first = (*faults)[0];
    // A list that starts with the no-fault entry adds nothing and is not counted. If no other ECU
    // brings faults, toXml writes the empty entry itself.
    if (first && rt::Equal(first->GetCodeMethode(), "00") && rt::Equal(first->GetCaracterisation(), "Z")) return;

    // Counted only past the early returns, so the number matches the ECUs opened in the logger.
    ++m_iEcuCount;
    const int codification = faults->GetTypeCodification();
    logger->newEcu(faults->GetIdCalculateur(), faults->GetFamilly(), faults->Kind_Of_AccurateType(),
                   getNomTypeCodifDef(codification));
    const std::string source = LibelleSourceDefaut(faults->GetSourceLibelle());
    int total = 0;
    for (int i = 0; i < faults->GetItemsInContainer(); ++i) {
        const CodeDefault* fault = (*faults)[i];
        if (!fault) continue;
        // Only 1 and 2 are passed on; any other value becomes 0.
        const int localisation = fault->GetLocalisation() == 1 ? 1 : (fault->GetLocalisation() == 2 ? 2 : 0);
        // The codification gives the default and a status of 1 or 2 read from the fault overrides
        // it. For codification 7, a status of 0 becomes 1 and a status of 2 stays 2; for
        // codification 3, a status of 0 stays 0.
        int status = IsCodeEcuCodification(codification) ? 1 : 0;
        if (fault->Getstatut() == 1 || fault->Getstatut() == 2) status = fault->Getstatut();
        const std::string characterisation =
            IsCodeEcuCodification(codification) ? std::string() : fault->GetCaracterisation();
        // The logger works on a current fault: newDefault opens it, the method code and the
        // context values are added to it, and storeDefault closes it before the next one. storeEcu
        // does the same for the ECU after the loop.
        logger->newDefault(fault->GetPcode(), localisation, status, ReportText(fault->Getlibelle()), characterisation,
                           LibelleTypeLibelleDefaut(fault->GetTypeLibelle()), source);
        logger->setMethodCode(fault->GetCodeMethode());
        if (fault->IsVariablesAssociees()) {
            const auto& variables = fault->GetVariablesAssociees();
            for (int v = 0; v < variables.GetItemsInContainer(); ++v) {
                const VariableAssociee* va = variables[v];
                if (va) logger->addContext(ReportText(va->GetLibelle()), va->GetValeur(), ReportText(va->GetUnite()));
            }
        }
        logger->storeDefault();
        total += fault->GetTempsExecution();
    }
    logger->storeEcu();
    DebugPrintf("CLectureDefautsHtmlForm::insertDefaults => Temps total d'exécution : %dms\n", total);
}

// Rebuilds the report's title from the menu history. The result is still coded with phrase
// references, which toXml expands, and it is empty when no entry matched one of the three title
// references.
std::string CLectureDefautsHtmlForm::BuildReportTitle() {
    DefXmlLogger48* logger = DefXmlLogger48::createInstance();
    const bool rightToLeft = LEXA_GlobalExternalData::gObj()->getBidi() != 0;
    const std::string refLecture = ReferenceText("@P115898-THESAU@\\*");
    const std::string refGlobal = ReferenceText("@P31610-THESAU@\\*");
    const std::string refFonction = ReferenceText("@P31003-THESAU@\\*");
    const std::string refAutre = ReferenceText("@P45866-THESAU@\\*");
    const std::string refCalculateur = ReduceSpaces(ReferenceText("@P105059-THESAU@\\*"));
    // Left-to-right texts are compared in lower case, on both sides.
    auto same = [rightToLeft](const std::string& text, const std::string& reference) {
        // The history text is already in lower case by the time it is compared, so only the
        // reference is lowered here.
        return text == (rightToLeft ? reference : rt::Lower(reference));
    };

    std::string title;
    const int codePage = LangConverter::getCodePage(Tesk2000Font::GetCharSet());
    for (const FacadeClientHistoric::Entry& element : FacadeClientHistoric().GetListElements()) {
        // Only these three entry types take part in the title.
        if (element.type != 1 && element.type != 2 && element.type != 5) continue;
        if (element.text.empty()) continue;
        // The sentence's closing "." goes, and only that one: it ends a left-to-right text and
        // opens a right-to-left one. A "." inside the text ("1.6") stays.
        std::string text = rt::TrimAll(element.text);
        if (rightToLeft) {
            if (!text.empty() && text.front() == '.') text.erase(0, 1);
        } else {
            if (!text.empty() && text.back() == '.') text.pop_back();
        }
        // Trimmed again because a space may have stood next to the full stop: "Pump ." becomes
        // "Pump " and then "Pump". For a left-to-right language, " Engine 1.6. " ends up as
        // "engine 1.6".
        text = rt::TrimAll(text);
        if (!rightToLeft) text = rt::Lower(text);

        if (same(text, refLecture) || same(text, refAutre)) continue;
        // A match replaces the title built so far, so the last such menu in the history starts the
        // title and what was added before it is dropped.
        if (same(text, refGlobal)) {
            title = "@P31610-THESAU@\\*";
        } else if (same(text, refFonction)) {
            title = "@P31003-THESAU@\\*";
        } else if (same(text, refCalculateur)) {
            title = "@P105059-THESAU@\\*";
        } else if (title.empty()) {
            DebugPrintf("Non géré : %s\n", text.c_str());
        } else {
            char buffer[1024];
            // If the conversion fails, this entry is skipped and the title keeps what it has.
            if (!logger->toUtf8(codePage, text, buffer, sizeof buffer)) {
                DebugPrintf("CLectureDefautsHtmlForm::toXml #ERROR# : UTF8 convertion failed\n");
                continue;
            }
            // The steps are joined by arrows in reading order. After the global test, "Engine."
            // and "Pump." give its phrase => engine => pump; from right to left, each new step
            // goes in front with the arrow reversed.
            if (rightToLeft)
                title = std::string("@T") + buffer + "@\\+@T<=@\\+" + title;
            else
                title += std::string("@\\+@T=>@\\+@T") + buffer;
        }
    }
    return title;
}

void CLectureDefautsHtmlForm::toXml(const std::string& xmlFile, const std::string& htmlFile,
                                    const std::string& untitled) {
    DefXmlLogger48* logger = DefXmlLogger48::createInstance();
    // With no ECU counted, one blank ECU holding a single "00" entry is written, so that the
    // report still has a row.
    if (m_iEcuCount == 0) {
        logger->newEcu(0, "", "", "");
        logger->newDefault("00", 0, 0, "", "", "", "");
        logger->storeDefault();
        logger->storeEcu();
    }
    std::string extra = "   <XML_InfosGenerales>\n"
                        "      <application>RZ2000</application>\n"
                        "      <formatSortie>11</formatSortie>\n"
                        "      <typeFichier>22</typeFichier>\n"
                        "      <version>1.0</version>\n"
                        "   </XML_InfosGenerales>\n";
    // A path whose menus name no test of their own still leaves the report the title of the road
    // that wrote it.
    std::string title = BuildReportTitle();
    // The fallback goes through the same expansion, so it may be coded or plain.
    if (title.empty()) title = untitled;
    // Escaping comes after the expansion, because the phrases themselves may contain the
    // characters to escape. The logger converts those phrases, so this must be done before it is
    // destroyed.
    extra += "   <XML_title>" + EscapeXmlText(ExpandedTitle(*logger, title)) + "</XML_title>";
    logger->toXml(xmlFile, extra);
    // The data is on disk by now. Dropping the logger lets the next report start without these
    // ECUs; `logger` must not be used below this line.
    DefXmlLogger48::destroyInstance();

    {
        CXmlToHtml converter(1, 0);
        converter.setHTMLFile(htmlFile);
        // Reads back the file just written, so it cannot come before the logger's toXml.
        if (converter.convertXMLFile(xmlFile))
            DebugPrintf("CLectureDefautsHtmlForm::toXml #SUCCES# #> Conversion réalisée avec succès\n");
        else
            DebugPrintf("CLectureDefautsHtmlForm::toXml #ERROR# #> Erreur lors de la conversion");
    }
    // Goes with the logger's destruction: a count left over would keep a later report without
    // faults from getting its blank entry.
    m_iEcuCount = 0;
}
