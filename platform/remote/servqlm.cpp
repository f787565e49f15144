#include "remote/servqlm.h"

#include "runtime/debug.h"
#include "runtime/paths.h"

namespace {

std::string g_home = "C:\\";
std::string g_data = "C:\\";

std::string WithSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder;
    return folder + "\\";
}

} // namespace

void StcApiInit::initStcApi(const std::string& home, const std::string& data) {
    g_home = home;
    g_data = data;
    DebugStream::acqFlux("ServQLM").Format("initStcApi home '%s' data '%s'\n", home.c_str(), data.c_str());
}

const std::string& StcApiInit::Home() { return g_home; }
const std::string& StcApiInit::Data() { return g_data; }

std::string Basket::Dossier() { return WithSeparator(g_data) + "Basket\\"; }

int Basket::Nombre() {
    int n = 0;
    const std::string folder = Dossier();
    for (const std::string& name : rt::ListFolder(folder))
        if (!rt::DirectoryExists(folder + name)) ++n;
    return n;
}

bool Basket::isOverFlow() { return Nombre() > kLimite; }

bool Basket::execute() {
    DebugStream::acqFlux("ServQLM").Format("Basket::execute: no server can be reached, %d upload(s) kept in %s\n",
                                           Nombre(), Dossier().c_str());
    return false;
}
