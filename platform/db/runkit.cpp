/*
 * Gives the platform name from the setup, a single context object holding the database parameters,
 * a process-wide store of keys and values, and a test on a file of references. The keys and values
 * live in function statics, so all Rt16ContexteGlobal objects share them, and an object itself
 * carries only its instance flag. WrapperRunkit32 sets and clears that flag, which
 * AjouterCleAutorisee requires.
 */
#include "db/runkit.h"

#include "runtime/paths.h"
#include "runtime/setup.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

void Rt16Plateform::RT16_getPlateform(char* buffer, int size) const {
    if (!buffer || size <= 0) return;
    std::string name;
    LoadSetupVar("Plateforme=", "PC", name);
    // One byte is held back for the zero: with "PC", a size of 3 gives the whole name and a size
    // of 2 gives "P".
    size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
}

Rt16Plateform* WrapperRunkit32::creerInstanceRunkit32(const char*) { return new Rt16Plateform; }

void WrapperRunkit32::detruireInstanceRunkit32(Rt16Plateform* instance) { delete instance; }

namespace {

std::unique_ptr<Rt16Contexte>& ContexteInstance() {
    static std::unique_ptr<Rt16Contexte> instance;
    return instance;
}

std::vector<std::string>& Cles() {
    static std::vector<std::string> cles;
    return cles;
}

std::map<std::string, std::string>& Infos() {
    static std::map<std::string, std::string> infos;
    return infos;
}

} // namespace

Rt16Contexte* Rt16Contexte::getInstance() {
    std::unique_ptr<Rt16Contexte>& instance = ContexteInstance();
    // The constructor is private, so std::make_unique could not call it.
    if (!instance) instance.reset(new Rt16Contexte());
    return instance.get();
}

// Pointers obtained from getInstance dangle after this; the next getInstance makes a new, empty
// context.
void Rt16Contexte::releaseInstance() { ContexteInstance().reset(); }

bool Rt16Contexte::setFirebirdInfos(const std::string& dossier, const std::string& fichier, const std::string& login,
                                    const std::string& motDePasse) {
    // Tested before the first assignment, so a refused call leaves the earlier parameters whole.
    if (dossier.empty() || fichier.empty()) return false;
    m_sDossier = dossier;
    m_sFichier = fichier;
    m_sLogin = login;
    m_sMotDePasse = motDePasse;
    return true;
}

bool Rt16ContexteGlobal::AjouterCleAutorisee(const std::string& cle) {
    if (!m_bInstance) return false;
    // An empty or repeated key adds nothing, yet the call still returns true.
    if (!cle.empty() && std::find(Cles().begin(), Cles().end(), cle) == Cles().end()) Cles().push_back(cle);
    return true;
}

const std::vector<std::string>& Rt16ContexteGlobal::ClesAutorisees() { return Cles(); }

void Rt16ContexteGlobal::Effacer() {
    Cles().clear();
    Infos().clear();
}

bool Rt16ContexteGlobal::AjouterInfo(const std::string& cle, const char* value, long length) {
    if (cle.empty() || length < 0 || (!value && length > 0)) return false;
    // The length decides, not a closing zero, so zero bytes inside the value are kept. Length 0
    // stores an empty value, which ObtenirInfo still reports as found.
    Infos()[cle] = length > 0 ? std::string(value, static_cast<size_t>(length)) : std::string();
    return true;
}

bool Rt16ContexteGlobal::ObtenirInfo(const std::string& cle, std::unique_ptr<char[]>& buffer, long& length) const {
    buffer.reset();
    length = 0;
    auto it = Infos().find(cle);
    if (it == Infos().end()) return false;
    // One byte more, zero, so that a text value can be read as such.
    buffer.reset(new char[it->second.size() + 1]);
    std::memcpy(buffer.get(), it->second.data(), it->second.size());
    buffer[it->second.size()] = '\0';
    // The added zero is not counted.
    length = static_cast<long>(it->second.size());
    return true;
}

void Rt16ContexteGlobal::SupprimerInfo(const std::string& cle) { Infos().erase(cle); }

int WrapperRunkit32::creerInstanceRunkit32(Rt16ContexteGlobal& contexte) {
    contexte.m_bInstance = true;
    return 1;
}

// Clears the flag only; the shared keys and values stay until Effacer.
void WrapperRunkit32::detruireInstanceRunkit32(Rt16ContexteGlobal& contexte) { contexte.m_bInstance = false; }

int Rt16TelecodageV7V8::RT16_isLocalTelecodingAllowed(const std::string& path) {
    if (path.empty()) return 0;
    std::string contenu;
    if (!rt::ReadWholeFile(path, contenu)) return 0;
    // One character that is not blank is enough, and the form of the references is not checked.
    for (char c : contenu)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return 1;
    return 0;
}
