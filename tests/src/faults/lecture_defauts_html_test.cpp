/*
 * Checks the fault report from the ECU lists to the XML file, to the HTML page, to the form that
 * shows it. Lists are gathered by insertDefaults into static state, toXml writes them with a title
 * built from the recorded menu path and starts the gathering afresh, and the XML is read back with
 * libxml2 to compare values and not raw text. The form tests script keys and then enter
 * waitForAction, which runs until a key or a quit message ends it. The last fixture follows the
 * whole sequence, including the choice between report and list and the removal of the files.
 * Static state outlives a test, so the fixture resets the logger and the ECU count before and
 * after.
 */
#include "faults/CLectureDefautsHtmlForm.h"

#include "base/HtmlFile.h"
#include "cards/CalculoFlaws.h"
#include "forms/globaldata.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "support/screen.h"
#include "xml/DefXmlLogger48.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// A report read back with libxml2.
class Report {
public:
    // The reports are named with backslashes, so the path is turned into a real one first. The
    // parser may not use the network, and a document that is not well formed leaves a null
    // pointer, which Parsed reports.
    explicit Report(const std::string& path) {
        doc = xmlReadFile(rt::RealPath(path).c_str(), nullptr, XML_PARSE_NONET);
    }
    ~Report() {
        if (doc) xmlFreeDoc(doc);
    }
    bool Parsed() const { return doc != nullptr; }
    // Answers -1 when the document was not parsed or the expression failed, so a broken report
    // cannot pass for one with zero matches.
    int Count(const std::string& xpath) const {
        xmlXPathObject* r = Eval("count(" + xpath + ")");
        int n = r ? static_cast<int>(r->floatval) : -1;
        xmlXPathFreeObject(r);
        return n;
    }
    // The string value, back in Windows-1252.
    std::string Text(const std::string& xpath) const {
        // In XPath, string() takes the first matching node and gives an empty text when there is
        // none. A missing attribute therefore reads the same as an empty one.
        xmlXPathObject* r = Eval("string(" + xpath + ")");
        std::string s = r && r->stringval ? reinterpret_cast<const char*>(r->stringval) : "";
        xmlXPathFreeObject(r);
        return rt::Utf8ToCp1252(s);
    }
    // The same value without the conversion, for titles written under a right-to-left language.
    std::string Utf8(const std::string& xpath) const {
        xmlXPathObject* r = Eval("string(" + xpath + ")");
        std::string s = r && r->stringval ? reinterpret_cast<const char*>(r->stringval) : "";
        xmlXPathFreeObject(r);
        return s;
    }

private:
    // The caller must free the result. The context can go at once, since the numbers and strings
    // asked for here are held by the result itself.
    xmlXPathObject* Eval(const std::string& expr) const {
        if (!doc) return nullptr;
        xmlXPathContext* ctx = xmlXPathNewContext(doc);
        xmlXPathObject* r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expr.c_str()), ctx);
        xmlXPathFreeContext(ctx);
        return r;
    }
    xmlDoc* doc = nullptr;
};

CodeDefault* Fault(const std::string& code, const std::string& caract, int statut, int localisation = 0) {
    auto* fault = new CodeDefault();
    fault->SetValues(code, caract, "P0" + code, 1, 0, code, "Défaut " + code, statut);
    fault->SetLocalisation(localisation);
    return fault;
}

// The type is derived from the family, so "BSI" gives "BSI_TYPE" and the two attributes of the
// report cannot be mistaken for each other.
std::unique_ptr<CalculoFlaws> Ecu(int id, const std::string& family, int codification) {
    auto list = std::make_unique<CalculoFlaws>();
    list->Familly = family;
    list->AccurateType = family + "_TYPE";
    list->SetIdCalculateur(id);
    list->SetTypeCodification(codification);
    list->SetSourceLibelle(SOURCE_LIBELLE_DEF_GPC);
    return list;
}

// One phrase per line, its number, a tab, then its text. The tests refer to the numbers as
// @P31610-THESAU and expect the texts. The three spaces in "Test   calculateur" matter to the
// title test.
const char* kDictionary = "115898\tLecture défauts\n"
                          "31610\tTest global\n"
                          "31003\tTest fonctionnel\n"
                          "45866\tDiagnostic\n"
                          "105059\tTest   calculateur\n"
                          "125095\tLe rapport va être imprimé\n"
                          "46843\tAppuyez sur * pour annuler\n"
                          "125094\tImprimer le rapport\n"
                          "84165\tImpression\n"
                          "8073\tDéfaut de signal\n"
                          "8921\tDéfaut permanent\n"
                          "8074\tTension batterie\n"
                          "8075\tV\n";

