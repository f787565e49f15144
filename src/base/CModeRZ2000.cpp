/*
 * Keeps the launch information and the VCI texts in one lazily created object and derives the mode
 * flags from them at each request. The facade holds no data: each of its calls goes to that
 * object, creating it if need be. Portal mode shows only after SetInfoBurDiag has stored a
 * non-empty launcher list.
 */
#include "base/CModeRZ2000.h"

#include "forms/globaldata.h"
#include "runtime/debug.h"

namespace {
void TraceLine(const char* text) { DebugStream::acqFlux("../../Import/Export/M_Debug") << text << "\n"; }
} // namespace

CModeRZ2000* CModeRZ2000::s_pInstance = nullptr;

CModeRZ2000::CModeRZ2000() { TraceLine("CModeRZ2000::CModeRZ2000"); }

CModeRZ2000* CModeRZ2000::GetInstance() {
    TraceLine("CModeRZ2000::GetInstance");
    if (!s_pInstance) s_pInstance = new CModeRZ2000();
    return s_pInstance;
}

void CModeRZ2000::FreeInstance() {
    TraceLine("CModeRZ2000::FreeInstance");
    delete s_pInstance;
    // Reset so that the next GetInstance builds a fresh object, which has no launcher list or VCI
    // texts until they are set again.
    s_pInstance = nullptr;
}

int CModeRZ2000::WhichMode() {
    TraceLine("CModeRZ2000::WhichMode");
    // The two conditions are independent and their bits add up: 1 | 2 gives 3 for an independent
    // tool started from the desktop.
    int flags = 0;
    if (ZORVANE_GlobalExternalData::gObj()->getContext()->GetIndependant()) {
        TraceLine("Mode Indépendant");
        flags |= INDEPENDANT;
    }
    if (m_oInfoBurDiag.isAppelViaBureau()) {
        TraceLine("Mode Portail");
        flags |= MODE_PORTAIL;
    }
    return flags;
}

void CModeRZ2000::SetInfoBurDiag(const CInfoBurDiag& info) {
    // Copies values already translated; Extract does not run again, so the dictionary is not
    // switched a second time.
    m_oInfoBurDiag = info;
    m_oInfoBurDiag.dumpStruct();
}

void CModeRZ2000::GetInfoBurDiag(CInfoBurDiag& out) const {
    // Replaces the whole content of out, labels included; later changes to it do not reach the
    // kept copy.
    out = m_oInfoBurDiag;
    m_oInfoBurDiag.dumpStruct();
}

void CModeRZ2000::SetInfoVQI(const std::string& t1, const std::string& t2, const std::string& t3) {
    m_sInfoVQI1 = t1;
    m_sInfoVQI2 = t2;
    m_sInfoVQI3 = t3;
}

// The three texts are empty until SetInfoVQI has been called.
void CModeRZ2000::GetInfoVQI(std::string& t1, std::string& t2, std::string& t3) const {
    t1 = m_sInfoVQI1;
    t2 = m_sInfoVQI2;
    t3 = m_sInfoVQI3;
}

CFacadeModeRZ2000::CFacadeModeRZ2000() { TraceLine("CFacadeModeRZ2000::CFacadeModeRZ2000"); }

int CFacadeModeRZ2000::WhichMode() {
    TraceLine("CFacadeModeRZ2000::WhichMode");
    const int flags = CModeRZ2000::GetInstance()->WhichMode();
    if (flags & CModeRZ2000::INDEPENDANT) TraceLine(" INDEPENDANT");
    if (flags & CModeRZ2000::MODE_PORTAIL) TraceLine(" MODE_PORTAIL");
    return flags;
}

void CFacadeModeRZ2000::GetInfoBurDiag(CInfoBurDiag& out) {
    TraceLine("CFacadeModeRZ2000::GetInfoBurDiag");
    CModeRZ2000::GetInstance()->GetInfoBurDiag(out);
}

void CFacadeModeRZ2000::GetInfoVQI(std::string& t1, std::string& t2, std::string& t3) {
    TraceLine("CFacadeModeRZ2000::GetInfoVQI");
    CModeRZ2000::GetInstance()->GetInfoVQI(t1, t2, t3);
}

void CFacadeModeRZ2000::SetInfoVQI(const std::string& t1, const std::string& t2, const std::string& t3) {
    CModeRZ2000::GetInstance()->SetInfoVQI(t1, t2, t3);
}
