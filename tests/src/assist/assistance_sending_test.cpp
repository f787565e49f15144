// The entry windows of an assistance request (vehicle, point of sale, customer, complementary
// data) and its sending by e-mail to a test SMTP server over STARTTLS: recipients from the demo
// database, the fields in the body, the zip of the attachments, and what stops a mail.
#include "assist/CAutomateDemandeAssistance.h"
#include "assist/TEvSaisieComplement.h"
#include "assist/TEvSaisieIdClient.h"
#include "files/gatha.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "remote/mail.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "support/databases.h"
#include "support/screen.h"
#include "support/smtp_sink.h"
#include "support/stop_signal.h"
#include "support/zip_content.h"
#include "tracelib/saisie_pdv.h"
#include "tracelib/tracelib.h"
#include "tracelib/vinkm.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// SetAccount writes this into tele.ini. The tests then look for it in two places: the end of the
// login response, where it must be, and the debug stream, where it must not be.
constexpr const char* kPassword = "Mot2Passe!secret";

// The names of the files of a zip, read from its central directory.
std::vector<std::string> ZipNames(const std::string& bytes) {
    std::vector<std::string> names;
    // An entry of the central directory starts with the signature PK 01 02. The search resumes
    // four bytes after each match, so the same signature is not found twice, and a text without
    // any gives an empty list.
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
        // The fixed part of an entry is 46 bytes long. Stopping here when fewer are left keeps the
        // two length bytes read below inside the string.
        if (at + 46 > bytes.size()) break;
        // The name length is two bytes at offset 28, low byte first: 09 00 gives 9 for PIECE.TXT,
        // 04 01 would give 260. The casts to unsigned char keep a byte above 127 from turning
        // negative where char is signed. The shift binds tighter than the bitwise or, so only the
        // high byte is shifted.
        const size_t length = static_cast<unsigned char>(bytes[at + 28]) |
                              static_cast<size_t>(static_cast<unsigned char>(bytes[at + 29])) << 8;
        names.push_back(bytes.substr(at + 46, length));
    }
    return names;
}

// Quoted-printable text back as the program's Windows-1252 text.
std::string QuotedPrintable(const std::string& text) {
    // The escapes give back bytes, not characters: é arrives as =C3=A9, two bytes of one UTF-8
    // character. So the bytes are all gathered first and converted once at the end, where the pair
    // becomes the single byte E9.
    std::string utf8;
    for (size_t i = 0; i < text.size(); ++i) {
        // An equals sign at the end of a line is a soft break that only keeps the lines short; it
        // goes together with its newline. The test expects a bare newline, as the rest of the
        // parsing does.
        if (text[i] == '=' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        } else if (text[i] == '=' && i + 2 < text.size()) {
            // Two hex digits follow the sign, so =3D gives back an equals sign. std::stoi throws
            // when the first of them is no hex digit, which makes a malformed body fail the test.
            utf8 += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            utf8 += text[i];
        }
    }
    return rt::Utf8ToCp1252(utf8);
}

// The parts of a mail as the sink received it.
struct Received {
    // Runs up to the first blank line and excludes the newline before it, so a search that ends in
    // a newline does not match the last header.
    std::string headers;
    // Windows-1252 text, comparable with the literals of the tests; empty when the mail has no
    // quoted-printable part.
    std::string body;
    std::string zipName;
    // The decoded bytes of the attachment, ready for ZipNames or ZipContent; empty when no file
    // name was found in the mail.
    std::string zip;
};

// Cuts the mail by searching for text markers instead of walking its MIME structure: the first
// quoted-printable part is the body and the first part with a file name is the zip. A part that is
// missing leaves its fields empty, so the assertions of the test fail rather than the parsing.
Received Parse(const SmtpSink::Mail& mail) {
    Received r;
    const size_t end = mail.data.find("\n\n");
    r.headers = mail.data.substr(0, end);
    const size_t text = mail.data.find("Content-Transfer-Encoding: quoted-printable");
    if (text != std::string::npos) {
        // The content of a part starts after the blank line that closes the part's own headers,
        // hence the search from its encoding header and the step over the two newlines.
        const size_t start = mail.data.find("\n\n", text) + 2;
        // The newline before the two dashes belongs to the boundary, not to the body, so the text
        // stops ahead of it.
        r.body = QuotedPrintable(mail.data.substr(start, mail.data.find("\n--", start) - start));
    }
    const size_t name = mail.data.find("filename=\"");
    if (name != std::string::npos) {
        // Ten is the length of the marker with its opening quote; the name runs from there to the
        // closing quote.
        r.zipName = mail.data.substr(name + 10, mail.data.find('"', name + 10) - name - 10);
        const size_t start = mail.data.find("\n\n", name) + 2;
        r.zip = Base64Decode(mail.data.substr(start, mail.data.find("\n--", start) - start));
    }
    return r;
}

