// The e-mail sender against an SMTP server that is not ours: the distribution's aiosmtpd, started
// on a loopback port of its own (tests/scripts/smtp_server.sh) with STARTTLS, a self-signed
// certificate made for the run, and one account. What the server received (its headers, folded
// and dated) and what the technician is told of each failure.
#include "remote/mail.h"
#include "runtime/clock.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "support/installation.h"
#include "support/smtp_sink.h"
#include "support/stop_signal.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

constexpr const char* kLogin = "atelier@garage.test";
constexpr const char* kPassword = "Mot2Passe-secret";

// Runs a command; its standard output, and whether it ended with 0.
bool RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        output += buffer.data();
    return ::pclose(pipe) == 0;
}

std::string Script() { return "bash '" + std::string(RZ_SOURCE_DIR) + "/tests/scripts/smtp_server.sh'"; }

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A mail as the server kept it: its envelope, and its header lines as received (folded lines
// kept as they came) up to the first empty line.
struct Kept {
    std::string envelope;
    std::vector<std::string> headerLines;
    // The value of a header, its folded lines joined ("" when missing).
    std::string Header(const std::string& name) const {
        std::string value;
        bool in = false;
        for (const std::string& line : headerLines) {
            if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
                if (in) value += line;
                continue;
            }
            in = line.rfind(name + ":", 0) == 0;
            if (in) value = line.substr(name.size() + 1);
        }
        return value;
    }
};