class LectureDefautsHtmlTest : public ScreenTest {
protected:
    void SetUp() override {
        // The demo files come first because the dictionaries and the setup are written over them.
        // French and Arabic receive the same French texts, so the right-to-left tests can look for
        // the same words.
        inst.CopyDemo();
        inst.WriteFile("DICO/THESAUFR.DBZ", kDictionary);
        inst.WriteFile("DICO/THESAUAR.DBZ", kDictionary);
        UseLanguage("FR");
        DefXmlLogger48::destroyInstance();
        CLectureDefautsHtmlForm::m_iEcuCount = 0;
    }
    void TearDown() override {
        DefXmlLogger48::destroyInstance();
        CLectureDefautsHtmlForm::m_iEcuCount = 0;
    }
    void UseLanguage(const std::string& code) {
        inst.WriteSetup("Langue=" + code + "\nPATH_DICO=DICO\\\nPathDico=DICO\nPathXML=XML\\\n");
    }
    // The entries stay after the local object is gone, which is how BuildReportTitle finds them
    // later. A test that records a second path must therefore call Clear first.
    void History(const std::vector<std::pair<int, std::string>>& entries) {
        FacadeClientHistoric history;
        for (const auto& [type, text] : entries)
            history.Push(type, text, 0);
    }
};

TEST_F(LectureDefautsHtmlTest, AReportWithoutEcuHoldsTheEmptyEcu) {
    // An absent list, an empty list and a list that starts with the no-fault entry add nothing,
    // even when faults follow it.
    CLectureDefautsHtmlForm::insertDefaults(nullptr);
    auto empty = Ecu(3, "INJ", 0);
    CLectureDefautsHtmlForm::insertDefaults(empty.get());
    auto none = Ecu(4, "ABS", 0);
    // The code "00" in first place marks a list without faults, so the real fault added after it
    // is ignored along with the rest of the list.
    none->Add(Fault("00", "Z", 0));
    none->Add(Fault("12", "A", 1));
    CLectureDefautsHtmlForm::insertDefaults(none.get());
    EXPECT_EQ(CLectureDefautsHtmlForm::m_iEcuCount, 0);

    CLectureDefautsHtmlForm::toXml("RAPPORTS\\vide.xml", "RAPPORTS\\vide.htm");
    Report report("RAPPORTS\\vide.xml");
    ASSERT_TRUE(report.Parsed()) << inst.ReadFile("RAPPORTS/vide.xml");
    EXPECT_EQ(report.Count("//calculateur"), 1);
    EXPECT_EQ(report.Text("//calculateur/@id"), "0");
    EXPECT_EQ(report.Text("//calculateur/@famille"), "");
    EXPECT_EQ(report.Text("//calculateur/@type"), "");
    EXPECT_EQ(report.Count("//defaut"), 1);
    EXPECT_EQ(report.Text("//defaut/@pcode"), "00");
    EXPECT_EQ(report.Text("//defaut/@localisation"), "0");
    EXPECT_EQ(report.Text("//defaut/@statut"), "0");
    EXPECT_EQ(report.Text("//XML_InfosGenerales/typeFichier"), "22");
    EXPECT_EQ(report.Text("//XML_InfosGenerales/application"), "RZ2000");
    EXPECT_EQ(CLectureDefautsHtmlForm::m_iEcuCount, 0);
    // The page was made from the report.
    EXPECT_TRUE(inst.Exists("RAPPORTS/vide.htm")) << inst.Debug();
}

