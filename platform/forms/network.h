#pragma once
// Which network the screen library is set for.

// True when the library is set for the independent network (there is no data CD to check here).
bool IsCDIndependant();
