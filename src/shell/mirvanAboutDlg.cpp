/*
 * Shows version details, read from the version file, in a small dialog. The constructor lays out
 * four text lines with placeholder captions and an OK button; SetupWindow then replaces each
 * placeholder for which ProjectRCVersion holds a value. m_bModeSimu has to be set before
 * SetupWindow, the only place here that reads it.
 */
#include "shell/mirvanAboutDlg.h"

#include "forms/controls.h"
#include "framework/application.h"
#include "runtime/debug.h"
#include "runtime/fileutil.h"
#include "runtime/setup.h"

#include <cassert>

namespace {

// A line of text of the dialog.
class StaticText : public TWindow {
public:
    StaticText(TWindow* parent, int id, const char* text, int y) : TWindow(parent, text) {
        Attr.Style = WS_CHILD | WS_VISIBLE;
        Attr.Id = id;
        Attr.X = 16;
        Attr.Y = y;
        Attr.W = 380;
        Attr.H = 22;
    }
    void Paint(TDC& dc, bool, TRect&) override { dc.TextOut(0, 0, GetCaption()); }
};

} // namespace

ProjectRCVersion::ProjectRCVersion([[maybe_unused]] TModule* module) {
    assert(module != nullptr && "module != NULL");
    Path_File folders;
    const std::string& file = Path_File::FILE_VERSION_HD;
    m_sProductName = GetStringInFile(file, "ProductName");
    m_sProductVersion = GetStringInFile(file, "ProductVersion");
    m_sLegal = GetStringInFile(file, "LegalCopyright");
    m_sSpecialBuild = GetStringInFile(file, "SpecialBuild");
}

// On false, text keeps its former value, so the result must be tested before text is used.
bool ProjectRCVersion::Get(const std::string& value, const char*& text) {
    if (value.empty()) return false;
    text = value.c_str();
    return true;
}

mirvanAboutDlg::mirvanAboutDlg(TWindow* parent, int resId, TModule* module) : TDialog(parent, resId, module) {
    SetCaption("About mirvan");
    // SetupWindow addresses the lines by their position in this array, Text by their id; a change
    // of order here must be followed there.
    m_pTexts[0] = new StaticText(this, IDC_PRODUCT, "MIRVAN", 16);
    m_pTexts[1] = new StaticText(this, IDC_VERSION, "Version", 44);
    m_pTexts[2] = new StaticText(this, IDC_LEGAL, "", 72);
    m_pTexts[3] = new StaticText(this, IDC_SPECIAL, "", 100);
    // Centres the button: a dialog 405 wide gives (405 - 105) / 2 = 150 on each side.
    new TEvButton(this, IDOK, "OK", (Attr.W - 105) / 2, 136, 105, 40, true);
}

// Keys are looked up in the dialog's own table first; events not found there go on to TDialog.
bool mirvanAboutDlg::Find(TEventInfo& info) {
    static const TResponseTableEntry table[] = {OnKeyDown<&mirvanAboutDlg::EvKeyDown>()};
    return SearchTable(table, info) || TDialog::Find(info);
}

void mirvanAboutDlg::EvKeyDown(UINT key, UINT, UINT) {
    if (key == VK_RETURN) CmOk();
    if (key == VK_ESCAPE) CmCancel();
}

// An unknown id answers an empty string, just as a line with an empty caption does.
std::string mirvanAboutDlg::Text(int id) const {
    for (TWindow* t : m_pTexts)
        if (t->Attr.Id == id) return t->GetCaption();
    return "";
}

void mirvanAboutDlg::SetupWindow() {
    TDialog::SetupWindow();
    DebugStream& trace = DebugStream::acqFlux("MRVNABTD");
    if (m_bModeSimu) {
        trace << "Mode SIMU On\n";
        const std::string name = m_pTexts[0]->GetCaption().substr(0, 255);
        trace << "l_szProductName1 = " << name << "\n";
        const std::string simu = name + " (SIMU)";
        trace << "l_szProductName2 = " << simu << "\n";
        m_pTexts[0]->SetCaption(simu);
    }
    TModule* module = GetModule();
    // The dialog may be built with the default null module, which ProjectRCVersion asserts
    // against; the application stands in for it.
    if (!module) module = GetApplication();
    ProjectRCVersion version(module);
    const char* product = nullptr;
    const char* productVersion = nullptr;
    // Both values are needed, else the placeholder stays. "Prod" and "3.1" around the caption
    // "Version" give "Prod Version 3.1".
    if (version.GetProductName(product) && version.GetProductVersion(productVersion)) {
        const std::string line = m_pTexts[1]->GetCaption().substr(0, 127);
        m_pTexts[1]->SetCaption(std::string(product) + " " + line + " " + productVersion);
    }
    const char* text = nullptr;
    if (version.GetLegal(text)) m_pTexts[2]->SetCaption(text);
    if (version.GetSpecialBuild(text)) m_pTexts[3]->SetCaption(text);
}
