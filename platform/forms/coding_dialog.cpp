#include "forms/coding_dialog.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<CApiIhmTlcdPVN>& Instance() {
    static std::unique_ptr<CApiIhmTlcdPVN> instance;
    return instance;
}

constexpr const char* kCles[CApiIhmTlcdPVN::kNbContextes] = {"PAYS", "CALCULATEUR", "PARAMETRES", "VIN",
                                                             "OPR",  "TYPE_MOTEUR", "KM"};

} // namespace

int CApiIhmTlcdPVN::CreateInstance() {
    if (!Instance()) Instance().reset(new CApiIhmTlcdPVN());
    return 1;
}

CApiIhmTlcdPVN* CApiIhmTlcdPVN::GetInstance() { return Instance().get(); }

void CApiIhmTlcdPVN::DeleteInstance() { Instance().reset(); }

int CApiIhmTlcdPVN::GetContextKey(int index, char* buffer) {
    if (!buffer || index < 0 || index >= kNbContextes) return 0;
    std::strcpy(buffer, kCles[index]);
    return 1;
}

int CApiIhmTlcdPVN::readContext(int index, char* buffer, int size) const {
    if (!buffer || size <= 0 || index < 0 || index >= kNbContextes || !m_Contextes[index]) return 0;
    const std::string& text = *m_Contextes[index];
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return 1;
}

int CApiIhmTlcdPVN::writeContext(int index, const std::string& text) {
    if (index < 0 || index >= kNbContextes) return 0;
    m_Contextes[index] = text;
    return 1;
}

void CApiIhmTlcdPVN::removeAllContext() {
    for (auto& contexte : m_Contextes)
        contexte.reset();
}
