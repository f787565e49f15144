#include "tracelib/vinkm.h"
#include "tracelib/tracelib.h"

#include "forms/globaldata.h"
#include "forms/t2kwindow.h"
#include "runtime/text.h"

namespace {

constexpr size_t kVinLength = 17;
constexpr size_t kKmLength = 7;
constexpr int kLineHeight = 28;
constexpr UINT kBackspace = 8;
constexpr UINT kTab = 9;

rt::tracelib::TraceIdentity& State() {
    static rt::tracelib::TraceIdentity identity;
    return identity;
}

int Size(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getSize(tag); }
TColor Color(int tag) { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTColor(tag); }

class TSaisieVINKMWindow : public TT2KWindow {
public:
    TSaisieVINKMWindow(TWindow* parent, std::string vin, std::string km)
        : TT2KWindow(parent, "", ""), m_sVin(std::move(vin)), m_sKm(std::move(km)) {
        if (m_sVin.size() > kVinLength) m_sVin.resize(kVinLength);
        if (m_sKm.size() > kKmLength) m_sKm.resize(kKmLength);
    }

    const std::string& Vin() const { return m_sVin; }
    const std::string& Km() const { return m_sKm; }

    bool Find(TEventInfo& info) override {
        static const TResponseTableEntry table[] = {OnChar<&TSaisieVINKMWindow::EvChar>()};
        return SearchTable(table, info) || TT2KWindow::Find(info);
    }

    void EvChar(UINT key, UINT, UINT) {
        std::string& field = m_iField == 0 ? m_sVin : m_sKm;
        if (key == kTab) {
            m_iField = 1 - m_iField;
        } else if (key == kBackspace) {
            if (!field.empty()) field.pop_back();
        } else if (key < 0x80) {
            const char c = static_cast<char>(key);
            const bool digit = c >= '0' && c <= '9';
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (m_iField == 0 && (digit || letter) && field.size() < kVinLength)
                field += static_cast<char>(letter && c >= 'a' ? c - 'a' + 'A' : c);
            else if (m_iField == 1 && digit && field.size() < kKmLength)
                field += c;
        }
        InvalidateRect(getClientArea(), true);
    }
    void FlecheHauteDownEvent(int) override { Switch(); }
    void FlecheBasseDownEvent(int) override { Switch(); }

    void PaintZonePrincipale(TDC& dc) override {
        TRect area = getClientArea();
        dc.FillRect(area, TBrush(Color(15)));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(Color(30));
        const int margin = Size(11);
        int y = area.top + margin + kLineHeight;
        const std::string lines[] = {"VIN : [" + m_sVin + "]", "Km : [" + m_sKm + "]"};
        for (int i = 0; i < 2; ++i) {
            dc.SelectObject(FontManager::GetNormal(i == m_iField ? 1 : 0));
            dc.DrawText(lines[i], -1, TRect(area.left + margin, y, area.right - margin, y + kLineHeight),
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            y += 2 * kLineHeight;
        }
    }

private:
    void Switch() {
        m_iField = 1 - m_iField;
        InvalidateRect(getClientArea(), true);
    }
    std::string m_sVin;
    std::string m_sKm;
    int m_iField = 0;
};

} // namespace

int SaisieVINKM(std::string& vin, std::string& km, std::string&, int, int) {
    TWindow* parent = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
    auto* window = new TSaisieVINKMWindow(parent, vin, km);
    window->affichagePrev(1);
    window->affichageValid(1);
    auto life = window->LifeToken();
    const int key = window->RunUntilKey({T2K_KEY_ENTER, static_cast<int>(VK_F1)});
    const bool confirmed = key == T2K_KEY_ENTER;
    if (*life) {
        if (confirmed) {
            vin = window->Vin();
            km = window->Km();
        }
        delete window;
    }
    return confirmed ? 1 : 0;
}

void SetVIN(const std::string& vin) {
    State().vin = vin;
    StoreHeading(TRH_VIN, vin.c_str());
}
void SetKM(const std::string& km) {
    State().km = km;
    StoreHeading(TRH_KM, km.c_str());
}
void SetDAM(const std::string& dam) { StoreHeading(TRH_DAM, dam.c_str()); }

void SetTraceInfoVehicule(const std::string& type, const std::string& dam, const std::string& vin,
                          const std::string& km) {
    StoreHeading(TRH_TYPE, type.c_str());
    SetDAM(dam);
    SetVIN(vin);
    SetKM(km);
}

namespace rt::tracelib {
const TraceIdentity& Identity() { return State(); }
void ResetIdentity() { State() = TraceIdentity(); }
void NoteMemorisation(const std::string& vin, const std::string& km, const std::string& other) {
    State().memoVin = vin;
    State().memoKm = km;
    State().memoOther = other;
    State().memorised = 1;
}
} // namespace rt::tracelib
