#include "forms/coding_dialog.h"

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
