// The e-mail sender: TLS required and the server's certificate checked, the account given to
// the server, texts and attachments as the reader gets them, and refusals told.
#include "remote/mail.h"
#include "runtime/clock.h"
#include "support/installation.h"
#include "support/smtp_sink.h"

#include <gtest/gtest.h>

namespace {

class MailTest : public InstallationTest {
protected:
    void TearDown() override { SetMailTrustedCertificates(""); }
    MailAccount Account() const {
        MailAccount a;
        a.server = "127.0.0.1:" + std::to_string(sink.Port());
        a.login = "atelier@garage.test";
        a.password = "s3cret";
        return a;
    }
    static MailMessage Message() {
        MailMessage m;
        m.to = {"qualite@constructeur.test"};
        m.subject = "Fiche qualité";
        m.body = "Véhicule immobilisé";
        m.attachments.push_back({"fiche1.xml", "<fichequalite/>", "application/xml"});
        return m;
    }
    SmtpSink sink{inst.Root()};
};

// The sender comes from the setup; a setup written for an earlier version, which gave it under the
// quality sheets' own key, keeps its sender.
TEST_F(MailTest, TheSenderIsTheSetupsOneKeyOrTheEarlierOne) {
    const struct {
        const char* setup;
        const char* from;
    } cases[] = {
        {"ExpediteurMail=Atelier Nord <nord@garage.test>\n", "Atelier Nord <nord@garage.test>"},
        {"ExpediteurFicheQualite=sud@garage.test\n", "sud@garage.test"},
        {"ExpediteurMail=nord@garage.test\nExpediteurFicheQualite=sud@garage.test\n", "nord@garage.test"},
        {"", ""},
    };
    for (const auto& c : cases) {
        inst.WriteSetup(std::string("PathPreservedFiles=PRESERVE\\\n") + c.setup);
        EXPECT_EQ(LoadMailAccount().from, c.from) << c.setup;
    }
}

TEST_F(MailTest, AMailGoesOverTlsWithTheAccountAndItsAttachment) {
    SetMailTrustedCertificates(sink.CertificateFile());
    std::string error;
    ASSERT_EQ(SendMail(Account(), Message(), error), 0) << error;
    const auto mails = sink.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const SmtpSink::Mail& m = mails[0];
    EXPECT_TRUE(m.overTls);
    EXPECT_EQ(m.auth, std::string("\0atelier@garage.test\0s3cret", 27));
    EXPECT_EQ(m.from, "<atelier@garage.test>");
    ASSERT_EQ(m.to.size(), 1u);
    EXPECT_EQ(m.to[0], "<qualite@constructeur.test>");
    EXPECT_NE(m.data.find("Subject: =?UTF-8?B?"), std::string::npos) << m.data;
    EXPECT_NE(m.data.find("V=C3=A9hicule immobilis=C3=A9"), std::string::npos) << m.data;
    EXPECT_NE(m.data.find("filename=\"fiche1.xml\""), std::string::npos) << m.data;
}

TEST_F(MailTest, AnAttachmentNameStaysInItsHeader) {
    SetMailTrustedCertificates(sink.CertificateFile());
    MailMessage message = Message();
    message.attachments[0].name = "fiche1\r\nX-Injected: 1\r\n\r\nbody\t.xml";
    message.attachments[0].type = "application/xml\r\nX-Type: 2";
    std::string error;
    ASSERT_EQ(SendMail(Account(), message, error), 0) << error;
    const auto mails = sink.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const std::string& data = mails[0].data;
    EXPECT_NE(data.find("filename=\"fiche1X-Injected: 1body.xml\""), std::string::npos) << data;
    EXPECT_EQ(data.find("\nX-Injected"), std::string::npos) << data;
    EXPECT_EQ(data.find("\nX-Type"), std::string::npos) << data;
}

TEST_F(MailTest, FailuresAreToldAndNothingGoesOutInClear) {
    struct Case {
        const char* what;
        bool trusted;
        bool refuse;
        std::string server;
        std::vector<std::string> to;
    } cases[] = {
        {"unknown certificate", false, false, "", {"a@b.test"}},
        {"mail refused", true, true, "", {"a@b.test"}},
        {"no server", true, false, "-", {"a@b.test"}},
        {"no recipient", true, false, "", {}},
        {"a recipient with a line break", true, false, "", {"a@b.test\r\nBcc: c@d.test"}},
    };
    for (const Case& c : cases) {
        SetMailTrustedCertificates(c.trusted ? sink.CertificateFile() : inst.Root() + "/none.pem");
        sink.Refuse(c.refuse);
        MailAccount account = Account();
        if (c.server == "-") account.server.clear();
        MailMessage message = Message();
        message.to = c.to;
        std::string error;
        EXPECT_NE(SendMail(account, message, error), 0) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Only the refused mail reached the data stage, and over TLS.
    const auto mails = sink.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].overTls);
}

