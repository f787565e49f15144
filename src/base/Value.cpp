/*
 * Prints the parts of a measured parameter, one text a line, and translates quantity and unit
 * codes as they are set.
 */
#include "base/Value.h"

void ValParam::Print(std::ostream& os) const { os << text << "\n"; }

void Value::SetType(const std::string& type) {
    if (type == "u")
        text = "VOLTAGE";
    else if (type == "i")
        text = "CURRENT";
    else if (type == "r")
        text = "RESISTANCE";
    else
        text = type;
}

void Unit::Set(const std::string& text) {
    unit = text;
    if (text.empty()) return;
    // The leading 'm' is tested first: "mV" gives 1000, while "kOhm" has its 'm' last and gives
    // 0.001.
    if (text[0] == 'm')
        factor = 1000.0f;
    else if (text.find('k') != std::string::npos)
        factor = 0.001f;
    else
        factor = 1.0f;
}

void Unit::Print(std::ostream& os) const { os << unit << "\n"; }

void Mode::Print(std::ostream& os) const { os << mode << "\n"; }

void Param::Print(std::ostream& os) const {
    // The qualified names matter: a plain Print here would call Param::Print again without end.
    Value::Print(os);
    Unit::Print(os);
    Mode::Print(os);
}
