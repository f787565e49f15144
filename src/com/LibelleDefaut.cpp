/*
 * Finds the wording of a fault and stores it in its CodeDefault. The LibelleDefaut constructor
 * resolves the menu file and chooses between the tree and GPC forms; getLibelle then reads the
 * menu's reading type, picks one of four strategies and runs it through ExtracteurLibelleDef. The
 * tree strategies look the fault up in the menu by XPath and build a sentence from phrase codes,
 * while the GPC ones ignore the menu and rely on LibelleGPC. Menu lookups share the _CGATHA32_
 * file list, which each of them clears and refills, so one must finish before another starts.
 */
#include "com/LibelleDefaut.h"

#include "base/File_Sgml.h"
#include "cards/CodeDefault.h"
#include "cards/LibelleGPC.h"
#include "db/engine_db_faults.h"
#include "files/xpath.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/paths.h"

#include <cstdlib>
#include <fstream>

namespace {

DebugStream& Trace() { return DebugStream::acqFlux("LibelleDefaut"); }

constexpr const char* kTypeLectureArbre = "/arbdiag/cel/result/exec/lecturedef/typelecturedef/text()";
constexpr const char* kTypeLectureGPC = "/arbdiag/cel/result/exec/lecturedefGPC/typelecturedef/text()";

// An XPath string literal of a text that comes from the ECU: quoted with the quote it does not
// hold, or built with concat() when it holds both.
std::string Litteral(const std::string& p_sTexte) {
    // XPath 1.0 has no escape for a quote inside a literal, hence the three forms. An empty text
    // gives "".
    if (p_sTexte.find('"') == std::string::npos) return "\"" + p_sTexte + "\"";
    if (p_sTexte.find('\'') == std::string::npos) return "'" + p_sTexte + "'";
    // Cut at each double quote: a"b'c becomes concat("a",'"',"b'c"). Text reaching this point
    // holds both kinds of quote, so concat() always gets the two arguments it requires at least.
    std::string l_sOut = "concat(";
    size_t l_iDebut = 0;
    bool l_bPremier = true;
    while (l_iDebut < p_sTexte.size()) {
        size_t l_iQuote = p_sTexte.find('"', l_iDebut);
        std::string l_sMorceau =
            p_sTexte.substr(l_iDebut, l_iQuote == std::string::npos ? l_iQuote : l_iQuote - l_iDebut);
        if (!l_sMorceau.empty()) {
            l_sOut += (l_bPremier ? "\"" : ",\"") + l_sMorceau + "\"";
            l_bPremier = false;
        }
        if (l_iQuote == std::string::npos) break;
        l_sOut += l_bPremier ? "'\"'" : ",'\"'";
        l_bPremier = false;
        l_iDebut = l_iQuote + 1;
    }
    return l_sOut + ")";
}

// One text of the menu file; empty when the file is not found alone.
std::string LireTexte(const std::string& p_sMenu, const std::string& p_sXPath) {
    if (p_sMenu.empty()) return {};
    // Cleared first, so that the count of 1 tested below speaks of this menu alone.
    _CGATHA32_clearFiles();
    _CGATHA32_find(p_sMenu);
    if (_CGATHA32_getNbFiles() != 1) return {};
    return _CGATHA32_XPathGetString(p_sMenu, p_sXPath);
}

// The sentence of a phrase block: its phrases separated by ", " (a comma alone would glue two
// phrases into one word) and ended by ".", each phrase with its parameter in place of its star.
// False when the menu file is not found alone.
bool PhrasesDuBloc(const std::string& p_sMenu, const std::string& p_sBloc, CSentenceExpander& p_Phrase) {
    _CGATHA32_clearFiles();
    _CGATHA32_find(p_sMenu);
    if (_CGATHA32_getNbFiles() != 1) return false;
    // A menu without this block still returns true and leaves the sentence untouched: callers tell
    // "fault not described" from "menu not found" by the empty text.
    if (!_CGATHA32_XPathSetNode(p_sMenu, p_sBloc)) return true;
    // Paths now start at /par, the block just selected. A count that is not a number reads as 0
    // and adds no phrase.
    const int l_iNb = std::atoi(_CGATHA32_XPathGetString(p_sMenu, "count(/par/phrase)").c_str());
    for (int k = 1; k <= l_iNb; ++k) {
        const std::string l_sK = std::to_string(k);
        const long l_iCode = std::atol(_CGATHA32_XPathGetString(p_sMenu, "/par/phrase[" + l_sK + "]/@code").c_str());
        const int l_iNbParams =
            std::atoi(_CGATHA32_XPathGetString(p_sMenu, "count(/par/phrase[" + l_sK + "]/param)").c_str());
        p_Phrase.concatCode(l_iCode, "THESAU");
        if (l_iNbParams != 0)
            p_Phrase.replaceStar(_CGATHA32_XPathGetString(p_sMenu, "/par/phrase[" + l_sK + "]/param/text()"));
        // Three phrases A, B and C give "A, B, C.".
        p_Phrase.concatFreeText(k == l_iNb ? "." : ", ");
    }
    return true;
}

// Last step of every strategy. It tests the label held by the fault, not the outcome of the
// search, so a label set earlier and not overwritten keeps the fault from being marked.
void MarquerSansLibelle(CodeDefault& p_Defaut) {
    if (p_Defaut.Getlibelle().empty()) p_Defaut.SetNonRepertorie();
}

} // namespace

