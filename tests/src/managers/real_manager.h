#pragma once
// A real communication manager on the fake driver, with the demo databases: the fixture of the
// run-methods that read ECU information, references and compatibility.
#include "cards/IdCard.h"
#include "com/CCOMBoardSession.h"
#include "managers/COM_Manager_REEL.h"
#include "src/com/fake_driver.h"
#include "support/databases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

class RealManagerTest : public InstallationTest {
protected:
    void TearDown() override { Stop(); }
    COM_Manager_REEL& Start(const std::string& scenario, const std::string& setup = "") {
        Stop();
        InstallDemoDatabases(inst);
        inst.WriteSetup(std::string(kDemoDatabaseSetup) + setup);
        driver.emplace(inst, scenario);
        EXPECT_GT(driver->Load(), 0);
        manager.emplace();
        manager->NomInterne = "ZK";
        return *manager;
    }
    void Stop() {
        manager.reset();
        driver.reset();
        CCOMBoardSession::freeInstance();
    }
    // Opens the sessions on an ECU of the demo vehicle, as an earlier request would have.
    void OpenEcu(const char* famille, const char* type) {
        int changed = 0;
        ASSERT_EQ(manager->EtablirSessionVehicule(TypeOfCar(5, "ZK"), 0, 0), 1);
        ASSERT_EQ(manager->EtablirSessionCalculo(Ecu(famille, type), changed, 0), 1);
    }
public:
    template <class P> static IdCard* Card(P* request, int addressee = IdCard::COMMUNICATION) {
        auto* card = new IdCard;
        card->caller = IdCard::ENGINE;
        card->addressee = addressee;
        card->request = request;
        return card;
    }
    static TypeOfCalculo Ecu(const char* famille, const char* type) {
        TypeOfCalculo c;
        c.Familly = famille;
        c.AccurateType = type;
        return c;
    }
    // The scenario rule of a record of `size` bytes whose bytes are given at some offsets (0 elsewhere;
    // offsets beyond the record are left out).
    static std::string Record(const char* item, size_t size, std::initializer_list<std::pair<size_t, int>> bytes) {
        std::string digits(size * 2, '0');
        static const char hex[] = "0123456789ABCDEF";
        for (auto [offset, value] : bytes) {
            if (offset >= size) continue; // beyond a short record
            digits[offset * 2] = hex[(value >> 4) & 15];
            digits[offset * 2 + 1] = hex[value & 15];
        }
        return std::string("CalcGetInfo(*,") + item + ") : hex=" + digits + "\n";
    }

protected:
    std::optional<FakeDriver> driver;
    std::optional<COM_Manager_REEL> manager;
};
