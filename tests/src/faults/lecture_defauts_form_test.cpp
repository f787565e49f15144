/*
 * Drives the fault list form on a headless display and checks its key bar, its selection and what
 * it paints. The fixture puts faults into a result, stores that result in the shared reading and
 * hands its address to a form which counts the arrows it receives. Input then reaches the form by
 * direct calls, scripted keys or mouse messages sent to its list, and the tests read back the
 * selected index, the arrow counts and the pending key. Painting is checked through the drawn
 * items recorded for the list window, so the list must be updated before they are read.
 */
#include "faults/CLectureDefautsForm.h"

#include "base/StringTripperParams.h"
#include "cards/cLectureDefauts.h"
#include "forms/cursors.h"
#include "forms/globaldata.h"
#include "support/screen.h"
#include "win/key_rule.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kLightGrey = 0xC0C0C0;
// Grey text, darkened by the display as far as it must to read on its background.
bool GreyText(uint32_t c) {
    // Equal low, middle and high bytes mean a grey, and the bounds keep black and white out:
    // 0x606060 passes, 0x000000 and 0xC0C0C0 do not.
    const uint32_t r = c & 0xFF;
    return r == ((c >> 8) & 0xFF) && r == ((c >> 16) & 0xFF) && r >= 0x50 && r <= 0x80;
}

// The code is used to build the other texts: "10" gives "P010" and "Défaut 10". The select flag
// weighs on the first selection, and the grey flag marks a fault already consulted.
CodeDefault* Fault(const std::string& code, int variables = 0, int select = 0, int grey = 0) {
    auto* fault = new CodeDefault();
    fault->SetValues(code, "A", "P0" + code, 1, variables, code, "Défaut " + code, E_STATUT_PERMANENT);
    fault->SetSelect(select);
    fault->SetGrey(grey);
    return fault;
}

// A form that counts the arrows it is sent.
class CountingForm : public CLectureDefautsForm {
public:
    using CLectureDefautsForm::CLectureDefautsForm;
    // Counted before the base class acts, so an arrow that cannot move the selection is counted
    // too.
    void FlecheHauteDownEvent(int repeat) override {
        ++ups;
        CLectureDefautsForm::FlecheHauteDownEvent(repeat);
    }
    void FlecheBasseDownEvent(int repeat) override {
        ++downs;
        CLectureDefautsForm::FlecheBasseDownEvent(repeat);
    }
    int ups = 0;
    int downs = 0;
};

class LectureDefautsFormTest : public ScreenTest {
protected:
    void SetUp() override {
        // Answers 1 with a fixed label for whatever family is asked, so the form needs no
        // database. The query is set globally, which is why TearDown clears it.
        SetFamilyLabelQuery([](const std::string&, std::string& label, const std::string&) {
            label = "@TInjection";
            return 1;
        });
    }
    void TearDown() override { SetFamilyLabelQuery(nullptr); }

    // The result must be in the reading before the form is built, since the form takes its faults
    // from there. The window is created and shown here because the tests send it keys, clicks and
    // paint requests.
    std::unique_ptr<CountingForm> Form(std::vector<CodeDefault*> faults, std::vector<int> codes = {4, 7, 8}) {
        CalculoFlaws result;
        result.Familly = "INJ";
        for (CodeDefault* f : faults)
            result.Add(f);
        lecture.SetResultat(result);
        SetOfKey keys;
        for (int c : codes)
            keys.Add(c);
        auto form = std::make_unique<CountingForm>(nullptr, "Lecture", "Injection", &lecture, &keys);
        form->Create();
        form->ShowWindow(SW_SHOW);
        return form;
    }
    // Left button message at a point of the list.
    static LPARAM At(int x, int y) { return static_cast<LPARAM>((y << 16) | (x & 0xFFFF)); }
    // A point just inside the top left corner of a line. The rectangle is asked for at each call,
    // so a point taken after a selection change fits where the line is then.
    static TPoint InLine(CLectureDefautsList& list, int line) {
        TRect r;
        list.GetItemRect(line, r);
        return TPoint(r.left + 5, r.top + 3);
    }

    cLectureDefauts lecture;
};