TEST_F(LectureDefautsHtmlTest, StatusLocalisationAndCharacterisationFollowTheCodification) {
    struct Case {
        int codification;
        int statut;
        int localisation;
        const char* status;
        const char* loc;
        const char* caract;
    };
    // Codifications 6, 7 and 8 leave the characterisation out and write status 1 for the
    // undefined, the permanent and the value 5, but 2 for the fugitive one. Codifications 0 and 1
    // keep the "B" and write the undefined status as 0. Localisations 0, 1 and 2 pass unchanged
    // while 3 becomes 0.
    const Case cases[] = {
        {7, E_STATUT_INDEFINI, 0, "1", "0", ""},  {6, E_STATUT_FUGITIF, 1, "2", "1", ""},
        {8, E_STATUT_PERMANENT, 2, "1", "2", ""}, {0, E_STATUT_INDEFINI, 3, "0", "0", "B"},
        {1, E_STATUT_FUGITIF, 2, "2", "2", "B"},  {7, 5, 0, "1", "0", ""},
    };
    for (const Case& c : cases) {
        auto list = Ecu(12, "BSI", c.codification);
        list->Add(Fault("21", "B", c.statut, c.localisation));
        CLectureDefautsHtmlForm::insertDefaults(list.get());
        // One ECU at every turn, which also shows that the toXml of the turn before emptied the
        // gathering.
        EXPECT_EQ(CLectureDefautsHtmlForm::m_iEcuCount, 1);
        CLectureDefautsHtmlForm::toXml("RAPPORTS\\r.xml", "RAPPORTS\\r.htm");
        Report report("RAPPORTS\\r.xml");
        ASSERT_TRUE(report.Parsed());
        SCOPED_TRACE(c.codification);
        EXPECT_EQ(report.Text("//defaut/@statut"), c.status);
        EXPECT_EQ(report.Text("//defaut/@localisation"), c.loc);
        EXPECT_EQ(report.Text("//defaut/@caracterisation"), c.caract);
        EXPECT_EQ(report.Text("//defaut/@pcode"), "P021");
        EXPECT_EQ(report.Text("//defaut/@codeMethode"), "21");
        EXPECT_EQ(report.Text("//defaut/libelle"), "Défaut 21");
        EXPECT_EQ(report.Text("//defaut/@sourceLibelle"), "GPC");
        EXPECT_EQ(report.Text("//calculateur/@id"), "12");
        EXPECT_EQ(report.Text("//calculateur/@famille"), "BSI");
        EXPECT_EQ(report.Text("//calculateur/@type"), "BSI_TYPE");
    }
}

TEST_F(LectureDefautsHtmlTest, TwoReportsInARowHoldTheirOwnEcus) {
    auto first = Ecu(1, "INJ", 0);
    first->Add(Fault("10", "A", 1));
    auto second = Ecu(2, "ABS", 0);
    second->Add(Fault("20", "A", 1));
    second->Add(Fault("21", "B", 2));
    auto third = Ecu(3, "BSI", 0);
    third->Add(Fault("30", "C", 1));

    CLectureDefautsHtmlForm::insertDefaults(first.get());
    CLectureDefautsHtmlForm::insertDefaults(second.get());
    // The two lists wait together until toXml writes them; the third is inserted after that call,
    // so it belongs to the second report alone.
    EXPECT_EQ(CLectureDefautsHtmlForm::m_iEcuCount, 2);
    CLectureDefautsHtmlForm::toXml("RAPPORTS\\un.xml", "RAPPORTS\\un.htm");
    CLectureDefautsHtmlForm::insertDefaults(third.get());
    CLectureDefautsHtmlForm::toXml("RAPPORTS\\deux.xml", "RAPPORTS\\deux.htm");

    // Both files are read after the second one is written, so the first must also have survived
    // it.
    Report one("RAPPORTS\\un.xml");
    Report two("RAPPORTS\\deux.xml");
    ASSERT_TRUE(one.Parsed() && two.Parsed());
    EXPECT_EQ(one.Count("//calculateur"), 2);
    EXPECT_EQ(one.Count("//calculateur[@famille='ABS']/defaut"), 2);
    EXPECT_EQ(two.Count("//calculateur"), 1);
    EXPECT_EQ(two.Text("//calculateur/@famille"), "BSI");
}

TEST_F(LectureDefautsHtmlTest, TextsAreEscapedAndTheVariablesFollowTheirFault) {
    auto list = Ecu(5, "A<B>&\"C", 0);
    CodeDefault* fault = Fault("40", "A", 1);
    // Replaces the values set by the helper with a label full of markup. The closing tag inside it
    // would end the element early if written raw, and the control character \x01 is not allowed in
    // XML 1.0: it comes back as the space that ends the expected text.
    fault->SetValues("40", "A", "P040", 1, 1, "40", "Pression < 2 bar & \"capteur\" </libelle>\x01", 1);
    fault->AddVA("Régime", "850", "tr/min");
    fault->AddVA("Température <eau>", "93 & plus", "°C");
    list->Add(fault);
    CLectureDefautsHtmlForm::insertDefaults(list.get());
    CLectureDefautsHtmlForm::toXml("RAPPORTS\\e.xml", "RAPPORTS\\e.htm");
    Report report("RAPPORTS\\e.xml");
    ASSERT_TRUE(report.Parsed()) << inst.ReadFile("RAPPORTS/e.xml");
    EXPECT_EQ(report.Text("//calculateur/@famille"), "A<B>&\"C");
    EXPECT_EQ(report.Text("//defaut/libelle"), "Pression < 2 bar & \"capteur\" </libelle> ");
    // Two variables were added, so two context elements are needed before their attributes can be
    // compared one by one.
    ASSERT_EQ(report.Count("//defaut/contexte"), 2);
    EXPECT_EQ(report.Text("//defaut/contexte[1]/@libelle"), "Régime");
    EXPECT_EQ(report.Text("//defaut/contexte[2]/@libelle"), "Température <eau>");
    EXPECT_EQ(report.Text("//defaut/contexte[2]/@valeur"), "93 & plus");
    EXPECT_EQ(report.Text("//defaut/contexte[2]/@unite"), "°C");
}

