// The factory of the communication manager stands below the automata that the managers start, so
// it cannot name them: this file hands it their maker. Every program of the system links this
// file (src/CMakeLists.txt names its anchor to the linker), so the factory always has one.
#include "com/COM_Manager.h"
#include "managers/COM_Manager_REEL.h"
#include "managers/COM_Manager_SIMU.h"

namespace {

COM_Manager* MakeComManager(bool p_bReel) {
    if (p_bReel) return new COM_Manager_REEL();
    return new COM_Manager_SIMU();
}

struct ComManagersMaker {
    ComManagersMaker() { COM_Manager_Factory::SetMaker(&MakeComManager); }
};

const ComManagersMaker g_ComManagersMaker;

} // namespace

extern "C" void rz_link_com_managers() {}
