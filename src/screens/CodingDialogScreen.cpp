// Message 0x7EC: the coding dialog of the new-vehicle preparation, driven by the coding-screen
// interface, and the context values of the process that the interface shares.
#include "base/DebugPrintf.h"
#include "db/runkit.h"
#include "forms/coding_dialog.h"
#include "forms/dlgtele.h"
#include "phrases/phrases.h"
#include "screens/TEvMainWindow.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Indexed directly by the operation number, so the order must follow the numbering of
// CApiIhmTlcdPVN; the empty entry takes index 0 and puts Create at 1.
const char* const kOperationNames[] = {
    "",
    "CApiIhmTlcdPVN::eIHM_PVN_Create",
    "CApiIhmTlcdPVN::eIHM_PVN_Delete",
    "CApiIhmTlcdPVN::eIHM_PVN_AddItem",
    "CApiIhmTlcdPVN::eIHM_PVN_UpdateItem",
    "CApiIhmTlcdPVN::eIHM_PVN_SelectItem",
    "CApiIhmTlcdPVN::eIHM_PVN_DisplayHelp",
    "CApiIhmTlcdPVN::eIHM_PVN_InsertContext",
    "CApiIhmTlcdPVN::eIHM_PVN_ReadContext",
    "CApiIhmTlcdPVN::eIHM_PVN_RemoveContext",
};

// The same expander serves several calls, so it is cleared first to keep an earlier text out of
// this result.
std::string Expanded(CSentenceExpander& expander, const std::string& text) {
    expander.clearText();
    expander << text;
    std::string out;
    expander >> out;
    return out;
}

void Repaint(CDlgTele& dialog) {
    // InvalidateRect with a null handle would redraw every window on the desktop, hence the test.
    if (dialog.GetHandle()) ::InvalidateRect(dialog.GetHandle(), nullptr, TRUE);
}

// The bytes of a value, sixteen a line.
void HexDump(const char* data, long length) {
    // A value of 20 bytes gives two lines, one of 16 bytes and one of 4; an empty value gives
    // none.
    for (long start = 0; start < length; start += 16) {
        std::string line;
        char byte[4];
        for (long i = start; i < length && i < start + 16; ++i) {
            // Two digits, a space and the terminator fill the four chars exactly. The cast keeps a
            // byte such as E9 from being sign-extended to FFFFFFE9, which would be cut to "FFF".
            std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(data[i]));
            line += byte;
        }
        DebugPrintf("%s\n", line.c_str());
    }
}

} // namespace

