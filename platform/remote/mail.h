#pragma once
// The e-mail sender of the remote-services library: one message, with attachments, to an SMTP
// server over TLS (required: "smtps://" from the start, otherwise STARTTLS, and the server's
// certificate checked). The server and the account are those of tele.ini (section
// "TELEC_AUTO_FOURNISSEUR": "SERVEUR_SMTP", "COMPTE_MAIL", "COMPTE_MAIL_PASSWORD").
// The password never reaches the debug stream.
#include <string>
#include <vector>

struct MailAccount {
    // "host", "host:port", "smtp://host:port" (STARTTLS) or "smtps://host:port".
    std::string server;
    std::string login;
    std::string password;
    // The sender's address; the login when empty.
    std::string from;
};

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

// The account of tele.ini (in the folder of "PathPreservedFiles=").
MailAccount LoadMailAccount();

// Sends the message: 0 when the server accepted it, otherwise a non-zero code with `error` saying
// why: 1 no server, 2 no recipient or one that is not a single plain address (nothing is sent),
// 3 no transport, 10 and more the transfer failed (connection, TLS, refused); its own code then
// goes to `transferCode` when given (0 otherwise).
int SendMail(const MailAccount& account, const MailMessage& message, std::string& error, int* transferCode = nullptr);
// Whether the text is one plain address ("a@b", no name, no list, no line break).
bool IsPlainAddress(const std::string& address);

// Tests: the certificates trusted in place of the system's (a PEM file); empty puts them back.
void SetMailTrustedCertificates(const std::string& pemFile);