// Positions count from 0, so 6 and 7 are F7 and F8, which show in all four rows, even with an
// empty set. That last row leaves positions 1 to 4 unchecked. Position 8, F9, shows just in the
// row that holds code 20.
TEST_F(LectureDefautsFormTest, KeyTable) {
    struct Case {
        std::vector<int> codes;
        std::vector<int> visible; // bar positions, 0 is F1
        std::vector<int> hidden;
    };
    const Case cases[] = {
        {{20}, {6, 7, 8}, {0, 1, 2, 3, 4, 5}},
        {{1, 2, 3}, {1, 2, 3, 6, 7}, {0, 4, 5, 8}},
        {{4, 10, 17, 21}, {0, 4, 5, 6, 7}, {1, 2, 3, 8}},
        {{}, {6, 7}, {0, 5, 8}},
    };
    for (const Case& c : cases) {
        SetOfKey keys;
        for (int k : c.codes)
            keys.Add(k);
        // Without a reading the key rule has nothing to say.
        CLectureDefautsForm form(nullptr, "t", "s", nullptr, &keys);
        SCOPED_TRACE(::testing::PrintToString(c.codes));
        EXPECT_EQ(form.IsValidVisible(), 1);
        for (int p : c.visible)
            EXPECT_EQ(form.IsKeyVisible(p), 1) << "F" << p + 1;
        for (int p : c.hidden)
            EXPECT_EQ(form.IsKeyVisible(p), 0) << "F" << p + 1;
        EXPECT_NE(form.GetKeyText(7).find(KeyLabelText(24)), std::string::npos);
        // The label of F9 is compared just when the key shows; in the other rows its text is left
        // unchecked.
        if (form.IsKeyVisible(8)) {
            EXPECT_NE(form.GetKeyText(8).find(KeyLabelText(8)), std::string::npos);
        }
        // With no reading given, there is no selected line and no copy to return.
        EXPECT_EQ(form.GetSelIndex(), -1);
        EXPECT_EQ(form.GetLectureDefauts(), nullptr);
    }
}

TEST_F(LectureDefautsFormTest, FirstSelectionAndKeyRule) {
    // It carries one variable on purpose: when F6 hides on this line, the cause is that the fault
    // is unlisted, not that its variables are missing.
    CodeDefault* unlisted = Fault("20", 1);
    unlisted->SetNonRepertorie();
    // Indexes 2 and 3 both carry the select flag and the form must open on 2. The two arrows that
    // follow walk up to the unlisted fault at 1, then to the fault with a variable at 0, the one
    // line of the three visited where F6 shows.
    auto form = Form({Fault("10", 1), unlisted, Fault("30", 0, 1), Fault("40", 0, 1)}, {4, 7, 8, 10});
    // The first fault with its select flag.
    EXPECT_EQ(form->GetSelIndex(), 2);
    EXPECT_EQ(form->IsValidVisible(), 1);
    EXPECT_EQ(form->IsKeyVisible(5), 0); // no associated variables
    form->FlecheHauteDownEvent(1);
    EXPECT_EQ(form->GetSelIndex(), 1);
    EXPECT_EQ(form->IsValidVisible(), 0); // unlisted
    EXPECT_EQ(form->IsKeyVisible(5), 0);  // an unlisted fault has no variables to show
    form->FlecheHauteDownEvent(1);
    EXPECT_EQ(form->GetSelIndex(), 0);
    EXPECT_EQ(form->IsValidVisible(), 1);
    EXPECT_EQ(form->IsKeyVisible(5), 1);
    // The form has its own copy.
    EXPECT_NE(form->GetLectureDefauts(), &lecture);
    EXPECT_EQ(form->GetLectureDefauts()->GetResultat()->GetItemsInContainer(), 4);

    // With no select flag on either fault, the form falls back to the first line.
    auto none = Form({Fault("10"), Fault("20")});
    EXPECT_EQ(none->GetSelIndex(), 0);
    none->SetSelIndex(1);
    EXPECT_EQ(none->GetSelIndex(), 1);
}

TEST_F(LectureDefautsFormTest, ArrowsStopAtEitherEnd) {
    auto form = Form({Fault("10"), Fault("20"), Fault("30")});
    // Called directly while the first line is selected, so the index has to stay at 0 and not
    // become -1.
    form->FlecheHauteDownEvent(1);
    EXPECT_EQ(form->GetSelIndex(), 0);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_DOWN);
    // The scripted keys take effect while messages are run, so this must come before the checks.
    // Four downs over three lines go 0, 1, 2, 2, 2: the count of 4 proves that the last two
    // arrived and were stopped by the end of the list.
    RunFor(100);
    EXPECT_EQ(form->GetSelIndex(), 2);
    EXPECT_EQ(form->downs, 4);
    Press(VK_UP);
    RunFor(100);
    EXPECT_EQ(form->GetSelIndex(), 1);
}

