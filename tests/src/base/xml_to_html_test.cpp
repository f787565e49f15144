/*
 * Exercises the language tables and the conversion of an XML report into an HTML page, on a copy
 * of the demo installation. The CXmlToHtml constructor reads the setup and creates the library
 * instance, so each conversion test writes the setup first, then constructs, names the output with
 * setHTMLFile and converts; a result of zero means failure. A successful conversion also leaves a
 * translation file whose name ends in the tool language. Where the trace or the files are read
 * afterwards, the converter usually lives in an inner block so that its destructor has already
 * run.
 */
#include "base/CXmlToHtml.h"
#include "base/LangConverter.h"

#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

TEST(LangConverterTest, ToolLanguagesAndCharsets) {
    const std::pair<const char*, const char*> languages[] = {
        {"GB", "EN"}, {"AL", "DE"}, {"SU", "SV"}, {"TC", "CS"}, {"PO", "PT"}, {"SF", "FI"}, {"CH", "ZH"},
        {"TU", "TR"}, {"AR", "AR"}, {"FR", "FR"}, {"XX", "FR"}, {"", "FR"},   {"gb", "FR"}, {"GBR", "FR"},
    };
    // Only the exact upper-case two-letter codes are recognised. An unknown, empty, lower-case or
    // longer code falls back to FR, so "gb" and "GBR" do not give EN.
    for (const auto& [tool, iso] : languages) EXPECT_EQ(LangConverter::getISOLanguage(tool), iso) << tool;

    const std::pair<int, int> pages[] = {
        {0, 1252},    {1, 1252},    {128, 932},  {134, 936},  {136, 950},  {161, 1253}, {162, 1254},
        {177, 1255},  {178, 1256},  {204, 1251}, {222, 874},  {238, 1250}, {255, 1252}, {-1, 1252},
    };
    // A charset without a page of its own, such as -1, falls back to 1252, the page that 0 and 1
    // also give.
    for (const auto& [charset, page] : pages) EXPECT_EQ(LangConverter::getCodePage(charset), page) << charset;
}

class XmlToHtmlTest : public InstallationTest {
protected:
    void SetUp() override {
        // The demo is copied first, so that the files written after it are added to it or replace
        // its own. The dictionary line holds a code and its phrase, separated by a tab.
        inst.CopyDemo();
        inst.WriteFile("DICO/THESAUGB.DBZ", "473\tYes\n");
        // An XML report of the demo's test kind: a phrase code and an accented text.
        inst.WriteFile("RAPPORTS/essai.xml", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n"
                                             "<RAPPORT_ESSAI><TITRE>Contrôle</TITRE>"
                                             "<LIGNE libelle=\"@P473-THESAU\">Freinage vérifié</LIGNE>"
                                             "</RAPPORT_ESSAI>\n");
    }

    std::string Setup(const std::string& extra) const {
        return "PathXML=XML\\\nPathDico=DICO\nPATH_DICO=DICO\\\n" + extra;
    }
};

TEST_F(XmlToHtmlTest, ConvertsAReportInTheToolLanguage) {
    struct Case {
        const char* setupLanguage;
        const char* phrase;
        const char* langue; // given back and used for the translation file
        const char* iso;
    };
    // The tool language and the ISO code are separate columns because they end up in different
    // places: GB names the translation file, while the page says EN. AR ends as FR, and langue
    // reports the language really used, not the one asked for.
    const Case cases[] = {
        {"FR", "Oui", "FR", "FR"},
        {"GB", "Yes", "GB", "EN"},
        {"AR", "Oui", "FR", "FR"},
    };
    for (const Case& c : cases) {
        inst.WriteSetup(Setup(std::string("Langue=") + c.setupLanguage + "\n"));
        std::string langue;
        int result;
        {
            CXmlToHtml converter(1, 0);
            converter.setHTMLFile("RAPPORTS\\essai.htm");
            result = converter.convertXMLFileEx("RAPPORTS\\essai.xml", langue);
        }
        ASSERT_NE(result, 0) << c.setupLanguage << inst.Debug();
        EXPECT_EQ(langue, c.langue);
        const std::string page = inst.ReadFile("RAPPORTS/essai.htm");
        // The attribute @P473-THESAU has become phrase 473 of the dictionary in the chosen
        // language: Oui or Yes.
        EXPECT_NE(page.find(std::string("<td>") + c.phrase + "</td>"), std::string::npos) << page;
        // The page is in UTF-8, so the accented literals, which are Windows-1252, are converted
        // before the search.
        EXPECT_NE(page.find(rt::Cp1252ToUtf8("Freinage vérifié")), std::string::npos) << page;
        EXPECT_NE(page.find(rt::Cp1252ToUtf8("<h1>Contrôle</h1>")), std::string::npos) << page;
        EXPECT_NE(page.find(std::string("lang=\"") + c.iso + "\""), std::string::npos) << page;
        EXPECT_NE(page.find(std::string("langue-") + c.langue), std::string::npos) << page;
        const std::string translation = inst.ReadFile(std::string("XML/Work/XML_TMP_TRADSOURCE.TRD.") + c.langue);
        EXPECT_NE(translation.find("numero=\"473\">" + std::string(c.phrase) + "<"), std::string::npos) << translation;
        // Blanks the page so that the next language cannot pass on the result of this one.
        inst.WriteFile("RAPPORTS/essai.htm", "");
    }
}

