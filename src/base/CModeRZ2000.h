#pragma once
// The launch mode: whether the tool works in independent-network mode (outside the maker's
// dealer network) and whether the program was started from the diagnostic desktop (portal
// mode), and the three texts that describe the VCI. CModeRZ2000 is the single object that holds
// them; CFacadeModeRZ2000 is the stateless facade that code builds on the stack to ask for them.
#include "base/CLignCom.h"

#include <string>

class CModeRZ2000 {
public:
    // Launch-mode flags returned by WhichMode.
    enum { INDEPENDANT = 1, MODE_PORTAIL = 2 };

    // The single object, created on the first call.
    static CModeRZ2000* GetInstance();
    // Deletes the single object; nothing when there is none.
    static void FreeInstance();

    // The flags, computed at each call: bit 0 from the screen-forms library's context, bit 1 when
    // the program was started from the diagnostic desktop.
    int WhichMode();

    // Keeps a copy of the launcher's information (its items, its empty flag and the launcher's
    // own language code); a non-empty list means portal mode.
    void SetInfoBurDiag(const CInfoBurDiag& info);
    // Copies the kept information out.
    void GetInfoBurDiag(CInfoBurDiag& out) const;

    void SetInfoVQI(const std::string& t1, const std::string& t2, const std::string& t3);
    void GetInfoVQI(std::string& t1, std::string& t2, std::string& t3) const;

    virtual ~CModeRZ2000() = default;
    CModeRZ2000(const CModeRZ2000&) = delete;
    CModeRZ2000& operator=(const CModeRZ2000&) = delete;

private:
    CModeRZ2000();

    CInfoBurDiag m_oInfoBurDiag;
    std::string m_sInfoVQI1;
    std::string m_sInfoVQI2;
    std::string m_sInfoVQI3;

    static CModeRZ2000* s_pInstance;
};

class CFacadeModeRZ2000 {
public:
    CFacadeModeRZ2000();
    virtual ~CFacadeModeRZ2000() = default;

    int WhichMode();
    void GetInfoBurDiag(CInfoBurDiag& out);
    void GetInfoVQI(std::string& t1, std::string& t2, std::string& t3);
    void SetInfoVQI(const std::string& t1, const std::string& t2, const std::string& t3);
};
