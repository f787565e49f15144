/*
 * Posts capital letters and digits to the main window's message queue and drops other keys;
 * posting returns at once, before the key is acted on.
 */
#include "base/HiddenKeys.h"

#include "forms/globaldata.h"
#include "framework/window.h"

bool IsHiddenSequenceKey(UINT key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'); }

void HandHiddenSequenceKey(UINT key) {
    if (!IsHiddenSequenceKey(key)) return;
    TWindow* main = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
    if (main && main->GetHandle()) ::PostMessageA(main->GetHandle(), WM_HIDDEN_SEQUENCE_KEY, key, 0);
}
