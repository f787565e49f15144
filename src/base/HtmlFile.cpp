/*
 * Works out where an HTML page lies on disk and holds the titles shown with it. The constructors
 * only store the file name; the path stays empty until BuildPath joins the name to a folder read
 * from the setup. Fault pages use the same folder as plain ones, while preparation pages take
 * theirs from the pieces of the name and the current language. The French variant is cut from the
 * path already built, so it needs BuildPath first.
 */
#include "base/HtmlFile.h"

#include "base/StringTripperParams.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
void Debug(const std::string& text) { OutputDebugStringA(text.c_str()); }

struct LanguageFolder {
    const char* thesaurus;
    const char* folder;
};

// Each folder must be exactly two characters long: cheminFrancais cuts that many off the built
// path to swap the language.
const LanguageFolder kLanguageFolders[] = {
    {"THESAUFR", "01"}, {"THESAUAL", "02"}, {"THESAUGB", "03"}, {"THESAUIT", "04"},
    {"THESAUNL", "05"}, {"THESAUSF", "06"}, {"THESAUSP", "07"}, {"THESAUSU", "08"},
    {"THESAUDA", "09"}, {"THESAUPO", "0A"}, {"THESAUGR", "0B"}, {"THESAUPL", "0C"},
    {"THESAUHG", "0D"}, {"THESAUTC", "0E"}, {"THESAUTU", "0F"}, {"THESAURU", "0G"},
};
} // namespace

CHtmlFile::CHtmlFile() { Debug("CHtmlFile::CHtmlFile\n"); }

CHtmlFile::CHtmlFile(const std::string& p_sNomFichier) : m_sNomFichier(p_sNomFichier) {
    Debug("CHtmlFile::CHtmlFile\n");
}

CHtmlFile::CHtmlFile(const CHtmlFile& other) {
    Debug("CHtmlFile::CHtmlFile\n");
    *this = other;
}

// The copy constructor also goes through here, so a field added to the class must be added to this
// list or copies lose it.
CHtmlFile& CHtmlFile::operator=(const CHtmlFile& other) {
    m_sNomFichier = other.m_sNomFichier;
    m_sCheminFichier = other.m_sCheminFichier;
    m_sTitreEcran = other.m_sTitreEcran;
    m_sLibelle = other.m_sLibelle;
    m_sSSTitre = other.m_sSSTitre;
    m_sSSTitreDroite = other.m_sSSTitreDroite;
    m_sTexteEncode = other.m_sTexteEncode;
    return *this;
}

CHtmlFile::~CHtmlFile() { Debug("CHtmlFile::~CHtmlFile\n"); }

void CHtmlFile::BuildPath() {
    Debug("CHtmlFile::CHtmlFile\n");
    // A refused name leaves an empty path, not a partial or earlier one.
    if (!rt::SafeAppend(m_sCheminFichier, SetupValue("PathHTMLFile="), m_sNomFichier)) m_sCheminFichier.clear();
}

void CHtmlFile::setTitreEcran(const std::string& p_sTexte) { m_sTitreEcran = rt::Upper(p_sTexte); }

void CHtmlFile::setLibelle(const std::string& p_sTexte) { m_sLibelle = rt::Upper(p_sTexte); }

void CHtmlFile::debug() const {
    Debug("CHtmlFile::debug: " + m_sNomFichier + ", " + m_sCheminFichier + ", " + m_sTitreEcran + ", " + m_sLibelle +
          ", " + m_sSSTitre + ", " + m_sSSTitreDroite + ", " + m_sTexteEncode + "\n");
}

CHtmlFileDefaut::CHtmlFileDefaut(const std::string& p_sNomFichier) {
    Debug("CHtmlFileDefaut::CHtmlFileDefaut\n");
    m_sNomFichier = p_sNomFichier;
}

CHtmlFileDefaut::~CHtmlFileDefaut() { Debug("CHtmlFileDefaut::~CHtmlFileDefaut\n"); }

