/*
 * Reads the canned answers of the simulated communication manager from its three files. COM_File
 * loads its file once and walks it word by word with one shared position: a public reader rewinds,
 * moves to a family and then reads forward, so the order of the searches matters. SimTG_File and
 * TCHGT_File keep only a path and go back to the file at each lookup. Absent data gives empty or
 * default answers, not errors.
 */
#include "com/SimulationFiles.h"

#include "cards/CodeDefault.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"

#include <climits>
#include <cstdio>
#include <vector>

// Indexed by MotCle, so the texts must stay in the order of that enumeration. The capitals matter:
// they are part of what tells LectureZi= from LectureZIFLASH=.
const char* const COM_File::MotsCles[NB_MOTS_CLES] = {
    "Famille=",          "LectureZi=",       "Vehicule=",   "Motorisation=", "Calculateur=", "DescripteursBrenvik=",
    "VariantesOptions=", "DefautsDistants=", "LectureDef=", "Parametre=",    "Effacement=",  "LectureZIFLASH=",
};

namespace {

bool Contient(const std::string& p_sMot, const char* p_sCle) { return p_sMot.find(p_sCle) != std::string::npos; }
// An empty key is found in any word, so an empty family text stops at the first word of the file.
bool Contient(const std::string& p_sMot, const std::string& p_sCle) { return p_sMot.find(p_sCle) != std::string::npos; }

// Compares plain characters, so bytes above 127, such as accented letters, are handled without a
// character-class function or the locale.
bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The identification-zone lists: key, tag of the item, stop words (in the order the file
// must give them).
struct ListeZi {
    COM_File::MotCle cle;
    const char* balise;
    COM_File::MotCle arrets[3];
    // Unused places in arrets are filled with 0, which is FAMILLE. The count keeps EstArret from
    // taking them for real stop words.
    int nbArrets;
};

// The rows follow the order of the lists in the file. The word that stops one list can then open a
// later row in the same pass of LireZiFamille. A key word that is not among the stops of the open
// list is taken as one of its values.
constexpr ListeZi kListesZi[] = {
    {COM_File::VEHICULE, "$PV$", {COM_File::MOTORISATION, COM_File::CALCULATEUR, COM_File::DESCRIPTEURS_BRENVIK}, 3},
    {COM_File::MOTORISATION, "$M$", {COM_File::CALCULATEUR, COM_File::DESCRIPTEURS_BRENVIK}, 2},
    {COM_File::CALCULATEUR, "$C$", {COM_File::DESCRIPTEURS_BRENVIK}, 1},
    {COM_File::DESCRIPTEURS_BRENVIK,
     "$PD$",
     {COM_File::LECTURE_DEF, COM_File::DEFAUTS_DISTANTS, COM_File::VARIANTES_OPTIONS},
     3},
    {COM_File::DEFAUTS_DISTANTS, "$DD$", {COM_File::VARIANTES_OPTIONS, COM_File::LECTURE_DEF}, 2},
    {COM_File::VARIANTES_OPTIONS, "$PO$", {COM_File::LECTURE_DEF}, 1},
};

bool EstArret(const ListeZi& p_Liste, const std::string& p_sMot) {
    for (int i = 0; i < p_Liste.nbArrets; ++i)
        if (Contient(p_sMot, COM_File::MotsCles[p_Liste.arrets[i]])) return true;
    return false;
}

// A remote-fault word keeps its first two characters and its last one; shorter words give nothing.
std::string ValeurDistante(const std::string& p_sMot) {
    if (p_sMot.size() < 3) return {};
    // ABCDE becomes ABE, and a word of exactly three characters comes back whole.
    return p_sMot.substr(0, 2) + p_sMot.back();
}

// Leading decimal digits (with an optional sign), 0 when there are none; clamped to int.
int EntierDecimal(const std::string& p_sMot) {
    size_t i = 0;
    bool negatif = false;
    if (i < p_sMot.size() && (p_sMot[i] == '+' || p_sMot[i] == '-')) negatif = p_sMot[i++] == '-';
    long long valeur = 0;
    for (; i < p_sMot.size() && p_sMot[i] >= '0' && p_sMot[i] <= '9'; ++i) {
        valeur = valeur * 10 + (p_sMot[i] - '0');
        // Capping at INT_MAX + 1 after each digit keeps a long number from overflowing, yet still
        // lets -2147483648 through. The positive 2147483648 is brought down to INT_MAX below.
        if (valeur > static_cast<long long>(INT_MAX) + 1) valeur = static_cast<long long>(INT_MAX) + 1;
    }
    if (negatif) valeur = -valeur;
    if (valeur > INT_MAX) valeur = INT_MAX;
    return static_cast<int>(valeur);
}

} // namespace

// The whole content is held in memory, so later changes to the file are not seen by this object.
COM_File::COM_File(const std::string& p_sChemin) { m_bBon = rt::ReadWholeFile(p_sChemin, m_sContenu); }

// Leaves the position just behind the word. At the end of the file p_sMot keeps its former value,
// so callers must test the result before using it.
bool COM_File::LireMot(std::string& p_sMot) {
    while (m_nPos < m_sContenu.size() && EstBlanc(m_sContenu[m_nPos]))
        ++m_nPos;
    if (m_nPos >= m_sContenu.size()) return false;
    size_t debut = m_nPos;
    while (m_nPos < m_sContenu.size() && !EstBlanc(m_sContenu[m_nPos]))
        ++m_nPos;
    p_sMot.assign(m_sContenu, debut, m_nPos - debut);
    return true;
}

// Searches forward from the current position without rewinding, so words already passed are not
// found. After a failure p_sMot holds the last word read, not a match.
bool COM_File::ChercherMot(const std::string& p_sTexte, std::string& p_sMot) {
    while (LireMot(p_sMot))
        if (Contient(p_sMot, p_sTexte)) return true;
    return false;
}

bool COM_File::ChercherFamille(const std::string& p_sFamille, std::string& p_sMot) {
    if (!good()) return false;
    Rembobiner();
    // p_sMot receives the whole word of the file, which can be longer than the text asked for; the
    // readers use it as the family name.
    return ChercherMot(p_sFamille, p_sMot);
}

std::unique_ptr<StatusListe> COM_File::LireZi(const std::string& p_sFamille) {
    DEBUG_SCOPE("COM_File::LireZi");
    return Contient(p_sFamille, "TOUS") ? LireZiTous() : LireZiFamille(p_sFamille);
}

// For the BSI sample in the header the descriptors are $PV$ZK, $C$BSIQ204 and $PD$12; a second
// descriptor 34 would make the last one $PD$12|34. The ECU type joins the answer only after
// LectureDef= is reached, so an early return gives an empty list.
std::unique_ptr<StatusListe> COM_File::LireZiFamille(const std::string& p_sFamille) {
    auto l_pReponse = std::make_unique<StatusListe>();
    std::string l_sMot;
    if (!ChercherFamille(p_sFamille, l_sMot)) return l_pReponse;
    auto l_pCalculo = std::make_unique<TypeOfCalculo>();
    l_pCalculo->Familly = l_sMot;
    if (!LireMot(l_sMot) || !Contient(l_sMot, MotsCles[LECTURE_ZI])) return l_pReponse;
    if (!LireMot(l_sMot)) return l_pReponse;
    // On each turn l_sMot holds a word that has been read but not yet handled: the first word of
    // the zone, a stop word or the word after a skipped one.
    while (!Contient(l_sMot, MotsCles[LECTURE_DEF])) {
        bool l_bCleTrouvee = false;
        for (const ListeZi& l_Liste : kListesZi) {
            if (!Contient(l_sMot, MotsCles[l_Liste.cle])) continue;
            l_bCleTrouvee = true;
            std::string l_sItem;
            bool l_bPremier = true;
            for (;;) {
                // The end of the file inside a list: the unfinished ECU type is not answered.
                if (!LireMot(l_sMot)) return l_pReponse;
                if (EstArret(l_Liste, l_sMot)) break;
                // The separator depends on the flag and not on l_sItem being empty, because a
                // short remote-fault word adds no text but still takes a place: AB then 1234 gives
                // $DD$|124.
                if (!l_bPremier) l_sItem += '|';
                l_sItem += l_Liste.cle == DEFAUTS_DISTANTS ? ValeurDistante(l_sMot) : l_sMot;
                l_bPremier = false;
            }
            // A list without any word gets no tag, yet still adds an empty descriptor.
            if (!l_bPremier) l_sItem.insert(0, l_Liste.balise);
            l_pCalculo->Other_Descrs.Add(new std::string(l_sItem));
        }
        // A word that opens no list is skipped.
        if (!l_bCleTrouvee && !LireMot(l_sMot)) return l_pReponse;
    }
    l_pReponse->calculos.Add(l_pCalculo.release());
    return l_pReponse;
}

// Unlike the one-family reading, this keeps each word of the zone as its own descriptor, key words
// included and without tags: the BSI sample gives six, from Vehicule= to 12. A family that is cut
// short or lacks LectureZi= ends the reading, but the families before it stay in the answer.
std::unique_ptr<StatusListe> COM_File::LireZiTous() {
    auto l_pReponse = std::make_unique<StatusListe>();
    if (!good()) return l_pReponse;
    Rembobiner();
    std::string l_sMot;
    while (ChercherMot(MotsCles[FAMILLE], l_sMot)) {
        if (!LireMot(l_sMot)) break;
        auto l_pCalculo = std::make_unique<TypeOfCalculo>();
        l_pCalculo->Familly = l_sMot;
        if (!LireMot(l_sMot) || !Contient(l_sMot, MotsCles[LECTURE_ZI])) break;
        bool l_bComplet = false;
        while (LireMot(l_sMot)) {
            if (Contient(l_sMot, MotsCles[LECTURE_DEF])) {
                l_bComplet = true;
                break;
            }
            l_pCalculo->Other_Descrs.Add(new std::string(l_sMot));
        }
        if (!l_bComplet) break;
        l_pReponse->calculos.Add(l_pCalculo.release());
    }
    return l_pReponse;
}

std::unique_ptr<StatusStrings> COM_File::LireZiFlash(const std::string& p_sFamille) {
    DEBUG_SCOPE("COM_File::LireZiFlash");
    auto l_pReponse = std::make_unique<StatusStrings>();
    std::string l_sMot;
    if (!ChercherFamille(p_sFamille, l_sMot)) return l_pReponse;
    // The search goes on from the family word, so the flash key must stand behind the family name.
    if (!ChercherMot(MotsCles[LECTURE_ZI_FLASH], l_sMot)) return l_pReponse;
    if (LireMot(l_sMot)) l_pReponse->strings.Add(l_sMot);
    return l_pReponse;
}

std::string COM_File::AvantX(const std::string& p_sMot) {
    size_t x = p_sMot.find('x');
    return x == std::string::npos ? p_sMot : p_sMot.substr(0, x);
}

// 21x5 splits into 21 and 5. Without a small x both halves are the whole word, and a word that
// begins with x gives two empty halves.
std::string COM_File::ApresX(const std::string& p_sMot) {
    size_t x = p_sMot.find('x');
    if (x == std::string::npos) return p_sMot;
    if (x == 0) return {};
    return p_sMot.substr(x + 1);
}

// Continues from the current position, so the caller must already have moved to the family.
// p_pListe is set only when 1 is returned. With 21x5 at index 0 and 22xA at index 1, parity 1
// flags the second fault and parity 0 the first.
int COM_File::LireDefauts(const std::string& p_sFamille, int p_iParite, std::unique_ptr<CalculoFlaws>& p_pListe) {
    std::string l_sMot;
    if (!ChercherMot(MotsCles[LECTURE_DEF], l_sMot) || !LireMot(l_sMot)) return -1;
    if (Contient(l_sMot, MotsCles[EFFACEMENT])) return 0;
    auto l_pListe = std::make_unique<CalculoFlaws>();
    l_pListe->Familly = p_sFamille;
    for (int i = 0;; ++i) {
        auto l_pDefaut = std::make_unique<CodeDefault>();
        l_pDefaut->SetValues(AvantX(l_sMot), ApresX(l_sMot), "", i, (i % 2) == p_iParite ? 1 : 0, "", "", 0);
        l_pListe->Add(l_pDefaut.release());
        // A fault list counts only when Effacement= closes it; at the end of the file the faults
        // gathered so far are dropped with l_pListe.
        if (!LireMot(l_sMot)) return -1;
        if (Contient(l_sMot, MotsCles[EFFACEMENT])) break;
    }
    p_pListe = std::move(l_pListe);
    return 1;
}

std::unique_ptr<StatusDoubleListe> COM_File::LireDef(const std::string& p_sFamille) {
    DEBUG_SCOPE("COM_File::LireDef");
    return Contient(p_sFamille, "TOUS") ? LireDefTous() : LireDefFamille(p_sFamille);
}

std::unique_ptr<StatusDoubleListe> COM_File::LireDefFamille(const std::string& p_sFamille) {
    auto l_pReponse = std::make_unique<StatusDoubleListe>();
    std::string l_sFamille;
    if (!ChercherFamille(p_sFamille, l_sFamille)) return l_pReponse;
    std::unique_ptr<CalculoFlaws> l_pListe;
    if (LireDefauts(l_sFamille, 1, l_pListe) != 1) return l_pReponse;
    l_pReponse->defauts.Add(l_pListe.release());
    // Set only once a fault list has been read; an unknown family or one without faults leaves the
    // default.
    l_pReponse->m_jdd_present = 1;
    return l_pReponse;
}

std::unique_ptr<StatusDoubleListe> COM_File::LireDefTous() {
    auto l_pReponse = std::make_unique<StatusDoubleListe>();
    if (!good()) return l_pReponse;
    Rembobiner();
    std::string l_sMot;
    while (ChercherMot(MotsCles[FAMILLE], l_sMot)) {
        std::string l_sFamille;
        if (!LireMot(l_sFamille)) break;
        // A family without faults is skipped; one cut by the end of the file ends the reading.
        std::unique_ptr<CalculoFlaws> l_pListe;
        int l_iLu = LireDefauts(l_sFamille, 0, l_pListe);
        if (l_iLu < 0) break;
        // After a result of 0 the position is already behind Effacement=, so the search for the
        // next family simply goes on.
        if (l_iLu > 0) l_pReponse->defauts.Add(l_pListe.release());
    }
    return l_pReponse;
}

std::unique_ptr<StatusStatus> COM_File::LireEffacement(const std::string& p_sFamille) {
    DEBUG_SCOPE("COM_File::LireEffacement");
    auto l_pReponse = std::make_unique<StatusStatus>();
    std::string l_sMot;
    // The order of the tests is the order of the reading: family, key, then value, each starting
    // where the one before stopped.
    if (!ChercherFamille(p_sFamille, l_sMot) || !ChercherMot(MotsCles[EFFACEMENT], l_sMot) || !LireMot(l_sMot))
        return l_pReponse;
    l_pReponse->value = EntierDecimal(l_sMot);
    return l_pReponse;
}

std::unique_ptr<StatusVariableAssociee> COM_File::VariablesAssociees(int p_iIndexDefaut) {
    // What an engine ECU records with a fault, as a technician reads it.
    static const VariableAssociee kVariables[] = {
        {"@TTempérature d'eau", "92", "@T°C"},
        {"@TRégime moteur", "850", "@Ttr/min"},
        {"@TTension batterie", "12.4", "@TV"},
        {"@TVitesse du véhicule", "0", "@Tkm/h"},
        {"@TPression de suralimentation", "1015", "@Tmbar"},
        {"@TCharge moteur", "18", "@T%"},
        {"@TTempérature d'air d'admission", "24", "@T°C"},
        {"@TPosition de la pédale d'accélérateur", "0", "@T%"},
    };
    // Indexes 0 and 1, and negative ones, give 2 entries, index 2 gives 5 and index 3 gives 8. The
    // largest count must not exceed the size of kVariables.
    const int l_iNombre = p_iIndexDefaut < 2 ? 2 : p_iIndexDefaut == 2 ? 5 : 8;
    auto l_pReponse = std::make_unique<StatusVariableAssociee>();
    for (int i = 0; i < l_iNombre; ++i)
        l_pReponse->variables.push_back(kVariables[i]);
    return l_pReponse;
}

std::string CheminFichierSimu(const char* p_sNom) {
    std::string l_sDossier;
    LoadSetupPath("PathFichSimu=", "", l_sDossier);
    // No separator is added, so the setup value must end with its own: simu/ gives
    // simu/config.com, but simu gives simuconfig.com.
    return l_sDossier + p_sNom;
}

std::string SimTG_File::Valeur(const std::string& p_sCle) const {
    constexpr size_t kLongueurMax = 1023;
    // The file is read a line at a time, and no further than the line that ends the search.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> l_pFichier(rt::OpenFile(m_sChemin, "rb"), &std::fclose);
    if (!l_pFichier) return {};
    std::string l_sLigne;
    l_sLigne.reserve(kLongueurMax + 2);
    for (;;) {
        // One line, without its line feed; a line with more than the room (its CR aside) ends
        // the search as if the file ended there.
        l_sLigne.clear();
        // An int, so that the end of the file stays distinct from a byte of value 255.
        int c = 0;
        while ((c = std::getc(l_pFichier.get())) != EOF && c != '\n') {
            // Lets 1024 characters in, one above the limit, because the last may be the CR. A line
            // of 1023 characters plus CR passes; 1024 without CR is refused after the CR test.
            if (l_sLigne.size() > kLongueurMax) return {};
            l_sLigne.push_back(static_cast<char>(c));
        }
        // Only an empty rest means the file is over; a last line without a line feed is still
        // compared before the search ends.
        if (c == EOF && l_sLigne.empty()) return {};
        if (!l_sLigne.empty() && l_sLigne.back() == '\r') l_sLigne.pop_back();
        if (l_sLigne.size() > kLongueurMax) return {};
        if (l_sLigne.compare(0, p_sCle.size(), p_sCle) == 0) {
            const size_t l_nEgal = l_sLigne.find('=');
            // Cuts at the first equals sign, so further ones belong to the value: A=b=c gives b=c.
            if (l_nEgal != std::string::npos) return l_sLigne.substr(l_nEgal + 1);
        }
        if (c == EOF) return {};
    }
}

std::string TCHGT_File::Texte(const char* p_sSection, const std::string& p_sCle, const char* p_sDefaut,
                              unsigned p_uiTaille) const {
    // The size includes the closing zero and must be at least 1: with 5, ABCDEF comes back as
    // ABCD.
    std::vector<char> l_Tampon(p_uiTaille, '\0');
    GetPrivateProfileStringA(p_sSection, p_sCle.c_str(), p_sDefaut, l_Tampon.data(), p_uiTaille, m_sChemin.c_str());
    return l_Tampon.data();
}

unsigned TCHGT_File::Entier(const char* p_sSection, const char* p_sCle) const {
    return GetPrivateProfileIntA(p_sSection, p_sCle, 0, m_sChemin.c_str());
}

uint32_t TCHGT_File::Hexa(const std::string& p_sTexte) {
    size_t i = 0;
    while (i < p_sTexte.size() && (p_sTexte[i] == ' ' || p_sTexte[i] == '\t'))
        ++i;
    // The test on i + 1 keeps a lone 0 from being read past its end. A bare 0x gives 0.
    if (i + 1 < p_sTexte.size() && p_sTexte[i] == '0' && (p_sTexte[i + 1] == 'x' || p_sTexte[i + 1] == 'X')) i += 2;
    uint32_t l_uValeur = 0;
    for (; i < p_sTexte.size(); ++i) {
        char c = p_sTexte[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) break;
        // Each digit shifts the value by four bits, so 0x1F gives 1, then 31. Beyond eight digits
        // the leading ones drop out: 123456789 gives 0x23456789.
        l_uValeur = (l_uValeur << 4) | static_cast<uint32_t>(d);
    }
    return l_uValeur;
}
