/*
 * Exercises the upload basket, the offline connection provider, the over-equipment writer and the
 * objects that record acknowledgements. The basket is a folder of files: the fixture sets the home
 * and data paths, the tests or Surequipement put files there, and Basket counts them. The paths,
 * the forced outcome and the count of sends are static state that outlives a test, so they are put
 * back or compared with a starting value.
 */
#include "remote/Surequipement.h"
#include "remote/farlink.h"
#include "remote/servqlm.h"

#include "support/installation.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class BasketTest : public InstallationTest {
protected:
    // The paths are set through a temporary object but stay in force after it is gone, as the
    // static Home and Dossier show.
    void SetUp() override { StcApiInit().initStcApi("C:\\STC\\", "STC\\DATA"); }
    // Puts neutral paths back so that later tests do not inherit this basket.
    void TearDown() override { StcApiInit().initStcApi("C:\\", "C:\\"); }
    // Names run from up0.xml to up(count-1).xml, so a second call with a larger count rewrites the
    // first files and adds only the difference.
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
    // The running totals are 1, 100, 101 and 102: exactly 100 uploads still fit, and 101 is the
    // first overflow.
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
    // Starts at 7 so that the 0 checked below can only come from the call.
    int statut = 7;
    EXPECT_EQ(UtilInternet::EtablirConnexionFournisseur(nullptr, "", "", "", "msg", "", &statut, nullptr, 0), 0);
    EXPECT_EQ(statut, 0);
    UtilInternet::CouperConnexionFournisseur(); // nothing open: harmless
}

TEST_F(BasketTest, AnOverEquipmentRecordGoesToTheBasketOrIsRefusedWithAnError) {
    Surequipement writer;
    EXPECT_EQ(writer.getErrorInfo().errorCode, "000000");
    // The carriage return and the line feed each become a space, giving "0PX  RCC" with two
    // spaces. The record thus keeps its two lines whatever the text contains.
    EXPECT_EQ(writer.Ecrire_Enreg("VF7SUREQ", "0PX\r\nRCC"), 1);
    EXPECT_EQ(writer.Ecrire_Enreg("VF7AUTRE", "0PXRCC"), 1);
    EXPECT_EQ(writer.getErrorInfo().errorCode, "000000");
    EXPECT_EQ(Basket::Nombre(), 2);
    // Records are numbered in the order they are written, on six digits.
    EXPECT_EQ(inst.ReadFile("STC/DATA/Basket/SUREQ000001.txt"), "VIN=VF7SUREQ\r\nLCDV=0PX  RCC\r\n");
    EXPECT_EQ(inst.ReadFile("STC/DATA/Basket/SUREQ000002.txt"), "VIN=VF7AUTRE\r\nLCDV=0PXRCC\r\n");

    // A basket that is a file cannot take a record: an error of level 'E'.
    StcApiInit().initStcApi("C:\\STC\\", "STC\\PLEIN");
    inst.WriteFile("STC/PLEIN/Basket", "not a folder");
    EXPECT_EQ(writer.Ecrire_Enreg("VF7SUREQ", "0PXRCC"), 0);
    EXPECT_EQ(writer.getErrorInfo().errorCode, Surequipement::ERREUR_PANIER);
    EXPECT_EQ(writer.getErrorInfo().errorLevel, 'E');
    EXPECT_EQ(writer.getErrorInfo().idOperation, "SUREQUIPEMENT");

    // The outcome a test forces, until it is reset.
    ServerError refused;
    // The refusal holds with an empty code: the number 3 alone makes the write return 0.
    refused.errorCode = "";
    refused.iDefErrorCode = 3;
    Surequipement::ForceOutcome(refused);
    EXPECT_EQ(writer.Ecrire_Enreg("VF7SUREQ", "0PXRCC"), 0);
    EXPECT_EQ(writer.getErrorInfo().iDefErrorCode, 3);
    // The forced outcome is static, so leaving it set would make later writes fail in other tests.
    Surequipement::ForceOutcome(std::nullopt);
}

