#pragma once
// What the battery forms share: the help texts made of phrases, one a line, each with a full stop.
#include "phrases/phrases.h"

#include <initializer_list>
#include <string>

inline std::string BatteryHelpText(std::initializer_list<long> phrases) {
    CSentenceExpander expander;
    expander.setTextFormat(2);
    bool first = true;
    for (long phrase : phrases) {
        if (!first) expander.goToLine(1);
        expander.concatCodeAndSymbol(phrase, '.');
        first = false;
    }
    return expander.getText();
}
