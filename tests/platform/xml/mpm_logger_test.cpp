// The recording logger's XML and the CSV converter: escaping, the style sheet of each page, and
// CSV fields that must be quoted, read back by a parser.
#include "runtime/paths.h"
#include "runtime/text.h"
#include "support/csv.h"
#include "support/installation.h"
#include "xml/MpmXmlLogger48.h"
#include "xml/WrapperXml2TxtHy.h"

#include <gtest/gtest.h>

namespace {

class MpmLoggerTest : public InstallationTest {
protected:
    MpmXmlLogger48 logger;
    // Expects the log to be written, so the refused cases below call FinalizeLogEx themselves. The
    // backslash path and the slash path name the same file.
    std::string Log(const std::string& extra) {
        EXPECT_EQ(logger.FinalizeLogEx("MPM\\log.xml", extra), 1);
        return inst.ReadFile("MPM/log.xml");
    }
};

TEST_F(MpmLoggerTest, TheLogNumbersChannelsFromZeroAndEscapesEveryText) {
    int id = -1;
    // A channel is refused until InitializeLog has run, and m_nErrorCode then holds the reason.
    EXPECT_EQ(logger.AddChannel("A", "a", "FLOAT", "", id), 0);
    EXPECT_EQ(logger.m_nErrorCode, MpmXmlLogger48::kNotStarted);
    // Eight bytes hold seven characters and the terminator, so the message must be cut to "no log
    // " and still be terminated.
    char message[8];
    logger.GetErrorMessage(logger.m_nErrorCode, message, sizeof message);
    EXPECT_EQ(std::string(message), "no log ");
    ASSERT_EQ(logger.InitializeLog("essai", "STATIC", 120000), 1);
    ASSERT_EQ(logger.AddChannel("R", "Régime <\"&'>", "FLOAT", "tr/min", id), 1);
    EXPECT_EQ(id, 0);
    ASSERT_EQ(logger.AddChannel("E", "État", "FLOAT", "", id), 1);
    EXPECT_EQ(id, 1);
    // The ids given out are 0 and 1, so 2 is the first unknown channel.
    EXPECT_EQ(logger.AddFloatStr(2, 0, "1"), 0);
    // A value is kept as text even when it looks like markup. Written unescaped, it would close
    // the voie element early.
    EXPECT_EQ(logger.AddFloatStr(1, 5, "</voie><x a=\"1\">"), 1);
    EXPECT_EQ(logger.AddAxisDiscreteIntervalStr(1, "Relâché", "0", "0"), 1);
    logger.UpdateDuration(5);
    // The third argument of BuildNode4XSL decides the style sheet: 21 leads to MPM_GRAPHE.xsl
    // here, and 20 leads to MPM_ACQUISITION.xsl further down.
    const std::string extra = "\n" + logger.BuildNode4XSL("RZ2000", "11", "21", "1.0") + "\n" +
                              logger.BuildNode4SaveAndPrint("n", "20240131", "0942", "Véhicule <&>", "NRC16", "VF7") +
                              "\n";
    const std::string xml = Log(extra);
    EXPECT_NE(xml.find("href=\"MPM_GRAPHE.xsl\""), std::string::npos) << xml;
    // The literals are Windows-1252 and the log is UTF-8, so the expected text is converted before
    // the search. The apostrophe stays as it is.
    EXPECT_NE(xml.find(rt::Cp1252ToUtf8("Régime &lt;&quot;&amp;'&gt;")), std::string::npos) << "UTF-8 and escaped";
    EXPECT_NE(xml.find(rt::Cp1252ToUtf8("<vehicule>Véhicule &lt;&amp;&gt;</vehicule>")), std::string::npos);
    EXPECT_NE(xml.find("&lt;/voie&gt;"), std::string::npos);
    EXPECT_NE(xml.find("duree=\"5\""), std::string::npos);
    EXPECT_NE(Log("\n" + logger.BuildNode4XSL("RZ2000", "11", "20", "1.0")).find("MPM_ACQUISITION.xsl"),
              std::string::npos);
    // The unclosed element makes the whole call fail, with kBadExtra as the reason, instead of
    // being left out of the log.
    EXPECT_EQ(logger.FinalizeLogEx("MPM\\log.xml", "<a>"), 0) << "extra text that is not XML";
    EXPECT_EQ(logger.m_nErrorCode, MpmXmlLogger48::kBadExtra);
    logger.ResetLog();
    // After a reset there is no log to write, even with an empty extra text.
    EXPECT_EQ(logger.FinalizeLogEx("MPM\\log.xml", ""), 0);
}

TEST_F(MpmLoggerTest, CsvFieldsHoldingSeparatorsOrQuotesAreQuotedAndReadBack) {
    int id = -1;
    ASSERT_EQ(logger.InitializeLog("essai", "STATIC", 1000), 1);
    // The label and the unit are phrase references that the converter resolves through lookup and
    // joins as "Régime; moteur (tr/min)".
    logger.AddChannel("R", "@P900001-THESAU", "FLOAT", "@P900002-THESAU", id);
    logger.AddChannel("T", "Version", "FLOAT", "", id);
    logger.AddChannel("D", "État", "FLOAT", "", id);
    logger.AddFloatStr(0, 0, "800.5");
    logger.AddFloatStr(1, 0, "0");
    logger.AddFloatStr(2, 0, "1");
    // Only channel 1 has a value at 1000, so the other cells of that row must come out empty.
    logger.AddFloatStr(1, 1000, "1");
    logger.AddFloatStr(0, 2000, "-3e2");
    logger.AddFloatStr(1, 2000, "");
    logger.AddAxisDiscreteIntervalStr(1, "V2 \"beta\"", "0", "0");
    logger.AddAxisDiscreteIntervalStr(1, "a\r\nb", "1", "1");
    // The higher bound comes first here. The value 1 lies between 0.5 and 2, so its cell reads
    // "Ouvert".
    logger.AddAxisDiscreteIntervalStr(2, "Ouvert", "2.000000", "0.500000");
    Log("");
    // Answers for the THESAU dictionary alone. Phrase 986001 is the heading of the time column,
    // which no channel supplies.
    auto lookup = [](const std::string& d, long n, std::string& text) {
        if (d != "THESAU") return false;
        if (n == 900001)
            text = "Régime; moteur";
        else if (n == 900002)
            text = "tr/min";
        else if (n == 986001)
            text = "Temps";
        else
            return false;
        return true;
    };
    std::string xml, csv;
    ASSERT_TRUE(rt::ReadWholeFile("MPM\\log.xml", xml));
    ASSERT_TRUE(WrapperXml2TxtHy::ConvertBytes(xml, lookup, csv));
    // The semicolon separates the fields, so a heading that holds one must be quoted; a quote
    // inside a field is doubled.
    EXPECT_NE(csv.find("\"Régime; moteur (tr/min)\""), std::string::npos) << csv;
    EXPECT_NE(csv.find("\"V2 \"\"beta\"\"\""), std::string::npos) << csv;
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(ParseCsv(csv, rows)) << csv;
    // There is one row per distinct time, in rising order. Channel 0 has no intervals, so "-3e2"
    // passes through as written.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Temps", "Régime; moteur (tr/min)", "Version", "État"},
                                                           {"0", "800.5", "V2 \"beta\"", "Ouvert"},
                                                           {"1000", "", "a\r\nb", ""},
                                                           {"2000", "-3e2", "", ""}}));
    // Refused for its root element; the next one has the right root but is never closed.
    EXPECT_FALSE(WrapperXml2TxtHy::ConvertBytes("<autre/>", lookup, csv));
    EXPECT_FALSE(WrapperXml2TxtHy::ConvertBytes("<MesureMPM>", lookup, csv));
}

