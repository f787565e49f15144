// Every function of the vehicle that the program asks itself, and every one that the demo's trees
// name, is classified as a read or a write: a name added without its class fails here, by name.
// A name of no class is held as a write.
#include "base/Value.h"
#include "com/ComDllHandler.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trim(const std::string& s) {
    const size_t begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "";
    return s.substr(begin, s.find_last_not_of(" \t\r\n") - begin + 1);
}

// The value of an attribute on a tag's line ("fonction=X>" or "classe=X ...").
std::string Attribute(const std::string& line, const std::string& name) {
    const size_t at = line.find(name + "=");
    if (at == std::string::npos) return "";
    const size_t begin = at + name.size() + 1;
    const size_t end = line.find_first_of(" >\r", begin);
    return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The functions the demo's trees name, as their reader hands them to the communication manager,
// each with the file that names it: the parameter reads (the class of their "<valeur", "u", "i",
// "r" turned into the quantity's name as the reader does), the remote downloads ("fonction="),
// the specific operations ("fonction="), the actuator tests and codings (their "<type>").
std::map<std::string, std::string> FunctionsOfTheDemoTrees() {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(RZ_DEMO_DIR) / "DATA")) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".S" && ext != ".s") continue;
        std::istringstream text(ReadAll(entry.path()));
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);)
            lines.push_back(Trim(line));
        const std::string where = entry.path().filename().string();
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            auto starts = [&line](const char* tag) { return line.rfind(tag, 0) == 0; };
            auto add = [&found, &where](const std::string& name) {
                if (!name.empty()) found.emplace(name, where);
            };
            if (starts("<lectureparam") || starts("<mpm>") || starts("<mpm ") || starts("<tchgtcalclocal")) {
                if (i + 1 < lines.size() && lines[i + 1].rfind("<valeur", 0) == 0) {
                    Value value;
                    value.SetType(Attribute(lines[i + 1], "classe"));
                    add(value.text);
                }
            } else if (starts("<tchgtcalcdistance")) {
                Value value;
                value.SetType(Attribute(line, "fonction"));
                add(value.text);
            } else if (starts("<operationspecifique")) {
                add(Attribute(line, "fonction"));
            } else if (starts("<testactionneur") || starts("<telecodage>") || starts("<telecodagemanuel") ||
                       starts("<apprentissage")) {
                for (size_t j = i + 1; j < lines.size() && j < i + 4; ++j)
                    if (lines[j].rfind("<type>", 0) == 0) {
                        add(Trim(lines[j].substr(6)));
                        break;
                    }
            }
        }
    }
    return found;
}

// The arguments of the call whose '(' is at `open`, split at the commas of its own level.
std::vector<std::string> Arguments(const std::string& text, size_t open) {
    std::vector<std::string> args(1);
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const size_t end = text.find('"', i + 1);
            if (end == std::string::npos) break;
            if (depth == 1) args.back() += text.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == '(') {
            if (depth++ == 0) continue;
        } else if (c == ')') {
            if (--depth == 0) break;
        } else if (c == ',' && depth == 1) {
            args.emplace_back();
            continue;
        } else if (c == ';' || c == '{') {
            break;
        }
        if (depth >= 1) args.back() += c;
    }
    for (std::string& a : args)
        a = Trim(a);
    return args;
}

