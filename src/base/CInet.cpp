/*
 * Turns a setup key into a web address and starts the browser on it. The setters only record the
 * name of the key in m_sURL; the address is looked up when BuildAddress runs, which Execute calls.
 * Vehicle parameters count only together with the CLEF_URLKELMONIX key, and the setter and
 * SetKelmonixParametres may be called in either order before Execute.
 */
#include "base/CInet.h"

#include "base/CLignCom.h"
#include "base/CModeRZ2000.h"
#include "files/shellexec.h"
#include "forms/globaldata.h"
#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "win/children.h"

#include <cstdio>

namespace {
DebugStream& Out() { return DebugStream::acqFlux("CInet"); }

// Setup keys are looked up with their "=", so callers pass the bare name: "URLVESK" is searched as
// "URLVESK=".
std::string Setup(const std::string& key) { return SetupValue((key + "=").c_str()); }
} // namespace

std::string PercentEncode(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Works on the UTF-8 bytes, so one accented letter gives two escapes: "é" becomes C3 A9, then
    // "%C3%A9". The unsigned type keeps c >> 4 between 0 and 15; a negative char would index
    // outside the digits.
    for (unsigned char c : rt::Cp1252ToUtf8(text)) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

CInet::CInet() = default;
CInet::~CInet() = default;

void CInet::setURLKelmonix() { m_sURL = CLEF_URLKELMONIX; }
void CInet::setURLVesk() { m_sURL = "URLVESK"; }
void CInet::setUrlPvnMarlobe() { m_sURL = "UrlPvnMARLOBE"; }
void CInet::setUrlPvnTrivo() { m_sURL = "UrlPvnTRIVO"; }
void CInet::getClefURLKelmonix(std::string& clef) { clef = CLEF_URLKELMONIX; }

void CInet::SetKelmonixParametres() {
    CInfoBurDiag info;
    CFacadeModeRZ2000 mode;
    mode.GetInfoBurDiag(info);
    const std::string vehicle = info.getValue("ppsVehArchi=");
    std::string vin = info.getValue("shtNoVin=");
    // The launcher's own language code, since CInfoBurDiag::Extract may have replaced "shtLangue="
    // with a dictionary file name.
    const std::string language = info.getValue("shtLangueRZO=");
    if (vin.empty()) {
        Out() << "l_sVINParam.is_null()\n";
        vin = ZORVANE_GlobalExternalData::gObj()->getContext()->GetVIN();
    }
    Out() << "CInet::SetKelmonixParametres:l_sVINParam=" << vin << "\n";
    // All three values or nothing: an incomplete set adds no parameter, and with none present
    // BuildAddress takes its plain branch.
    if (vehicle.empty() || vin.empty() || language.empty()) return;
    m_sParametresOptionnels += "shtLangue=" + PercentEncode(language) + "&shtNoVehicule=" + PercentEncode(vehicle) +
                               "&shtNoVin=" + PercentEncode(vin);
}

std::string CInet::BuildAddress() {
    if (m_sParametresOptionnels.empty() || m_sURL != CLEF_URLKELMONIX) {
        CFacadeModeRZ2000 mode;
        // A bit test, because WhichMode can return both flags at once (3). In independent mode the
        // key held in m_sURL is not consulted.
        if (mode.WhichMode() & CModeRZ2000::INDEPENDANT) return Setup("URLKELMONIX_INDEPENDANT");
        return Setup(m_sURL);
    }
    Out() << "m_sParametresOptionnels!= && m_sURL==CLEF_URLKELMONIX\n";
    const std::string confFile = Setup("FileConfRZO");
    // No portal configuration named (as in an installation without the portal edition): empty
    // category, the dealer network's address.
    char category[1025] = {};
    if (!confFile.empty())
        ::GetPrivateProfileStringA("RZO", "urlCategoryId", "", category, sizeof category, confFile.c_str());
    // The parameters are joined directly to the base, so the HORSKZN and KZN setup values must
    // already end ready for a first parameter. The independent address also serves alone in the
    // branch above, hence the "&" added here.
    std::string base;
    if (std::string(category) == "outsideKZN")
        base = Setup("URLKELMONIX_HORSKZN");
    else if (std::string(category) == "independant")
        base = Setup("URLKELMONIX_INDEPENDANT") + "&";
    else
        base = Setup("URLKELMONIX_KZN");
    const std::string address = base + m_sParametresOptionnels;
    Out() << "l_sURL_adresse=" << address << "\n";
    return address;
}

void CInet::Execute() {
    std::string browser;
    LoadSetupPath("NAVIGATEUR=", "IEXPLORE.EXE", browser);
    Out() << "Execute\n";
    std::string address = BuildAddress();
    // One argument, whatever the address holds: quoted, and its quotes written as URL escapes.
    std::string parameter;
    // With no address the parameter stays wholly empty, instead of becoming a pair of quotes.
    if (!address.empty()) {
        parameter = "\"";
        for (char c : address)
            parameter += c == '"' ? std::string("%22") : std::string(1, c);
        parameter += "\"";
    }
    const unsigned result = CGATHA32_ShellExecute(browser.c_str(), parameter.c_str(), 1);
    if (result == 0) rt::win::TellShellExecuteFailure(result);
}