// Gives each test a copy of the demo installation, a local SMTP server as the configured account's
// server, a French point of sale and one file to attach. Tests script the keys and checks first,
// then call the automaton, whose windows consume that script while the call runs.
class AssistanceSendingTest : public ScreenTest {
protected:
    void SetUp() override {
        // The copy comes first because the writes below replace files of the demo, such as the
        // point of sale; copied later, the demo would put its own back.
        inst.CopyDemo();
        InstallDemoDatabases(inst);
        SetAccount("127.0.0.1:" + std::to_string(sink.Port()));
        SetPointOfSale("fr", "fr");
        // The server shows a certificate of its own making, so the mail code has to be told to
        // accept it before a STARTTLS session can succeed.
        SetMailTrustedCertificates(sink.CertificateFile());
        // Lower case with a trailing space on purpose for the checks: the body repeats the type as
        // it stands, while the vehicle code found for it is ZK-IMA.
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetVehiculeType("zk ");
        inst.WriteFile("PIECE.TXT", "une pièce jointe");
        InfoFichAssistance piece;
        piece.setTypeFichier(eFichierQuelconque);
        piece.setFullName("PIECE.TXT");
        list.Add(piece);
    }
    // The certificates, the vehicle type, the trace and the gathered files are held outside the
    // fixture object, so they would carry over into the next test of the same process if they were
    // not reset here.
    void TearDown() override {
        SetMailTrustedCertificates("");
        ZORVANE_GlobalExternalData::gObj()->getContext()->SetVehiculeType("");
        EndTrace(0);
        CGATHA32_clearFiles();
    }
    // An empty server leaves the key in the file with no value, which is how the case without a
    // mail server is set up. The login is itself an address, different from the sender of the
    // setup, so the tests can tell which of the two a mail goes from.
    void SetAccount(const std::string& server) {
        inst.WriteFile("PRESERVE/tele.ini",
                       "[TELEC_AUTO_FOURNISSEUR]\r\nSERVEUR_SMTP=" + server +
                           "\r\nCOMPTE_MAIL=atelier@garage.test\r\nCOMPTE_MAIL_PASSWORD=" + kPassword + "\n");
    }
    // The workshop's address of the setup, in place of the demo's.
    void SenderInSetup(const std::string& sender) {
        std::string setup = inst.ReadFile("setup.ini");
        // The newline in front makes the key match only at the start of a line. It is kept by the
        // replacement, which starts one character later.
        const size_t at = setup.find("\nExpediteurMail=");
        // A failed ASSERT leaves this helper only; the test that called it goes on with the setup
        // unchanged.
        ASSERT_NE(at, std::string::npos);
        const size_t end = setup.find('\n', at + 1);
        // Replaces the whole line up to its newline, with any carriage return at its end. If the
        // key is on the last line without a newline, the count is larger than what is left and
        // replace stops at the end of the text.
        setup.replace(at + 1, end - at - 1, "ExpediteurMail=" + sender);
        inst.WriteFile("setup.ini", setup);
    }
    // Replaces the whole file, so the point of sale then holds these five values and no others.
    // The country decides which platform of the demo database receives the request: fr finds one,
    // DE does not.
    void SetPointOfSale(const std::string& country, const std::string& language) {
        inst.WriteFile("DATA/NAME/INFOPDV.INI",
                       "[INFOPDV]\r\nCodeClient=PDV042\r\nRaisonSociale=Garage Martin\r\nPays=" + country +
                           "\r\nLangue=" + language + "\r\nVille=Lyon\r\n");
    }
    // Sends the request of that kind with the fixture's texts.
    uint32_t Send(CAutomateDemandeAssistance& automaton, int kind) {
        // The automaton goes on to step 14, the result screen, whether the mail left or not. The
        // outcome is only in m_ulSendError, 0 for a request sent. The list is passed as it is and
        // gains the generated pdv.txt, so a second call in the same test starts from a longer
        // list.
        EXPECT_EQ(automaton.DoEnvoiDemandeAssistance(vin, km, dam, kind, complement, client, list), 14);
        return automaton.m_ulSendError;
    }
    // Kind 3 without a session trace: the vehicle and the point of sale as they come, the
    // complementary form filled (file D1, technician Durand, 0400), then sent with Enter.
    void TypeTheRequestUpToItsSending() {
        PressWhenOnTop<TStandardTextWindow>(VK_F4); // no session trace: straight to the vehicle
        PressWhenOnTop<TSaisieVINKMWindow>(VK_RETURN);
        PressWhenOnTop<TEvSaisieIdPdv>(VK_RETURN);
        // The empty action only waits for the form to be on top, so that the texts typed next
        // reach it and not the point-of-sale window before it.
        WhenOnTop<TEvSaisieComplement>([](TEvSaisieComplement&) {});
        // One text for each of the first five lines. The two empty ones pass over the exchanged
        // part and the incident line, which keeps its default of 1.
        for (const char* text : {"D1", "Op", "Rep", "", ""}) {
            Type(text);
            Press(VK_DOWN);
        }
        // Passes the sixth line, which may stay empty, to reach the technician's name on the
        // seventh.
        Press(VK_DOWN);
        Type("Durand");
        Press(VK_DOWN);
        Type("0400");
        Press(VK_RETURN);
    }
    // Acts on the screen that tells how the sending went, once the sending screen is gone.
    void WhenTheResultShows(std::function<void(TStandardTextWindow&)> action) {
        // The sending screen and the result screen are the same window class, so only the message
        // tells them apart. While the first one is up this gives null, and the wait goes on.
        auto result = [] {
            auto* w = screen::TopWindowAs<TStandardTextWindow>();
            return w && w->GetMessage().find("Envoi du message au serveur") == std::string::npos ? w : nullptr;
        };
        Display().WaitFor("the result of the sending", [result] { return result() != nullptr; });
        // The window is looked up again when this step runs, not kept from the wait. If another
        // one is on top by then the action is skipped without a failure, so a test that depends on
        // it has to check something the action sets. What the action captures by reference must
        // live until the script has run.
        Display().Do("read the result", [result, action] {
            if (auto* w = result()) action(*w);
        });
    }
    std::vector<Received> Mails() const {
        std::vector<Received> out;
        for (const SmtpSink::Mail& m : sink.Mails())
            out.push_back(Parse(m));
        return out;
    }

    // The base part of the fixture is constructed before its members, so inst already has its
    // folder when the server is given it.
    SmtpSink sink{inst.Root()};
    std::string vin = "VF1ABCDEFGH123456";
    std::string km = "45000";
    std::string dam = "7654321";
    // Left empty unless a test fills it: Send passes these records straight to the automaton,
    // without any entry window.
    InfoComplement complement;
    InfoClient client;
    Tab_InfoFichAssistance list;
};

// --- Sending ---

