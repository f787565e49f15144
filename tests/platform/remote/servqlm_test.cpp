#include "remote/farlink.h"
#include "remote/servqlm.h"

#include "support/installation.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class BasketTest : public InstallationTest {
protected:
    void SetUp() override { StcApiInit().initStcApi("C:\\STC\\", "STC\\DATA"); }
    void TearDown() override { StcApiInit().initStcApi("C:\\", "C:\\"); }
    void Fill(int count) const {
        for (int i = 0; i < count; ++i)
            inst.WriteFile("STC/DATA/Basket/up" + std::to_string(i) + ".xml", "<up/>");
    }
};

} // namespace

TEST_F(BasketTest, OverflowsAboveOneHundredUploads) {
    EXPECT_EQ(StcApiInit::Home(), "C:\\STC\\");
    EXPECT_EQ(Basket::Dossier(), "STC\\DATA\\Basket\\");
    EXPECT_FALSE(Basket::isOverFlow()) << "no basket folder at all";
    const int cases[] = {1, 99, 1, 1};
    int total = 0;
    for (int added : cases) {
        Fill(total + added); // the names of the earlier ones are written again
        total += added;
        EXPECT_EQ(Basket::Nombre(), total);
        EXPECT_EQ(Basket::isOverFlow(), total > 100) << total;
    }
    inst.WriteFile("STC/DATA/Basket/sub/x.xml", "a folder inside is not an upload");
    EXPECT_EQ(Basket::Nombre(), total);
}

TEST_F(BasketTest, ExecuteSendsNothingAndKeepsTheFiles) {
    Fill(101);
    EXPECT_FALSE(Basket::execute());
    EXPECT_EQ(Basket::Nombre(), 101);
    EXPECT_NE(inst.Debug().find("no server can be reached, 101 upload(s) kept"), std::string::npos);
}

TEST_F(BasketTest, TheProviderIsOfflineUnlessATestConnectionIsInstalled) {
    int statut = 7;
    EXPECT_EQ(UtilInternet::EtablirConnexionFournisseur(nullptr, "", "", "", "msg", "", &statut, nullptr, 0), 0);
    EXPECT_EQ(statut, 0);
    UtilInternet::CouperConnexionFournisseur(); // nothing open: harmless
}
