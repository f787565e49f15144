/*
 * Checks how launcher lists of "label=value" items are cut into values, built back into text and
 * compared, and which strings pass as dictionary file names. Lists enter through the << operator,
 * whose work is done by the virtual Extract. TwoLabels and PlainBurDiag keep to the plain cutting,
 * while DesktopLaunchTest lets CInfoBurDiag translate the values against the demo databases. A
 * dictionary switch is then visible in three places: EXE/dico.txt, the thesaurus path in
 * EXE/commveh.ini and the global language.
 */
#include "base/CLignCom.h"

#include "base/DictionaryName.h"
#include "phrases/phrases.h"
#include "support/databases.h"
#include "support/installation.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A list of two labels, read as it stands.
class TwoLabels : public CInfo {
public:
    // The labels are registered here because a virtual call made from the base constructor would
    // not reach this override.
    TwoLabels() { SetLibelleList(); }
    // Labels include their "=" sign, and their order here is the order in which Build writes them,
    // whatever the order in the list read.
    void SetLibelleList() override {
        AddLibelle("ppsVehArchi=");
        AddLibelle("shtLangue=");
    }
};

// The desktop's list without the desktop tables and the dictionary switch.
class PlainBurDiag : public CInfoBurDiag {
public:
    // The qualified call skips CInfoBurDiag's own Extract, so values stay exactly as they were
    // cut.
    unsigned Extract(const std::string& list) override { return CInfo::Extract(list); }
};

} // namespace

TEST(CInfoTest, LauncherListsAreCutIntoTheirLabels) {
    struct Case {
        const char* list;
        const char* archi;
        const char* langue;
        const char* built;
    };
    // Blanks before a label are skipped but those in a value are kept, so "A1 " keeps its blank. A
    // label counts only at the start of an item and with its "=": "xppsVehArchi=B2" fills nothing.
    // The first of two equal labels wins, and only the first "=" separates, so "shtLangue=FR=2"
    // gives "FR=2".
    const Case cases[] = {
        {"ppsVehArchi=A1,shtLangue=FR", "A1", "FR", "ppsVehArchi=A1, shtLangue=FR"},
        {"ppsVehArchi=A1 ,shtLangue=FR", "A1 ", "FR", "ppsVehArchi=A1 , shtLangue=FR"},
        {"shtLangue=FR,  ppsVehArchi=A1", "A1", "FR", "ppsVehArchi=A1, shtLangue=FR"},
        {"shtLangue=FR,shtLangue=DE", "", "FR", "ppsVehArchi=, shtLangue=FR"},
        {"xppsVehArchi=B2,ppsVehArchi=A1", "A1", "", "ppsVehArchi=A1, shtLangue="},
        {"ppsVehArchi,shtLangue=FR=2,other=1", "", "FR=2", "ppsVehArchi=, shtLangue=FR=2"},
        {",,ppsVehArchi=,", "", "", "ppsVehArchi=, shtLangue="},
    };
    for (const Case& c : cases) {
        TwoLabels info;
        info << c.list;
        EXPECT_EQ(info.getValue("ppsVehArchi="), c.archi) << c.list;
        EXPECT_EQ(info.getValue("shtLangue="), c.langue) << c.list;
        std::string built;
        // The result is 2 in every case, even where both values are empty.
        EXPECT_EQ(info.Build(built), 2u);
        EXPECT_EQ(built, c.built) << c.list;
        TwoLabels again;
        again << built;
        EXPECT_TRUE(again == info) << "a built list reads back equal: " << built;
    }
}

TEST(CInfoTest, AValueHoldingALabelDoesNotFillThatLabel) {
    // "ppsDAM=shtNoVin=X" is one item whose value happens to contain a label. A search for
    // "shtNoVin=" anywhere in the text would wrongly return X.
    PlainBurDiag info;
    info << "ppsDAM=shtNoVin=X,ppsMot= shtNoVin=Y";
    EXPECT_EQ(info.getValue("ppsDAM="), "shtNoVin=X");
    EXPECT_EQ(info.getValue("ppsMot="), " shtNoVin=Y");
    EXPECT_EQ(info.getValue("shtNoVin="), "");
}

TEST(CInfoTest, TheEmptyListAndCopies) {
    PlainBurDiag info;
    info << "";
    EXPECT_FALSE(info.isAppelViaBureau());
    // Ten is the number of labels known to the list; none of them has a value yet.
    EXPECT_EQ(info.GetCount(), 10u);
    info << "ppsVehArchi=A1";
    EXPECT_TRUE(info.isAppelViaBureau());
    info << "";
    EXPECT_FALSE(info.isAppelViaBureau()) << "an empty list sets the empty flag again";
    EXPECT_EQ(info.getValue("ppsVehArchi="), "A1") << "and leaves the values as they are";

    CInfoBurDiag copy;
    EXPECT_FALSE(copy == info);
    // Only the CInfoBurDiag part of info is copied, which is enough for the two to compare equal.
    copy = info;
    EXPECT_TRUE(copy == info);
    copy.setValue("ppsMot=", "QT6");
    EXPECT_FALSE(copy == info);
}

TEST_F(InstallationTest, AnUnknownLabelReadsEmptyWithoutATrace) {
    PlainBurDiag info;
    info << "ppsVehArchi=A1";
    // The length of the trace is noted first, so that a single added character would show.
    const size_t before = inst.Debug().size();
    EXPECT_EQ(info.getValue("ppsInconnu="), "");
    EXPECT_EQ(inst.Debug().size(), before);
    EXPECT_EQ(info.getValue("ppsVehArchi="), "A1");
    EXPECT_NE(inst.Debug().find("CInfo::getValue('ppsVehArchi=') return 'A1'"), std::string::npos);
}