// lParam carries the address of the caller's record, which is both request and answer: the outcome
// goes into its result field, while the message itself returns 0 in every case. The dialog
// operations work on m_pIhmTelePvn, which lives from one message to the next; the context
// operations need no dialog.
LRESULT TEvMainWindow::OnDisplayIhmTelePvn(WPARAM, LPARAM lParam) {
    DebugPrintf("TEvMainWindow::OnDisplayIhmTelePvn => Begin\n");
    auto* l_pIhm = reinterpret_cast<IhmTelePvnRecord*>(lParam);
    if (!l_pIhm) {
        DebugPrintf("l_pIhm = NULL\n");
        DebugPrintf("TEvMainWindow::OnDisplayIhmTelePvn => End\n");
        return 0;
    }
    DebugPrintf("l_pIhm != NULL\n");
    // Failure is the default: a path that does not set result to 1 reports 0.
    l_pIhm->result = 0;
    CSentenceExpander expander;
    expander.setTextFormat(2);
    Rt16ContexteGlobal l_oGlobalContext;
    const uint32_t operation = l_pIhm->operation;
    // Depending on the operation, this is a title, a label, a help text or the name of a context
    // value.
    const std::string text = IhmTelePvnText(l_pIhm->szParam);
    const std::string value = IhmTelePvnText(l_pIhm->szValue);

    // The range test needs the dialog operations to be numbered without a gap from Create to
    // DisplayHelp.
    if (operation >= CApiIhmTlcdPVN::eIHM_PVN_Create && operation <= CApiIhmTlcdPVN::eIHM_PVN_DisplayHelp) {
        DebugPrintf("%s\n", kOperationNames[operation]);
        if (operation == CApiIhmTlcdPVN::eIHM_PVN_Create) {
            // A second Create leaves the open dialog as it is and answers 0.
            if (m_pIhmTelePvn) {
                DebugPrintf("m_pIhmTelePvn != NULL\n");
            } else {
                DebugPrintf("m_pIhmTelePvn = NULL\n");
                m_pIhmTelePvn = new CDlgTele(true, this);
                m_pIhmTelePvn->ShowScrollbar(false, false);
                m_pIhmTelePvn->ExecuteDialog(false);
                m_pIhmTelePvn->SetTitleText(Expanded(expander, text), true);
                m_pIhmTelePvn->SetTitleFontSize(20);
                m_pIhmTelePvn->SetTitleFormat(10);
                m_pIhmTelePvn->SetBuilding(false);
                l_pIhm->result = 1;
            }
        } else if (!m_pIhmTelePvn) {
            DebugPrintf("m_pIhmTelePvn = NULL\n");
        } else {
            DebugPrintf("m_pIhmTelePvn != NULL\n");
            CDlgTele& dialog = *m_pIhmTelePvn;
            switch (operation) {
            case CApiIhmTlcdPVN::eIHM_PVN_Delete:
                // The dialog is closed before it is destroyed. The pointer must then be null,
                // since it alone tells the next messages whether a dialog exists: a later Create
                // builds a new one, and the other operations answer 0.
                dialog.CloseDialog();
                delete m_pIhmTelePvn;
                m_pIhmTelePvn = nullptr;
                l_pIhm->result = 1;
                break;
            case CApiIhmTlcdPVN::eIHM_PVN_AddItem:
                // The item starts with an empty second text; its value comes later through
                // UpdateItem, which finds the item by index.
                dialog.AddSetDoubleLabel(1, Expanded(expander, text), "", 15, 15, 2u | 8u, 2, 300, 30, 0, 0, "",
                                         TColor::Black, TColor::Black, TColor::LtGray, TColor::White, TColor::Gray,
                                         true);
                Repaint(dialog);
                l_pIhm->result = 1;
                break;
            case CApiIhmTlcdPVN::eIHM_PVN_UpdateItem:
                // An index without an item changes nothing and leaves result at 0.
                if (CDlgTele::CItem* item = dialog.GetItemAt(l_pIhm->index)) {
                    item->SetValue(Expanded(expander, value));
                    Repaint(dialog);
                    l_pIhm->result = 1;
                }
                break;
            case CApiIhmTlcdPVN::eIHM_PVN_SelectItem:
                dialog.SetSelIndex(l_pIhm->index, true);
                Repaint(dialog);
                l_pIhm->result = 1;
                break;
            case CApiIhmTlcdPVN::eIHM_PVN_DisplayHelp:
                // The item is selected along with its help, so the text shown matches the
                // highlighted line.
                dialog.SetSelIndex(l_pIhm->index, true);
                dialog.SetHelpText(Expanded(expander, text));
                Repaint(dialog);
                l_pIhm->result = 1;
                break;
            default:
                break;
            }
        }
    } else if (operation == CApiIhmTlcdPVN::eIHM_PVN_InsertContext) {
        DebugPrintf("%s\n", kOperationNames[operation]);
        // Any value already held under this name is removed first, so an insertion replaces it.
        // The length given excludes the terminator: "AB" is stored with length 2.
        l_oGlobalContext.SupprimerInfo(text);
        l_oGlobalContext.AjouterInfo(text, value.data(), static_cast<long>(value.size()));
        DebugPrintf("l_oGlobalContext.AjouterInfo('%s', '%s', %d)\n", text.c_str(), value.c_str(),
                    static_cast<int>(value.size()));
        l_pIhm->result = 1;
    } else if (operation == CApiIhmTlcdPVN::eIHM_PVN_ReadContext) {
        DebugPrintf("%s\n", kOperationNames[operation]);
        std::unique_ptr<char[]> l_szValue;
        long l_nLengthValue = 0;
        l_oGlobalContext.ObtenirInfo(text, l_szValue, l_nLengthValue);
        DebugPrintf("l_oGlobalContext.ObtenirInfo('%s') returned: l_szValue: %p -- l_nLengthValue: %ld\n",
                    text.c_str(), static_cast<void*>(l_szValue.get()), l_nLengthValue);
        // A null buffer means that no value was obtained; result then stays 0 and the caller's
        // szValue is untouched.
        if (l_szValue) {
            HexDump(l_szValue.get(), l_nLengthValue);
            DebugPrintf("l_pIhm->szParam = %s\n", text.c_str());
            DebugPrintf("l_szValue = %s\n", l_szValue.get());
            DebugPrintf("l_nLengthValue = %ld\n", l_nLengthValue);
            // A longer value is refused rather than cut. When it fits, the zero fill comes before
            // the copy so that 3 bytes written over an older text of 10 leave no tail of it.
            if (l_nLengthValue <= static_cast<long>(IhmTelePvnRecord::kTextSize)) {
                std::memset(l_pIhm->szValue, 0, sizeof l_pIhm->szValue);
                std::memcpy(l_pIhm->szValue, l_szValue.get(), static_cast<size_t>(l_nLengthValue));
                l_pIhm->result = 1;
            }
            DebugPrintf("l_pIhm->szValue = %s\n", IhmTelePvnText(l_pIhm->szValue).c_str());
        }
    } else if (operation == CApiIhmTlcdPVN::eIHM_PVN_RemoveContext) {
        DebugPrintf("%s\n", kOperationNames[operation]);
        l_oGlobalContext.SupprimerInfo(text);
        // The outcome of the removal is not consulted, so 1 does not tell whether the name
        // existed.
        l_pIhm->result = 1;
    } else {
        // An unknown operation only leaves this trace, with result still 0.
        DebugPrintf("default !!!!\n");
    }
    DebugPrintf("TEvMainWindow::OnDisplayIhmTelePvn => End\n");
    return 0;
}
