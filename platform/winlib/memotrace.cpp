#include "winlib/memotrace.h"

#include "phrases/phrases.h"

#include <set>

namespace {
std::set<int>& Sent() {
    static std::set<int> slots;
    return slots;
}
} // namespace

namespace {
// Our label of a slot that holds no trace: the list shows that it is free and what F2 does there.
constexpr long kPhraseEmplacementLibre = 998663;
// ... and when no session trace runs, that it is free.
constexpr long kPhraseEmplacementLibreSansTrace = 999461;
} // namespace

TEvMemoTrace::TEvMemoTrace(TWindow* parent, const std::string& title, const std::string& subtitle, int pourEnvoi)
    : TT2KSelectionMemoWindow(parent, title, subtitle, ""), m_iPourEnvoi(pourEnvoi) {
    std::string libre = GetDicoPhrase(kPhraseEmplacementLibre);
    if (libre.empty()) libre = "Emplacement libre : F2 y mémorise la trace en cours";
    SetLibelleParDefaut(libre);
}

int TEvMemoTrace::GetTraceEnvoyer(int slot) { return Sent().count(slot) ? 1 : 0; }

void TEvMemoTrace::SetMarquer() { Sent().insert(GetSelIndex()); }

void TEvMemoTrace::SetNonMarquer() {
    Sent().clear();
    for (int i = 0; i < Get_nb_item(); ++i)
        TT2KSelectionMemoWindow::SetNonMarquer(i);
}

void TEvMemoTrace::SetTraceEnCours(bool running) {
    m_bTraceEnCours = running;
    MontrerLibelleLibre();
    if (GetHandle()) {
        Invalidate(true);
        setTouches();
    }
}

void TEvMemoTrace::MontrerLibelleLibre() {
    if (m_bTraceEnCours) {
        std::string libre = GetDicoPhrase(kPhraseEmplacementLibre);
        if (libre.empty()) libre = "Emplacement libre : F2 y mémorise la trace en cours";
        SetLibelleParDefaut(libre);
    } else {
        SetLibelleParDefaut(OurPhrase(kPhraseEmplacementLibreSansTrace, "Emplacement libre"));
    }
}

void TEvMemoTrace::SetupWindow() {
    TT2KSelectionMemoWindow::SetupWindow();
    setTouches();
}

void TEvMemoTrace::setTouches() {
    const int s = GetSelIndex();
    const bool empty = EntreeActiveVide();
    affichageValid(1);
    affichagePrev(1);
    // Store, delete all, delete and print: labels of the bar, in the language in use.
    setFKey(1, 14, m_bTraceEnCours && empty && s != 0 ? 1 : 0);
    setFKey(4, 26, 1);
    setFKey(5, 25, !empty && s != 0 ? 1 : 0);
    setFKey(7, kLabelPrint, !empty ? 1 : 0);
    refreshKeys();
}

void TEvMemoTrace::FlecheHauteDownEvent(int repeat) {
    TT2KSelectionMemoWindow::FlecheHauteDownEvent(repeat);
    setTouches();
}

void TEvMemoTrace::FlecheBasseDownEvent(int repeat) {
    TT2KSelectionMemoWindow::FlecheBasseDownEvent(repeat);
    setTouches();
}
