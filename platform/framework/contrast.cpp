#include "framework/contrast.h"

#include <algorithm>
#include <cmath>

namespace contrast {

namespace {

double Linear(uint8_t channel) {
    double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The colour moved a fraction `t` (0 to 1) of the way to black or to white: each channel's
// distance to the others shrinks by the same factor, so the hue stays.
TColor Towards(TColor c, bool lighter, double t) {
    auto move = [&](uint8_t v) {
        double r = lighter ? v + (255 - v) * t : v * (1 - t);
        return static_cast<int>(std::lround(std::clamp(r, 0.0, 255.0)));
    };
    return TColor(move(c.Red()), move(c.Green()), move(c.Blue()));
}

// The least move of `text` in one direction that reaches the contrast.
TColor Moved(TColor text, TColor background, bool lighter) {
    double low = 0, high = 1;
    for (int i = 0; i < 20; ++i) {
        double mid = (low + high) / 2;
        if (Ratio(Towards(text, lighter, mid), background) >= kMinimumText)
            high = mid;
        else
            low = mid;
    }
    // Rounding to whole channels may leave it a hair short: move on until it reads.
    TColor c = Towards(text, lighter, high);
    for (double t = high; Ratio(c, background) < kMinimumText && t < 1; t = std::min(1.0, t + 1.0 / 255))
        c = Towards(text, lighter, t);
    return Ratio(c, background) >= kMinimumText ? c : Towards(text, lighter, 1);
}

} // namespace

double RelativeLuminance(TColor color) {
    return 0.2126 * Linear(color.Red()) + 0.7152 * Linear(color.Green()) + 0.0722 * Linear(color.Blue());
}

double Ratio(TColor a, TColor b) {
    double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

TColor ReadableOn(TColor text, TColor background) {
    if (Ratio(text, background) >= kMinimumText) return text;
    // Black or white always reaches the contrast on one side: try the text's own side first.
    bool lighterFirst = RelativeLuminance(text) > RelativeLuminance(background);
    for (bool lighter : {lighterFirst, !lighterFirst}) {
        TColor end = lighter ? TColor::White : TColor::Black;
        if (Ratio(end, background) >= kMinimumText) return Moved(text, background, lighter);
    }
    return RelativeLuminance(background) > 0.18 ? TColor::Black : TColor::White;
}

} // namespace contrast
