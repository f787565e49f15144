// The graph page of a measurement recording, made by the recording manager from our style sheet,
// runs in WebKit: every function the graph screen calls runs without a script error, and the
// zoom and the cursors change the page's context.
#include "display/gtk/gtk_display.h"
#include "display_test.h"
#include "files/gatha.h"
#include "gtk_test.h"
#include "measure/CGestionMPM.h"
#include "measure/TParamIHM.h"
#include "runtime/clock.h"
#include "runtime/text.h"
#include "support/installation.h"
#include "winlib/htmlwindow.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using gtk_test::kWaitMs;

class MpmGraphPageTest : public gtk_test::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        inst.CopyDemo();
        inst.WriteSetup("PathMpmTmpGraph=MPM\\TMP\nPathMpmXmlGraph=MPM\\XML\nPathMpmHTMLGraph=MPM\\HTML\n"
                        "PathXML=XML\\\nPathDico=DICO\nPATH_DICO=DICO\\\nLangue=FR\n");
        CGestionMPM::freeInstance();
    }
    void TearDown() override {
        CGestionMPM::freeInstance();
        DisplayTest::TearDown();
    }
    std::string Eval(CHtmlWindow& page, const std::string& script) {
        std::string value;
        EXPECT_TRUE(display->EvaluateScript(page.GetHandle(), script, value, kWaitMs)) << script;
        return value;
    }
    // The page of the file, shown in a window of its own (deleted by the caller).
    static CHtmlWindow* OpenPage(const std::string& file) {
        auto* page = new CHtmlWindow(nullptr, "", "", "", "");
        EXPECT_TRUE(page->Create());
        page->createHTMLControl();
        page->showWindow(1);
        EXPECT_EQ(page->openFile(file), 1) << file;
        return page;
    }
    // The recording manager, ready for a recording of the demo vehicle's injection ECU on that day,
    // with the engine speed's channel.
    static CGestionMPM* Recording(const char* date, TParamIHM& regime) {
        CGestionMPM* m = CGestionMPM::getInstance();
        m->InitAttibuts("ZK", "DEMO", "VF7DEMO0000000001", "INJ", "NRC16");
        m->setInfoDivers(date, "0942", "01.00");
        regime.m_strIdentifiant = "REGIME";
        regime.m_strCodeLibelle = "@P980002-THESAU";
        regime.m_strCodeUnite = "@P980003-THESAU";
        return m;
    }
};

TEST_F(MpmGraphPageTest, TheTenFunctionsRunAndZoomAndCursorsChangeTheContext) {
    CGestionMPM* m = CGestionMPM::getInstance();
    m->InitAttibuts("ZK", "DEMO", "VF7</script><script>window.pwned=1</script>", "INJ", "NRC16");
    m->setInfoDivers("20240131", "0942", "01.00");
    TParamIHM regime, etat;
    regime.m_strIdentifiant = "REGIME";
    regime.m_strCodeLibelle = "@P980002-THESAU";
    regime.m_strCodeUnite = "@P980003-THESAU";
    etat.m_strIdentifiant = "ETAT";
    etat.m_strCodeLibelle = "\"'</div>";
    ASSERT_EQ(m->InitializeLog({regime, etat}), 1);
    m->m_bEnregistrement = 1;
    for (int i = 0; i < 20; ++i) {
        m->StoreMpmData(0, 0, std::to_string(800 + 10 * i), 1000 + 100 * i);
        m->StoreMpmData(1, 1, i % 3 ? "Ouvert" : "</script>", 1000 + 100 * i);
    }
    std::string file;
    ASSERT_EQ(m->BuildRestitutionHtmlFile(file), 1) << inst.Debug();

    auto* page = OpenPage(file);
    EXPECT_EQ(Eval(*page, "String(typeof gContext) + ' ' + gContext.voies.length + ' ' + gContext.debut + ' ' + "
                          "gContext.fin"),
              "object 2 0 1900");
    EXPECT_EQ(Eval(*page, "String(window.pwned)"), "undefined") << "data never becomes script";
    EXPECT_EQ(Eval(*page, "gContext.voies[1].libelle + '|' + gContext.voies[1].intervalles.map(function(i){return "
                          "i.texte;}).join(',')"),
              "\"'</div>|</script>,Ouvert");
    EXPECT_EQ(Eval(*page, "String(document.querySelectorAll('#mpm-graphe polyline').length)"), "2");

    const std::string run =
        "(function(){ try { var c = gContext, r = [];"
        " ZoomPlus(c); r.push(c.debut + '-' + c.fin);"
        " CursorMin(c); MoveCursorRight(c); MoveCursorRight(c); r.push(c.modeCurseur + ':' + c.curseurMin);"
        " CursorMax(c); MoveCursorLeft(c); r.push(c.modeCurseur + ':' + c.curseurMax);"
        " ZoomPlus(c); r.push(c.debut + '-' + c.fin + ':' + c.modeCurseur + ':' + c.curseurMin);"
        " MoveMouseDown(c); MinimizeMaximizeGraph(c); r.push(c.active + ':' + c.agrandie);"
        " MoveMouseUp(c); r.push(c.active + ':' + c.agrandie); MinimizeMaximizeGraph(c);"
        " CursorClear(c); ZoomReset(c); r.push(c.debut + '-' + c.fin + ':' + c.agrandie);"
        " return r.join(' '); } catch (e) { return 'error ' + e; } })()";
    EXPECT_EQ(Eval(*page, run), "475-1425 1:600 2:1400 600-1400:0:null 1:1 0:0 0-1900:-1");
    delete page;
}

