// The end's box on the GTK display, over a screen of the program's frame: whatever it says, its
// longest text included (a download the end cut, with every step it left, followed by the closes'
// countdown), the whole text is drawn inside the box, its last line seen; the box grows as its text
// grows while it shows, and keeps its usual size for a short text.
#include "display/gtk/gtk_display.h"
#include "display_test.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/t2kwindow.h"
#include "framework/dc.h"
#include "gtk_test.h"
#include "help_zone.h"
#include "support/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gtk_test::kWaitMs;

const std::string kCutDownload =
    "Téléchargement interrompu : l'écriture dans le calculateur a échoué et la fin du programme a coupé la suite de "
    "la procédure (coupure et remise du contact, relecture du calculateur, compte rendu, nouvelle tentative). Le "
    "calculateur peut être à reprogrammer. Coupez puis remettez le contact et contrôlez l'identification du "
    "calculateur.";
const std::string kCloses =
    "Fermeture des sessions ouvertes avec le véhicule : la fin du programme l'attend, au plus 7 s.";

bool Background(uint32_t pixel, uint32_t background) {
    auto channel = [](uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
    for (int shift : {0, 8, 16})
        if (std::abs(channel(pixel, shift) - channel(background, shift)) > 24) return false;
    return true;
}

class GtkEndBoxTest : public gtk_test::DisplayTest {
protected:
    void TearDown() override {
        FermeDialogue2();
        gtk_test::DisplayTest::TearDown();
    }

    // Checks that the box's text, wrapped at the font and width of its main zone, lies whole in the
    // zone, and that its last line is drawn on the display; the picture is kept under `name`.
    void ExpectWholeText(const std::string& text, const std::string& name) {
        auto* box = dynamic_cast<TT2KBoxWindow*>(GetDialogue2());
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->Lines(), std::vector<std::string>{text});
        const TRect zone = box->getClientArea();
        const int margin = ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(11);
        TClientDC dc(box->GetHandle());
        dc.SelectObject(FontManager::GetNormal(1));
        const int width = zone.Width() - 2 * margin;
        const std::vector<std::string> lines = help_zone::Wrap(dc, text, width);
        const int lineHeight = dc.GetTextExtent("X").cy;
        dc.RestoreFont();
        const int bottom = zone.top + margin + static_cast<int>(lines.size()) * lineHeight;
        EXPECT_LE(bottom, zone.bottom) << lines.size() << " lines of " << lineHeight << " px in a zone of "
                                       << zone.Height() << " px: \"" << lines.back() << "\" is cut";
        const TRect onScreen = box->GetWindowRect();
        EXPECT_GE(onScreen.top, 0);
        EXPECT_LE(onScreen.bottom, GetSystemMetrics(SM_CYSCREEN)) << "the box holds in the screen";

        // The last line is really drawn: in its band, pixels of the text among the zone's colour.
        TPoint origin(0, 0);
        box->ClientToScreen(origin);
        ASSERT_TRUE(display->Present(kWaitMs));
        rt::Picture shot;
        ASSERT_TRUE(display->Screenshot(shot, gtk_test::PicturePath("gtk-end-box-" + name + ".png")));
        const uint32_t background =
            shot.pixels[static_cast<size_t>(origin.y + zone.top + 2) * static_cast<size_t>(shot.width) +
                        static_cast<size_t>(origin.x + zone.left + 2)];
        const int top = origin.y + bottom - lineHeight;
        int drawn = 0;
        for (int y = std::max(0, top); y < std::min(shot.height, top + lineHeight); ++y)
            for (int x = origin.x + zone.left + margin; x < std::min(shot.width, origin.x + zone.right - margin); ++x)
                if (!Background(
                        shot.pixels[static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)],
                        background))
                    ++drawn;
        EXPECT_GT(drawn, 20) << "the last line, \"" << lines.back() << "\", is seen; box " << onScreen.left << ","
                             << onScreen.top << " " << onScreen.Width() << "x" << onScreen.Height() << " zone "
                             << zone.top << "-" << zone.bottom << " origin " << origin.x << "," << origin.y;
    }
};

TEST_F(GtkEndBoxTest, TheEndsBoxHoldsACutDownloadAndTheClosesCountdownWhole) {
    // The program's frame under the box.
    TT2KWindow frame(nullptr, "Diagnostic", "");
    frame.Attr.X = frame.Attr.Y = 0;
    frame.Attr.W = 800;
    frame.Attr.H = 600;
    ASSERT_TRUE(frame.Create());
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    ASSERT_TRUE(display->Present(kWaitMs));

    // A short text keeps the usual box.
    OuvreDialogue2("Fin du programme", "Le programme se termine.");
    ASSERT_NE(GetDialogue2(), nullptr);
    EXPECT_EQ(GetDialogue2()->GetWindowRect().Width(), 480);
    EXPECT_EQ(GetDialogue2()->GetWindowRect().Height(), 200);
    ExpectWholeText("Le programme se termine.", "short");

    // The cut procedure, then the closes after it on the same box, as the end says them.
    OuvreDialogue2("Fin du programme", kCutDownload.c_str());
    ExpectWholeText(kCutDownload, "cut");
    const std::string both = kCutDownload + " " + kCloses;
    OuvreDialogue2("Fin du programme", both.c_str());
    ExpectWholeText(both, "cut-and-closes");
}

} // namespace
