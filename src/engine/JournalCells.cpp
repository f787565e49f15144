// Fault-journal cells: the journal that the communication manager read for the fault-reading cell
// is filtered, given its texts and sent to the journal screens; the key that closes them brings
// the fault result back or restarts the diagnosis. The current cell never changes meanwhile.
#include "cards/CalculoFlaws.h"
#include "cards/DispatcherLink.h"
#include "cards/IdCard.h"
#include "cards/JDD_Data.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "cards/cLectureDefauts.h"
#include "com/ModuleMDiag.h"
#include "db/engine_db.h"
#include "db/fault_jdd.h"
#include "engine/EngineSupport.h"
#include "engine/TreeManager.h"
#include "forms/globaldata.h"
#include "framework/application.h"
#include "phrases/phrases.h"
#include "runtime/text.h"
#include "tree/CellContent.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr long PHRASE_APPEARANCE = 122402;
constexpr long PHRASE_DISAPPEARANCE = 122403;
constexpr long PHRASE_NO_FAULT_TEXT = 90772;
constexpr const char* MARKUP_SEVERAL_FAULTS = "@P148436-THESAU@T.";

// A zero-terminated text of an event, read within its array.
template <size_t N> std::string Field(const char (&text)[N]) { return std::string(text, strnlen(text, N)); }

// The code of an ECU family in the MDiag base of the dispatcher that runs the engine; an engine
// without dispatcher (a test's) asks a base of its own.
std::string FamilyCode(const std::string& family) {
    TWindow* window = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
    std::string code;
    if (DispatcherLink* link = DispatcherLink::Get())
        if (link->FamilyCode(window, family, code)) return code;
    MDiagBasedeDonnees base;
    return base.NomFamilleGetCode(family);
}

std::string Expanded(const std::string& markup) {
    CSentenceExpander text;
    text.setTextFormat(2);
    text.clearText();
    text << markup;
    return text.getText();
}

// The texts of one journal reaction, each asked of the databases once.
class JournalTexts {
public:
    JournalTexts(std::string internalName, std::string currentFamily)
        : m_sInternalName(std::move(internalName)), m_sCurrentFamily(std::move(currentFamily)) {}

    // The line of a second-layout event: mileage, appearance or disappearance, family label and
    // the fault's text.
    std::string EventLine(const JDD_Defaut& d) {
        CSentenceExpander line;
        line.concatFreeText(std::to_string(d.m_kmapparition) + " km\t");
        line.setTextFormat(2);
        line.concatCode(d.m_apparition ? PHRASE_APPEARANCE : PHRASE_DISAPPEARANCE, "THESAU");
        line.concatFreeText(" - ");
        line.concatFreeText(Label(d.m_fam) + "\n\t");
        const std::string text = Expanded(Markup(d));
        if (!text.empty())
            line.concatFreeText(text);
        else
            line.concatCode(PHRASE_NO_FAULT_TEXT, "THESAU");
        return line.getText();
    }

private:
    std::string Label(const std::string& family) {
        for (const auto& [code, label] : m_Labels)
            if (code == family) return label;
        std::string label;
        BdD_Famille base;
        base.open("");
        if (base.getLibelleFamille(family, label, m_sInternalName) == 1)
            label = Expanded(label);
        else
            label = m_sCurrentFamily;
        base.close();
        m_Labels.emplace_back(family, label);
        return label;
    }

    std::string Markup(const JDD_Defaut& d) {
        const std::string code = Field(d.m_codedef);
        const std::string ecu = Field(d.m_code_UCE);
        for (const Phrase& p : m_Phrases)
            if (p.code == code && p.ecu == ecu) return p.markup;
        FDB_JDD base;
        long count = -1;
        std::string markup = base.getPhraseCodeDefautEx(code, ecu, m_sInternalName, count, false, "");
        if (count > 1 && d.m_typedefaut == 1) markup = MARKUP_SEVERAL_FAULTS;
        m_Phrases.push_back({code, ecu, markup});
        return markup;
    }

    struct Phrase {
        std::string code;
        std::string ecu;
        std::string markup;
    };
    std::string m_sInternalName;
    std::string m_sCurrentFamily;
    std::vector<std::pair<std::string, std::string>> m_Labels;
    std::vector<Phrase> m_Phrases;
};

// The cell's sentences of a first-layout fault code; empty when the cell reads no faults.
std::string CellSentences(TreeCell* cell, const std::string& code) {
    cLectureDefauts* reading = cell && cell->Content ? cell->Content->ExecDatas.LectureDefauts.get() : nullptr;
    CalculoFlaws* definition = reading ? reading->GetDefinition() : nullptr;
    std::string text;
    if (definition) definition->GetSentencesOfCodeMethode(code, text);
    return text;
}
} // namespace

std::string Action_React::VehicleInternalName() const {
    // As the vehicle's identification gave it, else as the road set it, else the name of the type
    // the road took (a road that identifies nothing, as the gearbox's journal).
    std::string name = ZORVANE_GlobalExternalData::gObj()->getContext()->GetNomInterne();
    if (!name.empty() || !Context) return name;
    name = Context->GetNomInterne();
    if (!name.empty()) return name;
    int32_t sockets16 = 0;
    const std::string type = Context->GetTypeCommercial(sockets16);
    if (type.empty()) return name;
    BdD_IntName base;
    if (base.open("")) {
        base.getNomInterneViaDAM(type, Context->GetSerialNumber(), name);
        base.close();
    }
    return name;
}

