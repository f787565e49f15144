#include "forms/visubuffer.h"

#include "forms/globaldata.h"
#include "forms/setup.h"
#include "runtime/paths.h"
#include "runtime/profile.h"

#include <cstdio>

namespace {
const char kSection[] = "Buffers";
const char kMPM[] = "MPM";
constexpr int kCote = 10;
constexpr int kEcart = 3;

std::string Cle(int slot) { return "Buffer" + std::to_string(slot); }
bool SlotValide(int slot) { return slot >= 1 && slot <= TEvVisuBufferTEP::kNbBuffers; }
} // namespace

TEvVisuBufferTEP::TEvVisuBufferTEP() { Path_File::LoadFolders(); }

std::string TEvVisuBufferTEP::FichierEtats() {
    Path_File::LoadFolders();
    return Path_File::PATH_CBDPARAM + "mesupara.ini";
}

std::string TEvVisuBufferTEP::Etat(int slot) const {
    return rt::ProfileString(kSection, Cle(slot), "", FichierEtats());
}

int TEvVisuBufferTEP::GetFirstFreeBuffer(int& slot) const {
    for (int n = 1; n <= kNbBuffers; ++n) {
        if (!EstUtilise(n)) {
            slot = n;
            return 1;
        }
    }
    return 0;
}

int TEvVisuBufferTEP::ChargerNomsSauveEcran(std::string& fichierParam, std::string& fichierDonnees, int slot) const {
    if (!SlotValide(slot)) return 0;
    fichierParam = Path_File::PATH_CBDPARAM + "mesupara.mt" + std::to_string(slot);
    fichierDonnees = Path_File::PATH_CBDPARAM + "mesupara.pt" + std::to_string(slot);
    return 1;
}

int TEvVisuBufferTEP::SaveGeneralData(int index) {
    if (!SlotValide(index + 1)) return 0;
    return WritePrivateProfileStringA(kSection, Cle(index + 1).c_str(), kMPM, FichierEtats().c_str()) ? 1 : 0;
}

bool TEvVisuBufferTEP::EstMPM(int slot) const { return SlotValide(slot) && Etat(slot) == kMPM; }
bool TEvVisuBufferTEP::EstUtilise(int slot) const { return SlotValide(slot) && !Etat(slot).empty(); }

int TEvVisuBufferTEP::EffacerBuffer(int slot) {
    std::string param, donnees;
    if (!ChargerNomsSauveEcran(param, donnees, slot)) return 0;
    rt::RemoveFile(param);
    rt::RemoveFile(donnees);
    return WritePrivateProfileStringA(kSection, Cle(slot).c_str(), nullptr, FichierEtats().c_str()) ? 1 : 0;
}

int TEvVisuBufferTEP::DessineFenetreBufferSansTouche(TDC& dc, const TPoint& point, int rightToLeft) const {
    CGDIDataServer* gdi = ZORVANE_GlobalExternalData::gObj()->getDataServer();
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
