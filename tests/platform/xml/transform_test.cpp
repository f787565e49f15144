#include "xml/transform.h"

#include "runtime/text.h"
#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

// Lists each line's text through rz:phrase, then the parameters.
const char* kSheet = R"XSL(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:rz="urn:rz2000:phrase">
  <xsl:output method="html" encoding="ISO-8859-1"/>
  <xsl:param name="langue" select="'??'"/>
  <xsl:param name="iso" select="'??'"/>
  <xsl:template match="/">
    <html><head><title>t</title></head><body>
      <xsl:for-each select="//LIGNE"><p><xsl:value-of select="rz:phrase(string(.))"/></p></xsl:for-each>
      <i><xsl:value-of select="concat($langue, '/', $iso)"/></i>
    </body></html>
  </xsl:template>
</xsl:stylesheet>
)XSL";

class TransformTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.WriteFile("XML/ESSAI.xsl", kSheet);
        inst.WriteFile("DICO/THESAUFR.DBZ", "473\tOui\n474\tDéfaut *\n");
        inst.WriteFile("OUT/autre.txt", "");
    }

    // Parses `xml` and runs the test sheet into OUT/page.htm.
    bool Run(const std::string& xml, xmlconv::RunResult& result, std::string sheet = "XML\\ESSAI.xsl") {
        xmlconv::Document doc;
        if (!xmlconv::ParseBytes(xml, doc, result.error)) return false;
        xmlconv::StyleSheetRun run;
        run.sheetPath = std::move(sheet);
        run.params = {{"langue", "FR"}, {"iso", "FR"}};
        run.outputPath = "OUT\\page.htm";
        return xmlconv::RunStyleSheet(doc, run, result);
    }
};

TEST_F(TransformTest, StyleSheetChoiceFollowsItsOrder) {
    inst.WriteFile("XML/pi.xsl", kSheet);
    inst.WriteFile("XML/22.xsl", kSheet);
    inst.WriteFile("XML/RAPPORT.xsl", kSheet);
    inst.WriteFile("x.xsl", kSheet);
    const std::string info = "<XML_InfosGenerales><typeFichier> 22 </typeFichier></XML_InfosGenerales>";
    struct Case {
        std::string xml;
        std::string sheet;
    };
    const Case cases[] = {
        {"<?xml-stylesheet type='text/xsl' href='pi.xsl'?><RAPPORT>" + info + "</RAPPORT>", "XML\\pi.xsl"},
        {"<?xml-stylesheet type=\"text/xsl\" href=\"PI.XSL\"?><RAPPORT/>", "XML\\PI.XSL"},
        {"<?xml-stylesheet href='../x.xsl'?><RAPPORT>" + info + "</RAPPORT>", "XML\\22.xsl"},
        {"<?xml-stylesheet href='/tmp/x.xsl'?><RAPPORT/>", "XML\\RAPPORT.xsl"},
        {"<?xml-stylesheet href='absent.xsl'?><RAPPORT>" + info + "</RAPPORT>", "XML\\22.xsl"},
        {"<RAPPORT><XML_InfosGenerales><typeFichier>23</typeFichier></XML_InfosGenerales></RAPPORT>",
         "XML\\RAPPORT.xsl"},
        {"<RAPPORT><XML_InfosGenerales><typeFichier>../22</typeFichier></XML_InfosGenerales></RAPPORT>",
         "XML\\RAPPORT.xsl"},
        {"<AUTRE><LIGNE/></AUTRE>", ""},
    };
    for (const Case& c : cases) {
        xmlconv::Document doc;
        std::string error;
        ASSERT_TRUE(xmlconv::ParseBytes(c.xml, doc, error)) << c.xml << error;
        std::string chosen = doc.ChooseStyleSheet("XML\\");
        // The folder lookup may give the name as the file system has it: compare without case.
        EXPECT_TRUE(rt::EqualNoCase(chosen, c.sheet)) << c.xml << " gave " << chosen;
    }
}

