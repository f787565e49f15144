// The remote-services tree of the demo on the whole program started as the diagnostic desktop
// starts it: from the root menu, the information screen and the over-equipment cell pass on,
// the Internet link and the coding configuration are answered, and walking back from the last
// cell passes both again without showing them.
#include "walk.h"

#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kPassed = "Écran d'information et suréquipement passés.";

class RemoteServicesTest : public walk::DemoWalkTest {
protected:
    // Waits for the card of that code, or for the screen that comes after it when a screen of the
    // main window answered it already; a card still waiting gets that answer.
    void AnswerWhenPending(int code, const std::string& next, std::function<Status*()> answer) {
        Display().WaitFor("the request " + std::to_string(code),
                          [code, next] { return PendingScreenCard(code) != nullptr || UsualShown(next); });
        Display().Do("answered " + std::to_string(code), [this, code, answer] {
            if (IdCard* card = PendingScreenCard(code)) {
                card->answer.reset(answer());
                m_Answered.push_back(code);
            }
        });
    }
    std::vector<int> m_Answered;
};

TEST_F(RemoteServicesTest, TheServicesTreePassesItsCellsAndWalkingBackDoesNotShowTheLinkAgain) {
    SeeAndPress("Bienvenue dans la démonstration de l'outil de diagnostic.", VK_RETURN);
    ReadMenu();
    int chosen = -1;
    Display().Do("choose the remote services", [this, &chosen] {
        const auto& lines = m_Menus.back();
        const auto found = std::find(lines.begin(), lines.end(), "Services à distance.");
        if (found == lines.end()) return;
        chosen = static_cast<int>(found - lines.begin());
        Main()->m_pListBox->SetSelIndex(chosen);
    });
    Press(VK_RETURN);
    SeeAndPress("Services à distance du constructeur.", VK_RETURN);
    // The information screen and the over-equipment before fitting pass on by themselves.
    SeeAndPress(kPassed, VK_RETURN);
    AnswerWhenPending(IdCard::_LANCE_INET, "Fin des services à distance.", [] { return new StatusInet; });
    AnswerWhenPending(IdCard::_TELECODAGECONFIG, "Fin des services à distance.", [] {
        auto* answer = new StatusTelecodageConfig;
        answer->SetHitKey(Key(Key::_VALID));
        return answer;
    });
    // Back from the last cell: past the configuration and the link, to the cell before them.
    SeeAndPress("Fin des services à distance.", VK_F1);
    bool linkAgain = true;
    Display().WaitFor("the cell before the link", [] { return UsualShown(kPassed); });
    Display().Do("quit", [&linkAgain] {
        linkAgain = PendingScreenCard(IdCard::_LANCE_INET) != nullptr ||
                    PendingScreenCard(IdCard::_TELECODAGECONFIG) != nullptr;
        PostQuitMessage(0);
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(Display().StepsLeft(), 0u);
    ASSERT_FALSE(m_Menus.empty());
    EXPECT_GE(chosen, 0) << "the root menu offers the remote services: " << ::testing::PrintToString(m_Menus.back());
    EXPECT_FALSE(linkAgain);
    EXPECT_EQ(m_Seen, (std::vector<std::string>{"Bienvenue dans la démonstration de l'outil de diagnostic.",
                                                "Services à distance du constructeur.", kPassed,
                                                "Fin des services à distance."}));
    // Without the link and configuration screens of the main window, the walk answered both.
    for (int code : m_Answered)
        EXPECT_TRUE(code == IdCard::_LANCE_INET || code == IdCard::_TELECODAGECONFIG) << code;
    EXPECT_EQ(g_pMirvanApp, nullptr);
}

} // namespace
