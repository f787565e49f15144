// The comparison of an identification zone with the vehicle and the ECU, on any zone lines:
// the first byte chooses the ECU, the engine type and the identification state, the other
// bytes are the zone lines (one per line end). No crash, no leak, no sanitizer report.
#include "engine/MoteurSGML.h"
#include "forms/globaldata.h"
#include "tree/Contexte.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    Contexte context;
    context.PushCommercialType((choice & 0x10) ? std::string() : std::string("DEMO BERLINE"), 0);
    context.SetEtatRecoV4(choice % 3);
    MoteurSGML engine;
    engine.Context = &context;
    engine.Current_Calculo.Familly = "INJ";
    engine.Current_Calculo.AccurateType = (choice & 0x04) ? "RECO_V4" : "NRC15";
    engine.Current_Calculo.TypeMoteur = (choice & 0x08) ? "UNDEFINED" : "QV10";

    ConfigZi config;
    if (!(choice & 0x20)) {
        auto* ecu = new TypeOfCalculo;
        std::string line;
        for (size_t i = 1; i < size; ++i) {
            const char c = static_cast<char>(data[i]);
            if (c == '\n') {
                ecu->Other_Descrs.Add(new std::string(line));
                line.clear();
            } else {
                line += c;
            }
        }
        ecu->Other_Descrs.Add(new std::string(line));
        config.Add(ecu);
    }
    ListString descrs, distants;
    std::string info;
    int motor = 0, ecu = 1, vehicle = 0;
    engine.ExtractZiInfo(config, descrs, distants, info, motor, ecu, vehicle);
    engine.Context = nullptr;
    FacadeClientHistoric::Clear();
    return 0;
}