TEST_F(LectureDefautsHtmlTest, TheTitleStartsAtTheFirstTestOfThePath) {
    // "Menu principal" and the first "Moteur" precede the test and are dropped. The test itself
    // becomes its phrase reference, then "Injection" and "Freins & ABS" follow in lower case
    // without their final point. The entries of types 3 and 6, the empty one and "Lecture défauts"
    // add nothing.
    History({{1, "Menu principal."},
             {5, "Moteur."},
             {1, "Test fonctionnel."},
             {3, "ZK"},
             {2, "Injection."},
             {1, "Lecture défauts."},
             {5, ""},
             {6, "Cellule usuelle"},
             {1, "Freins & ABS."}});
    EXPECT_EQ(CLectureDefautsHtmlForm::BuildReportTitle(),
              "@P31003-THESAU@\\*@\\+@T=>@\\+@Tinjection@\\+@T=>@\\+@Tfreins & abs");

    // A later test starts the title again; the spaces of the ECU test do not count twice.
    FacadeClientHistoric::Clear();
    // "Test global" and "Moteur" are lost once "Test calculateur" is met. The entry has single
    // spaces where the dictionary has three, and it is still recognised as phrase 105059.
    History({{1, "Test global."}, {2, "Moteur."}, {1, "Test calculateur."}, {2, "ABS."}});
    EXPECT_EQ(CLectureDefautsHtmlForm::BuildReportTitle(), "@P105059-THESAU@\\*@\\+@T=>@\\+@Tabs");

    // The title reaches the report as the text it stands for, whatever it holds.
    CLectureDefautsHtmlForm::toXml("RAPPORTS\\t.xml", "RAPPORTS\\t.htm");
    Report report("RAPPORTS\\t.xml");
    ASSERT_TRUE(report.Parsed());
    // The reference is replaced by the dictionary text as it stands, so the three spaces come back
    // in the title.
    EXPECT_EQ(report.Text("//XML_title"), "Test   calculateur => abs");
}

TEST_F(LectureDefautsHtmlTest, OnlyTheClosingPointOfAnEntryLeavesTheTitle) {
    // "Moteur 1.6 QDi." loses its last point and keeps the one in 1.6. "Boite B.V.A. " ends with a
    // space, yet the point before it goes as well, which leaves "boite b.v.a".
    History({{1, "Test fonctionnel."}, {2, "Moteur 1.6 QDi."}, {2, "Moteur 2.0 QDi"}, {5, "Boite B.V.A. "}});
    EXPECT_EQ(CLectureDefautsHtmlForm::BuildReportTitle(),
              "@P31003-THESAU@\\*@\\+@T=>@\\+@Tmoteur 1.6 qdi@\\+@T=>@\\+@Tmoteur 2.0 qdi@\\+@T=>@\\+@Tboite b.v.a");
    // Right to left, the point that opens the entry goes, and only that one.
    FacadeClientHistoric::Clear();
    UseLanguage("AR");
    History({{1, ".Test global"}, {2, ".Moteur 1.6 QDi"}});
    // Right to left, the path is written from its last entry to its first with "<=" between them,
    // and the capitals are kept.
    EXPECT_EQ(CLectureDefautsHtmlForm::BuildReportTitle(), "@TMoteur 1.6 QDi@\\+@T<=@\\+@P31610-THESAU@\\*");
}

TEST_F(LectureDefautsHtmlTest, ARightToLeftTitleReadsBack) {
    UseLanguage("AR");
    // "Menu" comes before the test and is dropped. The rest is written backwards: "Injection <=
    // Moteur & <boîte> <= Test global".
    History({{1, "Menu."}, {1, ".Test global"}, {2, ".Moteur & <boîte>"}, {5, ".Injection"}});
    CLectureDefautsHtmlForm::toXml("RAPPORTS\\ar.xml", "RAPPORTS\\ar.htm");
    Report report("RAPPORTS\\ar.xml");
    ASSERT_TRUE(report.Parsed()) << inst.ReadFile("RAPPORTS/ar.xml");
    // Converted from the Arabic code page, which holds the French letters.
    const std::string title = report.Utf8("//XML_title");
    // A search back from position 0 can match just there, so this asks that the title start with
    // the text. It stops before the accented letter, which the next check covers in UTF-8.
    EXPECT_EQ(title.rfind("Injection <= Moteur & <bo", 0), 0u) << title;
    EXPECT_NE(title.find(rt::Cp1252ToUtf8("boîte> <= Test global")), std::string::npos) << title;
}

