// A click that reaches a window which does nothing with it is in the debug trace, once a press
// (never for its release), naming the window and why: a screen, a box that takes only Enter, an
// HTML screen whose page was given up, a form's read-only box, a list clicked below its lines. A
// click that a window takes (a button, on its release; a list box, which its press gives the
// keyboard) leaves no such line.
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/formulaire.h"
#include "framework/listbox.h"
#include "support/screen.h"
#include "win/menu.h"
#include "winlib/htmlwindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A form of three lines, its entry box read-only.
class ReadOnlyForm : public TEvFormulaire {
public:
    explicit ReadOnlyForm(TWindow* parent) : TEvFormulaire(parent, "Client", "Titre", "Sous-titre", 0) {
        InitChamps();
        m_pListe = new TEvFormulaireList(this, kListId, TRect());
        affichageValid(1);
        affichagePrev(1);
    }
    void InitChamps() override {
        AddChamp("Nom", "Le nom du client", "Dupont", std::string(20, '*'));
        AddChamp("Date", "La date JJMMAAAA", "", "nnnnnnnn");
        AddChamp("Remarque", "", "", "");
    }
    TEvFormulaireEdit* Edit() const { return m_pSaisie; }
    TEvFormulaireList* List() const { return m_pListe; }
};

// A window holding a button and a list box; it notes the commands its button sends.
class Holder : public TWindow {
public:
    explicit Holder(TWindow* parent) : TWindow(parent, "holder") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 400;
        Attr.H = 300;
    }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND) commands.push_back(static_cast<int>(wParam & 0xFFFF));
        return TWindow::WindowProc(msg, wParam, lParam);
    }
    std::vector<int> commands;
};

// What a case clicks: the window, where in its client area, and (for a click it takes) how the
// window shows it took it.
struct Clicked {
    std::shared_ptr<void> keep;
    HWND window = nullptr;
    POINT at{10, 10};
    std::function<bool()> took;
};

class UnusedClicksTest : public ScreenTest {
protected:
    void SetUp() override {
        main.Attr.Style = WS_POPUP | WS_VISIBLE;
        main.Attr.W = 800;
        main.Attr.H = 600;
        ASSERT_TRUE(main.Create());
    }

    // The lines about clicks that did nothing, said since `from`.
    std::vector<std::string> ClickLinesSince(size_t from) {
        std::vector<std::string> lines;
        const std::string debug = inst.Debug().substr(from);
        for (size_t at = 0; at < debug.size();) {
            size_t end = debug.find('\n', at);
            if (end == std::string::npos) end = debug.size();
            std::string line = debug.substr(at, end - at);
            if (line.find("click at ") != std::string::npos && line.find("does nothing") != std::string::npos)
                lines.push_back(line);
            at = end + 1;
        }
        return lines;
    }

    TWindow main{nullptr, "main"};
};

