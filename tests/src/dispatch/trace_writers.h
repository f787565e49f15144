#pragma once
// For the tests of the session-trace writers: a report manager that records the report
// operations in order, a dispatcher with a session trace open on the demo installation, and
// the records read back from the trace file.
#include "cards/IdCard.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/pvn_coding.h"
#include "pvn/CFacadePVN.h"
#include "support/installation.h"
#include "tracelib/tracelib.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using rt::tracelib::TraceRecord;

inline TraceRecord R(int level, int code, const std::string& text) { return TraceRecord{level, code, text, ""}; }

// The report manager of the tests: its mode and stored values are set by the test; every report
// operation is recorded as a line ("start 2", "start 14 ABS", "store 15 text", "end 14" ...).
class RecordingPVN : public CGestionPVN {
public:
    int getModePVN() override { return mode; }
    void openTrace() override { Log("open"); }
    void cancelTrace() override { Log("cancel"); }
    void setCRPVNComplete() override { Log("complete"); }
    void setCREtatChargeBatterie() override { Log("battery"); }
    void startTraceElement(int id) override { Log("start " + std::to_string(id)); }
    void startTraceElement(int id, const std::string& name) override {
        Log("start " + std::to_string(id) + " " + name);
    }
    void storeTraceElement(int id, const std::string& text) override {
        Log("store " + std::to_string(id) + " " + text);
    }
    void endTraceElement(int id) override { Log("end " + std::to_string(id)); }
    void insertTraceElement(int parent, int id, const std::string& text) override {
        Log("insert " + std::to_string(parent) + " " + std::to_string(id) + " " + text);
    }
    void getInfoBatterie(stBatterie& b) override {
        if (mode) b = batterie;
    }
    void getInfoDivers(std::string& date, std::string& heure, std::string& version) override {
        if (!mode) return;
        date = "14/12/2026";
        heure = "10:30";
        version = "V-PVN";
    }
    void getInfoVehiculeEx(std::string& vehicule, std::string& vin, std::string& km) override {
        if (!mode) return;
        vehicule = "SERANE";
        vin = "VF1AAAAA000000001";
        km = "12";
    }
    void getInfoPreparateur(std::string& nom, std::string& prenom, std::string& site) override {
        if (!mode) return;
        nom = "MARTIN";
        prenom = "Paul";
        site = "LYON";
    }
    void getInfoPreparateurEx(std::string& technicien, std::string& site) override {
        if (!mode) return;
        technicien = "DURAND";
        site = "LYON";
    }
    int IsTempCRPVNExist(const std::string& vin) override {
        Log("exists " + vin);
        return temp_exists;
    }
    void repriseTrace(const std::string& vin, Contexte* contexte) override {
        Log(std::string("reprise ") + vin + (contexte ? " context" : " none"));
    }
    void finishTraceTempCR(Contexte* contexte) override {
        Log(std::string("finish") + (contexte ? " context" : " none"));
    }

    void Log(const std::string& line) { ops->push_back(line); }

    int mode = 0;
    int temp_exists = 0;
    stBatterie batterie;
    std::vector<std::string>* ops = nullptr;
};

// A dispatcher whose session trace is open, with the report manager of the test installed.
class TraceWriterTest : public InstallationTest {
protected:
    void SetUp() override {
        inst.CopyDemo();
        g_bTraceSuspended = 0;
        g_bLastComFailed = 0;
        g_sLastTracedTree.clear();
        pvn = new RecordingPVN;
        pvn->ops = &ops;
        CGestionPVN::setInstance(pvn);
        voq = std::make_unique<VOQ_Manager>();
        voq->m_pTrace->TNewTrace();
    }
    void TearDown() override {
        voq.reset();
        EndTrace(0);
        CGestionPVN::freeInstance();
        closeTelecodagePVN();
        g_sLastTracedTree.clear();
        g_bLastComFailed = 0;
    }
    std::vector<TraceRecord> Records() {
        rt::tracelib::TraceFile file;
        EXPECT_TRUE(rt::tracelib::ReadTraceFile(rt::tracelib::RunningTracePath(), file));
        return file.records;
    }
    // The level-3 records only.
    std::vector<TraceRecord> Fields() {
        std::vector<TraceRecord> out;
        for (const TraceRecord& r : Records())
            if (r.level == 3) out.push_back(r);
        return out;
    }
    // Writes the card and forgets what was written before.
    void Write(IdCard* card) {
        EndTrace(0);
        voq->m_pTrace->TNewTrace();
        ops.clear();
        voq->trace_param_returned(card);
    }

    std::vector<std::string> ops;
    RecordingPVN* pvn = nullptr; // owned by the report manager's instance
    std::unique_ptr<VOQ_Manager> voq;
};

// A card from the engine to the given party with that request and, when given, that answer.
inline std::unique_ptr<IdCard> Card(GivenParam* request, Status* answer = nullptr, int addressee = IdCard::SCREEN) {
    auto card = std::make_unique<IdCard>();
    card->caller = IdCard::ENGINE;
    card->addressee = addressee;
    card->request = request;
    card->answer.reset(answer);
    return card;
}

// The block of a card with its common fields: brackets, caller 1, the addressee, the status
// fields when given, the fields, brackets.
inline std::vector<TraceRecord> Block(int kind, int element, const std::vector<TraceRecord>& fields, int addressee = 2,
                                      bool answered = false, int s1 = 1, int s2 = 1) {
    std::vector<TraceRecord> out = {R(1, kind, "DEBUT"), R(2, element, "DEBUT"), R(2, 1, "1"),
                                    R(2, 2, std::to_string(addressee))};
    if (answered) {
        out.push_back(R(2, 3, std::to_string(s1)));
        out.push_back(R(2, 4, std::to_string(s2)));
    }
    out.insert(out.end(), fields.begin(), fields.end());
    out.push_back(R(2, element, "FIN"));
    out.push_back(R(1, kind, "FIN"));
    return out;
}
