#pragma once
// The version information of the program and the dialog that shows it. Without version
// resources, the texts come from the version file (Path_File::FILE_VERSION_HD): "ProductName=",
// "ProductVersion=", "LegalCopyright=", "SpecialBuild=".
#include "framework/frame.h"

#include <string>

class ProjectRCVersion {
public:
    // The module must be given.
    explicit ProjectRCVersion(TModule* module);
    virtual ~ProjectRCVersion() = default;

    // Each: true and a pointer to the text when the value exists (the pointer lives as long as
    // this object); false otherwise.
    bool GetProductName(const char*& text) const { return Get(m_sProductName, text); }
    bool GetProductVersion(const char*& text) const { return Get(m_sProductVersion, text); }
    bool GetLegal(const char*& text) const { return Get(m_sLegal, text); }
    bool GetSpecialBuild(const char*& text) const { return Get(m_sSpecialBuild, text); }

private:
    static bool Get(const std::string& value, const char*& text);

    std::string m_sProductName, m_sProductVersion, m_sLegal, m_sSpecialBuild;
};

class mirvanAboutDlg : public TDialog {
public:
    // Ids of the texts of the dialog.
    enum { IDC_VERSION = 22001, IDC_LEGAL = 22002, IDC_SPECIAL = 22003, IDC_PRODUCT = 22004 };

    mirvanAboutDlg(TWindow* parent, int resId = 22000, TModule* module = nullptr);
    void SetupWindow() override;
    // Enter (the OK button) and Escape close the dialog.
    bool Find(TEventInfo& info) override;
    void EvKeyDown(UINT key, UINT repeat, UINT flags);

    int m_bModeSimu = 0;

    // The texts shown (their resource texts until SetupWindow fills them).
    std::string Text(int id) const;

private:
    TWindow* m_pTexts[4];
};
