// The quality sheet of the demo's complementary menu (its cell in entry mode), sent through the
// demo's account, which names no server, or through a server that does not answer: the technician
// reads in French what failed, the form comes back with what was typed, and the sheet stays
// stored, marked to be sent again.
#include "demo_program.h"

#include "assist/TEvSaisieIdClient.h"
#include "winlib/fichequalite.h"
#include "winlib/languewindow.h"
#include "winlib/memotrace.h"
#include "winlib/textwindow.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port that nothing listens on: one the system gave and that was closed at once.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
}

class QualitySheetMailTest : public demo_program::DemoProgramTest {
protected:
    // From the complementary menu's customer item, through the customer's form and the trace
    // language, to the quality sheet's form.
    void ToTheSheetForm() {
        ToComplementaryItem(5);
        SeeAndPress("Identification du client et langue de la trace", VK_RETURN);
        PressWhenOnTop<TEvSaisieIdClient>(VK_RIGHT);
        Press(VK_DOWN);
        Press(VK_DOWN);
        Type("Ralenti instable");
        Press(VK_DOWN);
        Type("Capteur");
        Press(VK_DOWN);
        Type("Remplacement");
        Press(VK_DOWN);
        Press(VK_RIGHT);
        Press(VK_DOWN);
        Type("RAS");
        Press(VK_DOWN);
        Press(VK_RETURN);
        PressWhenOnTop<TEvTraceLangue>(VK_RETURN);
    }

    // Writes a sheet and sends it: the box must tell `told`; the form comes back with what was
    // typed, and the sheet stays stored, unsent and marked to be sent.
    void SendTheSheet(const std::string& told) {
        ToTheSheetForm();
        Display().WaitFor("the introduction", [] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetMessage().find("Vous allez rédiger une fiche qualité") != std::string::npos;
        });
        Press(VK_RETURN);
        PressWhenOnTop<TEvSaisieFicheQualite>(VK_DOWN);
        Type("Injection");
        Press(VK_DOWN);
        Press(VK_DOWN);
        Press(VK_DOWN);
        Type("Ralenti instable");
        Press(VK_RETURN); // sent
        AnswerBox(VK_RETURN);
        std::string kept;
        WhenOnTop<TEvSaisieFicheQualite>([&](TEvSaisieFicheQualite& form) { kept = form.GetValeur(1); });
        // F7 leaves for the start of the tree, which ends the session's trace (not memorised).
        Press(VK_F7);
        PressWhenOnTop<TEvMemoTrace>(VK_F1);
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(kept, "Injection");
        EXPECT_EQ(m_Boxes, std::vector<std::string>{told});
        ASSERT_TRUE(inst.Exists("DATA/FICHES/fiche1.xml"));
        const std::string sheet = inst.ReadFile("DATA/FICHES/fiche1.xml");
        EXPECT_NE(sheet.find("envoyee=\"0\""), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("marquee=\"1\""), std::string::npos) << "still to be sent: " << sheet;
    }
};

TEST_F(QualitySheetMailTest, TheDemosAccountWithoutServerIsToldAndTheSheetIsKept) {
    SendTheSheet("La fiche qualité n'a pas été envoyée. Aucun serveur de messagerie n'est configuré.|");
}

TEST_F(QualitySheetMailTest, AServerThatDoesNotAnswerIsToldAndTheSheetIsKept) {
    const int port = ClosedPort();
    ASSERT_NE(port, 0);
    std::string account = inst.ReadFile("PRESERVE/tele.ini");
    const std::string key = "SERVEUR_SMTP=";
    const size_t at = account.find(key);
    ASSERT_NE(at, std::string::npos);
    account.insert(at + key.size(), "127.0.0.1:" + std::to_string(port));
    inst.WriteFile("PRESERVE/tele.ini", account);
    SendTheSheet("La fiche qualité n'a pas été envoyée. Le serveur de messagerie 127.0.0.1:" + std::to_string(port) +
                 " ne répond pas.|");
}

} // namespace