// The live page of an acquisition shows each value pushed into it and draws its channel's curve:
// numbers as they read, texts as their rank among the channel's texts (named on the axis), a
// cycle without value as a break in the line; markup in a text stays text.
TEST_F(MpmGraphPageTest, TheLivePageShowsEachValuePushedAndDrawsItsCurve) {
    CGestionMPM* m = CGestionMPM::getInstance();
    m->InitAttibuts("ZK", "DEMO", "VF7DEMO0000000001", "INJ", "NRC16");
    m->setInfoDivers("20240131", "0942", "01.00");
    TParamIHM regime, etat;
    regime.m_strIdentifiant = "REGIME";
    regime.m_strCodeLibelle = "@P980002-THESAU";
    regime.m_strCodeUnite = "@P980003-THESAU";
    etat.m_strIdentifiant = "ETAT";
    etat.m_strCodeLibelle = "Etat";
    ASSERT_EQ(m->InitializeLog({regime, etat}), 1);
    std::string file;
    ASSERT_EQ(m->BuildAcquisitionHtmlFile(file), 1) << inst.Debug();

    auto* page = OpenPage(file);
    const std::vector<std::pair<std::string, std::string>> cycles = {
        {"780", "Ouvert"}, {"812", "Fermé"}, {"", "<b>x</b>"}, {"1450", "Ouvert"}, {"2230,5", "Fermé"}};
    for (const auto& [speed, state] : cycles) {
        page->executeScript("updateValueEx('0', '" + speed + "');", "javascript");
        page->executeScript("updateValueEx('1', '" + state + "');", "javascript");
    }
    const std::string read =
        "(function(){ var r = [];"
        " [0, 1].forEach(function(i){"
        "  var p = document.querySelector('#courbe-' + i + ' path').getAttribute('d');"
        "  var t = document.querySelectorAll('#courbe-' + i + ' text');"
        "  r.push(document.getElementById('valeur-' + i).innerHTML + ';' + (p.match(/M/g) || []).length + 'M' +"
        "         (p.match(/L/g) || []).length + 'L;' + t[0].textContent + ';' + t[1].textContent); });"
        " return r.join(' | '); })()";
    EXPECT_EQ(Eval(*page, read), rt::Cp1252ToUtf8("2230,5;2M2L;2230.5;780 | Fermé;1M4L;<b>x</b>;Ouvert"));
    EXPECT_EQ(Eval(*page, "String(document.querySelectorAll('b').length)"), "0") << "a text never becomes markup";
    delete page;
}

