#include "remote/mail.h"

#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <curl/curl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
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

// Where the account a server text may carry ("smtp://user:password@host") ends: its last "@",
// since a login may hold a raw "@" of its own; npos when the text carries none.
size_t AccountEnd(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t at = url.rfind('@');
    return at == std::string::npos || at < start ? std::string::npos : at;
}

// The URL without the account a server text may carry: no part of the password is ever shown.
std::string Shown(const std::string& url) {
    const size_t at = AccountEnd(url);
    if (at == std::string::npos) return url;
    const size_t scheme = url.find("://");
    return (scheme == std::string::npos ? std::string() : url.substr(0, scheme + 3)) + url.substr(at + 1);
}

// "%40" and the like of an account written in a URL.
std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The server as the technician knows it: "host:port", without scheme nor account.
std::string ServerName(const std::string& url) {
    std::string shown = Shown(url);
    const size_t scheme = shown.find("://");
    if (scheme != std::string::npos) shown.erase(0, scheme + 3);
    while (!shown.empty() && shown.back() == '/')
        shown.pop_back();
    return shown;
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

constexpr const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += {kB64[v >> 18], kB64[(v >> 12) & 63], kB64[(v >> 6) & 63], kB64[v & 63]};
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kB64[v >> 18];
        out += kB64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kB64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Header lines are folded before this many characters where they can be; a line that holds an
// encoded word stays within 76 (RFC 2047), an encoded word being "=?UTF-8?B?", base64, "?=".
constexpr size_t kFoldWidth = 78;
constexpr size_t kEncodedLineWidth = 76;
constexpr size_t kEncodedWordFrame = 12;

// Folds "Name: value" at the spaces of the value, before `kFoldWidth` characters where the words
// allow it; continuation lines start with the space they were folded at.
std::string Fold(const std::string& name, const std::string& value) {
    std::string out = name + ":";
    size_t lineLength = out.size();
    size_t start = 0;
    bool first = true;
    while (start <= value.size()) {
        size_t end = value.find(' ', start);
        if (end == std::string::npos) end = value.size();
        const std::string word = value.substr(start, end - start);
        if (!first && lineLength + 1 + word.size() > kFoldWidth) {
            out += "\r\n";
            lineLength = 0;
        }
        out += " " + word;
        lineLength += 1 + word.size();
        first = false;
        start = end + 1;
    }
    return out;
}

// The length of the UTF-8 character that starts with `lead`.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The most bytes an encoded word of `room` characters carries.
size_t EncodedWordBytes(size_t room) { return room < kEncodedWordFrame + 4 ? 0 : (room - kEncodedWordFrame) / 4 * 3; }

std::string EncodedWord(const std::string& utf8) { return "=?UTF-8?B?" + Base64(utf8) + "?="; }

// A header line being written item by item (words, encoded words), each after a space, on lines
// of at most `kEncodedLineWidth` characters where the items allow it; a continuation line starts
// with the space it was folded at.
class HeaderText {
public:
    // `start`: the line so far; `spaceFirst`: whether the first item takes a space before it.
    HeaderText(std::string start, bool spaceFirst)
        : m_Out(std::move(start)), m_Line(m_Out.size()), m_bSpace(spaceFirst) {}
    // The characters left on this line for the next item.
    size_t Room() const { return kEncodedLineWidth - std::min(kEncodedLineWidth, m_Line + (m_bSpace ? 1 : 0)); }
    // Whether a fold would give the next item more room.
    bool CanFold() const { return m_bSpace && m_Line > 0; }
    void Fold() {
        m_Out += "\r\n";
        m_Line = 0;
    }
    void Put(const std::string& item) {
        if (m_bSpace) m_Out += ' ';
        m_Out += item;
        m_Line += item.size() + (m_bSpace ? 1 : 0);
        m_bSpace = true;
    }
    // Puts an item, on the next line when it does not fit on this one.
    void PutFolding(const std::string& item) {
        if (item.size() > Room() && CanFold()) Fold();
        Put(item);
    }
    // Words in encoded words. Each holds whole words where they fit, with the space after its
    // last word when a word follows (the space between two encoded words is no text of the
    // header); a word longer than a line's encoded word is cut between its characters.
    void PutEncoded(std::vector<std::string> words) {
        size_t i = 0;
        while (i < words.size()) {
            size_t end = i;
            auto take = [&] {
                size_t bytes = 0;
                end = i;
                while (end < words.size()) {
                    const size_t more = bytes + words[end].size() + (end + 1 < words.size() ? 1 : 0);
                    if (more > EncodedWordBytes(Room())) break;
                    bytes = more;
                    ++end;
                }
            };
            take();
            if (end == i && CanFold()) {
                Fold();
                take();
            }
            if (end == i) {
                // One word longer than a line holds: its first characters that fit, one at least.
                const std::string& word = words[i];
                const size_t most = EncodedWordBytes(Room());
                size_t cut = 0;
                while (cut < word.size()) {
                    const size_t next = cut + Utf8Length(static_cast<unsigned char>(word[cut]));
                    if (next > most && cut > 0) break;
                    cut = std::min(next, word.size());
                }
                Put(EncodedWord(word.substr(0, cut)));
                words[i].erase(0, cut);
                if (words[i].empty()) ++i;
                continue;
            }
            std::string chunk;
            for (size_t k = i; k < end; ++k)
                chunk += words[k] + (k + 1 < words.size() ? " " : "");
            Put(EncodedWord(chunk));
            i = end;
        }
    }
    const std::string& Text() const { return m_Out; }

private:
    std::string m_Out;
    size_t m_Line;
    bool m_bSpace;
};

std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return words;
        start = end + 1;
    }
}

