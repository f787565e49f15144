/*
 * Returns paths fixed at build time, so a moved checkout needs this code rebuilt before tests find
 * their files.
 */
#include "support/test_paths.h"

namespace rz_test {

const char* SourceFolder() { return RZ_SOURCE_FOLDER; }
const char* FixturesFolder() { return RZ_FIXTURES_FOLDER; }
const char* DemoFolder() { return RZ_DEMO_FOLDER; }
const char* FakeVehicleDriverFile() { return RZ_FAKE_VEHICLE_DRIVER_FILE; }
const char* FakeTesterDriverFile() { return RZ_FAKE_TESTER_DRIVER_FILE; }

} // namespace rz_test
