/*
 * Manages five storage slots whose whole state lies on disk, so separate instances see the same
 * slots. A slot counts as used when its "Buffer<n>" entry in the ini file is not empty; the date,
 * time, vehicle, engine and ECU entries beside it only describe it. SaveGeneralData writes these
 * entries and EffacerBuffer removes them together with the slot's two files. Drawing, reading and
 * printing all ask EstUtilise first.
 */
#include "forms/visubuffer.h"

#include "forms/globaldata.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "runtime/setup.h"

#include "forms/print.h"
#include "runtime/clock.h"

#include <cstdio>
#include <ctime>
#include <utility>

namespace {
const char kSection[] = "Buffers";
const char kMPM[] = "MPM";
constexpr int kCote = 10;
constexpr int kEcart = 3;

std::string Cle(int slot) { return "Buffer" + std::to_string(slot); }
bool SlotValide(int slot) { return slot >= 1 && slot <= TEvVisuBufferTEP::kNbBuffers; }
} // namespace

// ChargerNomsSauveEcran uses PATH_CBDPARAM without loading the folders, so the constructor does
// it; FichierEtats is static and loads them itself.
TEvVisuBufferTEP::TEvVisuBufferTEP() { Path_File::LoadFolders(); }

std::string TEvVisuBufferTEP::FichierEtats() {
    Path_File::LoadFolders();
    return Path_File::PATH_CBDPARAM + "mesupara.ini";
}

std::string TEvVisuBufferTEP::Etat(int slot) const {
    return rt::ProfileString(kSection, Cle(slot), "", FichierEtats());
}

// The slot number comes out through `slot` and the return value only says whether one was found.
// With slots 1 and 2 used it sets 3 and returns 1; when all are used `slot` is left untouched.
int TEvVisuBufferTEP::GetFirstFreeBuffer(int& slot) const {
    for (int n = 1; n <= kNbBuffers; ++n) {
        if (!EstUtilise(n)) {
            slot = n;
            return 1;
        }
    }
    return 0;
}

// Only builds the names, for slot 2 "mesupara.mt2" and "mesupara.pt2"; it does not look whether
// the slot is used or the files exist.
int TEvVisuBufferTEP::ChargerNomsSauveEcran(std::string& fichierParam, std::string& fichierDonnees, int slot) const {
    if (!SlotValide(slot)) return 0;
    fichierParam = Path_File::PATH_CBDPARAM + "mesupara.mt" + std::to_string(slot);
    fichierDonnees = Path_File::PATH_CBDPARAM + "mesupara.pt" + std::to_string(slot);
    return 1;
}

int TEvVisuBufferTEP::SaveGeneralData(int index) {
    // Callers count from 0 here but from 1 in the other methods: index 0 is slot 1, and index 5
    // gives slot 6, which is refused.
    const int slot = index + 1;
    if (!SlotValide(slot)) return 0;
    const std::string file = FichierEtats();
    const CContext& c = *ZORVANE_GlobalExternalData::gObj()->getContext();
    const std::time_t now = rt::WallTime();
    std::tm local{};
    localtime_r(&now, &local);
    char date[48], heure[48];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    std::snprintf(heure, sizeof heure, "%02d:%02d", local.tm_hour, local.tm_min);
    // These names are also spelled out in the Get...Buffer methods and in EffacerBuffer; a new
    // entry has to be added there too, or it is never read or erased.
    const std::pair<const char*, std::string> infos[] = {{"Date", date},
                                                         {"Heure", heure},
                                                         {"Vehicule", c.GetVehicleType()},
                                                         {"TypeMot", c.GetMotorType()},
                                                         {"NomCal", c.GetCalculatorFamilly()}};
    for (const auto& [name, value] : infos)
        WritePrivateProfileStringA(kSection, (name + std::to_string(slot)).c_str(), value.c_str(), file.c_str());
    // The mark goes in last, so a free slot becomes used only after its description has been
    // written. The result is that of this write.
    return WritePrivateProfileStringA(kSection, Cle(slot).c_str(), kMPM, file.c_str()) ? 1 : 0;
}

// The mark is tested first, so description entries without one are not reported.
std::string TEvVisuBufferTEP::Info(const char* name, int slot) const {
    if (!EstUtilise(slot)) return "";
    return rt::ProfileString(kSection, name + std::to_string(slot), "", FichierEtats());
}

