/*
 * Checks how a four-character fault code gives two phrase numbers and a three-character type, and
 * how codification values map to names, with one fallback text for unknown values.
 */
#include "cards/LibelleAbsolu.h"

#include <gtest/gtest.h>

namespace {

TEST(LibelleAbsoluTest, PhrasesFromTheFirstHexadecimalDigit) {
    // The first digit picks both phrases: 7 and F share -1 as principal but differ in complement.
    // "000Z" loses both phrases yet keeps its type "00Z", while a length other than four also
    // empties the type.
    struct Case {
        const char* code;
        int principal, complement;
        const char* typeDef;
    } cases[] = {
        {"0123", 52759, 128149, "123"},  {"1123", 125735, 128149, "123"},
        {"A123", 58257, 106446, "123"},  {"3ABC", 9156, 128149, "ABC"},
        {"4000", 8073, 128149, "000"},   {"5000", 110486, 128149, "000"},
        {"e000", 110487, 106446, "000"}, {"7123", -1, 128149, "123"},
        {"F123", -1, 106446, "123"},     {"X123", 52759, 128149, "123"}, // not a hexadecimal digit: 0
        {"000Z", -1, -1, "00Z"},         {"123", -1, -1, ""},
        {"12345", -1, -1, ""},           {"", -1, -1, ""},
    };
    for (const Case& c : cases) {
        LibelleAbsolu l(c.code);
        EXPECT_EQ(l.getCodePhrasePrincipal(), c.principal) << c.code;
        EXPECT_EQ(l.getCodePhraseComplement(), c.complement) << c.code;
        EXPECT_EQ(l.getCodeTypeDef(), c.typeDef) << c.code;
    }
}

TEST(LibelleAbsoluTest, CodificationNames) {
    EXPECT_EQ(getNomTypeCodifDef(COD_OBD), "COD_OBD");
    EXPECT_EQ(getNomTypeCodifDef(COD_HABITACLE_CODEECU), "COD_HABITACLE_CODEECU");
    EXPECT_EQ(getNomTypeCodifDef(42), "CODIFICATION INCONNUE");
    EXPECT_EQ(getNomTypeCodifDef(9), "CODIFICATION INCONNUE");
    EXPECT_EQ(getNomTypeCodifDef(-1), "CODIFICATION INCONNUE");
}

} // namespace