// Whether a word of a text goes in an encoded word: letters outside ASCII, control characters,
// what would read as an encoded word, and in a name (`phrase`) the marks of the address syntax
// or nothing (a second space).
bool NeedsEncoding(const std::string& word, bool phrase) {
    if (word.find("=?") != std::string::npos || word.size() > kEncodedLineWidth - 2) return true;
    if (phrase && word.empty()) return true;
    for (unsigned char c : word) {
        if (c >= 0x80 || c < 0x20 || c == 0x7F) return true;
        if (phrase && std::strchr("()<>[]:;@\\,.\"", c)) return true;
    }
    return false;
}

// A header text: plain when it is ASCII and folds at its spaces, otherwise RFC 2047 encoded
// words of whole words, folded at the spaces.
std::string HeaderLine(const std::string& name, const std::string& cp1252) {
    const std::string utf8 = OneLine(rt::Cp1252ToUtf8(cp1252));
    bool plain = utf8.find("=?") == std::string::npos;
    size_t word = 0;
    for (unsigned char c : utf8) {
        if (c >= 0x80 || c < 0x20 || c == 0x7F) plain = false;
        word = c == ' ' ? 0 : word + 1;
        if (word > kFoldWidth - name.size() - 3) plain = false;
    }
    if (plain) return Fold(name, utf8);
    HeaderText text(name + ":", true);
    text.PutEncoded(WordsOf(utf8));
    return text.Text();
}

// The most bytes an encoded word of a name carries: its line (a space, the word) within the 998
// characters of a mail's line.
constexpr size_t kLongestNameRun = (998 - 1 - kEncodedWordFrame) / 4 * 3;

// A run of a name's words in one encoded word; only a run longer than a mail's line is cut (at
// whole characters) into words of a line each.
void PutRun(HeaderText& text, std::string run) {
    while (run.size() > kLongestNameRun) {
        size_t cut = kLongestNameRun;
        while (cut > 0 && (static_cast<unsigned char>(run[cut]) & 0xC0) == 0x80)
            --cut;
        text.PutFolding(EncodedWord(run.substr(0, cut)));
        run.erase(0, cut);
    }
    text.PutFolding(EncodedWord(run));
}

