/*
 * Parses the launcher's comma-separated list into a fixed set of labels, then adapts it to the
 * program. Reading starts at operator<<, which sets the empty flag and calls the virtual Extract;
 * for CInfoBurDiag that also translates codes through the desktop database and ends by switching
 * the dictionary. Reading a list therefore changes files and global language objects, whereas
 * copying an object only copies its values.
 */
#include "base/CLignCom.h"

#include "base/DictionaryName.h"
#include "db/desktop_db.h"
#include "forms/globaldata.h"
#include "phrases/gestlang.h"
#include "runtime/debug.h"
#include "runtime/fileutil.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"

namespace {
DebugStream& Trace() { return DebugStream::acqFlux("CLignCom"); }
} // namespace

// --- CInfo ---

CInfo::CInfo() { m_Items.reserve(2); }

CInfo::CInfo(const CInfo& other) = default;

CInfo& CInfo::operator=(const CInfo& other) {
    // Needed because clear() below would empty the source too. The labels are copied along with
    // the values, so the target takes over the source's set.
    if (this == &other) return *this;
    m_Items.clear();
    for (const C_El_LigneDeCommande& item : other.m_Items)
        m_Items.push_back(item);
    m_bVide = other.m_bVide;
    return *this;
}

bool CInfo::operator==(const CInfo& other) const { return m_Items == other.m_Items && m_bVide == other.m_bVide; }

CInfo& CInfo::operator<<(const std::string& liste) {
    Trace() << "CInfo& CInfo::operator <<\n";
    Trace().Format("p_sInfo:'%s'\n", liste.c_str());
    if (liste.empty()) {
        m_bVide = 1;
        return *this;
    }
    // Any non-empty text counts as a launch from the desktop, even one with no known label.
    m_bVide = 0;
    Extract(liste);
    return *this;
}

CInfo& CInfo::operator>>(std::string& out) {
    Build(out);
    return *this;
}

