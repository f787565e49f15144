/*
 * Turns one event of a fault journal into rows and keeps them on a page until the user leaves it.
 * LignesContexteJDDPhase2 decodes the event, LignesAffichees gives the rows to display, and each
 * is copied into a parameter for TFenetreBis. The page writes its leaving key into a local
 * variable of the function, so the function must wait for the page before it returns. The history
 * entry pushed before the page is popped after it.
 */
#include "screens/JddContextes.h"

#include "base/DebugPrintf.h"
#include "com/Transcodage.h"
#include "forms/globaldata.h"
#include "framework/application.h"
#include "measure/TFenetreBis.h"
#include "phrases/phrases.h"
#include "win/modal_wait.h"
#include "win/winsys.h"

namespace {

// A phrase of the dictionary without its stars, capitalised.
std::string SansEtoiles(long numero) {
    std::string texte = GetDicoPhrase(numero);
    strip_etoiles_and_capitalize(texte);
    return texte;
}

} // namespace

int AfficherContextesJDDPhase2(const JDD_Data& journal, int evenement, const std::string& titre,
                               const std::string& aide) {
    DebugPrintf("**** JDD : DisplayContextesJDDPhase2 ****\n\n");
    // Takes the smaller of the announced and the stored count: 5 announced with 3 stored accepts
    // events 0 to 2. Any other event returns 0, like leaving without F7.
    const size_t nb = std::min<size_t>(journal.m_nbdefauts, journal.m_pDefauts.size());
    if (evenement < 0 || static_cast<size_t>(evenement) >= nb) return 0;
    const JDD_Defaut& defaut = journal.m_pDefauts[static_cast<size_t>(evenement)];
    const std::string sousTitre = SansEtoiles(109744);

    const std::vector<LigneContexteJDD> lignes = LignesContexteJDDPhase2(defaut);
    const size_t tab = defaut.m_textes.rfind('\t');
    // Keeps what follows the last tab: "A\tB\tC" gives "C"; a text without a tab is kept whole.
    const std::string libelle = tab == std::string::npos ? defaut.m_textes : defaut.m_textes.substr(tab + 1);
    FacadeClientHistoric().Push(1, libelle, 0);

    DebugPrintf("Nb VA : %d\n", static_cast<int>(defaut.m_nbva));
    TTabParamIHM params;
    params.reserve(33);
    for (const LigneContexteJDD& l : LignesAffichees(lignes)) {
        DebugPrintf("Affichage : %d\n", l.rang);
        DebugPrintf("Titre : %s\n", l.titre.c_str());
        DebugPrintf("Valeur : %s\n", l.valeur.c_str());
        DebugPrintf("Unité : %s\n", l.unite.c_str());
        DebugPrintf("Aide : %s\n", l.aide.c_str());
        DebugPrintf("----------------------\n");
        TParamIHM p;
        p.m_strLibelle = l.titre;
        p.m_strValeur = l.valeur;
        p.m_strUnite = l.unite;
        p.m_strAideParam = l.aide;
        params.push_back(p);
    }

    std::string code = defaut.m_codedef;
    // Only faults of type 1 have their code transcoded; the others show it as stored. `brut` is
    // not used.
    if (defaut.m_typedefaut == 1) {
        std::string lettres, brut;
        TranscodageOBD().Transcoder(code, lettres, brut);
        code = lettres;
    }
    auto* page = new TFenetreBis(nullptr, params, titre, sousTitre);
    page->setTexteEntete(SansEtoiles(122415) + " : " + SansEtoiles(defaut.m_apparition == 1 ? 122402 : 122403) + "\n" +
                         code + "\t" + libelle);
    page->setRestitution(1);
    page->setAide(aide, GetDicoPhrase(90836) + " : " + GetDicoPhrase(103111));
    int touche = 0;
    page->m_pToucheSortie = &touche;
    page->Create();
    page->ShowWindow(SW_SHOW);
    page->SetFocus();
    // The page reports its leaving key through m_pToucheSortie.
    auto ends = [&touche] { return touche == VK_RETURN || touche == VK_F1 || touche == VK_F7; };
    auto vivante = page->LifeToken();
    // The key may already be set while the page is created and shown; then there is nothing to
    // wait for.
    if (!ends()) {
        rt::win::WaitFor how;
        how.label = "screen TFenetreBis";
        how.window = page->GetHandle();
        how.alive = vivante;
        how.done = ends;
        rt::win::ModalWait(how);
    }
    // Balances the Push above; a return added in between would leave the entry in the history.
    FacadeClientHistoric().Pop(1);
    // A page that has destroyed itself must not be touched, let alone deleted again.
    if (*vivante) {
        page->Destroy(0);
        delete page;
    }
    DebugPrintf("**** JDD : DisplayContextesJDDPhase2 -> Sortie ****\n\n");
    return touche == VK_F7 ? 1 : 0;
}

void AjouterUnite(std::string& valeur, const std::string& unite) {
    JoindreUnite(valeur, unite, LEXA_GlobalExternalData::gObj()->getBidi() != 0);
}
