// The end's one bound for the closes of the sessions: drawn out when the closes need it, until the
// end's box said it; the box's word holds only the bound of an end under way.
#include "runtime/clock.h"
#include "support/installation.h"
#include "vehicle/operation_wait.h"
#include "win/winsys.h"

#include <gtest/gtest.h>

namespace {

class EndBoundTest : public InstallationTest {};

TEST_F(EndBoundTest, TheBoxsWordHoldsOnlyTheBoundOfAnEndUnderWay) {
    rt::win::ResetWindowSystem();
    rt::vehicle::OublierFinProgramme();
    // Said while the program goes on: there is no bound to hold.
    rt::vehicle::FigerFinProgramme();
    PostQuitMessage(0);
    const uint64_t stop = rt::NowMs();
    EXPECT_EQ(rt::vehicle::EcheanceFinProgramme(), stop + rt::vehicle::kAttenteFinProgrammeMs);
    EXPECT_TRUE(rt::vehicle::ProlongerFinProgramme(4000)) << "held by a word said before the end";
    EXPECT_EQ(rt::vehicle::EcheanceFinProgramme(), stop + 4000);
    // Said during the end, it holds the bound where it stands.
    rt::vehicle::FigerFinProgramme();
    EXPECT_FALSE(rt::vehicle::ProlongerFinProgramme(5000));
    EXPECT_EQ(rt::vehicle::EcheanceFinProgramme(), stop + 4000);
    rt::win::ResetWindowSystem();
    rt::vehicle::OublierFinProgramme();
}

} // namespace
