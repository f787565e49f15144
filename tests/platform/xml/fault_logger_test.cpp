#include "xml/DefXmlLogger48.h"

#include "forms/globaldata.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

class FaultLoggerTest : public InstallationTest {
protected:
    void TearDown() override { DefXmlLogger48::destroyInstance(); }
};

TEST_F(FaultLoggerTest, ConvertsCodePagesToUtf8) {
    DefXmlLogger48* logger = DefXmlLogger48::createInstance();
    EXPECT_EQ(logger, DefXmlLogger48::createInstance());
    char buffer[16];
    ASSERT_EQ(logger->toUtf8(1252, "été", buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), "\xC3\xA9t\xC3\xA9");
    // Windows-1251: Cyrillic "да".
    ASSERT_EQ(logger->toUtf8(1251, "\xE4\xE0", buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), "\xD0\xB4\xD0\xB0");
    // Control characters would make the report unreadable.
    ASSERT_EQ(logger->toUtf8(1252,
                             "a\x01"
                             "b",
                             buffer, sizeof buffer),
              1);
    EXPECT_EQ(std::string(buffer), "a b");
    // Too long for the buffer, an unknown code page: refused, the buffer left empty.
    EXPECT_EQ(logger->toUtf8(1252, std::string(16, 'x'), buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(logger->toUtf8(99999, "x", buffer, sizeof buffer), 0);
}

TEST_F(FaultLoggerTest, TheExtraTextIsParsedNeverSpliced) {
    DefXmlLogger48* logger = DefXmlLogger48::createInstance();
    logger->newEcu(1, "INJ", "NRC16", "COD_OBD");
    logger->newDefault("P0120", 1, 1, "Capteur", "A", "METHODE", "GPC");
    logger->storeDefault();
    logger->storeEcu();
    // A fault given without its ECU is dropped.
    logger->newDefault("P9999", 0, 0, "", "", "", "");
    logger->storeDefault();
    ASSERT_EQ(logger->toXml("r1.xml", "<XML_title>A &amp; B</XML_title><autre>x</autre>"), 1);
    const std::string good = inst.ReadFile("r1.xml");
    EXPECT_NE(good.find("<XML_title>A &amp; B</XML_title>"), std::string::npos) << good;
    EXPECT_NE(good.find("href=\"LECTURE_DEFAUTS.xsl\""), std::string::npos) << good;
    EXPECT_EQ(good.find("P9999"), std::string::npos) << good;
    EXPECT_EQ(logger->EcuCount(), 1u);

    // A text that is not XML is left out; the faults are still written.
    ASSERT_EQ(logger->toXml("r2.xml", "<XML_title>a < b</XML_title></RapportDefauts><x>"), 1);
    const std::string bad = inst.ReadFile("r2.xml");
    EXPECT_EQ(bad.find("XML_title"), std::string::npos) << bad;
    EXPECT_EQ(bad.find("<x>"), std::string::npos) << bad;
    EXPECT_NE(bad.find("P0120"), std::string::npos) << bad;
    EXPECT_NE(bad.find("</RapportDefauts>"), std::string::npos) << bad;

    DefXmlLogger48::destroyInstance();
    EXPECT_EQ(DefXmlLogger48::createInstance()->EcuCount(), 0u);
}

// The report names the vehicle of the tool's context and when it was written, whatever the
// vehicle's texts hold.
TEST_F(FaultLoggerTest, TheReportNamesTheVehicleAndItsDate) {
    CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
    context->SetVehiculeType("DEMO <BREAK> & Cie");
    context->SetVIN("VF7ZKBREA00000002");
    context->SetKM("88140");
    DefXmlLogger48* logger = DefXmlLogger48::createInstance();
    ASSERT_EQ(logger->toXml("r3.xml", ""), 1);
    context->SetVehiculeType("");
    context->SetVIN("");
    context->SetKM("");
    const std::string xml = inst.ReadFile("r3.xml");
    const std::regex vehicle("<vehicule type=\"DEMO &lt;BREAK&gt; &amp; Cie\" vin=\"VF7ZKBREA00000002\" "
                             "kilometrage=\"88140\" date=\"\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\"/>");
    EXPECT_TRUE(std::regex_search(xml, vehicle)) << xml;
}

} // namespace
