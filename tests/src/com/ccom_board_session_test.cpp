#include "com/CCOMBoardSession.h"

#include "support/installation.h"

#include <gtest/gtest.h>

namespace {

class CCOMBoardSessionTest : public InstallationTest {
protected:
    void TearDown() override { CCOMBoardSession::freeInstance(); }
};

TEST_F(CCOMBoardSessionTest, OneInstanceMadeOnTheFirstCall) {
    CCOMBoardSession* session = CCOMBoardSession::getInstance();
    EXPECT_EQ(CCOMBoardSession::getInstance(), session);
    EXPECT_EQ(session->isSessionOuverte(), 0);
    EXPECT_NE(inst.Debug().find("CCOMBoardSession::getInstance\n"), std::string::npos);
}

TEST_F(CCOMBoardSessionTest, TheLastReferenceClosesTheSession) {
    CCOMBoardSession* session = CCOMBoardSession::getInstance();
    EXPECT_EQ(session->EtablirSessionVCI(__FILE__, __LINE__, 0), 1);
    EXPECT_EQ(session->EtablirSessionVCI(__FILE__, __LINE__, 0), 1);
    EXPECT_EQ(session->FermerSessionVCI(), 1);
    EXPECT_EQ(session->isSessionOuverte(), 1);
    EXPECT_EQ(session->FermerSessionVCI(), 1);
    EXPECT_EQ(session->isSessionOuverte(), 0);
    // A release without a reference does nothing.
    EXPECT_EQ(session->FermerSessionVCI(), 1);
    EXPECT_EQ(session->isSessionOuverte(), 0);
}

TEST_F(CCOMBoardSessionTest, ChangingTheStateOpensOnceAndDropsOneReference) {
    CCOMBoardSession* session = CCOMBoardSession::getInstance();
    EXPECT_EQ(session->ChangerEtatSessionVCI(0), -1); // nothing open
    EXPECT_EQ(session->ChangerEtatSessionVCI(1), 1);
    EXPECT_EQ(session->ChangerEtatSessionVCI(1), 1); // already open: no second reference
    EXPECT_EQ(session->ChangerEtatSessionVCI(0), 1);
    EXPECT_EQ(session->isSessionOuverte(), 0);

    // A reference taken elsewhere keeps the session open across one drop.
    EXPECT_EQ(session->EtablirSessionVCI(__FILE__, __LINE__, 1), 1);
    EXPECT_EQ(session->ChangerEtatSessionVCI(1), 1);
    EXPECT_EQ(session->EtablirSessionVCI(__FILE__, __LINE__, 1), 1);
    EXPECT_EQ(session->ChangerEtatSessionVCI(2), 1);
    EXPECT_EQ(session->isSessionOuverte(), 1);
    EXPECT_EQ(session->ChangerEtatSessionVCI(0), 1);
    EXPECT_EQ(session->isSessionOuverte(), 0);
}

} // namespace