void Extraction_Standard::ExtraireLibelle(const std::string& p_sMenu, CodeDefault& p_Defaut) {
    p_Defaut.SetTypeLibelle(LIBELLE_DEF_METHODE);
    CSentenceExpander l_Phrase;
    l_Phrase.setTextFormat(2);
    // Both the method code and the characterisation must match; the same code with another
    // characterisation is a different entry.
    const std::string l_sBloc =
        "/arbdiag/cel/result/exec/lecturedef/def[@typedef=" + Litteral(p_Defaut.GetCodeMethode()) +
        " and @caract=" + Litteral(p_Defaut.GetCaracterisation()) + "]/par";
    if (!p_sMenu.empty() && PhrasesDuBloc(p_sMenu, l_sBloc, l_Phrase))
        p_Defaut.SetLibelle(l_Phrase.getRawData());
    else
        p_Defaut.SetLibelle("");
    MarquerSansLibelle(p_Defaut);
}

void Extraction_HabitacleCAN::ExtraireLibelle(const std::string& p_sMenu, CodeDefault& p_Defaut) {
    p_Defaut.SetTypeLibelle(LIBELLE_DEF_ABSOLU);
    CSentenceExpander l_Phrase;
    l_Phrase.setTextFormat(2);
    LibelleAbsolu l_Absolu(p_Defaut.GetPcode());
    const std::string l_sCode = l_Absolu.getCodeTypeDef();
    bool l_bTrouve = false;
    if (!p_sMenu.empty()) {
        // A fault without a type code skips the lookup but counts as found, so it ends in the
        // branch that marks it as not listed instead of the one that clears its label.
        l_bTrouve = true;
        if (!l_sCode.empty())
            l_bTrouve = PhrasesDuBloc(
                p_sMenu, "/arbdiag/cel/result/exec/lecturedef/def[@typedef=" + Litteral(l_sCode) + "]/par", l_Phrase);
    }
    if (!l_bTrouve) {
        p_Defaut.SetLibelle("");
    } else if (!l_Phrase.getText().empty() && l_sCode != "00Z") {
        const int l_iPrincipal = l_Absolu.getCodePhrasePrincipal();
        const int l_iComplement = l_Absolu.getCodePhraseComplement();
        if (l_iPrincipal != -1) l_Phrase.concatCodeStarAndSymbol(l_iPrincipal, "", '.', "THESAU");
        if (l_iComplement != -1) l_Phrase.concatCodeAndSymbol(l_iComplement, '.', "THESAU");
        p_Defaut.SetLibelle(l_Phrase.getRawData());
    } else if (l_Phrase.getText().empty()) {
        p_Defaut.SetNonRepertorie();
    }
    MarquerSansLibelle(p_Defaut);
}

// The fault is the only one added, hence index 0. When the search does not return 1 or gives an
// empty text, the fault's label is left as it was.
void Extraction_GPC2::ExtraireLibelle(const std::string&, CodeDefault& p_Defaut) {
    LibelleGPC l_Gpc;
    l_Gpc.m_eTypeCodif = m_eCodif;
    l_Gpc.AddDefaut(&p_Defaut);
    if (l_Gpc.GetLibelleDefaut(m_iIdCalculateur) == 1 && !l_Gpc.GetLibelle(0).empty())
        p_Defaut.SetLibelle(l_Gpc.GetLibelle(0));
    MarquerSansLibelle(p_Defaut);
}