void CHtmlFileDefaut::BuildPath() {
    Debug("CHtmlFileDefaut::CHtmlFileDefaut\n");
    if (!rt::SafeAppend(m_sCheminFichier, SetupValue("PathHTMLFile="), m_sNomFichier)) m_sCheminFichier.clear();
}

// The name is a constant, so this works before BuildPath and leaves the stored path alone.
std::string CHtmlFileDefaut::cheminFichierVide() const { return SetupValue("PathHTMLFile=") + "fichiervide.htm"; }

CHtmlPVNPrepaMeca::CHtmlPVNPrepaMeca(const std::string& p_sNomFichier) : CHtmlFile(p_sNomFichier) {
    Debug("CHtmlPVNPrepaMeca::CHtmlPVNPrepaMeca\n");
}

CHtmlPVNPrepaMeca::~CHtmlPVNPrepaMeca() { Debug("CHtmlPVNPrepaMeca::~CHtmlPVNPrepaMeca\n"); }

std::string CHtmlPVNPrepaMeca::getLangIndex() const {
    Debug("CHtmlPVNPrepaMeca::getLangIndex\n");
    const std::string thesaurus = LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau();
    // The match is exact, case included.
    for (const LanguageFolder& entry : kLanguageFolders)
        if (thesaurus == entry.thesaurus) return entry.folder;
    return "01";
}

void CHtmlPVNPrepaMeca::cheminPreparationMeca() {
    Debug("CHtmlPVNPrepaMeca::cheminPreparationMeca\n");
    Debug("m_sNomFichier: " + m_sNomFichier + "\n");
    // Only the last extension is cut off; a name without a dot is split whole, since substr takes
    // npos as "to the end". "A_B_C_2_5.htm" gives folder "B", page "2" and count "5".
    const size_t dot = m_sNomFichier.rfind('.');
    std::vector<std::string> pieces;
    StringTripperParams::Split(m_sNomFichier.substr(0, dot), pieces, '_');
    // Pads a short name with empty pieces so that indexes 1, 3 and 4 below exist.
    pieces.resize(std::max<size_t>(pieces.size(), 5));
    const std::string& folder = pieces[1];
    // The folder piece becomes part of the path, so it must pass the name check too; otherwise the
    // path is left as it was.
    if (!folder.empty() && rt::IsSafeName(folder)) {
        rt::SafeAppend(m_sCheminFichier, SetupValue("PathPrepaMecaFile=") + folder + "\\" + getLangIndex() + "\\",
                       m_sNomFichier);
    }
    Debug("m_sCheminFichier: " + m_sCheminFichier + "\n");
    const std::string& page = pieces[3];
    const std::string& count = pieces[4];
    // The counter is added behind the subtitle already set, as in "2/5": setSSTitreDroite has to
    // come before this call, as a later one would replace the counter.
    if (!page.empty() && !count.empty()) m_sSSTitreDroite += page + "/" + count;
    Debug("m_sSSTitreDroite: " + m_sSSTitreDroite + "\n");
    // The last page is found by comparing text, the first by number: page "01" is a first page,
    // but "05" of "5" is not the last.
    m_iDernierePage = page == count ? 1 : 0;
    m_iPremierePage = std::strtol(page.c_str(), nullptr, 10) == 1 ? 1 : 0;
}

std::string CHtmlPVNPrepaMeca::cheminFichierMD() const {
    return SetupValue("PathPrepaMecaFile=") + "MD\\" + getLangIndex() + "\\PVN_MD.htm";
}

std::string CHtmlPVNPrepaMeca::cheminFrancais() const {
    std::string result;
    // The last backslash ends the language folder; going back two more characters drops that
    // folder's name and keeps the backslash before it. "P\B\03\x.htm" is cut to "P\B\" and becomes
    // "P\B\01\x.htm".
    const size_t backslash = m_sCheminFichier.rfind('\\');
    const std::string folder =
        backslash == std::string::npos ? std::string() : m_sCheminFichier.substr(0, backslash >= 2 ? backslash - 2 : 0);
    if (!rt::SafeAppend(result, folder + "01\\", m_sNomFichier)) result.clear();
    Debug("l_sCheminFrancais: " + result + "\n");
    return result;
}