TEST_F(MpmLoggerTest, TheConverterWritesItsTargetOnlyFromAReadableLog) {
    // Writing a file creates the XML folder, which CreerInstance needs: for a missing folder it
    // returns null.
    inst.WriteFile("XML/.keep", "");
    inst.WriteFile("DICO/THESAUFR.DBZ", "986001\tTemps\n");
    EXPECT_EQ(WrapperXml2TxtHy::CreerInstance("ABSENT\\"), nullptr);
    WrapperXml2TxtHy* c = WrapperXml2TxtHy::CreerInstance("XML\\");
    ASSERT_NE(c, nullptr);
    // %LG% is replaced by the language, so FR leads to the THESAUFR.DBZ file written above.
    c->initDataDictionnary("THESAU", "DICO\\THESAU%LG%.DBZ", "APV", "FR");
    EXPECT_EQ(c->initDataOuverture("MPM\\absent.xml"), 0);
    c->initDataProjection("MPM\\out.csv", 15, 0);
    EXPECT_EQ(c->convertFileWithXslSheetEx("1.0", 21), 0);
    EXPECT_FALSE(inst.Exists("MPM/out.csv"));
    int id = -1;
    logger.InitializeLog("x", "STATIC", 1);
    logger.AddChannel("R", "r", "FLOAT", "", id);
    Log("");
    // Only the source is set again: the target given to initDataProjection before the failed
    // conversion is still in force.
    c->initDataOuverture("MPM\\log.xml");
    EXPECT_EQ(c->convertFileWithXslSheetEx("1.0", 21), 1);
    // A channel without values still gets its heading, so the file holds that single line.
    EXPECT_EQ(inst.ReadFile("MPM/out.csv"), "Temps;r\r\n");
    WrapperXml2TxtHy::DetruireInstance(c);
}

} // namespace
