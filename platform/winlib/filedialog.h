#pragma once
// The framework's file-open dialog, as a menu of the window library: the files of a folder, one
// chosen with Up, Down and Enter, F1 to give up.
#include <cstdint>
#include <string>

class TWindow;

class TOpenSaveDialog {
public:
    struct TData {
        TData(uint32_t flags = 0, const char* filter = nullptr) : Flags(flags), Filter(filter ? filter : "") {}
        uint32_t Flags;
        std::string Filter;
        // The caller's buffer for the chosen file name (NUL-ended, cut to MaxPath bytes).
        char* FileName = nullptr;
        int MaxPath = 0;
    };
};

class TFileOpenDialog {
public:
    // Lists the files of `folder` (a Windows path; the installation root when empty).
    TFileOpenDialog(TWindow* parent, TOpenSaveDialog::TData& data, const char* title, std::string folder = "");
    // IDOK with the full name of the chosen file in the data's buffer; IDCANCEL when the dialog was
    // left, when the folder holds no file or when the message loops ended.
    int Execute();

private:
    TWindow* m_pParent;
    TOpenSaveDialog::TData& m_Data;
    std::string m_sTitle;
    std::string m_sFolder;
};