// A label read as phrase references, and the values captured with the fault, are written as the
// texts the dictionary gives them: the report holds what the technician reads.
TEST_F(LectureDefautsHtmlTest, LabelsCodedWithPhrasesAreWrittenAsTheirTexts) {
    auto list = Ecu(9, "AIRBAG", 0);
    CodeDefault* fault = Fault("31", "C", 1);
    // Two references joined by \+, which stands for a space, with the points given as plain text
    // after @T. The result is "Défaut de signal. Défaut permanent."
    fault->SetValues("31", "C", "P031", 1, 1, "31", "@P8073-THESAU@T.@\\+@P8921-THESAU@T.", 1);
    fault->AddVA("@P8074-THESAU", "12", "@P8075-THESAU");
    list->Add(fault);
    // A label without references beside the coded one must come through unchanged.
    CodeDefault* plain = Fault("32", "D", 1);
    list->Add(plain);
    CLectureDefautsHtmlForm::insertDefaults(list.get());
    CLectureDefautsHtmlForm::toXml("RAPPORTS\\l.xml", "RAPPORTS\\l.htm");
    Report report("RAPPORTS\\l.xml");
    ASSERT_TRUE(report.Parsed()) << inst.ReadFile("RAPPORTS/l.xml");
    EXPECT_EQ(report.Text("//defaut[1]/libelle"), "Défaut de signal. Défaut permanent.");
    EXPECT_EQ(report.Text("//defaut[1]/contexte/@libelle"), "Tension batterie");
    EXPECT_EQ(report.Text("//defaut[1]/contexte/@unite"), "V");
    EXPECT_EQ(report.Text("//defaut[2]/libelle"), "Défaut 32");
    // Searches the raw file, so a reference left in any element or attribute would be found, not
    // just in those read above.
    EXPECT_EQ(inst.ReadFile("RAPPORTS/l.xml").find("@P"), std::string::npos) << inst.ReadFile("RAPPORTS/l.xml");
    const std::string page = rt::Utf8ToCp1252(inst.ReadFile("RAPPORTS/l.htm"));
    EXPECT_NE(page.find("Défaut de signal. Défaut permanent."), std::string::npos) << page;
}

// A path whose menus name no test leaves the report the title its road gives it; a path that names
// one titles the report itself.
TEST_F(LectureDefautsHtmlTest, AReportWhosePathNamesNoTestTakesTheTitleOfItsRoad) {
    struct Case {
        std::vector<std::pair<int, std::string>> history;
        const char* title;
    };
    // The third argument of toXml is the title to fall back on. An empty path uses it, and so does
    // "Test global du véhicule", which is more than the phrase and does not count as a test. The
    // last path names a real test, so its own title wins.
    const Case cases[] = {
        {{}, "Test global"},
        {{{1, "Test global du véhicule."}, {3, "ZK"}, {1, "Injection."}}, "Test global"},
        {{{1, "Test fonctionnel."}, {2, "Injection."}}, "Test fonctionnel => injection"},
    };
    for (const Case& c : cases) {
        // The recorded path is shared, so the entries of the case before would otherwise open this
        // one.
        FacadeClientHistoric::Clear();
        History(c.history);
        CLectureDefautsHtmlForm::toXml("RAPPORTS\\g.xml", "RAPPORTS\\g.htm", "@P31610-THESAU@\\*");
        Report report("RAPPORTS\\g.xml");
        ASSERT_TRUE(report.Parsed());
        EXPECT_EQ(report.Text("//XML_title"), c.title);
        const std::string page = rt::Utf8ToCp1252(inst.ReadFile("RAPPORTS/g.htm"));
        // The page escapes its heading, and ">" is the one character in these titles that needs
        // it: "=>" is looked for as "=&gt;".
        const std::string heading = std::regex_replace(c.title, std::regex(">"), "&gt;");
        EXPECT_NE(page.find("<h1>" + heading + "</h1>"), std::string::npos) << page;
    }
    FacadeClientHistoric::Clear();
}

