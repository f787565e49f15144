/*
 * Turns a list of report file names into readable list lines and switches the function keys to
 * match. Filling comes first: it either writes one line per file or sets the no-report flag, and
 * the key update then reads that flag together with the current selection. The PVN mode is asked
 * of the facade each time, so it is not stored here.
 */
#include "pvn/TEvMemoCRPVN.h"

#include "base/StringTripperParams.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "runtime/debug.h"
#include "win/winuser.h"

TEvMemoCRPVN::TEvMemoCRPVN(TWindow* parent, const std::string& title, const std::string& subtitle)
    : KeysFollowSelection(parent, title, subtitle, "") {
    affichagePrevOut(1);
    m_bAucuneMemorisation = 0;
}

TEvMemoCRPVN::~TEvMemoCRPVN() = default;

void TEvMemoCRPVN::initCRData(const std::vector<std::string>& files) {
    CFacadePVN pvn;
    const int mode = pvn.getModePVN();
    // Mode 3 names carry a fifth field, the mileage.
    const size_t attendus = mode == 3 ? 5 : 4;
    if (files.empty()) {
        Set_nb_item(1);
        SetItemNoItem();
        SetAucuneMemorisation();
        return;
    }
    Set_nb_item(static_cast<int>(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        std::string name = files[i];
        const size_t slash = name.find_last_of("\\/");
        if (slash != std::string::npos) name.erase(0, slash + 1);
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.erase(dot);
        std::vector<std::string> fields;
        StringTripperParams::Split(name, fields, '_');
        std::string text;
        // The lengths are checked before the cuts below rely on them. A name that doesn't fit
        // still gets a line, so line i stays files[i].
        if (fields.size() != attendus || fields[0].size() != 8 || fields[1].size() != 4) {
            text = GetDicoPhrase(115185);
        } else {
            const std::string& date = fields[0];
            const std::string& heure = fields[1];
            // 20240131 and 0945 become "31 01 2024 - 09:45".
            text = date.substr(6, 2) + " " + date.substr(4, 2) + " " + date.substr(0, 4) + " - " + heure.substr(0, 2) +
                   ":" + heure.substr(2, 2) + " - " + fields[2] + " - " + fields[3];
            if (mode == 3) text += " - " + pvn.getKmMilesData(fields[4]);
        }
        SetItem(static_cast<int>(i), text, "", 0, 1, 0);
    }
}

void TEvMemoCRPVN::setTouches() {
    // The no-report line can be selected too, hence the flag.
    const int on = !EntreeActiveVide() && !m_bAucuneMemorisation ? 1 : 0;
    CFacadePVN pvn;
    if (pvn.getModePVN() == 3) setFKey(1, 48, on);
    setFKey(4, 26, on);
    setFKey(5, 25, on);
    setFKey(7, 24, on);
    setFKey(8, 46, on);
    affichageValid(on);
    refreshKeys();
}

void TEvMemoCRPVN::SetItemNoItem() { SetItem(0, GetDicoPhrase(132827), "", 0, 1, 0); }

void TEvMemoCRPVN::SetAucuneMemorisation() { m_bAucuneMemorisation = 1; }

void TEvMemoCRPVN::SetSelNextIndex(int index) {
    // With 3 lines, index 5 becomes 2.
    if (index > Get_nb_item() - 1) index = Get_nb_item() - 1;
    SetSelIndex(index);
}

void TEvMemoCRPVN::OtherKeyDownEvent(UINT key, UINT, UINT) {
    if (key == VK_ESCAPE) setTouches();
}