TEST_F(AssistanceSendingTest, TheRequestGoesToThePlatformOfTheCountryWithItsFieldsAndOneZip) {
    complement.SetNumDossier("D123");
    complement.SetOpDemParPlt("Contrôler le capteur");
    complement.SetTelephone("0478000000");
    complement.SetIncidentResolu(2);
    client.SetConstatation("Bruit moteur");
    client.SetResultat(1);
    CAutomateDemandeAssistance automaton("Titre", "Demande PDV", "", 0, nullptr);
    // The number given to Send shows up again in the subject and in the first line of the body, as
    // type 4.
    EXPECT_EQ(Send(automaton, 4), 0u);
    EXPECT_EQ(automaton.m_iKey, 1);

    const auto raw = sink.Mails();
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_TRUE(raw[0].overTls);
    // The PLAIN login is an empty identity, the user and the password, separated by zero bytes.
    // The length 21 counts the 19 characters of the login and the two zeros around it; without it
    // the string would end at the first zero and be empty.
    EXPECT_EQ(raw[0].auth, std::string("\0atelier@garage.test\0", 21) + kPassword);
    EXPECT_EQ(raw[0].from, "<atelier@example.com>") << "the workshop's address of the setup";
    // The envelope names the copy's address as well as the main one, because a server delivers by
    // the envelope and not by the To and Cc headers checked below.
    EXPECT_EQ(raw[0].to, (std::vector<std::string>{"<assistance@demo.invalid>", "<copie.assistance@demo.invalid>"}));
    const Received mail = Parse(raw[0]);
    EXPECT_NE(mail.headers.find("\nTo: assistance@demo.invalid\n"), std::string::npos) << mail.headers;
    EXPECT_NE(mail.headers.find("\nCc: copie.assistance@demo.invalid\n"), std::string::npos) << mail.headers;
    EXPECT_NE(mail.headers.find("\nSubject: Demande d'assistance RZ2000 (type 4)"), std::string::npos) << mail.headers;
    // Each entry is searched on its own, so their order in the body is not checked, except inside
    // the first one, where the subtitle given to the constructor must follow the title.
    for (const char* line :
         {"Demande d'assistance (type 4)\nDemande PDV\n", "Code client : PDV042\n", "Pays : fr\n",
          "VIN : VF1ABCDEFGH123456\n", "Numéro DAM : 7654321\n", "Kilométrage : 45000\n", "Type de véhicule : zk \n",
          "Code véhicule : ZK-IMA\n", "Plate-forme : PF_FRANCE\n", "Code application : APV_FR\n",
          "Numéro de dossier : D123\n", "Opération demandée par la plate-forme : Contrôler le capteur\n",
          "Incident résolu : 2\n", "Téléphone : 0478000000\n", "Constatation : Bruit moteur\n", "Résultat : 1\n",
          "PIECE.TXT\n", "pdv.txt\n"})
        EXPECT_NE(mail.body.find(line), std::string::npos) << line << "\n" << mail.body;
    EXPECT_EQ(mail.zipName, "assistance.zip");
    // The attached file comes first and the generated one after it, in the order of the list.
    EXPECT_EQ(ZipNames(mail.zip), (std::vector<std::string>{"PIECE.TXT", "pdv.txt"}));
    EXPECT_FALSE(inst.Exists("TRACES/assistance.zip")) << "the zip sent is not kept";
    // The generated text went with the request.
    ASSERT_EQ(list.GetItemsInContainer(), 2);
    // Entry 0 is still PIECE.TXT from SetUp; the send added its text behind it in the caller's own
    // list.
    EXPECT_EQ(list.getTypeFichier(1), eTexteGenere);

    const std::string debug = inst.Debug();
    // The point of sale was written in lower case. The debug line shows the codes in upper case,
    // while the body above keeps fr as it was read.
    EXPECT_NE(debug.find("Code pays : FR Code Langue : FR\n"), std::string::npos);
    EXPECT_NE(debug.find("pf=PF_FRANCE\ncode_vehicule=ZK-IMA\ncode_appli=APV_FR\nmail=assistance@demo.invalid\n"
                         "mail_compl=copie.assistance@demo.invalid\n"),
              std::string::npos)
        << debug;
    EXPECT_EQ(debug.find(kPassword), std::string::npos) << "the password never reaches the debug stream";
}

// Each row changes one condition of an otherwise valid setup and checks three things together: the
// code, whether the server was reached at all, and the words on the result screen. The rows share
// one server, so each sets the STARTTLS offer, the country and the account anew.
TEST_F(AssistanceSendingTest, WhatStopsAMailIsToldWithItsCode) {
    struct Case {
        const char* what;
        bool startTls;
        const char* country;
        // A dash stands for no server at all; the empty string means the address of the test
        // server, whose port is not known when the table is compiled.
        const char* server;
        uint32_t error;
        int connections;
        std::string told;
    } cases[] = {
        {"a server without STARTTLS", false, "FR", "", 64, 1,
         "La connexion sécurisée avec le serveur de messagerie 127.0.0.1:" + std::to_string(sink.Port()) +
             " a échoué."},
        {"no platform for the country: no recipient", true, "DE", "", 1000, 0, "Aucun destinataire n'est configuré."},
        {"no mail server", true, "FR", "-", 1001, 0, "Aucun serveur de messagerie n'est configuré."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server counts connections over the whole test, so each row compares with the count
        // before its own send. The last two rows expect no new one: they are stopped before the
        // network is touched.
        const int before = sink.Connections();
        sink.OfferStartTls(c.startTls);
        SetPointOfSale(c.country, "FR");
        SetAccount(std::string(c.server) == "-" ? "" : "127.0.0.1:" + std::to_string(sink.Port()));
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        EXPECT_EQ(Send(automaton, 4), c.error);
        EXPECT_EQ(sink.Connections() - before, c.connections);
        std::string shown;
        // Queued before showResultatEnvoi, which runs the window: the check reads the message,
        // then F7 leaves it. With nothing queued, the screen would have no key to end it.
        WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { shown = w.GetMessage(); });
        Press(VK_F7);
        EXPECT_EQ(automaton.showResultatEnvoi(), 15);
        // After a failed send the answer is 2, and F7 leads to step 15.
        EXPECT_EQ(automaton.m_iAnswer, 2);
        EXPECT_NE(shown.find(":" + std::to_string(c.error)), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.told), std::string::npos) << shown;
    }
    // This covers the first row above all, where the server was reached in clear text: the login
    // must not have been tried there.
    EXPECT_EQ(sink.AuthCommands(), 0) << "no account given outside TLS";
    EXPECT_TRUE(sink.Mails().empty());
    EXPECT_EQ(inst.Debug().find(kPassword), std::string::npos);
}

