#pragma once
// What the screen on top shows at the steps of a download's or a coding's own windows that work
// with the vehicle: each step, known by its first request to the fake driver, says its wait within a
// fifth of a second of that request, and its bar holds only what the step takes then (the read's
// way out, or no key for a write).
#include "display/headless/headless_display.h"
#include "forms/t2kwindow.h"
#include "runtime/clock.h"
#include "win/modal_wait.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace step_wait {

constexpr const char* kReadLine = "Attente de la réponse du véhicule. Veuillez patienter.";
constexpr const char* kReadKey = "F1 Interrompre la lecture";
constexpr uint64_t kShownWithinMs = 200;

// A step by its first request: the driver's log line that begins with `request` and holds
// `naming`. A write's screen says `writeLine` and offers no key.
struct Step {
    const char* what;
    const char* request;
    const char* naming;
    bool write = false;
    const char* writeLine = "";
    bool Matches(const std::string& line) const {
        return line.rfind(request, 0) == 0 && line.find(naming) != std::string::npos &&
               line.find(" -> ") != std::string::npos;
    }
};

// What the screen on top showed at a step.
struct Seen {
    uint64_t askedAt = 0;
    uint64_t shownAt = 0;
    std::string screen;
    std::vector<std::string> keys;
};

// The texts drawn in the screen window on top, one a line.
inline std::string TopText(HeadlessDisplay& display) {
    std::string text;
    if (TT2KWindow* top = TT2KWindow::OnTop())
        for (const std::string& t : display.WindowTexts(top->GetHandle()))
            text += t + "\n";
    return text;
}

// The keys its bar shows.
inline std::vector<std::string> KeysOnTop() {
    std::vector<std::string> keys;
    if (TT2KWindow* top = TT2KWindow::OnTop())
        for (int i = 0; i <= TT2KWindow::kEnterPosition; ++i)
            if (std::string key = top->GetKeyText(i); !key.empty()) keys.push_back(key);
    return keys;
}

// The steps of one walk, in its order, watched on the driver's log.
class Watch {
public:
    Watch(HeadlessDisplay& display, std::vector<Step> steps, std::function<std::vector<std::string>()> log)
        : m_Display(display), m_Steps(std::move(steps)), m_Log(std::move(log)), m_Seen(m_Steps.size()) {}

    // Scripts the wait for the next step's first request (the first one after the last step's),
    // then for its wait on the screen on top; gives up once the step went on (the driver asked for
    // something else, or the screen on top waits for its keys, the program not busy) or a second
    // passed.
    void SeeTheNextStep(HeadlessDisplay::Place where = HeadlessDisplay::Place::current()) {
        const size_t i = m_uNext++;
        m_Display.WaitFor(
            std::string("the wait of ") + m_Steps.at(i).what,
            [this, i] {
                Seen& seen = m_Seen[i];
                const std::vector<std::string> log = m_Log();
                if (seen.askedAt == 0) {
                    size_t at = m_uFrom;
                    while (at < log.size() && !m_Steps[i].Matches(log[at]))
                        ++at;
                    if (at == log.size()) return false;
                    seen.askedAt = rt::NowMs();
                    m_uAsked = at;
                    m_uFrom = at + 1;
                }
                const std::string text = TopText(m_Display);
                if (text.find(m_Steps[i].write ? m_Steps[i].writeLine : kReadLine) != std::string::npos) {
                    seen.shownAt = rt::NowMs();
                    seen.screen = text;
                    seen.keys = KeysOnTop();
                    return true;
                }
                for (size_t l = m_uAsked + 1; l < log.size(); ++l)
                    if (log[l].find(" -> ") != std::string::npos) return true;
                TT2KWindow* top = TT2KWindow::OnTop();
                return (top && rt::win::WaitsForItsKeys(top->GetHandle()) && !rt::win::IsBusy()) ||
                       rt::NowMs() - seen.askedAt > 1000;
            },
            where);
    }

    // Each step scripted came and said its wait in time, with the keys it takes alone.
    void ExpectEachStepSaidItsWait() const {
        ASSERT_EQ(m_uNext, m_Steps.size()) << "a step of the table was not looked for";
        for (size_t i = 0; i < m_Steps.size(); ++i) {
            SCOPED_TRACE(m_Steps[i].what);
            const Seen& seen = m_Seen[i];
            if (seen.askedAt == 0) {
                ADD_FAILURE() << "the step never came";
                continue;
            }
            if (seen.shownAt == 0) {
                ADD_FAILURE() << "the step went on without its wait on the screen";
                continue;
            }
            EXPECT_LE(seen.shownAt - seen.askedAt, kShownWithinMs) << seen.screen;
            EXPECT_EQ(seen.keys, m_Steps[i].write ? std::vector<std::string>{} : std::vector<std::string>{kReadKey})
                << seen.screen;
        }
    }

private:
    HeadlessDisplay& m_Display;
    std::vector<Step> m_Steps;
    std::function<std::vector<std::string>()> m_Log;
    std::vector<Seen> m_Seen;
    size_t m_uNext = 0;
    size_t m_uFrom = 0;
    size_t m_uAsked = 0;
};

} // namespace step_wait
