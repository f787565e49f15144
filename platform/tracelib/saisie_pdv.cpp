/*
 * Runs a modal form whose five lines mirror five keys of an INI file. Execute loads the lines,
 * creates and shows the window, then waits for a key that ends the form; ValidEvent is the path
 * that writes the lines back. Line number i stands for kCles[i] both on loading and on saving, so
 * the order in which fields are added must follow the key table.
 */
#include "tracelib/saisie_pdv.h"

#include "runtime/debug.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "win/modal_wait.h"
#include "win/winuser.h"

#include <string>

// Runs parallel to kLibelles. This array has no declared size, so a new key needs its label and a
// larger kNbCles as well.
const char* const TEvSaisieIdPdv::kCles[] = {"CodeClient", "RaisonSociale", "Adresse", "Telephone", "Contact"};

namespace {

constexpr const char* kLibelles[TEvSaisieIdPdv::kNbCles] = {"Code client", "Point de vente", "Adresse", "Téléphone",
                                                            "Contact"};
// The section and keys the user details are read from (C_InfosUtilisateurVORI).
constexpr const char* kSection = "INFOPDV";
// Free text of at most 60 characters.
const std::string kMasque(60, '*');

} // namespace

TEvSaisieIdPdv::TEvSaisieIdPdv(TWindow* parent, const std::string& title, const std::string& subtitle, int a, int, int)
    : TEvFormulaire(parent, "Identification du point de vente", title, subtitle, 0), m_bRestart(a != 0) {}

std::string TEvSaisieIdPdv::Fichier() {
    // PATH_NAME is a static member, so the folders are loaded before it is read.
    Path_File::LoadFolders();
    return Path_File::PATH_NAME + "INFOPDV.INI";
}

void TEvSaisieIdPdv::InitChamps() {
    const std::string file = Fichier();
    for (int i = 0; i < kNbCles; ++i)
        AddChamp(kLibelles[i], "", rt::ProfileString(kSection, kCles[i], "", file), kMasque);
}

void TEvSaisieIdPdv::SetupWindow() {
    TEvFormulaire::SetupWindow();
    resetKeys();
    affichagePrevOut(1);
    affichageValid(1);
    if (m_bRestart) affichageRestart(__FILE__, __LINE__, 1, 0);
    refreshKeys();
    m_pListe = new TEvFormulaireList(this, kListId, GetRectListe());
    m_pListe->Create();
}

void TEvSaisieIdPdv::ValidEvent() {
    // The line being typed is taken in first; saving before that would write its former value.
    ValidationChamp(GetLigneCourante());
    SauvegarderChamps();
}

void TEvSaisieIdPdv::SauvegarderChamps() {
    const std::string file = Fichier();
    // Bounded by both counts, so neither the form's values nor the key table is read past its end.
    for (int i = 0; i < m_nb_champs && i < kNbCles; ++i)
        WritePrivateProfileStringA(kSection, kCles[i], m_valeurs_champs[i].c_str(), file.c_str());
    DebugStream::acqFlux("Jorlog") << "TEvSaisieIdPdv: " << file << " written\n";
    TEvFormulaire::SauvegarderChamps();
}

int TEvSaisieIdPdv::Execute() {
    InitChamps();
    if (!Create()) return T2K_NO_KEY;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    // The entry box takes the focus once the form is on screen.
    CreerSaisie();
    CreerAide();
    // The form can be destroyed while the wait runs its message loop. The token is taken
    // beforehand so that it can be asked afterwards without touching the object.
    auto life = LifeToken();
    rt::win::WaitFor how;
    how.label = "form " + GetClassName();
    const int key = WaitKey(
        [this](int k) {
            // F7 ends the wait only when it was offered; otherwise the test fails and the wait
            // goes on.
            return k == T2K_KEY_ENTER || k == static_cast<int>(VK_F1) || (m_bRestart && k == static_cast<int>(VK_F7));
        },
        std::move(how));
    // The token is tested first, because GetHandle may be called only on a living form. The key is
    // a local, so it can be returned either way.
    if (*life && GetHandle()) Destroy(0);
    return key;
}
