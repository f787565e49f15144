// The element printers of the trace printer (elements 100 to 140) and the printers of the
// new-vehicle preparation cards (types 19 and 20).
#include "assist/CTracePrinter.h"

#include "cards/JDD_Data.h"
#include "dispatch/CTraceManager.h"
#include "forms/globaldata.h"
#include "managers/LireFichierJDD.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "tracelib/tracelib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns the fields recorded for one trace item into print lines: a heading or labelled values
// first, then, depending on the detail setting, further fields, the item list and the key line,
// with a separator closing the block. Fields are read by number from the current item, as single
// texts or as parallel lists whose entries belong together by index. Much of the text is built in
// one shared expander, m_oExpander, which must be cleared before a new piece is started. Printers
// with the same layout pass a table of fields and phrases to a common method.
DebugStream& Out() { return DebugStream::acqFlux("CTracePrinter"); }

constexpr unsigned kFlagBold = 1;
// Marks an element that carries no text of its own; the text file output turns it into the ruled
// line between two blocks.
constexpr unsigned kFlagSeparator = 16;

// Text that does not start with a number, the empty text included, gives 0, so a missing list
// entry fetched through ItemAt counts as 0.
int ToInt(const std::string& p_sText) { return static_cast<int>(std::strtol(p_sText.c_str(), nullptr, 10)); }

// Parallel lists in a trace may differ in length, so an index past the end yields an empty text
// instead of an invalid access. The result is a reference into the list, or to a static empty
// string, and must not outlive the list.
const std::string& ItemAt(const std::vector<std::string>& p_List, size_t p_iIndex) {
    static const std::string kEmpty;
    return p_iIndex < p_List.size() ? p_List[p_iIndex] : kEmpty;
}

// A mileage of the fault journal: "---" when unknown, else the template with its first '*'
// replaced by the number.
std::string Mileage(uint32_t p_uKm, const std::string& p_sTemplate) {
    // The unknown value is tested before formatting, otherwise the marker number itself would be
    // printed as a distance. With a template "* km", 1200 gives "1200 km".
    if (p_uKm == JDD_Data::kKmInconnu) return "---";
    return ReplaceFirstStar(p_sTemplate, std::to_string(p_uKm));
}

// A cell of a screen record: markup when it begins with '@', else printed as it is.
std::string Cell(CSentenceExpander& p_oExpander, const std::string& p_sText) {
    // The empty test must stay first: it also covers an absent field or a short list, and such a
    // cell simply prints as nothing.
    if (p_sText.empty() || p_sText[0] != '@') return p_sText;
    // Callers reuse one expander for several cells and << appends, so without this the text of the
    // previous cell would be repeated in front of this one.
    p_oExpander.clearText();
    p_oExpander << p_sText;
    return p_oExpander.getText();
}

} // namespace

// --- Shared pieces ---

void CTracePrinter::AddFieldLabelLine(long p_lPhrase, int p_iField) {
    std::string l_sText;
    // An empty value is treated like an absent field, so no label is left standing without a
    // value.
    if (PlayText(p_iField, l_sText) && !l_sText.empty()) AddLabelLine(p_lPhrase, l_sText);
}

// Passing no dictionary selects the print language, or "THESAU" when no language is set. A caller
// names a dictionary itself when the heading must not follow the print language.
void CTracePrinter::AddHeading(long p_lPhrase, char p_cSymbol, const char* p_pszDico) {
    m_oExpander.clearText();
    m_oExpander.concatCodeAndSymbol(p_lPhrase, p_cSymbol, p_pszDico ? p_pszDico : Dico());
    std::string l_sText;
    m_oExpander >> l_sText;
    AddLine(l_sText);
}

// Works like AddHeading, but p_sStar is given for the '*' of the phrase; the same phrase 114863
// thus serves with an empty text in one printer and with "FIAT" in another.
void CTracePrinter::AddStarHeading(long p_lPhrase, const std::string& p_sStar, char p_cSymbol) {
    m_oExpander.clearText();
    m_oExpander.concatCodeStarAndSymbol(p_lPhrase, p_sStar, p_cSymbol, Dico());
    std::string l_sText;
    m_oExpander >> l_sText;
    AddLine(l_sText);
}

