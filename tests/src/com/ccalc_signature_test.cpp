/*
 * Checks the 24-bit CRC of a text and the adjusted signature saved from it, against fixed values
 * and one CRC worked out bit by bit.
 */
#include "com/CCalcSignature.h"

#include "forms/signature.h"

#include <gtest/gtest.h>

namespace {

TEST(CCalcSignature, CrcAndSavedSignature) {
    struct Case {
        const char* texte;
        unsigned long crc;    // the register, before the complement
        unsigned long sauvee; // what the download dialog gets
    } cases[] = {
        {"", 0xB704CE, 0x48FB31},
        {"123456789", 0x21CF02, 0xDE30FD},
    };
    // For the empty text the register keeps its start value: 0xB704CE ^ 0xFFFFFF gives 0x48FB31,
    // which is also what is saved.
    for (const Case& c : cases) {
        CCalcSignature calc;
        EXPECT_EQ(calc.getCRC24(c.texte), c.crc ^ 0xFFFFFF) << c.texte;
        calc.calcCodeSignature(c.texte);
        EXPECT_EQ(rt::SavedSignature(), c.sauvee) << c.texte;
    }
}

TEST(CCalcSignature, BytesAbove0x7FEnterUnsigned) {
    CCalcSignature calc;
    const char accent[] = {static_cast<char>(0xE9), 0};
    // "é" of the code page is the byte 0xE9; a signed reading would give another CRC.
    EXPECT_EQ(calc.getCRC24("é"), calc.getCRC24(accent));
    // One round by hand: the byte enters the top eight bits, and a bit shifted out to position 24
    // is cleared by the polynomial.
    unsigned long crc = 0xB704CE ^ (0xE9UL << 16);
    for (int i = 0; i < 8; ++i) {
        crc <<= 1;
        if (crc & 0x1000000) crc ^= 0x1864CFB;
    }
    EXPECT_EQ(calc.getCRC24(accent), (crc & 0xFFFFFF) ^ 0xFFFFFF);
}

TEST(CCalcSignature, AdjustmentKeepsTheForbiddenRangesOut) {
    struct Case {
        unsigned long avant, apres;
    } cases[] = {
        {0x020000, 0x020001}, {0x01FFFF, 0x01FFFF}, {0x020001, 0x020001}, {0x0FFFFF, 0x0FFFFF},
        {0x100000, 0x300000}, {0x2FFFFF, 0x4FFFFF}, {0x300000, 0x300000}, {0xFFFFFF, 0xFFFFFF},
    };
    // The pairs sit at the range ends: 0x0FFFFF stays, while 0x100000 moves up by 0x200000 to
    // 0x300000.
    for (const Case& c : cases)
        EXPECT_EQ(CCalcSignature::AjusterSignature(c.avant), c.apres) << std::hex << c.avant;
}

} // namespace
