/*
 * Writes harness channels to a stream as label and number text. A Faisceau comes out as "A" with
 * its two channel lines, then "B" with its two.
 */
#include "base/Harness.h"

#include <string>

// Numbers go out as plain decimals whatever the stream's locale.
void Voie::Print(std::ostream& os) const {
    os << "Voie " << std::to_string(channel) << "Masse " << std::to_string(to_ground) << "Vbat "
       << std::to_string(to_battery) << "\n";
}

void VoieTot::Print(std::ostream& os) const {
    Voie::Print(os);
    os << "Frequency " << std::to_string(frequency) << "Rapport " << std::to_string(ratio) << "\n";
}

void Faisceau::Print(std::ostream& os) const {
    os << "A";
    channel_a.Print(os);
    os << "B";
    channel_b.Print(os);
}
