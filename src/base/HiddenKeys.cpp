#include "base/HiddenKeys.h"

#include "forms/globaldata.h"
#include "framework/window.h"

void HandHiddenSequenceKey(UINT key) {
    const bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    if (!letterOrDigit) return;
    TWindow* main = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
    if (main && main->GetHandle()) ::PostMessageA(main->GetHandle(), WM_HIDDEN_SEQUENCE_KEY, key, 0);
}
