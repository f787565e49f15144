// The file chooser of the file utilities: a list of the folders and files of one folder at a
// time, over real paths, starting at the user's home folder.
#include "files/gatha.h"

#include "forms/selection.h"
#include "runtime/text.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name; // as the system spells it
    bool folder = false;
};

// The folders (first) and files of a folder, each group in name order; hidden names are left out.
std::vector<Entry> Entries(const fs::path& folder) {
    std::vector<Entry> entries;
    std::error_code ec;
    // Both the constructor and increment report through ec instead of throwing, and the first
    // error ends the loop. A folder that cannot be read therefore gives an empty list, and the
    // chooser still opens on it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        std::error_code kind;
        const bool isFolder = it->is_directory(kind);
        // Both tests follow symbolic links, so a link to a file or folder is listed as its
        // target's kind. Pipes, devices and dangling links are dropped.
        if (!isFolder && !it->is_regular_file(kind)) continue;
        entries.push_back({name, isFolder});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        return a.name < b.name;
    });
    return entries;
}

fs::path StartFolder() {
    const char* home = std::getenv("HOME");
    std::error_code ec;
    // An unset, empty or stale HOME falls back to the current folder.
    if (home && *home && fs::is_directory(home, ec)) return fs::path(home);
    return fs::current_path(ec);
}

} // namespace

int CGATHA32_explorer(int, int) {
    fs::path folder = StartFolder();
    for (;;) {
        const std::vector<Entry> entries = Entries(folder);
        // The parent of the root is the root itself, so without the second test ".." would lead
        // nowhere.
        const bool hasParent = folder.has_parent_path() && folder != folder.root_path();
        auto* list = new TT2KSelectionWindow(nullptr, rt::Utf8ToCp1252(folder.string()), "");
        // The token outlives the window and is read after the wait, before the window is touched
        // or deleted, since the wait may end with the window already gone.
        auto life = list->LifeToken();
        if (!list->Create()) {
            delete list;
            return 0;
        }
        if (hasParent) list->AddString("..");
        for (const Entry& e : entries)
            list->AddString(rt::Utf8ToCp1252(e.folder ? "[" + e.name + "]" : e.name));
        list->SetSelIndex(0);
        list->ShowWindow(SW_SHOW);
        list->UpdateWindow();
        rt::win::WaitFor how;
        how.label = "file chooser";
        const int key = list->WaitKey({T2K_KEY_ENTER, static_cast<int>(VK_F1)}, std::move(how));
        // -1 stands for every way out without a choice: another key, or a window that no longer
        // exists.
        const int chosen = *life && key == T2K_KEY_ENTER ? list->GetSelIndex() : -1;
        if (*life) delete list;
        if (chosen < 0) return 0;
        if (hasParent && chosen == 0) {
            folder = folder.parent_path();
            continue;
        }
        // The ".." row shifts the list by one: with a parent, row 3 is entries[2]; at the root it
        // is entries[3].
        const size_t index = static_cast<size_t>(chosen - (hasParent ? 1 : 0));
        if (index >= entries.size()) return 0;
        // The path is built from the stored name, not from the row's text, which has been
        // converted to Windows-1252 and may carry brackets.
        const fs::path picked = folder / entries[index].name;
        if (entries[index].folder) {
            folder = picked;
            continue;
        }
        CGATHA32_add(picked.string());
        return 1;
    }
}
