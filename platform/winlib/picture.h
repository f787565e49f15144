#pragma once
// Draws a picture of the library's picture folder (PATH_IMG) scaled into a box, keeping its
// proportions; nothing when the file cannot be read.
#include "framework/dc.h"

#include <string>

void DrawLibraryPicture(TDC& dc, const std::string& name, const TRect& box);