// The "From:" line of a sender "a@b" or "Name <a@b>" in UTF-8 (the name may be quoted), in ASCII:
// a name of plain words as it is, one with marks of the address syntax quoted, one with letters
// outside ASCII in encoded words, folded before the address when the line would be too long.
// In such a name the words that can stay plain do, and each run of words between them goes in one
// encoded word, the spaces of the run inside it: two encoded words never stand side by side, for
// the readers of names do not agree on the space between two (the standard leaves it out, Python's
// reader keeps it), so a name split at its spaces or inside a word would read back with a space
// too many or too few in one of them. A run too long for one encoded word of a line's 76
// characters stays whole on a line of its own: the header's line may then pass 76 characters
// (within the 998 of a mail's line), where a run cut in two would not read back as written.
std::string FromLine(const std::string& from) {
    const size_t open = from.find('<');
    if (open == std::string::npos) return "From: " + from;
    const std::string address = from.substr(open);
    std::string name = from.substr(0, open);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        std::string unquoted;
        for (size_t i = 1; i + 1 < name.size(); ++i) {
            if (name[i] == '\\' && i + 2 < name.size()) ++i;
            unquoted += name[i];
        }
        name = unquoted;
    }
    if (name.empty()) return "From: " + address;
    const std::string& utf8 = name;
    bool ascii = utf8.find("=?") == std::string::npos;
    bool special = false;
    for (unsigned char c : utf8) {
        if (c >= 0x80 || c < 0x20 || c == 0x7F) ascii = false;
        if (std::strchr("()<>[]:;@\\,.\"", c)) special = true;
    }
    if (ascii) {
        std::string out = "From: ";
        if (!special) {
            out += utf8;
        } else {
            out += '"';
            for (char c : utf8) {
                if (c == '"' || c == '\\') out += '\\';
                out += c;
            }
            out += '"';
        }
        return out + (out.size() + 1 + address.size() > kFoldWidth ? "\r\n " : " ") + address;
    }
    HeaderText text("From: ", false);
    std::string run;
    bool inRun = false;
    for (const std::string& word : WordsOf(OneLine(utf8))) {
        if (NeedsEncoding(word, true)) {
            run += (inRun ? " " : "") + word;
            inRun = true;
            continue;
        }
        if (inRun) PutRun(text, std::exchange(run, {}));
        inRun = false;
        text.PutFolding(word);
    }
    if (inRun) PutRun(text, run);
    text.PutFolding(address);
    return text.Text();
}

// An address list, folded between its addresses.
std::string AddressLine(const std::string& name, const std::vector<std::string>& addresses) {
    std::string out = name + ":";
    size_t lineLength = out.size();
    for (size_t i = 0; i < addresses.size(); ++i) {
        const std::string piece = addresses[i] + (i + 1 < addresses.size() ? "," : "");
        if (i > 0 && lineLength + 1 + piece.size() > kFoldWidth) {
            out += "\r\n";
            lineLength = 0;
        }
        out += " " + piece;
        lineLength += 1 + piece.size();
    }
    return out;
}

// The date of a header (RFC 5322): "Wed, 16 Dec 2026 02:30:00 +0100", in local time.
std::string HeaderDate(std::time_t now) {
    static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&now, &local);
    const long offset = local.tm_gmtoff / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday % 7],
                  local.tm_mday, kMonths[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec, offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return text;
}

// A message identifier of its own: the date, a random part, and the sender's domain.
std::string MessageId(const std::string& from, std::time_t now) {
    std::string domain = "localhost";
    const size_t at = from.rfind('@');
    if (at != std::string::npos) {
        std::string d = from.substr(at + 1);
        std::erase_if(d, [](char c) { return c == '>' || c == ' ' || static_cast<unsigned char>(c) <= 0x20; });
        if (!d.empty()) domain = d;
    }
    std::random_device random;
    char text[96];
    std::snprintf(text, sizeof text, "<%lld.%08x%08x@", static_cast<long long>(now), random(), random());
    return text + domain + ">";
}

// What the transfer saw of the dialogue: the last command sent and the server's last reply, and
// how far the message went. The lines of the login are never kept. The transfer's thread alone
// writes it while the transfer runs; the program reads it once that thread has ended.
struct Dialogue {
    std::string command;   // "MAIL", "RCPT", "DATA", "AUTH", "STARTTLS", "EHLO"...
    std::string recipient; // the address of the last RCPT
    std::string reply;     // the last reply, its lines joined
    bool replyDone = true;
    bool quitting = false; // the goodbye after a failure says nothing of it
    // The server said to go on with the message (354 to DATA): from then on it may hold the
    // message whole, the end of the message being sent without a word of the dialogue.
    bool messageGoing = false;
    // The server's reply to the end of the message came (whatever it said).
    bool messageAnswered = false;
    // Counts every byte exchanged with the server, for the program's watch of the silences.
    std::atomic<unsigned>* heard = nullptr;
};

