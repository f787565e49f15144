#pragma once
// The folders of the checkout that the tests read, and the fake drivers they load. Every test
// file sees these names (the build includes this header first); the paths themselves are
// compiled into test_paths.cpp alone, so that no other object depends on where the checkout is.
namespace rz_test {
const char* SourceFolder();
const char* FixturesFolder();
const char* DemoFolder();
const char* FakeVehicleDriverFile();
const char* FakeTesterDriverFile();
} // namespace rz_test

#define RZ_SOURCE_DIR (::rz_test::SourceFolder())
#define RZ_FIXTURES_DIR (::rz_test::FixturesFolder())
#define RZ_DEMO_DIR (::rz_test::DemoFolder())
#define RZ_FAKE_VEHICLE_DRIVER (::rz_test::FakeVehicleDriverFile())
#define RZ_FAKE_TESTER_DRIVER (::rz_test::FakeTesterDriverFile())