TEST_F(BasketTest, TheLinkIsConfiguredWhenItsChosenSectionHasANumber) {
    // CHOIX picks the section named TELEC_AUTO_ plus the choice, in any case, and that section
    // needs a NUMERO that is not empty. With ROUTEUR chosen, a number under FOURNISSEUR does not
    // count. AUTRE with a plain [AUTRE] section does not count either.
    const struct {
        const char* ini;
        int configured;
    } cases[] = {
        {"", 0},
        {"[TELEC_AUTO]\r\nCHOIX=FOURNISSEUR\r\n[TELEC_AUTO_FOURNISSEUR]\r\nNUMERO=\r\n", 0},
        {"[TELEC_AUTO]\r\nCHOIX=FOURNISSEUR\r\n[TELEC_AUTO_FOURNISSEUR]\r\nNUMERO=0860\r\n", 1},
        {"[TELEC_AUTO]\r\nCHOIX=ROUTEUR\r\n[TELEC_AUTO_FOURNISSEUR]\r\nNUMERO=0860\r\n", 0},
        {"[TELEC_AUTO]\r\nCHOIX=routeur\r\n[TELEC_AUTO_ROUTEUR]\r\nNUMERO=0123\r\n", 1},
        {"[TELEC_AUTO]\r\nCHOIX=AUTRE\r\n[AUTRE]\r\nNUMERO=0123\r\n", 0},
    };
    for (const auto& c : cases) {
        inst.WriteFile("PRESERVE/tele.ini", c.ini);
        inst.WriteSetup("PathPreservedFiles=PRESERVE\\\n");
        EXPECT_EQ(UtilInternet::IsConfigured(), c.configured) << c.ini;
    }
}

TEST(PhotoAcknowledgementTest, TheLocalRepairAndTheCompatibilityHandleKeepWhatTheyAreGiven) {
    T_ACK_INFO ack{};
    RemplirAckInfo(ack, "00000", 'I', "");
    T_PHOTO_INFO photo{};
    EcrirePhotoChamp(photo, kPhotoRefHard, "9661234580");

    ReparationLocale reparation("ULP");
    EXPECT_EQ(reparation.getAckInfo().code[0], '\0');
    reparation.AckPhotoL10(&ack, &photo);
    // Null records are accepted: the request is still listed, and the acknowledgement held before
    // is replaced by zeros.
    reparation.AckPhotoL16(nullptr, nullptr);
    EXPECT_EQ(reparation.getRequetes(), (std::vector<std::string>{"AckPhotoL10", "AckPhotoL16"}));
    EXPECT_STREQ(reparation.getAckInfo().code, "") << "a missing record is kept as zeros";
    reparation.AckPhotoL10(&ack, &photo);
    EXPECT_STREQ(reparation.getAckInfo().code, "00000");
    EXPECT_EQ(LirePhotoChamp(reparation.getPhotoInfo(), kPhotoRefHard), "9661234580");

    GdCHandler handler;
    // The first argument selects the session; the second makes no difference, as (0, 0) and (0, 1)
    // give the same handle.
    GdCHandle* handle = handler.getGdCHandle(0, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handler.getGdCHandle(0, 1), handle) << "one session per kind";
    EXPECT_NE(handler.getGdCHandle(1, 0), handle);
    handle->AckPhoto(&ack, &photo);
    EXPECT_EQ(handle->getNombreAcks(), 1);
    EXPECT_EQ(handle->getAckInfo().statut, 'I');
    EXPECT_EQ(LirePhotoChamp(handle->getPhotoInfo(), kPhotoRefHard), "9661234580");
    // After the release no handle is given out, so the pointer obtained earlier is not used past
    // this point.
    handler.releaseGdCHandle();
    EXPECT_EQ(handler.getGdCHandle(0, 0), nullptr);

    // The count is static and other tests may have raised it, so only the difference is checked.
    // An attempt that fails still counts as one.
    const int envois = Basket::NombreEnvois();
    EXPECT_FALSE(Basket::execute());
    EXPECT_EQ(Basket::NombreEnvois(), envois + 1);
}