TEST_F(XmlToHtmlTest, TracesEachStep) {
    // AR makes the fallback visible: the trace below names the current language twice, first AR
    // and then FR.
    inst.WriteSetup(Setup("Langue=AR\n"));
    {
        CXmlToHtml converter(1, 0);
        converter.setHTMLFile("RAPPORTS\\essai.htm");
        EXPECT_NE(converter.convertXMLFile("RAPPORTS\\essai.xml"), 0);
    }
    // The lines up to InitialisationXML come from the constructor. convertXMLFile goes through
    // convertXMLFileEx, so both appear. The return codes of 0 in the trace belong to a conversion
    // that worked, whereas the method itself answers nonzero for success.
    const std::string expected = "CXmlToHtml::CXmlToHtml\n"
                                 "CreerInstanceMarkra: 1\n"
                                 "l_sLangueCourante: AR\n"
                                 "l_sLangueCourante: FR\n"
                                 "Chargement Module XML : 1\n"
                                 "LangConverter::getISOLanguage\n"
                                 "SetLanguage : 1\n"
                                 "AddDico : 1\n"
                                 "InitialisationXML: 1\n"
                                 "CXmlToHtml::setHTMLFile\n"
                                 "CXmlToHtml::convertXMLFile\n"
                                 "CXmlToHtml::convertXMLFileEx\n"
                                 "OuvertureTraductionXML: 1\n"
                                 "p_sXMLFileName: RAPPORTS\\essai.xml\n"
                                 "l_oCodeRetour: 0\n"
                                 "ProjectionXML: 1\n"
                                 "l_oCodeRetour: 0\n"
                                 "CXmlToHtml::~CXmlToHtml\n";
    EXPECT_EQ(inst.Debug(), expected);
}