class MailServerTest : public InstallationTest {
protected:
    void SetUp() override {
        m_sFolder = inst.Root() + "/smtp";
        std::string port;
        ASSERT_TRUE(RunCommand(Script() + " start '" + m_sFolder + "' '" + kLogin + "' '" + kPassword + "' " +
                                   std::to_string(::getpid()),
                               port))
            << "the SMTP server did not start (see the lines above)";
        m_bStarted = true;
        m_iPort = std::stoi(port);
        SetMailTrustedCertificates(m_sFolder + "/certificate.pem");
    }
    void TearDown() override {
        SetMailTrustedCertificates("");
        if (m_bStarted) StopServer();
    }
    void StopServer() {
        std::string output;
        EXPECT_TRUE(RunCommand(Script() + " stop '" + m_sFolder + "'", output));
        m_bStarted = false;
    }
    MailAccount Account() const {
        MailAccount a;
        a.server = "127.0.0.1:" + std::to_string(m_iPort);
        a.login = kLogin;
        a.password = kPassword;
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
    // The mails the server took, in order.
    std::vector<Kept> Mails() const {
        std::vector<Kept> mails;
        for (int n = 1; std::filesystem::exists(m_sFolder + "/mail-" + std::to_string(n) + ".txt"); ++n) {
            const std::string text = ReadAll(m_sFolder + "/mail-" + std::to_string(n) + ".txt");
            const size_t cut = text.find("\n\n");
            Kept kept;
            kept.envelope = text.substr(0, cut);
            std::string data = text.substr(cut + 2);
            size_t start = 0;
            for (;;) {
                const size_t end = data.find("\r\n", start);
                if (end == std::string::npos || end == start) break;
                kept.headerLines.push_back(data.substr(start, end - start));
                start = end + 2;
            }
            mails.push_back(std::move(kept));
        }
        return mails;
    }
    std::string ServerName() const { return "127.0.0.1:" + std::to_string(m_iPort); }

    std::string m_sFolder;
    int m_iPort = 0;
    bool m_bStarted = false;
};

TEST_F(MailServerTest, TheServerTakesTheMailOverTlsDatedIdentifiedAndFolded) {
    // 16 December 2026, 02:30:05 UTC (the tests run in UTC).
    rt::SetVirtualWallTime(1797388205);
    const std::string accented = "Fiche qualité : ralenti instable, à-coups à l'accélération. ";
    std::string longAccented;
    while (longAccented.size() < 600)
        longAccented += accented;
    const std::string longPlain = "Fiche " + std::string(200, 'X') + " " + std::string(1100, 'y');
    struct Case {
        const char* what;
        std::string subject;
    } cases[] = {{"a short subject", "Fiche qualité"},
                 {"a long accented subject", longAccented},
                 {"a subject of words past a line", longPlain}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailMessage message = Message();
        message.subject = c.subject;
        message.cc = {"copie@constructeur.test"};
        std::string error;
        ASSERT_EQ(SendMail(Account(), message, error), 0) << rt::Cp1252ToUtf8(error);
    }
    const auto mails = Mails();
    ASSERT_EQ(mails.size(), 3u);
    std::set<std::string> ids;
    for (size_t i = 0; i < mails.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Kept& m = mails[i];
        EXPECT_EQ(m.envelope, "tls: yes\nlogin: atelier@garage.test\nfrom: atelier@garage.test\n"
                              "to: qualite@constructeur.test\nto: copie@constructeur.test");
        EXPECT_EQ(m.Header("Date"), " Wed, 16 Dec 2026 02:30:05 +0000");
        const std::string id = m.Header("Message-ID");
        EXPECT_TRUE(std::regex_match(id, std::regex(R"( <[^<>@ ]+@garage\.test>)"))) << id;
        ids.insert(id);
        EXPECT_EQ(m.Header("From"), " atelier@garage.test");
        EXPECT_EQ(m.Header("To"), " qualite@constructeur.test");
        EXPECT_EQ(m.Header("Cc"), " copie@constructeur.test");
        // Every line within the limits, every encoded word too, and the subject read back whole.
        for (const std::string& line : m.headerLines) {
            EXPECT_LE(line.size(), 998u) << line;
            if (line.find("=?") != std::string::npos) {
                EXPECT_LE(line.size(), 76u) << "a line of encoded words: " << line;
            }
        }
        const std::string subject = m.Header("Subject");
        std::string decoded;
        std::smatch word;
        std::string rest = subject;
        bool encoded = false;
        while (std::regex_search(rest, word, std::regex(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)"))) {
            EXPECT_LE(word.length(0), 75) << word.str(0);
            decoded += Base64Decode(word.str(1));
            rest = word.suffix();
            encoded = true;
        }
        if (!encoded) {
            // Plain words: each folded line starts with the space it was folded at.
            decoded = subject.substr(1);
        }
        EXPECT_EQ(decoded, rt::Cp1252ToUtf8(cases[i].subject));
    }
    // The long subjects are folded over several lines.
    for (size_t i = 1; i < mails.size(); ++i) {
        size_t lines = 0;
        bool in = false;
        for (const std::string& line : mails[i].headerLines) {
            if (line.rfind("Subject:", 0) == 0)
                in = true;
            else if (in && line[0] != ' ')
                in = false;
            if (in) ++lines;
        }
        EXPECT_GT(lines, 5u) << cases[i].what;
    }
    EXPECT_EQ(ids.size(), 3u) << "each mail has its own identifier";
}

// A header as its reader shows it: encoded words decoded (the space between two of them left
// out, as RFC 2047 says), the folding undone.
std::string Decoded(const std::string& header) {
    static const std::regex kWord(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)");
    std::string out;
    std::string rest = header;
    std::smatch word;
    bool lastWasWord = false;
    while (std::regex_search(rest, word, kWord)) {
        const std::string between = word.prefix();
        if (!(lastWasWord && between.find_first_not_of(" \t") == std::string::npos)) out += between;
        out += Base64Decode(word.str(1));
        rest = word.suffix();
        lastWasWord = true;
    }
    return out + rest;
}

// The workshop's address with its name, as the setup holds it (Windows-1252): the "From:" header
// is ASCII whatever the name holds, within the line lengths, and reads back as the name.
TEST_F(MailServerTest, TheSendersNameGoesInAsciiAndReadsBackWhole) {
    const std::string longName = "Établissements Müller-Lévêque, réparation et entretien de véhicules à Besançon";
    struct Case {
        std::string from; // the setting, in Windows-1252
        std::string read; // the header as its reader shows it, in UTF-8
    } cases[] = {
        {"Atelier Müller <atelier@garage.test>", "Atelier Müller <atelier@garage.test>"},
        {"\"Garage Müller & Fils\" <atelier@garage.test>", "Garage Müller & Fils <atelier@garage.test>"},
        {"Atelier Nord, Lyon <atelier@garage.test>", "\"Atelier Nord, Lyon\" <atelier@garage.test>"},
        {"Atelier Nord <atelier@garage.test>", "Atelier Nord <atelier@garage.test>"},
        {longName + " <atelier@garage.test>", longName + " <atelier@garage.test>"},
        {"atelier@garage.test", "atelier@garage.test"},
    };
    for (Case& c : cases) {
        MailAccount account = Account();
        account.from = c.from;
        std::string error;
        ASSERT_EQ(SendMail(account, Message(), error), 0) << rt::Cp1252ToUtf8(error);
        c.read = rt::Cp1252ToUtf8(c.read);
    }
    const auto mails = Mails();
    ASSERT_EQ(mails.size(), std::size(cases));
    for (size_t i = 0; i < mails.size(); ++i) {
        SCOPED_TRACE(rt::Cp1252ToUtf8(cases[i].from));
        EXPECT_NE(mails[i].envelope.find("\nfrom: atelier@garage.test\n"), std::string::npos) << mails[i].envelope;
        const std::string from = mails[i].Header("From");
        bool inFrom = false;
        for (const std::string& line : mails[i].headerLines) {
            for (unsigned char c : line)
                EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "a byte outside ASCII in: " << line;
            inFrom = line.rfind("From:", 0) == 0 || (inFrom && line[0] == ' ');
            // A run of the name's words too long for one encoded word of 76 characters stays one
            // word, alone on its line: two encoded words side by side read back differently by
            // different readers.
            static const std::regex kWordAlone(R"((From:)? =\?UTF-8\?B\?[A-Za-z0-9+/=]*\?=)");
            if (inFrom && !std::regex_match(line, kWordAlone)) {
                EXPECT_LE(line.size(), line.find("=?") == std::string::npos ? 78u : 76u) << line;
            }
        }
        EXPECT_EQ(Decoded(from.substr(1)), cases[i].read) << from;
    }
}

// What a standard reader (Python's email package, its default policy) reads of each mail the
// server took: the sender's name and the subject, one line each, in UTF-8.
std::vector<std::pair<std::string, std::string>> ReadByPython(const std::string& folder) {
    const std::string script =
        "import email, email.policy, glob, sys\n"
        "files = sorted(glob.glob(sys.argv[1] + '/mail-*.txt'), key=lambda f: int(f.split('-')[-1][:-4]))\n"
        "for f in files:\n"
        "    data = open(f, 'rb').read()\n"
        "    m = email.message_from_bytes(data[data.index(b'\\n\\n') + 2:], policy=email.policy.default)\n"
        "    sys.stdout.buffer.write((m['From'].addresses[0].display_name + '\\n' + str(m['Subject']) + "
        "'\\n').encode())\n";
    std::ofstream(folder + "/read.py") << script;
    std::string output;
    EXPECT_TRUE(RunCommand("python3 '" + folder + "/read.py' '" + folder + "'", output)) << output;
    std::vector<std::pair<std::string, std::string>> read;
    std::istringstream lines(output);
    std::string name, subject;
    while (std::getline(lines, name) && std::getline(lines, subject))
        read.emplace_back(name, subject);
    return read;
}

// The workshop's name as a Linux editor saves it in setup.ini (UTF-8), in any script, or as an
// earlier setup holds it (Windows-1252), and long names and subjects: a standard reader reads them
// back as they were written, each space once and each word whole.
TEST_F(MailServerTest, ASetupInUtf8AndLongTextsReadBackWholeByAStandardReader) {
    // A 60-letter word in a 100-character name.
    const std::string word = [] {
        std::string w;
        for (int i = 0; i < 6; ++i)
            w += "Wi\xC5\x9Bniewski";
        return w;
    }();
    const std::string longWordName =
        "Warsztaty " + word + " \xC5\x81ukasz \xCE\xA9mega \xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2\xD0\xB0 i Synowie";
    struct Case {
        std::string name;    // in UTF-8, as setup.ini holds it
        std::string subject; // in UTF-8
        bool cp1252 = false; // setup.ini written in Windows-1252
    } cases[] = {
        {"Garage M\xC3\xBCller", "Fiche qualit\xC3\xA9"},
        // Ł, ś, Ω and Ж: letters outside Windows-1252.
        {"\xC5\x81ukasz Wi\xC5\x9Bniewski \xCE\xA9mega \xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2", "R\xC3\xA9paration"},
        {"Atelier \xC5\x81ukasz Wi\xC5\x9Bniewski et \xCE\xA9mega \xD0\x96\xD1\x83\xD0\xBA\xD0\xBE\xD0\xB2",
         "R\xC3\xA9paration"},
        {longWordName, "R\xC3\xA9paration"},
        {"\xC3\x89lectronique G\xC3\xA9n\xC3\xA9rale de la r\xC3\xA9paration \xC3\xA9lectrique \xC3\xA0 "
         "Besan\xC3\xA7on, v\xC3\xA9hicules anciens",
         "R\xC3\xA9paration"},
        {"Garage M\xC3\xBCller \xC3\x89lectronique G\xC3\xA9n\xC3\xA9rale", "R\xC3\xA9paration", true},
        {"Garage M\xC3\xBCller r\xC3\xA9paration et entretien des v\xC3\xA9hicules de collection \xC3\xA0 "
         "Besan\xC3\xA7on",
         "Fiche qualit\xC3\xA9 : r\xC3\xA9paration du v\xC3\xA9hicule de d\xC3\xA9monstration, ralenti instable et "
         "\xC3\xA0-coups \xC3\xA0 l'acc\xC3\xA9l\xC3\xA9ration du moteur apr\xC3\xA8s la r\xC3\xA9paration"},
        {"\xC3\x89tablissements M\xC3\xBCller-L\xC3\xA9v\xC3\xAAque, atelier de r\xC3\xA9paration", "R\xC3\xA9"
                                                                                                    "paration"},
    };
    for (const Case& c : cases) {
        const std::string setup =
            "PathPreservedFiles=PRESERVE\\\nExpediteurMail=" + c.name + " <atelier@garage.test>\n";
        inst.WriteSetup(c.cp1252 ? rt::Utf8ToCp1252(setup) : setup);
        rt::ReloadSetup();
        MailAccount account = Account();
        const MailAccount setupAccount = LoadMailAccount();
        account.from = setupAccount.from;
        account.fromUtf8 = setupAccount.fromUtf8;
        MailMessage message = Message();
        message.subject = rt::Utf8ToCp1252(c.subject);
        std::string error;
        ASSERT_EQ(SendMail(account, message, error), 0) << rt::Cp1252ToUtf8(error);
    }
    const auto read = ReadByPython(m_sFolder);
    ASSERT_EQ(read.size(), std::size(cases));
    const auto mails = Mails();
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].first, cases[i].name);
        EXPECT_EQ(read[i].second, cases[i].subject);
        // A reader that leaves out the space between two encoded words, as the standard says,
        // reads the same name.
        EXPECT_EQ(Decoded(mails[i].Header("From").substr(1)), cases[i].name + " <atelier@garage.test>");
    }
}