std::vector<Action_React::JournalEventShown> Action_React::JournalEventsShown(const JDD_Data& p_Journal) {
    const std::string currentFamily = Current_Calculo.Familly;
    const std::string familyCode = FamilyCode(currentFamily);
    const size_t n = std::min<size_t>(p_Journal.m_nbdefauts, p_Journal.m_pDefauts.size());
    // A paired event passes its text on to the later events of its code.
    std::vector<std::string> textes(n);
    for (size_t i = 0; i < n; ++i)
        textes[i] = p_Journal.m_pDefauts[i].m_textes;
    std::vector<char> handled(n, 0);
    const bool phase1 = p_Journal.m_iPhase != 0;
    JournalTexts texts(VehicleInternalName(), currentFamily);
    std::vector<JournalEventShown> shown;

    for (size_t i = 0; i < n; ++i) {
        if (handled[i]) continue;
        const JDD_Defaut& d = p_Journal.m_pDefauts[i];
        if (phase1 && d.m_fam != familyCode) {
            engine::DebugText("JDD P1 : defaut_com.m_fam != code_famille_courante");
            continue;
        }
        handled[i] = 1;
        std::string text = textes[i];
        if (text.empty()) {
            if (phase1)
                text = CellSentences(Current_Cell, Field(d.m_codedef));
            else if (!d.m_fam.empty())
                text = texts.EventLine(d);
        }
        if (text.empty()) continue;
        shown.push_back({i, text});
        if (!phase1) continue;

        const std::string code = Field(d.m_codedef);
        if (d.m_apparition) {
            bool paired = false;
            for (size_t j = i + 1; j < n; ++j) {
                if (handled[j]) continue;
                const JDD_Defaut& e = p_Journal.m_pDefauts[j];
                if (e.m_fam != familyCode) {
                    handled[j] = 1;
                } else if (rt::EqualNoCase(Field(e.m_codedef), code)) {
                    if (paired) {
                        textes[j] = text;
                    } else if (!e.m_apparition) {
                        handled[j] = 1;
                        shown.push_back({j, text});
                        paired = true;
                    }
                }
            }
        } else {
            for (size_t j = i + 1; j < n; ++j) {
                const JDD_Defaut& e = p_Journal.m_pDefauts[j];
                if (e.m_fam != familyCode || (!handled[j] && rt::EqualNoCase(Field(e.m_codedef), code))) handled[j] = 1;
            }
        }
    }
    return shown;
}

int Action_React::React_To_LireJDD(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_LireJDD");
    IdCard* card = p_pList->Get_Answered_Card(IdCard::_LIRE_JDD);
    if (!card) return 1;
    auto* request = new ParamAfficherJDD;

    // Another answer class is a reading that did not run.
    StatusLireJDD* answer = AnswerAs<StatusLireJDD>(*card);
    request->com_problem = answer && answer->status_1 == Status::_NO_ERROR ? 0 : 1;
    if (answer) request->journal_info = answer->etat_jdd;

    if (request->com_problem) {
        engine::DebugText("Pb de COM");
    } else {
        // The events the screen shows, each with its text, in their order.
        const JDD_Data& journal = answer->m_journal;
        JDD_Data& shown = request->journal;
        shown.CopierEntete(journal);
        for (const JournalEventShown& event : JournalEventsShown(journal)) {
            shown.m_pDefauts.push_back(journal.m_pDefauts[event.index]);
            shown.m_pDefauts.back().m_textes = event.text;
            shown.m_pDefauts.back().m_iRang = static_cast<int32_t>(event.index);
        }
        shown.m_nbdefauts = static_cast<uint32_t>(shown.m_pDefauts.size());
        if (shown.m_nbdefauts == 0 && journal.m_iPhase == 0) {
            engine::DebugText("0 défaut et phase 2");
            shown.m_iPhase = 1;
        }
    }

    p_pList->Destroy_Given_Card(IdCard::_LIRE_JDD, List_IdCard::_STATUS);
    engine::AppendCard(p_pList, request, IdCard::SCREEN);
    return 1;
}

int Action_React::React_To_AfficherJDD(List_IdCard* p_pList) {
    ENGINE_SCOPE("Action_React::React_To_AfficherJDD");
    const IdCard* card = p_pList->Get_Answered_Card(IdCard::_AFFICHER_JDD);
    if (!card) return 1;
    const StatusWithHitKey* answer = AnswerAs<StatusWithHitKey>(*card);
    const int key = answer ? answer->GetHitKey().code : Key::_UNDEFINED;
    p_pList->Destroy_Given_Card(IdCard::_AFFICHER_JDD, List_IdCard::_STATUS);
    FacadeClientHistoric().Pop(1);
    if (key == Key::_RESTART) {
        engine::DebugText("Touche RESTART");
        PushRestartCard(p_pList);
    } else {
        // The fault-reading cell shows its result again, as after a step back.
        engine::DebugText("Touche PAS_RESTART");
        Tree::RetourArriere = 1;
    }
    return 1;
}
