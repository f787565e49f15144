/*
 * Turns the tagged lines of a block into texts, lists, images and menus by moving one shared line
 * index, m_iIndex, forward through the block. Two texts grow side by side: D, which is displayed,
 * and T, the raw record with its $ marks. A paragraph is first copied out of the block, then
 * assembled by a second reader in ParTextual_To_Sheet; lists and list titles read their elements
 * straight from the block. m_iSentence links neighbouring elements: at 0 the next phrase opens a
 * sentence and takes a capital, and a separator sets it to 1. A fault gives up at once, and lines
 * already added to an output stay there.
 */
#include "tree/TreeTextualMethods.h"

#include "base/DebugPrintf.h"
#include "base/Dictionnaire.h"
#include "base/StringTripperParams.h"
#include "cards/FaultText.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "tree/CellContent.h"
#include "tree/MenuOne.h"

#include <memory>
#include <string_view>

namespace {
// Asked again at each use, so the direction follows a change of language between two paragraphs.
int RightToLeft() { return LEXA_GlobalExternalData::gObj()->getBidi(); }

std::string Phrase(TDictionnaire** p_ppDico, long number) {
    // A missing dictionary, at either level of the pointer, gives an empty phrase rather than a
    // fault.
    return p_ppDico && *p_ppDico ? (*p_ppDico)->GetPhrase(number) : std::string();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool OneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// A phrase that ends its sentence itself (a period, a question...) gets no second period.
bool EndsSentence(const std::string& text) {
    // Blanks at the end do not count: "Is it lit? " ends at its question mark. An empty or blank
    // text has no end of its own.
    const size_t last = text.find_last_not_of(' ');
    return last != std::string::npos && OneOf(text[last], ".:!?");
}

// A phrase into the display text of its paragraph, in place: after the text, or before it when
// the language reads from right to left.
void AddToDisplay(std::string& D, const std::string& F, int bidi) {
    if (bidi)
        D.insert(0, F);
    else
        D += F;
}

// The two texts of a paragraph or a list line as the next line of the list.
void AddLine(ListString& p_Out, const std::string& D, const std::string& T) {
    // Display and raw lines are added in pairs, so that one index finds both texts of a line.
    p_Out.StringArray::Add(new std::string(D));
    p_Out.GetRawStrings().Add(T);
}

// The faults that the cards carry read their paragraphs with this reader.
struct FaultTextReaderSetter {
    FaultTextReaderSetter() { SetFaultTextReader(&Tree_Textual_Methods::ParTextual_To_Sheet); }
};

// Its constructor registers the reader during static initialization; no other code here refers to
// the object.
const FaultTextReaderSetter g_FaultTextReaderSetter;

} // namespace

// Every program of the system holds this file, and so the fault texts' reader (src/CMakeLists.txt).
extern "C" void rz_link_tree_fault_texts() {}

void CapitalizeFirstLetter(std::string& text) {
    // The test for an empty text must come first, since the first character is read and written in
    // place.
    if (!text.empty() && !RightToLeft()) text[0] = rt::ToUpper(text[0]);
}

// ---------------------------------------------------------------- paragraphs

int Tree_Textual_Methods::LoadParLines(ListString& p_Out, TDictionnaire** p_ppDico) {
    ParTextual paragraphe;
    // The copy moves this reader past the whole paragraph before its content is looked at, so a
    // faulty element inside still leaves the index after the closing line.
    if (CopyParLines(paragraphe) < 0) return -1;
    return ParTextual_To_Sheet(paragraphe, p_ppDico, p_Out);
}

int Tree_Textual_Methods::LoadParSheet(TFormatSheet& p_Out, TDictionnaire** p_ppDico) {
    const int debut = m_iIndex;
    if (m_pBlock && m_pBlock->LineStartsWith(m_iIndex + 1, "<formattexte")) {
        ++m_iIndex;
        LoadFormatTexte(p_Out);
        // Without its closing line, the format line itself opens the copied paragraph, so that
        // the paragraph's first element is still read.
        if (!Starts("</formattexte")) m_iIndex = debut + 1;
    } else {
        // A format is added in this case too, because LoadMenuItem reads format 0 of the sheet
        // without asking whether there is one.
        p_Out.AddFormat(1, 0, 0, 0, TColor::Black);
    }
    return LoadParLines(p_Out.Lines, p_ppDico);
}

int Tree_Textual_Methods::CopyParLines(SGMLTextMultiLine& p_Out) {
    while (m_iIndex < LineCount()) {
        char* line = m_pBlock->GetLine(m_iIndex);
        // The closing line is copied as well: it is what stops the reading loop of
        // ParTextual_To_Sheet. Without one, the lines copied so far remain in the output.
        p_Out.AddLine(__FILE__, __LINE__, line);
        ++m_iIndex;
        if (StartsWith(line, "</par>")) return 1;
    }
    return -1;
}

int Tree_Textual_Methods::ParTextual_To_Sheet(const SGMLTextMultiLine& p_Paragraphe, TDictionnaire** p_ppDico,
                                              ListString& p_Out) {
    ParTextual paragraphe(p_Paragraphe);
    // A new reader for each paragraph keeps the caller's index untouched and lets no sentence
    // state pass from one paragraph to the next.
    Tree_Textual_Methods lecteur;
    lecteur.SetBlock(&paragraphe);
    std::string T, D;

    DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => Récupération de l'arbre\n");
    DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => arbre récupéré\n");
    lecteur.SetIndex(1);
    while (!lecteur.Starts("</par")) {
        // The end of the block is tested before each element, so a paragraph without its closing
        // line fails here. Both texts are added after the loop, so a failed paragraph adds no
        // line.
        if (lecteur.m_iIndex >= lecteur.LineCount()) return -1;
        DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => LigneCommencePar => Ok\n");
        if (lecteur.LoadParElement(T, D, p_ppDico) == -1) {
            DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => LoadEntityText Failed\n");
            return -1;
        }
        DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => LoadEntityText Ok\n");
    }

    DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => str_raw_tmp = '%s'\n", T.c_str());
    if (RightToLeft()) {
        // Trimming comes first so that D[0] is a real character. The " ." that LoadPhrase puts in
        // front becomes "." and prevents a second period. The text may be empty after trimming,
        // hence the second test.
        if (!D.empty()) D = rt::Trim(D);
        if (!D.empty() && !OneOf(D[0], ".:!?,")) D.insert(0, ".");
    } else {
        // The period ends a sentence that has no end of its own yet.
        const size_t last = D.find_last_not_of(' ');
        // The length is measured before trimming, and texts of one or two characters get no
        // period. "Check the fuse. " from LoadPhrase already has its end, so it is just trimmed to
        // "Check the fuse.".
        if (D.size() > 2 && last != std::string::npos && !OneOf(D[last], ".:!?")) D += ".";
        if (!D.empty()) D = rt::Trim(D);
    }
    // Done after trimming, since a leading blank would take the place of the letter.
    CapitalizeFirstLetter(D);
    DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => tmp = '%s'\n", D.c_str());

    DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => Add string to To_Treat\n");
    p_Out.StringArray::Add(new std::string(D));
    DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => string to To_Treat added\n");
    DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => Add raw string to To_Treat\n");
    p_Out.GetRawStrings().Add(T);
    DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => raw string to To_Treat added\n");
    DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => set TpSentence to arbre\n");
    DebugPrintf("Tree_Textual_Methods::ParTextual_To_Sheet => TpSentence added\n");
    return 1;
}

// Chooses the reader by the tag of the current line. An unknown tag is reported and fails with the
// index still on it, so a caller cannot loop on such a line.
int Tree_Textual_Methods::LoadParElement(std::string& T, std::string& D, TDictionnaire** p_ppDico) {
    int resultat;
    if (Starts("<encodedtext"))
        resultat = LoadEncodedText(T, D, p_ppDico);
    else if (Starts("<textlibr"))
        resultat = LoadTextLibre(T, D, p_ppDico);
    else if (Starts("<phrase"))
        resultat = LoadPhrase(T, D, p_ppDico);
    else if (Starts("<sep"))
        resultat = LoadSep(T, D, p_ppDico);
    else {
        Write("Wrong elements into <par> element \n");
        return -1;
    }
    return resultat > 0 ? 1 : -1;
}

int Tree_Textual_Methods::LoadPhrase(std::string& T, std::string& D, TDictionnaire** p_ppDico) {
    const int numero = pStringTripperParams->GetCode(CurrentLine());
    std::string F;
    // Zero is a valid phrase number. With a negative code the phrase stays empty and leaves no
    // mark in the raw text, but its lines are still read to the closing tag.
    if (numero >= 0) {
        T += "$PH$" + std::to_string(numero);
        F = Phrase(p_ppDico, numero);
    }
    ++m_iIndex;
    const int bidi = RightToLeft();

    // The element has two forms, told apart by the line after its opening. For phrase 12, "Check
    // the * fuse", closed at once and ending its sentence, the raw text gains "$PH$12$PR$" and the
    // display text "Check the fuse. ".
    if (Starts("</phrase")) {
        // Without parameters: each placeholder is counted in the raw text and removed.
        for (char c : F)
            if (c == '*') T += "$PR$";
        RemovePlaceholders(F);
        ++m_iIndex;
        // The index is already past the closing tag, so this looks at the next element. When that
        // is a free text or a separator, the sentence goes on: no period is added and the sentence
        // state stays as it is.
        if (!IsTextContinuation(m_iIndex)) {
            if (bidi) {
                size_t blancs = 0;
                // The front of the string is where the sentence ends in this direction, so blanks
                // there would separate the period from its text. The bound keeps at least one
                // character of a blank phrase.
                while (blancs + 1 < F.size() && IsBlank(F[blancs]))
                    ++blancs;
                F.erase(0, blancs);
                F.insert(0, " .");
            } else {
                F += EndsSentence(F) ? " " : ". ";
            }
            m_iSentence = 0;
        }
        if (m_iSentence == 0) CapitalizeFirstLetter(F);
        AddToDisplay(D, F, bidi);
        return 1;
    }

    while (!Starts("</phrase")) {
        // Tested before each parameter, so a phrase that is never closed fails at the end of the
        // block.
        if (m_iIndex >= LineCount()) return -1;
        if (LoadParam(T, F) <= 0) return -1;
    }
    ++m_iIndex;
    // The capital is decided before the state is reset below, so a phrase that follows a separator
    // keeps its small letter even when it ends the sentence.
    if (m_iSentence == 0) CapitalizeFirstLetter(F);
    if (!IsTextContinuation(m_iIndex)) {
        if (bidi)
            F.insert(0, " .");
        else
            F += EndsSentence(F) ? " " : ". ";
        m_iSentence = 0;
        // The raw text gets its period whatever the phrase ends with. Phrase 7, "Check *?", with
        // the value "fuse" gives "$PH$7$PR$fuse. " here and "Check fuse? " for display.
        T += ". ";
    }
    AddToDisplay(D, F, bidi);
    return 1;
}

int Tree_Textual_Methods::LoadParam(std::string& T, std::string& p_sPhrase) {
    std::string valeur;
    pStringTripperParams->GetTagText(CurrentLine(), valeur);
    const int position = StrBidi(p_sPhrase).Find_bidi("*", 0);
    ++m_iIndex;
    // A value that finds no placeholder left is dropped from both texts, and the parameter still
    // counts as read.
    if (position >= 0) {
        p_sPhrase.replace(static_cast<size_t>(position), 1, valeur);
        T += "$PR$" + valeur;
    }
    if (!Check("</param")) return -1;
    ++m_iIndex;
    return 1;
}

void Tree_Textual_Methods::RemovePlaceholders(std::string& p_sPhrase) {
    // The search starts again from the front after each removal; one '*' goes each time, so the
    // loop ends.
    for (size_t p = p_sPhrase.find('*'); p != std::string::npos; p = p_sPhrase.find('*')) {
        // The following blank goes too, so that "the * is" becomes "the is" with one blank. A '*'
        // in first position leaves its blank: "* check" becomes " check".
        const bool avecBlanc = p > 0 && p + 1 < p_sPhrase.size() && p_sPhrase[p + 1] == ' ';
        p_sPhrase.erase(p, avecBlanc ? 2 : 1);
    }
}

int Tree_Textual_Methods::IsTextContinuation(int index) const {
    // A phrase or an encoded text that follows is not a continuation, so the phrase before it ends
    // its sentence.
    return m_pBlock && (m_pBlock->LineStartsWith(index, "<textlibr") || m_pBlock->LineStartsWith(index, "<sep")) ? 1
                                                                                                                 : 0;
}

int Tree_Textual_Methods::LoadTextLibre(std::string& T, std::string& D, TDictionnaire**) {
    std::string valeur;
    pStringTripperParams->GetTagText(CurrentLine(), valeur);
    // The value "12 V" is displayed as " 12 V ", apart from its neighbours on both sides, and
    // recorded as "$TL$12 V.". The sentence state does not change.
    if (RightToLeft())
        D = " " + valeur + " " + D;
    else
        D += " " + valeur + " ";
    T += "$TL$" + valeur + ".";
    ++m_iIndex;
    if (!Check("</textlibr")) return -1;
    ++m_iIndex;
    return 1;
}

int Tree_Textual_Methods::LoadSep(std::string& T, std::string& D, TDictionnaire**) {
    std::string valeur;
    pStringTripperParams->GetTagText(CurrentLine(), valeur);
    ++m_iIndex;
    // The closing tag is tested before either text is touched, so a faulty separator adds nothing.
    if (!Check("</sep")) return -1;
    T += "$TL$" + valeur;

    if (RightToLeft()) {
        // The lines below read valeur[0] and insert at position 1, so the value must hold at least
        // one character.
        if (valeur.empty()) valeur = " ";
        const char c = valeur[0];
        // The first character is one of these marks and not a blank, so trimming can shorten the
        // end alone: c stays the first character and the value cannot become empty.
        if (OneOf(c, ":?!/,().")) valeur = rt::Trim(valeur);
        if (OneOf(c, ":?!/")) {
            // The blank after the mark goes in first, while position 1 is still the place behind
            // it: ":" becomes ": " and then " : ".
            valeur.insert(1, " ");
            valeur.insert(0, " ");
        } else if (OneOf(c, ",.")) {
            valeur.insert(0, " ");
        } else if (c == '(') {
            // The parentheses change places because the text is built from its end: "(" becomes ")
            // ", and ")" becomes "(".
            valeur[0] = ')';
            valeur.insert(1, " ");
        } else if (c == ')') {
            valeur[0] = '(';
        } else {
            valeur.insert(1, " ");
        }
        D = valeur + D;
    } else {
        D += valeur + " ";
    }
    // Whatever the separator is, the next phrase continues the sentence and keeps its small
    // letter.
    m_iSentence = 1;
    ++m_iIndex;
    return 1;
}

int Tree_Textual_Methods::LoadEncodedText(std::string& T, std::string& D, TDictionnaire**) {
    pStringTripperParams->GetTagText(CurrentLine(), D);
    // The raw text records the code as written, before the expander replaces it in D.
    T += "$ET$" + D;
    ++m_iIndex;
    if (!Check("</encodedtext")) return -1;
    // Expansion waits for the closing tag; on a fault D still holds the text as it was read.
    CSentenceExpander expander;
    expander << D;
    expander >> D;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- formats and lists

int Tree_Textual_Methods::LoadFormatTexte(TFormatSheet& p_Sheet) {
    int gras = 0, italique = 0, taille = 0, souligne = 0;
    TColor couleur = TColor::Black;
    // Exactly one format is added on each path. After a readable format the index rests on its
    // closing line, not after it; with unreadable attributes it stays on the format line. The
    // callers test for the closing tag and move on themselves.
    if (pStringTripperParams->GetTextFormat(CurrentLine(), gras, italique, taille, souligne, couleur) > 0) {
        ++m_iIndex;
        if (Check("</formattexte")) {
            p_Sheet.AddFormat(gras, italique, taille, souligne, couleur);
            return 1;
        }
    }
    // The fallback is not bold, unlike the format the callers add when there is no format element
    // at all.
    p_Sheet.AddFormat(0, 0, 0, 0, TColor::Black);
    return 1;
}

int Tree_Textual_Methods::LoadElementsUpTo(const char* end, std::string& T, std::string& D, TDictionnaire** p_ppDico) {
    // Each element read with success moves the index forward, so the loop ends. The index stops on
    // the closing line, which the caller checks and steps over.
    while (!Starts(end)) {
        if (m_iIndex >= LineCount()) return -1;
        if (LoadParElement(T, D, p_ppDico) < 0) return -1;
    }
    return 1;
}

int Tree_Textual_Methods::LoadLis(TFormatSheet& p_Sheet, TDictionnaire** p_ppDico) {
    ++m_iIndex;
    // An empty list is valid and adds nothing. Any other list needs a title and at least one item,
    // in that order.
    if (Starts("</lis")) {
        ++m_iIndex;
        return 1;
    }
    if (!Check("<tli") || LoadTli(p_Sheet, p_ppDico) <= 0 || !Check("<eli")) return -1;
    while (Starts("<eli"))
        if (LoadEli(p_Sheet, p_ppDico) <= 0) return -1;
    if (!Check("</lis")) return -1;
    ++m_iIndex;
    return 1;
}

int Tree_Textual_Methods::LoadListEntry(const char* end, TFormatSheet& p_Sheet, std::string& T, std::string& D,
                                        TDictionnaire** p_ppDico) {
    ++m_iIndex;
    if (Starts("<formattexte")) {
        LoadFormatTexte(p_Sheet);
        // The closing line of the format is stepped over here because the elements are read
        // directly from this block; LoadParSheet leaves it to serve as the first line of its copy.
        if (Starts("</formattexte")) ++m_iIndex;
    } else {
        p_Sheet.AddFormat(1, 0, 0, 0, TColor::Black);
    }
    if (LoadElementsUpTo(end, T, D, p_ppDico) < 0 || !Check(end)) return -1;
    ++m_iIndex;
    return 1;
}

int Tree_Textual_Methods::LoadTli(TFormatSheet& p_Sheet, TDictionnaire** p_ppDico) {
    std::string T, D;
    if (LoadListEntry("</tli", p_Sheet, T, D, p_ppDico) < 0) return -1;
    // The length test ensures that D[1] and D[D.size() - 2] exist. A phrase leaves "Defects. ",
    // whose period before the last blank is turned into a colon: "Defects: ". A title "Defects? "
    // keeps its mark and becomes "Defects? :".
    if (D.size() > 2) {
        if (!RightToLeft()) {
            if (D[D.size() - 2] == '.')
                D[D.size() - 2] = ':';
            else
                D += ":";
        } else {
            if (D[1] == '.')
                D[1] = ':';
            else
                D.insert(0, " : ");
        }
    }
    AddLine(p_Sheet.Lines, D, T);
    // The same reader goes on to the items, so a separator at the end of the title must not take
    // the capital from the first item.
    m_iSentence = 0;
    return 1;
}

int Tree_Textual_Methods::LoadEli(TFormatSheet& p_Sheet, TDictionnaire** p_ppDico) {
    std::string T, D;
    if (LoadListEntry("</eli", p_Sheet, T, D, p_ppDico) < 0) return -1;
    if (!RightToLeft()) {
        D.insert(0, "-");
        // The dash is recorded as a free text, so that the raw line shows it like the display
        // line.
        T.insert(0, "$TL$-");
    }
    AddLine(p_Sheet.Lines, D, T);
    m_iSentence = 0;
    return 1;
}

int Tree_Textual_Methods::LoadMlTitre(ListString& p_Out, TDictionnaire** p_ppDico) {
    ++m_iIndex;
    std::string T, D;
    if (LoadElementsUpTo("</mltitre", T, D, p_ppDico) < 0) return -1;
    // The title is added as its elements left it, without the trimming, closing period and capital
    // that a paragraph gets at its end.
    AddLine(p_Out, D, T);
    if (!Check("</mltitre")) return -1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- images, help, launch

Image* Tree_Textual_Methods::LoadImg(TDictionnaire** p_ppDico) {
    // Held by a smart pointer so that the early returns below free the image. When there is none,
    // the index has not moved.
    std::unique_ptr<Image> image(pStringTripperParams->GetImage(CurrentLine()));
    if (!image) return nullptr;
    ++m_iIndex;
    if (Starts("<legend")) {
        ++m_iIndex;
        // The legend is gathered aside and given to the image once its closing tag is found. A
        // legend without paragraphs is accepted here, unlike in LoadLegend.
        ListString legende;
        while (Starts("<par>"))
            if (LoadParLines(legende, p_ppDico) <= 0) return nullptr;
        if (!Check("</legend")) return nullptr;
        ++m_iIndex;
        image->Comments = legende;
    }
    if (!Check("</img")) return nullptr;
    ++m_iIndex;
    return image.release();
}

int Tree_Textual_Methods::LoadAide(std::string& p_sOut) {
    pStringTripperParams->GetFileName(CurrentLine(), p_sOut);
    ++m_iIndex;
    if (!Check("</aide")) return -1;
    ++m_iIndex;
    return 1;
}

int Tree_Textual_Methods::LoadLance(Lance& p_Out) {
    std::string type;
    pStringTripperParams->ExtractParam(CurrentLine(), pStringTripperParams->m_sType, type, " >");
    // Without a type the launch keeps its "UNDEFINED" type.
    if (!pStringTripperParams->m_iErreur) p_Out.Type = type;
    ++m_iIndex;
    if (!Check("</lance")) return -1;
    // Set after the closing tag is found; a faulty element may have set the type but leaves the
    // flag alone.
    p_Out.Flag = 1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- menus

int Tree_Textual_Methods::LoadMultiLien(MenuOne& p_Menu, TDictionnaire** p_ppDico) {
    ++m_iIndex;
    DebugPrintf("LoadMultiLien - Begin\n");
    // The title is read in first position alone; further down, its line would be skipped as
    // unknown.
    if (Starts("<mltitre") && LoadMlTitre(p_Menu.title, p_ppDico) <= 0) return -1;
    while (!Starts("</mlien")) {
        if (m_iIndex >= LineCount()) return -1;
        int resultat;
        // This test must come before the one for "<mitem", which is a prefix of this tag and would
        // accept it too.
        if (Starts("<mitemcell")) {
            DebugPrintf("mitemcell\n");
            resultat = LoadMItemCell(p_Menu, p_ppDico);
        } else if (Starts("<mitem")) {
            DebugPrintf("mitem\n");
            resultat = LoadMItem(p_Menu, p_ppDico);
        } else if (Starts("<liaison")) {
            DebugPrintf("liaison\n");
            resultat = LoadLiaison(p_Menu, p_ppDico);
        } else {
            // A line that belongs to no menu element is skipped.
            const char* line = CurrentLine();
            Write(std::string("Marker: ") + (line ? line : "") + " unknown. \n");
            ++m_iIndex;
            // Needed because resultat has no value on this path and is tested below.
            continue;
        }
        if (resultat < 1) return -1;
    }
    ++m_iIndex;
    DebugPrintf("LoadMultiLien - End\n");
    return 1;
}

int Tree_Textual_Methods::LoadMItem(MenuOne& p_Menu, TDictionnaire** p_ppDico) {
    return LoadMenuItem(p_Menu, p_ppDico, false);
}

int Tree_Textual_Methods::LoadMItemCell(MenuOne& p_Menu, TDictionnaire** p_ppDico) {
    return LoadMenuItem(p_Menu, p_ppDico, true);
}

int Tree_Textual_Methods::LoadMenuItem(MenuOne& p_Menu, TDictionnaire** p_ppDico, bool p_bCell) {
    auto item = std::make_unique<BasicElt>();
    if (p_bCell) {
        const std::unique_ptr<CellPosition> destination(pStringTripperParams->GetDestination(CurrentLine()));
        // Without a readable destination the two fields keep the values of a new element, and the
        // item is still read.
        if (destination) {
            item->dest_col = std::to_string(destination->column);
            item->dest_line = std::to_string(destination->line);
        }
    } else {
        pStringTripperParams->GetFileName(CurrentLine(), item->file_name);
    }
    ++m_iIndex;

    TFormatSheet texte;
    if (LoadParSheet(texte, p_ppDico) <= 0) return -1;
    item->lines = texte.Lines;
    // Format 0 exists because LoadParSheet adds one format on each of its paths.
    const TFormat& format = texte.GetFormat(0);
    item->bold = format.bold;
    item->italic = format.italic;
    item->large = format.large;
    item->underline = format.underline;
    item->colour = format.colour;

    if (Starts("<aide")) {
        item->help = std::make_unique<Help>();
        if (LoadAide(item->help->texte) <= 0) return -1;
    }
    if (!Check(p_bCell ? "</mitemcell" : "</mitem")) return -1;
    // The element is given up after the menu has accepted it. If the menu refuses it, the smart
    // pointer still owns it and frees it.
    if (!p_Menu.Add(item.get())) return -1;
    item.release();
    ++m_iIndex;
    return 1;
}

int Tree_Textual_Methods::LoadLiaison(MenuOne& p_Menu, TDictionnaire** p_ppDico) {
    ++m_iIndex;
    ListString entete;
    while (Starts("<par"))
        if (LoadParLines(entete, p_ppDico) <= 0) return -1;
    // All the leading paragraphs form one fixed element, a heading placed before the items.
    // Without paragraphs no element is added.
    if (!entete.IsEmpty()) {
        auto fixe = std::make_unique<BasicElt>();
        fixe->fixed = 1;
        fixe->lines = entete;
        if (!p_Menu.Add(fixe.get())) return -1;
        fixe.release();
    }

    bool premier = true;
    while (Starts("<mitemcell") || Starts("<mitem")) {
        const int resultat = Starts("<mitemcell") ? LoadMItemCell(p_Menu, p_ppDico) : LoadMItem(p_Menu, p_ppDico);
        if (resultat <= 0) return -1;
        if (premier) {
            // The item just read is the last one of the menu at this moment, whatever the menu
            // held before.
            p_Menu.items[p_Menu.items.GetItemsInContainer() - 1]->first_choice = 1;
            premier = false;
        }
    }
    // A heading and two items in an empty menu take places 0, 1 and 2: the first choice is 1 and
    // the last is 2. Each further group marks its own. The mark goes to the last element of the
    // whole menu, which may be a heading when the group has no items.
    if (const int nombre = p_Menu.items.GetItemsInContainer(); nombre > 0 && p_Menu.items[nombre - 1])
        p_Menu.items[nombre - 1]->last = 1;
    if (!Check("</liaison")) return -1;
    ++m_iIndex;
    return 1;
}

// ---------------------------------------------------------------- readers kept for the trees' grammar

int Tree_Textual_Methods::LoadFonct(StringArray& p_Out) {
    std::string texte;
    pStringTripperParams->GetTagText(CurrentLine(), texte);
    // Added before the closing tag is tested, so the text stays in the list even when the element
    // then fails.
    p_Out.Add(new std::string(texte));
    ++m_iIndex;
    if (!Check("</fonct")) return -1;
    ++m_iIndex;
    return 1;
}

int Tree_Textual_Methods::LoadLegend(ListString& p_Out, TDictionnaire** p_ppDico) {
    ++m_iIndex;
    // At least one paragraph is required.
    if (!Check("<par>")) return -1;
    while (Starts("<par>"))
        if (LoadParLines(p_Out, p_ppDico) <= 0) return -1;
    if (!Check("</legend")) return -1;
    ++m_iIndex;
    return 1;
}

int Tree_Textual_Methods::LoadImgLegend(StringArray& p_Out, TDictionnaire** p_ppDico) {
    // The legend is read with the image and dropped with it on return, hence the copy of the path.
    const std::unique_ptr<Image> image(LoadImg(p_ppDico));
    if (!image) return 0;
    p_Out.Add(new std::string(image->Path));
    return 1;
}

int Tree_Textual_Methods::LoadMenuTitle(MenuOne& p_Menu, TDictionnaire** p_ppDico) {
    return LoadMlTitre(p_Menu.title, p_ppDico) > 0 ? 1 : -1;
}
