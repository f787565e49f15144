/*
 * Keeps at most one generic dialog open and reports its key presses through an integer the caller
 * owns. Opening closes the previous dialog, turns the descriptor into a box window and returns at
 * once; later key events write into that integer, so it must stay valid while the window lives. A
 * raw pointer paired with a life token tracks the window, since its parent may delete it first.
 */
#include "forms/generic_dialog.h"

#include "forms/globaldata.h"

namespace {

class GenericDialogWindow : public TT2KBoxWindow {
public:
    GenericDialogWindow(TWindow* parent, const std::string& title, std::vector<std::string> lines, int* key)
        : TT2KBoxWindow(parent, title, "", std::move(lines), ""), m_pKey(key) {}
    void ToucheFonctionEvent(int key) override {
        // F3 gives position 2, stored as 3; a key the bar does not show leaves the variable
        // unchanged.
        const int position = key - static_cast<int>(VK_F1);
        if (m_pKey && IsKeyVisible(position)) *m_pKey = position + 1;
    }

private:
    int* m_pKey;
};

GenericDialogWindow* g_pGeneric = nullptr;
// False once the dialog is gone, also when its parent deleted it.
std::shared_ptr<const bool> g_pGenericLife;

// The token is tested before the pointer is handed out, so a window already deleted reads as null.
GenericDialogWindow* Generic() { return g_pGenericLife && *g_pGenericLife ? g_pGeneric : nullptr; }

// Capped at 45, two opposite margins leave at least about a tenth of the screen: 60 percent of
// 1920 gives 864.
int Percent(int size, int percent) {
    if (percent < 0) percent = 0;
    if (percent > 45) percent = 45;
    return size * percent / 100;
}

} // namespace

CDescParamGeneric* AlloueCDescParamGeneric() { return new CDescParamGeneric; }

void InitCDescParamGeneric(CDescParamGeneric* desc) {
    if (desc) *desc = CDescParamGeneric{};
}

CGenericItem* AlloueCGenericItem(const char* text, int type, int lines, int x, int y, int title) {
    return new CGenericItem(text ? text : "", type, lines, x, y, title);
}

void DetruitCDescParamGeneric(CDescParamGeneric* desc) { delete desc; }

int OuvrirDialogueGeneric(const CDescParamGeneric* desc, int* key, int left, int top, int right, int bottom,
                          int /*titleFont*/, int /*textFont*/) {
    // Runs before the null check, so a call without a descriptor still closes the open dialog.
    FermerDialogueGeneric();
    if (key) *key = 0;
    if (!desc) return 0;
    std::vector<std::string> lines;
    for (const auto& item : desc->m_Items)
        if (item) lines.push_back(item->m_sTexte);
    auto* window = new GenericDialogWindow(ZORVANE_GlobalExternalData::gObj()->getMainWindow(),
                                           desc->m_pTitre ? desc->m_pTitre->m_sTexte : "", lines, key);
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    window->Attr.X = Percent(w, left);
    window->Attr.Y = Percent(h, top);
    // With a width of 1920 and margins of 10 and 10: 1920 - 192 - 192 = 1536.
    window->Attr.W = w - window->Attr.X - Percent(w, right);
    window->Attr.H = h - window->Attr.Y - Percent(h, bottom);
    for (int i = 0; i < CDescParamGeneric::kNbTouches; ++i)
        if (desc->m_Touches[i].m_iType != 0) window->setFTextKey(i, desc->m_Touches[i].m_sLibelle, 1);
    if (!window->Create()) {
        delete window;
        return 0;
    }
    // Recorded only once creation succeeded, so a failed opening leaves no dialog registered.
    g_pGeneric = window;
    g_pGenericLife = window->LifeToken();
    window->ShowWindow(SW_SHOW);
    ::SetActiveWindow(window->GetHandle());
    ::SetFocus(window->GetHandle());
    window->UpdateWindow();
    return 1;
}

void FermerDialogueGeneric() {
    // Fetched before the token is reset, as Generic() needs it; deleting null does nothing.
    GenericDialogWindow* window = Generic();
    g_pGeneric = nullptr;
    g_pGenericLife.reset();
    delete window;
}

TT2KBoxWindow* GetDialogueGeneric() { return Generic(); }