int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto& d = *static_cast<Dialogue*>(user);
    if (type != CURLINFO_TEXT && d.heard) d.heard->fetch_add(1, std::memory_order_relaxed);
    const std::string text(data, size);
    if (type == CURLINFO_HEADER_OUT) {
        static const char* kVerbs[] = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL FROM:", "RCPT TO:", "DATA", "QUIT"};
        for (const char* verb : kVerbs)
            if (text.rfind(verb, 0) == 0) {
                if (std::strcmp(verb, "QUIT") == 0) {
                    d.quitting = true;
                    break;
                }
                d.command = std::string(verb).substr(0, std::string(verb).find_first_of(" :"));
                if (d.command == "RCPT") {
                    d.recipient = OneLine(text.substr(std::strlen(verb)));
                    if (d.recipient.size() > 1 && d.recipient.front() == '<' && d.recipient.back() == '>')
                        d.recipient = d.recipient.substr(1, d.recipient.size() - 2);
                }
                d.replyDone = true;
            }
    } else if (type == CURLINFO_HEADER_IN) {
        // A reply's lines: "550-first", "550 last".
        const std::string line = OneLine(text);
        if (d.quitting || line.size() < 3) return 0;
        if (d.replyDone) d.reply.clear();
        const std::string body = line.size() > 4 ? line.substr(4) : line.substr(0, 3);
        d.reply += (d.reply.empty() ? line.substr(0, 3) + " " : " ") + body;
        d.replyDone = line.size() == 3 || line[3] != '-';
        if (d.replyDone) {
            if (d.messageGoing)
                d.messageAnswered = true;
            else if (d.command == "DATA" && d.reply.rfind("354", 0) == 0)
                d.messageGoing = true;
        }
    }
    return 0;
}

// What stopped the transfer, from its code and the dialogue.
MailFailure Failure(CURLcode rc, const Dialogue& d) {
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return MailFailure::Unreachable;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return MailFailure::CertificateNotTrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        return MailFailure::SecureConnection;
    case CURLE_LOGIN_DENIED:
        return MailFailure::LoginRefused;
    default:
        break;
    }
    if (!d.reply.empty() && (d.reply[0] == '4' || d.reply[0] == '5')) {
        if (d.command == "RCPT") return MailFailure::RecipientRefused;
        if (d.command == "MAIL") return MailFailure::SenderRefused;
        if (d.command == "DATA") return MailFailure::MailRefused;
        if (d.command == "AUTH") return MailFailure::LoginRefused;
        if (d.command == "STARTTLS") return MailFailure::SecureConnection;
    }
    return MailFailure::Other;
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

// ---------------------------------------------------------------- the transfer beside the loop
//
// libcurl waits inside its own calls at some steps of the dialogue (for the reply to the end of
// the message, for the reply to QUIT), however it is driven. The transfer therefore runs on a
// thread of its own, and the program's loop waits for it through the one wait, a short turn at a
// time: the screens are drawn and take their keys, and the program's end, a stop signal or the
// display lost, is seen at once. From the transfer's start to its end that thread alone touches
// libcurl and the transfer's handles; the program's loop reads what the transfer saw once the
// thread has ended. A transfer given up (a stop, a server silent too long) is cut on its sockets:
// every wait of libcurl on them ends at once, and the thread with it.

// What the transfer's thread and the program's loop share.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // Under the mutex.
    bool resultKnown = false; // the transfer's result came (its goodbye may still go on)
    bool ended = false;       // the thread is over: nothing of the transfer runs any longer
    CURLcode result = CURLE_OK;
    std::vector<curl_socket_t> sockets; // the transfer's open sockets, closed under the mutex
    CURLM* multi = nullptr;             // while it lives, to wake the thread's wait
    // Given up: the thread leaves its work at once.
    std::atomic<bool> abandoned{false};
    // Counts the exchanges with the server: the silences are watched by the program's loop.
    std::atomic<unsigned> heard{0};
};

// Cuts the transfer: its sockets shut (a wait on one ends at once, and so does a connection under
// way), its thread woken and told to leave. The server takes nothing more, and hears no goodbye.
void Abandon(Shared& s) {
    s.abandoned.store(true);
    std::lock_guard<std::mutex> lock(s.mutex);
    for (curl_socket_t socket : s.sockets)
        ::shutdown(socket, SHUT_RDWR);
    if (s.multi) curl_multi_wakeup(s.multi);
}

int OnSocketOpened(void* shared, curl_socket_t socket, curlsocktype) {
    auto& s = *static_cast<Shared*>(shared);
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.abandoned.load()) return CURL_SOCKOPT_ERROR;
    s.sockets.push_back(socket);
    return CURL_SOCKOPT_OK;
}
int OnSocketClosed(void* shared, curl_socket_t socket) {
    auto& s = *static_cast<Shared*>(shared);
    // Closed under the mutex: the loop never shuts a number that another file took since.
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase(s.sockets, socket);
    return ::close(socket);
}
int OnProgress(void* shared, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Shared*>(shared)->abandoned.load() ? 1 : 0;
}