std::string TEvVisuBufferTEP::GetDateBuffer(int slot) const { return Info("Date", slot); }
std::string TEvVisuBufferTEP::GetHeureBuffer(int slot) const { return Info("Heure", slot); }
std::string TEvVisuBufferTEP::GetVehiculeBuffer(int slot) const { return Info("Vehicule", slot); }
std::string TEvVisuBufferTEP::GetTypeMotBuffer(int slot) const { return Info("TypeMot", slot); }
std::string TEvVisuBufferTEP::GetNomCalBuffer(int slot) const { return Info("NomCal", slot); }

bool TEvVisuBufferTEP::EstMPM(int slot) const { return SlotValide(slot) && Etat(slot) == kMPM; }
// Any text marks a slot as used, whereas EstMPM wants exactly kMPM; a slot can therefore be used
// without holding a parameter screen.
bool TEvVisuBufferTEP::EstUtilise(int slot) const { return SlotValide(slot) && !Etat(slot).empty(); }

int TEvVisuBufferTEP::EffacerBuffer(int slot) {
    std::string param, donnees;
    if (!ChargerNomsSauveEcran(param, donnees, slot)) return 0;
    rt::RemoveFile(param);
    rt::RemoveFile(donnees);
    const std::string file = FichierEtats();
    // A null value makes WritePrivateProfileStringA delete the entry. The mark is deleted last, so
    // the slot is not offered as free while its files and description are still being removed.
    for (const char* name : {"Date", "Heure", "Vehicule", "TypeMot", "NomCal"})
        WritePrivateProfileStringA(kSection, (name + std::to_string(slot)).c_str(), nullptr, file.c_str());
    return WritePrivateProfileStringA(kSection, Cle(slot).c_str(), nullptr, file.c_str()) ? 1 : 0;
}

int TEvVisuBufferTEP::DessineFenetreBufferSansTouche(TDC& dc, const TPoint& point, int rightToLeft) const {
    CGDIDataServer* gdi = ZORVANE_GlobalExternalData::gObj()->getDataServer();
    // Five boxes of 10 and six gaps of 3 make 68. With point.x at 200 and left-to-right text,
    // drawing starts at 132, box 1 spans 135 to 145 and box 5 spans 187 to 197. Slot 1 is the
    // leftmost box in both directions.
    const int largeur = kNbBuffers * kCote + (kNbBuffers + 1) * kEcart;
    int gauche = rightToLeft ? point.x : point.x - largeur;
    for (int n = 1; n <= kNbBuffers; ++n) {
        int x = gauche + kEcart + (n - 1) * (kCote + kEcart);
        TRect boite(x, point.y - kCote, x + kCote, point.y);
        if (EstUtilise(n))
            dc.FillRect(boite, TBrush(gdi->getTColor(17)));
        else
            dc.FillRect(boite, TBrush(TColor::White));
        dc.FrameRect(boite, TBrush(gdi->getTColor(17)));
    }
    return largeur;
}

std::vector<std::string> TEvVisuBufferTEP::StoredLines(int slot) const {
    std::vector<std::string> lines;
    std::string param, donnees;
    if (!EstUtilise(slot) || !ChargerNomsSauveEcran(param, donnees, slot)) return lines;
    for (const std::string& file : {param, donnees}) {
        std::string content;
        // A file that can't be read is skipped, and the other one still gives its lines.
        if (!rt::ReadWholeFile(file, content)) continue;
        size_t start = 0;
        while (start < content.size()) {
            size_t end = content.find('\n', start);
            // A last line without a line feed is kept; "a\r\n\r\nb" gives "a", an empty line and
            // "b", while a final line feed adds no empty line.
            if (end == std::string::npos) end = content.size();
            std::string line = content.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            start = end + 1;
        }
    }
    return lines;
}

int PrintBuffer(TWindow* parent, int slot) {
    TEvVisuBufferTEP slots;
    std::string param, donnees;
    // A free slot or a number outside 1 to 5 prints nothing and answers 0.
    if (!slots.EstUtilise(slot) || !slots.ChargerNomsSauveEcran(param, donnees, slot)) return 0;
    CSetPrintElement set(&FontManager::GetPrinterNormal());
    set.Add(slots.GetDateBuffer(slot) + " " + slots.GetHeureBuffer(slot), &FontManager::GetPrinterBig());
    for (const std::string& line : slots.StoredLines(slot))
        set.Add(line, nullptr);
    return Print(parent, set, slots.GetVehiculeBuffer(slot), slots.GetNomCalBuffer(slot));
}
