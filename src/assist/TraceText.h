#pragma once
// The memorised trace of a slot turned into readable text by the XML-to-text converter:
// "TraceTXT.TXT" in the interface language and, unless that is English, "TraceGB.TXT", both in
// the memorisation folder. Texts of an earlier run are deleted first, so only what this run
// wrote is there afterwards. `afterCopy`, when given, runs right after the running trace has been
// copied for the slot ("traceta.xml" of the memorisation folder), before the conversion reads it.
#include <functional>

void ConvertTraceToText(int slot, const std::function<void()>& afterCopy);
