// The global test's reading of the screen's answer lines and the fault-journal reaction, on any
// input. The first byte chooses: even, the bytes are description lines (one per line end) given
// to the family lookup, the degraded test, the options and the PVN names; odd, they are journal
// events of 16 bytes each (codes without their end, family, kind, mileage, count past the
// events) filtered by the journal reaction. No crash, no leak, no sanitizer report.
#include "base/ListString.h"
#include "cards/JDD_Data.h"
#include "cards/LectureZi.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "engine/MoteurSGML.h"
#include "forms/globaldata.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

void Lines(const uint8_t* data, size_t size) {
    ListString lines;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            lines.Add(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.Add(line);
    for (const char* family : {"INJ", "", "ABS ", ":"}) {
        const ListInformationZi description = Action_React::FamilyZiDescription(family, lines, 0);
        Action_React::IsDegradedZi(description);
        description.GetListeC();
        description.ContainsPV("DEMO BERLINE");
    }
    Action_React::TestGlobalOptions(lines);
}

void Journal(const uint8_t* data, size_t size) {
    auto* answer = new StatusLireJDD;
    answer->status_1 = (data[0] & 0x80) ? Status::_MISFUNCTION : Status::_NO_ERROR;
    answer->m_journal.m_iPhase = (data[0] & 0x02) ? 0 : 1;
    for (size_t at = 1; at + 16 <= size; at += 16) {
        const uint8_t* e = data + at;
        JDD_Defaut d;
        std::memcpy(d.m_codedef, e, sizeof d.m_codedef);
        std::memcpy(d.m_code_UCE, e + 5, sizeof d.m_code_UCE);
        d.m_fam = (e[8] & 1) ? std::string(reinterpret_cast<const char*>(e + 9), 2) : std::string();
        d.m_apparition = e[11] & 1;
        d.m_typedefaut = e[11] >> 4;
        d.m_textes = (e[11] & 2) ? "texte" : "";
        std::memcpy(&d.m_kmapparition, e + 12, 4);
        answer->m_journal.m_pDefauts.push_back(d);
    }
    answer->m_journal.m_nbdefauts = static_cast<uint32_t>(answer->m_journal.m_pDefauts.size() + (data[0] >> 4));

    List_IdCard cards;
    auto* card = new IdCard;
    card->caller = IdCard::ENGINE;
    card->addressee = IdCard::COMMUNICATION;
    card->request = new ParamLireJDD;
    card->answer.reset(answer);
    cards.Add(card);
    MoteurSGML engine;
    engine.Current_Calculo.Familly = "INJ";
    engine.React_To_LireJDD(&cards);
    cards.Flush();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1)
        Journal(data, size);
    else
        Lines(data + 1, size - 1);
    FacadeClientHistoric::Clear();
    return 0;
}