unsigned CInfo::Extract(const std::string& liste) {
    Trace() << "CInfo::Extract\n";
    Trace().Format("ligne de commande :'%s'\n", liste.c_str());
    // Marks labels already met; an empty value cannot serve as the mark, since "ppsDAM=,ppsDAM=X"
    // must keep the first, empty one.
    std::vector<bool> found(m_Items.size(), false);
    for (C_El_LigneDeCommande& item : m_Items)
        item.m_sValeur.clear();
    size_t start = 0;
    while (start <= liste.size()) {
        // For "ppsVehArchi=A1, shtLangue=FR" the first comma is at 14, so the second item starts
        // at 15 and its label at 16, past the blank. Its "=" is at 25 and the end at 28, which
        // gives the label "shtLangue=" and the 2-character value "FR".
        size_t comma = liste.find(',', start);
        size_t end = comma == std::string::npos ? liste.size() : comma;
        size_t first = liste.find_first_not_of(" \t", start);
        if (first != std::string::npos && first < end) {
            size_t eq = liste.find('=', first);
            // The test against end keeps an item without "=" from borrowing the next one's: in
            // "abc,ppsDAM=1" the "=" is at 10 but the item ends at 3. Later "=" signs belong to
            // the value.
            if (eq != std::string::npos && eq < end) {
                const std::string libelle = liste.substr(first, eq + 1 - first);
                for (size_t i = 0; i < m_Items.size(); ++i) {
                    if (found[i] || m_Items[i].m_sLibelle != libelle) continue;
                    found[i] = true;
                    m_Items[i].m_sValeur = liste.substr(eq + 1, end - eq - 1);
                    Trace().Format("Libelle: '%s' trouvé.", libelle.c_str());
                    Trace().Format("Value:'%s'\n", m_Items[i].m_sValeur.c_str());
                }
            }
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return static_cast<unsigned>(m_Items.size());
}

unsigned CInfo::Build(std::string& out) {
    Trace() << "CInfo::Build\n";
    out.clear();
    for (size_t i = 0; i < m_Items.size(); ++i) {
        // Extract skips the blank after the comma, so the text can be read back as long as no
        // value holds a comma.
        if (i) out += ", ";
        out += m_Items[i].m_sLibelle;
        out += m_Items[i].m_sValeur;
    }
    return static_cast<unsigned>(m_Items.size());
}

unsigned CInfo::setValue(const std::string& libelle, const std::string& valeur) {
    Trace() << "CInfo::setValue\n";
    for (C_El_LigneDeCommande& item : m_Items)
        if (item.m_sLibelle == libelle) item.m_sValeur = valeur;
    return static_cast<unsigned>(m_Items.size());
}

std::string CInfo::getValue(const std::string& libelle) const {
    for (const C_El_LigneDeCommande& item : m_Items) {
        if (item.m_sLibelle != libelle) continue;
        Trace().Format("CInfo::getValue('%s') return '%s'\n", libelle.c_str(), item.m_sValeur.c_str());
        return item.m_sValeur;
    }
    return "";
}

unsigned CInfo::dumpStruct() const {
    Trace() << "CInfo::dumpStruct\n";
    for (const C_El_LigneDeCommande& item : m_Items)
        Trace().Format("Libelle: '%s' => '%s'\n", item.m_sLibelle.c_str(), item.m_sValeur.c_str());
    return static_cast<unsigned>(m_Items.size());
}

// --- CInfoBurDiag ---

CInfoBurDiag::CInfoBurDiag() { SetLibelleList(); }

// Appends, so a second call would duplicate the labels. Each must keep its "=", because Extract
// compares the label with it included.
void CInfoBurDiag::SetLibelleList() {
    Trace() << "CInfoBurDiag::SetLibelleList\n";
    static const char* const libelles[] = {"shtNoVehicule=", "ppsVehArchi=", "ppsDAM=",   "ppsNch=",
                                           "ppsSil=",        "ppsMot=",      "shtNoVin=", "shtLangue=",
                                           "ppsNomInterne=", "shtLangueRZO="};
    for (const char* libelle : libelles)
        AddLibelle(libelle);
}

unsigned CInfoBurDiag::Extract(const std::string& liste) {
    Trace() << "CInfoBurDiag::Extract\n";
    const unsigned count = CInfo::Extract(liste);
    BdD_Bureau bureau;
    const bool open = bureau.open("") == 1;
    // Kept apart from the item, which the first lookup may overwrite: both lookups need the
    // launcher's code.
    const std::string archi = getValue("ppsVehArchi=");
    std::string found;
    if (open && bureau.getVehicule(archi, found) == 1) {
        setValue("ppsVehArchi=", found);
        Trace().Format("LB_ARCHI_VEHICULE = %s\n", found.c_str());
    }
    if (open && bureau.getNomInterneVehicule(archi, found) == 1) {
        setValue("ppsNomInterne=", found);
        Trace().Format("LB_NOM_INTERNE_VEHICULE = %s\n", found.c_str());
    }
    // The launcher's code is saved in both places before "shtLangue=" may become a file name such
    // as "THESAUFR.DBZ". If the lookup fails, the code stays there unchanged.
    const std::string langue = getValue("shtLangue=");
    setValue("shtLangueRZO=", langue);
    m_sLangueOrigine = langue;
    if (open && bureau.getLangue(langue, found) == 1) setValue("shtLangue=", "THESAU" + found + ".DBZ");
    bureau.close();
    maj_langue();
    return count;
}

void CInfoBurDiag::maj_langue() {
    OutputDebugStringA("CInfoBurDiag::maj_langue()\n");
    const std::string dico = getValue("shtLangue=");
    // Checked before the name is used in a path, written to "dico.txt" and indexed around its dot
    // further down.
    if (!IsDictionaryFileName(dico)) {
        Trace().Format("CInfoBurDiag::maj_langue : '%s' n'est pas un nom de dictionnaire\n", dico.c_str());
        return;
    }
    Path_File folders;
    if (!ExisteFichierB(Path_File::PATH_DICO + dico)) return;
    const std::string program = Path_File::PATH_EXEC;
    rt::WriteFileAtomic(program + "dico.txt", "Dico=" + dico);
    GestlangFactory::deleteGestlangGlobalObjects();
    GestlangFactory::buildGestlangGlobalObjects(program);
    FontManager::clearPersistentFont();

    // The language folder at the end of the path ("...\FR\") takes the two letters of the code.
    const std::string commveh = program + "commveh.ini";
    char buffer[255] = {};
    GetPrivateProfileStringA("COMMECU", "RTEPThesaurPath", "", buffer, sizeof buffer, commveh.c_str());
    std::string path = buffer;
    // Too short to end in a two-letter folder: "commveh.ini" is left alone, though the dictionary
    // has already been switched.
    if (path.size() < 3) return;
    // With "THESAUFR.DBZ" the dot is at 8, so characters 6 and 7 are "FR". In a path of 8
    // characters such as "C:\X\EN\" they replace positions 5 and 6, giving "C:\X\FR\"; the final
    // backslash is what makes these positions right.
    const size_t dot = dico.find('.');
    path[path.size() - 3] = dico[dot - 2];
    path[path.size() - 2] = dico[dot - 1];
    WritePrivateProfileStringA("COMMECU", "RTEPThesaurPath", path.c_str(), commveh.c_str());
}