// The request goes from the one sender of the setup, which the quality sheets go from too. A
// workshop whose account's login is no address and whose setup gives none: nothing reaches the
// server, and the result names the setting that gives the sender; once set, the request goes.
TEST_F(AssistanceSendingTest, TheRequestGoesFromTheSetupsSenderAndWithoutOneTheResultNamesTheSetting) {
    // The login has no at sign, so it cannot serve as a sender, and SenderInSetup empties the
    // other source.
    inst.WriteFile("PRESERVE/tele.ini", "[TELEC_AUTO_FOURNISSEUR]\r\nSERVEUR_SMTP=127.0.0.1:" +
                                            std::to_string(sink.Port()) + "\r\nCOMPTE_MAIL=atelier\r\n");
    SenderInSetup("");
    {
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        // The same code is read below as 1006 on the screen.
        EXPECT_EQ(Send(automaton, 4), static_cast<uint32_t>(eErreurExpediteur));
        std::string shown;
        WhenOnTop<TStandardTextWindow>([&](TStandardTextWindow& w) { shown = w.GetMessage(); });
        Press(VK_F7);
        EXPECT_EQ(automaton.showResultatEnvoi(), 15);
        EXPECT_EQ(shown, "L'envoi de la demande d'assistance a échoué.\nCode d'erreur:1006\n"
                         "Aucune adresse d'expéditeur n'est configurée : indiquez-la par ExpediteurMail= dans "
                         "setup.ini.\n\nEntrée : envoyer à nouveau la demande.");
        EXPECT_EQ(sink.Connections(), 0) << "nothing reached the server without a sender";
    }
    // The setting is read again for the next send, so the change takes effect within the same run.
    // It also carries a display name with an accent, to check how the header writes it.
    SenderInSetup("Atelier Müller <atelier@garage.test>");
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    EXPECT_EQ(Send(automaton, 4), 0u);
    const auto raw = sink.Mails();
    ASSERT_EQ(raw.size(), 1u);
    // The envelope takes the bare address; the display name goes only into the From header.
    EXPECT_EQ(raw[0].from, "<atelier@garage.test>");
    const std::string header = Parse(raw[0]).headers;
    // Only the word with the accent is written as an encoded word. Atelier stays readable in front
    // of it, and the address after it stays plain.
    EXPECT_NE(header.find("\nFrom: Atelier =?UTF-8?B?"), std::string::npos) << header;
    EXPECT_NE(header.find("?= <atelier@garage.test>\n"), std::string::npos) << header;
}

// A stop signal while the request goes to a server that takes the connection and says nothing:
// the screen said that the message goes before the connection was opened, the send ends at once
// with the request unsent (told by its own code), and the automaton's last screen waits for no key.
TEST_F(AssistanceSendingTest, AStopDuringTheSendLeavesTheRequestUnsent) {
    sink.SayNothing(SmtpSink::Silence::FromTheStart);
    // Has to exist before the signal is raised: without a handler SIGTERM would end the test
    // process itself.
    StopSignalHandlers signals;
    // Starts at a value no count can have, so a step that never ran is not mistaken for zero
    // connections.
    int connectionsWhenShown = -1;
    Display().WaitFor("the sending screen", [] {
        auto* w = screen::TopWindowAs<TStandardTextWindow>();
        return w && w->GetMessage().find("Envoi du message au serveur de messagerie en cours.") != std::string::npos;
    });
    Display().Do("before the connection", [&] { connectionsWhenShown = sink.Connections(); });
    // The signal is raised only once the connection exists, so it falls into the send and not
    // before it.
    Display().WaitFor("the server reached", [this] { return sink.Connections() >= 1; });
    Display().Do("the stop", [] { std::raise(SIGTERM); });
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    EXPECT_EQ(Send(automaton, 4), static_cast<uint32_t>(eErreurEnvoiArrete));
    // The whole script has run, the stop included; otherwise the code checked above could come
    // from another cause.
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(connectionsWhenShown, 0);
    EXPECT_TRUE(sink.Mails().empty());
    // No key is queued here: the call has to return by itself after the stop.
    EXPECT_EQ(automaton.showResultatEnvoi(), 15);
    EXPECT_EQ(automaton.m_iAnswer, 2);
    EXPECT_NE(inst.Debug().find("stopped by the program's end"), std::string::npos);
}

// A stop signal while the server has the whole request and holds its answer to it (libcurl waits
// for that answer inside its own calls): the send ends at once, and the request is told as one the
// server may hold.
TEST_F(AssistanceSendingTest, AStopWhileTheServerHoldsItsFinalReplyLeavesTheRequestUnconfirmed) {
    // The server stores the mail and then withholds its reply, so Mails() is already filled while
    // the send is still waiting. The script uses that as its sign to raise the signal.
    sink.SayNothing(SmtpSink::Silence::AfterTheData);
    StopSignalHandlers signals;
    std::chrono::steady_clock::time_point stoppedAt;
    Display().WaitFor("the request at the server", [this] { return !sink.Mails().empty(); });
    Display().Do("the stop", [&] {
        stoppedAt = std::chrono::steady_clock::now();
        std::raise(SIGTERM);
    });
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    EXPECT_EQ(Send(automaton, 4), static_cast<uint32_t>(eErreurNonConfirme));
    // Measured on the real clock, from the signal to the return of Send. A send that kept waiting
    // for the withheld reply would exceed the limit.
    EXPECT_LT(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stoppedAt).count(),
        3000);
    EXPECT_EQ(Display().StepsLeft(), 0u);
    EXPECT_EQ(sink.Mails().size(), 1u);
    // The text is kept without a final full stop; the result screen adds it after the sentence.
    EXPECT_EQ(automaton.m_sSendErrorText, "Le serveur de messagerie 127.0.0.1:" + std::to_string(sink.Port()) +
                                              " n'a pas confirmé avoir reçu le message ; il a pu le recevoir");
    EXPECT_EQ(automaton.showResultatEnvoi(), 15);
    EXPECT_EQ(automaton.m_iAnswer, 2);
    EXPECT_NE(inst.Debug().find("stopped by the program's end before the server confirmed the message"),
              std::string::npos);
}

// The server has the whole request and never confirms it: once it said nothing for the time the
// send allows, the technician reads that it may hold the request and that Enter sends it again,
// which may deliver it twice; Enter does so.
TEST_F(AssistanceSendingTest, ARequestTheServerNeverConfirmedIsToldAsMaybeHeldAndEnterSendsItAgain) {
    sink.SayNothing(SmtpSink::Silence::AfterTheData);
    std::string v = "VF1ABC", k = "12";
    TypeTheRequestUpToItsSending();
    Display().WaitFor("the request at the server", [this] { return !sink.Mails().empty(); });
    // Moves the program's clock past the allowed silence, so the time limit expires without the
    // test waiting for it.
    Display().Do("the server's silence", [] { rt::AdvanceClock(kMailSilenceMs); });
    WhenTheResultShows([this](TStandardTextWindow& w) {
        EXPECT_EQ(w.GetMessage(), "L'envoi de la demande d'assistance a échoué.\nCode d'erreur:1005\n"
                                  "Le serveur de messagerie 127.0.0.1:" +
                                      std::to_string(sink.Port()) +
                                      " n'a pas confirmé avoir reçu le message ; il a pu le recevoir.\n\n"
                                      "Entrée : envoyer à nouveau la demande, qui peut alors arriver deux fois.");
        // The server answers normally again from here on. This happens inside the action, before
        // the Enter queued next, so the second send is confirmed.
        sink.SayNothing(SmtpSink::Silence::None);
    });
    Press(VK_RETURN); // sent again, knowingly
    WhenTheResultShows(
        [](TStandardTextWindow& w) { EXPECT_EQ(w.GetMessage(), "La demande d'assistance a été envoyée."); });
    Press(VK_RETURN);
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    // Runs the whole script queued above. It returns 1 since the request left in the end, although
    // the first attempt failed.
    EXPECT_EQ(automaton.execute(3, v, k, 0, 1), 1);
    const auto mails = Mails();
    ASSERT_EQ(mails.size(), 2u);
    // The second send uses the same data, so the bodies are equal character for character.
    EXPECT_EQ(mails[1].body, mails[0].body);
}

