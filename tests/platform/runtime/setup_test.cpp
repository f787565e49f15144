#include "forms/globaldata.h"
#include "runtime/setup.h"

#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

class SetupTest : public InstallationTest {};

TEST_F(SetupTest, ReadsValuesByTheCallersKeyWithDefaults) {
    inst.WriteSetup("; setup\r\nModeSIMU=1\r\n  DtdVersion =  FINAL \r\nNominInit=60\r\nTimeoutInit=abc\r\n"
                    "AfficherCodesZAVUZEV=oui\r\nPathHTMLFile=C:\\APP\\HTML\\\r\nVide=\r\n");
    std::string s;
    LoadSetupVar("ModeSIMU=", "0", s);
    EXPECT_EQ(s, "1");
    LoadSetupPath("dtdversion=", "OLD", s); // keys without regard to case, value trimmed
    EXPECT_EQ(s, "FINAL");
    LoadSetupPath("PathHTMLFile=", "", s);
    EXPECT_EQ(s, "C:\\APP\\HTML\\");
    LoadSetupVar("AfficherCodesZAVUZEV", "non", s); // a key written without its "="
    EXPECT_EQ(s, "oui");
    LoadSetupVar("Vide=", "defaut", s);
    EXPECT_EQ(s, "");
    LoadSetupVar("Absent=", "defaut", s);
    EXPECT_EQ(s, "defaut");
    LoadSetupVar("ModeSIMU", "0", s);
    EXPECT_EQ(s, "1");

    int n = 0;
    LoadSetupVar("NominInit=", 45, n);
    EXPECT_EQ(n, 60);
    LoadSetupVar("TimeoutInit=", 120, n); // not a number: the default
    EXPECT_EQ(n, 120);
    LoadSetupVar("NominStep=", 5, n);
    EXPECT_EQ(n, 5);
}

// A setup saved in UTF-8 (a Linux editor's, with or without a byte-order mark) reads as one saved
// in Windows-1252, the program's texts; each line is read in the code page it was saved in, so a
// Windows-1252 file whose one line an editor saved in UTF-8 reads whole. The same values in UTF-8,
// for a peer that takes it, are those the file wrote, in any script.
TEST_F(SetupTest, ASetupSavedInUtf8ReadsAsTheSameTexts) {
    struct Case {
        const char* what;
        std::string file;
        std::string sender;     // as the program holds it (Windows-1252: this file's literals)
        std::string senderUtf8; // in UTF-8
    } cases[] = {
        {"UTF-8", "ExpediteurMail=Garage M\xC3\xBCller <g@x.example>\n", "Garage Müller <g@x.example>",
         "Garage M\xC3\xBCller <g@x.example>"},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "ExpediteurMail=R\xC3\xA9"
         "paration \xE2\x82\xAC <g@x.example>\r\n",
         "Réparation € <g@x.example>", "R\xC3\xA9paration \xE2\x82\xAC <g@x.example>"},
        {"UTF-8 outside Windows-1252", "ExpediteurMail= \xC5\x81ukasz \xCE\xA9 \xD0\x96 <g@x.example> \n",
         "?ukasz ? ? <g@x.example>", "\xC5\x81ukasz \xCE\xA9 \xD0\x96 <g@x.example>"},
        {"Windows-1252", "ExpediteurMail=Garage M\xFCller \x80 <g@x.example>\r\n", "Garage Müller € <g@x.example>",
         "Garage M\xC3\xBCller \xE2\x82\xAC <g@x.example>"},
        {"Windows-1252 that looks like UTF-8 at first", "A=\xC3\xA9\r\nExpediteurMail=M\xFCller\r\n", "Müller",
         "M\xC3\xBCller"},
        {"ASCII", "ExpediteurMail=atelier@garage.test\n", "atelier@garage.test", "atelier@garage.test"},
        {"Windows-1252 with the sender's line saved in UTF-8",
         "Atelier=Garage M\xFCller\r\nExpediteurMail=\xC5\x81ukasz Wi\xC5\x9Bniewski <g@x.example>\r\nVille=S\xE8te\r\n",
         "?ukasz Wi?niewski <g@x.example>", "\xC5\x81ukasz Wi\xC5\x9Bniewski <g@x.example>"},
        {"Windows-1252 with a line saved in UTF-8 before the sender's",
         "Atelier=Garage M\xC3\xBCller\r\nExpediteurMail=S\xE8te \x80 <g@x.example>\r\n", "Sète € <g@x.example>",
         "S\xC3\xA8te \xE2\x82\xAC <g@x.example>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inst.WriteSetup(c.file);
        rt::ReloadSetup();
        std::string s;
        LoadSetupVar("ExpediteurMail=", "", s);
        EXPECT_EQ(s, c.sender);
        EXPECT_EQ(SetupValueUtf8("expediteurmail="), c.senderUtf8);
        // The workshop's line, in whichever code page it was saved, is the same text.
        if (c.file.rfind("Atelier=", 0) == 0) {
            EXPECT_EQ(SetupValue("Atelier="), "Garage Müller");
        }
    }
    EXPECT_EQ(SetupValueUtf8("Absent=", "défaut"), "d\xC3\xA9"
                                                   "faut");
}

