/*
 * Exercises the contexts that the libraries keep in static members and single instances: opening
 * and closing them, holding the tool's database details, and collecting authorised keys. This
 * state outlives a test, so the database and key tests release or clear what they use both before
 * and after their checks. Keys travel from the CApiIhmTlcdPVN instance through a local buffer into
 * the Rt16ContexteGlobal list, which accepts them only between creerInstanceRunkit32 and
 * detruireInstanceRunkit32.
 */
#include "db/mesuro.h"
#include "db/runkit.h"
#include "forms/coding_dialog.h"
#include "vehicle/DllComDynamique.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(LibraryContexts, ClosesAreHarmlessWithoutAnOpen) {
    ContexteCom::CtxClose();
    ContexteMpm::CtxClose();
    Rt16Contexte::releaseInstance();
    Rt16Contexte::releaseInstance();
    CApiIhmTlcdPVN::DeleteInstance();
    Rt16ContexteGlobal never;
    // This context never went through creerInstanceRunkit32, so the destruction has to cope with
    // one that holds no instance.
    WrapperRunkit32::detruireInstanceRunkit32(never);
    EXPECT_FALSE(ContexteCom::IsOpen());
    EXPECT_FALSE(ContexteMpm::Ouvert);
    EXPECT_EQ(CApiIhmTlcdPVN::GetInstance(), nullptr);

    ContexteCom::CtxOpen();
    ContexteMpm::CtxOpen();
    EXPECT_TRUE(ContexteCom::IsOpen());
    ContexteCom::CtxClose();
    ContexteMpm::CtxClose();
    EXPECT_FALSE(ContexteCom::IsOpen() || ContexteMpm::Ouvert);
}

TEST(LibraryContexts, ToolContextKeepsItsDatabaseOnlyWhenNamed) {
    struct Case {
        std::string folder, file;
        bool kept;
    };
    const Case cases[] = {{"BASES", "RUNKITDB.FDB", true}, {"", "RUNKITDB.FDB", false}, {"BASES", "", false}};
    for (const Case& c : cases) {
        // Releasing on each turn keeps the file name accepted by the first case from showing up in
        // the two refused ones, which expect an empty getFichier.
        Rt16Contexte::releaseInstance();
        EXPECT_EQ(Rt16Contexte::getInstance()->setFirebirdInfos(c.folder, c.file, "SYSDBA", "pw"), c.kept);
        EXPECT_EQ(Rt16Contexte::getInstance()->getFichier(), c.kept ? c.file : "");
    }
    Rt16Contexte::releaseInstance();
}

TEST(LibraryContexts, AuthorisedKeysNeedAnInstanceAndAreKeptOnce) {
    Rt16ContexteGlobal::Effacer();
    Rt16ContexteGlobal tool;
    EXPECT_FALSE(tool.AjouterCleAutorisee("VIN")) << "no instance yet";
    ASSERT_EQ(WrapperRunkit32::creerInstanceRunkit32(tool), 1);
    ASSERT_EQ(CApiIhmTlcdPVN::CreateInstance(), 1);
    std::vector<std::string> keys;
    // Indexes -1 and kNbContextes are asked on purpose: a key returned for either would lengthen
    // the list compared below.
    for (int i = -1; i <= CApiIhmTlcdPVN::kNbContextes; ++i) {
        char buffer[32] = {};
        if (CApiIhmTlcdPVN::GetInstance()->GetContextKey(i, buffer)) {
            keys.push_back(buffer);
            tool.AjouterCleAutorisee(buffer);
            // The second add of the same key must leave a single entry, since ClesAutorisees is
            // compared with a list that holds each key once.
            tool.AjouterCleAutorisee(buffer);
        }
    }
    CApiIhmTlcdPVN::DeleteInstance();
    EXPECT_EQ(keys, (std::vector<std::string>{"PAYS", "CALCULATEUR", "PARAMETRES", "VIN", "OPR", "TYPE_MOTEUR", "KM"}));
    EXPECT_EQ(Rt16ContexteGlobal::ClesAutorisees(), keys);
    WrapperRunkit32::detruireInstanceRunkit32(tool);
    EXPECT_FALSE(tool.AjouterCleAutorisee("X"));
    Rt16ContexteGlobal::Effacer();
}
