/*
 * Checks that the value records of the remote layer start from known contents and copy as
 * independent values. Fill gives a CCalcData contents derived from a tag and a number, and Dump
 * turns the record into text through the debug capture, so whole records are compared as strings.
 * The mnemonic lists and the error record of Surequipement are compared through their own getters
 * and fields. The debug capture is shared state: it has to be started before a dump and stopped
 * after its text is taken.
 */
#include "remote/CCalcData.h"
#include "remote/Surequipement.h"
#include "remote/TlcdAuto_MnemoInfo.h"

#include "runtime/debug.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every field of the record, each with its own text or number derived from the tag.
void Fill(CCalcData& d, const std::string& tag, int n) {
    // The tag goes into each text, so a value left over from an earlier fill shows in the dump.
    d.setNom("NOM" + tag);
    d.setNomFamille("FAM" + tag);
    d.setIEA("IEA" + tag);
    d.setRefHard("RH" + tag);
    d.setSite("SITE" + tag);
    d.setDate("DATE" + tag);
    d.setSignature("SIG" + tag);
    d.setNbTchgt(n);
    d.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_MMC);
    // The offsets keep the counters apart: with n = 26 the flags get 27 and 28, and SOFTACTIF
    // further down gets 31. Two swapped fields would show.
    d.SetCalcGdC(n + 1);
    d.SetCalcSecuritaire(n + 2);
    d.setFournisseur("F" + tag);
    d.setSysteme("S" + tag);
    d.setApplication("A" + tag);
    d.setVersion("V" + tag);
    d.setEdition("E" + tag);
    d.setRefSoft("RS" + tag);
    d.setFileName("FILE" + tag);
    // The index numbers the fields in list order: with tag "a", NUM_HOMOLOG gets "ID0a",
    // VINCOURANT "ID16a" and VERSION_SOFT_MIN "ID21a".
    int i = 0;
    for (std::string* s :
         {&d.NUM_HOMOLOG,      &d.REF_FIAT,        &d.VERSION_REF_FIAT, &d.LOGICIEL,     &d.VERSION_LOGICIEL,
          &d.CODE_HOMOLOG,     &d.CODE_ISO,        &d.CODE_OUTIL,       &d.DATE_PROG,    &d.DATE_REPROG,
          &d.PART_NUMBER,      &d.SIGNATURE,       &d.CODE_FOURNISSEUR, &d.REFHARD,      &d.REFSOFT,
          &d.VINORIGINAL,      &d.VINCOURANT,      &d.VERSION_CALCULO,  &d.VERSION_DIAG, &d.VERSION_SOFT_MAJ,
          &d.VERSION_SOFT_MID, &d.VERSION_SOFT_MIN})
        *s = "ID" + std::to_string(i++) + tag;
    d.NB_TLCH = n + 3;
    d.NB_MAX_TLCH = n + 4;
    d.SOFTACTIF = n + 5;
}

// The text is taken before the capture stops. Comparing two dumps relies on each start beginning
// with an empty capture.
std::string Dump(const CCalcData& d) {
    rt::StartDebugCapture();
    d.dumpStruct();
    std::string text = rt::DebugCaptured();
    rt::StopDebugCapture();
    return text;
}

TEST(CCalcDataTest, CopiesCarryEveryFieldAndStayApart) {
    CCalcData source;
    Fill(source, "a", 26);
    std::string before = Dump(source);
    // The dump shows every field, so equal dumps mean equal records.
    EXPECT_NE(before.find("  NbTchgt = 26\n"), std::string::npos);
    EXPECT_NE(before.find("  FileName = 'FILEa'\n"), std::string::npos);
    EXPECT_NE(before.find("  VINCOURANT = 'ID"), std::string::npos);
    EXPECT_NE(before.find("  SOFTACTIF = 31\n"), std::string::npos);

    CCalcData copy(source);
    CCalcData assigned;
    // The target is filled with other values first, so a field missed by the assignment would keep
    // its "b" text and make the dumps differ.
    Fill(assigned, "b", 3);
    assigned = source;
    EXPECT_EQ(Dump(copy), before);
    EXPECT_EQ(Dump(assigned), before);

    // Both copies are changed after the comparison; the source must still dump as before, which
    // shows that no storage is shared.
    Fill(copy, "c", 7);
    assigned.setRefSoft("changed");
    assigned.PART_NUMBER = "changed";
    EXPECT_EQ(Dump(source), before);

    // The software part is read through the record itself or as its own object.
    const CCalcSoftData& soft = source;
    EXPECT_EQ(soft.getFournisseur(), "Fa");
    EXPECT_EQ(source.getEdition(), "Ea");
    // The literal pins the number behind CALC_TCHGEABLE_MMC, which Fill stored.
    EXPECT_EQ(source.getTelechargeabilite(), 5);
}