// The transfer's thread: the transfer, then the goodbye of its connection.
void Transfer(CURL* c, Shared& s) {
    CURLM* multi = curl_multi_init();
    CURLcode result = CURLE_OK;
    bool known = false;
    if (!multi || curl_multi_add_handle(multi, c) != CURLM_OK) {
        result = CURLE_FAILED_INIT;
        known = true;
    } else {
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.multi = multi;
        }
        while (!s.abandoned.load()) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                known = true;
                break;
            }
            if (running == 0) {
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(multi, &left))
                    if (message->msg == CURLMSG_DONE) result = message->data.result;
                // A failure that follows the cut is the cut's, not the server's answer.
                known = result == CURLE_OK || !s.abandoned.load();
                break;
            }
            // Woken by the sockets, by libcurl's own timers, or by the loop giving the transfer up.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    if (known) {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.result = result;
        s.resultKnown = true;
    }
    s.changed.notify_all();
    if (multi) {
        curl_multi_remove_handle(multi, c);
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.multi = nullptr;
        }
        // The connection's goodbye (QUIT), unless it was cut.
        curl_multi_cleanup(multi);
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.ended = true;
    }
    s.changed.notify_all();
}

// The turns of the program's loop while the transfer runs: each looks at the transfer's news
// without waiting for it; between two turns the loop waits for the display (input, drawing). On a
// virtual clock (the tests'), which the loop's wait moves a turn at once without real time
// passing, a turn waits for the news one turn of real time: the network keeps its own pace, and
// its silences are counted at that pace.
constexpr UINT kTurnMs = 10;
// Once the transfer's result came, its goodbye to the server may last this long.
constexpr uint64_t kGoodbyeMs = 2000;

// How the program's wait for the transfer ended.
enum class TransferEnd {
    Done,   // the transfer's result came
    Silent, // the server said nothing for too long: the transfer was given up
    Quit,   // the program's end stopped it
    Key,    // a key of `stop` stopped it
};

// Runs the transfer as one of the program's busy waits: the screens are drawn while it runs, a key
// typed meanwhile goes nowhere unless the sending screen takes it as its way out (a key of `stop`
// then ends it, until the server's answer came), and the program's end ends it. The server may
// stay silent `kMailSilenceMs` at each step, however long the whole dialogue lasts. `result` is the
// transfer's code when it came.
TransferEnd RunTransfer(CURL* c, Dialogue& dialogue, CURLcode& result, MailStop* stop) {
    Shared s;
    dialogue.heard = &s.heard;
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, OnSocketOpened);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &s);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, OnSocketClosed);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &s);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &s);
    // A name still being looked up when the transfer is given up is left to finish on its own.
    curl_easy_setopt(c, CURLOPT_QUICK_EXIT, 1L);

    // The transfer starts at the wait's first turn, once the screens had theirs to be drawn. Its
    // thread takes none of the program's signals: a stop signal reaches the program's loop, and a
    // write on a connection the server closed fails without one.
    std::thread thread;
    auto start = [&] {
        sigset_t held, previous;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &previous);
        thread = std::thread(Transfer, c, std::ref(s));
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    };

    unsigned heard = 0;
    uint64_t lastHeardMs = rt::NowMs();
    uint64_t resultAtMs = 0;
    bool resultKnown = false, ended = false, silent = false;
    int key = 0;
    rt::win::WaitFor wait;
    wait.label = "mail send";
    wait.tickMs = kTurnMs;
    wait.tick = [&] {
        if (!thread.joinable()) {
            start();
            lastHeardMs = rt::NowMs();
        }
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            if (rt::IsVirtualClock())
                s.changed.wait_for(lock, std::chrono::milliseconds(kTurnMs),
                                   [&] { return s.ended || s.resultKnown != resultKnown; });
            resultKnown = s.resultKnown;
            ended = s.ended;
        }
        if (ended) return false;
        const uint64_t now = rt::NowMs();
        if (const unsigned h = s.heard.load(); h != heard) {
            heard = h;
            lastHeardMs = now;
        }
        if (resultKnown) {
            // The server gave its answer: its goodbye is not waited on for long.
            if (resultAtMs == 0) resultAtMs = now;
            if (now - resultAtMs >= kGoodbyeMs) Abandon(s);
        } else if (!silent && now - lastHeardMs >= kMailSilenceMs) {
            silent = true;
            Abandon(s);
        }
        return true;
    };
    wait.busy = true;
    // The other timers skip their turns: nothing else starts while the mail goes.
    wait.before = [](const MSG& msg) { return msg.message == WM_TIMER; };
    wait.done = [&] {
        // Once the server answered, its way out no longer stops the send.
        if (stop && key == 0 && !resultKnown)
            for (unsigned k : stop->keys)
                if (rt::win::LeaveKey() == k) key = static_cast<int>(k);
        return key != 0;
    };
    rt::win::ModalWait(wait);
    // The transfer ends at once once given up; it leaves nothing running behind it.
    if (thread.joinable()) {
        if (!ended) Abandon(s);
        thread.join();
    }
    dialogue.heard = nullptr;
    // A result that came is the transfer's, whatever stopped the wait after it.
    if (s.resultKnown) {
        result = s.result;
        return TransferEnd::Done;
    }
    if (silent) return TransferEnd::Silent;
    if (key != 0) {
        if (stop) stop->key = key;
        return TransferEnd::Key;
    }
    return TransferEnd::Quit;
}