TEST_F(LectureDefautsHtmlTest, ThePageShowsTheFaults) {
    auto list = Ecu(7, "INJ", 0);
    list->Add(Fault("15", "A", 1));
    CLectureDefautsHtmlForm::insertDefaults(list.get());
    // The path is recorded before toXml because the title is built during that call.
    History({{1, "Test global."}});
    CLectureDefautsHtmlForm::toXml("RAPPORTS\\p.xml", "RAPPORTS\\p.htm");
    const std::string page = inst.ReadFile("RAPPORTS/p.htm");
    EXPECT_NE(page.find("P015"), std::string::npos) << page << inst.Debug();
    EXPECT_NE(page.find(rt::Cp1252ToUtf8("Défaut 15")), std::string::npos) << page;
    EXPECT_NE(page.find("Test global"), std::string::npos) << page;
    // The page has to do without scripts.
    EXPECT_EQ(page.find("<script"), std::string::npos) << page;
}

// --- The form and its keys ---

class HtmlFormTest : public LectureDefautsHtmlTest {
protected:
    // The window is created first, then the HTML control inside it, and the form is shown last.
    std::unique_ptr<CLectureDefautsHtmlForm> Form(std::vector<int> codes) {
        SetOfKey keys;
        for (int c : codes)
            keys.Add(c);
        auto form = std::make_unique<CLectureDefautsHtmlForm>(nullptr, &keys, "Titre", "Gauche", "Droite", "Aide");
        form->Create();
        form->createHTMLControl();
        form->showWindow(1);
        return form;
    }
};

TEST_F(HtmlFormTest, KeysOfTheSet) {
    // Code 10 is in the set, yet F6 stays hidden on this form; F1, F5, F7, F8 and F9 are the keys
    // checked as offered.
    auto form = Form({4, 7, 8, 17, 20, 21, 10});
    EXPECT_NE(form->GetKeyText(0), ""); // F1
    EXPECT_EQ(form->IsValidVisible(), 0);
    EXPECT_TRUE(form->IsKeyVisible(4));  // F5
    EXPECT_TRUE(form->IsKeyVisible(6));  // F7
    EXPECT_TRUE(form->IsKeyVisible(7));  // F8
    EXPECT_TRUE(form->IsKeyVisible(8));  // F9
    EXPECT_FALSE(form->IsKeyVisible(5)); // F6
    EXPECT_EQ(form->GetTitle(), "Titre");

    // Off the maker's network, no wiring diagrams.
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetIndependant(1);
    SetOfKey keys;
    keys.Add(20);
    keys.Add(21);
    form->updateKeys(&keys);
    EXPECT_FALSE(form->IsKeyVisible(8));
    EXPECT_TRUE(form->IsKeyVisible(7));
    // The new set replaces the old one and does not add to it: without code 4, F1 disappears.
    EXPECT_FALSE(form->IsKeyVisible(0));

    CHtmlFile page("page.htm");
    page.setTitreEcran("Rapport");
    page.setSSTitre("Sous-titre");
    // The page brings its own titles, the main one put in capitals and the subtitle left as it is.
    // A null key set hides F8, which was visible just before.
    form->update(page, nullptr);
    EXPECT_EQ(form->GetTitle(), "RAPPORT");
    EXPECT_EQ(form->GetSubtitle(), "Sous-titre");
    EXPECT_FALSE(form->IsKeyVisible(7));
}

TEST_F(HtmlFormTest, WaitForActionAnswersTheKeys) {
    struct Case {
        std::vector<UINT> presses;
        int key;
    };
    // Return, F1 and F5 end the wait at once. In the fourth row F9 and Escape do not end it, then
    // F7 asks and F3 accepts. In the last one F4 declines, so the wait lasts until Return.
    const Case cases[] = {
        {{VK_RETURN}, Key::_VALID},
        {{VK_F1}, Key::_PREV},
        {{VK_F5}, Key::_JDD},
        {{VK_F9, VK_ESCAPE, VK_F7, VK_F3}, Key::_RESTART},
        // F7 declined: the form goes on waiting.
        {{VK_F7, VK_F4, VK_RETURN}, Key::_VALID},
    };
    for (const Case& c : cases) {
        auto form = Form({4, 8, 21});
        // The bar of another caller may show F5: it is answered without looking at the set.
        form->setFKey(4, 9, 1);
        form->affichageValid(1);
        form->setKeepFocus(1);
        for (UINT vk : c.presses)
            Press(vk);
        EXPECT_EQ(CLectureDefautsHtmlForm::waitForAction(*form).code, c.key);
        // No step left means that the wait went through the whole script; an early return would
        // leave keys behind for the next case.
        EXPECT_EQ(Display().StepsLeft(), 0u);
        Display().ClearScript();
    }
    const std::string debug = rt::DebugCaptured();
    EXPECT_NE(debug.find("CLectureDefautsHtmlForm::waitForAction => hit VK_F5"), std::string::npos);
    EXPECT_NE(debug.find("CLectureDefautsHtmlForm::waitForAction => hit VK_F7"), std::string::npos);
}

