#include "forms/globaldata.h"

#include "phrases/phrases.h"

#include "runtime/setup.h"
#include "runtime/text.h"

#include <map>
#include <memory>

namespace {
std::vector<FacadeClientHistoric::Entry>& History() {
    static std::vector<FacadeClientHistoric::Entry> history;
    return history;
}
} // namespace

int CGDIDataServer::getTarget() const {
    if (m_iTarget < 0) LoadSetupVar("CibleOutil=", 1, m_iTarget);
    return m_iTarget;
}

int CContext::GetIndependant() const {
    if (m_iIndependant < 0) LoadSetupVar("ReseauIndependant=", 0, m_iIndependant);
    return m_iIndependant;
}

ZORVANE_GlobalExternalData* ZORVANE_GlobalExternalData::gObj() {
    static ZORVANE_GlobalExternalData data;
    return &data;
}

void ZORVANE_GlobalExternalData::Reset() {
    m_Context = CContext();
    m_DataServer = CGDIDataServer();
    m_pMainWindow = nullptr;
    m_iShowWaitCursor = 1;
    m_ContextDescriptors.clear();
    FacadeClientHistoric::Clear();
    FontManager::clearPersistentFont();
}

namespace {

// The sizes of the screens (pixels), by tag: 0 title, 1 subtitle, 2 gap, 3 left offset,
// 4 key bar, 7 and 8 the design width and height, 11 inner margin, 12 list line, 14 list icon,
// 19 progress bar, 20 and 21 list cursors, 28 rounded corners, 29 border, 30 frame margin,
// 31 room of a key column (none: the keys run along the bottom).
int SizeOf(int tag) {
    switch (tag) {
    case 0: return 32;
    case 1: return 24;
    case 2: return 4;
    case 3: return 4;
    case 4: return 36;
    case 7: return 800;
    case 8: return 600;
    case 11: return 8;
    case 12: return 22;
    case 14: return 32;
    case 19: return 20;
    case 20:
    case 21: return 16;
    case 28: return 8;
    case 29: return 4;
    case 30: return 4;
    case 31: return 0;
    default: return 0;
    }
}

// The colours by tag: 3 main zone, 4 panels, 7 window background, 12 title band, 13 progress
// bar, 14 progress background, 15 list background, 16 list highlight, 17 list text and frames,
// 18 highlighted text, 19 key bar, 30 text, 31 even rows of the parameter screens, 32 help zone and
// odd rows of the parameter screens. The text colours (17, 18, 30, and white on 12, 13 and 19)
// read on these backgrounds; a screen that draws a text in a background colour, or in a colour of
// its own, is made readable by the device context (framework/contrast.h), which keeps the hue.
COLORREF ColorOf(int tag) {
    switch (tag) {
    case 3: return TColor(255, 255, 255);
    case 4: return TColor(208, 214, 222);
    case 7: return TColor(236, 238, 242);
    case 12: return TColor(0, 72, 132);
    case 13: return TColor(0, 128, 64);
    case 14: return TColor(255, 255, 255);
    case 15: return TColor(255, 255, 255);
    case 16: return TColor(204, 228, 247);
    case 17: return TColor(0, 0, 0);
    case 18: return TColor(0, 0, 0);
    case 19: return TColor(48, 52, 60);
    case 30: return TColor(16, 24, 48);
    case 31: return TColor(236, 242, 250);
    case 32: return TColor(255, 252, 224);
    default: return TColor(0, 0, 0);
    }
}

struct FontShape {
    int height;
    bool bold;
    bool italic;
    bool underline;
};

// The fonts handed out: never destroyed, so that references stay valid.
TFont& Persistent(const std::string& key, const FontShape& shape, const TFont* face = nullptr) {
    static std::map<std::string, std::unique_ptr<TFont>> fonts;
    std::string name = face ? face->GetFaceName() : "Sans";
    auto& f = fonts[key + "/" + name];
    TFont made(name.c_str(), shape.height, 0, 0, 0, shape.bold ? FW_BOLD : FW_NORMAL, 0, shape.italic, shape.underline);
    if (!f)
        f = std::make_unique<TFont>(made);
    else if (!(*f == made))
        *f = made;
    return *f;
}

} // namespace

int CGDIDataServer::getSize(int tag) const { return SizeOf(tag); }
COLORREF CGDIDataServer::getColor(int tag) const { return ColorOf(tag); }
std::string CGDIDataServer::getSkinPath() const {
    Path_File::LoadFolders();
    return Path_File::PATH_IMG;
}

const TFont& FontManager::GetNormal(int selected, int large, int italic, int bold, int underline) {
    FontShape s{large ? 20 : 16, selected || bold, italic != 0, underline != 0};
    std::string key = "normal" + std::to_string(s.height) + (s.bold ? "b" : "") + (s.italic ? "i" : "") +
                      (s.underline ? "u" : "");
    return Persistent(key, s);
}
const TFont& FontManager::GetSmall() { return Persistent("small", {12, false, false, false}); }
const TFont& FontManager::GetBig() { return Persistent("big", {22, true, false, false}); }
const TFont& FontManager::GetPrinterNormal(const TFont* font) {
    return Persistent("pnormal", {11, false, false, false}, font);
}
const TFont& FontManager::GetPrinterBig() { return Persistent("pbig", {16, false, false, false}); }
const TFont& FontManager::GetPrinterBold() { return Persistent("pbold", {11, true, false, false}); }
const TFont& FontManager::GetPrinterBoldBig() { return Persistent("pboldbig", {16, true, false, false}); }
const TFont& FontManager::GetPrinterItalic() { return Persistent("pitalic", {11, false, true, false}); }
const TFont& FontManager::GetPrinterItalicBig() { return Persistent("pitalicbig", {16, false, true, false}); }
const TFont& FontManager::GetPrinterItalicBold() { return Persistent("pitalicbold", {11, true, true, false}); }
const TFont& FontManager::GetPrinterItalicBoldBig() { return Persistent("pitalicboldbig", {16, true, true, false}); }
// The fonts do not depend on the language here: the persistent ones stay as they are.
void FontManager::clearPersistentFont() {}

int FacadeClientHistoric::Push(int clientType, const std::string& text, int sessionFlag) {
    History().push_back(Entry{clientType, text, sessionFlag});
    return 1;
}

int FacadeClientHistoric::Pop(int clientType) {
    auto& h = History();
    for (auto it = h.rbegin(); it != h.rend(); ++it) {
        if (it->type == clientType) {
            h.erase(std::next(it).base());
            return 1;
        }
    }
    return 0;
}

int FacadeClientHistoric::isSessionFlagUp() const {
    const auto& h = History();
    return !h.empty() && h.back().flag ? 1 : 0;
}

const std::vector<FacadeClientHistoric::Entry>& FacadeClientHistoric::Entries() { return History(); }
void FacadeClientHistoric::Clear() { History().clear(); }

void strip_etoiles_and_capitalize(std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '*') out += c;
    if (!out.empty()) out[0] = rt::ToUpper(out[0]);
    text = std::move(out);
}

std::string strip_etoiles_and_capitalize(long phrase) {
    std::string text = GetDicoPhrase(phrase);
    strip_etoiles_and_capitalize(text);
    return text;
}

void SubstituerAvecPhrase(std::string& out, const std::string& in) {
    size_t star = in.find('*');
    if (star == std::string::npos) {
        out = in;
        return;
    }
    out = in.substr(0, star) + out + in.substr(star + 1);
}
