/*
 * Turns a text into a 24-bit number and hands it to saveSignature: calcCodeSignature runs
 * getCRC24, passes the result through AjusterSignature, then saves it. The object itself keeps no
 * state.
 */
#include "com/CCalcSignature.h"

#include "forms/signature.h"
#include "runtime/debug.h"

#include <cstdio>

namespace {
constexpr unsigned long kCrc24Init = 0xB704CEUL;
constexpr unsigned long kCrc24Poly = 0x1864CFBUL;
constexpr unsigned long kMasque24 = 0xFFFFFFUL;

std::string Hex6(unsigned long p_ulValeur) {
    char l_szTexte[16];
    std::snprintf(l_szTexte, sizeof l_szTexte, "%06lX", p_ulValeur);
    return l_szTexte;
}
} // namespace

CCalcSignature::CCalcSignature() { OutputDebugStringA("CCalcSignature::CCalcSignature\n"); }

CCalcSignature::~CCalcSignature() { OutputDebugStringA("CCalcSignature::~CCalcSignature\n"); }

unsigned long CCalcSignature::getCRC24(const char* p_sTexte) {
    OutputDebugStringA("CCalcSignature::getCRC24: ");
    unsigned long l_ulCrc = kCrc24Init;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(p_sTexte); p && *p; ++p) {
        l_ulCrc ^= static_cast<unsigned long>(*p) << 16;
        for (int i = 0; i < 8; ++i) {
            l_ulCrc <<= 1;
            // The polynomial has bit 24 set itself, so the XOR also clears the bit just shifted
            // out and the value stays within 24 bits.
            if (l_ulCrc & 0x1000000UL) l_ulCrc ^= kCrc24Poly;
        }
    }
    l_ulCrc &= kMasque24;
    // The trace shows the CRC before the complement: a null or empty text logs B704CE and returns
    // 0x48FB31.
    OutputDebugStringA((Hex6(l_ulCrc) + "\n").c_str());
    return l_ulCrc ^ kMasque24;
}

unsigned long CCalcSignature::AjusterSignature(unsigned long p_ulValeur) {
    if (p_ulValeur == 0x020000UL) return 0x020001UL;
    // 0x100000 becomes 0x300000, a value that is also returned unchanged, so different inputs can
    // share a signature.
    if (p_ulValeur >= 0x100000UL && p_ulValeur <= 0x2FFFFFUL) return p_ulValeur + 0x200000UL;
    return p_ulValeur;
}

void CCalcSignature::calcCodeSignature(const std::string& p_sTexte) {
    OutputDebugStringA("CCalcSignature::calcCodeSignature: ");
    unsigned long l_ulSignature = AjusterSignature(getCRC24(p_sTexte.c_str()));
    OutputDebugStringA((p_sTexte + ", " + Hex6(l_ulSignature) + "\n").c_str());
    saveSignature(l_ulSignature);
}
