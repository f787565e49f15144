/*
 * Shows the files of one folder as a menu, waits for Enter or F1 and copies the chosen full name
 * into the caller's buffer. A line's index is the only link back to its name, so lines are added
 * in the order of the file list.
 */
#include "winlib/filedialog.h"

#include "forms/selection.h"
#include "forms/t2kwindow.h"
#include "runtime/paths.h"
#include "runtime/wintypes.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <cstring>
#include <vector>

TFileOpenDialog::TFileOpenDialog(TWindow* parent, TOpenSaveDialog::TData& data, const char* title, std::string folder)
    : m_pParent(parent), m_Data(data), m_sTitle(title ? title : ""), m_sFolder(std::move(folder)) {
    // Names are appended straight to the folder, so it must end with a backslash; an empty folder
    // stays empty.
    if (!m_sFolder.empty() && m_sFolder.back() != '\\') m_sFolder += '\\';
}

int TFileOpenDialog::Execute() {
    std::vector<std::string> files;
    for (const std::string& name : rt::ListFolder(m_sFolder.empty() ? "." : m_sFolder))
        if (!rt::DirectoryExists(m_sFolder + name)) files.push_back(name);
    if (files.empty()) return IDCANCEL;

    auto* list = new TT2KSelectionWindow(m_pParent, m_sTitle, m_sFolder);
    auto life = list->LifeToken();
    if (!list->Create()) {
        delete list;
        return IDCANCEL;
    }
    for (const std::string& f : files)
        list->AddString(f);
    list->SetSelIndex(0);
    list->ShowWindow(SW_SHOW);
    list->UpdateWindow();
    list->SetFocus();

    rt::win::WaitFor how;
    how.label = "file-open dialog";
    const int key = list->WaitKey({T2K_KEY_ENTER, static_cast<int>(VK_F1)}, std::move(how));
    // The window can go during the wait, so `list` is read and deleted only while its life token
    // holds.
    const int chosen = *life && key == T2K_KEY_ENTER ? list->GetSelIndex() : -1;
    if (*life) delete list;
    if (chosen < 0) return IDCANCEL;
    const std::string name = m_sFolder + files[static_cast<size_t>(chosen)];
    if (m_Data.FileName && m_Data.MaxPath > 0) {
        // With MaxPath 8, a 10-byte name keeps 7 bytes and the NUL goes to index 7.
        const size_t n = std::min(name.size(), static_cast<size_t>(m_Data.MaxPath - 1));
        std::memcpy(m_Data.FileName, name.data(), n);
        m_Data.FileName[n] = '\0';
    }
    return IDOK;
}
