#pragma once
// Harness channels: the tool's own channels on the vehicle harness, for actuator tests and
// parameter readings made without an ECU.
#include <cstdint>
#include <ostream>

// One channel and where it is switched.
class Voie {
public:
    Voie() = default;
    // Copies carry the channel and its switching, not the reserved field.
    Voie(const Voie& other) : channel(other.channel), to_ground(other.to_ground), to_battery(other.to_battery) {}
    Voie& operator=(const Voie& other) {
        channel = other.channel;
        to_ground = other.to_ground;
        to_battery = other.to_battery;
        return *this;
    }
    virtual ~Voie() = default;

    // "Voie <channel>Masse <to ground>Vbat <to battery>\n".
    virtual void Print(std::ostream& os) const;

    int32_t reserved = -1;
    int32_t channel = -1;   // "numero" of the channel tag
    int32_t to_ground = 0;  // 1 with a "<moins" tag
    int32_t to_battery = 0; // 1 with a "<plus" tag
};

// A channel with its signal.
class VoieTot : public Voie {
public:
    VoieTot() = default;
    VoieTot(const VoieTot&) = default;
    VoieTot& operator=(const VoieTot&) = default;

    // The channel, then "Frequency <frequency>Rapport <ratio>\n"; the trigger is not printed.
    void Print(std::ostream& os) const override;

    int32_t frequency = 0;
    int32_t ratio = 50; // duty ratio
    int32_t trigger = 0;
};

// The two channels of one test.
class Faisceau {
public:
    Faisceau() = default;
    Faisceau(const Faisceau&) = default;
    Faisceau& operator=(const Faisceau&) = default;
    virtual ~Faisceau() = default;

    // "A" and channel A, "B" and channel B; the trigger is not printed.
    virtual void Print(std::ostream& os) const;

    VoieTot channel_a;
    VoieTot channel_b;
    int32_t trigger = 0; // a "<trig" directly in the "<faisceau" block
};