// Whatever m_oExpander held is lost, so this must not be called while a line is still being built
// in it. The result is returned as a separate string and survives later use of the expander.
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
    // With p_bDetailOnly and no details, the method leaves before the separator too, so the
    // element leaves no trace in the output rather than an empty block.
    if (p_bDetailOnly && !m_iDetail) return;
    // The pairs here are phrase first, then field, the reverse of the tables passed to
    // PrintLabelValue and PrintPVNElement. Swapping them would still compile, since both are
    // integers.
    for (const auto& [l_lPhrase, l_iField] : p_Lines)
        AddFieldLabelLine(l_lPhrase, l_iField);
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

// Reads as: label 83071 with field 12, label 3237 with field 19, label 3269 with field 20. The
// final true drops the whole block when details are off.
void CTracePrinter::PrintLectureZI() { PrintZoneLines({{83071, 12}, {3237, 19}, {3269, 20}}, true); }

void CTracePrinter::PrintLectureZiFlash() { PrintZoneLines({{83071, 12}, {82531, 26}}, true); }

// The final false keeps the labelled lines and the separator even without details; the item list
// still depends on them.
void CTracePrinter::PrintEffDef() { PrintZoneLines({{83071, 12}, {82531, 27}}, false); }

void CTracePrinter::PrintTestAct() { PrintZoneLines({{83071, 12}, {3237, 19}, {2869, 29}, {82531, 30}}, false); }

void CTracePrinter::PrintElement105() { PrintZoneLines({{83071, 12}, {3237, 19}, {16566, 31}}, false); }