TEST_F(SetupTest, MissingSetupGivesEveryDefaultAndAChangedFileIsReadAgain) {
    std::string s;
    LoadSetupVar("ModeSIMU=", "0", s);
    EXPECT_EQ(s, "0");
    inst.WriteFile("setup.ini", "ModeSIMU=1\n");
    LoadSetupVar("ModeSIMU=", "0", s);
    EXPECT_EQ(s, "1");
}

TEST_F(SetupTest, FoldersComeFromTheSetupWithDefaults) {
    inst.WriteSetup("PATH_MENU=C:\\TESK2000\\MENU\\\nSEPARATOR_CALC=_x\n");
    Path_File folders;
    EXPECT_EQ(Path_File::PATH_MENU, "C:\\TESK2000\\MENU\\");
    EXPECT_EQ(Path_File::SEPARATOR_CALC, "_x");
    EXPECT_EQ(Path_File::PATH_TEP, "DATA\\TEP\\");
    EXPECT_EQ(Path_File::PATH_MORE, "DATA\\MORE");
    EXPECT_EQ(Path_File::PATH_DICO, "DICO\\");
}

TEST_F(SetupTest, CdPathIsRewrittenOnlyWhenTheSetupMapsIt) {
    Path_File folders;
    PathBuilder builder;
    std::string p = Path_File::PATH_CDROM + "DEF\\VF1\\x.S";
    builder.buildCDPath(p);
    EXPECT_EQ(p, "CDROM\\DEF\\VF1\\x.S");
    inst.WriteSetup("PathCDROMReel=D:\\DONNEES\\\n");
    Path_File reread;
    builder.buildCDPath(p);
    EXPECT_EQ(p, "D:\\DONNEES\\DEF\\VF1\\x.S");
}

TEST_F(SetupTest, ToolContextAndClientHistory) {
    CContext* ctx = ZORVANE_GlobalExternalData::gObj()->getContext();
    ctx->SetVIN("VF1ABC");
    ctx->SetVIN("");
    EXPECT_EQ(ctx->GetVIN(), "");
    EXPECT_EQ(ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTarget(), 1);

    FacadeClientHistoric h;
    h.Push(1, "menu A", 1);
    h.Push(4, "VF1ABC", 0);
    EXPECT_EQ(h.isSessionFlagUp(), 0);
    EXPECT_EQ(h.Pop(4), 1);
    EXPECT_EQ(h.isSessionFlagUp(), 1);
    EXPECT_EQ(h.Pop(4), 0);
    EXPECT_EQ(h.Pop(1), 1);
    EXPECT_EQ(h.isSessionFlagUp(), 0);
}

TEST(PhraseTextTest, StarsAndCapitals) {
    struct Case {
        const char *in, *out;
    } cases[] = {{"saisir le * du véhicule", "Saisir le  du véhicule"}, {"*élément*", "Élément"}, {"", ""}};
    for (const Case& c : cases) {
        std::string s = c.in;
        strip_etoiles_and_capitalize(s);
        EXPECT_EQ(s, c.out);
    }
    std::string out = "4";
    SubstituerAvecPhrase(out, "Saisir le * du véhicule");
    EXPECT_EQ(out, "Saisir le 4 du véhicule");
    out = "x";
    SubstituerAvecPhrase(out, "Sans étoile");
    EXPECT_EQ(out, "Sans étoile");
}

} // namespace
