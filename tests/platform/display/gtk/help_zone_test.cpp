// The help zone of the screens on the GTK display, at the size of the program's frame: a help of
// one line keeps the usual band, a longer one makes the band as tall as its lines (the main zone
// above shrinks), a smaller font is taken before the band grows past its bound, and every line
// is drawn whole above the key bar.
#include "display/gtk/gtk_display.h"
#include "display_test.h"
#include "forms/t2kwindow.h"
#include "framework/dc.h"
#include "gtk_test.h"
#include "help_zone.h"
#include "runtime/clock.h"
#include "support/installation.h"
#include "support/screen.h"

#include <gtest/gtest.h>

namespace {

using gtk_test::kWaitMs;

std::string Paragraphs(const std::string& paragraph, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "\n" : "") + paragraph;
    return text;
}

const std::string kLong = "Le numéro OPR figure sur la fiche de livraison du véhicule ; il donne l'âge du véhicule en "
                          "jours et doit être saisi avant toute opération de préparation du véhicule neuf.";

struct HelpCase {
    const char* name;
    std::string help;
    // The least and the most font height the zone may take for it.
    int smallestFont, largestFont;
    // The least height of the band.
    int leastHeight;
};

const HelpCase kCases[] = {
    {"one line", "Appuyez sur Entrée pour continuer.", 12, 12, 40},
    {"new-vehicle form",
     "Saisissez l'identification du véhicule et du préparateur.\nLe numéro OPR figure sur la fiche de livraison du "
     "véhicule. Il donne l'âge du véhicule en jours.\nAppuyez sur Entrée pour continuer.\nLes lignes marquées * sont "
     "obligatoires.",
     12, 12, 52},
    {"long paragraphs", Paragraphs(kLong, 4), 12, 12, 100},
    {"too long for the usual font", Paragraphs(kLong, 8), 10, 11, 80},
};

bool Dark(uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128; }

class GtkHelpZoneTest : public gtk_test::DisplayTest {};

TEST_F(GtkHelpZoneTest, EveryLineOfTheHelpIsDrawnWholeAboveTheKeyBar) {
    TT2KWindow w(nullptr, "Zone d'aide", "");
    w.Attr.X = w.Attr.Y = 0;
    w.Attr.W = 800;
    w.Attr.H = 600;
    ASSERT_TRUE(w.Create());
    w.ShowWindow(SW_SHOW);
    w.affichagePrev(1);
    w.affichageValid(1);
    const int withoutHelp = w.getClientArea().Height();
    for (const HelpCase& c : kCases) {
        SCOPED_TRACE(c.name);
        w.SetHelpText(c.help);
        w.UpdateWindow();
        const TRect last = help_zone::ExpectWholeHelp(w, c.help);
        TClientDC dc(w.GetHandle());
        const TT2KWindow::HelpCell cell = w.HelpLayout(dc);
        EXPECT_GE(cell.fontHeight, c.smallestFont);
        EXPECT_LE(cell.fontHeight, c.largestFont);
        EXPECT_GE(cell.rect.Height(), c.leastHeight);
        EXPECT_EQ(w.getClientArea().Height(), withoutHelp - cell.rect.Height()) << "the main zone shrinks";

        // The last line is really drawn, inside the zone.
        ASSERT_TRUE(display->Present(kWaitMs));
        rt::Picture shot;
        ASSERT_TRUE(display->Screenshot(shot, ""));
        int dark = 0;
        for (int y = last.top; y < last.bottom; ++y)
            for (int x = last.left; x < last.right; ++x)
                if (Dark(shot.pixels[static_cast<size_t>(y) * shot.width + x])) ++dark;
        EXPECT_GT(dark, 10) << "the last line is seen";
    }
    rt::Picture shot;
    ASSERT_TRUE(display->Screenshot(shot, gtk_test::PicturePath("gtk-help-zone.png")));

    // Back to a short help, the band is the usual one again; no help, no band.
    w.SetHelpText(kCases[0].help);
    EXPECT_EQ(w.getClientArea().Height(), withoutHelp - 40);
    w.SetHelpText("");
    EXPECT_EQ(w.getClientArea().Height(), withoutHelp);
}

// A help far too long for its bound keeps the bound and the smallest font: the main zone keeps
// two thirds of the room.
TEST_F(GtkHelpZoneTest, AHelpBeyondItsBoundKeepsTheMainZone) {
    TT2KWindow w(nullptr, "Zone d'aide", "");
    w.Attr.W = 800;
    w.Attr.H = 600;
    ASSERT_TRUE(w.Create());
    const int withoutHelp = w.getClientArea().Height();
    w.SetHelpText(Paragraphs(kLong, 40));
    TClientDC dc(w.GetHandle());
    const TT2KWindow::HelpCell cell = w.HelpLayout(dc);
    EXPECT_EQ(cell.fontHeight, 10);
    EXPECT_EQ(cell.rect.Height(), withoutHelp / 3);
    EXPECT_EQ(w.getClientArea().Height(), withoutHelp - withoutHelp / 3);
}

} // namespace
