/*
 * Keeps at most one parameter window, held by a file-wide pointer that is paired with a life
 * token. Opening closes the previous window first, then builds and registers a new one; refreshing
 * and closing both look it up through GetFenetreParam. F1 raises the caller's flag and deletes
 * nothing here, so the caller must keep that int alive as long as the window.
 */
#include "forms/paramwindow.h"

#include "forms/globaldata.h"
#include "runtime/debug.h"
#include "runtime/paths.h"

#include <memory>

namespace {

// Read it through GetFenetreParam: the pointer itself is not cleared when the parent deletes the
// window.
TFenetreParamLib* g_pFenetreParam = nullptr;
// False once the window is gone, also when its parent deleted it.
std::shared_ptr<const bool> g_pFenetreParamLife;

// Cuts after the last separator of either kind: "a\b/c.prm" gives "c.prm", and a name without
// separators comes back whole.
std::string BaseName(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

TFenetreParamLib::TFenetreParamLib(TWindow* parent, const std::string& file, int* closed)
    : TT2KBoxWindow(parent, BaseName(file), file, {}, ""), m_sFile(file), m_pClosed(closed) {
    if (parent && parent->GetHandle()) {
        // The whole of the main window: the items need the room.
        TRect r = parent->GetWindowRect();
        Attr.X = r.left;
        Attr.Y = r.top;
        Attr.W = r.Width();
        Attr.H = r.Height();
    }
    affichagePrev(1);
}

// Rebuilds the whole list, so a null array or a count of 0 empties it.
void TFenetreParamLib::SetItems(InterfaceAffichage* const* items, int count) {
    std::vector<std::string> lines;
    for (int i = 0; items && i < count; ++i)
        if (items[i]) lines.push_back(items[i]->GetLibelle() + "  " + items[i]->GetValeur());
    SetLines(std::move(lines));
}

void TFenetreParamLib::ToucheFonctionEvent(int key) {
    if (key == static_cast<int>(VK_F1) && m_pClosed) *m_pClosed = 1;
}

int OuvrirFenetreParam(const char* file, int* closed) {
    const std::string path = file ? file : "";
    FermerFenetreParam();
    if (path.empty() || !rt::FileExists(path)) {
        DebugStream::acqFlux("FenetreParam") << "OuvrirFenetreParam : fichier introuvable " << path << "\n";
        if (closed) *closed = 1;
        return 0;
    }
    auto* window = new TFenetreParamLib(ZORVANE_GlobalExternalData::gObj()->getMainWindow(), path, closed);
    if (!window->Create()) {
        delete window;
        if (closed) *closed = 1;
        return 0;
    }
    // Registered only once creation has succeeded; a window that failed was deleted above and
    // never reaches the globals.
    g_pFenetreParam = window;
    g_pFenetreParamLife = window->LifeToken();
    window->ShowWindow(SW_SHOW);
    ::SetActiveWindow(window->GetHandle());
    ::SetFocus(window->GetHandle());
    window->UpdateWindow();
    return 1;
}

void UpdateFenetreParam(InterfaceAffichage* const* items, int count) {
    if (TFenetreParamLib* window = GetFenetreParam()) window->SetItems(items, count);
}

void FermerFenetreParam() {
    TFenetreParamLib* window = GetFenetreParam();
    // The globals are cleared before the delete, so a lookup made during destruction finds no
    // window. If the parent has already deleted it, the pointer is null here and the delete does
    // nothing.
    g_pFenetreParam = nullptr;
    g_pFenetreParamLife.reset();
    delete window;
}

TFenetreParamLib* GetFenetreParam() { return g_pFenetreParamLife && *g_pFenetreParamLife ? g_pFenetreParam : nullptr; }