// On paper the graphs take the page's width, narrower than the window they were drawn for: each
// curve, its frame and the end time of the recording stay inside the page, and the page prints.
// A recording that a stop cut says so at its head.
TEST_F(MpmGraphPageTest, TheGraphsFitANarrowerPageAndTheEndTimeStaysOnIt) {
    TParamIHM regime;
    CGestionMPM* m = Recording("20240201", regime);
    ASSERT_EQ(m->InitializeLog({regime}), 1);
    m->m_bEnregistrement = 1;
    for (int i = 0; i < 20; ++i)
        m->StoreMpmData(0, 0, std::to_string(800 + 10 * i), 1000 + 100 * i);
    ASSERT_TRUE(m->StockerEnregistrementInterrompu()) << inst.Debug();
    CGATHA32_clearFiles();
    CGATHA32_find("MPM\\XML\\20240201_0942_*.xml");
    ASSERT_EQ(CGATHA32_getNbFiles(), 1);
    m->loadMpmFile(CGATHA32_getFullName(0));
    std::string file;
    m->RestoreRestitutionHtmlFile(file);

    auto* page = OpenPage(file);
    // Laid out at the window's width, as on the screen: the page is on the screen.
    ASSERT_TRUE(display->Present(kWaitMs));
    EXPECT_NE(Eval(*page, "document.getElementById('mpm-entete').textContent").find("Enregistrement interrompu"),
              std::string::npos);
    // Printed to the printer of the setup: a fake lp first on the PATH keeps the PDF it is given.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    inst.WriteFile("bin/lp", "#!/bin/sh\ncp \"$3\" '" + inst.Root() + "/printed.pdf'\n");
    std::filesystem::permissions(inst.Root() + "/bin/lp", std::filesystem::perms::owner_all);
    ::setenv("PATH", (inst.Root() + "/bin:" + path).c_str(), 1);
    inst.WriteSetup("PathMpmTmpGraph=MPM\\TMP\nPathMpmXmlGraph=MPM\\XML\nPathMpmHTMLGraph=MPM\\HTML\nPathXML=XML\\\n"
                    "PathDico=DICO\nPATH_DICO=DICO\\\nLangue=FR\nIMPRIMANTE=Atelier\n");
    EXPECT_EQ(page->printHTMLFile(), 1);
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_GT(inst.ReadFile("printed.pdf").size(), 1000u);
    // The page narrows to a third of the window, as a sheet narrower than the screen.
    const std::string inside =
        "(function(){ var svg = document.getElementById('mpm-graphe'); var w = svg.getBoundingClientRect().width;"
        " document.body.style.width = Math.round(w / 3) + 'px';"
        " var box = svg.getBoundingClientRect(); var r = [];"
        " svg.querySelectorAll('text, rect, polyline').forEach(function(e){"
        "  var b = e.getBoundingClientRect(); if (b.right > box.right + 0.5) r.push(e.tagName + ' ' + e.textContent); "
        "});"
        " var texts = svg.querySelectorAll('text.graduation');"
        " return (r.length ? 'outside: ' + r.join(', ') : 'inside') + ' ' + texts[texts.length - 1].textContent; })()";
    EXPECT_EQ(Eval(*page, inside), "inside 1900");

    delete page;
}

// Zoomed between two samples, each curve still runs from the window's left edge to its right edge:
// where it crosses an edge, between a sample outside and one inside (or two outside), it takes the
// value on the straight line between them, as the whole recording draws it.
TEST_F(MpmGraphPageTest, AZoomedCurveRunsToBothEdgesOfTheWindow) {
    TParamIHM regime;
    CGestionMPM* m = Recording("20240202", regime);
    ASSERT_EQ(m->InitializeLog({regime}), 1);
    m->m_bEnregistrement = 1;
    // A sample every 1.5 s, from 0 to 9000 ms: 0, 150, 300 ... 600.
    for (int i = 0; i <= 6; ++i)
        m->StoreMpmData(0, 0, std::to_string(100 * i), 1000 + 1500 * i);
    std::string file;
    ASSERT_EQ(m->BuildRestitutionHtmlFile(file), 1) << inst.Debug();

    auto* page = OpenPage(file);
    // Each window: where the curve starts and ends, in the frame's width from its left edge (0 to
    // 1), and the values there.
    const struct {
        int debut, fin;
        const char* expected;
    } cases[] = {
        {2250, 6750, "0 1 150 450"}, // the samples inside at 3000 and 6000 ms
        {3500, 4000, "0 1 233 267"}, // no sample inside: the line between 3000 and 4500 ms
        {0, 9000, "0 1 0 600"},      // the whole recording, its first and last samples
        {6000, 9000, "0 1 400 600"}, // samples on both edges
    };
    for (const auto& c : cases) {
        const std::string read =
            "(function(){ var c = gContext; c.debut = " + std::to_string(c.debut) +
            "; c.fin = " + std::to_string(c.fin) +
            "; Dessiner(c);"
            " var cadre = document.querySelector('#mpm-graphe rect');"
            " var x0 = Number(cadre.getAttribute('x')), w = Number(cadre.getAttribute('width'));"
            " var y0 = Number(cadre.getAttribute('y')), h = Number(cadre.getAttribute('height'));"
            " var pts = document.querySelector('#mpm-graphe polyline').getAttribute('points').split(' ');"
            " var bord = function (p) { return Math.round((Number(p.split(',')[0]) - x0) / w * 100) / 100; };"
            " var valeur = function (p) { return Math.round((y0 + h - Number(p.split(',')[1])) / h * 600); };"
            " var a = pts[0], b = pts[pts.length - 1];"
            " return bord(a) + ' ' + bord(b) + ' ' + valeur(a) + ' ' + valeur(b); })()";
        EXPECT_EQ(Eval(*page, read), c.expected) << c.debut << "-" << c.fin;
    }
    delete page;
}

} // namespace
