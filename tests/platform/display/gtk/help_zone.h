#pragma once
// Checks the help zone of a screen window as the display draws it: the help wrapped at the font
// of the zone, line by line with the display's own text measures, lies whole inside the zone,
// which ends on the key bar and starts where the main zone ends.
#include "forms/globaldata.h"
#include "forms/t2kwindow.h"
#include "framework/dc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace help_zone {

// The help cut into the lines the zone shows: its own line breaks, then words as long as they fit.
inline std::vector<std::string> Wrap(TDC& dc, const std::string& text, int width) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start), line;
        size_t i = 0;
        while (i <= paragraph.size()) {
            size_t sp = paragraph.find(' ', i);
            if (sp == std::string::npos) sp = paragraph.size();
            std::string word = paragraph.substr(i, sp - i);
            std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && dc.GetTextExtent(longer).cx > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            i = sp + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Checks the window's help zone; answers the box of its last line (empty when nothing is drawn).
inline TRect ExpectWholeHelp(TT2KWindow& w, const std::string& help) {
    TClientDC dc(w.GetHandle());
    const TT2KWindow::HelpCell cell = w.HelpLayout(dc);
    const TRect main = w.getClientArea();
    EXPECT_EQ(main.bottom, cell.rect.top) << "the main zone ends where the help starts";
    int barTop = w.GetClientRect().bottom;
    for (const TT2KWindow::KeyCell& key : w.KeyBarLayout(dc))
        barTop = std::min(barTop, key.rect.top);
    EXPECT_LE(cell.rect.bottom, barTop) << "the help stays above the key bar";
    EXPECT_GE(cell.rect.top, main.top) << "the help stays below the title";
    // A sensible bound: a third of the room between the title and the key bar.
    EXPECT_LE(cell.rect.Height(), std::max(40, (cell.rect.bottom - main.top) / 3));
    EXPECT_GE(cell.fontHeight, 10);
    EXPECT_TRUE((cell.textRect & cell.rect) == cell.textRect) << "the text box lies in the zone";

    const TFont& small = FontManager::GetSmall();
    dc.SelectObject(cell.fontHeight == small.GetHeight() ? small : TFont(small.GetFaceName().c_str(), cell.fontHeight));
    int y = cell.textRect.top;
    TRect last;
    for (const std::string& line : Wrap(dc, help, cell.textRect.Width())) {
        const TSize extent = dc.GetTextExtent(line);
        EXPECT_LE(extent.cx, cell.textRect.Width()) << "\"" << line << "\" is cut on the right";
        EXPECT_LE(y + extent.cy, cell.textRect.bottom) << "\"" << line << "\" is cut at the bottom";
        last = TRect(cell.textRect.left, y, cell.textRect.left + extent.cx, y + extent.cy);
        y += dc.GetTextExtent("X").cy;
    }
    return last;
}

} // namespace help_zone
