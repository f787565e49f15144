/*
 * Builds canned answers as functions and hands them out through a fake manager, so a test decides
 * what each family replies before the code under test runs. A test fills the two answer maps by
 * family name; Run then walks a card list, logs each recognised request in calls, and puts a
 * freshly built answer on the card. Everything happens inside Run, so the answers are in place
 * when it returns. The report double works the same way in the other direction, turning each trace
 * call into one line of its log.
 */
#pragma once
// Doubles of the global-test screen tests: a communication manager that answers the
// identification and fault reads family by family and logs every card, and a new-vehicle report
// that logs its elements.
#include "cards/Answers.h"
#include "cards/CalculoFlaws.h"
#include "cards/CodeDefault.h"
#include "cards/List_IdCard.h"
#include "cards/TestGlobal.h"
#include "cards/VehicleRequests.h"
#include "com/COM_Manager.h"
#include "pvn/CFacadePVN.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gt {

using Answer = std::function<std::unique_ptr<Status>()>;

// An identification answer of one ECU whose lines are these.
inline Answer Zi(std::vector<std::string> lines) {
    // The lines are captured by value, so the function can outlive its caller's vector and build a
    // new answer object at each call.
    return [lines] {
        auto answer = std::make_unique<StatusListe>();
        auto* ecu = new TypeOfCalculo;
        for (const std::string& line : lines)
            ecu->Other_Descrs.Add(new std::string(line));
        answer->calculos.Add(ecu);
        return std::unique_ptr<Status>(std::move(answer));
    };
}
// An answer with both status fields at `status` and no ECU.
inline Answer Empty(int status = Status::_NO_ERROR) {
    // With the default status the result is an answer that succeeded but lists no ECU, which
    // differs from a card left with no answer at all.
    return [status] {
        auto answer = std::make_unique<StatusListe>();
        answer->status_1 = answer->status_2 = status;
        return std::unique_ptr<Status>(std::move(answer));
    };
}

inline CodeDefault* Fault(const std::string& method, const std::string& characterisation,
                          const std::string& label = "") {
    auto* fault = new CodeDefault;
    // The method code also makes the fault code: method "100" gives "P0100", passed in two places.
    fault->SetValues(method, characterisation, "P0" + method, 0, 0, "P0" + method, label, 0);
    return fault;
}

// A fault answer: one list per entry, each a list of (method code, characterisation).
inline Answer Faults(std::vector<std::vector<std::pair<std::string, std::string>>> lists, int typeLibelle = 1) {
    // An empty inner list still adds a CalculoFlaws without faults, whereas an empty outer list
    // gives an answer with no list at all.
    return [lists, typeLibelle] {
        auto answer = std::make_unique<StatusDoubleListe>();
        for (const auto& list : lists) {
            auto* flaws = new CalculoFlaws;
            flaws->SetTypeLibelle(typeLibelle);
            for (const auto& [method, characterisation] : list)
                flaws->Add(Fault(method, characterisation));
            answer->defauts.Add(flaws);
        }
        return std::unique_ptr<Status>(std::move(answer));
    };
}

class ScriptedCom : public COM_Manager {
public:
    int Init() override { return 1; }
    void GetFamillesTestGlobal(const std::string&, int, int, std::string&, std::string&, int) override {}
    int IsModeSimu() override { return 0; }
    void Run(List_IdCard* list) override {
        for (int i = 0; i < list->GetItemsInContainer(); ++i) {
            IdCard* card = (*list)[i];
            // A card that already has an answer is skipped, so running the same list again neither
            // logs it twice nor replaces its answer.
            if (!card || !card->request || card->answer) continue;
            if (auto* zi = dynamic_cast<ParamLectureZi*>(card->request)) {
                calls.push_back("7 " + zi->m_Calculo.Familly + " " + zi->m_Calculo.AccurateType + " " +
                                zi->m_Calculo.TypeMoteur);
                // The hook runs after the card is logged and before the map is searched, so it can
                // still add or change the answer of this very read.
                if (before) before(7, zi->m_Calculo.Familly);
                auto it = zoneAnswers.find(zi->m_Calculo.Familly);
                // A family that is missing from the map, or mapped to an empty function, leaves
                // the answer null; the card is then logged and tried again at the next Run.
                if (it != zoneAnswers.end() && it->second) card->answer = it->second();
            } else if (auto* def = dynamic_cast<ParamLectureDef*>(card->request)) {
                calls.push_back("8 " + def->m_Calculo.Familly + " " + def->m_Calculo.AccurateType + " " +
                                std::to_string(def->reading_mode));
                if (before) before(8, def->m_Calculo.Familly);
                auto it = faultAnswers.find(def->m_Calculo.Familly);
                if (it != faultAnswers.end() && it->second) card->answer = it->second();
            } else if (auto* session = dynamic_cast<ParamSessionVCI*>(card->request)) {
                // Session cards are logged but get no answer, so they show up once for every Run
                // over their list.
                calls.push_back("64 " + std::to_string(session->session_step));
            }
        }
    }
    std::map<std::string, Answer> zoneAnswers;
    std::map<std::string, Answer> faultAnswers;
    std::vector<std::string> calls;
    // Called before a read is answered (code, family).
    std::function<void(int, const std::string&)> before;
};

class RecordingReport : public CGestionPVN {
public:
    // The mode is fixed at construction and getModePVN returns it unchanged.
    explicit RecordingReport(int mode) : mode_(mode) {}
    int getModePVN() override { return mode_; }
    void startTraceElement(int id) override { log.push_back("start " + std::to_string(id)); }
    void startTraceElement(int id, const std::string& name) override {
        log.push_back("start " + std::to_string(id) + " " + name);
    }
    void storeTraceElement(int id, const std::string& text) override {
        log.push_back("store " + std::to_string(id) + " " + text);
    }
    void endTraceElement(int id) override { log.push_back("end " + std::to_string(id)); }
    // Entries keep the order of the calls, so a test can check nesting as well as content: "start
    // 5 name", "store 5 text", "end 5".
    std::vector<std::string> log;

private:
    int mode_;
};

// A family as the engine makes it: name and label, everything else empty.
inline ResultatTestGlobal* Family(const std::string& name, const std::string& label = "", int shown = 1) {
    auto* family = new ResultatTestGlobal;
    family->famille = name;
    // An empty label is replaced by one made from the name: "INJ" gives "Famille INJ".
    family->libelle = label.empty() ? "Famille " + name : label;
    family->affiche = shown;
    return family;
}

} // namespace gt
