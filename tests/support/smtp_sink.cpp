/*
 * Plays the server side of SMTP over loopback sockets, with optional TLS, and records the mails a
 * client hands it. The constructor makes the certificate and the listening socket, then starts a
 * thread where Serve accepts one client at a time and Session answers it line by line. The test's
 * thread steers it through atomics and fields under m_Mutex. At the end a blocked server thread is
 * woken by the stop pipe when it polls and by m_Given when Late holds a reply, so the destructor
 * signals both before it joins.
 */
#include "support/smtp_sink.h"

#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <stdexcept>

struct SmtpSink::Tls {
    SSL_CTX* ctx = nullptr;
    ~Tls() {
        if (ctx) SSL_CTX_free(ctx);
    }
};

namespace {

// The certificate is given as both issuer and subject because it signs itself. X509_add_ext stores
// a copy, so the local extension is freed here.
void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Lines of a connection, plain or TLS.
class Line {
public:
    explicit Line(int fd) : m_iFd(fd) {}
    ~Line() {
        if (m_pSsl) {
            SSL_shutdown(m_pSsl);
            SSL_free(m_pSsl);
        }
    }
    bool StartTls(SSL_CTX* ctx) {
        m_pSsl = SSL_new(ctx);
        SSL_set_fd(m_pSsl, m_iFd);
        // Bytes that came in plain text behind the STARTTLS line are dropped, so they cannot be
        // taken for commands received over TLS.
        m_sBuffer.clear();
        return SSL_accept(m_pSsl) == 1;
    }
    bool Tls() const { return m_pSsl != nullptr; }
    // Bytes after the first line end stay in the buffer for the next call, so commands sent
    // together come out one by one: RSET and NOOP in one chunk give RSET, then NOOP without
    // another receive. An unfinished last line is lost when the connection ends.
    bool Read(std::string& line) {
        for (;;) {
            const size_t end = m_sBuffer.find("\r\n");
            if (end != std::string::npos) {
                line = m_sBuffer.substr(0, end);
                m_sBuffer.erase(0, end + 2);
                return true;
            }
            char chunk[4096];
            const int n = m_pSsl ? SSL_read(m_pSsl, chunk, sizeof chunk)
                                 : static_cast<int>(::recv(m_iFd, chunk, sizeof chunk, 0));
            if (n <= 0) return false;
            m_sBuffer.append(chunk, static_cast<size_t>(n));
        }
    }
    void Write(const std::string& text) {
        const std::string out = text + "\r\n";
        if (m_pSsl)
            SSL_write(m_pSsl, out.data(), static_cast<int>(out.size()));
        else
            (void)!::send(m_iFd, out.data(), out.size(), MSG_NOSIGNAL);
    }

private:
    int m_iFd;
    SSL* m_pSsl = nullptr;
    std::string m_sBuffer;
};

// Only the line is raised to upper case, so the word must already be in upper case: "ehlo x"
// starts with "EHLO", but nothing starts with "ehlo".
bool Starts(const std::string& line, const char* word) {
    const std::string w = word;
    if (line.size() < w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != w[i]) return false;
    return true;
}

} // namespace

std::string Base64Decode(const std::string& encoded) {
    // Line breaks and anything else outside the alphabet are skipped, as a mail reader does.
    std::string text;
    for (char c : encoded)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=') text += c;
    // EVP_DecodeBlock takes whole groups of four, so an incomplete tail is cut: 7 characters
    // become 4.
    text.resize(text.size() - text.size() % 4);
    std::string out(text.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return "";
    size_t size = static_cast<size_t>(n);
    // The decoder counts padding as zero bytes: "TQ==" gives 3, and its two '=' bring the size
    // down to 1.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        --size;
    out.resize(size);
    return out;
}

SmtpSink::SmtpSink(const std::string& folder) : m_pTls(std::make_unique<Tls>()) {
    // A client that goes away mid-answer must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 30);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
    X509_sign(cert, key, EVP_sha256());
    m_sCertificate = folder + "/smtp-sink.pem";
    if (FILE* f = std::fopen(m_sCertificate.c_str(), "w")) {
        PEM_write_X509(f, cert);
        std::fclose(f);
    }
    m_pTls->ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(m_pTls->ctx, cert);
    SSL_CTX_use_PrivateKey(m_pTls->ctx, key);
    X509_free(cert);
    EVP_PKEY_free(key);

    m_iListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the system pick a free one; getsockname reads it back below.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_iListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_iListen, 4) != 0)
        throw std::runtime_error("smtp sink: no loopback port");
    socklen_t len = sizeof addr;
    ::getsockname(m_iListen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_iPort = ntohs(addr.sin_port);
    if (::pipe(m_iStop) != 0) throw std::runtime_error("smtp sink: pipe");
    // Started last, because Serve uses the socket, the pipe and the TLS context as soon as it
    // runs.
    m_Thread = std::thread([this] { Serve(); });
}

SmtpSink::~SmtpSink() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Set under the mutex so that Late cannot check its condition and then miss the
        // notification.
        m_bEnding = true;
    }
    m_Given.notify_all();
    (void)!::write(m_iStop[1], "x", 1);
    if (m_Thread.joinable()) m_Thread.join();
    ::close(m_iListen);
    ::close(m_iStop[0]);
    ::close(m_iStop[1]);
    std::remove(m_sCertificate.c_str());
}

