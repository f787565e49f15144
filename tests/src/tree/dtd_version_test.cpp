/*
 * Checks three helpers around the DTD version: reading it from the DtdVersion setup value, naming
 * it in a tag error box, and tracing a warning for certain actuator test names. The
 * InstallationTest fixture supplies the setup file, the display that records message boxes and the
 * debug text.
 */
#include "tree/DtdVersion.h"

#include "runtime/wintypes.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using DtdVersionTest = InstallationTest;

TEST_F(DtdVersionTest, SetupValueGivesTheVersionAtEveryCall) {
    EXPECT_EQ(GetDtdVersion(), 0); // no key
    // Matching is exact: a lower-case name, an added suffix or an empty value gives 0, the same
    // result as OLD or a missing key.
    const std::vector<std::pair<std::string, int>> cases = {{"DTD_FINALE", 1}, {"DTD_MIXTE", 2},   {"OLD", 0},
                                                            {"dtd_finale", 0}, {"DTD_FINALE2", 0}, {"", 0}};
    for (const auto& [value, version] : cases) {
        inst.WriteSetup("DtdVersion=" + value + "\n");
        EXPECT_EQ(GetDtdVersion(), version) << value;
    }
}

TEST_F(DtdVersionTest, TagErrorBoxNamesTheVersion) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "4.14 (OLD)"}, {1, "5.00 (NEW)"}, {2, "INCONNUE ???"}, {-1, "INCONNUE ???"}};
    for (const auto& [version, name] : cases) {
        // The answer has to be queued before the call that opens the box.
        inst.Display().AnswerNextMessageBox(IDOK);
        ShowDtdTagError("<lectureparam>", version);
        const auto& box = inst.Display().MessageBoxes().back();
        EXPECT_EQ(box.caption, "DTD ERROR");
        EXPECT_EQ(box.text, "La balise : <lectureparam>\nn'est pas compatible avec \nla DTD : " + name);
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.type, MB_ICONWARNING | MB_OK);
    }
    EXPECT_EQ(inst.Display().MessageBoxes().size(), 4u);
}

TEST_F(DtdVersionTest, ActuatorWarningOnlyForSuspectFamilies) {
    // TELECO is warned about while TELEC, one letter shorter, is not.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"PURGE_INJ", true}, {"APPRENT", true}, {"TLCD01", true}, {"TELECODAGE", true}, {"TELECO", true},
        {"LECT_ZI", false},  {"TELEC", false},  {"", false},      {"AP", false}};
    for (const auto& [name, warned] : cases) {
        // The debug text accumulates, so the part past the old length is what this call wrote.
        const std::string before = inst.Debug();
        WarnTestActionneurDtd(name);
        const std::string added = inst.Debug().substr(before.size());
        if (warned)
            EXPECT_NE(added.find("\nWARNING : DTD\nFonction : " + name +
                                 "\nPossible mauvaise utilisation de la balise <testactionneur>\n\n"),
                      std::string::npos)
                << name;
        else
            EXPECT_EQ(added, "") << name;
    }
}