TEST_F(TransformTest, ExpandsPhrasesInUtf8AndListsThemOnce) {
    struct Case {
        std::string declaration;
        std::string body; // Windows-1252
    };
    const Case cases[] = {
        {"<?xml version='1.0' encoding='Windows-1252'?>", "<R><LIGNE>@P473-THESAU</LIGNE><LIGNE>Vérifié</LIGNE>"
                                                            "<LIGNE>@P474-THESAU@\\*été</LIGNE><LIGNE>@P473-THESAU</LIGNE>"
                                                            "<LIGNE>@P999-THESAU</LIGNE></R>"},
        {"<?xml version='1.0' encoding='UTF-8'?>", rt::Cp1252ToUtf8("<R><LIGNE>@P473-THESAU</LIGNE><LIGNE>Vérifié</LIGNE>"
                                                                    "<LIGNE>@P474-THESAU@\\*été</LIGNE>"
                                                                    "<LIGNE>@P473-THESAU</LIGNE><LIGNE>@P999-THESAU</LIGNE></R>")},
    };
    for (const Case& c : cases) {
        xmlconv::RunResult result;
        ASSERT_TRUE(Run(c.declaration + c.body, result)) << result.error;
        const std::string page = inst.ReadFile("OUT/page.htm");
        EXPECT_NE(page.find("<p>Oui</p>"), std::string::npos) << page;
        EXPECT_NE(page.find("<p>" + rt::Cp1252ToUtf8("Vérifié") + "</p>"), std::string::npos) << page;
        EXPECT_NE(page.find("<p>" + rt::Cp1252ToUtf8("Défaut été") + "</p>"), std::string::npos) << page;
        EXPECT_NE(page.find("charset=UTF-8"), std::string::npos) << page;
        EXPECT_NE(page.find("<i>FR/FR</i>"), std::string::npos) << page;
        ASSERT_EQ(result.phrases.size(), 2u);
        EXPECT_EQ(result.phrases[0].number, 473);
        EXPECT_EQ(result.phrases[0].text, "Oui");
        EXPECT_EQ(result.phrases[1].number, 474);
        EXPECT_EQ(result.phrases[1].text, "Défaut *");
    }
}

TEST_F(TransformTest, ExternalEntitiesAndDtdsAreNotRead) {
    inst.WriteFile("secret.txt", "MOT-DE-PASSE");
    inst.WriteFile("secret.dtd", "<!ENTITY dtdsecret 'DTD-LUE'>");
    const std::string root = inst.Root();
    const std::string xml = "<?xml version='1.0'?>\n<!DOCTYPE R SYSTEM 'file://" + root +
                            "/secret.dtd' [\n<!ENTITY secret SYSTEM 'file://" + root +
                            "/secret.txt'>\n<!ENTITY relatif SYSTEM 'secret.txt'>\n]>\n"
                            "<R><LIGNE>a&secret;b</LIGNE><LIGNE>c&relatif;d</LIGNE><LIGNE>&dtdsecret;</LIGNE></R>";
    xmlconv::RunResult result;
    ASSERT_TRUE(Run(xml, result)) << result.error;
    const std::string page = inst.ReadFile("OUT/page.htm");
    EXPECT_NE(page.find("<p>ab</p>"), std::string::npos) << page;
    EXPECT_EQ(page.find("MOT-DE-PASSE"), std::string::npos) << page;
    EXPECT_EQ(page.find("DTD-LUE"), std::string::npos) << page;
}