TEST_F(MailServerTest, EachFailureIsToldAsTheTechnicianReadsIt) {
    struct Case {
        const char* what;
        bool trusted;
        std::string password;
        std::vector<std::string> to;
        bool serverDown;
        MailFailure failure;
        std::string told;
    } cases[] = {
        {"a certificate nobody trusts",
         false,
         kPassword,
         {"qualite@constructeur.test"},
         false,
         MailFailure::CertificateNotTrusted,
         "Le certificat du serveur de messagerie " + ServerName() + " n'est pas reconnu"},
        {"a wrong password",
         true,
         "Mauvais",
         {"qualite@constructeur.test"},
         false,
         MailFailure::LoginRefused,
         "Le serveur de messagerie a refusé l'identifiant ou le mot de passe du compte : 535 5.7.8 Authentication "
         "credentials invalid"},
        {"a recipient the server does not know",
         true,
         kPassword,
         {"qualite@constructeur.test", "inconnu@constructeur.test"},
         false,
         MailFailure::RecipientRefused,
         "Le serveur de messagerie a refusé le destinataire inconnu@constructeur.test : 550 5.1.1 "
         "<inconnu@constructeur.test>: User unknown"},
        {"the server down",
         true,
         kPassword,
         {"qualite@constructeur.test"},
         true,
         MailFailure::Unreachable,
         "Le serveur de messagerie " + ServerName() + " ne répond pas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The system's certificates do not hold the server's own.
        SetMailTrustedCertificates(c.trusted ? m_sFolder + "/certificate.pem" : "");
        if (c.serverDown) StopServer();
        MailAccount account = Account();
        account.password = c.password;
        MailMessage message = Message();
        message.to = c.to;
        std::string error;
        int transfer = 0;
        MailFailure failure = MailFailure::None;
        EXPECT_GE(SendMail(account, message, error, &transfer, &failure), 10);
        EXPECT_NE(transfer, 0);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(error, c.told) << rt::Cp1252ToUtf8(error);
    }
    EXPECT_TRUE(Mails().empty());
    EXPECT_EQ(inst.Debug().find(kPassword), std::string::npos) << "the password never reaches the debug stream";
}

// The server takes the whole mail and never answers its end: the technician reads that it may
// hold the message, whether the server's silence lasted what the send allows or a stop came while
// the send waited for the answer (which libcurl waits for inside its own calls): the stop ends the
// send at once.
TEST_F(MailServerTest, AServerThatNeverConfirmsTheMailIsToldAsMaybeHoldingIt) {
    const std::string told =
        "Le serveur de messagerie " + ServerName() + " n'a pas confirmé avoir reçu le message ; il a pu le recevoir";
    StopSignalHandlers signals;
    struct Case {
        const char* what;
        std::function<void()> then;
        int code;
        int transfer;
    } cases[] = {
        {"the server silent for the time the send allows", [] { rt::AdvanceClock(kMailSilenceMs); }, 10 + 28, 28},
        {"a stop signal", [] { std::raise(SIGTERM); }, 4, 0},
    };
    size_t taken = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailMessage message = Message();
        message.to = {"muet@constructeur.test"};
        ++taken;
        inst.Display().WaitFor("the mail at the server", [&] { return Mails().size() == taken; });
        std::chrono::steady_clock::time_point at;
        inst.Display().Do(c.what, [&] {
            at = std::chrono::steady_clock::now();
            c.then();
        });
        std::string error;
        int transfer = -1;
        MailFailure failure = MailFailure::None;
        EXPECT_EQ(SendMail(Account(), message, error, &transfer, &failure), c.code);
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - at).count(),
                  3000);
        EXPECT_EQ(inst.Display().StepsLeft(), 0u);
        EXPECT_EQ(transfer, c.transfer);
        EXPECT_EQ(failure, MailFailure::Unconfirmed);
        EXPECT_EQ(error, told) << rt::Cp1252ToUtf8(error);
        EXPECT_EQ(Mails().size(), taken);
    }
}

} // namespace