TEST_F(HtmlFormTest, F8AsksThenPrints) {
    inst.WriteFile("RAPPORTS/p.htm", "<html><body>x</body></html>");
    auto form = Form({4, 21});
    // A page must be open before F8, as it is what gets printed.
    ASSERT_NE(form->openFile("RAPPORTS\\p.htm"), 0);
    std::string asked;
    Press(VK_F8);
    // This step runs between F8 and F4, while the question is on the screen, and keeps its text
    // for the checks after the wait.
    Display().Do("read the question", [&] { asked = ScreenText(); });
    Press(VK_F4); // not now
    Press(VK_F8);
    Press(VK_F3); // print
    Press(VK_F1);
    EXPECT_EQ(CLectureDefautsHtmlForm::waitForAction(*form).code, Key::_PREV);
    // The three texts come from the dictionary: " ?" is added to the question, a point to the last
    // line, and its "*" is replaced by the name of the cancelling key, F1.
    EXPECT_NE(asked.find("Impression"), std::string::npos) << asked;
    EXPECT_NE(asked.find("Imprimer le rapport ?"), std::string::npos) << asked;
    EXPECT_NE(asked.find("Appuyez sur F1 pour annuler."), std::string::npos) << asked;
    // F8 is pressed twice but accepted once, so one print event is expected.
    int prints = 0;
    for (const auto& e : Display().HtmlEvents())
        prints += e.what == "print" ? 1 : 0;
    EXPECT_EQ(prints, 1);
}

TEST_F(HtmlFormTest, TheQuitMessageEndsTheWait) {
    auto form = Form({4});
    // Quit is posted from inside the wait, which must then return code 0 instead of waiting for a
    // key.
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(CLectureDefautsHtmlForm::waitForAction(*form).code, 0);
}

} // namespace

// --- The fault result as the main window shows it: the report while shown, gone after ---

#include "cards/cLectureDefauts.h"
#include "db/engine_db.h"
#include "faults/CLectureDefautsForm.h"
#include "runtime/filename.h"
#include "runtime/setup.h"
#include "support/databases.h"

