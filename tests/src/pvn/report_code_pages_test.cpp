// The report writer in every code page of the interface: whatever bytes a text holds (a VIN read
// from a damaged ECU), the file is well-formed XML of its declared encoding and reads back as
// the same bytes.
#include "pvn/TagsCRPVN.h"
#include "report/report.h"
#include "support/installation.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>

namespace {

class ReportCodePagesTest : public InstallationTest {
protected:
    void TearDown() override {
        while (rt::report::ReportWriterLoads() > 0)
            rt::report::UnloadReportWriter();
    }
    // Writes a report whose VIN is `vin` in the code page; the file's bytes.
    std::string Write(const std::string& vin, int32_t codePage) {
        const rt::report::EntryPoints* w = rt::report::LoadReportWriter(g_tabTagsCRPVN, kNbTagsCRPVN);
        w->open(0);
        w->start(TAG_IDENTIFICATION);
        w->store(TAG_CODEVIN, vin.c_str(), static_cast<int16_t>(vin.size()));
        w->startName(TAG_CODEVIN, vin.c_str(), static_cast<int16_t>(vin.size()));
        w->end(TAG_CODEVIN);
        w->end(TAG_IDENTIFICATION);
        w->finish("report.xml", 10, codePage);
        w->cancel();
        rt::report::UnloadReportWriter();
        return inst.ReadFile("report.xml");
    }
    // The VIN that a restore of the file reads back.
    static std::string ReadBack() {
        const rt::report::EntryPoints* w = rt::report::LoadReportWriter(g_tabTagsCRPVN, kNbTagsCRPVN);
        w->open(0);
        w->restore("report.xml");
        char buffer[1024] = {};
        w->getInfosPVN(TAG_CODEVIN, buffer);
        w->cancel();
        rt::report::UnloadReportWriter();
        return buffer;
    }
    // Whether a reader of the declared encoding takes the file, without recovering.
    static bool WellFormed(const std::string& xml, std::string& error) {
        xmlResetLastError();
        xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (!doc) {
            const xmlError* e = xmlGetLastError();
            error = e && e->message ? e->message : "unknown error";
            return false;
        }
        xmlFreeDoc(doc);
        return true;
    }
};

std::string AllHighBytes() {
    std::string s;
    for (int b = 0x80; b <= 0xFF; ++b)
        s += static_cast<char>(b);
    return s;
}

TEST_F(ReportCodePagesTest, EveryReportIsWellFormedInEveryCodePage) {
    const std::string vins[] = {
        "VF1" + AllHighBytes(),
        AllHighBytes() + "VF1",
        "VF1\x81",        // a first byte of two at the end of the text, before markup
        "\x81&\x81<\xA4", // before the characters that markup escapes
        "\xFF\xFE\x80\xA0\xFD",
        "\x82\xA0\xB0\xA1\xA4\x40\xE9", // characters of one code page or another
        "\x81\x40\x81\x7F\xA1",
    };
    for (int32_t codePage : {874, 932, 936, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256}) {
        for (const std::string& vin : vins) {
            const std::string xml = Write(vin, codePage);
            std::string error;
            EXPECT_TRUE(WellFormed(xml, error)) << codePage << ": " << error << "\n" << xml;
            EXPECT_EQ(ReadBack(), vin) << codePage;
        }
    }
}

TEST_F(ReportCodePagesTest, CharactersOfAMultiByteCodePageStayAsTheyAre) {
    struct Case {
        int32_t codePage;
        std::string character; // two bytes that make one character of that code page
    } cases[] = {{932, "\x82\xA0"}, {932, "\x81\x40"}, {936, "\xB0\xA1"}, {950, "\xA4\x40"}};
    for (const Case& c : cases) {
        const std::string xml = Write("VF1" + c.character + "Z", c.codePage);
        EXPECT_NE(xml.find("VF1" + c.character + "Z<"), std::string::npos) << c.codePage << "\n" << xml;
    }
    // A first byte that nothing completes becomes a reference, the characters after it stay.
    const std::string xml = Write("VF1\x81" "0\x82\xA0", 932);
    EXPECT_NE(xml.find("VF1&#129;0\x82\xA0<"), std::string::npos) << xml;
}

// A stored report may come back with names that are not ours: what it holds under names beyond
// ASCII is left out, so that the report written from it stays well-formed.
TEST_F(ReportCodePagesTest, ARestoredReportIsWrittenWellFormedInEveryCodePage) {
    inst.WriteFile("stored.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<CR_PVN>"
                                 "<IDENTIFICATION><CodeVIN>VF1\x81\xE9</CodeVIN></IDENTIFICATION>"
                                 "<BLOC\xE9><X>y</X></BLOC\xE9>"
                                 "<DOMMAGES><CodeDommage z\xE9=\"1\">D1</CodeDommage><D\xE9g>2</D\xE9g></DOMMAGES>"
                                 "</CR_PVN>\n");
    for (int32_t codePage : {932, 936, 950, 1252, 874}) {
        const rt::report::EntryPoints* w = rt::report::LoadReportWriter(g_tabTagsCRPVN, kNbTagsCRPVN);
        w->open(0);
        w->restore("stored.xml");
        ASSERT_EQ(w->lastRestoreRead(), 1);
        w->finish("report.xml", 10, codePage);
        w->cancel();
        rt::report::UnloadReportWriter();
        const std::string xml = inst.ReadFile("report.xml");
        std::string error;
        EXPECT_TRUE(WellFormed(xml, error)) << codePage << ": " << error << "\n" << xml;
        EXPECT_NE(xml.find(">D1<"), std::string::npos) << codePage << "\n" << xml;
        EXPECT_EQ(xml.find("BLOC"), std::string::npos) << codePage << "\n" << xml;
        EXPECT_EQ(xml.find(">2<"), std::string::npos) << codePage << "\n" << xml;
        EXPECT_EQ(ReadBack(), "VF1\x81\xE9") << codePage;
    }
}

} // namespace
