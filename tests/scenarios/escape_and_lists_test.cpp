// Escape and the lists of stored files on the whole program: in the new-vehicle identification
// form Escape drops what was typed in the field (the entry comes back as it was), and the list of
// stored reports shows each line whole across the screen.
#include "demo_program.h"

#include "pvn/TEvIdPVN.h"
#include "pvn/TEvMemoCRPVN.h"
#include "runtime/canvas.h"
#include "winlib/htmlwindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class EscapeAndListsTest : public demo_program::DemoProgramTest {
protected:
    // The texts drawn in a window, each with whether it shows whole (nothing cut at the edge of
    // its rectangle).
    std::vector<std::pair<std::string, bool>> DrawnTexts(HWND hwnd) {
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& item : Display().WindowItems(hwnd)) {
            if (item.kind != HeadlessDisplay::DrawnItem::Text) continue;
            rt::CanvasFont font;
            font.height = item.fontHeight;
            font.bold = item.bold;
            int width = 0, height = 0;
            rt::FixedTextMetrics(item.text, font, width, height);
            out.emplace_back(item.text, item.rect.Width() >= width);
        }
        return out;
    }
};

TEST_F(EscapeAndListsTest, EscapeDropsWhatWasTypedAndTheStoredReportsShowWhole) {
    ToComplementaryItem(9);
    SeeAndPress("Compte-rendu de préparation du véhicule neuf", VK_RETURN);
    std::vector<std::string> entries;
    auto entry = [&](const std::string& label) {
        Display().Do("read the entry " + label, [&] {
            auto* form = screen::TopWindowAs<TEvSaisieIdPVN>();
            entries.push_back(form && form->GetSaisie() ? form->GetSaisie()->GetText() : "(no entry)");
        });
    };
    Display().WaitFor("the identification form", [] { return screen::TopWindowAs<TEvSaisieIdPVN>() != nullptr; });
    Type("VF7XYZ");
    entry("typed");
    Press(VK_ESCAPE);
    entry("after Escape");
    Type("VF7DEMO0000000002");
    entry("typed again");
    for (int i = 0; i < 4; ++i)
        Press(VK_RETURN);
    Type("12000");
    Press(VK_RETURN);
    Press(VK_RETURN);
    Display().WaitFor("the report page",
                      [] { return Main() && Main()->GetHtmlWindow() && Main()->GetHtmlWindow()->IsWindowVisible(); });
    Press(VK_RETURN);
    std::vector<std::pair<std::string, bool>> lines;
    WhenOnTop<TEvMemoCRPVN>([&](TEvMemoCRPVN& list) {
        for (const auto& [text, whole] : DrawnTexts(list.GetHandle()))
            if (text.find(" - ") != std::string::npos) lines.emplace_back(text, whole);
    });
    Press(VK_F1);
    SeeAndPress("Fin du compte-rendu de préparation", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);

    EXPECT_EQ(entries, (std::vector<std::string>{"VF7XYZ", "", "VF7DEMO0000000002"}));
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& [text, whole] : lines)
        EXPECT_TRUE(whole) << text;
}

} // namespace
