/*
 * Runs the real engine step by step and plays the parts that would answer its cards. Load prepares
 * a tree; each Tick then lets the engine make one step on the shared cards, describes the new
 * ones, answers what it can and keeps the trace text that was added. Answers come from a table set
 * by the test, from fixed replies, or from a script of key presses. RunScript repeats the ticks
 * until the script is used up and the engine waits, and Log joins the records into one text for
 * comparison.
 */
#include "support/engine_double.h"

#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/MDiagRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "runtime/paths.h"

#include <sstream>

namespace {
// A null line keeps its place between the separators, so the number of lines stays visible in the
// text.
std::string Lines(const ListString& lines) {
    std::string text;
    for (int i = 0; i < lines.GetItemsInContainer(); ++i) {
        if (i > 0) text += " | ";
        if (lines[i]) text += *lines[i];
    }
    return text;
}

// A null key is written as -1: the codes 5, null and 7 would give "5,-1,7".
std::string Keys(const SetOfKey& keys) {
    std::string text;
    for (int i = 0; i < keys.GetItemsInContainer(); ++i) {
        if (i > 0) text += ",";
        text += std::to_string(keys[i] ? keys[i]->code : -1);
    }
    return text;
}

// The cast gives null for another kind of request and for a missing one, so both count as not
// keyless.
bool IsKeyless(const IdCard& card) {
    const auto* usual = dynamic_cast<const ParamDisplayUsualCells*>(card.request);
    return usual && usual->display.keys.GetItemsInContainer() == 0;
}

// The measuring tool is not among these addressees because Serve deals with it in a separate step.
bool IsServed(int addressee) {
    return addressee == IdCard::SCREEN || addressee == IdCard::COMMUNICATION || addressee == IdCard::MDIAG;
}
} // namespace

// Starts with the engine's result and puts the cards, the answers and the trace below it, in this
// order.
std::string EngineDispatcherDouble::TickRecord::Text() const {
    std::string text = "step " + std::to_string(result) + "\n";
    for (const std::string& c : cards)
        text += "  card " + c + "\n";
    for (const std::string& s : served)
        text += "  served " + s + "\n";
    if (!trace.empty()) {
        std::istringstream in(trace);
        for (std::string line; std::getline(in, line);) {
            // getline removes just the LF; the CR of a CR LF line must go too, or it would end up
            // inside the record's text.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            text += "  trace " + line + "\n";
        }
    }
    return text;
}

EngineDispatcherDouble::EngineDispatcherDouble() = default;

EngineDispatcherDouble::~EngineDispatcherDouble() { m_Cards.Flush(); }

int EngineDispatcherDouble::Load(const std::string& p_sRoot) {
    // The old log and the count of characters already seen are reset together. A count left from a
    // longer log would not match the new one.
    rt::RemoveFile("TRACE.TXT");
    m_nTraceSeen = 0;
    return m_Engine.LoadTree(p_sRoot);
}

// Registers a function and not a finished object: each matching card needs its own Status, because
// the card takes ownership of the answer.
void EngineDispatcherDouble::AnswerStatus(int p_iCode, int p_iStatus) {
    Answer(p_iCode, [p_iStatus](const IdCard&) {
        auto* status = new Status;
        status->status_1 = status->status_2 = p_iStatus;
        return status;
    });
}