TEST(DictionaryNameTest, OnlyTheUsualFormIsADictionaryName) {
    struct Case {
        const char* name;
        bool ok;
    };
    // Exactly two upper-case letters must stand between THESAU and .DBZ, and the whole string has
    // to match: a third letter, a dot, a slash or a trailing blank makes it fail.
    for (const Case& c : {Case{"THESAUFR.DBZ", true}, Case{"THESAUGB.DBZ", true}, Case{"THESAUfr.DBZ", false},
                          Case{"THESAUFR.dbz", false}, Case{"THESAUFRA.DBZ", false}, Case{"THESAU/.DBZ", false},
                          Case{"../x", false}, Case{"THESAU..DBZ", false}, Case{"", false},
                          Case{"THESAUFR.DBZ ", false}})
        EXPECT_EQ(IsDictionaryFileName(c.name), c.ok) << c.name;
}

namespace {
class DesktopLaunchTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        // Written after the demo copy, so each test starts from the XX folder and a switch shows
        // as a changed path.
        inst.WriteFile("EXE/commveh.ini", "[COMMECU]\r\nRTEPThesaurPath=C:\\TESK2000\\THESAUR\\XX\\\r\n");
    }
    std::string ThesaurPath() const {
        const std::string ini = inst.ReadFile("EXE/commveh.ini");
        const size_t at = ini.find("RTEPThesaurPath=");
        // The key and its "=" take 16 characters, and the value runs up to the carriage return.
        // With the key at 11 and the return at 29, 29 - 11 - 16 gives the two characters of "C:".
        return at == std::string::npos ? "" : ini.substr(at + 16, ini.find('\r', at) - at - 16);
    }
};
} // namespace

TEST_F(DesktopLaunchTest, TheDesktopCodesAreTranslatedAndTheDictionarySwitched) {
    // Starts from another language, so that FR at the end proves the switch.
    LEXA_GlobalExternalData::gObj()->setLangue("GB");
    CInfoBurDiag info;
    info << "shtNoVehicule=7,ppsVehArchi=A1,shtNoVin=VF1AAA,shtLangue=FR,shtLangueRZO=IT,ppsNomInterne=Q";
    EXPECT_EQ(info.getValue("ppsVehArchi="), "DEMO BERLINE");
    // The internal name comes from the vehicle and replaces the Q given in the list. In the same
    // way shtLangueRZO drops IT and takes the original shtLangue, FR, while shtLangue itself
    // becomes a file name.
    EXPECT_EQ(info.getValue("ppsNomInterne="), "ZK");
    EXPECT_EQ(info.getValue("shtLangueRZO="), "FR");
    EXPECT_EQ(info.getValue("shtLangue="), "THESAUFR.DBZ");
    EXPECT_EQ(info.getLangueOrigine(), "FR");
    EXPECT_EQ(info.getValue("shtNoVin="), "VF1AAA");
    EXPECT_EQ(inst.ReadFile("EXE/dico.txt"), "Dico=THESAUFR.DBZ");
    EXPECT_EQ(ThesaurPath(), "C:\\TESK2000\\THESAUR\\FR\\");
    EXPECT_EQ(LEXA_GlobalExternalData::gObj()->getLangue()->GetCode(), "FR");
}

TEST_F(DesktopLaunchTest, UnknownCodesAndBadNamesChangeNothing) {
    // The demo has an English dictionary: without it, "EN" names a dictionary that is missing.
    std::remove((inst.Root() + "/DICO/THESAUGB.DBZ").c_str());
    struct Case {
        const char* list;
        const char* langue;
    };
    // "EN" is still turned into THESAUGB.DBZ, but since that file is gone no switch follows. The
    // other languages stay as given.
    for (const Case& c : {Case{"ppsVehArchi=ZZ9,shtLangue=../x", "../x"}, Case{"ppsVehArchi=A1,shtLangue=QQ", "QQ"},
                          Case{"ppsVehArchi=A1,shtLangue=THESAUDE.DBZ", "THESAUDE.DBZ"},
                          Case{"ppsVehArchi=A1,shtLangue=EN", "THESAUGB.DBZ"}}) {
        CInfoBurDiag info;
        info << c.list;
        EXPECT_EQ(info.getValue("shtLangue="), c.langue) << c.list;
        EXPECT_EQ(info.getValue("shtLangueRZO="), info.getLangueOrigine()) << c.list;
        // All cases share one installation, so a file left by an earlier case would be noticed
        // here too.
        EXPECT_FALSE(inst.Exists("EXE/dico.txt")) << c.list;
        EXPECT_EQ(ThesaurPath(), "C:\\TESK2000\\THESAUR\\XX\\") << c.list;
    }
    CInfoBurDiag unknown;
    unknown << "ppsVehArchi=ZZ9";
    EXPECT_EQ(unknown.getValue("ppsVehArchi="), "ZZ9") << "an unknown vehicle stays as given";
    EXPECT_EQ(unknown.getValue("ppsNomInterne="), "");
}

TEST_F(DesktopLaunchTest, AShortThesaurusPathIsLeftAsItIs) {
    // "C:" has no language folder to replace. The switch still writes dico.txt, so the two effects
    // do not depend on each other.
    inst.WriteFile("EXE/commveh.ini", "[COMMECU]\r\nRTEPThesaurPath=C:\r\n");
    CInfoBurDiag info;
    info << "ppsVehArchi=A1,shtLangue=FR";
    EXPECT_EQ(inst.ReadFile("EXE/dico.txt"), "Dico=THESAUFR.DBZ");
    EXPECT_EQ(ThesaurPath(), "C:");
}
