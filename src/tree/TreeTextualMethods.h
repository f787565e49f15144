#pragma once
// The readers of a cell's text: "<par>" paragraphs of phrases, free texts, separators,
// parameters and encoded texts, assembled into display lines with their raw TRACE.TXT twins
// ("$PH$", "$TL$", "$PR$", "$ET$"); lists, list titles and elements, menu titles, images with
// legends, help references, launch elements and the body of a menu cell.
//
// Every reader starts on its element's first line and leaves the line index after its last
// line; it gives 1, or -1 (none for an image) for a faulty element. An element is never read
// past the end of the block: one whose closing line is missing fails.
//
// In a language written from right to left the display text is built from its end and the
// sentence punctuation goes in front.
#include "base/FormatSheet.h"
#include "base/ListString.h"
#include "base/SGMLTextMultiLine.h"
#include "base/TEOutput.h"
#include "tree/BaseTextual.h"

#include <string>

class TDictionnaire;
class Lance;
class MenuOne;

// Upper-cases the first character of the text, in a language written from left to right only.
void CapitalizeFirstLetter(std::string& text);

class Tree_Textual_Methods : public BaseTextual, public CheckError {
public:
    Tree_Textual_Methods() = default;
    ~Tree_Textual_Methods() override = default;

    // One "<par>" element into one display line and one raw line.
    int LoadParLines(ListString& p_Out, TDictionnaire** p_ppDico);
    // The same into a sheet, with the paragraph's "<formattexte" (bold and black without one).
    int LoadParSheet(TFormatSheet& p_Out, TDictionnaire** p_ppDico);
    // Appends the lines from the current one through the first line beginning "</par>"; -1 (the
    // index at the end of the block) when there is none.
    int CopyParLines(SGMLTextMultiLine& p_Out);
    // Assembles a copied paragraph (its first line is not read as text) into one display line
    // and one raw line of the list.
    static int ParTextual_To_Sheet(const SGMLTextMultiLine& p_Paragraphe, TDictionnaire** p_ppDico, ListString& p_Out);

    // One element of a paragraph, added to the raw text T and the display text D.
    int LoadParElement(std::string& T, std::string& D, TDictionnaire** p_ppDico);
    int LoadPhrase(std::string& T, std::string& D, TDictionnaire** p_ppDico);
    int LoadTextLibre(std::string& T, std::string& D, TDictionnaire** p_ppDico);
    int LoadSep(std::string& T, std::string& D, TDictionnaire** p_ppDico);
    int LoadEncodedText(std::string& T, std::string& D, TDictionnaire** p_ppDico);
    // A "<param" of a phrase: its value takes the place of the phrase's first '*'.
    int LoadParam(std::string& T, std::string& p_sPhrase);
    // Removes the '*' placeholders of a phrase, with the blank that follows each.
    static void RemovePlaceholders(std::string& p_sPhrase);
    // 1 when line `index` begins with "<textlibr" or "<sep".
    int IsTextContinuation(int index) const;

    // Always 1: a faulty format element gives the plain black format.
    int LoadFormatTexte(TFormatSheet& p_Sheet);
    int LoadLis(TFormatSheet& p_Sheet, TDictionnaire** p_ppDico);
    int LoadTli(TFormatSheet& p_Sheet, TDictionnaire** p_ppDico);
    int LoadEli(TFormatSheet& p_Sheet, TDictionnaire** p_ppDico);
    int LoadMlTitre(ListString& p_Out, TDictionnaire** p_ppDico);
    // A new image (owned by the caller), or null.
    Image* LoadImg(TDictionnaire** p_ppDico);
    // The help file name of an "<aide" element.
    int LoadAide(std::string& p_sOut);
    int LoadLance(Lance& p_Out);

    // The body of a menu cell, from its "<mlien" line.
    int LoadMultiLien(MenuOne& p_Menu, TDictionnaire** p_ppDico);
    int LoadMItem(MenuOne& p_Menu, TDictionnaire** p_ppDico);
    int LoadMItemCell(MenuOne& p_Menu, TDictionnaire** p_ppDico);
    int LoadLiaison(MenuOne& p_Menu, TDictionnaire** p_ppDico);

    // "<fonct": its tag text appended to the list.
    int LoadFonct(StringArray& p_Out);
    // "<legend": its paragraphs.
    int LoadLegend(ListString& p_Out, TDictionnaire** p_ppDico);
    // An image whose path is appended to the list; 1, or 0 without an image.
    int LoadImgLegend(StringArray& p_Out, TDictionnaire** p_ppDico);
    // An "<mltitre" into the menu's title.
    int LoadMenuTitle(MenuOne& p_Menu, TDictionnaire** p_ppDico);

protected:
    int LineCount() const { return m_pBlock ? m_pBlock->GetNbLines() : 0; }
    const char* CurrentLine() const { return m_pBlock ? m_pBlock->GetLine(m_iIndex) : nullptr; }
    int Starts(const char* prefix) const { return m_pBlock ? m_pBlock->LineStartsWith(m_iIndex, prefix) : 0; }
    int Check(const char* tag) { return m_pBlock && CheckTag(*m_pBlock, m_iIndex, tag) ? 1 : 0; }

private:
    // Reads paragraph elements into T and D up to the line beginning with `end`; -1 at a faulty
    // element or at the end of the block.
    int LoadElementsUpTo(const char* end, std::string& T, std::string& D, TDictionnaire** p_ppDico);
    // The format and the paragraph elements of a list title or item, whose closing tag is `end`:
    // its "<formattexte" (or the plain black format) added to the sheet, T and D read; the
    // reading position after the closing tag. -1 on a faulty element or a missing closing tag.
    int LoadListEntry(const char* end, TFormatSheet& p_Sheet, std::string& T, std::string& D,
                      TDictionnaire** p_ppDico);
    // The menu item of an "<mitem" or "<mitemcell" line.
    int LoadMenuItem(MenuOne& p_Menu, TDictionnaire** p_ppDico, bool p_bCell);
};
