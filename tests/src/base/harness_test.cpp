/*
 * Checks the text a harness and its channels print, and what copy construction and assignment
 * carry over. PrintOf turns the Print output of an object into a string, so whole objects can be
 * compared by their text. Fields that Print leaves out, such as trigger and reserved, are compared
 * one by one.
 */
#include "base/Harness.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

template <class T> std::string PrintOf(const T& object) {
    std::ostringstream os;
    object.Print(os);
    return os.str();
}

TEST(HarnessTest, DefaultHarnessPrintsBothChannels) {
    const std::string channel = "Voie -1Masse 0Vbat 0\nFrequency 0Rapport 50\n";
    EXPECT_EQ(PrintOf(Faisceau()), "A" + channel + "B" + channel);
    EXPECT_EQ(PrintOf(Voie()), "Voie -1Masse 0Vbat 0\n");
}

TEST(HarnessTest, CopiesCarryTheChannelsButNotTheReservedField) {
    VoieTot channel;
    channel.reserved = 7;
    channel.channel = 12;
    channel.to_ground = 1;
    channel.frequency = 100;
    channel.ratio = 25;
    channel.trigger = 1;

    // Copy construction gives reserved the value -1 instead of the 7 in the source; the assignment
    // further down leaves the 3 that the target already had.
    VoieTot copy(channel);
    EXPECT_EQ(copy.reserved, -1);
    EXPECT_EQ(copy.trigger, 1) << "kept though not printed";
    EXPECT_EQ(PrintOf(copy), "Voie 12Masse 1Vbat 0\nFrequency 100Rapport 25\n");
    EXPECT_EQ(PrintOf(copy), PrintOf(channel));

    VoieTot target;
    target.reserved = 3;
    target = channel;
    EXPECT_EQ(target.reserved, 3) << "assignment leaves it alone";
    EXPECT_EQ(target.trigger, 1);
    EXPECT_EQ(target.channel, 12);

    Faisceau harness;
    harness.channel_b = channel;
    harness.trigger = 1;
    Faisceau harnessCopy(harness);
    Faisceau harnessAssigned;
    harnessAssigned = harness;
    for (const Faisceau* f : {&harnessCopy, &harnessAssigned}) {
        EXPECT_EQ(f->trigger, 1);
        EXPECT_EQ(f->channel_b.trigger, 1);
        // channel_a was never set, so its -1 shows that copying does not mix up the two channels.
        EXPECT_EQ(f->channel_a.channel, -1);
        EXPECT_EQ(PrintOf(*f), PrintOf(harness));
    }
    EXPECT_EQ(harnessCopy.channel_b.reserved, -1);
}

} // namespace
