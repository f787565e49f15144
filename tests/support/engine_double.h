#pragma once
// A stand-in for the request dispatcher, to test the action engine without screens or vehicle.
//
// It holds the card list and the engine and makes one engine step per tick (Tick), then serves
// the cards as the dispatcher would:
//   - addressee 5 (external measuring tool): the first card of code 12 gets a StatusFloat and the
//     first card of code 13 a StatusTestActionneurs, both status fields -2, as the dispatcher does;
//   - addressees 2, 3 and 6: a card whose request code has an entry in the answer table (Answer)
//     is answered by it; the title cards (codes 1 and 2) are answered at once; a menu or usual
//     screen (codes 3 and 4) takes the next entry of the script of keys (Press, Choose), or
//     stays pending when the script is empty, as a screen that waits for the technician; a usual
//     screen without keys and the end of the ZAVUZEV windows (code 36) are answered at once, as
//     the main window does; a card of code 13 or 107 to the screen gets a StatusStatus of result
//     value 0 at once, as the screen dispatch does for the tests and functions it shows nothing for.
//   - any other card stays unanswered.
// Each tick leaves a text record (the Ticks): the engine's result, the cards the engine added in
// that step, the answers given, and the lines added to TRACE.TXT. Later engine tests reuse it.
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "engine/MoteurSGML.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class EngineDispatcherDouble {
public:
    // A new answer (owned by the card afterwards) for the card, or null to leave it pending.
    using Answerer = std::function<Status*(const IdCard&)>;

    struct ScreenKey {
        int key = 0;
        int item = 0;               // the menu item chosen (menu screens)
        std::string unroll;         // derouler_descriptif_synoptique
        std::string function_title; // textes_fonction
    };

    struct TickRecord {
        int result = 0;                  // MoteurSGML::OneRun's result
        std::vector<std::string> cards;  // one line per card the engine added in the step
        std::vector<std::string> served; // one line per answer given after the step
        std::string trace;               // what TRACE.TXT gained in the tick
        std::string Text() const;
    };

    EngineDispatcherDouble();
    ~EngineDispatcherDouble();
    EngineDispatcherDouble(const EngineDispatcherDouble&) = delete;
    EngineDispatcherDouble& operator=(const EngineDispatcherDouble&) = delete;

    MoteurSGML& Engine() { return m_Engine; }
    List_IdCard& Cards() { return m_Cards; }

    // Loads the root tree, as the dispatcher's start does; TRACE.TXT starts empty.
    int Load(const std::string& p_sRoot = "menu0000");

    // The answer of every card of that request code (addressees 2, 3 and 6).
    void Answer(int p_iCode, Answerer p_Answerer) { m_Answers[p_iCode] = std::move(p_Answerer); }
    // A plain answer for a request code: a new Status of both fields `p_iStatus`.
    void AnswerStatus(int p_iCode, int p_iStatus = Status::_NO_ERROR);
    // The next usual or menu screen is answered with this key (and menu item).
    void Press(int p_iKey) { m_Script.push_back({p_iKey, 0, {}, {}}); }
    void Choose(int p_iItem, int p_iKey = 7) { m_Script.push_back({p_iKey, p_iItem, {}, {}}); }
    void Push(const ScreenKey& p_Key) { m_Script.push_back(p_Key); }
    size_t ScriptLeft() const { return m_Script.size(); }

    // One engine step, then the cards served; the record of the tick.
    const TickRecord& Tick();
    // Ticks until the script is used up and the engine waits on one of its cards (a tick that
    // brought no new card and served nothing), or `p_iMaxTicks` ticks were made; the number of
    // ticks made.
    int RunScript(int p_iMaxTicks = 200);

    const std::vector<TickRecord>& Ticks() const { return m_Ticks; }
    // Every tick's text, one after the other.
    std::string Log() const;

    // The first card of the code still in the list, answered or not; null when none.
    IdCard* Pending(int p_iCode) const { return m_Cards.Get_Card(p_iCode); }

    // One line describing a card, as the tick records show it.
    static std::string Describe(const IdCard& p_Card);

private:
    void Serve(TickRecord& p_Record);
    std::string TraceText() const;

    List_IdCard m_Cards;
    MoteurSGML m_Engine{0};
    std::map<int, Answerer> m_Answers;
    std::deque<ScreenKey> m_Script;
    std::vector<TickRecord> m_Ticks;
    size_t m_nTraceSeen = 0;
};