// The functions the program asks by name: the literal names handed to the calls that run an ECU
// function (the argument that names it), and to the write guards, in src/ and platform/.
std::map<std::string, std::string> FunctionsOfTheProgram() {
    struct Call {
        const char* name;
        size_t argument; // the argument that names the function
    };
    static const Call kCalls[] = {
        {"CalcExecFunc", 1},         {"Execute_Fonction_Com", 2}, {"PremierOctet", 1},
        {"LireResultat", 1},         {"AppelerFonction", 1},      {"executerCommande", 0},
        {"isFonctionDisponible", 0}, {"EcrireSimule", 1},         {"LecturePermise", 0},
    };
    std::map<std::string, std::string> found;
    for (const char* folder : {"src", "platform"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(RZ_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = ReadAll(entry.path());
            const std::string where = entry.path().filename().string();
            auto literal = [&](const std::string& arg) {
                if (arg.size() > 2 && arg.front() == '"' && arg.back() == '"')
                    found.emplace(arg.substr(1, arg.size() - 2), where);
            };
            for (const Call& call : kCalls) {
                const std::string name = call.name;
                for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
                    const size_t open = text.find_first_not_of(" \t\r\n", at + name.size());
                    const bool whole =
                        at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
                    if (!whole || open == std::string::npos || text[open] != '(') continue;
                    const std::vector<std::string> args = Arguments(text, open);
                    if (call.argument < args.size()) literal(args[call.argument]);
                }
            }
            // The write guards: "EcritureVehicule l_Ecriture("TELECHARGEMENT")".
            const std::string guard = "EcritureVehicule ";
            for (size_t at = text.find(guard); at != std::string::npos; at = text.find(guard, at + 1)) {
                const size_t open = text.find('(', at);
                const size_t end = text.find_first_of(";{", at);
                if (open == std::string::npos || open > end) continue;
                const std::vector<std::string> args = Arguments(text, open);
                if (!args.empty()) literal(args[0]);
            }
        }
    }
    return found;
}

const char* Name(ClasseFonction c) {
    switch (c) {
    case ClasseFonction::Lecture:
        return "read";
    case ClasseFonction::Ecriture:
        return "write";
    case ClasseFonction::NonClassee:
        break;
    }
    return "no class";
}

TEST(VehicleFunctionClass, EveryFunctionOfTheDemoTreesAndOfTheProgramIsClassified) {
    const auto trees = FunctionsOfTheDemoTrees();
    const auto program = FunctionsOfTheProgram();
    // The walk finds what it looks for: the trees' voltage reads and pump test, the program's
    // zone reading and clearing.
    for (const char* name : {"VOLTAGE", "ACT_POMPE", "TELECH_ECU_VIERGE", "CODAGE_INJ"})
        EXPECT_EQ(trees.count(name), 1u) << name;
    for (const char* name : {"LECTUREZI", "EFFDEF", "TELECHARGEMENT", "SAUVETMOTEUR", "ESTSECURITAIRE"})
        EXPECT_EQ(program.count(name), 1u) << name;
    for (const auto* names : {&trees, &program})
        for (const auto& [name, where] : *names)
            EXPECT_NE(ClasseFonctionVehicule(name), ClasseFonction::NonClassee)
                << name << " (" << where << ") has no class: add it, a read or a write, to ClasseFonctionVehicule";
}

// The trees' measurement classes are reads; the known writes are writes; a name of no class is
// held as a write.
TEST(VehicleFunctionClass, ReadsAndWrites) {
    struct Case {
        std::string name;
        ClasseFonction classe;
    } cases[] = {
        {"u", ClasseFonction::Lecture},
        {"i", ClasseFonction::Lecture},
        {"r", ClasseFonction::Lecture},
        {"LECTUREZI", ClasseFonction::Lecture},
        {"IDENTIFICATION_INJ", ClasseFonction::Lecture},
        {"MESUREPARAMETRES_MOTEUR", ClasseFonction::Lecture},
        {"REGIME", ClasseFonction::Lecture},
        {"EFFDEF", ClasseFonction::Ecriture},
        {"TELECHARGEMENT_BOOT", ClasseFonction::Ecriture},
        {"APPRENTISSAGE_RALENTI", ClasseFonction::Ecriture},
        {"ACT_POMPE", ClasseFonction::Ecriture},
        {"CONFIG_CLIM_ARRIERE", ClasseFonction::NonClassee},
        {"", ClasseFonction::NonClassee},
    };
    for (const Case& c : cases) {
        // The trees' classes reach the manager as the reader names them.
        Value value;
        value.SetType(c.name);
        EXPECT_STREQ(Name(ClasseFonctionVehicule(value.text)), Name(c.classe)) << c.name << " (" << value.text << ")";
        EXPECT_EQ(EstEcritureVehicule(value.text), c.classe != ClasseFonction::Lecture) << c.name;
    }
}

} // namespace
