#pragma once
// The workstation's tool signature: a 24-bit number derived from the customer code of its user,
// which the download automata write into the ECUs they program. Computed once at start-up and
// handed to the screen-forms library.
#include <string>

class CCalcSignature {
public:
    CCalcSignature();
    ~CCalcSignature();
    CCalcSignature(const CCalcSignature&) = delete;
    CCalcSignature& operator=(const CCalcSignature&) = delete;

    // The 24-bit complement of the OpenPGP CRC-24 of the NUL-terminated text (bytes taken as
    // unsigned values).
    unsigned long getCRC24(const char* p_sTexte);
    // Computes the signature of the text and saves it for the download dialog.
    void calcCodeSignature(const std::string& p_sTexte);

    // Keeps the signature out of the ranges the tool must not use: 0x020000 becomes 0x020001,
    // 0x100000 to 0x2FFFFF move up by 0x200000, every other value stays.
    static unsigned long AjusterSignature(unsigned long p_ulValeur);
};