TEST_F(XmlToHtmlTest, FailuresAnswerZeroAndWriteNoPage) {
    inst.WriteFile("RAPPORTS/casse.xml", "<RAPPORT_ESSAI><TITRE>x</RAPPORT_ESSAI>");
    inst.WriteFile("RAPPORTS/inconnu.xml", "<INCONNU><TITRE>x</TITRE></INCONNU>");
    struct Case {
        const char* setup;
        const char* xml;
        const char* html;
    };
    // In order: an XML folder that does not exist, no XML folder named, an unfamiliar root
    // element, tags that do not match, a missing report, and an output folder that does not exist.
    const Case cases[] = {
        {"PathXML=ABSENT\\\nPathDico=DICO\n", "RAPPORTS\\essai.xml", "RAPPORTS\\page.htm"},
        {"PathDico=DICO\n", "RAPPORTS\\essai.xml", "RAPPORTS\\page.htm"},
        {"PathXML=XML\\\nPathDico=DICO\n", "RAPPORTS\\inconnu.xml", "RAPPORTS\\page.htm"},
        {"PathXML=XML\\\nPathDico=DICO\n", "RAPPORTS\\casse.xml", "RAPPORTS\\page.htm"},
        {"PathXML=XML\\\nPathDico=DICO\n", "RAPPORTS\\absent.xml", "RAPPORTS\\page.htm"},
        {"PathXML=XML\\\nPathDico=DICO\n", "RAPPORTS\\essai.xml", "ABSENT\\page.htm"},
    };
    for (const Case& c : cases) {
        inst.WriteSetup(c.setup);
        std::string langue;
        {
            CXmlToHtml converter(1, 0);
            converter.setHTMLFile(c.html);
            EXPECT_EQ(converter.convertXMLFileEx(c.xml, langue), 0) << c.setup << c.xml;
        }
        // langue goes in empty and is filled even though the conversion failed. None of these
        // setups names a language, and FR is the result.
        EXPECT_EQ(langue, "FR");
        EXPECT_FALSE(inst.Exists("RAPPORTS/page.htm")) << c.setup << c.xml;
        EXPECT_FALSE(inst.Exists("XML/Work/XML_TMP_TRADSOURCE.TRD.FR")) << c.setup << c.xml;
    }
    // Without an instance the library is never called.
    inst.WriteSetup("PathXML=ABSENT\\\n");
    // Restarting the capture drops the text gathered by the loop above, so the exact comparison
    // below sees this converter alone.
    rt::StopDebugCapture();
    rt::StartDebugCapture();
    {
        CXmlToHtml converter(1, 0);
        converter.setHTMLFile("RAPPORTS\\page.htm");
        EXPECT_EQ(converter.convertXMLFile("RAPPORTS\\essai.xml"), 0);
    }
    // With instance 0 both conversion calls are entered, but no opening or projection step follows
    // them.
    EXPECT_EQ(inst.Debug(), "CXmlToHtml::CXmlToHtml\nCreerInstanceMarkra: 0\nCXmlToHtml::setHTMLFile\n"
                            "CXmlToHtml::convertXMLFile\nCXmlToHtml::convertXMLFileEx\nCXmlToHtml::~CXmlToHtml\n");
}

TEST_F(XmlToHtmlTest, NothingIsWrittenBeforeTheOutputIsNamed) {
    inst.WriteSetup(Setup("Langue=FR\n"));
    // Taken after the setup is written and before the converter exists, so a file created by the
    // constructor would show up as well as one from the conversion.
    const auto root = rt::ListFolder("");
    const auto reports = rt::ListFolder("RAPPORTS");
    const auto work = rt::ListFolder("XML\\Work");
    CXmlToHtml converter(1, 0);
    // The missing setHTMLFile call alone makes this answer zero: the same setup and report succeed
    // in the first conversion test.
    EXPECT_EQ(converter.convertXMLFile("RAPPORTS\\essai.xml"), 0);
    EXPECT_EQ(rt::ListFolder(""), root);
    EXPECT_EQ(rt::ListFolder("RAPPORTS"), reports);
    EXPECT_EQ(rt::ListFolder("XML\\Work"), work);
    EXPECT_FALSE(inst.Exists("XML/Work/XML_TMP_TRADSOURCE.TRD.FR"));
}

TEST_F(XmlToHtmlTest, AnExternalEntityIsLeftUnread) {
    inst.WriteSetup(Setup("Langue=FR\n"));
    // The entity below points at a file that does exist, so an empty result cannot be put down to
    // a missing file.
    inst.WriteFile("secret.txt", "MOT-DE-PASSE");
    inst.WriteFile("RAPPORTS/entite.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE RAPPORT_ESSAI [\n"
                                          "<!ENTITY s SYSTEM \"file://" + inst.Root() + "/secret.txt\">\n]>\n"
                                          "<RAPPORT_ESSAI><TITRE>T</TITRE><LIGNE>[&s;]</LIGNE></RAPPORT_ESSAI>\n");
    CXmlToHtml converter(1, 0);
    converter.setHTMLFile("RAPPORTS\\entite.htm");
    // The reference is dropped and the report is still converted. The brackets around it mark
    // where its text would have stood.
    ASSERT_NE(converter.convertXMLFile("RAPPORTS\\entite.xml"), 0);
    const std::string page = inst.ReadFile("RAPPORTS/entite.htm");
    EXPECT_NE(page.find("<td>[]</td>"), std::string::npos) << page;
    EXPECT_EQ(page.find("MOT-DE-PASSE"), std::string::npos) << page;
}

} // namespace
