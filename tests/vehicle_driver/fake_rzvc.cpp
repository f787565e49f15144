// A vehicle-communication driver for the tests: it answers from a scenario file and writes every
// call to a log file. It is opened with the settings "<scenario file>|<log file>".
//
// Scenario lines (blank lines and lines starting with '#' are skipped):
//   [once] <op>[(<pattern>,<pattern>...)] [: <key>=<value> ...]
// The first rule whose operation and patterns match a request serves it ('*' and '?' are
// wildcards; arguments beyond the patterns are not looked at); a "once" rule serves one request
// only. Keys: answer=<n> (the value of rzvc_result, default 1), state=<n> (the final state,
// default 2), general=<n> and com=<n> (error codes), polls=<n> (answers "running" that many times
// first), never (runs for ever), nohandle (the request is not started), when=<file> (the rule
// serves only while that file exists; a relative name lies beside the scenario file: a test makes
// it to say when the vehicle changes, the +APC supply going for one), hex=<bytes>, size=<n> (the
// result size announced, whatever the result holds), signal=<n> (the driver raises that signal in
// the process when the request comes: a stop that comes while the vehicle works; the test puts
// the program's handlers in place first), signalafter=<ms> (with signal=: the signal comes once
// the request has run that long, at the status query that counts it out, not when the request
// comes), ecu=<pattern> (the rule serves only the ECU of that
// family: the ECU whose handle the request names, or for a request that names none (the fault
// queries, Donne_*), the last ECU a request named; its family is the one CalcOpen was given),
// delay=<ms> (the request runs that long: below), dump=<file> (when the request ends, the bytes of
// that file, a relative name lying beside the scenario file, are written to the file its block of
// bytes names, as an ECU interface dumps the fault journal at the path the program gives: the
// file is made or replaced, never a folder; no path, or one that cannot be written, ends the
// request in failure, state 0), and text=<the rest of the line> (a result text).
// A request no rule serves ends at once, empty.
//
// A line "delay <ms>" gives every request whose rule gives no delay of its own (and every request
// no rule serves) that delay: a driver that takes that long an operation. The driver never sleeps:
// the time it counts is the waits the program asks of rzvc_status, each taken as passed, so that
// the program's pace is its clock (the tests' virtual one). With "delay <ms> real" it counts the
// real time since the request instead, as a driver tried by hand on the real clock does. A request
// that comes while another one on the same ECU (or, for one that names no ECU, another that named
// none) is still under way (not ended, its delay not counted out, or one that never ends) is served
// all the same, and logged "overlap <new handle> <handle under way>", except a close: CalcClose ends
// what runs on that ECU, VehiculeClose what runs on the vehicle, and CloseSession everything.
// Operations on two ECUs run side by side: one that never ends leaves the others unlogged. An
// OpenSession that comes while a close the program left is still under way is an overlap like any
// other.
//
// An ECU's identification zone (CalcExecFunc(<handle>,LECTUREZI), read as text) is a list of words
// separated by blanks, each "$<tag>$<value>"; the tree's zone reading recognises the ECU when
//   $C$<system>   names the system the tree's reading gives (<systeme>), "UNDEFINED" when it
//                 gives none; "$C$NEW_VERSION" or "$C$BSI_ERROR" make it unknown;
//   $M$<engine>   names the tree's engine (<typemoteur>), or no $M$ word is given;
//   $PV$<vehicle> names the vehicle's type, or no $PV$ word is given; but a zone with neither a
//                 $PV$ nor a $PD$ word is unknown;
//   $PD$<number>  the ECU's descriptors (part numbers), kept for the tree; $DD$ its remote faults.
// For example, an injection ECU "$M$QV10 $C$NRC16 $PD$9661234580", a gearbox whose reading names
// no system "$M$QV10 $C$UNDEFINED $PD$9667000080". demo/EXE/driver.scn answers every road of the
// demo so, each ECU with its own zone.
//
// Log lines: "open <settings>", "close", "<op>(<arg>,<arg>...) -> <handle>", "status <handle>",
// "result <handle>". The operations that talk to the vehicle are numbered 1, 2, 3 ...; direct
// queries from 1000001 on. An ended operation is forgotten once 256 more have ended: its status is
// then unknown (-1) and its result empty (0).
#include "vehicle/rzvc.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fnmatch.h>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