// Writes caller, addressee and request code, then the details of the request's class. The first
// cast that succeeds ends the chain, so a class derived from another one in it must be tested
// before its base. Without a request the code is -1 and no cast matches.
std::string EngineDispatcherDouble::Describe(const IdCard& p_Card) {
    const GivenParam* request = p_Card.request;
    std::string text = std::to_string(p_Card.caller) + "->" + std::to_string(p_Card.addressee) + " #" +
                       std::to_string(request ? request->code : -1);
    if (const auto* title = dynamic_cast<const ParamTitleTree*>(request)) {
        text += " title [" + Lines(title->title_lines) + "]";
    } else if (const auto* usual = dynamic_cast<const ParamDisplayUsualCells*>(request)) {
        const UsualDisplay& d = usual->display;
        text += " usual " + d.cell_type + " keys " + Keys(d.keys) + " [" + Lines(d.formatted_text.Lines) + "]";
        // "UNDEFINED" marks a display with no earlier answer, and that part is then left out.
        if (d.previous_answer != "UNDEFINED") text += " after " + d.previous_cell_type + " " + d.previous_answer;
        if (d.image_name) text += " image " + *d.image_name;
    } else if (const auto* menu = dynamic_cast<const ParamDisplayMenu*>(request)) {
        text += " menu";
        for (int i = 0; i < menu->menu.GetItemsInContainer(); ++i)
            text += " [" + (menu->menu[i] ? Lines(menu->menu[i]->comments) : std::string()) + "]";
    } else if (const auto* trace = dynamic_cast<const ParamTraceEvoluee*>(request)) {
        text += " trace restart " + std::to_string(trace->end_of_session);
        if (trace->end_of_trace) text += " end";
    } else if (const auto* big = dynamic_cast<const ParamBigTitle*>(request)) {
        text += " big title [" + big->min_type + "] [" + big->chassis_number + "]";
    } else if (const auto* entry = dynamic_cast<const ParamSaisie*>(request)) {
        text += " entry " + std::to_string(entry->input_type) + " [" + entry->prompt + "]";
    } else if (const auto* items = dynamic_cast<const ParamContexteItems*>(request)) {
        text += " items";
        for (int i = 0; i < items->items.GetItemsInContainer(); ++i)
            text += " [" + (items->items[i] ? items->items[i]->name : std::string()) + "]";
    } else if (const auto* countries = dynamic_cast<const ParamChoixPays*>(request)) {
        text += " countries";
        for (int i = 0; i < countries->countries.GetItemsInContainer(); ++i)
            text += " [" + (countries->countries[i] ? *countries->countries[i] : std::string()) + "]";
    } else if (const auto* page = dynamic_cast<const ParamHTMLFile*>(request)) {
        text += " page " + page->page->getNomFichier();
    } else if (const auto* memo = dynamic_cast<const ParamMemoTEP*>(request)) {
        text += " stored keys " + Keys(memo->keys);
    } else if (const auto* graph = dynamic_cast<const ParamMPMGraphiques*>(request)) {
        text += " graph " + graph->commande + " page " + graph->page;
    } else if (const auto* test = dynamic_cast<const ParamTestActionneurs*>(request)) {
        text += " test [" + test->test.param.text + "] ecu " + test->test.calculo.Familly + "/" +
                test->test.calculo.AccurateType + " answer " + std::to_string(test->answer_type);
        // The vehicle data are added when at least one of the three is there, so tests without
        // them keep a short line.
        if (!test->vin.empty() || !test->km.empty() || test->dam_present)
            text += " vin " + test->vin + " km " + test->km + " dam " + std::to_string(test->dam_present);
    } else if (const auto* function = dynamic_cast<const ParamExecFuncAppli*>(request)) {
        text += " function [" + function->test.param.text + "] ecu " + function->test.calculo.Familly + "/" +
                function->test.calculo.AccurateType + " kind " + std::to_string(function->operation_kind);
    } else if (const auto* coding = dynamic_cast<const ParamTelecodage*>(request)) {
        text += " coding [" + coding->environnement.param.text + "] " + coding->environnement.calculo_famille.Familly +
                "/" + coding->environnement.calculo_systeme.AccurateType;
    } else if (dynamic_cast<const ParamIdentificationVehicule*>(request)) {
        text += " identification";
    } else if (const auto* options = dynamic_cast<const ParamOptionsAuxiliaires*>(request)) {
        text += " options [" + options->fen_titre + "] [" + Lines(options->options) + "]";
    } else if (const auto* pvn = dynamic_cast<const ParamPVN*>(request)) {
        text += " pvn " + pvn->commande;
    } else if (dynamic_cast<const ParamTestBatterie*>(request)) {
        text += " battery test";
    } else if (const auto* notification = dynamic_cast<const ParamIfcNotification*>(request)) {
        text += " notification [" + notification->message + "] wait " + std::to_string(notification->wait_for_key);
    } else if (const auto* name = dynamic_cast<const ParamMAJNomInterneCOM*>(request)) {
        text += " internal name " + name->nom_interne_;
    }
    return text;
}