// A message goes only from one plain address: the sender given (plain or with a name), else the
// login when it is an address. Without one, or with one given that is no address, nothing reaches
// the server and the technician reads why, and which setting gives the sender.
TEST_F(MailTest, TheSenderIsOneAddressOrNothingGoes) {
    SetMailTrustedCertificates(sink.CertificateFile());
    struct Case {
        std::string login;
        std::string from;
        int code;
        std::string envelope; // the server's MAIL FROM, or the text told
    } cases[] = {
        {"atelier@garage.test", "", 0, "<atelier@garage.test>"},
        {"demo", "Atelier Nord <nord@garage.test>", 0, "<nord@garage.test>"},
        {"", "", 2, "Aucune adresse d'expéditeur n'est configurée : indiquez-la par ExpediteurMail= dans setup.ini"},
        {"demo", "", 2,
         "Aucune adresse d'expéditeur n'est configurée : indiquez-la par ExpediteurMail= dans setup.ini"},
        {"atelier@garage.test", "a@b.test>, c@d.test", 2,
         "L'adresse de l'expéditeur a@b.test>, c@d.test n'est pas valide : corrigez-la par ExpediteurMail= dans "
         "setup.ini"},
        {"atelier@garage.test", "a*b", 2,
         "L'adresse de l'expéditeur a*b n'est pas valide : corrigez-la par ExpediteurMail= dans setup.ini"},
        {"atelier@garage.test", "Atelier Nord <nord@garage.test> x", 2,
         "L'adresse de l'expéditeur Atelier Nord <nord@garage.test> x n'est pas valide : corrigez-la par "
         "ExpediteurMail= dans setup.ini"},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        MailAccount account = Account();
        account.login = c.login;
        account.from = c.from;
        std::string error;
        MailFailure failure = MailFailure::None;
        EXPECT_EQ(SendMail(account, Message(), error, nullptr, &failure), c.code) << c.from << " " << error;
        if (c.code == 0) {
            const auto mails = sink.Mails();
            ASSERT_EQ(mails.size(), ++sent);
            EXPECT_EQ(mails.back().from, c.envelope);
        } else {
            EXPECT_EQ(error, c.envelope);
        }
    }
    EXPECT_EQ(sink.Connections(), 2) << "nothing reached the server without a sender";
}

TEST_F(MailTest, AHeaderTextCannotAddHeaders) {
    SetMailTrustedCertificates(sink.CertificateFile());
    MailMessage message = Message();
    message.subject = "Fiche\r\nBcc: espion@ailleurs.test";
    std::string error;
    ASSERT_EQ(SendMail(Account(), message, error), 0) << error;
    const auto mails = sink.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].data.find("\nBcc:"), std::string::npos) << mails[0].data;
}

// The account written in the server's address, its login holding a raw "@": the server gets the
// account, and no piece of the password reaches the debug stream.
TEST_F(MailTest, AnAccountInTheServerAddressStaysOutOfTheDebugStream) {
    SetMailTrustedCertificates(sink.CertificateFile());
    const std::string password = "Mot2Passe-secret";
    MailAccount account;
    account.server = "smtp://atelier@garage.test:" + password + "@127.0.0.1:" + std::to_string(sink.Port());
    std::string error;
    ASSERT_EQ(SendMail(account, Message(), error), 0) << error;
    const auto mails = sink.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].auth, std::string("\0atelier@garage.test\0", 21) + password);
    EXPECT_EQ(mails[0].from, "<atelier@garage.test>");
    const std::string debug = inst.Debug();
    EXPECT_NE(debug.find("SendMail smtp://127.0.0.1:" + std::to_string(sink.Port())), std::string::npos) << debug;
    for (size_t i = 0; i + 5 <= password.size(); ++i)
        EXPECT_EQ(debug.find(password.substr(i, 5)), std::string::npos) << password.substr(i, 5) << "\n" << debug;
}

// A server that answers every line up to a step of the dialogue and then says nothing: once its
// silence lasted what the send allows, the technician reads at which step it fell silent.
TEST_F(MailTest, AServerFallenSilentIsToldWithTheStepItFellSilentAt) {
    SetMailTrustedCertificates(sink.CertificateFile());
    const std::string server = "127.0.0.1:" + std::to_string(sink.Port());
    struct Case {
        SmtpSink::Silence silence;
        const char* at;
        std::string step;
    } cases[] = {
        {SmtpSink::Silence::FromTheStart, "", "de l'accueil"},
        {SmtpSink::Silence::AfterTheGreeting, "", "EHLO"},
        {SmtpSink::Silence::None, "STARTTLS", "STARTTLS"},
        {SmtpSink::Silence::None, "AUTH", "AUTH"},
        {SmtpSink::Silence::None, "MAIL", "MAIL"},
        {SmtpSink::Silence::None, "RCPT", "RCPT"},
        {SmtpSink::Silence::None, "DATA", "DATA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        sink.SayNothing(c.silence);
        sink.FallSilentAt(c.at);
        // Once the server holds its reply (and the send saw what it sent last), its silence lasts
        // what the send allows.
        inst.Display().WaitFor("the server silent", [this] { return sink.Holding(); });
        inst.Display().Idle(200);
        inst.Display().Do("the silence", [] { rt::AdvanceClock(kMailSilenceMs); });
        std::string error;
        int transfer = 0;
        MailFailure failure = MailFailure::None;
        EXPECT_GE(SendMail(Account(), Message(), error, &transfer, &failure), 10);
        EXPECT_EQ(failure, MailFailure::Silent);
        EXPECT_EQ(error, "Le serveur de messagerie " + server + " a cessé de répondre à l'étape " + c.step);
        EXPECT_EQ(inst.Display().StepsLeft(), 0u);
    }
    EXPECT_TRUE(sink.Mails().empty());
}

} // namespace