TEST_F(LectureDefautsFormTest, MouseSendsArrowsAndEnter) {
    std::vector<CodeDefault*> faults;
    for (int i = 0; i < 6; ++i)
        faults.push_back(Fault(std::to_string(10 + i)));
    auto form = Form(faults);
    CLectureDefautsList* list = form->GetList();
    ASSERT_NE(list, nullptr);
    form->SetSelIndex(1);

    TPoint p = InLine(*list, 1);
    list->SendMessageA(WM_LBUTTONUP, 0, At(p.x, p.y));
    EXPECT_EQ(form->downs + form->ups, 0) << "a click on the selected line sends nothing";

    p = InLine(*list, 4);
    list->SendMessageA(WM_LBUTTONUP, 0, At(p.x, p.y));
    EXPECT_EQ(form->downs, 3);
    EXPECT_EQ(form->GetSelIndex(), 4);

    p = InLine(*list, 0);
    list->SendMessageA(WM_LBUTTONUP, 0, At(p.x, p.y));
    EXPECT_EQ(form->ups, 4);
    EXPECT_EQ(form->GetSelIndex(), 0);

    // Reads off any key still pending, so that the Enter checked below can come from the
    // double-click alone.
    form->getKey();
    list->SendMessageA(WM_LBUTTONDBLCLK, 0, At(p.x, p.y));
    EXPECT_EQ(form->getKey(), T2K_KEY_ENTER);

    // The list gives the keyboard back to the form.
    list->SetFocus();
    EXPECT_EQ(::GetFocus(), form->GetHandle());
}

// A double-click given as the mouse gives it (press, release, double-click, release) is Enter on
// the form. Its first click, on the line chosen, does nothing and is said; on another line it moves
// the choice there and says nothing. The release of the double-click itself says nothing more.
TEST_F(LectureDefautsFormTest, ADoubleClickSaysOnlyItsFirstClickWhenThatDoesNothing) {
    auto form = Form({Fault("10"), Fault("20"), Fault("30")});
    CLectureDefautsList* list = form->GetList();
    ASSERT_NE(list, nullptr);
    form->SetSelIndex(1);
    // Form and list are painted and given time to settle before the click, because the helper
    // clicks on the real window surface and needs the list wholly drawn.
    form->UpdateWindow();
    list->UpdateWindow();
    RunFor(50);
    ASSERT_TRUE(rt::win::WhollyDrawn(list->GetHandle())) << "a click would reach it";
    const auto doubleClick = [&](int line) {
        const TPoint at = InLine(*list, line);
        return ClickSaid(list->GetHandle(), POINT{at.x, at.y}, true);
    };
    form->getKey();
    std::vector<std::string> said = doubleClick(1);
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_NE(said[0].find(" by CLectureDefautsList \""), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(", does nothing: its line clicked is already the chosen one"), std::string::npos) << said[0];
    EXPECT_EQ(form->getKey(), T2K_KEY_ENTER);
    EXPECT_EQ(form->GetSelIndex(), 1);

    said = doubleClick(2);
    EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
    EXPECT_EQ(form->getKey(), T2K_KEY_ENTER);
    EXPECT_EQ(form->GetSelIndex(), 2);
}

TEST_F(LectureDefautsFormTest, AConsultedFaultWithoutPictureIsGrey) {
    // The file does not exist, which makes the list draw a plain square where the family picture
    // would be.
    lecture.SetBmpFamille("DATA\\IMG\\ABSENT.BMP");
    auto form = Form({Fault("10", 0, 0, 1), Fault("20")});
    form->SetSelIndex(1);
    CLectureDefautsList* list = form->GetList();
    list->UpdateWindow();
    TRect line;
    list->GetItemRect(0, line);
    const int margin = 22, side = 16 + 4;
    const int cursor = CListBoxLeftCursorLoader::getInstance()->getWidth();
    CListBoxLeftCursorLoader::releaseInstance();
    // The interior of the square, 2 pixels in from its frame. With a cursor 10 pixels wide it
    // would start at left + 22 + 10 + 22 + 2 = left + 56 and end at left + 72, which is 16 pixels
    // wide; vertically it runs from top + 24 to top + 40.
    const rt::CanvasRect inside{line.left + margin + cursor + margin + 2, line.top + margin + 2,
                                line.left + margin + cursor + margin + side - 2, line.top + margin + side - 2};

    bool square = false, greyFrame = false, greyText = false, blackText = false, cursorShown = false;
    for (const auto& item : Display().WindowItems(list->GetHandle())) {
        const bool inFirst = item.rect.top >= line.top && item.rect.bottom <= line.bottom;
        if (item.kind == HeadlessDisplay::DrawnItem::Fill && item.color == kLightGrey &&
            item.rect.left == inside.left && item.rect.top == inside.top && item.rect.right == inside.right &&
            item.rect.bottom == inside.bottom)
            square = true;
        if (item.kind == HeadlessDisplay::DrawnItem::Line && inFirst && item.color == kGrey) greyFrame = true;
        // A text that is not grey counts as black whatever its colour, so the later check that
        // none was seen means every text of the line was grey.
        if (item.kind == HeadlessDisplay::DrawnItem::Text && inFirst) {
            (GreyText(item.color) ? greyText : blackText) = true;
        }
        if (item.kind == HeadlessDisplay::DrawnItem::Picture && inFirst) cursorShown = true;
    }
    EXPECT_TRUE(square);
    EXPECT_TRUE(greyFrame);
    EXPECT_TRUE(greyText);
    EXPECT_FALSE(blackText);
    EXPECT_FALSE(cursorShown) << "the cursor marks are on the selected line only";
}