namespace {

class FaultResultScreenTest : public LectureDefautsHtmlTest {
protected:
    // The base setup lays down the demo files first, and the databases are installed on top of
    // them.
    void SetUp() override {
        LectureDefautsHtmlTest::SetUp();
        InstallDemoDatabases(inst);
    }
    // Writes the setup again with the database settings, the trace folder and the switch under
    // test, keeping the language and dictionary lines the report needs.
    void Setup(const std::string& activate) {
        inst.WriteSetup(std::string(kDemoDatabaseSetup) +
                        "Langue=FR\nPATH_DICO=DICO\\\nPathDico=DICO\nPathXML=XML\\\n" +
                        "PathLectDefXml=TRACES\nActivateLectDefComplete=" + activate + "\n");
    }
    // The order the main window follows for a fault result; answers the key and says which
    // screen showed it.
    int Show(cLectureDefauts& lecture, SetOfKey& keys, bool& html) {
        CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
        std::string activate;
        LoadSetupVar("ActivateLectDefComplete=", "0", activate);
        // Stays 0 when the switch is off or the database does not open, and the list form is then
        // the one shown. The vehicle is looked up just when the switch is "1".
        int compatible = 0;
        if (activate == "1") {
            BdD_LectDefCompatibility bdd;
            if (bdd.open("") == 1) bdd.isNewLectDefEcuCompatible(context->GetNomInterne(), compatible);
            bdd.close();
        }
        html = compatible == 1;
        if (!html) {
            // Added to the caller's own set, so the list form can offer the variables of a fault.
            keys.Add(Key::_VARIABLE_ASSOCIEE);
            CLectureDefautsForm form(nullptr, "Lecture", "", &lecture, &keys);
            form.Create();
            form.ShowWindow(SW_SHOW);
            return screenloop_key(form);
        }
        std::string folder;
        LoadSetupPath("PathLectDefXml=", "", folder);
        // A fixed date and time, then the vehicle, its VIN and the ECU type. FileNamePart replaces
        // what a file name cannot hold: "VF7..\X:1" becomes "VF7..-X-1" and "NRC16/C34" becomes
        // "NRC16-C34". Left as they are, the slashes would point into other folders.
        const std::string base = folder + "\\20261214_1630_" + rt::FileNamePart(context->GetVehiculeType()) + "_" +
                                 rt::FileNamePart(context->GetVIN()) + "_" +
                                 rt::FileNamePart(lecture.GetResultat()->Kind_Of_AccurateType());
        // The report has its own keys: back, restart and print, plus the one the caller's set must
        // already contain.
        SetOfKey offered;
        offered.Add(Key::_PREV);
        offered.Add(Key::_RESTART);
        offered.Add(Key::_PRINT);
        if (keys.Find(Key::_JDD) >= 0) offered.Add(Key::_JDD);
        auto form = std::make_unique<CLectureDefautsHtmlForm>(nullptr, &offered, "", "", "", "");
        // Gathering comes before writing, and the page must be on disk before the form opens it.
        CLectureDefautsHtmlForm::insertDefaults(lecture.GetResultat());
        CLectureDefautsHtmlForm::toXml(base + ".xml", base + ".htm");
        form->Create();
        form->createHTMLControl();
        form->affichageValid(1);
        form->showWindow(1);
        form->setKeepFocus(1);
        // The folder and its separator are cut from the path, leaving the file name to look for in
        // TRACES while the form is up.
        shownXml = inst.Exists("TRACES/" + base.substr(folder.size() + 1) + ".xml");
        form->openFile(base + ".htm");
        // The files are removed after the wait, since the page is on show until then.
        const int key = CLectureDefautsHtmlForm::waitForAction(*form).code;
        rt::RemoveFile(base + ".xml");
        rt::RemoveFile(base + ".htm");
        form->setKeepFocus(0);
        return key;
    }
    // The message is dispatched before the key is read, because handling it is what sets the key.
    // Enter and F1 end the loop, other keys let it go on, and a quit message gives 0.
    static int screenloop_key(CLectureDefautsForm& form) {
        MSG msg;
        while (::GetMessageA(&msg, nullptr, 0, 0)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            const int key = form.getKey();
            if (key == T2K_KEY_ENTER) return Key::_VALID;
            if (key == VK_F1) return Key::_PREV;
        }
        return 0;
    }
    bool shownXml = false;
};

TEST_F(FaultResultScreenTest, ACompatibleVehicleShowsTheReportAnOtherTheList) {
    cLectureDefauts lecture;
    CalculoFlaws result;
    result.Familly = "INJ";
    result.AccurateType = "NRC16/C34";
    result.Add(Fault("21", "A", 1));
    result.Add(Fault("22", "B", 2));
    lecture.SetResultat(result);

    struct Case {
        const char* activate;
        const char* nomInterne;
        bool html;
    };
    // The same vehicle "ZK" gets the report or the list depending on the switch, and "ZB9" gets
    // the list even with the switch on, because the database does not mark it compatible.
    const Case cases[] = {{"1", "ZK", true}, {"1", "ZB9", false}, {"0", "ZK", false}};
    for (const Case& c : cases) {
        Setup(c.activate);
        CContext* context = ZORVANE_GlobalExternalData::gObj()->getContext();
        context->SetVehiculeType("DEMO BERLINE");
        context->SetVIN("VF7..\\X:1");
        context->SetNomInterne(c.nomInterne);
        SetOfKey keys;
        keys.Add(Key::_PREV);
        keys.Add(Key::_VALID);
        // The down arrow must not end either screen; F1 is what closes both with the same answer.
        Press(VK_DOWN);
        Press(VK_F1);
        bool html = false;
        shownXml = false;
        EXPECT_EQ(Show(lecture, keys, html), Key::_PREV) << c.nomInterne;
        EXPECT_EQ(html, c.html) << c.nomInterne;
        EXPECT_EQ(shownXml, c.html);
        Display().ClearScript();
    }
    // The page was opened while shown, and both files are gone.
    std::string opened;
    // Keeps the last page opened; one case of the three shows a report, and its name carries the
    // cleaned vehicle, VIN and type.
    for (const auto& e : Display().HtmlEvents())
        if (e.what == "open") opened = e.text;
    EXPECT_NE(opened.find("DEMO BERLINE_VF7..-X-1_NRC16-C34.htm"), std::string::npos) << opened;
    // The placeholder file may remain in the folder, so a report or page left behind would be the
    // entry that fails.
    for (const std::string& name : rt::ListFolder("TRACES"))
        EXPECT_EQ(name, ".gitkeep");
}

} // namespace
