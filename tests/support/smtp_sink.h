#pragma once
// An SMTP server of the tests on loopback: it speaks STARTTLS with a certificate of its own
// (made for the run and written to a PEM file that the mail sender is told to trust), takes
// AUTH PLAIN, and keeps what it was sent. One connection at a time, on a thread of its own.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SmtpSink {
public:
    struct Mail {
        std::string from;
        std::vector<std::string> to;
        std::string data;
        bool overTls = false;
        std::string auth; // the AUTH PLAIN answer, decoded ("\0login\0password")
    };

    // The certificate goes into `folder` (a real path).
    explicit SmtpSink(const std::string& folder);
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    int Port() const { return m_iPort; }
    const std::string& CertificateFile() const { return m_sCertificate; }
    // Answers 554 to the end of the data (the mail refused).
    void Refuse(bool on) { m_bRefuse = on; }
    // Off: the server does not offer STARTTLS (nor AUTH) and refuses it when asked.
    void OfferStartTls(bool on) { m_bStartTls = on; }
    // A server that takes the connection and then says nothing (from the start, once it has
    // greeted, or once it has the whole mail, which it keeps, without answering its end), until
    // the client goes away or the sink ends.
    enum class Silence { None, FromTheStart, AfterTheGreeting, AfterTheData };
    void SayNothing(Silence silence) { m_eSilence = silence; }
    // A server that answers every line until the command that starts with `command` ("EHLO",
    // "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA"), then says nothing (empty: never).
    void FallSilentAt(const std::string& command);
    // A late server: each reply (the greeting, then one a command, the goodbye's excepted) waits
    // until the test lets it go, so that the test's clock may move while the client waits for it.
    void HoldReplies(bool on);
    // The replies that wait now (0 or 1), and those let go so far.
    int RepliesHeld() const;
    int RepliesGiven() const;
    // Lets the waiting reply go (the next one, when none waits yet).
    void GiveReply();
    // The connections accepted so far, and the AUTH commands seen (whatever their answer).
    int Connections() const { return m_iConnections; }
    int AuthCommands() const { return m_iAuth; }
    // True while the server says nothing on a connection (SayNothing, FallSilentAt).
    bool Holding() const { return m_bHolding; }
    // The connections over, the client gone (or the server done with it).
    int ConnectionsEnded() const { return m_iEnded; }
    // What was accepted (or refused, when refusing), in order.
    std::vector<Mail> Mails() const;

private:
    void Serve();
    void Session(int fd);
    void HoldSilent(int fd);
    // Waits, when replies are held, until the test lets the next one go; false when the sink ends.
    bool Late();

    struct Tls;
    std::unique_ptr<Tls> m_pTls;
    std::string m_sCertificate;
    int m_iListen = -1;
    int m_iPort = 0;
    int m_iStop[2] = {-1, -1};
    std::atomic<bool> m_bRefuse{false};
    std::atomic<bool> m_bStartTls{true};
    std::atomic<Silence> m_eSilence{Silence::None};
    std::atomic<int> m_iConnections{0};
    std::atomic<int> m_iAuth{0};
    std::atomic<int> m_iEnded{0};
    std::atomic<bool> m_bHolding{false};
    std::string m_sSilentAt; // under m_Mutex
    mutable std::mutex m_Mutex;
    std::condition_variable m_Given;
    bool m_bHold = false;
    bool m_bEnding = false;
    int m_iHeld = 0;
    int m_iToGive = 0;
    int m_iGiven = 0;
    std::vector<Mail> m_Mails;
    std::thread m_Thread;
};

// The bytes of a base64 text (line breaks skipped); empty when it is not one.
std::string Base64Decode(const std::string& encoded);
