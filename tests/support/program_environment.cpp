// The environment that every test assumes, set by each test program itself before anything else
// of it runs (tests/CMakeLists.txt links this file into each): the time zone is UTC and the locale
// is C, whatever the environment it was started in. A test program run alone from a terminal in
// another zone or language passes as under ctest.
#include <cstdlib>
#include <ctime>

namespace {

// Runs before the static objects of the program (the lowest priority free to programs), so that
// none reads the time zone or the locale first.
__attribute__((constructor(101))) void SetTheTestsEnvironment() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ::setenv("LC_ALL", "C", 1);
}

} // namespace