// That screen's Enter sends the request again: it takes no key pressed as it shows nor in the half
// second after. Enter typed 0, 20 or 250 ms after it was drawn sends nothing: a second later the
// screen stands, and F7 leaves it with the server holding the request once.
TEST_F(AssistanceSendingTest, AnEnterTypedAsTheResendScreenShowsSendsNothingAgain) {
    sink.SayNothing(SmtpSink::Silence::AfterTheData);
    for (const uint64_t gap : {0u, 20u, 250u}) {
        SCOPED_TRACE(gap);
        // The mails add up over the three rounds, 0, 1 and then 2 before each send, so each round
        // counts from its own start.
        const size_t before = sink.Mails().size();
        std::string v = "VF1ABC", k = "12";
        TypeTheRequestUpToItsSending();
        Display().WaitFor("the request at the server", [this, before] { return sink.Mails().size() > before; });
        Display().Do("the server's silence", [] { rt::AdvanceClock(kMailSilenceMs); });
        WhenTheResultShows([](TStandardTextWindow&) {});
        if (gap) Display().Idle(gap);
        Display().Do("Enter with the screen", [] {
            // Key down and key up are posted directly as input, without first waiting for the
            // screen to accept them, since the moment of the key is what is tested.
            rt::win::PostKeyInput(VK_RETURN, '\r', true);
            rt::win::PostKeyInput(VK_RETURN, 0, false);
        });
        Display().Idle(1000);
        bool standing = false;
        // If the Enter had sent the request again, another message or the sending screen would be
        // up after the second, and standing would stay false or the count below would be one
        // higher.
        WhenTheResultShows([&standing](TStandardTextWindow& w) {
            standing = w.GetMessage().find("qui peut alors arriver deux fois") != std::string::npos;
        });
        Press(VK_F7);
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        automaton.execute(3, v, k, 0, 1);
        EXPECT_TRUE(standing);
        EXPECT_EQ(sink.Mails().size(), before + 1) << "sent once";
        // Drops what a failed round may have left in the queue, so that its keys do not reach the
        // windows of the next one.
        Display().ClearScript();
    }
}

TEST_F(AssistanceSendingTest, TypedTextsGoOnlyIntoTheBody) {
    // A line break followed by a header name, as a text could hold it. The same is done with the
    // remark and the subtitle, so three different sources are covered.
    vin = "VF1\r\nBcc: x@y.invalid";
    complement.SetRemarque("ligne 1\r\nTo: autre@y.invalid");
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre\r\nCc: z@y.invalid", "", 0, nullptr);
    EXPECT_EQ(Send(automaton, 4), 0u);
    const auto raw = sink.Mails();
    ASSERT_EQ(raw.size(), 1u);
    // Still the two recipients of the platform: the addresses in the texts added none to the
    // envelope.
    EXPECT_EQ(raw[0].to.size(), 2u);
    const Received mail = Parse(raw[0]);
    for (const char* header : {"Bcc:", "x@y.invalid", "autre@y.invalid", "z@y.invalid"})
        EXPECT_EQ(mail.headers.find(header), std::string::npos) << header << "\n" << mail.headers;
    // The typed text is not cut or refused: its second line is in the body as ordinary text, with
    // the line break as a plain newline.
    EXPECT_NE(mail.body.find("VIN : VF1\nBcc: x@y.invalid\n"), std::string::npos) << mail.body;
}

TEST_F(AssistanceSendingTest, TheVehicleTypeComesFromTheContextOrTheAttachedTrace) {
    // Kind 4 with an empty type: no vehicle-code lookup, the code is empty.
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetVehiculeType("");
    {
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        EXPECT_EQ(Send(automaton, 4), 0u);
    }
    // The debug stream tells of each vehicle-code lookup, so the absence of its words shows that
    // none was made.
    EXPECT_EQ(inst.Debug().find("Code vehicule de"), std::string::npos);
    EXPECT_NE(inst.Debug().find("pf=PF_FRANCE\ncode_vehicule=\n"), std::string::npos);

    // Kind 1 with a memorised trace: the trace's type.
    ZORVANE_GlobalExternalData::gObj()->getContext()->SetVehiculeType("ZK");
    ASSERT_EQ(NewTrace(), 1);
    // The trace says ZKU while the context says ZK, so the result shows which one was used.
    SetTraceCouranteInfoVehicule("ZKU", "1234567", "VF1TRACE000000001", "45000");
    // Stores the running trace as number 1, the file traces1.xml that the list names below.
    ASSERT_EQ(CopyTrToMemo(1, "", "", "", 0), 1);
    Tab_InfoFichAssistance traces;
    InfoFichAssistance trace;
    trace.setTypeFichier(eTraceMemorisee);
    trace.setFullName("TRACES\\traces1.xml");
    traces.Add(trace);
    // Replaces the list, which held PIECE.TXT and the text generated by the first send.
    list = traces;
    {
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        EXPECT_EQ(Send(automaton, 1), 0u);
    }
    const auto mails = Mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_NE(mails[1].body.find("Type de véhicule : ZKU\nCode véhicule : ZKU-IMA\n"), std::string::npos)
        << mails[1].body;
    // The zip holds the bare file name, without the TRACES folder.
    EXPECT_EQ(ZipNames(mails[1].zip)[0], "traces1.xml");
}

// --- The vehicle window ---

