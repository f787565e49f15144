#pragma once
// Legible text: the contrast of two colours (relative luminances, as WCAG computes them) and the
// text colour that keeps its hue but is darkened or lightened until it reads on a background.
// Every text the device contexts draw goes through ReadableOn, so no screen can put a text on a
// background it cannot be read on, whatever colours it asks for.
#include "framework/color.h"

namespace contrast {

// The least contrast of a text with what it is drawn on.
constexpr double kMinimumText = 4.5;

// 0 for black to 1 for white.
double RelativeLuminance(TColor color);
// From 1 (the same luminance) to 21 (black on white); the order of the colours does not matter.
double Ratio(TColor a, TColor b);
// `text` itself when it reads on `background`; otherwise the nearest colour of the same hue,
// darker or lighter (towards the side that can reach the contrast, the text's own side first),
// whose contrast with `background` is at least kMinimumText.
TColor ReadableOn(TColor text, TColor background);

} // namespace contrast