TEST(CCalcDataTest, EmptyRecord) {
    CCalcData d;
    EXPECT_EQ(d.getNom(), "");
    EXPECT_EQ(d.getNbTchgt(), 0);
    EXPECT_EQ(d.getTelechargeabilite(), CCalcData::CALC_NON_TCHGEABLE);
    EXPECT_EQ(d.isCalcGdC() + d.isCalcSecuritaire() + d.isCalcLie() + d.getEtatCom() + d.isCalcVierge(), 0);
    EXPECT_EQ(d.NB_TLCH + d.NB_MAX_TLCH + d.SOFTACTIF, 0);
    EXPECT_EQ(d.getFileName(), "");
    // Without a sink the dump costs nothing and writes nothing.
    rt::StopDebugCapture();
    d.dumpStruct();
}

TEST(CCalcDataTest, DownloadFamilyAndBlankEcu) {
    // The download name puts "TELE_" before the family, unless it is already there or the family
    // is empty. The stored family itself stays as it was set.
    struct Family {
        const char* family;
        const char* download;
    } families[] = {{"BSI", "TELE_BSI"}, {"TELE_BMF", "TELE_BMF"}, {"", ""}};
    for (const Family& f : families) {
        CCalcData d;
        d.setNomFamille(f.family);
        EXPECT_EQ(d.getNomFamilleTchgt(), f.download) << f.family;
        EXPECT_EQ(d.getNomFamille(), f.family);
    }

    // A blank ECU has "FF" in all four identity fields, in upper or lower case. One other value,
    // such as version "00", is enough to answer 0, and so are empty fields. The edition is "FFFF"
    // in every row, so it cannot make a record blank by itself.
    struct Identity {
        const char *four, *syst, *apli, *vers;
        int blank;
    } identities[] = {{"FF", "FF", "FF", "FF", 1},
                      {"ff", "Ff", "FF", "fF", 1},
                      {"FF", "FF", "FF", "00", 0},
                      {"0A", "FF", "FF", "FF", 0},
                      {"", "", "", "", 0}};
    for (const Identity& id : identities) {
        CCalcData d;
        d.setFournisseur(id.four);
        d.setSysteme(id.syst);
        d.setApplication(id.apli);
        d.setVersion(id.vers);
        d.setEdition("FFFF");
        EXPECT_EQ(d.isCalcVierge(), id.blank) << id.four << id.syst << id.apli << id.vers;
    }
}

TEST(TlcdAutoMnemoInfoTest, ListsOfMnemonicsCopyWhole) {
    // The status left out of the first entry defaults to 0, and the last entry is built with no
    // values at all.
    std::vector<TlcdAuto_MnemoInfo> source{{"0123456789", "AIRBAG"}, {"ABCDEFGHIJ", "CLIM", 2}, {}};
    EXPECT_EQ(source[0].getMnemoStatus(), 0);
    EXPECT_EQ(source[1].getMnemoStatus(), 2);
    EXPECT_EQ(source[2].getCOMIdent(), "");
    EXPECT_EQ(source[2].getServerMnemo(), "");

    std::vector<TlcdAuto_MnemoInfo> copy = source;
    // Entries 0 and 2 of the copy go from 0 to 1, while entry 1 keeps its 2. The source must still
    // show 0 for both.
    for (TlcdAuto_MnemoInfo& m : copy)
        if (m.getMnemoStatus() == 0) m.setMnemoStatus(1);
    EXPECT_EQ(copy[0].getMnemoStatus(), 1);
    EXPECT_EQ(copy[1].getCOMIdent(), "ABCDEFGHIJ");
    EXPECT_EQ(copy[1].getServerMnemo(), "CLIM");
    EXPECT_EQ(source[0].getMnemoStatus(), 0);
    EXPECT_EQ(source[2].getMnemoStatus(), 0);
}

TEST(SurequipementTest, NoErrorUntilAWrite) {
    Surequipement s;
    // The reference looks at the writer's own error record, while the copy made below is separate
    // and can be changed freely.
    const ServerError& e = s.getErrorInfo();
    EXPECT_EQ(e.errorCode, "000000");
    EXPECT_EQ(e.iDefErrorCode, 0);
    EXPECT_EQ(e.idOperation, "");

    ServerError copy = e;
    copy.errorCode = "MSD852";
    copy.iDefErrorCode = 2;
    copy.errorLevel = 'E';
    copy.idOperation = "ECRIRE";
    EXPECT_EQ(s.getErrorInfo().errorCode, "000000");
    // RAZ brings the code back to six zeros, not to an empty text.
    copy.RAZ();
    EXPECT_EQ(copy.errorCode, "000000");
    EXPECT_EQ(copy.iDefErrorCode, 0);
    EXPECT_NE(copy.errorLevel, 'E');
    EXPECT_EQ(copy.idOperation, "");
}

} // namespace
