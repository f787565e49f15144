#pragma once
// The attributes of SGML tag lines. Every tag reader of the trees reaches the one instance
// theStringTripperParams, which knows the attribute names and how each kind of tag line is cut
// into values. An attribute is found by the first occurrence of its name anywhere in the line,
// and its value follows the next "=". A null line is a missing line.
//
// Values are read as the trees write them; nothing here reads past the end of a line, whatever
// the line holds.
#include "base/Dictionnaire.h"
#include "base/SGMLTextMultiLine.h"
#include "framework/color.h"

#include <cstdint>
#include <string>
#include <vector>

// The names of the position attributes of a cell and of its destinations.
class CellParam {
public:
    std::string m_sPosLig = "poslig";
    std::string m_sPosCol = "poscol";
    std::string m_sDestL = "destl";
    std::string m_sDestC = "destc";
    std::string m_sDestOuiL = "destouil";
    std::string m_sDestOuiC = "destouic";
    std::string m_sDestNonL = "destnonl";
    std::string m_sDestNonC = "destnonc";
};

class ParamSucker {
public:
    // The value of attribute `name`: from the character after the "=" that follows the name up to
    // the first of the delimiter characters (or the end of the line), then stripped of blanks and
    // of double quotes at both ends. A name that is absent or at the start of the line, or that no
    // "=" follows, gives the value "Error param" and the error flag 1; the flag is 0 otherwise.
    // Callers check the flag: "Error param" is never a name or a number.
    void ExtractParam(const char* line, const std::string& name, std::string& value, const char* delimiters);

    // Set by every ExtractParam.
    int32_t m_iErreur = 0;
};

// The engine database's label of an ECU family for a vehicle (its internal name): 0 when the
// database cannot be opened, else what the family table answers (1 when the family is known,
// `label` then set). Tests may install a query of their own.
using FamilyLabelQuery = int (*)(const std::string& family, std::string& label, const std::string& internalName);
// A null query puts back the engine database's.
void SetFamilyLabelQuery(FamilyLabelQuery query);

class Calculator_Sentences {
public:
    // The display label of an ECU family and its coded form ("raw"). "WRONG CALCULATOR:" and the
    // family when the database cannot be asked or does not know the family; the family itself
    // when its label is empty.
    void Calculator_sentence(const std::string& p_sFamille, std::string& p_sLibelle, std::string& p_sLibelleBrut,
                             const std::string& p_sNomInterne);
};

class StringTripperParams : public CellParam, public ParamSucker, public Calculator_Sentences {
public:
    // Positions (new, owned by the caller, or null): the line attribute then the column
    // attribute, each a number after "=" (blanks skipped) ending at a blank or ">". A missing
    // attribute, one at the start of the line, a missing "=", an empty value or a value that
    // runs to the end of the line gives null.
    CellPosition* GetPosition(const char* line);
    CellPosition* GetDestination(const char* line);
    // By the answer "YES" or "NO" (StringYES, StringNO); null for any other answer.
    CellPosition* GetDestinationOuiNon(const char* line, const std::string& answer);

    // "numfich", else "nomfich": the value after "=" (blanks skipped) up to a blank or ">",
    // without its double quotes; empty when there is none.
    void GetFileName(const char* line, std::string& name);
    // The image of an "<img" line (new, owned by the caller): PATH_IMG and the codification folders
    // for a VIN-like name, else PATH_NAME and the name. Null when the name is missing or is not a
    // plain file name.
    Image* GetImage(const char* line);
    // The phrase number of a "<phrase" line; -1 without a line or a "code=".
    int GetCode(const char* line);
    // The format of a "<formattexte" line; 1, or -1 without a line.
    int GetTextFormat(const char* line, int& bold, int& italic, int& large, int& underline, TColor& colour);
    // The attributes of a "<saisie" line; 1, or -1 when one of them is missing.
    int GetNbChiffres(const char* line, int& digits, std::string& imgImpl, std::string& imgPrec);
    // Quoted values (1, or -1 when the attribute, its "=" or its value is missing).
    int GetType(const char* line, std::string& value);
    int GetTypeDemande(const char* line, std::string& value);
    int GetLink(const char* line, std::string& value);
    int GetActionPVN(const char* line, std::string& value);
    int GetActionMPM(const char* line, std::string& value);
    int GetOperation(const char* line, std::string& operation, std::string& lcdv);
    // The text after the first ">" (the whole line without one), blanks stripped.
    void GetTagText(const char* line, std::string& text);
    // Any attribute (the "<htm" line): see the rule in the source.
    void GetAttribute(const char* line, const std::string& name, std::string& value);
    // Appends the pieces of the text between separators; the last one even when empty.
    static void Split(const std::string& text, std::vector<std::string>& pieces, char separator);

    std::string m_sNumFich = "numfich";
    std::string m_sCode = "code";
    std::string m_sNomFich = "nomfich";
    std::string m_sFormat = "format";
    std::string m_sTexte = "texte";
    std::string m_sGras = "gras";
    std::string m_sItalique = "italique";
    std::string m_sTaille = "taille";
    std::string m_sSouligne = "souligne";
    std::string m_sCouleur = "couleur";
    std::string m_sNbChiffres = "nbchiffres";
    std::string m_sImgImpl = "imgimpl";
    std::string m_sImgPrec = "imgprec";
    std::string m_sType = "type";
    std::string m_sOperation = "operation";
    std::string m_sLcdv = "lcdv";
    std::string m_sTypeDemande = "type";
    std::string m_sLink = "link";
};

// The two answers of a TEST cell's destinations.
extern const std::string StringYES;
extern const std::string StringNO;

extern StringTripperParams theStringTripperParams;
// What the tag readers use.
extern StringTripperParams* const pStringTripperParams;
