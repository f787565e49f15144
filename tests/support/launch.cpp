#include "support/launch.h"

#include "base/CLignCom.h"
#include "base/CModeRZ2000.h"

namespace {
// The desktop's list read as it stands.
class PlainInfoBurDiag : public CInfoBurDiag {
public:
    unsigned Extract(const std::string& list) override { return CInfo::Extract(list); }
};
} // namespace

void StoreLauncherList(const std::string& list) {
    PlainInfoBurDiag info;
    info << list;
    CModeRZ2000::GetInstance()->SetInfoBurDiag(info);
}
