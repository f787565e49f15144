#pragma once
// The Midtronics battery tester: a session is started, its status polled until the result has
// been transferred, the two values of the result read, and the session stopped. The tester
// forwards to a driver: in simulated mode ("ModeSIMU=1") a simulated tester that answers from
// "simmid.ini" in the folder of "PathFichSimu="; otherwise the shared library named by the setup
// key "DriverMidtronics=" (rzmid.h). Without a driver the session cannot start.
#include <functional>
#include <memory>
#include <string>

// What a tester driver does; the tester object holds one for its lifetime.
class MidtronicDriver {
public:
    virtual ~MidtronicDriver() = default;
    virtual bool Start() = 0;
    virtual int Status() = 0;
    virtual bool Info(const std::string& key, std::string& value) = 0;
    virtual void Stop() = 0;
};

class TesteurMidtronic {
public:
    // Statuses the tester reports while a session runs.
    enum { transfer_in_progress = 6, data_received = 7 };

    TesteurMidtronic();
    ~TesteurMidtronic();
    TesteurMidtronic(const TesteurMidtronic&) = delete;
    TesteurMidtronic& operator=(const TesteurMidtronic&) = delete;

    // False when no driver is there or the tester refused the session.
    bool MidStart();
    // The tester's status; 0 when there is no session.
    int GetStatus();
    // A value of the result ("B RSLT", "T CODE"); false when the tester has none.
    bool GetInfo(const std::string& key, std::string& value);
    // Ends the session; harmless without one (the driver is told in every case).
    void MidStop();

    // Tests only: the drivers of the testers made from now on (an empty function restores the
    // driver of the setup).
    static void SetDriverFactoryForTests(std::function<std::unique_ptr<MidtronicDriver>()> factory);

private:
    std::unique_ptr<MidtronicDriver> m_pDriver;
    bool m_bStarted = false;
};
