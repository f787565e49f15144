/*
 * Keeps the attachment list within its bounds and works out the memorisation slot from the first
 * attached trace's file name.
 */
#include "remote/assistance.h"

#include "runtime/text.h"

#include <cctype>

void Tab_InfoFichAssistance::RemoveEntry(int index) {
    if (index < 0 || index >= GetItemsInContainer()) return;
    m_Items.erase(m_Items.begin() + index);
}

const InfoFichAssistance& Tab_InfoFichAssistance::operator[](int index) const {
    // Static, so the returned reference outlives the call.
    static const InfoFichAssistance kEmpty;
    if (index < 0 || index >= GetItemsInContainer()) return kEmpty;
    return m_Items[static_cast<size_t>(index)];
}

std::string Tab_InfoFichAssistance::getFullNameTraceXML() const {
    for (const InfoFichAssistance& item : m_Items)
        if (item.getTypeFichier() == eTraceMemorisee) return item.getFullName();
    return {};
}

int Tab_InfoFichAssistance::getIndiceTraceXML() const {
    std::string name = getFullNameTraceXML();
    if (const size_t cut = name.find_last_of("\\/"); cut != std::string::npos) name.erase(0, cut + 1);
    name = rt::Lower(name);
    // Eleven is the shortest match: "traces", one digit, ".xml".
    if (name.size() < 11 || name.compare(0, 6, "traces") != 0 || name.compare(name.size() - 4, 4, ".xml") != 0)
        return 0;
    // Drops the 6 leading and 4 trailing characters: "traces12.xml" leaves "12". The two-digit
    // limit below keeps stoi in range.
    const std::string digits = name.substr(6, name.size() - 10);
    if (digits.empty() || digits.size() > 2) return 0;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    return std::stoi(digits);
}

int Tab_InfoFichAssistance::IsTraceCourante() const {
    // Index 0 also stands for no trace, hence the name test first.
    return !getFullNameTraceXML().empty() && getIndiceTraceXML() == 0 ? 1 : 0;
}