std::vector<SmtpSink::Mail> SmtpSink::Mails() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Mails;
}

void SmtpSink::FallSilentAt(const std::string& command) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_sSilentAt = command;
}

// A reply already waiting in Late is not released by turning this off; it still needs GiveReply or
// the end of the sink.
void SmtpSink::HoldReplies(bool on) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bHold = on;
}

int SmtpSink::RepliesHeld() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_iHeld;
}

int SmtpSink::RepliesGiven() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_iGiven;
}

void SmtpSink::GiveReply() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The calls add up: two made ahead let the next two held replies pass without waiting.
        ++m_iToGive;
    }
    m_Given.notify_all();
}

bool SmtpSink::Late() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_bHold) return true;
    ++m_iHeld;
    m_Given.wait(lock, [this] { return m_bEnding || m_iToGive > 0; });
    --m_iHeld;
    if (m_bEnding) return false;
    --m_iToGive;
    ++m_iGiven;
    return true;
}

void SmtpSink::Serve() {
    for (;;) {
        pollfd fds[2] = {{m_iListen, POLLIN, 0}, {m_iStop[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        const int fd = ::accept4(m_iListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++m_iConnections;
        // The stop pipe is not watched while a line is read, so this timeout of ten seconds is
        // what ends a read from a client that stays silent.
        timeval timeout{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        Session(fd);
        ::close(fd);
        ++m_iEnded;
    }
}

void SmtpSink::HoldSilent(int fd) {
    m_bHolding = true;
    struct Done {
        std::atomic<bool>& holding;
        ~Done() { holding = false; }
    } done{m_bHolding};
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_iStop[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // The sink's end: the byte stays for the loop of the connections.
        if (fds[1].revents) return;
        char chunk[4096];
        if (::recv(fd, chunk, sizeof chunk, 0) <= 0) return; // the client went away
    }
}

void SmtpSink::Session(int fd) {
    // Both silence settings are read once here, so a change made during a session applies from the
    // next connection.
    const Silence silence = m_eSilence;
    std::string silentAt;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        silentAt = m_sSilentAt;
    }
    if (silence == Silence::FromTheStart) return HoldSilent(fd);
    Line line(fd);
    Mail mail;
    std::string auth;
    if (!Late()) return;
    line.Write("220 sink ESMTP");
    if (silence == Silence::AfterTheGreeting) return HoldSilent(fd);
    std::string text;
    while (line.Read(text)) {
        // Checked before Late, so a command met with silence is not counted among the held
        // replies.
        if (!silentAt.empty() && Starts(text, silentAt.c_str())) return HoldSilent(fd);
        if (!Starts(text, "QUIT") && !Late()) return;
        if (Starts(text, "EHLO") || Starts(text, "HELO")) {
            // The hyphen after the code marks a reply that goes on; the space in the last line
            // ends it. AUTH is offered only once TLS runs.
            line.Write("250-sink");
            if (line.Tls())
                line.Write("250-AUTH PLAIN");
            else if (m_bStartTls)
                line.Write("250-STARTTLS");
            line.Write("250 8BITMIME");
        } else if (Starts(text, "STARTTLS")) {
            if (!m_bStartTls) {
                line.Write("502 no TLS here");
                continue;
            }
            line.Write("220 go ahead");
            if (!line.StartTls(m_pTls->ctx)) return;
        } else if (Starts(text, "AUTH")) {
            ++m_iAuth;
            if (!Starts(text, "AUTH PLAIN")) {
                line.Write("504 unknown mechanism");
                continue;
            }
            // "AUTH PLAIN " is 11 characters, and what follows is the initial response. Without
            // one, an empty challenge asks for it and the next line is the answer.
            std::string answer = text.size() > 11 ? text.substr(11) : "";
            if (answer.empty()) {
                line.Write("334 ");
                if (!line.Read(answer)) return;
            }
            auth = Base64Decode(answer);
            line.Write("235 ok");
        } else if (Starts(text, "MAIL FROM:")) {
            // Starts a fresh mail without the recipients of an earlier one, while the login stays
            // with the connection and is copied into each mail.
            mail = Mail();
            mail.from = text.substr(10);
            mail.overTls = line.Tls();
            mail.auth = auth;
            line.Write("250 ok");
        } else if (Starts(text, "RCPT TO:")) {
            mail.to.push_back(text.substr(8));
            line.Write("250 ok");
        } else if (Starts(text, "DATA")) {
            line.Write("354 go on");
            std::string data;
            // A lone dot ends the data. A client doubles a leading dot, so one is taken off: "..a"
            // is kept as ".a", with a newline in place of CRLF.
            while (line.Read(data) && data != ".")
                mail.data += (data.rfind("..", 0) == 0 ? data.substr(1) : data) + "\n";
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                // Stored before the reply is written, so a client that has its answer can count on
                // Mails holding the mail, refused or not.
                m_Mails.push_back(mail);
            }
            if (silence == Silence::AfterTheData) return HoldSilent(fd);
            if (!Late()) return;
            line.Write(m_bRefuse ? "554 refused" : "250 queued");
        } else if (Starts(text, "QUIT")) {
            line.Write("221 bye");
            return;
        } else if (Starts(text, "RSET") || Starts(text, "NOOP")) {
            line.Write("250 ok");
        } else {
            line.Write("502 unknown");
        }
    }
}
