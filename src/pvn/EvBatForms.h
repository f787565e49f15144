#pragma once
// What the battery forms share: the help texts made of phrases, one a line, each with a full stop.
#include <initializer_list>
#include <string>

std::string BatteryHelpText(std::initializer_list<long> phrases);
// The same without the full stops.
std::string BatteryText(std::initializer_list<long> phrases);
