// The single measurement-recording manager.
#include "measure/CGestionMPM.h"

#include <gtest/gtest.h>

namespace {

TEST(CGestionMPM, OneManagerFromItsFirstUseUntilItIsFreed) {
    CGestionMPM* manager = CGestionMPM::getInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(CGestionMPM::getInstance(), manager);
    EXPECT_EQ(manager->m_strFichierHtml, "about:blank") << "no graph page built yet";
    manager->m_strFichierHtml = "C:\\MPM\\HTML\\20240131_0942_B9_VF1_EDC16.htm";
    EXPECT_EQ(CGestionMPM::getInstance()->m_strFichierHtml, "C:\\MPM\\HTML\\20240131_0942_B9_VF1_EDC16.htm");

    CGestionMPM::freeInstance();
    CGestionMPM::freeInstance(); // nothing to free
    EXPECT_EQ(CGestionMPM::getInstance()->m_strFichierHtml, "about:blank") << "a new manager after the last was freed";
    CGestionMPM::freeInstance();
}

} // namespace