// The server's address without the account it may carry; that account becomes `login` and
// `password` when the account gives no login of its own.
std::string LoginOf(const std::string& url, std::string& login, std::string& password) {
    const size_t at = AccountEnd(url);
    if (at == std::string::npos) return url;
    const size_t start = url.find("://") + 3;
    const std::string inUrl = url.substr(start, at - start);
    if (login.empty()) {
        const size_t colon = inUrl.find(':');
        login = PercentDecoded(inUrl.substr(0, colon));
        password = colon == std::string::npos ? std::string() : PercentDecoded(inUrl.substr(colon + 1));
    }
    return Shown(url);
}

// The sender of a mail: the address of the setup (plain or with a name), else the account's
// login when that is an address. Otherwise what is missing, `from` holding the address refused.
MailFailure Sender(const MailAccount& account, const std::string& login, std::string& from) {
    from = OneLine(account.from);
    from.erase(0, from.find_first_not_of(" \t"));
    from.erase(from.find_last_not_of(" \t") + 1);
    if (from.empty()) {
        // A login that is no address (a plain user name) gives no sender.
        if (!IsPlainAddress(login)) return MailFailure::NoSender;
        from = login;
        return MailFailure::None;
    }
    const std::string envelope = Envelope(from);
    if (envelope.back() != '>' || !IsPlainAddress(envelope.substr(1, envelope.size() - 2)))
        return MailFailure::BadSender;
    return MailFailure::None;
}

// The sender of the header in UTF-8: as the setup wrote it while that is the sender taken (a name
// in any script), otherwise the sender taken, from Windows-1252.
std::string SenderAsWritten(const MailAccount& account, const std::string& from) {
    std::string written = OneLine(account.fromUtf8);
    written.erase(0, written.find_first_not_of(" \t"));
    written.erase(written.find_last_not_of(" \t") + 1);
    if (!written.empty() && rt::Utf8ToCp1252(written) == from) return written;
    return rt::Cp1252ToUtf8(from);
}

// The sender as the technician wrote it in the setup, for a box: its letters outside
// Windows-1252 kept (a name in any script shows as written), while that is the sender taken.
std::string SenderShown(const MailAccount& account, const std::string& from) {
    const std::string written = SenderAsWritten(account, from);
    return rt::Utf8ToCp1252(written) == from ? rt::Utf8ToCp1252Kept(written) : from;
}

} // namespace

std::string MailSenderShown(const MailAccount& account) {
    std::string from = OneLine(account.from);
    from.erase(0, from.find_first_not_of(" \t"));
    from.erase(from.find_last_not_of(" \t") + 1);
    return SenderShown(account, from);
}

MailFailure MailSenderFailure(const MailAccount& account) {
    std::string login = account.login, password = account.password, from;
    LoginOf(ServerUrl(account.server), login, password);
    return Sender(account, login, from);
}

void SetMailTrustedCertificates(const std::string& pemFile) { g_trusted = pemFile; }