namespace {

struct Rule {
    std::string op;
    std::vector<std::string> patterns;
    bool once = false;
    bool used = false;
    int32_t answer = 1;
    int32_t state = 2;
    uint32_t general = 0;
    uint32_t com = 0;
    int polls = 0;
    bool never = false;
    bool nohandle = false;
    std::string when;
    std::string ecu; // the family pattern of the ECU it serves; empty: any
    std::string result;
    std::string dump;       // the file whose bytes the request writes where its block of bytes says
    bool announces = false; // size= announces another result size than the result's
    uint32_t announced = 0;
    int signal = 0;
    long signalAfterMs = -1; // -1: the signal comes with the request
    long delayMs = -1;       // -1: the scenario's delay
};

struct Operation {
    Rule rule;
    int pollsLeft = 0;
    long waitLeftMs = 0;    // the delay still to count
    long long endsAtMs = 0; // on the real clock: when it ends
    bool ended = false;
    std::string op;
    uint32_t ecu = 0;        // the ECU handle the request named (0: none)
    std::string target;      // the file its block of bytes names (dump=)
    long countedMs = 0;      // the waits counted so far (signalafter=)
    long long startedMs = 0; // on the real clock: when it was asked
    bool signalled = false;
};

std::vector<Rule> g_rules;
// The operations started, until long after they ended: a driver that answers at once serves
// thousands of requests a minute (the live parameters), which must not pile up.
std::map<uint32_t, Operation> g_operations;
std::deque<uint32_t> g_ended; // ended operations still kept, oldest first
constexpr size_t kKeptEnded = 256;
// The family each ECU handle was opened with, and the last ECU a request named.
std::map<uint32_t, std::string> g_ecuFamilies;
std::string g_currentEcu;
long g_delayMs = 0;       // the scenario's "delay <ms>"
bool g_realClock = false; // "delay <ms> real": the delays run on the real clock

long long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
std::string g_logFile;
std::string g_scenarioFolder;
uint32_t g_nextHandle = 0;
// Direct queries (sessions, board, voltages, fault data) take handles of their own range, so that
// the handles of the operations that talk to the vehicle follow each other.
constexpr uint32_t kDirectHandles = 1000000;
uint32_t g_nextDirectHandle = kDirectHandles;

// The operations whose first argument is an ECU's handle.
bool NamesAnEcu(const std::string& op) { return op == "CalcExecFunc" || op == "CalcGetInfo" || op == "CalcClose"; }

bool IsVehicleOperation(const std::string& op) {
    static const char* const ops[] = {"VehiculeOpen", "VehiculeClose", "CalcOpen",    "CalcClose",
                                      "VehGetInfo",   "FamilyGetList", "CalcGetInfo", "CalcExecFunc"};
    for (const char* o : ops)
        if (op == o) return true;
    return false;
}

void Log(const std::string& line) {
    if (g_logFile.empty()) return;
    std::ofstream out(g_logFile, std::ios::app | std::ios::binary);
    out << line << "\n";
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!text.empty() && text.back() == sep) parts.emplace_back();
    return parts;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string Hex(const std::string& digits) {
    std::string bytes;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes += static_cast<char>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16));
    return bytes;
}

bool ParseRule(std::string line, Rule& rule) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') return false;
    if (line.rfind("delay ", 0) == 0) {
        g_delayMs = std::atol(line.c_str() + 6);
        g_realClock = line.find(" real") != std::string::npos;
        return false;
    }
    if (line.rfind("once ", 0) == 0) {
        rule.once = true;
        line = Trim(line.substr(5));
    }
    std::string head = line;
    std::string tail;
    size_t colon = std::string::npos;
    size_t close = line.find(')');
    colon = line.find(':', close == std::string::npos ? 0 : close);
    if (colon != std::string::npos) {
        head = Trim(line.substr(0, colon));
        tail = Trim(line.substr(colon + 1));
    }
    size_t open = head.find('(');
    if (open != std::string::npos) {
        rule.op = Trim(head.substr(0, open));
        std::string inside = head.substr(open + 1, head.rfind(')') - open - 1);
        rule.patterns = Split(inside, ',');
    } else {
        rule.op = head;
    }
    while (!tail.empty()) {
        size_t space = tail.find(' ');
        std::string word = tail.substr(0, space);
        if (word.rfind("text=", 0) == 0) {
            rule.result = tail.substr(5);
            break;
        }
        size_t eq = word.find('=');
        std::string key = word.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
        if (key == "answer")
            rule.answer = std::atoi(value.c_str());
        else if (key == "state")
            rule.state = std::atoi(value.c_str());
        else if (key == "general")
            rule.general = static_cast<uint32_t>(std::atoi(value.c_str()));
        else if (key == "com")
            rule.com = static_cast<uint32_t>(std::atoi(value.c_str()));
        else if (key == "polls")
            rule.polls = std::atoi(value.c_str());
        else if (key == "never")
            rule.never = true;
        else if (key == "nohandle")
            rule.nohandle = true;
        else if (key == "ecu")
            rule.ecu = value;
        else if (key == "when")
            rule.when = !value.empty() && value[0] == '/' ? value : g_scenarioFolder + value;
        else if (key == "hex")
            rule.result = Hex(value);
        else if (key == "dump")
            rule.dump = !value.empty() && value[0] == '/' ? value : g_scenarioFolder + value;
        else if (key == "signal")
            rule.signal = std::atoi(value.c_str());
        else if (key == "signalafter")
            rule.signalAfterMs = std::atol(value.c_str());
        else if (key == "delay")
            rule.delayMs = std::atol(value.c_str());
        else if (key == "size") {
            rule.announced = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
            rule.announces = true;
        }
        tail = space == std::string::npos ? "" : Trim(tail.substr(space + 1));
    }
    return true;
}

