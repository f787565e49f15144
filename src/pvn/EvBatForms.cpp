/*
 * Joins dictionary phrases into one text with a phrase a line; the two public functions differ
 * only in the full stop.
 */
#include "pvn/EvBatForms.h"

#include "phrases/phrases.h"

namespace {

std::string Lines(std::initializer_list<long> phrases, bool fullStop) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    bool first = true;
    for (long phrase : phrases) {
        // The break goes before each phrase but the first, so no empty line trails.
        if (!first) expander.goToLine(1);
        if (fullStop)
            expander.concatCodeAndSymbol(phrase, '.');
        else
            expander.concatCode(phrase);
        first = false;
    }
    return expander.getText();
}

} // namespace

std::string BatteryHelpText(std::initializer_list<long> phrases) { return Lines(phrases, true); }

std::string BatteryText(std::initializer_list<long> phrases) { return Lines(phrases, false); }