MailAccount LoadMailAccount() {
    std::string folder;
    LoadSetupPath("PathPreservedFiles=", "", folder);
    const std::string file = folder + "tele.ini";
    MailAccount account;
    account.server = rt::ProfileString(kSection, "SERVEUR_SMTP", "", file);
    account.login = rt::ProfileString(kSection, "COMPTE_MAIL", "", file);
    account.password = rt::ProfileString(kSection, "COMPTE_MAIL_PASSWORD", "", file);
    const char* setting = kMailSenderSetting;
    LoadSetupVar(setting, "", account.from);
    if (account.from.empty()) LoadSetupVar(setting = kMailSenderSettingBefore, "", account.from);
    account.fromUtf8 = SetupValueUtf8(setting);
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

std::string MailFailureText(MailFailure failure, const std::string& server, const std::string& recipient,
                            const std::string& reply, const std::string& step) {
    std::string text;
    switch (failure) {
    case MailFailure::None:
        return "";
    case MailFailure::NoServer:
        text = OurPhrase(998300, "Aucun serveur de messagerie n'est configuré");
        break;
    case MailFailure::NoRecipient:
        text = OurPhrase(998301, "Aucun destinataire n'est configuré");
        break;
    case MailFailure::BadRecipient:
        text = OurPhrase(998302, "L'adresse du destinataire * n'est pas valide", recipient);
        break;
    case MailFailure::NoSender:
        text = OurPhrase(999540, "Aucune adresse d'expéditeur n'est configurée : indiquez-la par * dans setup.ini",
                         kMailSenderSetting);
        break;
    case MailFailure::BadSender: {
        // The address refused, then the setting that gives it (an address may hold a star).
        text = GetDicoPhrase(999541);
        if (text.empty()) text = "L'adresse de l'expéditeur * n'est pas valide : corrigez-la par * dans setup.ini";
        const size_t first = text.find('*');
        const size_t second = first == std::string::npos ? std::string::npos : text.find('*', first + 1);
        if (second != std::string::npos) text.replace(second, 1, kMailSenderSetting);
        if (first != std::string::npos) text.replace(first, 1, recipient);
        break;
    }
    case MailFailure::NoTransport:
        text = OurPhrase(998303, "La messagerie n'a pas pu démarrer");
        break;
    case MailFailure::Unreachable:
        text = OurPhrase(998304, "Le serveur de messagerie * ne répond pas", server);
        break;
    case MailFailure::Silent: {
        text = OurPhrase(998860, "Le serveur de messagerie * a cessé de répondre à l'étape *", server);
        const std::string shown = step.empty() ? OurPhrase(998861, "de l'accueil") : step;
        if (const size_t at = text.find('*'); at != std::string::npos) text.replace(at, 1, shown);
        break;
    }
    case MailFailure::CertificateNotTrusted:
        text = OurPhrase(998305, "Le certificat du serveur de messagerie * n'est pas reconnu", server);
        break;
    case MailFailure::SecureConnection:
        text = OurPhrase(998306, "La connexion sécurisée avec le serveur de messagerie * a échoué", server);
        break;
    case MailFailure::LoginRefused:
        text = OurPhrase(998307, "Le serveur de messagerie a refusé l'identifiant ou le mot de passe du compte");
        break;
    case MailFailure::SenderRefused:
        text = OurPhrase(998308, "Le serveur de messagerie a refusé l'adresse de l'expéditeur");
        break;
    case MailFailure::RecipientRefused:
        text = OurPhrase(998309, "Le serveur de messagerie a refusé le destinataire *", recipient);
        break;
    case MailFailure::MailRefused:
        text = OurPhrase(998310, "Le serveur de messagerie a refusé le message");
        break;
    case MailFailure::Stopped:
        text = OurPhrase(998316, "L'envoi du message a été arrêté avant que le serveur ne le prenne");
        break;
    case MailFailure::Unconfirmed:
        text = OurPhrase(
            998760, "Le serveur de messagerie * n'a pas confirmé avoir reçu le message ; il a pu le recevoir", server);
        break;
    case MailFailure::Other:
        text = OurPhrase(998311, "L'envoi du message a échoué");
        break;
    }
    // The server's own words are kept as it gave them.
    if (!reply.empty()) text += " : " + rt::Utf8ToCp1252(reply);
    return text;
}

int SendMail(const MailAccount& account, const MailMessage& message, std::string& error, int* transferCode,
             MailFailure* failure, MailStop* stop) {
    error.clear();
    if (transferCode) *transferCode = 0;
    if (stop) stop->key = 0;
    auto fail = [&](int code, MailFailure what, const std::string& recipient = "") {
        error = MailFailureText(what, "", recipient);
        if (failure) *failure = what;
        return code;
    };
    if (failure) *failure = MailFailure::None;
    if (account.server.empty()) return fail(1, MailFailure::NoServer);
    if (message.to.empty()) return fail(2, MailFailure::NoRecipient);
    for (const auto* list : {&message.to, &message.cc})
        for (const std::string& to : *list)
            if (!IsPlainAddress(to)) return fail(2, MailFailure::BadRecipient, OneLine(to));
    const std::string url = ServerUrl(account.server);
    // An account written in the server's address goes to the server as the account, out of the
    // address: its login may hold a raw "@" that the address cannot carry.
    std::string login = account.login, password = account.password;
    const std::string address = LoginOf(url, login, password);
    std::string from;
    if (const MailFailure what = Sender(account, login, from); what != MailFailure::None)
        return fail(2, what, what == MailFailure::BadSender ? SenderShown(account, from) : from);
    InitCurl();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) return fail(3, MailFailure::NoTransport);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!g_trusted.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, g_trusted.c_str());
    // No bound of the whole send: the server may be slow at every step as long as it answers, the
    // silences being watched while the transfer runs (kMailSilenceMs). libcurl's own bound of the
    // connection, which would hold the whole login, is set out of the way.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 24L * 3600 * 1000);
    if (!login.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, login.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }
    // The dialogue is followed to say what the server refused (its lines go nowhere else).
    Dialogue dialogue;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, OnDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogue);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    const std::string mailFrom = Envelope(from);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    std::unique_ptr<curl_slist, ListFree> recipients;
    for (const auto* list : {&message.to, &message.cc})
        for (const std::string& to : *list)
            recipients.reset(curl_slist_append(recipients.release(), ("<" + to + ">").c_str()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    const std::time_t now = rt::WallTime();
    std::unique_ptr<curl_slist, ListFree> headers;
    std::vector<std::string> lines = {FromLine(SenderAsWritten(account, from)), AddressLine("To", message.to)};
    if (!message.cc.empty()) lines.push_back(AddressLine("Cc", message.cc));
    lines.push_back(HeaderLine("Subject", message.subject));
    lines.push_back("Date: " + HeaderDate(now));
    lines.push_back("Message-ID: " + MessageId(from, now));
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
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    // The program ending starts no send.
    if (rt::win::Quitting()) {
        DebugStream::acqFlux("Farlink") << "SendMail " << Shown(url) << ": not started, the program ends" << std::endl;
        return fail(4, MailFailure::Stopped);
    }
    CURLcode rc = CURLE_OK;
    const TransferEnd end = RunTransfer(c, dialogue, rc, stop);
    // The message went whole to the server (its end follows the last byte at once), and no
    // answer to it came: the server may hold it.
    const bool unanswered = dialogue.messageGoing && !dialogue.messageAnswered;
    if (end == TransferEnd::Key || end == TransferEnd::Quit) {
        DebugStream::acqFlux("Farlink") << "SendMail " << Shown(url) << ": stopped "
                                        << (end == TransferEnd::Key ? "by the technician's key"
                                                                    : "by the program's end")
                                        << (unanswered ? " before the server confirmed the message" : "") << std::endl;
        if (!unanswered) return fail(4, MailFailure::Stopped);
        error = MailFailureText(MailFailure::Unconfirmed, ServerName(url));
        if (failure) *failure = MailFailure::Unconfirmed;
        return 4;
    }
    // A server that took the connection and then fell silent: the step it fell silent at is told.
    curl_off_t connectedUs = 0;
    const bool connected = curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connectedUs) == CURLE_OK && connectedUs > 0;
    if (end == TransferEnd::Silent) rc = CURLE_OPERATION_TIMEDOUT;
    DebugStream::acqFlux("Farlink") << "SendMail " << Shown(url) << ": " << curl_easy_strerror(rc)
                                    << (end == TransferEnd::Silent ? " (the server said nothing for too long)" : "")
                                    << (rc != CURLE_OK && !dialogue.reply.empty() ? " (" + dialogue.reply + ")" : "")
                                    << std::endl;
    if (rc != CURLE_OK) {
        const MailFailure what = unanswered                                ? MailFailure::Unconfirmed
                                 : end == TransferEnd::Silent && connected ? MailFailure::Silent
                                                                           : Failure(rc, dialogue);
        // The server's reply says what it refused; a failure of the connection has none of its own.
        const bool withReply = what == MailFailure::RecipientRefused || what == MailFailure::SenderRefused ||
                               what == MailFailure::MailRefused || what == MailFailure::LoginRefused ||
                               what == MailFailure::Other;
        error = MailFailureText(what, ServerName(url), dialogue.recipient, withReply ? dialogue.reply : "",
                                dialogue.command);
        if (failure) *failure = what;
        if (transferCode) *transferCode = static_cast<int>(rc);
        return 10 + static_cast<int>(rc);
    }
    return 0;
}
