/*
 * One window serves as language screen or country screen, and the constructor settles which by
 * whether the caller's list already holds entries. On the language screen it fills that list with
 * dictionary file names; on the country screen it leaves the list alone and keeps the dictionaries
 * in m_Langues, where Left and Right move m_iLangue. The list is held by reference, so it must
 * outlive the window, and its order must stay that of the lines, because the getters use the
 * selected line as its index.
 */
#include "winlib/languewindow.h"

#include "db/engine_db.h"
#include "phrases/phrases.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"

namespace {

// "THESAU" + two characters + ".DBZ", without regard to case.
bool IsDictionaryFile(const std::string& name) {
    // The length is tested first: 6 + 2 + 4 characters make 12, and substr(8) would throw on a
    // name shorter than 8.
    return name.size() == 12 && rt::CompareNoCase(name.substr(0, 6), "THESAU") == 0 &&
           rt::CompareNoCase(name.substr(8), ".DBZ") == 0;
}

std::string Code(const std::string& fileName) {
    std::string c = fileName.size() >= 8 ? fileName.substr(6, 2) : "";
    for (char& ch : c)
        ch = rt::ToUpper(ch);
    return c;
}

} // namespace

// The text after the first four characters is the country code; the database gives a phrase number
// for it, as text, and the dictionary turns that number into the name.
std::string CountryNameOf(const std::string& pays) {
    const std::string code = pays.size() > 4 ? rt::Upper(pays.substr(4)) : "";
    std::string phrase;
    BdD_PaysPlt query;
    if (!code.empty() && query.open("")) {
        if (query.getPaysDico(code, phrase) != 1) phrase.clear();
        query.close();
    }
    long number = 0;
    for (char c : phrase) {
        // One character that is not a digit voids the whole number. The limit lets nine digits
        // through, 999999999 at most, which fits a 32-bit long; a tenth digit resets it to 0, so
        // no phrase is looked up.
        if (c < '0' || c > '9' || number > 99999999) {
            number = 0;
            break;
        }
        number = number * 10 + (c - '0');
    }
    const std::string name = number > 0 ? GetDicoPhrase(number) : std::string();
    // The fallback keeps the case it was given, and a text of four characters or fewer comes back
    // whole.
    return name.empty() ? (pays.size() > 4 ? pays.substr(4) : pays) : name;
}

std::string LanguageNameOfDictionary(const std::string& fileName) {
    static const struct {
        const char* code;
        const char* name;
    } kNames[] = {{"FR", "Français"}, {"GB", "English"},  {"EN", "English"},    {"DE", "Deutsch"},
                  {"ES", "Español"},  {"IT", "Italiano"}, {"NL", "Nederlands"}, {"PT", "Português"},
                  {"PL", "Polski"},   {"CZ", "Cesky"},    {"TR", "Türkçe"},     {"AR", "Arabic"},
                  {"SE", "Svenska"},  {"DK", "Dansk"},    {"RU", "Russian"},    {"JP", "Japanese"}};
    std::string code = Code(fileName);
    for (const auto& n : kNames)
        if (code == n.code) return n.name;
    return code;
}

TEvTraceLangue::TEvTraceLangue(TWindow* parent, const std::string& preselected, TIArrayAsVector<std::string>& list,
                               const std::string& title, const std::string& subtitle)
    : TT2KSelectionMemoWindow(parent, title, subtitle, ""), m_List(list), m_bPays(list.GetItemsInContainer() > 0) {
    // The folders are loaded before PATH_DICO is read.
    Path_File::LoadFolders();
    std::vector<std::string> names;
    for (const std::string& n : rt::ListFolder(Path_File::PATH_DICO))
        if (IsDictionaryFile(n)) names.push_back(n);
    std::string wanted =
        preselected.empty() ? LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau() : preselected;
    // The extension is cut off and eight characters are compared, so "THESAUGB.DBZ" and "thesaugb"
    // find the same file. Without a match the first dictionary stays selected.
    if (auto dot = wanted.find('.'); dot != std::string::npos) wanted.resize(dot);
    int selected = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (rt::CompareNoCase(names[i].substr(0, 8), wanted) == 0) selected = static_cast<int>(i);
    if (m_bPays) {
        m_Langues = names;
        m_iLangue = selected;
        const int count = m_List.GetItemsInContainer();
        Set_nb_item(count);
        for (int i = 0; i < count; ++i) {
            const std::string& pays = *m_List[i];
            // The technician chooses a country by its name; the tree's text stays behind it, in the list.
            SetItem(i, CountryNameOf(pays), "", 0, 0, 0);
        }
        SetSelIndex(0);
        return;
    }
    Set_nb_item(static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        // Added at the same index as its line, which GetLangueSelectionnee relies on.
        m_List.Add(new std::string(names[i]));
        // The technician chooses a language by its name; the file stays behind it.
        SetItem(static_cast<int>(i), LanguageNameOfDictionary(names[i]), "", 0, 0, 0);
    }
    SetSelIndex(selected);
}

void TEvTraceLangue::SetupWindow() {
    TT2KSelectionMemoWindow::SetupWindow();
    affichagePrev(1);
    affichageValid(1);
    refreshKeys();
    ShowLangue();
}

void TEvTraceLangue::ShowLangue() {
    if (!m_bPays) return;
    const std::string langue = GetLangueSelectionnee();
    updateRightHeader(langue.empty() ? "" : "< " + LanguageNameOfDictionary(langue) + " >");
}

void TEvTraceLangue::FlecheDroiteDownEvent(int) {
    // The test for an empty list also keeps the modulo below from dividing by zero.
    if (!m_bPays || m_Langues.empty()) return;
    m_iLangue = (m_iLangue + 1) % static_cast<int>(m_Langues.size());
    ShowLangue();
}

void TEvTraceLangue::FlecheGaucheDownEvent(int) {
    if (!m_bPays || m_Langues.empty()) return;
    const int n = static_cast<int>(m_Langues.size());
    // Adding n keeps the value from going negative: with three languages, 0 goes to (0 + 3 - 1) %
    // 3 = 2, whereas -1 % 3 would be -1 in C++.
    m_iLangue = (m_iLangue + n - 1) % n;
    ShowLangue();
}

std::string TEvTraceLangue::GetLangueSelectionnee() const {
    if (m_bPays) return m_iLangue >= 0 && m_iLangue < static_cast<int>(m_Langues.size()) ? m_Langues[m_iLangue] : "";
    // The index is checked because the folder may have held no dictionary, which leaves the list
    // empty.
    int i = GetSelIndex();
    if (i < 0 || i >= m_List.GetItemsInContainer()) return "";
    return *m_List[i];
}

std::string TEvTraceLangue::GetPaysSelectionne() const {
    if (!m_bPays) return "";
    int i = GetSelIndex();
    if (i < 0 || i >= m_List.GetItemsInContainer()) return "";
    return *m_List[i];
}