// Gives each waiting card at most one answer, trying the sources in a fixed order: measuring tool,
// table, fixed replies, script. Cards that nothing here answers stay open for a later tick.
void EngineDispatcherDouble::Serve(TickRecord& p_Record) {
    // The external measuring tool: the first card of code 12 and of code 13, as the dispatcher.
    for (int code : {int(IdCard::_LECTPAR), int(IdCard::_TESTACT)}) {
        IdCard* card = m_Cards.Get_Card(code);
        if (!card || card->answer || card->addressee != IdCard::MEASURING_TOOL) continue;
        // The class of the answer depends on the card code; the casts give both branches of the
        // conditional the common type Status*.
        Status* status = code == IdCard::_LECTPAR ? static_cast<Status*>(new StatusFloat)
                                                  : static_cast<Status*>(new StatusTestActionneurs);
        status->status_1 = status->status_2 = -2;
        card->answer.reset(status);
        p_Record.served.push_back("#" + std::to_string(code) + " measuring tool -2");
    }
    for (int i = 0; i < m_Cards.GetItemsInContainer(); ++i) {
        IdCard* card = m_Cards[i];
        // Cards already answered are skipped, so calling this at every tick never replaces an
        // answer.
        if (!card || card->answer || !card->request || !IsServed(card->addressee)) continue;
        const int code = card->request->code;
        // A table entry comes before the fixed replies and the script. When its function returns
        // null, the card is left open and the function is asked again at the next tick; no other
        // source steps in.
        if (auto found = m_Answers.find(code); found != m_Answers.end()) {
            if (Status* status = found->second(*card)) {
                card->answer.reset(status);
                p_Record.served.push_back("#" + std::to_string(code) + " from the table");
            }
        } else if (code == IdCard::_DISPLAYTREETITLE) {
            // Title cards are answered without a line in the served list, which keeps the record
            // short.
            card->answer = std::make_unique<StatusTitleTree>();
        } else if (code == IdCard::_DISPLAYBIGTITLE) {
            card->answer = std::make_unique<StatusBigTitle>();
        } else if ((code == IdCard::_TESTACT || code == IdCard::_EXEC_FUNC_APPLI) &&
                   card->addressee == IdCard::SCREEN) {
            // No screen runs these: the dispatch answers at once with a result value of 0.
            card->answer = std::make_unique<StatusStatus>();
            p_Record.served.push_back("#" + std::to_string(code) + " screen 0");
        } else if (code == IdCard::_FINIHM_ZAVUZEV) {
            card->answer = std::make_unique<Status>();
            p_Record.served.push_back("#36 at once");
        } else if (code == IdCard::_DISPLAYUSUALCELLS && IsKeyless(*card)) {
            // A display without keys (a wait) is answered at once, without key, as the screen does.
            auto status = std::make_unique<StatusDisplayUsualCells>();
            // The undefined key tells the engine that the display ended without a key press.
            status->SetHitKey(Key(Key::_UNDEFINED));
            card->answer = std::move(status);
            p_Record.served.push_back("#4 without key");
        } else if ((code == IdCard::_DISPLAYUSUALCELLS || code == IdCard::_DISPLAYMENU) && !m_Script.empty()) {
            // One key is used for one display or menu card, in script order. If two such cards
            // wait in the same tick, the one earlier in the list gets the earlier key. With an
            // empty script the card stays open.
            const ScreenKey key = m_Script.front();
            m_Script.pop_front();
            if (code == IdCard::_DISPLAYMENU) {
                auto status = std::make_unique<StatusDisplayMenu>();
                status->SetHitKey(Key(key.key));
                // A menu answer needs the chosen item as well as the key; the usual display below
                // has just the key.
                status->item = key.item;
                status->derouler_descriptif_synoptique = key.unroll;
                status->textes_fonction = key.function_title;
                card->answer = std::move(status);
                p_Record.served.push_back("#3 key " + std::to_string(key.key) + " item " + std::to_string(key.item));
            } else {
                auto status = std::make_unique<StatusDisplayUsualCells>();
                status->SetHitKey(Key(key.key));
                status->derouler_descriptif_synoptique = key.unroll;
                status->textes_fonction = key.function_title;
                card->answer = std::move(status);
                p_Record.served.push_back("#4 key " + std::to_string(key.key));
            }
        }
    }
}

std::string EngineDispatcherDouble::TraceText() const {
    std::string content;
    rt::ReadWholeFile("TRACE.TXT", content);
    return content;
}

// The order matters: the cards are described right after the engine's step, before Serve attaches
// answers, and the trace is read last so that it covers the whole tick.
const EngineDispatcherDouble::TickRecord& EngineDispatcherDouble::Tick() {
    TickRecord record;
    record.result = m_Engine.OneRun(&m_Cards);
    for (int i = 0; i < m_Cards.GetItemsInContainer(); ++i) {
        IdCard* card = m_Cards[i];
        // The mark makes a card appear in the record of one tick only, even if it stays in the
        // list for many.
        if (!card || card->traced) continue;
        card->traced = 1;
        record.cards.push_back(Describe(*card));
    }
    Serve(record);
    // With 100 characters seen and 130 in the log, the last 30 are new. A log of 40 is shorter
    // than what was seen, so all 40 are taken.
    const std::string trace = TraceText();
    // A log that was emptied meanwhile is shown whole.
    record.trace = trace.size() >= m_nTraceSeen ? trace.substr(m_nTraceSeen) : trace;
    m_nTraceSeen = trace.size();
    m_Ticks.push_back(std::move(record));
    return m_Ticks.back();
}

// Returns the number of ticks made. Reaching p_iMaxTicks ends the loop even with keys left, so a
// tree that never comes to rest cannot hang a test.
int EngineDispatcherDouble::RunScript(int p_iMaxTicks) {
    int ticks = 0;
    while (ticks < p_iMaxTicks) {
        const TickRecord& record = Tick();
        ++ticks;
        // Done when nothing is left to press and the engine waits on a card of its own.
        const bool idle = record.cards.empty() && record.served.empty();
        // All three conditions are needed: a quiet tick may just be an engine between two cards,
        // and an empty script may still have its last key to be worked on.
        if (m_Script.empty() && idle && m_Cards.Card_Without_Status_Inside(IdCard::ENGINE, 1) == 1) break;
    }
    return ticks;
}

// Joins the ticks in the order they were made; nothing is cleared, so a later call repeats the
// earlier ones.
std::string EngineDispatcherDouble::Log() const {
    std::string text;
    for (const TickRecord& record : m_Ticks)
        text += record.Text();
    return text;
}
