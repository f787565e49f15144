/*
 * Runs three modal boxes and returns an answer based on the key that ended each one. Each function
 * creates its window on the heap, takes its life token, runs the window's own message loop and
 * then reads the token to learn whether the object still exists. After the loop the window is read
 * or deleted only if the token says so, because an owner can free it while the loop runs.
 */
#include "forms/dlgtele_extra.h"

#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/selection.h"

#include <algorithm>
#include <memory>

namespace {

// The window that has the keyboard, when it is one of ours; else the main window.
TWindow* ActiveParent() {
    // GetActiveWindow answers null when no window of this thread is active, and a handle may
    // belong to no TWindow; both cases fall through to the main window.
    if (HWND active = ::GetActiveWindow())
        if (TWindow* w = TWindow::FromHandle(active)) return w;
    return ZORVANE_GlobalExternalData::gObj()->getMainWindow();
}

} // namespace

int DoDlgConfirm(const char* text, TWindow* parent) {
    if (!parent) parent = ActiveParent();
    // A window object without a handle cannot own a box, so the box then opens without a parent.
    if (parent && !parent->GetHandle()) parent = nullptr;
    // The owner deletes the windows it owns: the box is freed here only while it lives.
    auto* box = new TT2KBoxWindow(parent, "", "", std::vector<std::string>{text ? text : ""}, "");
    auto life = box->LifeToken();
    const std::vector<int> keys = ShowKeyLayout(*box, 1);
    box->SetKeysAct();
    const int key = box->RunUntilKey(keys);
    if (*life) delete box;
    if (parent && parent->GetHandle()) parent->SetFocus();
    return key == VK_F3 ? 1 : 0;
}

unsigned ShowTeleDialog(const std::string& title, unsigned mask, const std::vector<std::string>& keyLabels,
                        const std::vector<std::pair<std::string, std::string>>& lines, const std::string& help) {
    auto* dialog = new CDlgTele(false);
    auto life = dialog->LifeToken();
    dialog->SetTitleText(title, false);
    for (const auto& line : lines)
        dialog->AddSetDoubleLabel(0, line.first, line.second, 0, 0, 0, 0, 0, 0, 0, 0, "", TColor::Black, TColor::Black,
                                  TColor::White, TColor::White, TColor::Gray, true);
    if (!lines.empty()) dialog->SetSelIndex(0, false);
    dialog->SetHelpText(help);
    const unsigned labelled[] = {CDlgTele::KEY_8,  CDlgTele::KEY_16,  CDlgTele::KEY_32,
                                 CDlgTele::KEY_64, CDlgTele::KEY_128, CDlgTele::KEY_256};
    // Labels beyond the sixth are ignored and an empty one is skipped: with {"", "Print"} only
    // KEY_16 is renamed.
    for (size_t i = 0; i < keyLabels.size() && i < std::size(labelled); ++i)
        if (!keyLabels[i].empty()) dialog->SetKeyLabel(labelled[i], keyLabels[i]);
    dialog->SetKeyMask(mask);
    const unsigned key = dialog->ExecuteDialog(true);
    if (*life) delete dialog;
    return key;
}

int DoDlgChooseLanguage(const std::string& title, const char* const* entries, int count, int selected) {
    if (!entries || count <= 0) return -1;
    TWindow* parent = ActiveParent();
    if (parent && !parent->GetHandle()) parent = nullptr;
    auto* list = new TT2KSelectionWindow(parent, title, "");
    auto life = list->LifeToken();
    if (!list->Create()) {
        delete list;
        return -1;
    }
    for (int i = 0; i < count; ++i)
        list->AddString(entries[i] ? entries[i] : "");
    // A start index out of range is pulled to the nearest entry: with 3 entries, 7 selects entry 2
    // and -1 selects entry 0.
    list->SetSelIndex(std::clamp(selected, 0, count - 1));
    const int key = list->RunUntilKey({T2K_KEY_ENTER, static_cast<int>(VK_F1)});
    if (!*life) return -1;
    const int chosen = key == T2K_KEY_ENTER ? list->GetSelIndex() : -1;
    delete list;
    return chosen;
}
