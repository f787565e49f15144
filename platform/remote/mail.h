#pragma once
// The e-mail sender of the remote-services library: one message, with attachments, to an SMTP
// server over TLS (required: "smtps://" from the start, otherwise STARTTLS, and the server's
// certificate checked). The server and the account are those of tele.ini (section
// "TELEC_AUTO_FOURNISSEUR": "SERVEUR_SMTP", "COMPTE_MAIL", "COMPTE_MAIL_PASSWORD"); every mail
// (quality sheets, assistance requests) goes from the workshop's address of the setup
// (kMailSenderSetting). The password never reaches the debug stream.
#include <cstdint>
#include <string>
#include <vector>

struct MailAccount {
    // "host", "host:port", "smtp://host:port" (STARTTLS) or "smtps://host:port".
    std::string server;
    std::string login;
    std::string password;
    // The sender's address ("a@b" or "Name <a@b>", the name in Windows-1252, quoted or not); the
    // login when empty, if the login is an address. A message goes only from one plain address: a
    // server refuses an empty sender, or takes it for a bounce.
    std::string from;
    // The same sender as the setup wrote it, in UTF-8 (a name in any script): the "From:" header
    // takes it while it is the sender of `from` (it reads as `from` in Windows-1252), otherwise
    // `from`.
    std::string fromUtf8;
};

// The setup key of the workshop's address that every mail goes from.
inline constexpr const char* kMailSenderSetting = "ExpediteurMail=";
// The key an earlier version read for the quality sheets alone: a setup that still gives it, and
// not the one above, sends from it.
inline constexpr const char* kMailSenderSettingBefore = "ExpediteurFicheQualite=";

struct MailAttachment {
    std::string name;    // the file name shown to the reader
    std::string content; // the bytes
    std::string type;    // MIME type, "application/octet-stream" when empty
};

struct MailMessage {
    std::vector<std::string> to;
    std::vector<std::string> cc;
    std::string subject; // Windows-1252
    std::string body;    // Windows-1252, sent as UTF-8 text
    std::vector<MailAttachment> attachments;
};

// The account of tele.ini (in the folder of "PathPreservedFiles="), with the sender of the setup.
MailAccount LoadMailAccount();

// What stopped a mail.
enum class MailFailure {
    None,
    NoServer,              // no server in the account
    NoRecipient,           // no recipient
    BadRecipient,          // a recipient that is not one plain address
    NoSender,              // no sender's address (none given and the login is none); its text
                           // names the setting to fill
    BadSender,             // a sender's address given that is not one plain address
    NoTransport,           // the transfer could not start
    Unreachable,           // no answer from the server (unknown name, refused, timed out)
    Silent,                // the server answered, then fell silent at a step of the dialogue
    CertificateNotTrusted, // the server's certificate is not one we trust
    SecureConnection,      // no secure connection (STARTTLS not offered or the handshake failed)
    LoginRefused,          // the account's login or password refused
    SenderRefused,         // the sender's address refused
    RecipientRefused,      // a recipient refused
    MailRefused,           // the mail refused once sent
    Stopped,               // the program's end or the technician stopped the send
    Unconfirmed,           // the message went whole but the server's answer to it never came:
                           // the server may hold it (a new send may deliver it twice)
    Other,
};

// The technician's keys that stop a send (none: the keys typed meanwhile go nowhere).
struct MailStop {
    std::vector<unsigned> keys;
    int key = 0; // the key that stopped it, 0 when none did
};

// How long the server may say nothing, at any step of the dialogue, before the send gives it up
// (on the platform clock). There is no bound of the whole send: a server slow at every step that
// does answer takes the mail.
inline constexpr uint64_t kMailSilenceMs = 30000;

// Sends the message with a "Date:" and a "Message-ID:" of its own, every header line in ASCII (a
// text or a sender's name outside it in RFC 2047 encoded words) and folded under 78 characters
// where it can be: 0 when the server accepted it, otherwise a non-zero code with
// `error` saying why in the technician's language (with the server's own reply when it gave one):
// 1 no server, 2 no recipient or one that is not a single plain address, or no sender's address
// that is one (nothing is sent), 3 no
// transport, 4 stopped (by the program's end, or by a key of `stop`, which then holds it: the
// connection is dropped, or nothing started when the program was already ending), 10 and more the
// transfer failed (connection, TLS, refused, the server silent for kMailSilenceMs); its own code
// then goes to `transferCode` when given (0 otherwise), and what failed to `failure` when given.
// A send stopped or failed once the message went whole, before the server's answer to it, is
// `MailFailure::Unconfirmed` (with its text in `error`, also when stopped): the server may hold it.
// The transfer is one of the program's waits: the screens are drawn and take their keys while it
// goes, whatever the server does, and the program's end stops it at once.
int SendMail(const MailAccount& account, const MailMessage& message, std::string& error, int* transferCode = nullptr,
             MailFailure* failure = nullptr, MailStop* stop = nullptr);
// The technician's text of a failure: `server` is the server's name, `recipient` the address
// refused, `reply` what the server answered, `step` the step at which a silent server stopped
// answering ("EHLO", "RCPT"...; empty: its greeting) (each left out when empty).
std::string MailFailureText(MailFailure failure, const std::string& server = "", const std::string& recipient = "",
                            const std::string& reply = "", const std::string& step = "");
// Whether the text is one plain address ("a@b", no name, no list, no line break).
bool IsPlainAddress(const std::string& address);
// What stops the account's mails for want of a sender (NoSender, BadSender), None when they have
// one: checked by SendMail before anything goes.
MailFailure MailSenderFailure(const MailAccount& account);
// The sender's address of the setup as written there, for the technician's box: letters outside
// Windows-1252 kept for the display (rt::Utf8ToCp1252Kept).
std::string MailSenderShown(const MailAccount& account);

// Tests: the certificates trusted in place of the system's (a PEM file); empty puts them back.
void SetMailTrustedCertificates(const std::string& pemFile);