void CTracePrinter::PrintLectureDef() {
    AddFieldLabelLine(83071, 12);
    std::string l_sCount;
    PlayText(21, l_sCount);
    // The order of this table fixes the meaning of the index in l_Lists and must match kLabels
    // below: entry 0, field 18, prints under 2870, entry 1, field 23, under 265, and so on.
    static const int kLists[6] = {18, 23, 116, 103, 25, 117};
    std::vector<std::string> l_Lists[6];
    // The fault table is printed only if the six fields are present in the item. The raw reads
    // below merely test for presence; the lists are split afterwards.
    bool l_bAll = true;
    std::string l_sRaw;
    for (int f : kLists)
        if (!PlayText(f, l_sRaw, true)) l_bAll = false;
    size_t l_iFaults = 0;
    if (l_bAll) {
        for (int i = 0; i < 6; ++i)
            PlayFieldList(kLists[i], l_Lists[i]);
        // The shortest list sets the number of faults, which is what makes the direct indexing in
        // the print loop valid. List sizes 3, 3, 2, 3, 3, 3 give two printed faults.
        l_iFaults = l_Lists[0].size();
        for (const auto& l_List : l_Lists)
            l_iFaults = std::min(l_iFaults, l_List.size());
    }
    // A count of one whose only entry is the no-fault entry reads as no fault.
    const bool l_bNoFault =
        !l_sCount.empty() && l_sCount[0] == '1' && ItemAt(l_Lists[0], 0) == "00" && ItemAt(l_Lists[1], 0) == "Z";
    // The count line then shows 0 instead of 1, and the fault table below is skipped. When the
    // lists were not read, ItemAt gives empty texts, the no-fault test fails and the recorded
    // count stays as it is.
    if (l_bNoFault) l_sCount[0] = '0';
    if (!l_sCount.empty()) AddLabelLine(68773, l_sCount);
    if (m_iDetail && l_bAll && !l_bNoFault) {
        // A label with no value serves as the title of the fault table.
        AddLabelLine(2617, "");
        static const long kLabels[6] = {2870, 265, 2870, 23755, 83833, 127858};
        for (size_t i = 0; i < l_iFaults; ++i)
            for (int j = 0; j < 6; ++j)
                AddLabelLine(kLabels[j], l_Lists[j][i]);
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintJDD() {
    Out() << "CTracePrinter::PrintJDD\n";
    std::string l_sName;
    if (PlayText(32, l_sName) && !l_sName.empty()) {
        if (DebugStream::IsActive()) Out() << "l_Data : " << l_sName << "\n";
        // The name comes from the trace: it may only name a file of the traces' folder.
        std::string l_sPath;
        // The path is used only if this succeeds; otherwise no file is opened and the element
        // keeps just its item list and separator.
        const bool l_bSafe = rt::SafeAppend(l_sPath, GetTracePath(), l_sName);
        if (DebugStream::IsActive()) Out() << "l_File : " << l_sPath << "\n";
        // The file is opened here only to find out whether it can be read. It is closed again
        // before LireFichierJDD, which is given the path and not this handle.
        std::FILE* l_pFile = l_bSafe ? rt::OpenFile(l_sPath, "rb") : nullptr;
        if (l_pFile) {
            Out() << "Fichier ouvert !!!\n";
            std::fclose(l_pFile);
            JDD_Data l_oJournal;
            LireFichierJDD(l_sPath.c_str(), &l_oJournal, m_sVehicle);
            // Fetched once, since the total and the mileages of the fault blocks are formatted
            // with the same template.
            const std::string l_sTemplate = Phrase(24901);
            AddLabelLine(109741, Mileage(l_oJournal.m_kmtotal, l_sTemplate));
            AddLabelLine(100139, Phrase(l_oJournal.m_jddplein != 0 ? 473 : 14053));
            // The stored number of faults may exceed the records actually held, so the smaller of
            // the two bounds the loop and the look at the next record.
            const size_t l_iCount = std::min<size_t>(l_oJournal.m_nbdefauts, l_oJournal.m_pDefauts.size());
            // There is no increment in the loop header because the step depends on the record: it
            // is 2 when the record pairs with the next one, else 1.
            for (size_t l = 0; l < l_iCount;) {
                const JDD_Defaut& l_oRecord = l_oJournal.m_pDefauts[l];
                AddLine(l_oRecord.m_textes + "\n");
                // Null on the last record, which therefore cannot form a pair; the pair test
                // checks this before reading the next record.
                const JDD_Defaut* l_pNext = l + 1 < l_iCount ? &l_oJournal.m_pDefauts[l + 1] : nullptr;
                // An appearance followed by the disappearance of the same fault makes one block.
                const bool l_bPair = l_oRecord.m_apparition != 0 && l_pNext &&
                                     rt::EqualNoCase(l_oRecord.m_codedef, l_pNext->m_codedef) &&
                                     l_pNext->m_apparition == 0;
                AddLabelLine(109742, Mileage(l_oRecord.m_kmapparition, l_sTemplate));
                // The second mileage comes from the disappearance record, so it exists only for a
                // pair; a record standing alone shows "---".
                AddLabelLine(109743, l_bPair ? Mileage(l_pNext->m_kmapparition, l_sTemplate) : "---");
                AddLabelLine(29483, Phrase(l_bPair ? 10069 : 8921));
                // A pair consumes both records, or the disappearance would be printed again as a
                // block of its own. For A appearing, A disappearing, B appearing, C appearing, the
                // index goes 0, 2, 3 and three blocks are printed.
                l += l_bPair ? 2 : 1;
            }
        }
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}

void CTracePrinter::PrintVariableAssociee() {
    AddFieldLabelLine(2617, 33);
    std::string l_sRaw;
    // The raw read only tells whether field 4 is present; the items come from the list read that
    // follows. They print with or without details, unlike the item list at the end.
    if (PlayText(4, l_sRaw, true)) {
        std::vector<std::string> l_Items;
        PlayFieldList(4, l_Items);
        // A local expander is used, so the loop leaves the content of the shared one untouched.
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
    // Both fields must be present, labels in 60 and values in 61; if either is missing, no row is
    // printed.
    if (PlayText(60, l_sRaw, true) && PlayText(61, l_sRaw, true)) {
        std::vector<std::string> l_Labels, l_Values;
        PlayFieldList(60, l_Labels);
        PlayFieldList(61, l_Values);
        const size_t n = l_Labels.size();
        // Entry 0 of the labels is the title of the screen, not a row. It is shown only with
        // details, and only if at least one row follows it.
        if (n > 1 && m_iDetail) AddLine(l_Labels[0]);
        // Rows start at 1 to skip the title. An entry with an empty label is dropped with its
        // value, while a label whose value is missing prints alone. Label and value are joined
        // without a separator, so any spacing must be in the recorded texts.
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
    // Stays 1 when the three fields are not all present, in which case the block is reduced to its
    // separator. It is cleared only by a row with no value.
    int l_bPrintable = 1;
    std::string l_sRaw;
    if (PlayText(57, l_sRaw, true) && PlayText(56, l_sRaw, true) && PlayText(59, l_sRaw, true)) {
        std::vector<std::string> l_First, l_Second, l_Third;
        PlayFieldList(57, l_First);
        PlayFieldList(56, l_Second);
        PlayFieldList(59, l_Third);
        const size_t n = l_First.size();
        // One row without a value, or a value list shorter than the labels, withdraws the whole
        // screen, title included. This is settled before anything is added, so no half-printed
        // table can remain.
        for (size_t i = 0; i < n; ++i)
            if (ItemAt(l_Second, i).empty()) l_bPrintable = 0;
        if (l_bPrintable) {
            std::string l_sTitle;
            PlayText(58, l_sTitle);
            l_sTitle = Cell(l_oExpander, l_sTitle);
            if (!l_sTitle.empty()) {
                l_oLine.SetTexte(l_sTitle + "\n");
                // The line is added through AddPrintElement, not AddLine, because the title needs
                // the bold flag.
                l_oLine.SetTexteFormatFlag(kFlagBold);
                AddPrintElement(l_oLine);
            }
            for (size_t i = 0; i < n; ++i) {
                // The three texts make one row, so "Speed", "90" and "km/h" give "Speed : 90
                // km/h". The third list may be short, and its cell is then empty.
                l_oLine.SetTexte(Cell(l_oExpander, l_First[i]) + " : " + Cell(l_oExpander, ItemAt(l_Second, i)) + " " +
                                 Cell(l_oExpander, ItemAt(l_Third, i)));
                // The same element object is reused for title and rows, so the flag must be reset
                // or the rows would inherit the bold of the title.
                l_oLine.SetTexteFormatFlag(0);
                AddPrintElement(l_oLine);
            }
        }
    }
    // PrintItemList runs only with details. If it reports that it printed something, the separator
    // is needed again even though the table was withdrawn.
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
    // The test is for exactly 1, whereas the zone and fault printers accept any nonzero detail
    // value. A value of 2 would print item lists there but none of these fields here.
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
    // The label text of field 3 stands in when field 4 gives no items, so the two are not printed
    // together.
    if (l_Items.empty()) PrintLabelText(3, 21128);
    PrintKeyLine();
    AddSeparator();
}

void CTracePrinter::PrintTelecodageConfig() {
    AddHeading(109709, '.');
    PrintKeyLine();
    AddSeparator();
}

void CTracePrinter::PrintCalcGetInfo() {
    // The empty text is given for the '*' of phrase 114863, which the Fiat counterpart fills with
    // a name.
    AddStarHeading(114863, "", '.');
    if (m_iDetail == 1) {
        // These pairs are field first, then phrase. The first entry spells out std::pair so that
        // the type of the braced list can be deduced; the L suffix on its phrase makes that type
        // int and long.
        for (const auto& [l_iField, l_lPhrase] :
             {std::pair{66, 105955L}, {67, 9387L}, {68, 10940L}, {69, 21924L}, {70, 109183L}, {101, 109186L}})
            PrintLabelValue(l_iField, l_lPhrase);
        PrintItemList();
    }
    AddSeparator();
}

void CTracePrinter::PrintChoixPays() {
    AddHeading(48365, '.');
    if (m_iDetail == 1) {
        PrintLabelValue(110, 40149);
        PrintItemList();
    }
    AddSeparator();
}

void CTracePrinter::PrintHTMLFile() {
    CSentenceExpander l_oExpander;
    l_oExpander.setTextFormat(2);
    // The heading is taken from "THESAU" whatever the print language is, since the dictionary is
    // named here and not obtained from Dico().
    l_oExpander.concatCodeStarAndSymbol(21128, "HTML", ':', "THESAU");
    // The heading is copied out of the expander now, because the Cell calls below clear it.
    std::string l_sHeading = l_oExpander.getText();
    std::string l_sText;
    // Details only extend the heading with field 114; the remaining lines of this block do not
    // depend on them.
    if (m_iDetail && PlayText(114, l_sText)) l_sHeading += l_sText;
    AddLine(l_sHeading);
    if (PlayText(111, l_sText) && !l_sText.empty()) AddLine(Cell(l_oExpander, l_sText));
    // Fields 112 and 113 share one line. "a" and "b" give "a, b", and "b" alone gives "b": the
    // comma is added only if the first field expanded to some text.
    std::string l_sJoined;
    if (PlayText(112, l_sText) && !l_sText.empty()) l_sJoined = Cell(l_oExpander, l_sText);
    if (PlayText(113, l_sText) && !l_sText.empty()) {
        if (!l_sJoined.empty()) l_sJoined += ", ";
        l_sJoined += Cell(l_oExpander, l_sText);
    }
    if (!l_sJoined.empty()) AddLine(l_sJoined);
    PrintKeyLine();
    AddSeparator();
}

// --- Coding and download ---

void CTracePrinter::PrintSaisieCodesPR() {
    PrintLabelText(3, 90836);
    PrintLabelValue(95, 112741);
    // Field 7 is the one line of this block that depends on details.
    if (m_iDetail == 1) PrintLabelValue(7, 2870);
    PrintLabelYesNo(65, 111382, 14053, 473);
    PrintLabelYesNo(62, 38942, 61112, 9644);
    AddSeparator();
}

void CTracePrinter::PrintAccesInternet() {
    AddHeading(111382, ':');
    PrintAccessKindLine(64, 2601);
    PrintLabelYesNo(73, 4551, 46485, 90592);
    PrintLabelValue(74, 57094);
    if (m_iDetail == 1) {
        // Field 64 holds the kind of access, and the blocks below are chosen by it. A kind can
        // match several: 12 prints fields 6, 50, 12 and 19, then 156, 157 and 158, while 8 skips
        // the first group and prints field 72 and the file list.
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
        if (k == 3)
            for (const auto& [l_iField, l_lPhrase] :
                 {std::pair{66, 105955L}, {67, 9387L}, {68, 10940L}, {69, 21924L}, {70, 109183L}})
                PrintLabelValue(l_iField, l_lPhrase);
        if (l_In({8, 9})) PrintLabelYesNo(72, 53965, 106979, 106878);
        if (k == 3) PrintLabelValue(75, 73727);
        // The remote-service values, each under the label of its own markup.
        auto l_Named = [&](const char* p_pszMarkup, const char* p_pszDebug, int p_iField) {
            // The label is expanded into its own string first, so it no longer depends on the
            // shared expander when the value is printed.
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
            // The phrase and the items are gathered in the expander and added as one print
            // element; goToLine puts each item on its own line.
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
            // Three parallel lists: field 93 gives the names and the number of rows, 94 the state
            // of each, 92 the file. The latter two may be shorter than the names.
            std::vector<std::string> l_Files, l_Names, l_States;
            PlayFieldList(92, l_Files);
            PlayFieldList(93, l_Names);
            PlayFieldList(94, l_States);
            // Cleared once before the loop, not inside it, because the rows accumulate into a
            // single print element.
            m_oExpander.clearText();
            for (size_t j = 0; j < l_Names.size(); ++j) {
                m_oExpander << l_Names[j];
                m_oExpander.concatFreeText(":");
                // Only "1" counts as done and shows the file below the name; a missing state takes
                // the other phrase. Names X and Y with states "1" and file f1 give X with 62241
                // and f1, then Y with 53947 and no file.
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
        // Label 83071 takes its value from field 13 in the download printers, where the printers
        // for exchanges with the vehicle use field 12.
        PrintLabelValue(13, 83071);
        PrintLabelValue(19, 3237);
        PrintLabelValue(47, 2601);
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
        // The table order is the print order. Compared with the launch element, field 47 is
        // absent, and fields 103, 105 and 66 to 70 are added.
        for (const auto& [l_iField, l_lPhrase] : {std::pair{13, 83071L},
                                                  {19, 3237L},
                                                  {103, 23755L},
                                                  {105, 114559L},
                                                  {66, 105955L},
                                                  {67, 9387L},
                                                  {68, 10940L},
                                                  {69, 21924L},
                                                  {70, 109183L}})
            PrintLabelValue(l_iField, l_lPhrase);
        PrintItemList();
    }
    AddSeparator();
}

void CTracePrinter::PrintTchgtFileDownload() {
    AddHeading(73727, '.');
    // Details add only these labelled fields; unlike PrintTchgtCalc, this block has no item list.
    if (m_iDetail == 1)
        for (const auto& [l_iField, l_lPhrase] : {std::pair{13, 83071L},
                                                  {19, 3237L},
                                                  {66, 105955L},
                                                  {67, 9387L},
                                                  {68, 10940L},
                                                  {69, 21924L},
                                                  {70, 109183L}})
            PrintLabelValue(l_iField, l_lPhrase);
    AddSeparator();
}

void CTracePrinter::PrintCalcGetInfoFiat() {
    AddStarHeading(114863, "FIAT", '.');
    if (m_iDetail == 1) {
        for (const auto& [l_iField, l_lPhrase] : {std::pair{127, 133852L},
                                                  {128, 133853L},
                                                  {129, 133854L},
                                                  {130, 133855L},
                                                  {131, 133856L},
                                                  {132, 114910L},
                                                  {133, 112944L},
                                                  {134, 133857L},
                                                  {135, 12583L}})
            PrintLabelValue(l_iField, l_lPhrase);
        PrintItemList();
    }
    AddSeparator();
}

void CTracePrinter::PrintLancerGestComp() {
    // The heading names "THESAU" itself, while the rows below use Dico() and so follow the print
    // language.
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
        // Lets the code below use field numbers instead of list positions: field 84 is l_Lists[7].
        // It returns a reference that stays valid because l_Lists is not changed after loading. A
        // field outside 77 to 86 must not be passed.
        auto l_Cell = [&](int p_iField, size_t i) -> const std::string& { return ItemAt(l_Lists[p_iField - 77], i); };
        // Field 86 decides the number of rows; columns that are shorter print as empty texts.
        for (size_t i = 0; i < l_Lists[86 - 77].size(); ++i) {
            m_oExpander.clearText();
            m_oExpander.concatCodeAndSymbol(83071, ':', Dico());
            m_oExpander.concatFreeText(l_Cell(86, i));
            m_oExpander.concatFreeText("\t");
            m_oExpander.concatFreeText(l_Cell(84, i));
            m_oExpander.concatFreeText("\t");
            const std::string& l_sState = l_Cell(85, i);
            // States "0" and "1" show the identification values. Any other state, a missing one
            // included, replaces them with a phrase: 12350 for "3", else 46484.
            if (l_sState == "0" || l_sState == "1") {
                m_oExpander.goToLine(1);
                auto l_Value = [&](const char* p_pszName, int p_iField, bool p_bTab) {
                    m_oExpander.concatFreeText(p_pszName);
                    m_oExpander.concatFreeText(":");
                    m_oExpander.concatFreeText(l_Cell(p_iField, i));
                    if (p_bTab) m_oExpander.concatFreeText("\t");
                };
                l_Value("RH", 82, true);
                // The value "$RS$ABSENT" is a marker in the trace and not a number to show, so the
                // RS part is left out.
                if (l_Cell(83, i) != "$RS$ABSENT") l_Value("RS", 83, true);
                // "-1" in field 77 drops the whole group F, S, A, V, E. With 82 at "5", 83 at
                // "$RS$ABSENT" and 77 at "-1", the line is just "RH:5" and a tab. An empty field
                // 77 is not "-1", so the group would print with that value blank.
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
            // A missing entry counts as 0, so a short list in field 96 reads as no failure.
            const int a = ToInt(ItemAt(l_Done, i));
            const int b = ToInt(ItemAt(l_Failed, i));
            // Values 1 and 0 give 90610, 1 and 1 give 67196. Whenever the first is not 1, the
            // phrase is 53947 whatever the second holds.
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
    // The heading and separator frame the element in both modes; the labelled fields and the key
    // line appear only with details. p_Lines holds field first, then phrase, and may be empty.
    AddMarkupHeading(p_sHeading);
    if (m_iDetail == 1) {
        for (const auto& [l_iField, l_lPhrase] : p_Lines)
            PrintLabelValue(l_iField, l_lPhrase);
        if (p_bKey) PrintKeyLine();
    }
    AddSeparator();
}

void CTracePrinter::PrintTestBatterie() { PrintPVNElement("@P139282-THESAU", {{137, 52190}, {138, 135946}}, true); }

void CTracePrinter::PrintPVNTestBatterie() {
    // The heading markup joins two phrase codes with " : ". In the table, fields 140 and 141 share
    // phrase 135913, so their two lines carry the same label.
    PrintPVNElement("@P48365-THESAU@T : @P139282-THESAU",
                    {{139, 83714}, {140, 135913}, {141, 135913}, {142, 139271}, {137, 52190}, {138, 135946}}, true);
}

void CTracePrinter::PrintPVNIdentification() {
    // The lines print in table order, not in field order, which is why field 144 comes last. The
    // final false leaves out the key line.
    PrintPVNElement("@P48365-THESAU@T : @P298-THESAU",
                    {{143, 90261},
                     {145, 82523},
                     {146, 12583},
                     {147, 46884},
                     {6, 53956},
                     {50, 112741},
                     {148, 76038},
                     {149, 109995},
                     {51, 111870},
                     {150, 130463},
                     {151, 55331},
                     {144, 13752}},
                    false);
}

void CTracePrinter::PrintPVNDemandeCampagne() {
    PrintPVNElement("@P48365-THESAU@T : @P139261-THESAU", {{152, 19181}}, true);
}

void CTracePrinter::PrintPVNPreparationManuelle() { PrintPVNElement("@P48365-THESAU@T : @P135910-THESAU", {}, true); }

void CTracePrinter::PrintPVNReprise() { PrintPVNElement("@P48365-THESAU@T : @P131201-THESAU", {{153, 83091}}, true); }

void CTracePrinter::PrintPVNReport(const std::string& p_sHeading) {
    AddMarkupHeading(p_sHeading);
    if (m_iDetail == 1) {
        // Both labels are expanded to strings before either value is printed, so neither depends
        // on what the expander holds later.
        const std::string l_sHtml = ExpandShared("@P108946-THESAU@\\*@THTML");
        const std::string l_sXml = ExpandShared("@P108946-THESAU@\\*@TXML");
        PrintNamedValue(154, l_sHtml);
        PrintNamedValue(155, l_sXml);
        PrintKeyLine();
    }
    AddSeparator();
}

void CTracePrinter::PrintPVNGestCR() { PrintPVNReport("@P48365-THESAU@T : @P3181-THESAU"); }

void CTracePrinter::PrintPVNStop() { PrintPVNReport("@P48365-THESAU@T : @P100272-THESAU"); }

void CTracePrinter::PrintPVNDommages() {
    AddHeading(48365, '.');
    std::vector<std::string> l_Codes;
    PlayFieldList(115, l_Codes);
    for (const std::string& l_sCode : l_Codes) {
        // Cleared for each code, so that every code becomes a print element of its own instead of
        // piling up in one.
        m_oExpander.clearText();
        m_oExpander.concatCodeAndSymbol(83071, ':', Dico());
        m_oExpander.concatFreeText(l_sCode);
        m_oExpander.concatFreeText("\t");
        m_oExpander.goToLine(1);
        AddLine(m_oExpander.getText());
    }
    // The item list and the key line do not depend on the detail setting here, unlike in the other
    // preparation elements built by PrintPVNElement.
    PrintItemList();
    PrintKeyLine();
    AddSeparator();
}

void CTracePrinter::PrintPVNTelecodage() {
    m_oExpander.clearText();
    m_oExpander.concatCodeAndSymbol(127141, ' ', Dico());
    m_oExpander.concatFreeText("PVN");
    // Kept as a string because it is used twice, alone and at the start of the next line, and the
    // expander is cleared in between.
    const std::string l_sHeading = m_oExpander.getText();
    AddLine(l_sHeading);

    std::string l_s123, l_s124, l_s122, l_s125;
    PlayFieldString(123, l_s123);
    PlayFieldString(124, l_s124);
    PlayFieldString(122, l_s122);
    PlayFieldString(125, l_s125);
    auto l_Markup = [&](const std::string& p_sText) { return ExpandShared(p_sText); };
    // This helper and the ones below share m_oExpander and start by clearing it. That matters
    // because several are called inside one + expression, where the order of the calls is not
    // fixed: none may count on what another left there.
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
    // The fields are laid out as 122, 124, 123, parted by tabs, then 125 on a new line, followed
    // by two line ends.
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
    // Field 118 sets the number of rows. Its value prints under 23755, then 119 under 16566, 120
    // under 668 and 121 under 93661; a value missing from those three leaves its label with
    // nothing after it.
    for (size_t i = 0; i < l_118.size(); ++i)
        AddLine(l_Label(23755, false) + l_Markup(l_118[i]) + l_TabLine() + l_Label(16566, true) +
                l_Markup(ItemAt(l_119, i)) + l_TabLine() + l_Label(668, true) + l_Markup(ItemAt(l_120, i)) +
                l_TabLine() + l_Label(93661, true) + l_Markup(ItemAt(l_121, i)) + l_TabLine());
    PrintItemList();
    AddSeparator();
}

// --- ECU information of the MMC, application functions and the PVN global test ---

void CTracePrinter::PrintMMCInfo(const std::vector<std::pair<std::string, int>>& p_Rows) {
    // Rows hold the label as markup and the field number. The labels are expanded here, one per
    // row, so callers must pass markup and not finished text.
    AddMarkupHeading("@P114863-THESAU");
    if (m_iDetail == 1)
        for (const auto& [l_sMarkup, l_iField] : p_Rows)
            PrintNamedValue(l_iField, ExpandShared(l_sMarkup));
    AddSeparator();
}

void CTracePrinter::PrintCalcGetInfoMMC() {
    std::vector<std::pair<std::string, int>> l_Rows = {
        {"@TPart Number", 160},   {"@P139218-THESAU", 161}, {"@P139217-THESAU", 162}, {"@P109186-THESAU@\\*", 163},
        {"@P53958-THESAU", 164},  {"@P124808-THESAU", 165}, {"@P125913-THESAU", 105}, {"@P121673-THESAU", 104},
        {"@P136950-THESAU", 166}, {"@P136951-THESAU", 167}, {"@P119614-THESAU", 168}, {"@P106096-THESAU", 169},
        {"@P137397-THESAU", 170}, {"@P137398-THESAU", 171}, {"@P137399-THESAU", 172},
    };
    // The last label is a phrase whose '*' takes the text of another phrase.
    const std::string l_sInner = ExpandShared("@P93098-THESAU");
    m_oExpander.clearText();
    m_oExpander << "@P56930-THESAU";
    m_oExpander.replaceStar(l_sInner);
    // The raw form is taken, not the expanded text, because PrintMMCInfo expands every label
    // itself.
    const std::string l_sLast = m_oExpander.getRawData();
    l_Rows.emplace_back(l_sLast, 173);
    PrintMMCInfo(l_Rows);
}

void CTracePrinter::PrintGetRefHardSoftMMC() {
    PrintMMCInfo(
        {{"@P112741-THESAU@\\*", 50}, {"@TPart Number", 160}, {"@P121673-THESAU", 104}, {"@P125913-THESAU", 105}});
}

void CTracePrinter::PrintExecFuncAppli(int p_iKind) {
    CSentenceExpander l_oExpander;
    // Kinds 1 and 2 have a fixed heading and differ only in its second phrase. Kind 3 has none and
    // begins with field 180 instead, if that is filled.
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
        // The expander may still hold the heading of kinds 1 and 2, or the previous field, so it
        // is cleared before the label markup and the value are appended.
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
    // Without details only the separator is left of this element. The raw read just checks that
    // field 12 is present.
    if (m_iDetail && PlayText(12, l_sNames, true)) {
        std::vector<std::string> l_Names, l_States;
        PlayFieldList(12, l_Names);
        PlayFieldList(183, l_States);
        // A name without a state, or a state without a name, is left out: four names and three
        // states give three lines.
        const size_t n = std::min(l_Names.size(), l_States.size());
        const std::string l_sTitle = strip_etoiles_and_capitalize(110772L);
        // Right to left, the separator and the indent change sides. A name N with state S prints
        // as "    N : S" left to right and as "S : N    " right to left, and the title puts its "
        // : " in front.
        AddLine(m_iRTLMode ? " : " + l_sTitle : l_sTitle + " : ");
        for (size_t i = 0; i < n; ++i) {
            const std::string l_sState = ExpandShared(l_States[i]);
            AddLine(m_iRTLMode ? l_sState + " : " + l_Names[i] + "    " : "    " + l_Names[i] + " : " + l_sState);
        }
    }
    if (m_iDetail) PrintItemList();
    AddSeparator();
}