Rule Match(const std::string& op, const std::vector<std::string>& args) {
    for (Rule& r : g_rules) {
        if (r.used || r.op != op) continue;
        if (!r.when.empty() && !std::ifstream(r.when)) continue;
        if (!r.ecu.empty() && fnmatch(r.ecu.c_str(), g_currentEcu.c_str(), 0) != 0) continue;
        bool ok = true;
        for (size_t i = 0; i < r.patterns.size() && ok; ++i) {
            const std::string arg = i < args.size() ? args[i] : std::string();
            ok = fnmatch(r.patterns[i].c_str(), arg.c_str(), 0) == 0;
        }
        if (!ok) continue;
        if (r.once) r.used = true;
        return r;
    }
    Rule none;
    none.op = op;
    return none;
}

// Writes the rule's file where the request said (dump=): false when the request named no file, a
// name holding a NUL, or the file could not be read or written. No folder is made.
bool Dump(const Operation& o) {
    if (o.target.empty() || o.target.find('\0') != std::string::npos) return false;
    std::ifstream in(o.rule.dump, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(o.target, std::ios::binary | std::ios::trunc);
    return out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool UnderWay(const Operation& o) {
    return !o.ended && (o.rule.never || o.pollsLeft > 0 || o.waitLeftMs > 0 || (o.endsAtMs && NowMs() < o.endsAtMs));
}

void Ended(uint32_t handle, Operation& o) {
    if (o.ended) return;
    o.ended = true;
    g_ended.push_back(handle);
    if (g_ended.size() > kKeptEnded) {
        g_operations.erase(g_ended.front());
        g_ended.pop_front();
    }
}

// A new request: a close ends what runs on what it closes; any other is logged when it comes
// beside an operation still under way on the same ECU (for one that names no ECU, beside another
// that named none): operations on two ECUs run side by side.
void EndOrNoteOverlap(const std::string& op, uint32_t ecu, uint32_t handle) {
    const bool close = op == "CalcClose" || op == "VehiculeClose" || op == "CloseSession" || op == "CloseSessionParam";
    std::vector<uint32_t> ending;
    for (auto& [h, o] : g_operations) {
        if (!UnderWay(o)) continue;
        if (!close) {
            if (o.ecu == ecu) Log("overlap " + std::to_string(handle) + " " + std::to_string(h));
            continue;
        }
        if (op == "CloseSession" || (op == "VehiculeClose" && IsVehicleOperation(o.op)) ||
            (op == "CalcClose" && o.ecu == ecu && ecu != 0))
            ending.push_back(h);
    }
    for (uint32_t h : ending) {
        g_operations[h].rule.never = false;
        g_operations[h].pollsLeft = 0;
        g_operations[h].waitLeftMs = 0;
        g_operations[h].endsAtMs = 0;
        g_operations[h].rule.state = 0; // ended by the close, without its result
        g_operations[h].rule.result.clear();
        Ended(h, g_operations[h]);
    }
}

} // namespace

extern "C" {

int32_t rzvc_abi_version(void) { return RZVC_ABI_VERSION; }

int32_t rzvc_open(const char* settings) {
    std::string s = settings ? settings : "";
    size_t bar = s.find('|');
    std::string scenario = s.substr(0, bar);
    g_scenarioFolder = scenario.substr(0, scenario.find_last_of('/') + 1);
    g_logFile = bar == std::string::npos ? "" : s.substr(bar + 1);
    Log("open " + s);
    g_rules.clear();
    g_operations.clear();
    g_ended.clear();
    g_ecuFamilies.clear();
    g_currentEcu.clear();
    g_delayMs = 0;
    g_nextHandle = 0;
    g_nextDirectHandle = kDirectHandles;
    std::ifstream in(scenario, std::ios::binary);
    if (!in) return -1;
    std::string line;
    while (std::getline(in, line)) {
        Rule r;
        if (ParseRule(line, r)) g_rules.push_back(r);
    }
    Rule open = Match("rzvc_open", {});
    return open.answer;
}

void rzvc_close(void) {
    Log("close");
    g_rules.clear();
    g_operations.clear();
    g_ended.clear();
    g_ecuFamilies.clear();
}

uint32_t rzvc_request(const char* op, int32_t argc, const char* const* argv, const void* data, uint32_t size) {
    std::vector<std::string> args;
    for (int32_t i = 0; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    if (data && size) args.emplace_back(static_cast<const char*>(data), size);
    const std::string name = op ? op : "";
    if (NamesAnEcu(name) && !args.empty()) {
        auto ecu = g_ecuFamilies.find(static_cast<uint32_t>(std::strtoul(args[0].c_str(), nullptr, 10)));
        g_currentEcu = ecu == g_ecuFamilies.end() ? std::string() : ecu->second;
    }
    if (name == "CalcOpen" && args.size() > 1) g_currentEcu = args[1];
    Rule r = Match(name, args);
    uint32_t handle = r.nohandle ? 0 : IsVehicleOperation(r.op) ? ++g_nextHandle : ++g_nextDirectHandle;
    if (handle && name == "CalcOpen" && args.size() > 1) g_ecuFamilies[handle] = args[1];
    std::string line = std::string(op ? op : "") + "(";
    for (size_t i = 0; i < args.size(); ++i)
        line += (i ? "," : "") + args[i];
    Log(line + ") -> " + std::to_string(handle));
    if (handle) {
        const uint32_t ecu =
            NamesAnEcu(name) && !args.empty() ? static_cast<uint32_t>(std::strtoul(args[0].c_str(), nullptr, 10)) : 0;
        EndOrNoteOverlap(name, ecu, handle);
        const long delay = r.delayMs >= 0 ? r.delayMs : g_delayMs;
        g_operations[handle] =
            Operation{r, r.polls, g_realClock ? 0 : delay, g_realClock ? NowMs() + delay : 0, false, name, ecu, {}};
        if (data && size) g_operations[handle].target.assign(static_cast<const char*>(data), size);
        g_operations[handle].startedMs = NowMs();
    }
    if (r.signal > 0 && r.signalAfterMs < 0) std::raise(r.signal);
    return handle;
}

int32_t rzvc_status(uint32_t handle, uint32_t wait, int32_t* state, uint32_t errors[2], uint32_t* size) {
    Log("status " + std::to_string(handle));
    auto it = g_operations.find(handle);
    if (it == g_operations.end()) return -1;
    Operation& o = it->second;
    errors[0] = errors[1] = 0;
    *size = 0;
    if (UnderWay(o)) {
        if (o.pollsLeft > 0) --o.pollsLeft;
        o.waitLeftMs -= static_cast<long>(wait);
        o.countedMs += static_cast<long>(wait);
        const long ranMs = g_realClock ? static_cast<long>(NowMs() - o.startedMs) : o.countedMs;
        if (o.rule.signal > 0 && o.rule.signalAfterMs >= 0 && !o.signalled && ranMs >= o.rule.signalAfterMs) {
            o.signalled = true;
            std::raise(o.rule.signal);
        }
        *state = 1;
        return 0;
    }
    // Its result may still be read; it is forgotten once many more have ended.
    if (!o.ended && !o.rule.dump.empty() && !Dump(o)) o.rule.state = 0;
    Ended(handle, o);
    *state = o.rule.state;
    errors[0] = o.rule.general;
    errors[1] = o.rule.com;
    *size = o.rule.announces ? o.rule.announced : static_cast<uint32_t>(o.rule.result.size());
    return 0;
}

int32_t rzvc_result(uint32_t handle, void* buffer, uint32_t size) {
    Log("result " + std::to_string(handle));
    auto it = g_operations.find(handle);
    if (it == g_operations.end()) return 0;
    const std::string& result = it->second.rule.result;
    std::memcpy(buffer, result.data(), result.size() < size ? result.size() : size);
    return it->second.rule.answer;
}

} // extern "C"