TEST_F(TransformTest, FailuresWriteNoPageAndKeepTheFormerOne) {
    // A sheet that would write a file of its own beside the page.
    inst.WriteFile("XML/ecrit.xsl", "<xsl:stylesheet version='1.1' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                                    "<xsl:template match='/'><xsl:document href='" +
                                        inst.Root() + "/OUT/vol.txt' method='text'>x</xsl:document><p/></xsl:template>"
                                        "</xsl:stylesheet>");
    inst.WriteFile("XML/casse.xsl", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>");
    inst.WriteFile("XML/erreur.xsl", R"XSL(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><xsl:message terminate="yes">stop</xsl:message></xsl:template>
</xsl:stylesheet>)XSL");
    inst.WriteFile("OUT/page.htm", "ancienne page");
    struct Case {
        std::string xml;
        std::string sheet;
    };
    const Case cases[] = {
        {"<R><LIGNE>x</R>", "XML\\ESSAI.xsl"},
        {"", "XML\\ESSAI.xsl"},
        {"<R/>", "XML\\absent.xsl"},
        {"<R/>", "XML\\casse.xsl"},
        {"<R/>", "XML\\erreur.xsl"},
        {"<R/>", "XML\\ecrit.xsl"},
    };
    for (const Case& c : cases) {
        xmlconv::RunResult result;
        EXPECT_FALSE(Run(c.xml, result, c.sheet)) << c.xml << " " << c.sheet;
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(inst.ReadFile("OUT/page.htm"), "ancienne page") << c.sheet;
    }
    EXPECT_FALSE(inst.Exists("OUT/vol.txt"));
}

TEST_F(TransformTest, TransformFileChoosesTheSheetOfTheFile) {
    inst.WriteFile("XML/R.xsl", kSheet);
    inst.WriteFile("IN/r.xml", "<R><LIGNE>@P473-THESAU</LIGNE></R>");
    xmlconv::StyleSheetRun run;
    run.outputPath = "OUT\\r.htm";
    run.lookup = [](const std::string&, long n, std::string& t) {
        t = "phrase " + std::to_string(n);
        return true;
    };
    xmlconv::RunResult result;
    ASSERT_TRUE(xmlconv::TransformFile("IN\\r.xml", "XML", run, result)) << result.error;
    EXPECT_NE(inst.ReadFile("OUT/r.htm").find("<p>phrase 473</p>"), std::string::npos);
    EXPECT_FALSE(xmlconv::TransformFile("IN\\absent.xml", "XML", run, result));
}

// A report or a recording past the bound is refused unread, with its own message, and the former
// page stays: the parse and the run of a sheet would take many times its size.
TEST_F(TransformTest, AFilePastTheBoundIsRefused) {
    inst.WriteFile("XML/R.xsl", kSheet);
    inst.WriteFile("XML/MesureMPM.xsl", kSheet);
    inst.WriteFile("OUT/r.htm", "ancienne page");
    auto past = [](std::string head, const std::string& item, const std::string& tail) {
        while (head.size() + tail.size() <= xmlconv::kMaxXmlBytes)
            head += item;
        return head + tail;
    };
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"report.xml", past("<R>", "<LIGNE>@P473-THESAU</LIGNE>", "</R>")},
        {"recording.xml", past("<MesureMPM><voie id=\"0\">", "<echantillon t=\"100\" v=\"12.5\"/>", "</voie></MesureMPM>")},
    };
    for (const Case& c : cases) {
        inst.WriteFile(std::string("IN/") + c.name, c.content);
        xmlconv::StyleSheetRun run;
        run.outputPath = "OUT\\r.htm";
        xmlconv::RunResult result;
        EXPECT_FALSE(xmlconv::TransformFile(std::string("IN\\") + c.name, "XML", run, result)) << c.name;
        EXPECT_NE(result.error.find("too large to convert"), std::string::npos) << c.name << ": " << result.error;
        EXPECT_EQ(inst.ReadFile("OUT/r.htm"), "ancienne page") << c.name;
        xmlconv::Document doc;
        std::string error;
        EXPECT_FALSE(xmlconv::ParseBytes(c.content, doc, error)) << c.name;
        EXPECT_NE(error.find("too large to convert"), std::string::npos) << c.name;
    }
}

} // namespace
