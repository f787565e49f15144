#pragma once
// A slow page on the headless display: while held, the pages asked for stay loading; let go, they
// load the next time the program waits. For a test's script, which lets go before it ends. (The
// display's own HoldPageLoads is the other slow page: one that never loads and is given up.)
namespace headless {
void HoldPageLoads(bool hold);
} // namespace headless