TEST_F(AssistanceSendingTest, KindFourOffersTheDefaultsAndZeroDamShowsSevenZeros) {
    // The first three texts are what the caller passes in, the last three what the window must
    // show. Kind 4 ignores the values passed and offers the defaults, kind 2 gets the defaults
    // because it has nothing to show, and kind 6 shows the values as given, with 55 not padded to
    // seven digits.
    struct Case {
        int kind;
        std::string vin, km, dam;
        const char* shownVin;
        const char* shownKm;
        const char* shownDam;
    } cases[] = {
        {4, "VF1ABC", "12", "55", "VF000000000000000", "000000", "0000000"},
        {2, "", "", "0", "VF000000000000000", "000000", "0000000"},
        {6, "VF1ABC", "12", "55", "VF1ABC", "12", "55"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string v = c.vin, k = c.km, d = c.dam;
        WhenOnTop<TSaisieVINKMWindow>([&](TSaisieVINKMWindow& w) {
            EXPECT_EQ(w.GetCodeVINChoisi(), c.shownVin);
            EXPECT_EQ(w.GetCodeKMChoisi(), c.shownKm);
            EXPECT_EQ(w.GetCodeDAMChoisi(), c.shownDam);
        });
        Press(VK_RETURN);
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        EXPECT_EQ(automaton.showVin(v, k, d, c.kind, list), 10);
        // Enter writes what the window showed back into the caller's variables, so for kind 4 the
        // values passed in are lost.
        EXPECT_EQ(v, c.shownVin);
        EXPECT_EQ(k, c.shownKm);
        EXPECT_EQ(d, c.shownDam);
    }
}

// The window starts from the values in the trace, not from the ones passed in. Only Enter writes
// the edited mileage back, so its row has to be last: the earlier rows, and the window check of
// each, need the trace still at 45000.
TEST_F(AssistanceSendingTest, AMemorisedTraceTakesBackWhatEnterConfirmedOnly) {
    ASSERT_EQ(NewTrace(), 1);
    SetTraceCouranteInfoVehicule("ZK", "1111111", "VF1TRACE000000001", "45000");
    ASSERT_EQ(CopyTrToMemo(1, "", "", "", 0), 1);
    Tab_InfoFichAssistance traces;
    InfoFichAssistance trace;
    trace.setTypeFichier(eTraceMemorisee);
    trace.setFullName("TRACES\\traces1.xml");
    traces.Add(trace);
    struct Case {
        UINT key;
        int next;
        const char* kmInTrace;
    } cases[] = {{VK_F1, 2, "45000"}, {VK_F7, 15, "45000"}, {VK_RETURN, 10, "45001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string v = "VF1OTHER", k = "1", d = "0";
        WhenOnTop<TSaisieVINKMWindow>([](TSaisieVINKMWindow& w) {
            EXPECT_EQ(w.GetCodeVINChoisi(), "VF1TRACE000000001");
            EXPECT_EQ(w.GetCodeKMChoisi(), "45000");
            EXPECT_EQ(w.GetCodeDAMChoisi(), "1111111");
        });
        // Tab moves to the mileage, Backspace turns 45000 into 4500, and the 1 typed next makes it
        // 45001.
        Press(VK_TAB);
        Press(VK_BACK);
        Type("1");
        Press(c.key);
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        EXPECT_EQ(automaton.showVin(v, k, d, 1, traces), c.next);
        std::string type, damT, vinT, kmT;
        // Reads the file back to see what was stored; the name is written with other capitals than
        // in the list and still finds it.
        ASSERT_EQ(GetTraceInfoVehicule("TRACES\\TraceS1.xml", type, damT, vinT, kmT), 1);
        EXPECT_EQ(kmT, c.kmInTrace);
        EXPECT_EQ(vinT, "VF1TRACE000000001");
        EXPECT_EQ(type, "ZK");
    }
}

TEST_F(AssistanceSendingTest, TheRunningTraceTakesTheConfirmedVehicle) {
    ASSERT_EQ(NewTrace(), 1);
    Tab_InfoFichAssistance traces;
    InfoFichAssistance trace;
    trace.setTypeFichier(eTraceMemorisee);
    // Number 0 is the running trace, so the confirmed vehicle is looked for in the live identity
    // and not in a stored file.
    trace.setFullName("TRACES\\traceS0.xml");
    traces.Add(trace);
    std::string v, k, d = "0";
    Press(VK_F7);
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    EXPECT_EQ(automaton.showVin(v, k, d, 3, traces), 15);
    Press(VK_RETURN);
    EXPECT_EQ(automaton.showVin(v, k, d, 3, traces), 10);
    // The trace had no vehicle and the variables were empty, so Enter confirmed the defaults shown
    // by the window.
    EXPECT_EQ(rt::tracelib::Identity().vin, "VF000000000000000");
    EXPECT_EQ(rt::tracelib::Identity().km, "000000");
    // A quit message ends the window without a key; step 0 tells the automaton to leave.
    Display().Do("quit", [] { PostQuitMessage(0); });
    EXPECT_EQ(automaton.showVin(v, k, d, 3, traces), 0);
}

// --- The customer ---

TEST_F(AssistanceSendingTest, TheCustomerFormStartsFromTheTraceOfOddKinds) {
    ASSERT_EQ(NewTrace(), 1);
    // The offsets from TRH_CLIENT match the fields checked below: 0 the last name, 3 the safety
    // value, 5 the finding and 8 the result.
    StoreHeading(TRH_CLIENT, "Martin");
    StoreHeading(TRH_CLIENT + 3, "1");
    StoreHeading(TRH_CLIENT + 5, "Bruit moteur");
    StoreHeading(TRH_CLIENT + 8, "2");
    ASSERT_EQ(CopyTrToMemo(1, "", "", "", 0), 1);
    Tab_InfoFichAssistance traces;
    InfoFichAssistance trace;
    trace.setTypeFichier(eTraceMemorisee);
    trace.setFullName("TRACES\\traces1.xml");
    traces.Add(trace);
    // Kinds 1 and 5 read the trace and kind 2 starts empty, although the same trace is in the
    // list. The finding column also tells the later checks which of the two to expect.
    struct Case {
        int kind;
        UINT key;
        int next;
        const char* finding;
    } cases[] = {{1, VK_F1, 10, "Bruit moteur"}, {5, VK_F7, 15, "Bruit moteur"}, {2, VK_F1, 10, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WhenOnTop<TEvSaisieIdClient>([&](TEvSaisieIdClient& f) {
            EXPECT_EQ(f.GetInfoClient()->GetConstatation(), c.finding);
            EXPECT_EQ(f.GetValeurLigne(TEvSaisieIdClient::CONSTATATION), c.finding);
        });
        Press(c.key);
        InfoClient customer;
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        EXPECT_EQ(automaton.showSaisieInfoClient(c.kind, customer, traces), c.next);
        // The record is filled even when F1 or F7 leaves the form, not only on Enter.
        EXPECT_EQ(customer.GetConstatation(), c.finding);
        // Tests the first character of the expected finding: an empty one means the row without
        // trace data.
        EXPECT_EQ(customer.GetLastName(), *c.finding ? "Martin" : "");
        EXPECT_EQ(customer.GetSecurite(), *c.finding ? 1 : 0);
        EXPECT_EQ(customer.GetResultat(), *c.finding ? 2 : 3); // a new record: not given
    }
}

// The subtitle changes for kinds 5 and 6 whatever key ends the window, as the F7 row shows. The
// key and the kind decide the step: Enter leads to 11 for kind 5 and straight to the complementary
// data, step 12, for kind 3.
TEST_F(AssistanceSendingTest, APointOfSaleOfKindsFiveAndSixChangesTheSubtitle) {
    struct Case {
        int kind;
        UINT key;
        int next;
        bool subtitleChanged;
    } cases[] = {{5, VK_RETURN, 11, true}, {3, VK_RETURN, 12, false}, {2, VK_F1, 9, false}, {6, VK_F7, 15, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PressWhenOnTop<TEvSaisieIdPdv>(c.key);
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        EXPECT_EQ(automaton.showSaisieInfoPointsDeVente(c.kind, list), c.next);
        EXPECT_EQ(automaton.m_sSubTitle, c.subtitleChanged ? "Demande d'assistance de la plate-forme." : "Sous-titre");
    }
}

// --- The complementary data ---

TEST_F(AssistanceSendingTest, TheComplementaryFormOffersEnterOnceItsMandatoryLinesAreFilled) {
    using Form = TEvSaisieComplement;
    // The checks are queued between the keys, so each sees the form exactly as the keys before it
    // left it. Nothing runs until showSaisieInfoComplement opens the form further down.
    auto on = [this](std::function<void(Form&)> act) { WhenOnTop<Form>(std::move(act)); };
    on([](Form& f) {
        EXPECT_EQ(f.GetNbChamps(), 8);
        EXPECT_EQ(f.GetValeurLigne(Form::INCIDENT_RESOLU), "1");
        EXPECT_EQ(f.GetMasque(Form::TELEPHONE), "nnnnnnnnnnnnnnn");
        // The mask has one character for each position that can be typed, so its size is the limit
        // of the line.
        EXPECT_EQ(f.GetMasque(Form::NUM_DOSSIER).size(), 7u);
        EXPECT_FALSE(f.IsValidVisible());
    });
    Type("D12345678"); // seven characters at most
    Press(VK_DOWN);
    Type("Controle");
    Press(VK_DOWN);
    Type("Fait");
    Press(VK_DOWN);
    // The second Down passes the exchanged part, left empty, and reaches the incident line.
    Press(VK_DOWN);
    // The values go 1, 2, 3 and round again, so three steps to the right end where they began, and
    // one to the left from 1 gives 3.
    for (int i = 0; i < 3; ++i)
        Press(VK_RIGHT);
    on([](Form& f) {
        EXPECT_EQ(f.GetSaisie()->GetText(), "1") << "three right arrows come back to 1";
        EXPECT_TRUE(f.GetSaisie()->IsReadOnly());
    });
    Press(VK_LEFT);
    on([](Form& f) { EXPECT_EQ(f.GetSaisie()->GetText(), "3"); });
    Press(VK_DOWN);
    Press(VK_DOWN);
    Type("Durand");
    Press(VK_DOWN);
    on([](Form& f) {
        EXPECT_EQ(f.GetValeurLigne(Form::INCIDENT_RESOLU), "3");
        EXPECT_FALSE(f.IsValidVisible());
    });
    // The mask takes digits only: the x is dropped and 0478 remains.
    Type("04x78");
    on([](Form& f) {
        EXPECT_TRUE(f.IsValidVisible()) << "typing on the telephone line completes the form";
        EXPECT_EQ(f.GetValeurLigne(Form::TELEPHONE), "0478");
    });
    // Four Backspaces empty the number again. The line is mandatory, so Enter must no longer be
    // offered.
    Press(VK_BACK);
    Press(VK_BACK);
    Press(VK_BACK);
    Press(VK_BACK);
    on([](Form& f) { EXPECT_FALSE(f.IsValidVisible()); });
    Type("0478");
    Press(VK_RETURN);
    InfoComplement complement;
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    EXPECT_EQ(automaton.showSaisieInfoComplement(complement), 13);
    EXPECT_EQ(complement.GetNumDossier(), "D123456");
    EXPECT_EQ(complement.GetOpDemParPlt(), "Controle");
    EXPECT_EQ(complement.GetReponsePdv(), "Fait");
    EXPECT_EQ(complement.GetPieceEchangee(), "");
    EXPECT_EQ(complement.GetIncidentResolu(), 3);
    EXPECT_EQ(complement.GetNomTechnicienEmetteur(), "Durand");
    EXPECT_EQ(complement.GetTelephone(), "0478");

    // F1 leaves with what was taken, into a record that starts empty again.
    on([](Form& f) { EXPECT_EQ(f.GetValeurLigne(Form::NUM_DOSSIER), ""); });
    Type("D9");
    // Leaving the line is what takes the typed text into the record before F1 is pressed.
    Press(VK_DOWN);
    Press(VK_F1);
    EXPECT_EQ(automaton.showSaisieInfoComplement(complement), 10);
    EXPECT_EQ(complement.GetNumDossier(), "D9");
    EXPECT_EQ(complement.GetOpDemParPlt(), "");
    // Back at the default, not the 3 chosen in the first pass, although the same record was passed
    // in.
    EXPECT_EQ(complement.GetIncidentResolu(), 1);
    Press(VK_F7);
    EXPECT_EQ(automaton.showSaisieInfoComplement(complement), 15);
}

// --- The whole road ---

TEST_F(AssistanceSendingTest, KindThreeGoesFromThePointOfSaleToTheComplementaryDataAndIsSent) {
    std::string v = "VF1ABC", k = "12";
    TypeTheRequestUpToItsSending();
    WhenTheResultShows(
        [](TStandardTextWindow& w) { EXPECT_EQ(w.GetMessage(), "La demande d'assistance a été envoyée."); });
    Press(VK_RETURN);
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    EXPECT_EQ(automaton.execute(3, v, k, 0, 1), 1);
    // Kind 3 offers the default vehicle in place of the values passed, and Enter confirmed it.
    EXPECT_EQ(v, "VF000000000000000");
    const auto mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    // The automaton was started with kind 3, yet the request sent is of type 4, because F4 chose
    // to go on without a session trace.
    for (const char* line :
         {"Demande d'assistance (type 4)\n", "VIN : VF000000000000000\n", "Kilométrage : 000000\n",
          "Numéro DAM : 0000000\n", "Numéro de dossier : D1\n", "Technicien émetteur : Durand\n", "Téléphone : 0400\n"})
        EXPECT_NE(mails[0].body.find(line), std::string::npos) << line << "\n" << mails[0].body;
    EXPECT_EQ(ZipNames(mails[0].zip), std::vector<std::string>{"pdv.txt"});
}

// F7 or Escape typed while the request goes close nothing: the key goes nowhere, and the result
// stays on the screen until a key typed once it shows.
TEST_F(AssistanceSendingTest, AKeyTypedDuringTheSendLeavesTheResultForTheTechnician) {
    for (const UINT key : {VK_F7, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        // Counted anew for each key, since the connection of the first round is still in the total
        // during the second.
        const int connections = sink.Connections();
        std::string v = "VF1ABC", k = "12";
        TypeTheRequestUpToItsSending();
        Display().WaitFor("the send under way", [this, connections] { return sink.Connections() > connections; });
        Press(key);
        std::string result;
        WhenTheResultShows([&result](TStandardTextWindow& w) { result = w.GetMessage(); });
        // Gives a key that was wrongly kept time to close the result. The flag after it stays
        // false if the result is gone by then.
        Display().Idle(3000);
        bool stillShown = false;
        WhenTheResultShows([&stillShown](TStandardTextWindow&) { stillShown = true; });
        Press(VK_RETURN);
        CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
        EXPECT_EQ(automaton.execute(3, v, k, 0, 1), 1);
        EXPECT_FALSE(Display().HasFailed()) << Display().FailureText();
        EXPECT_EQ(result, "La demande d'assistance a été envoyée.");
        EXPECT_TRUE(stillShown) << "the result waited for a key typed once it showed";
    }
    // One mail for each of the two keys: the key typed during the send neither stopped it nor
    // repeated it.
    EXPECT_EQ(sink.Mails().size(), 2u);
}

TEST_F(AssistanceSendingTest, ARequestTheServerRefusedIsSentAgainWithEverythingTyped) {
    // The server takes the data and then answers 554, so it records the refused mail too. That is
    // why two mails are expected below for one request.
    sink.Refuse(true);
    std::string v = "VF1ABC", k = "12";
    TypeTheRequestUpToItsSending();
    WhenTheResultShows([this](TStandardTextWindow& w) {
        EXPECT_EQ(w.GetMessage(), "L'envoi de la demande d'assistance a échoué.\nCode d'erreur:8\n"
                                  "Le serveur de messagerie a refusé le message : 554 refused.\n\n"
                                  "Entrée : envoyer à nouveau la demande.");
        // Lifted while the failure is on the screen, before the Enter that sends again.
        sink.Refuse(false);
    });
    Press(VK_RETURN); // sent again
    WhenTheResultShows(
        [](TStandardTextWindow& w) { EXPECT_EQ(w.GetMessage(), "La demande d'assistance a été envoyée."); });
    Press(VK_RETURN);
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    EXPECT_EQ(automaton.execute(3, v, k, 0, 1), 1);
    const auto mails = Mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[1].body, mails[0].body);
    for (const char* line :
         {"VIN : VF000000000000000\n", "Numéro de dossier : D1\n", "Opération demandée par la plate-forme : Op\n",
          "Technicien émetteur : Durand\n", "Téléphone : 0400\n", "Pièces jointes (assistance.zip)\npdv.txt\n"})
        EXPECT_NE(mails[1].body.find(line), std::string::npos) << line << "\n" << mails[1].body;
    // The first and last places found are the same, so the name is listed once: the second send
    // did not add the generated text to the list again.
    EXPECT_EQ(mails[1].body.find("\npdv.txt"), mails[1].body.rfind("\npdv.txt")) << "listed once";
    EXPECT_EQ(ZipNames(mails[1].zip), std::vector<std::string>{"pdv.txt"});
}

// A request without session trace sends the point of sale: the pdv.txt zipped into the mail holds
// the demo workshop's details, each value under its own label.
TEST_F(AssistanceSendingTest, ARequestWithoutTraceSendsTheDemoPointOfSaleUnderItsLabels) {
    // Read in binary so that the line ends are copied unchanged into the test's installation.
    std::ifstream demo(std::string(RZ_DEMO_DIR) + "/DATA/NAME/INFOPDV.INI", std::ios::binary);
    std::stringstream details;
    details << demo.rdbuf();
    // Checks that the demo file could be read and is the expected one, as the text compared at the
    // end depends on its values.
    ASSERT_NE(details.str().find("RaisonSociale=Garage des Tilleuls"), std::string::npos);
    // Puts the demo's own details back over those of SetUp, before the automaton reads them.
    inst.WriteFile("DATA/NAME/INFOPDV.INI", details.str());
    std::string v = "VF1ABC", k = "12";
    TypeTheRequestUpToItsSending();
    // Sent: Enter on the result, once it shows (a key typed during the send goes nowhere).
    WhenTheResultShows([](TStandardTextWindow&) {});
    Press(VK_RETURN);
    CAutomateDemandeAssistance automaton("Titre", "Sous-titre", "", 0, nullptr);
    EXPECT_EQ(automaton.execute(3, v, k, 0, 1), 1);
    const auto mails = Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].body.find("Demande d'assistance (type 4)\n"), std::string::npos) << mails[0].body;
    // The version level's label, star left empty.
    std::string version = GetDicoPhrase(82523);
    // The phrase holds a star where the program may put a mark. With it and the spaces at the end
    // removed, the label stands directly before the colon.
    std::erase(version, '*');
    while (!version.empty() && version.back() == ' ')
        version.pop_back();
    // Compares the complete file, so a value under a wrong label, a missing line or an extra line
    // end fails. The last line has no line end.
    EXPECT_EQ(ZipContent(mails[0].zip, "pdv.txt"), version + " : 3\r\n"
                                                             "Version du micrologiciel : 02.14\r\n"
                                                             "\r\n"
                                                             "point de vente\r\n"
                                                             "\r\n"
                                                             "Raison sociale : Garage des Tilleuls\r\n"
                                                             "Adresse : 12 avenue des Tilleuls\r\n"
                                                             "Complément d'adresse : Zone artisanale Est\r\n"
                                                             "Ville : Valmont-sur-Lys\r\n"
                                                             "Contact : Paul Renaud\r\n"
                                                             "Téléphone : 03 00 00 12 34\r\n"
                                                             "Fax : 03 00 00 12 35\r\n"
                                                             "Langue : FR");
}

} // namespace