void Extraction_GPC2_HabitacleCAN::ExtraireLibelle(const std::string&, CodeDefault& p_Defaut) {
    LibelleGPC l_Gpc;
    l_Gpc.m_eTypeCodif = COD_HABITACLE;
    l_Gpc.AddDefaut(&p_Defaut);
    if (l_Gpc.GetLibelleDefautHabitacle() == 1) {
        if (!l_Gpc.GetLibelle(0).empty()) p_Defaut.SetLibelle(l_Gpc.GetLibelle(0));
        // Set as soon as the search succeeds, even when its label is empty.
        p_Defaut.SetStatut(E_STATUT_PERMANENT);
    }
    MarquerSansLibelle(p_Defaut);
}

void ExtracteurLibelleDef::setStrategie(StrategieDExtractionLibelle* p_pStrategie) {
    // The extractor owns its strategy, which must come from new. Setting the same pointer again
    // must do nothing, otherwise the strategy would be deleted and then kept.
    if (p_pStrategie == m_pStrategie) return;
    delete m_pStrategie;
    m_pStrategie = p_pStrategie;
}

void ExtracteurLibelleDef::ExtraireLibelle(const std::string& p_sMenu, CodeDefault& p_Defaut) {
    // With no strategy set, the fault is left unchanged.
    if (m_pStrategie) m_pStrategie->ExtraireLibelle(p_sMenu, p_Defaut);
}

// ---------------------------------------------------------------------------------------------

LibelleDefaut::LibelleDefaut(const std::string& p_sNomInterne, const std::string& p_sNomCalculo,
                             const std::string& p_sTypeMoteur) {
    std::string l_sNomMenu;
    BdD_MenuLectDef l_BdD;
    // A database that does not open leaves the name empty, which leads to the GPC form just like
    // an ECU without a menu.
    if (l_BdD.open("")) {
        l_BdD.getNomMenu(p_sNomInterne, p_sNomCalculo, p_sTypeMoteur, l_sNomMenu);
        l_BdD.close();
    }
    if (l_sNomMenu.empty()) {
        m_bGPC = 1;
    } else {
        m_sMenu = getFullName(l_sNomMenu);
        if (m_sMenu.empty()) {
            m_bGPC = 1;
        } else {
            std::string l_sContenu;
            // The tag is searched without its closing bracket, so attributes do not hide it. A
            // file that cannot be read gives 0, the tree form.
            m_bGPC = rt::ReadWholeFile(m_sMenu, l_sContenu) && l_sContenu.find("<lecturedefGPC") != std::string::npos;
        }
    }
    Trace().Format("LibelleDefaut: menu '%s' (%s), GPC %d\n", l_sNomMenu.c_str(), m_sMenu.c_str(), m_bGPC);
}

std::string LibelleDefaut::getFullName(const std::string& p_sNomMenu) {
    File_Sgml l_Fichier;
    if (!l_Fichier.Open(p_sNomMenu)) return {};
    return l_Fichier.path;
}

void LibelleDefaut::getLibelle(eTypeCodifDef p_eCodif, CodeDefault& p_Defaut, int p_iIdCalculateur) {
    p_Defaut.SetTypeLibelle(LIBELLE_DEF_METHODE);
    // With no menu path the text is empty, so the reading is not absolute and, GPC being 1 in that
    // case, Extraction_GPC2 is chosen.
    const std::string l_sTypeLecture = LireTexte(m_sMenu, m_bGPC == 1 ? kTypeLectureGPC : kTypeLectureArbre);
    const bool l_bAbsolu = l_sTypeLecture == "ABSOLU";
    // Holds for the GPC strategies, which do not touch the type here; the tree strategies set
    // their own, so Extraction_Standard puts LIBELLE_DEF_METHODE back even for an "ABSOLU" menu.
    if (l_bAbsolu) p_Defaut.SetTypeLibelle(LIBELLE_DEF_ABSOLU);
    ExtracteurLibelleDef l_Extracteur;
    if (m_bGPC == 1) {
        if (p_eCodif == COD_HABITACLE_CODEECU && l_bAbsolu)
            l_Extracteur.setStrategie(new Extraction_GPC2_HabitacleCAN);
        else
            l_Extracteur.setStrategie(new Extraction_GPC2(p_iIdCalculateur, p_eCodif));
    } else {
        // The cabin strategy needs both conditions: the COD_HABITACLE_CODEECU coding and an
        // "ABSOLU" menu. Either one alone falls back to the standard search.
        if (p_eCodif == COD_HABITACLE_CODEECU && l_bAbsolu)
            l_Extracteur.setStrategie(new Extraction_HabitacleCAN);
        else
            l_Extracteur.setStrategie(new Extraction_Standard);
    }
    l_Extracteur.ExtraireLibelle(m_sMenu, p_Defaut);
}
