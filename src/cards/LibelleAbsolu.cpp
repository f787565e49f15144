/*
 * Maps the first hexadecimal digit of a fault code to two phrase numbers: its low three bits
 * choose the principal phrase, its top bit the complement.
 */
#include "cards/LibelleAbsolu.h"

std::string getNomTypeCodifDef(int codification) {
    static const char* const kNames[] = {"COD_INDEFINI",          "COD_OBD",         "COD_QLM",
                                         "COD_PASDECODIFICATION", "COD_HABITACLE",   "COD_ADRESSABLE",
                                         "COD_OBD_CODEECU",       "COD_QLM_CODEECU", "COD_HABITACLE_CODEECU"};
    // Keeps the index inside kNames, whose order must follow eTypeCodifDef.
    if (codification < 0 || codification > COD_HABITACLE_CODEECU) return "CODIFICATION INCONNUE";
    return kNames[codification];
}

int LibelleAbsolu::FirstDigit() const {
    if (m_sCode.empty()) return 0;
    char c = m_sCode[0];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

int LibelleAbsolu::getCodePhrasePrincipal() const {
    if (!Usable()) return -1;
    static const int kPhrases[8] = {52759, 125735, 58257, 9156, 8073, 110486, 110487, -1};
    // 'A' is 10, and 10 % 8 = 2 gives 58257; '7' and 'F' both reach the -1 entry.
    return kPhrases[FirstDigit() % 8];
}

int LibelleAbsolu::getCodePhraseComplement() const {
    if (!Usable()) return -1;
    return (FirstDigit() & 8) ? 106446 : 128149;
}

std::string LibelleAbsolu::getCodeTypeDef() const {
    if (m_sCode.size() != 4) return "";
    return m_sCode.substr(1);
}
