// The engine on any tree: the bytes after the first `n` (the first byte) are the root tree, the
// `n` bytes before them are the technician's keys, given to the usual and menu screens in turn.
// A few hundred engine steps must run without a crash, a leak or a sanitizer report, whatever
// the tree holds and whatever is pressed.
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/ScreenAnswers.h"
#include "com/CCOMBoardSession.h"
#include "com/COM_Manager.h"
#include "display/headless/headless_display.h"
#include "engine/MoteurSGML.h"
#include "forms/globaldata.h"
#include "fuzz_root.h"
#include "runtime/clock.h"
#include "runtime/display.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "tree/Trace.h"
#include "tree/Tree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Plays both the screen and the vehicle for the engine: after each OneRun it walks the card list
// and fills in the answers that outside parts would give. Screen cards take one key byte each, and
// other requests get a plain status at once. The tree goes through the file system, so the install
// root, setup file and menu folder must be ready before LoadTree. State that outlives one input is
// reset around the run.
constexpr int kKeys[] = {Key::_YES,   Key::_NO,      Key::_NEXT, Key::_PREV, Key::_HELP,
                         Key::_VALID, Key::_RESTART, Key::_F5,   Key::_F2};
constexpr int kTicks = 300;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // At most 63 keys. A first byte of 70 gives 6 keys in data[1] to data[6], and the tree starts
    // at data[7].
    const size_t keys = data[0] % 64;
    if (size < 1 + keys) return 0;
    rt::SetInstallRoot(FuzzRoot());
    rt::UseVirtualClock(true);
    // Static, because the backend keeps being reached through this pointer across inputs.
    static HeadlessDisplay display;
    rt::SetDisplayBackend(&display);
    rt::WriteFileAtomic("setup.ini", "ModeSIMU=1\nPATH_MENU=DATA\\MENU\\\nPATH_MORE=DATA\\MORE\n");
    rt::ReloadSetup();
    rt::CreateDirectories("DATA\\MENU\\99");
    rt::WriteFileAtomic("DATA\\MENU\\99\\menu9999.S",
                        std::string(reinterpret_cast<const char*>(data + 1 + keys), size - 1 - keys));
    rt::RemoveFile("TRACE.TXT");
    Tree::RetourArriere = 0;
    Trace::Reactiver();
    {
        MoteurSGML engine;
        List_IdCard cards;
        if (engine.LoadTree("menu9999") == 1) {
            size_t next = 0;
            for (int tick = 0; tick < kTicks; ++tick) {
                engine.OneRun(&cards);
                for (int i = 0; i < cards.GetItemsInContainer(); ++i) {
                    IdCard* card = cards[i];
                    // A card that still holds its answer is left alone, so an answer is not
                    // replaced before the engine has dealt with it.
                    if (!card || card->answer || !card->request) continue;
                    const int code = card->request->code;
                    if (code == IdCard::_DISPLAYUSUALCELLS || code == IdCard::_DISPLAYMENU) {
                        // Once the keys run out, screen cards stay unanswered and the remaining
                        // ticks run the engine while it waits.
                        if (next >= keys) continue;
                        const uint8_t byte = data[1 + next++];
                        // The divisor must match the size of kKeys. The same byte also picks the
                        // menu item: 0x25 is 37, so 37 % 9 = 1 gives _NO and the high half gives
                        // item 2.
                        const Key key(kKeys[byte % 9]);
                        if (code == IdCard::_DISPLAYMENU) {
                            auto status = std::make_unique<StatusDisplayMenu>();
                            status->SetHitKey(key);
                            status->item = byte >> 4;
                            card->answer = std::move(status);
                        } else {
                            auto status = std::make_unique<StatusDisplayUsualCells>();
                            status->SetHitKey(key);
                            card->answer = std::move(status);
                        }
                    } else {
                        card->answer = std::make_unique<Status>();
                    }
                }
            }
        }
        cards.Flush();
    }
    // The block above has already destroyed the cards and the engine, so the shared instances are
    // released after their users.
    FacadeClientHistoric::Clear();
    CCOMBoardSession::freeInstance();
    COM_Manager_Factory::freeInstance();
    Tree::RetourArriere = 0;
    Trace::Reactiver();
    return 0;
}
