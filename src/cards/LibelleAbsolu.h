#pragma once
// Absolute fault labels: the two dictionary phrases that a four-character fault code (its
// P-code) stands for, and the three-character code under which menus list it.
#include <string>

// The fault-code codification of an ECU.
enum eTypeCodifDef {
    COD_INDEFINI = 0,
    COD_OBD = 1,
    COD_QLM = 2,
    COD_PASDECODIFICATION = 3,
    COD_HABITACLE = 4,
    COD_ADRESSABLE = 5,
    COD_OBD_CODEECU = 6,
    COD_QLM_CODEECU = 7,
    COD_HABITACLE_CODEECU = 8,
};

// The name of a codification ("COD_OBD" ...); "CODIFICATION INCONNUE" for a value outside the list.
std::string getNomTypeCodifDef(int codification);

class LibelleAbsolu {
public:
    explicit LibelleAbsolu(const std::string& code) : m_sCode(code) {}

    // Phrase numbers of the "THESAU" dictionary, -1 for none.
    int getCodePhrasePrincipal() const;
    int getCodePhraseComplement() const;
    // The code without its first character; empty for a code that is not four characters long.
    std::string getCodeTypeDef() const;

private:
    // The first character read as a hexadecimal digit (0 when it is none).
    int FirstDigit() const;
    bool Usable() const { return m_sCode.size() == 4 && m_sCode != "000Z"; }

    std::string m_sCode;
};
