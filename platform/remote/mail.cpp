#include "remote/mail.h"

#include "runtime/debug.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

std::string g_trusted;

constexpr const char* kSection = "TELEC_AUTO_FOURNISSEUR";

void InitCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The URL of the server text: a bare host gets "smtp://" and the submission port.
std::string ServerUrl(const std::string& server) {
    if (server.rfind("smtp://", 0) == 0 || server.rfind("smtps://", 0) == 0) return server;
    return server.find(':') == std::string::npos ? "smtp://" + server + ":587" : "smtp://" + server;
}

// The URL without the account a server text may carry ("smtp://user:password@host").
std::string Shown(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t at = url.find('@');
    if (scheme == std::string::npos || at == std::string::npos) return url;
    return url.substr(0, scheme + 3) + url.substr(at + 1);
}

// "Name <a@b>" or "a@b" -> "<a@b>".
std::string Envelope(const std::string& address) {
    const size_t open = address.find('<');
    if (open != std::string::npos) return address.substr(open);
    return "<" + address + ">";
}

// A header line may not carry a line break of the text it quotes.
std::string OneLine(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// A text of a MIME part header (an attachment's name or type): control characters left out, so
// that it cannot end the header or start another.
std::string PartHeaderText(std::string text) {
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return text;
}

// RFC 2047 form of a header text that is not plain ASCII.
std::string HeaderText(const std::string& cp1252) {
    const std::string utf8 = OneLine(rt::Cp1252ToUtf8(cp1252));
    bool ascii = true;
    for (unsigned char c : utf8)
        if (c >= 0x80) ascii = false;
    if (ascii) return utf8;
    static const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < utf8.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(utf8[i]) << 16) |
                           (static_cast<unsigned char>(utf8[i + 1]) << 8) | static_cast<unsigned char>(utf8[i + 2]);
        out += {kB64[v >> 18], kB64[(v >> 12) & 63], kB64[(v >> 6) & 63], kB64[v & 63]};
    }
    if (i < utf8.size()) {
        unsigned v = static_cast<unsigned char>(utf8[i]) << 16;
        if (i + 1 < utf8.size()) v |= static_cast<unsigned char>(utf8[i + 1]) << 8;
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += i + 1 < utf8.size() ? kB64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return "=?UTF-8?B?" + out + "?=";
}

struct CurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MimeFree {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct ListFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

void SetMailTrustedCertificates(const std::string& pemFile) { g_trusted = pemFile; }

MailAccount LoadMailAccount() {
    std::string folder;
    LoadSetupPath("PathPreservedFiles=", "", folder);
    const std::string file = folder + "tele.ini";
    MailAccount account;
    account.server = rt::ProfileString(kSection, "SERVEUR_SMTP", "", file);
    account.login = rt::ProfileString(kSection, "COMPTE_MAIL", "", file);
    account.password = rt::ProfileString(kSection, "COMPTE_MAIL_PASSWORD", "", file);
    return account;
}

bool IsPlainAddress(const std::string& address) {
    if (address.empty() || address.find_first_of("\r\n<>,;:\"() \t\\[]") != std::string::npos) return false;
    for (unsigned char c : address)
        if (c < 0x20 || c >= 0x7F) return false;
    const size_t at = address.find('@');
    return at != std::string::npos && at > 0 && at + 1 < address.size() &&
           address.find('@', at + 1) == std::string::npos;
}

int SendMail(const MailAccount& account, const MailMessage& message, std::string& error, int* transferCode) {
    error.clear();
    if (transferCode) *transferCode = 0;
    if (account.server.empty()) {
        error = "no mail server";
        return 1;
    }
    if (message.to.empty()) {
        error = "no recipient";
        return 2;
    }
    for (const auto* list : {&message.to, &message.cc})
        for (const std::string& to : *list)
            if (!IsPlainAddress(to)) {
                error = "invalid recipient";
                return 2;
            }
    const std::string from = account.from.empty() ? account.login : account.from;
    InitCurl();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) {
        error = "no mail transport";
        return 3;
    }
    CURL* c = curl.get();
    const std::string url = ServerUrl(account.server);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!g_trusted.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, g_trusted.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 120L);
    if (!account.login.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, account.login.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, account.password.c_str());
    }
    const std::string mailFrom = Envelope(OneLine(from));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    std::unique_ptr<curl_slist, ListFree> recipients;
    std::string toHeader, ccHeader;
    for (const std::string& to : message.to) {
        recipients.reset(curl_slist_append(recipients.release(), ("<" + to + ">").c_str()));
        toHeader += (toHeader.empty() ? "" : ", ") + to;
    }
    for (const std::string& cc : message.cc) {
        recipients.reset(curl_slist_append(recipients.release(), ("<" + cc + ">").c_str()));
        ccHeader += (ccHeader.empty() ? "" : ", ") + cc;
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    std::unique_ptr<curl_slist, ListFree> headers;
    std::vector<std::string> lines = {"From: " + OneLine(from), "To: " + toHeader};
    if (!ccHeader.empty()) lines.push_back("Cc: " + ccHeader);
    lines.push_back("Subject: " + HeaderText(message.subject));
    for (const std::string& h : lines)
        headers.reset(curl_slist_append(headers.release(), h.c_str()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeFree> mime(curl_mime_init(c));
    const std::string body = rt::Cp1252ToUtf8(message.body);
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_data(part, body.data(), body.size());
    curl_mime_type(part, "text/plain; charset=UTF-8");
    curl_mime_encoder(part, "quoted-printable");
    for (const MailAttachment& a : message.attachments) {
        part = curl_mime_addpart(mime.get());
        curl_mime_data(part, a.content.data(), a.content.size());
        curl_mime_filename(part, rt::Cp1252ToUtf8(PartHeaderText(a.name)).c_str());
        const std::string type = PartHeaderText(a.type);
        curl_mime_type(part, type.empty() ? "application/octet-stream" : type.c_str());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode rc = curl_easy_perform(c);
    DebugStream::acqFlux("Farlink") << "SendMail " << Shown(url) << ": " << curl_easy_strerror(rc) << std::endl;
    if (rc != CURLE_OK) {
        error = curl_easy_strerror(rc);
        if (transferCode) *transferCode = static_cast<int>(rc);
        return 10 + static_cast<int>(rc);
    }
    return 0;
}
