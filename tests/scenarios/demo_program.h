#pragma once
// The whole program on a copy of the demo installation, started as the diagnostic desktop starts
// it without the trace dialog and with the vehicle's serial number.
#include "walk.h"

namespace demo_program {

class DemoProgramTest : public walk::DemoWalkTest {
protected:
    DemoProgramTest() {
        m_bNoTrace = true;
        m_sSerialNumber = "123456";
    }
};

} // namespace demo_program
