/*
 * Asks for a day, a month, a year and a signature in a four-field form and writes them back into
 * the caller's structure. The constructor replaces values at 0 and turns the numbers into field
 * texts; Execute then shows the window and waits. Up and Down both go through AllerA, while
 * ValidEvent reads the texts back and sets m_bAccepte, the flag that ends the wait.
 */
#include "forms/teledialog.h"

#include "forms/signature.h"
#include "runtime/clock.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

#include <cstdlib>
#include <ctime>

namespace {

constexpr int kMaxSignatureDigits = 8; // a 24-bit number

// Stops at the first character that is not a digit, so an empty text gives 0. The cap is tested
// after each digit, which keeps a long text from overflowing: "120" with a maximum of 99 goes 1,
// 12, 120 and answers 99.
unsigned long Number(const std::string& text, unsigned long max) {
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<unsigned long>(c - '0');
        if (value > max) return max;
    }
    return value;
}

} // namespace

TDialogueTele::TDialogueTele(CEvInterfaceTelechargement& donnees)
    : TEvFormulaire(nullptr, donnees.titre, donnees.titre, "", 0), m_Donnees(donnees) {
    // A date with only some of its parts at 0 is kept as given.
    if (m_Donnees.jour == 0 && m_Donnees.mois == 0 && m_Donnees.annee == 0) {
        const std::time_t now = rt::WallTime();
        std::tm local{};
        localtime_r(&now, &local);
        m_Donnees.jour = local.tm_mday;
        m_Donnees.mois = local.tm_mon + 1;
        m_Donnees.annee = local.tm_year + 1900;
    }
    if (m_Donnees.signature == 0) m_Donnees.signature = rt::SavedSignature() & 0xFFFFFF;
    // The fields are added in the order of JOUR, MOIS, ANNEE and SIGNATURE, the indexes ValidEvent
    // reads them with.
    AddChamp(m_Donnees.libelleJour, "", std::to_string(m_Donnees.jour), "nn");
    AddChamp(m_Donnees.libelleMois, "", std::to_string(m_Donnees.mois), "nn");
    AddChamp(m_Donnees.libelleAnnee, "", std::to_string(m_Donnees.annee), "nnnn");
    AddChamp(m_Donnees.libelleSignature, "", std::to_string(m_Donnees.signature),
             std::string(kMaxSignatureDigits, 'n'));
}

void TDialogueTele::SetupWindow() {
    TEvFormulaire::SetupWindow();
    m_pListe = new TEvFormulaireList(this, kListId, GetRectListe());
    m_pListe->Create();
    resetKeys();
    affichageValid(1);
    refreshKeys();
}

void TDialogueTele::SetSaisie(const std::string& text) {
    if (m_pSaisie) m_pSaisie->SetText(text);
}

void TDialogueTele::AllerA(int field) {
    // There is no wrap-around: Up on field 0 asks for -1 and changes nothing.
    if (!m_pListe || field < 0 || field >= m_nb_champs) return;
    ValidationChamp(GetLigneCourante());
    m_pListe->SetCurrent(field);
    CreerSaisie();
}

void TDialogueTele::FlecheHauteDownEvent(int) { AllerA(GetLigneCourante() - 1); }

void TDialogueTele::FlecheBasseDownEvent(int) { AllerA(GetLigneCourante() + 1); }

void TDialogueTele::ValidEvent() {
    // What is still being typed must reach its field before GetValeur reads it.
    ValidationChamp(GetLigneCourante());
    m_Donnees.jour = static_cast<int>(Number(GetValeur(JOUR), 99));
    m_Donnees.mois = static_cast<int>(Number(GetValeur(MOIS), 99));
    m_Donnees.annee = static_cast<int>(Number(GetValeur(ANNEE), 9999));
    m_Donnees.signature = Number(GetValeur(SIGNATURE), 0xFFFFFF);
    m_bAccepte = true;
}

bool TDialogueTele::Execute() {
    auto life = LifeToken();
    if (!Create() || !*life) return false;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    SetFocus();
    CreerSaisie();
    if (!m_bAccepte) {
        // The keys only move and validate the fields: the wait ends once the entry is accepted.
        rt::win::WaitFor how;
        how.label = "date and signature";
        how.done = [this] { return m_bAccepte; };
        WaitKey([](int) { return false; }, std::move(how));
    }
    // The window can go away during the wait, so it is destroyed only if it still exists.
    if (*life && GetHandle()) Destroy(0);
    return m_bAccepte;
}

int OuvrirDialogueTele(CEvInterfaceTelechargement* donnees) {
    if (!donnees) return 0;
    TDialogueTele dialogue(*donnees);
    return dialogue.Execute() ? 1 : 0;
}
