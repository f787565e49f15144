#pragma once
// Doubles of the battery automata's tests: a scripted battery tester and a communication
// manager that answers the ignition requests as told.
#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/VehicleAnswers.h"
#include "com/COM_Manager.h"
#include "vehicle/TesteurMidtronic.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the scripted tester does and what was asked of it.
struct TesterScript {
    bool starts = true;
    int polls = 0;  // polls answering 6 before the final status
    int status = 7; // the final status
    std::optional<std::string> bRslt;
    std::optional<std::string> tCode;
    int stops = 0;
    int statusCalls = 0;
};

class ScriptedTester : public MidtronicDriver {
public:
    explicit ScriptedTester(TesterScript& script) : s_(script) {}
    bool Start() override { return s_.starts; }
    int Status() override {
        ++s_.statusCalls;
        return s_.statusCalls <= s_.polls ? 6 : s_.status;
    }
    bool Info(const std::string& key, std::string& value) override {
        const auto& v = key == "B RSLT" ? s_.bRslt : key == "T CODE" ? s_.tCode : std::nullopt;
        if (v) value = *v;
        return v.has_value();
    }
    void Stop() override { ++s_.stops; }

private:
    TesterScript& s_;
};

// Answers the ignition requests as told, and keeps what they asked.
class ScriptedCom : public COM_Manager {
public:
    int Init() override { return 1; }
    void GetFamillesTestGlobal(const std::string&, int, int, std::string&, std::string&, int) override {}
    int IsModeSimu() override { return 0; }
    void Run(List_IdCard* list) override {
        for (int i = 0; i < list->GetItemsInContainer(); ++i) {
            IdCard* card = (*list)[i];
            auto* request = card ? dynamic_cast<ParamPVNContact*>(card->request) : nullptr;
            if (!request) continue;
            positions.push_back(request->position);
            EXPECT_EQ(card->caller, IdCard::SCREEN);
            EXPECT_EQ(card->addressee, IdCard::COMMUNICATION);
            if (answerFor)
                card->answer = answerFor(request->position);
            else if (answer)
                card->answer = answer();
        }
    }
    std::function<std::unique_ptr<Status>()> answer;
    // When set: the answer for the position asked (1 off, 0 on).
    std::function<std::unique_ptr<Status>(int)> answerFor;
    std::vector<int> positions;
};

inline std::function<std::unique_ptr<Status>()> Contact(int present, int status = Status::_NO_ERROR) {
    return [present, status] {
        auto answer = std::make_unique<StatusPVNContact>();
        answer->contact = present;
        answer->status_1 = answer->status_2 = status;
        return std::unique_ptr<Status>(std::move(answer));
    };
}
