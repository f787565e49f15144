#pragma once
// The report pages of the main window: a page of the trees, a page of a mechanical preparation,
// the new-vehicle report, a stored report and the battery-charge report. Each shows an HTML page
// and waits for its keys: F7 asks before going back to the start, F8 asks before printing, F2
// (where the page offers it) copies the page out under the wait message; the page's own answers
// (Enter, F1, F3, F4) are the screen's. What differs from page to page is said by the options.
#include "screens/ScreenLoop.h"
#include "screens/TEvMainWindow.h"
#include "winlib/htmlwindow.h"

#include <functional>
#include <vector>

namespace reportpage {

// The window library reports only the keys of its bar: a report page puts up F1, F7 and F8.
inline void OfferKeys(CHtmlWindow& page) {
    page.affichagePrev(1);
    page.affichageRestart(__FILE__, __LINE__, 1, 0);
    page.affichagePrint(1);
}

// What the page gets back after a question that leaves it up (when it is still there).
struct Refocus {
    bool keepFocus = true; // keep-focus on again
    bool setFocus = true;  // the focus given back
};

struct Options {
    // The page's own keys and what they do; true when the page is done.
    std::vector<int> answers;
    std::function<bool(int key)> answer;
    // F2 is offered when set: the copy made under the wait message.
    std::function<void()> copy;
    // F7 confirmed: what is answered (none when empty); the page is then done.
    std::function<void()> restart;
    // The page closed while the restart question was up ends it without the restart (otherwise
    // a confirmed restart is answered all the same).
    bool restartNeedsPage = false;
    Refocus afterRestartRefused;
    Refocus afterPrint;
};

enum class End {
    MainGone, // the main window went away: the screen returns at once, touching nothing
    Ended,    // done, the page closed, or the program quits: the screen finishes
};

// Waits on the page until it is done, closed or the program quits.
inline End Run(TEvMainWindow& main, CHtmlWindow& page, const Options& options) {
    auto life = main.LifeToken();
    auto pageLife = page.LifeToken();
    std::vector<int> keys = options.answers;
    if (options.copy) keys.push_back(VK_F2);
    keys.push_back(VK_F7);
    keys.push_back(VK_F8);
    const auto refocus = [&](const Refocus& how) {
        if (!*pageLife) return;
        if (how.keepFocus) page.setKeepFocus(1);
        if (how.setFocus) page.SetFocus();
    };
    while (true) {
        const int key = screenloop::WaitForKey(page, keys);
        if (!*life) return End::MainGone;
        if (key == T2K_NO_KEY || !*pageLife) return End::Ended;
        bool done = false;
        if (key == VK_F2 && options.copy) {
            TEvMainWindow::DisplayWaitMessage(130424L, 1500, 0, nullptr);
            if (!*life) return End::MainGone;
            options.copy();
            TEvMainWindow::DeleteWaitMessage(*pageLife ? &page : nullptr);
        } else if (key == VK_F7) {
            page.setKeepFocus(0);
            const int back = main.confirmGetBack();
            if (!*life) return End::MainGone;
            if (options.restartNeedsPage && !*pageLife) return End::Ended;
            if (back) {
                if (options.restart) options.restart();
                done = true;
            } else {
                refocus(options.afterRestartRefused);
            }
        } else if (key == VK_F8) {
            page.setKeepFocus(0);
            const int yes = main.ConfirmHtmlPrint();
            if (!*life) return End::MainGone;
            if (yes && *pageLife) page.printHTMLFile();
            refocus(options.afterPrint);
        } else {
            done = options.answer(key);
            if (!*life) return End::MainGone;
        }
        if (done || !*pageLife) return End::Ended;
    }
}

} // namespace reportpage