TEST_F(LectureDefautsFormTest, APictureIsGreyedOnceConsulted) {
    // A 2 x 2 picture, 24 bits.
    std::string bmp = "BM";
    // Bitmap headers store their numbers low byte first, so the bytes are appended in that order
    // whatever the machine.
    auto put32 = [&bmp](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&bmp](uint16_t v) {
        bmp += static_cast<char>(v & 0xFF);
        bmp += static_cast<char>(v >> 8);
    };
    // The file size: 14 bytes of file header and 40 of picture header make 54, then come the
    // pixels. A row of two pixels takes 6 bytes, padded to 8, so two rows take 16 and the file 70.
    put32(54 + 16);
    put32(0);
    put32(54);
    put32(40);
    put32(2);
    put32(2);
    put16(1);
    put16(24);
    put32(0);
    put32(16);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    bmp += std::string(16, '\x40');
    inst.WriteFile("DATA/IMG/INJ.BMP", bmp);
    lecture.SetBmpFamille("DATA\\IMG\\INJ.BMP");
    auto form = Form({Fault("10", 0, 0, 1), Fault("20")});
    CLectureDefautsList* list = form->GetList();
    list->UpdateWindow();
    TRect first, second;
    list->GetItemRect(0, first);
    list->GetItemRect(1, second);
    int pictures[2] = {0, 0}, checkers[2] = {0, 0};
    for (const auto& item : Display().WindowItems(list->GetHandle())) {
        // The list has two lines, so whatever starts at or below the top of the second belongs to
        // it. The picture must appear once on both, the checkerboard that greys it on the
        // consulted one alone.
        const int line = item.rect.top >= second.top ? 1 : 0;
        if (item.kind == HeadlessDisplay::DrawnItem::Picture && item.text.find("INJ") != std::string::npos)
            ++pictures[line];
        if (item.kind == HeadlessDisplay::DrawnItem::Fill && item.text == "checkerboard") ++checkers[line];
    }
    EXPECT_EQ(pictures[0], 1);
    EXPECT_EQ(pictures[1], 1);
    EXPECT_EQ(checkers[0], 1);
    EXPECT_EQ(checkers[1], 0);
}

TEST_F(LectureDefautsFormTest, LineHeights) {
    const int margin = 22;
    // The tallest fixed content is 20 pixels, and with a margin of 22 above and below the least
    // height is 64.
    const int least = std::max(16, 16 + 4) + 2 * margin;
    std::string longLabel;
    // Forty words of eight characters give 320 characters, far too long for one row, so the label
    // has to wrap and make its line taller.
    for (int i = 0; i < 40; ++i)
        longLabel += "capteur ";
    CodeDefault* tall = Fault("20");
    tall->SetLibelle(longLabel);
    auto form = Form({Fault("10"), tall});
    CLectureDefautsList* list = form->GetList();
    EXPECT_GE(list->GetItemHeight(0), least);
    EXPECT_GT(list->GetItemHeight(1), list->GetItemHeight(0) + 32);
    // The taller line holds its texts and its margins.
    TRect line;
    list->GetItemRect(1, line);
    list->UpdateWindow();
    for (const auto& item : Display().WindowItems(list->GetHandle())) {
        // Texts above the second line belong to the first and are skipped. Those that remain must
        // end above the lower margin, give or take one pixel.
        if (item.kind != HeadlessDisplay::DrawnItem::Text || item.rect.top < line.top) continue;
        EXPECT_LE(item.rect.bottom, line.bottom - margin + 1) << item.text;
    }
}

} // namespace
