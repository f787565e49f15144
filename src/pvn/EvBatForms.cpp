#include "pvn/EvBatForms.h"

#include "phrases/phrases.h"

std::string BatteryHelpText(std::initializer_list<long> phrases) {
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
