// The quality sheet of the demo's complementary menu (its cell in entry mode), sent through the
// demo's account, which names no server, or through a server that does not answer: the technician
// reads in French what failed, the form comes back with what was typed, and the sheet stays
// stored, marked to be sent again. The send is a wait of its own: it says that the message goes,
// and whatever the server does (silent from the start, after its greeting, once it has the whole
// sheet, or late at every line) the screen is drawn, its keys act and a stop ends it in order, the
// sheet kept unsent. A server that has the sheet but never confirms it is told as such, and the
// sheet keeps it: the next send says so and lets the technician choose.
#include "demo_program.h"

#include "assist/TEvSaisieIdClient.h"
#include "remote/mail.h"
#include "runtime/clock.h"
#include "runtime/text.h"
#include "support/smtp_sink.h"
#include "support/stop_signal.h"
#include "win/winsys.h"
#include "winlib/fichequalite.h"
#include "winlib/languewindow.h"
#include "winlib/memotrace.h"
#include "winlib/textwindow.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <regex>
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

    // The introduction, then the sheet written and sent (Enter on the form).
    void WriteAndSend() {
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
    }
    // The account's server: the test's loopback port.
    // The workshop's address of the setup, in place of the demo's.
    void SenderInSetup(const std::string& sender) {
        std::string setup = inst.ReadFile("setup.ini");
        const std::string key = "ExpediteurMail=atelier@example.com";
        ASSERT_NE(setup.find(key), std::string::npos);
        setup.replace(setup.find(key), key.size(), "ExpediteurMail=" + sender);
        inst.WriteFile("setup.ini", setup);
    }
    void ServerAt(int port) {
        std::string account = inst.ReadFile("PRESERVE/tele.ini");
        const std::string key = "SERVEUR_SMTP=";
        const size_t at = account.find(key);
        ASSERT_NE(at, std::string::npos);
        account.insert(at + key.size(), "127.0.0.1:" + std::to_string(port));
        inst.WriteFile("PRESERVE/tele.ini", account);
    }
    // A late server (SmtpSink::HoldReplies): before each of its replies the test's clock moves
    // `lateMs`, until the server has the sheet and holds its final reply (`untilSent` false) or
    // until it has answered everything (`untilSent`).
    void AnswerLate(SmtpSink& server, uint64_t lateMs, bool untilSent) {
        auto given = std::make_shared<int>(0);
        Display().WaitFor("the server's late replies", [&server, lateMs, untilSent, given] {
            const bool mailTaken = !server.Mails().empty();
            const bool finalHeld = mailTaken && server.RepliesHeld() == 1;
            if (!untilSent && finalHeld) return true;
            // A reply that waits, the one given before it taken: the time passes, then it goes.
            if (server.RepliesHeld() == 1 && server.RepliesGiven() == *given) {
                rt::AdvanceClock(lateMs);
                server.GiveReply();
                ++*given;
            }
            return untilSent && mailTaken && server.RepliesHeld() == 0 && server.RepliesGiven() == *given &&
                   SentShown();
        });
    }
    // The message of the highest text screen under the box (none: "").
    static std::string ScreenBehind() {
        std::string behind;
        for (HWND hwnd : rt::win::VisibleWindowsInOrder())
            if (auto* w = dynamic_cast<TStandardTextWindow*>(TWindow::FromHandle(hwnd))) behind = w->GetMessage();
        return behind;
    }
    static bool SentShown() {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        return w && w->GetMessage().find("La fiche qualité a été envoyée.") != std::string::npos;
    }
    static bool SendingShown(const std::string& screen) {
        return screen.find("Envoi du message au serveur de messagerie en cours.") != std::string::npos &&
               screen.find("Veuillez patienter.") != std::string::npos;
    }
    // The sheet is sent to a server that takes the connection and then says nothing (`silence`),
    // or that answers each line late (`late`: the stop comes while it holds its final reply);
    // `stop` comes while the send waits on it. The screen said that the message goes before the
    // connection was opened, and is drawn during the send; the program ends in order well under
    // 3 s, with no box, the session trace ended, and the sheet kept unsent, marked to be sent.
    void StopTheSend(SmtpSink::Silence silence, bool late, const std::function<void()>& stop) {
        SmtpSink server(inst.Root());
        server.SayNothing(silence);
        server.HoldReplies(late);
        SetMailTrustedCertificates(server.CertificateFile());
        ServerAt(server.Port());
        StopSignalHandlers signals;
        WriteAndSend();
        int connectionsWhenShown = -1;
        Display().WaitFor("the sending screen", [this] { return SendingShown(Display().ScreenText()); });
        Display().Do("before the connection", [&] { connectionsWhenShown = server.Connections(); });
        Display().WaitFor("the server reached", [&] { return server.Connections() >= 1; });
        // The server has the whole sheet and holds its answer.
        const bool sheetGoes = late || silence == SmtpSink::Silence::AfterTheData;
        if (late) AnswerLate(server, 20000, false);
        if (sheetGoes) Display().WaitFor("the sheet at the server", [&] { return !server.Mails().empty(); });
        // The screen is drawn again during the send.
        HWND top = nullptr;
        Display().Do("the screen to draw again", [&top] {
            top = rt::win::TopWindow();
            if (top) ::InvalidateRect(top, nullptr, TRUE);
        });
        Display().WaitFor("the screen drawn again", [this, &top] {
            return top && ::IsWindow(top) && !::GetUpdateRect(top, nullptr, FALSE) &&
                   SendingShown(Display().ScreenText());
        });
        std::chrono::steady_clock::time_point stoppedAt;
        uint64_t stoppedAtMs = 0;
        Display().Do("the stop", [&] {
            stoppedAt = std::chrono::steady_clock::now();
            stoppedAtMs = rt::NowMs();
            stop();
        });
        EXPECT_EQ(Run(), 0);
        const auto realMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stoppedAt).count();
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(Display().StepsLeft(), 0u);
        EXPECT_EQ(connectionsWhenShown, 0) << "the screen says that the message goes before the send starts";
        EXPECT_LT(realMs, 3000) << "the end in real time";
        EXPECT_LT(rt::NowMs() - stoppedAtMs, 3000u) << "the end on the test's clock";
        EXPECT_EQ(m_Boxes, std::vector<std::string>{});
        EXPECT_EQ(g_pMirvanApp, nullptr);
        EXPECT_NE(inst.Debug().find("SendMail smtp://127.0.0.1:" + std::to_string(server.Port()) +
                                    ": stopped by the program's end" +
                                    (sheetGoes ? " before the server confirmed the message\n" : "\n")),
                  std::string::npos)
            << inst.Debug();
        EXPECT_EQ(server.Mails().size(), sheetGoes ? 1u : 0u);
        ASSERT_TRUE(inst.Exists("DATA/FICHES/fiche1.xml"));
        const std::string sheet = inst.ReadFile("DATA/FICHES/fiche1.xml");
        EXPECT_NE(sheet.find("envoyee=\"0\""), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("marquee=\"1\""), std::string::npos) << "still to be sent: " << sheet;
        // The server may hold the sheet: the sheet keeps it for the next send.
        EXPECT_NE(sheet.find(sheetGoes ? "nonconfirmee=\"1\"" : "nonconfirmee=\"0\""), std::string::npos) << sheet;
        const std::string trace = inst.ReadFile("TRACES/TraceCourante.xml");
        EXPECT_NE(trace.find("<end c=\"0\"/>"), std::string::npos) << "the session trace ended";
        SetMailTrustedCertificates("");
    }

    // A key of the sending screen while the server holds the send as `silence` and `late` say:
    // F1 brings the form back with what was typed, F7 leaves for the start of the tree; no box,
    // the sheet stays unsent, and the program goes on.
    void KeyStopsTheSend(SmtpSink::Silence silence, bool late, UINT key) {
        SmtpSink server(inst.Root());
        server.SayNothing(silence);
        server.HoldReplies(late);
        SetMailTrustedCertificates(server.CertificateFile());
        ServerAt(server.Port());
        WriteAndSend();
        Display().WaitFor("the server reached", [&] { return server.Connections() >= 1; });
        if (late) AnswerLate(server, 20000, false);
        const bool sheetGoes = late || silence == SmtpSink::Silence::AfterTheData;
        if (sheetGoes) Display().WaitFor("the sheet at the server", [&] { return !server.Mails().empty(); });
        Press(key);
        std::string kept = "-";
        if (key == VK_F1) {
            WhenOnTop<TEvSaisieFicheQualite>([&](TEvSaisieFicheQualite& form) { kept = form.GetValeur(1); });
            Press(VK_F7);
        }
        PressWhenOnTop<TEvMemoTrace>(VK_F1);
        Display().Do("quit", [] { PostQuitMessage(0); });
        EXPECT_EQ(Run(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(kept, key == VK_F1 ? "Injection" : "-");
        EXPECT_EQ(m_Boxes, std::vector<std::string>{});
        EXPECT_NE(inst.Debug().find(std::string("stopped by the technician's key") +
                                    (sheetGoes ? " before the server confirmed the message\n" : "\n")),
                  std::string::npos)
            << inst.Debug();
        EXPECT_EQ(server.Mails().size(), sheetGoes ? 1u : 0u);
        const std::string sheet = inst.ReadFile("DATA/FICHES/fiche1.xml");
        EXPECT_NE(sheet.find("envoyee=\"0\""), std::string::npos) << sheet;
        EXPECT_NE(sheet.find(sheetGoes ? "nonconfirmee=\"1\"" : "nonconfirmee=\"0\""), std::string::npos) << sheet;
        SetMailTrustedCertificates("");
    }

    static bool QuestionShown() {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        return w && w->GetMessage().find("n'a pas été confirmé") != std::string::npos;
    }
    static bool FormShown() { return screen::TopWindowAs<TEvSaisieFicheQualite>() != nullptr; }
    // The sheet written and sent through `server`; on the screen that says it went, F1 then `key`
    // typed 20 ms apart.
    void SentThenF1And(SmtpSink& server, UINT key) {
        SetMailTrustedCertificates(server.CertificateFile());
        ServerAt(server.Port());
        WriteAndSend();
        Display().WaitFor("the sheet sent", [] { return SentShown(); });
        PressNow(VK_F1);
        Display().Idle(20);
        PressNow(key);
    }
    // The server takes the whole sheet and never confirms it; F1 stops the send: the form is back.
    void FormBackFromAnUnconfirmedSend(SmtpSink& server) {
        server.SayNothing(SmtpSink::Silence::AfterTheData);
        SetMailTrustedCertificates(server.CertificateFile());
        ServerAt(server.Port());
        WriteAndSend();
        Display().WaitFor("the sheet at the server", [&] { return !server.Mails().empty(); });
        PressNow(VK_F1);
        Display().WaitFor("the form back", [] { return FormShown(); });
    }
    // Six seconds on, the question whether to send again stands, and the server holds the sheet
    // once; then the program is left.
    void ExpectTheQuestionStandingAndTheSheetOnce(SmtpSink& server) {
        Display().Idle(6000);
        bool asked = false;
        Display().Do("what stands", [&] { asked = QuestionShown(); });
        EXPECT_EQ(LeaveAndQuit(), 0);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_TRUE(asked) << "the question stands";
        EXPECT_EQ(server.Connections(), 1);
        EXPECT_EQ(server.Mails().size(), 1u) << "the server holds the sheet once";
        SetMailTrustedCertificates("");
    }
    // Leaves the sheet's screen from the question or the form (F7), then the program.
    int LeaveAndQuit() {
        Press(VK_F7);
        PressWhenOnTop<TEvMemoTrace>(VK_F1);
        Display().Do("quit", [] { PostQuitMessage(0); });
        return Run();
    }

    // Writes a sheet and sends it: the box must tell `told`; the form comes back with what was
    // typed, and the sheet stays stored, unsent and marked to be sent.
    void SendTheSheet(const std::string& told, const std::function<void()>& duringTheSend = {}) {
        WriteAndSend();
        if (duringTheSend) duringTheSend();
        Display().WaitFor("a box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        std::string behind;
        Display().Do("the screen behind the box", [&behind] { behind = ScreenBehind(); });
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
        // Behind the box, the screen says what came of the send, not that it goes on.
        EXPECT_EQ(behind, told.substr(0, told.find(". ") + 1));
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
    ServerAt(port);
    SendTheSheet("La fiche qualité n'a pas été envoyée. Le serveur de messagerie 127.0.0.1:" + std::to_string(port) +
                 " ne répond pas.|");
}

TEST_F(QualitySheetMailTest, SigtermDuringTheSendEndsInOrderAndKeepsTheSheet) {
    StopTheSend(SmtpSink::Silence::FromTheStart, false, [] { std::raise(SIGTERM); });
}

TEST_F(QualitySheetMailTest, SigintDuringTheSendEndsInOrderAndKeepsTheSheet) {
    StopTheSend(SmtpSink::Silence::FromTheStart, false, [] { std::raise(SIGINT); });
}

// The display goes away during the send: the display backend stops the program as a hang-up.
TEST_F(QualitySheetMailTest, TheDisplayLostDuringTheSendEndsInOrderAndKeepsTheSheet) {
    StopTheSend(SmtpSink::Silence::FromTheStart, false, [] { rt::win::StopAsBySignal(SIGHUP); });
}

TEST_F(QualitySheetMailTest, SigtermWhileAServerThatGreetedHangsEndsInOrder) {
    StopTheSend(SmtpSink::Silence::AfterTheGreeting, false, [] { std::raise(SIGTERM); });
}

// The server has the whole sheet and holds its answer to it (libcurl waits for that answer inside
// its own calls): every stop still ends the program in order at once.
TEST_F(QualitySheetMailTest, SigtermWhileTheServerHoldsItsFinalReplyEndsInOrder) {
    StopTheSend(SmtpSink::Silence::AfterTheData, false, [] { std::raise(SIGTERM); });
}

TEST_F(QualitySheetMailTest, SigintWhileTheServerHoldsItsFinalReplyEndsInOrder) {
    StopTheSend(SmtpSink::Silence::AfterTheData, false, [] { std::raise(SIGINT); });
}

TEST_F(QualitySheetMailTest, TheDisplayLostWhileTheServerHoldsItsFinalReplyEndsInOrder) {
    StopTheSend(SmtpSink::Silence::AfterTheData, false, [] { rt::win::StopAsBySignal(SIGHUP); });
}

// A server late at every line (20 s of the test's clock before each reply), stopped while its
// final reply is late.
TEST_F(QualitySheetMailTest, SigtermWhileALateServerHoldsItsFinalReplyEndsInOrder) {
    StopTheSend(SmtpSink::Silence::None, true, [] { std::raise(SIGTERM); });
}

TEST_F(QualitySheetMailTest, SigintWhileALateServerHoldsItsFinalReplyEndsInOrder) {
    StopTheSend(SmtpSink::Silence::None, true, [] { std::raise(SIGINT); });
}

TEST_F(QualitySheetMailTest, TheDisplayLostWhileALateServerHoldsItsFinalReplyEndsInOrder) {
    StopTheSend(SmtpSink::Silence::None, true, [] { rt::win::StopAsBySignal(SIGHUP); });
}

// The server has the sheet and never confirms it: once it said nothing for the time the send
// allows, the technician reads that it may have the sheet and what sending it again may do; the
// form comes back and the sheet stays to be sent.
TEST_F(QualitySheetMailTest, AServerThatNeverConfirmsTheSheetIsToldAsMaybeHoldingIt) {
    SmtpSink server(inst.Root());
    server.SayNothing(SmtpSink::Silence::AfterTheData);
    SetMailTrustedCertificates(server.CertificateFile());
    ServerAt(server.Port());
    SendTheSheet("L'envoi de la fiche qualité n'est pas confirmé. Le serveur de messagerie 127.0.0.1:" +
                     std::to_string(server.Port()) +
                     " n'a pas confirmé avoir reçu le message ; il a pu le recevoir. La fiche reste à envoyer : un "
                     "nouvel envoi peut la faire arriver deux fois.|",
                 [&] {
                     Display().WaitFor("the sheet at the server", [&] { return !server.Mails().empty(); });
                     Display().Do("the server's silence", [] { rt::AdvanceClock(kMailSilenceMs); });
                 });
    EXPECT_EQ(server.Mails().size(), 1u);
    EXPECT_NE(inst.ReadFile("DATA/FICHES/fiche1.xml").find("nonconfirmee=\"1\""), std::string::npos);
    SetMailTrustedCertificates("");
}

// A server that took the connection and answered every line, silent at one: the technician reads
// at which step it fell silent, not that it does not answer.
TEST_F(QualitySheetMailTest, AServerFallenSilentAtTheRecipientIsToldSo) {
    SmtpSink server(inst.Root());
    server.FallSilentAt("RCPT");
    SetMailTrustedCertificates(server.CertificateFile());
    ServerAt(server.Port());
    SendTheSheet("La fiche qualité n'a pas été envoyée. Le serveur de messagerie 127.0.0.1:" +
                     std::to_string(server.Port()) + " a cessé de répondre à l'étape RCPT.|",
                 [&] {
                     Display().WaitFor("the server silent", [&] { return server.Holding(); });
                     Display().Idle(200);
                     Display().Do("the server's silence", [] { rt::AdvanceClock(kMailSilenceMs); });
                 });
    EXPECT_TRUE(server.Mails().empty());
    SetMailTrustedCertificates("");
}

// A server late at every line, each time a little less than the send allows: the whole dialogue
// lasts far longer than that, and the sheet is sent.
TEST_F(QualitySheetMailTest, AServerLateAtEveryLineTakesTheSheet) {
    SmtpSink server(inst.Root());
    server.HoldReplies(true);
    SetMailTrustedCertificates(server.CertificateFile());
    ServerAt(server.Port());
    WriteAndSend();
    uint64_t startMs = 0;
    Display().Do("the send's start", [&] { startMs = rt::NowMs(); });
    AnswerLate(server, kMailSilenceMs - 5000, true);
    uint64_t sentMs = 0;
    Display().Do("sent", [&] { sentMs = rt::NowMs(); });
    Press(VK_F7);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(m_Boxes, std::vector<std::string>{});
    EXPECT_GE(server.RepliesGiven(), 8);
    EXPECT_GT(sentMs - startMs, 5 * kMailSilenceMs) << "the whole send lasted far longer than one silence";
    ASSERT_EQ(server.Mails().size(), 1u);
    const std::string sheet = inst.ReadFile("DATA/FICHES/fiche1.xml");
    EXPECT_NE(sheet.find("envoyee=\"1\""), std::string::npos) << sheet;
    SetMailTrustedCertificates("");
}

// F1 on the sending screen stops the send: the form comes back with what was typed, no box, and
// the sheet stays unsent; the program goes on.
TEST_F(QualitySheetMailTest, F1StopsTheSendAndTheFormComesBack) {
    KeyStopsTheSend(SmtpSink::Silence::FromTheStart, false, VK_F1);
}

// The keys act as the screen says also while the server holds its answer to the whole sheet
// (libcurl waits for that answer inside its own calls), or while a late server is late with it.
TEST_F(QualitySheetMailTest, F1StopsTheSendWhileTheServerHoldsItsFinalReply) {
    KeyStopsTheSend(SmtpSink::Silence::AfterTheData, false, VK_F1);
}

TEST_F(QualitySheetMailTest, F7StopsTheSendWhileTheServerHoldsItsFinalReply) {
    KeyStopsTheSend(SmtpSink::Silence::AfterTheData, false, VK_F7);
}

TEST_F(QualitySheetMailTest, F1StopsTheSendWhileALateServerHoldsItsFinalReply) {
    KeyStopsTheSend(SmtpSink::Silence::None, true, VK_F1);
}

TEST_F(QualitySheetMailTest, F7StopsTheSendWhileALateServerHoldsItsFinalReply) {
    KeyStopsTheSend(SmtpSink::Silence::None, true, VK_F7);
}

// Enter typed twice while the sheet goes to a server that refuses it: the keys typed during the send
// go nowhere. The failure box stays until a key typed once it shows, the form comes back, and the
// sheet went once.
TEST_F(QualitySheetMailTest, KeysTypedDuringTheSendAnswerNeitherTheBoxNorTheForm) {
    SmtpSink server(inst.Root());
    server.Refuse(true);
    SetMailTrustedCertificates(server.CertificateFile());
    ServerAt(server.Port());
    WriteAndSend();
    Display().WaitFor("the server reached", [&] { return server.Connections() >= 1; });
    Press(VK_RETURN);
    Press(VK_RETURN);
    bool boxWaited = false;
    Display().WaitFor("the failure box", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    Display().Idle(3000);
    Display().Do("the box still there", [&] { boxWaited = screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
    AnswerBox(VK_RETURN);
    std::string kept;
    WhenOnTop<TEvSaisieFicheQualite>([&](TEvSaisieFicheQualite& form) { kept = form.GetValeur(1); });
    Press(VK_F7);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(boxWaited) << "the box waited for a key typed once it showed";
    EXPECT_EQ(kept, "Injection");
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].rfind("La fiche qualité n'a pas été envoyée.", 0), 0u) << m_Boxes[0];
    EXPECT_EQ(server.Connections(), 1) << "the sheet went once";
    EXPECT_EQ(server.Mails().size(), 1u);
    SetMailTrustedCertificates("");
}

// The program was stopped (SIGTERM) once the server had the whole sheet and before it confirmed
// it. At the next start, a new sheet's send carries that sheet again: the technician is told that
// its earlier send was not confirmed and chooses; Enter sends both, and both are sent.
TEST_F(QualitySheetMailTest, ASheetTheServerMayHoldIsToldAtTheNextStartsSend) {
    SmtpSink server(inst.Root());
    server.SayNothing(SmtpSink::Silence::AfterTheData);
    SetMailTrustedCertificates(server.CertificateFile());
    ServerAt(server.Port());
    StopSignalHandlers signals;
    WriteAndSend();
    Display().WaitFor("the sheet at the server", [&] { return !server.Mails().empty(); });
    Display().Do("the stop", [] { std::raise(SIGTERM); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_NE(inst.ReadFile("DATA/FICHES/fiche1.xml").find("nonconfirmee=\"1\""), std::string::npos);

    server.SayNothing(SmtpSink::Silence::None);
    WriteAndSend();
    std::string question;
    Display().WaitFor("the question", [&question] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        if (w && w->GetMessage().find("n'a pas été confirmé") != std::string::npos) question = w->GetMessage();
        return !question.empty();
    });
    Press(VK_RETURN);
    std::string confirmation;
    Display().WaitFor("the sheets sent", [&confirmation] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        if (w && w->GetMessage().find("envoyée") != std::string::npos) confirmation = w->GetMessage();
        return !confirmation.empty();
    });
    Press(VK_F7);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(question,
              "L'envoi précédent de la fiche qualité n'a pas été confirmé par le serveur de messagerie, qui a "
              "pu la recevoir.\nEntrée : envoyer à nouveau la fiche, qui peut alors arriver deux fois.");
    EXPECT_EQ(m_Boxes, std::vector<std::string>{});
    EXPECT_EQ(confirmation, "Les 2 fiches qualité ont été envoyées.") << "the confirmation says how many went";
    ASSERT_EQ(server.Mails().size(), 2u);
    EXPECT_NE(server.Mails()[1].data.find("fiche1.xml"), std::string::npos);
    EXPECT_NE(server.Mails()[1].data.find("fiche2.xml"), std::string::npos);
    for (const char* file : {"DATA/FICHES/fiche1.xml", "DATA/FICHES/fiche2.xml"}) {
        const std::string sheet = inst.ReadFile(file);
        EXPECT_NE(sheet.find("envoyee=\"1\""), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("nonconfirmee=\"0\""), std::string::npos) << sheet;
    }
    SetMailTrustedCertificates("");
}

// F1 stopped the send once the server had the whole sheet: the form comes back, and sending it
// again asks first. F1 there goes back to the form, nothing sent; Enter sends it.
TEST_F(QualitySheetMailTest, SendingAgainASheetTheServerMayHoldAsksFirst) {
    SmtpSink server(inst.Root());
    server.SayNothing(SmtpSink::Silence::AfterTheData);
    SetMailTrustedCertificates(server.CertificateFile());
    ServerAt(server.Port());
    WriteAndSend();
    Display().WaitFor("the sheet at the server", [&] { return !server.Mails().empty(); });
    Press(VK_F1);
    auto asked = [] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        return w && w->GetMessage().find("n'a pas été confirmé") != std::string::npos;
    };
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_RETURN);
    Display().WaitFor("the question", asked);
    Display().Do("the server answers from now on", [&] { server.SayNothing(SmtpSink::Silence::None); });
    Press(VK_F1);
    int connectionsBack = -1;
    WhenOnTop<TEvSaisieFicheQualite>([&](TEvSaisieFicheQualite&) { connectionsBack = server.Connections(); });
    Press(VK_RETURN);
    Display().WaitFor("the question again", asked);
    Press(VK_RETURN);
    Display().WaitFor("the sheet sent", [] { return SentShown(); });
    Press(VK_F7);
    PressWhenOnTop<TEvMemoTrace>(VK_F1);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(connectionsBack, 1) << "F1 on the question sends nothing";
    EXPECT_EQ(m_Boxes, std::vector<std::string>{});
    EXPECT_EQ(server.Mails().size(), 2u);
    const std::string sheet = inst.ReadFile("DATA/FICHES/fiche1.xml");
    EXPECT_NE(sheet.find("envoyee=\"1\""), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("nonconfirmee=\"0\""), std::string::npos) << sheet;
    SetMailTrustedCertificates("");
}

// The server took the whole sheet and never confirms it. F1, Enter, Enter in one burst: F1 stops
// the send and the form comes back; the first Enter asks whether to send again (the server may
// hold the sheet), and the second, typed 20 ms later, answers nothing: six seconds on, the
// question stands and the server holds the sheet once.
TEST_F(QualitySheetMailTest, F1EnterEnterInOneBurstLeaveTheQuestionStandingAndTheSheetSentOnce) {
    SmtpSink server(inst.Root());
    FormBackFromAnUnconfirmedSend(server);
    PressNow(VK_RETURN);
    Display().Idle(20);
    PressNow(VK_RETURN);
    ExpectTheQuestionStandingAndTheSheetOnce(server);
}

// A loaded machine: the server took the whole sheet and never confirms it; F1 stops the send and
// the form comes back; Enter Enter typed at the form 20 ms apart reach the program late, in one
// batch. The first asks whether to send again; the second, typed before that question was drawn,
// answers nothing: the question stands and the server holds the sheet once.
TEST_F(QualitySheetMailTest, EnterEnterTakenLateInOneBatchLeaveTheQuestionStandingAndTheSheetSentOnce) {
    SmtpSink server(inst.Root());
    FormBackFromAnUnconfirmedSend(server);
    const auto typed = Display().NoteTime();
    Display().Idle(100); // the program took nothing meanwhile
    Display().LateKeys({{VK_RETURN, 0}, {VK_RETURN, 20}}, typed);
    ExpectTheQuestionStandingAndTheSheetOnce(server);
}

// The sheet went, and the screen says so. F1 then Enter typed 20 ms apart: F1 brings the form back,
// filled, and its Enter asks first whether to send again the sheet that went, naming it; the
// question takes no key of the burst (F3, its yes, 20 ms later). A second later the question stands; F4, read, stays on
// the form. The server holds the sheet once, and the sheet is still the one sent.
TEST_F(QualitySheetMailTest, F1ThenEnterOnTheSentScreenSendNothingAgain) {
    SmtpSink server(inst.Root());
    SentThenF1And(server, VK_RETURN);
    Display().Idle(20);
    PressNow(VK_F3); // the question's yes, in the same burst
    Display().Idle(1000);
    AnswerBox(VK_F4);
    bool formAgain = false;
    Display().Do("what stands after", [&] { formAgain = FormShown(); });
    EXPECT_EQ(LeaveAndQuit(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(formAgain);
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"La fiche qualité n° 1 a déjà été envoyée : l'envoyer à nouveau ?|"});
    EXPECT_EQ(server.Connections(), 1) << "nothing more was sent";
    EXPECT_EQ(server.Mails().size(), 1u);
    const std::string sheet = inst.ReadFile("DATA/FICHES/fiche1.xml");
    EXPECT_NE(sheet.find("envoyee=\"1\""), std::string::npos) << "still sent: " << sheet;
    SetMailTrustedCertificates("");
}

// The sheet went, and the screen says so. F1 then F2 typed 20 ms apart: F1 brings the sent sheet's
// form back, and its F2 stores it unchanged, so the step's list of stored sheets follows with the
// sheet still sent. Enter there opens it, F2 on the form stores it again, unchanged: it is still
// the sheet sent, its file says so, and nothing more went.
TEST_F(QualitySheetMailTest, F1ThenF2OnTheSentScreenKeepTheSheetSent) {
    SmtpSink server(inst.Root());
    SentThenF1And(server, VK_F2);
    std::vector<std::string> said;
    auto look = [this, &said] {
        Display().WaitFor("the stored sheets", [] { return screen::TopWindowAs<TEvMemoFicheQualite>() != nullptr; });
        Display().Do("the list and the sheet's file", [this, &said] {
            const std::string sheet = inst.ReadFile("DATA/FICHES/fiche1.xml");
            said.push_back(screen::TopWindowAs<TEvMemoFicheQualite>()->GetLabel(0) + " " +
                           (sheet.find("envoyee=\"1\"") != std::string::npos ? "sent" : "unsent"));
        });
    };
    look();
    Press(VK_RETURN);
    PressWhenOnTop<TEvSaisieFicheQualite>(VK_F2);
    look();
    Press(VK_F1);
    SeeAndPress("Le client et la langue de la trace sont enregistrés", VK_RETURN);
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_EQ(said, (std::vector<std::string>{"Envoyée sent", "Envoyée sent"}));
    EXPECT_EQ(server.Connections(), 1) << "nothing more was sent";
    SetMailTrustedCertificates("");
}

// A second key typed 20 or 250 ms after the one that brought a screen whose key sends: the question
// whether to send again a sheet the server may hold, the form back after a refusal box (its Enter
// sends at once), the form back after F1 stopped a send (the server silent at RCPT). The key answers
// nothing: a second later the screen stands and nothing more was sent.
enum class Setting { QuestionAfterF1, FormAfterRefusal, FormAfterF1AtRcpt };
struct BurstCase {
    Setting setting;
    uint64_t gapMs;
};

class QualitySheetBurstTest : public QualitySheetMailTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(QualitySheetBurstTest, AKeyTypedWithTheOneBeforeNeitherSendsNorAnswersTheQuestion) {
    const BurstCase& c = GetParam();
    SmtpSink server(inst.Root());
    if (c.setting == Setting::QuestionAfterF1) server.SayNothing(SmtpSink::Silence::AfterTheData);
    if (c.setting == Setting::FormAfterRefusal) server.Refuse(true);
    if (c.setting == Setting::FormAfterF1AtRcpt) server.FallSilentAt("RCPT");
    SetMailTrustedCertificates(server.CertificateFile());
    ServerAt(server.Port());
    WriteAndSend();
    switch (c.setting) {
    case Setting::QuestionAfterF1:
        Display().WaitFor("the sheet at the server", [&] { return !server.Mails().empty(); });
        Press(VK_F1);
        Display().WaitFor("the form back", [] { return FormShown(); });
        PressNow(VK_RETURN); // asks
        break;
    case Setting::FormAfterRefusal:
        Display().WaitFor("the refusal", [] { return screen::TopWindowAs<TT2KBoxWindow>() != nullptr; });
        PressNow(VK_RETURN); // the box answered: the form comes back
        break;
    case Setting::FormAfterF1AtRcpt:
        Display().WaitFor("the server silent", [&] { return server.Holding(); });
        PressNow(VK_F1);
        Display().WaitFor("the form back", [] { return FormShown(); });
        break;
    }
    Display().Idle(c.gapMs);
    PressNow(VK_RETURN);
    Display().Idle(1000);
    bool standing = false;
    Display().Do("what stands",
                 [&] { standing = c.setting == Setting::QuestionAfterF1 ? QuestionShown() : FormShown(); });
    EXPECT_EQ(LeaveAndQuit(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    EXPECT_TRUE(standing);
    EXPECT_EQ(server.Connections(), 1) << "nothing more was sent";
    SetMailTrustedCertificates("");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, QualitySheetBurstTest,
    ::testing::Values(BurstCase{Setting::QuestionAfterF1, 20}, BurstCase{Setting::QuestionAfterF1, 250},
                      BurstCase{Setting::FormAfterRefusal, 20}, BurstCase{Setting::FormAfterRefusal, 250},
                      BurstCase{Setting::FormAfterF1AtRcpt, 20}, BurstCase{Setting::FormAfterF1AtRcpt, 250}));

// The sheet goes from the workshop's address of the setup ("ExpediteurMail="), in the envelope
// and in the header: its name, written in the setup in Windows-1252, its plain words as they stand
// and the others in encoded words that read back as the name. Without an address (and an account whose login is none), nothing goes: the
// technician reads why and which setting to fill, and the sheet stays to be sent.
TEST_F(QualitySheetMailTest, TheSheetGoesFromTheSetupsAddress) {
    SmtpSink server(inst.Root());
    SetMailTrustedCertificates(server.CertificateFile());
    ServerAt(server.Port());
    SenderInSetup("Atelier Müller <atelier@example.com>");
    WriteAndSend();
    Display().WaitFor("the sheet sent", [] { return SentShown(); });
    EXPECT_EQ(LeaveAndQuit(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const SmtpSink::Mail& mail = mails[0];
    EXPECT_EQ(mail.from, "<atelier@example.com>");
    std::smatch from;
    ASSERT_TRUE(std::regex_search(
        mail.data, from, std::regex(R"(\nFrom: Atelier =\?UTF-8\?B\?([A-Za-z0-9+/=]+)\?= <atelier@example\.com>\r?\n)")))
        << mail.data;
    EXPECT_EQ(Base64Decode(from.str(1)), rt::Cp1252ToUtf8("Müller"));
    SetMailTrustedCertificates("");
}

// A setup kept in Windows-1252 whose sender's line an editor saved in UTF-8: the name goes as
// written, in any script, the file's other lines read as they were saved.
TEST_F(QualitySheetMailTest, ASendersLineSavedInUtf8InAWindows1252SetupGoesAsWritten) {
    SmtpSink server(inst.Root());
    SetMailTrustedCertificates(server.CertificateFile());
    ServerAt(server.Port());
    SenderInSetup("\xC5\x81ukasz Wi\xC5\x9Bniewski <atelier@example.com>\r\nAtelier=Garage M\xFCller");
    WriteAndSend();
    Display().WaitFor("the sheet sent", [] { return SentShown(); });
    EXPECT_EQ(LeaveAndQuit(), 0);
    EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    std::smatch from;
    ASSERT_TRUE(std::regex_search(mails[0].data, from,
                                  std::regex(R"(\nFrom: =\?UTF-8\?B\?([A-Za-z0-9+/=]+)\?= <atelier@example\.com>\r?\n)")))
        << mails[0].data;
    EXPECT_EQ(Base64Decode(from.str(1)), "\xC5\x81ukasz Wi\xC5\x9Bniewski");
    SetMailTrustedCertificates("");
}

// A sender's address refused shows as the technician wrote it, in any script: its letters outside
// Windows-1252 reach the display whole, not as '?'.
TEST_F(QualitySheetMailTest, ARefusedSendersAddressShowsAsWritten) {
    SmtpSink server(inst.Root());
    SetMailTrustedCertificates(server.CertificateFile());
    ServerAt(server.Port());
    const std::string written = "\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0 \xCE\xA9 atelier@example.com";
    SenderInSetup(written);
    const std::string shown = rt::Utf8ToCp1252Kept(written);
    ASSERT_EQ(rt::Cp1252ToUtf8(shown), written);
    SendTheSheet("La fiche qualité n'a pas été envoyée. L'adresse de l'expéditeur " + shown +
                 " n'est pas valide : corrigez-la par ExpediteurMail= dans setup.ini.|");
    EXPECT_EQ(server.Connections(), 0) << "nothing was sent from an address refused";
    SetMailTrustedCertificates("");
}

TEST_F(QualitySheetMailTest, WithoutASendersAddressNothingGoesAndTheTechnicianReadsWhy) {
    SmtpSink server(inst.Root());
    SetMailTrustedCertificates(server.CertificateFile());
    ServerAt(server.Port());
    SenderInSetup("");
    SendTheSheet("La fiche qualité n'a pas été envoyée. Aucune adresse d'expéditeur n'est configurée : indiquez-la "
                 "par ExpediteurMail= dans setup.ini.|");
    EXPECT_EQ(server.Connections(), 0) << "nothing was sent without a sender";
    SetMailTrustedCertificates("");
}

} // namespace
