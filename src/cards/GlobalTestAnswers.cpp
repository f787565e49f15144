/*
 * Gathers the results of a global test and prints them section by section. Each fault read raises
 * one of two counts in its family's summary, and the summaries are stored by value in a list. ECU
 * configurations are held through owned pointers, so copying an answer duplicates each of them and
 * no two answers share one. Both answer classes rely on the base for that ownership and for
 * printing the configurations.
 */
#include "cards/GlobalTestAnswers.h"

#include <cassert>
#include <cstddef>

void DefautsTestGlobal::AjouteDefaut(const std::string& codeMethode, const std::string& caracterisation) {
    // Both values must match: "00" with any other characterisation is counted as local and stored.
    if (codeMethode == "00" && caracterisation == "Z") return;
    // An empty method code yields '\0' and so counts as local. For example, "D12" with "A" raises
    // global and stores "D12A".
    const char first = codeMethode.empty() ? '\0' : codeMethode[0];
    if (first == 'D' || first == 'E')
        ++global;
    else
        ++local;
    defauts.push_back(codeMethode + caracterisation);
}

bool DefautsTestGlobal::operator==(const DefautsTestGlobal& other) const {
    return defauts == other.defauts && famille == other.famille && local == other.local && global == other.global;
}

int ListeDefautsTestGlobal::Add(const DefautsTestGlobal& defauts) {
    // The vector may reallocate here, so a reference obtained from operator[] must not be kept
    // across an Add.
    elements_.push_back(defauts);
    return 1;
}

const DefautsTestGlobal& ListeDefautsTestGlobal::operator[](int i) const {
    assert(i >= 0 && i < GetItemsInContainer() && "index inside the list");
    return elements_[static_cast<size_t>(i)];
}

DefautsTestGlobal& ListeDefautsTestGlobal::operator[](int i) {
    assert(i >= 0 && i < GetItemsInContainer() && "index inside the list");
    return elements_[static_cast<size_t>(i)];
}

void ListeDefautsTestGlobal::Print(std::ostream& os) const {
    for (const DefautsTestGlobal& element : elements_)
        os << element.famille << " ; local:" << element.local << " ; global:" << element.global << std::endl;
}

StatusTestGlobalBase::StatusTestGlobalBase(const StatusTestGlobalBase& other)
    : StatusWithHitKey(other), DescripteursZI(other.DescripteursZI), item_choisi(other.item_choisi) {
    // The array starts empty from its default initialiser. Null entries are skipped, so the copy
    // can hold fewer items than the source.
    for (int i = 0; i < other.configs_zi.GetItemsInContainer(); ++i)
        if (const ConfigZi* config = other.configs_zi[i]) configs_zi.Add(new ConfigZi(*config));
}

StatusTestGlobalBase& StatusTestGlobalBase::operator=(const StatusTestGlobalBase& other) {
    // Without this test, a self-assignment would delete the configurations below before copying
    // them.
    if (this == &other) return *this;
    StatusWithHitKey::operator=(other);
    DescripteursZI = other.DescripteursZI;
    // The old configurations are deleted, not merely detached, because this answer owns them.
    configs_zi.Flush(TShouldDelete::Delete);
    for (int i = 0; i < other.configs_zi.GetItemsInContainer(); ++i)
        if (const ConfigZi* config = other.configs_zi[i]) configs_zi.Add(new ConfigZi(*config));
    item_choisi = other.item_choisi;
    return *this;
}

int StatusTestGlobalBase::AddConfigZi(ConfigZi* config) { return configs_zi.Add(config); }

void StatusTestGlobalBase::PrintConfigsZi(std::ostream& os) const {
    os << "Contenu configs_zi" << std::endl;
    for (int i = 0; i < configs_zi.GetItemsInContainer(); ++i)
        if (const ConfigZi* config = configs_zi[i]) config->Print(os);
}

void StatusTestGlobal::Print(std::ostream& os) const {
    PrintObjectOpening(os, *this, "StatusTestGlobal");
    os << "Contenu hit_key" << std::endl;
    StatusWithHitKey::Print(os);
    os << "Contenu DescripteursZI" << std::endl;
    DescripteursZI.Print(os);
    os << "Contenu FamillesErreurZI" << std::endl;
    FamillesErreurZI.Print(os);
    os << "Contenu Defauts" << std::endl;
    Defauts.Print(os);
    os << "Contenu FamillesErreurDef" << std::endl;
    FamillesErreurDef.Print(os);
    os << "item_choisi=" << item_choisi << std::endl;
    PrintConfigsZi(os);
    PrintSynoptique(os, derouler_descriptif_synoptique, textes_fonction);
}

void StatusTestGlobalPVN::AjouteContexte(const std::string& name) {
    // Adding "X" and then "Y" gives "PVN_X|PVN_Y", with no leading or trailing bar.
    if (!contexte.empty()) contexte += "|";
    contexte += "PVN_" + name;
}

void StatusTestGlobalPVN::Print(std::ostream& os) const {
    PrintObjectOpening(os, *this, "StatusTestGlobalPVN");
    os << "Contenu hit_key" << std::endl;
    StatusWithHitKey::Print(os);
    PrintConfigsZi(os);
}
