#include "forms/globaldata.h"

#include "forms/setup.h"
#include "runtime/text.h"

namespace {
std::vector<FacadeClientHistoric::Entry>& History() {
    static std::vector<FacadeClientHistoric::Entry> history;
    return history;
}
} // namespace

int CGDIDataServer::getTarget() const {
    if (m_iTarget < 0) LoadSetupVar("CibleOutil=", 1, m_iTarget);
    return m_iTarget;
}

ZORVANE_GlobalExternalData* ZORVANE_GlobalExternalData::gObj() {
    static ZORVANE_GlobalExternalData data;
    return &data;
}

void ZORVANE_GlobalExternalData::Reset() {
    m_Context = CContext();
    m_DataServer = CGDIDataServer();
    m_pMainWindow = nullptr;
    FacadeClientHistoric::Clear();
}

int FacadeClientHistoric::Push(int clientType, const std::string& text, int sessionFlag) {
    History().push_back(Entry{clientType, text, sessionFlag});
    return 1;
}

int FacadeClientHistoric::Pop(int clientType) {
    auto& h = History();
    for (auto it = h.rbegin(); it != h.rend(); ++it) {
        if (it->type == clientType) {
            h.erase(std::next(it).base());
            return 1;
        }
    }
    return 0;
}

int FacadeClientHistoric::isSessionFlagUp() const {
    const auto& h = History();
    return !h.empty() && h.back().flag ? 1 : 0;
}

const std::vector<FacadeClientHistoric::Entry>& FacadeClientHistoric::Entries() { return History(); }
void FacadeClientHistoric::Clear() { History().clear(); }

void strip_etoiles_and_capitalize(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '*') out += c;
    if (!out.empty()) out[0] = rt::ToUpper(out[0]);
    text = std::move(out);
}

void SubstituerAvecPhrase(std::string& out, const std::string& in) {
    size_t star = in.find('*');
    if (star == std::string::npos) {
        out = in;
        return;
    }
    out = in.substr(0, star) + out + in.substr(star + 1);
}