TEST_F(UnusedClicksTest, AClickAWindowDoesNothingWithIsSaidOnceAPressWithWhy) {
    struct Case {
        const char* name;
        std::function<Clicked()> make;
        bool doubleClick;
        // The window's class and the reason the line gives; none: no line.
        const char* window;
        const char* why;
    };
    const auto screen = [this] {
        auto w = std::make_shared<TT2KWindow>(&main, "Titre", "Sous-titre");
        w->affichagePrev(1);
        w->Create();
        w->ShowWindow(SW_SHOW);
        return Clicked{w, w->GetHandle(), {40, 150}, nullptr};
    };
    const auto box = [this] {
        auto w = std::make_shared<TT2KBoxWindow>(&main, "RZ2000", "", std::vector<std::string>{"Export terminé."}, "");
        w->affichageValid(1);
        w->Create();
        w->ShowWindow(SW_SHOW);
        return Clicked{w, w->GetHandle(), {40, 150}, nullptr};
    };
    const auto html = [this](bool givenUp) {
        return [this, givenUp] {
            inst.WriteFile("HTML/rapport.htm", "<html><body>Rapport</body></html>");
            auto w = std::make_shared<CHtmlWindow>(&main, "Compte-rendu", "", "", "");
            w->affichagePrev(1);
            w->Create();
            w->createHTMLControl();
            w->showWindow(1);
            EXPECT_EQ(w->openFile("HTML\\rapport.htm"), 1);
            screen::RunUntil([&] { return w->Page().Shown() == rt::HtmlShown::Shown; }, 2000);
            if (givenUp) Display().EndPageProcesses();
            EXPECT_EQ(w->Page().GivenUp(), givenUp);
            return Clicked{w, w->GetHandle(), {40, 150}, nullptr};
        };
    };
    const auto form = [this](bool list) {
        return [this, list] {
            auto f = std::make_shared<ReadOnlyForm>(&main);
            f->Create();
            f->ShowWindow(SW_SHOW);
            f->CreerSaisie();
            f->Edit()->SetReadOnly(true);
            if (!list) return Clicked{f, f->Edit()->GetHandle(), {5, 5}, nullptr};
            // Below its three lines.
            RECT client{};
            ::GetClientRect(f->List()->GetHandle(), &client);
            return Clicked{f, f->List()->GetHandle(), {20, client.bottom - 5}, nullptr};
        };
    };
    const auto button = [this] {
        auto h = std::make_shared<Holder>(&main);
        auto* b = new TEvButton(h.get(), 321, "OK", 10, 10, 80, 30);
        h->Create();
        return Clicked{h, b->GetHandle(), {20, 10}, [h] { return !h->commands.empty() && h->commands.front() == 321; }};
    };
    const auto listBox = [this] {
        auto h = std::make_shared<Holder>(&main);
        auto* l = new TListBox(h.get(), 322, 10, 10, 200, 200);
        h->Create();
        l->AddString("Première ligne");
        HWND handle = l->GetHandle();
        return Clicked{h, handle, {20, 150}, [handle] { return GetFocus() == handle; }};
    };
    const Case cases[] = {
        {"a screen", screen, false, "TT2KWindow", "the window takes no click"},
        {"a screen, double-clicked", screen, true, "TT2KWindow", "the window takes no click"},
        {"a box that takes only Enter", box, false, "TT2KBoxWindow", "the window takes no click"},
        {"an HTML screen whose page was given up", html(true), false, "CHtmlWindow",
         "its page was given up, it takes only its way out"},
        {"an HTML screen beside its page", html(false), false, "CHtmlWindow", "the window takes no click"},
        {"a form's read-only box", form(false), false, "TEvFormulaireEdit", "the window takes no click"},
        {"a form's list below its lines", form(true), false, "TEvFormulaireList", "the window takes no click"},
        {"a button", button, false, nullptr, nullptr},
        {"a button, double-clicked", button, true, nullptr, nullptr},
        {"a list box", listBox, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clicked clicked = c.make();
        ASSERT_TRUE(IsWindow(clicked.window));
        UpdateWindow(clicked.window);
        RunFor(50);
        ASSERT_TRUE(rt::win::WhollyDrawn(clicked.window)) << "a click would reach it";
        const size_t from = inst.Debug().size();
        POINT p = clicked.at;
        ClientToScreen(clicked.window, &p);
        rt::win::PostClickInput(p.x, p.y, rt::NowMs(), c.doubleClick);
        RunFor(50);
        const std::vector<std::string> said = ClickLinesSince(from);
        if (!c.why) {
            EXPECT_TRUE(said.empty()) << ::testing::PrintToString(said);
            if (clicked.took) {
                EXPECT_TRUE(clicked.took()) << "the click reached the window and did something";
            }
            continue;
        }
        // One line a press: the second press of a double-click has its own.
        EXPECT_EQ(said.size(), c.doubleClick ? 2u : 1u) << ::testing::PrintToString(said);
        const std::string at = "click at " + std::to_string(clicked.at.x) + "," + std::to_string(clicked.at.y) + " ";
        const std::string who = " by " + std::string(c.window) + " \"";
        const std::string handle = "#" + std::to_string(reinterpret_cast<uintptr_t>(clicked.window)) + " ";
        for (const std::string& line : said) {
            EXPECT_NE(line.find(at), std::string::npos) << line;
            EXPECT_NE(line.find(who), std::string::npos) << line;
            EXPECT_NE(line.find(handle), std::string::npos) << line;
            EXPECT_NE(line.find(std::string(", does nothing: ") + c.why), std::string::npos) << line;
        }
    }
}

} // namespace
