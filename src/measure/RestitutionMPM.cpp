/*
 * Rebuilds a stored parameter screen from its params file and data file, then either shows it in a
 * replay window or prints it. LireEnTete settles the storage kind and leaves the params stream
 * just after the first two lines, where the row readers take over. Kind 1 carries its labels in
 * the file, kind 2 carries whole rows read by LireEcranSansLienBase, and the remaining kind
 * carries identifiers that are looked up in the data base. Where the data file is used, it is read
 * line for line in step with the params rows.
 */
#include "measure/RestitutionMPM.h"

#include "db/bd_mpm.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "forms/print.h"
#include "measure/PreparationMPM.h"
#include "measure/TEcranParam.h"
#include "measure/TFenetreParam.h"
#include "phrases/phrases.h"
#include "runtime/open_file.h"
#include "runtime/paths.h"
#include "win/modal_wait.h"
#include "win/winuser.h"

#include <cfloat>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string Traduire(const std::string& source) {
    CSentenceExpander exp;
    exp.clearText();
    exp << source;
    std::string texte;
    exp >> texte;
    return texte;
}

std::string SansFin(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

// The text after "<numero> #" of a line; false when the line does not start so.
bool Champ(const std::string& ligne, int numero, std::string& texte) {
    // The comparison starts at the first character and includes the number: for numero 1, "1 #12"
    // gives "12", while "11 #12" is refused.
    const std::string tete = std::to_string(numero) + " #";
    if (ligne.compare(0, tete.size(), tete) != 0) return false;
    texte = SansFin(ligne.substr(tete.size()));
    return true;
}

bool Entier(const std::string& texte, int& valeur) {
    char* fin = nullptr;
    long v = std::strtol(texte.c_str(), &fin, 10);
    // Digits at the start are enough, so "12 x" gives 12; a number outside 0 to 100000 is refused
    // and valeur keeps what it had.
    if (texte.empty() || fin == texte.c_str() || v < 0 || v > 100000) return false;
    valeur = static_cast<int>(v);
    return true;
}

// What the first lines of a params file give.
struct EnTete {
    int type = 0;
    int idEcran = 0;
    std::string titre;
    int n = 0;
};

// Reads the kind and the first two lines; false when they cannot be read.
bool LireEnTete(const std::string& fichierParam, std::ifstream& param, EnTete& e) {
    // The kind is marked on the last filled line, so the whole file is read once through its own
    // stream before param is opened at the top.
    std::ifstream tout;
    if (!rt::OpenForReading(tout, fichierParam)) return false;
    std::ostringstream contenu;
    contenu << tout.rdbuf();
    e.type = TypeStockageEcran(contenu.str());
    rt::OpenForReading(param, fichierParam);
    std::string ligne, texte;
    if (!param || !std::getline(param, ligne) || !Champ(ligne, 0, texte)) return false;
    if (e.type == 1)
        e.titre = texte;
    else if (!Entier(texte, e.idEcran))
        return false;
    if (!std::getline(param, ligne) || !Champ(ligne, 1, texte) || !Entier(texte, e.n)) return false;
    return true;
}

} // namespace

bool RestitutionNewFenetreParam(const std::string& fichierParam, const std::string& fichierDonnees,
                                TWindow* fenetrePrincipale) {
    // A failed read does not stop the replay: the window still opens with the rows gathered so
    // far, and the result alone reports the failure.
    bool resultat = true;
    if (pNewFenParam) {
        ShowSystemBox(nullptr, "NewFenetreParam is already opened", "ERROR", MB_OK);
        FermerNewFenetreParam();
        resultat = false;
    }
    std::ifstream param;
    std::ifstream donnees;
    rt::OpenForReading(donnees, fichierDonnees);
    EnTete e;
    TTabParamIHM lignes;
    lignes.reserve(33);
    std::string titre;
    std::string sousTitre = "\n";
    if (!LireEnTete(fichierParam, param, e)) {
        resultat = false;
    } else {
        std::string ligne;
        if (e.type == 1) {
            titre = e.titre;
            if (donnees) {
                for (int k = 0; k < e.n; ++k) {
                    if (!std::getline(param, ligne)) break;
                    size_t p = ligne.find('#');
                    std::string valeur;
                    LireValeurEcranStocke(donnees, valeur);
                    TParamIHM rec;
                    rec.m_strLibelle = p == std::string::npos ? std::string() : SansFin(ligne.substr(p + 1));
                    rec.m_strValeur = TParamIHM::ConvertirCRLF(1, valeur);
                    // This kind stores no limits, so the row gets the widest float range.
                    rec.m_fMin = -FLT_MAX;
                    rec.m_fMax = FLT_MAX;
                    lignes.push_back(rec);
                }
            }
        } else if (e.type == 2) {
            // The call comes before resultat in the && so that the rows are read even after an
            // earlier failure.
            resultat = LireEcranSansLienBase(param, lignes, e.n, titre) && resultat;
        } else {
            C_BdScreen ecran;
            if (ecran.Init(e.idEcran)) titre = Traduire(ecran.GetTitle());
            C_BdParam table;
            std::vector<std::string> identifiants;
            if (!table.InitEcran(e.idEcran, identifiants)) {
                resultat = false;
            } else {
                for (int k = 0; k < e.n; ++k) {
                    std::string identifiant, valeur;
                    int numBd = 0;
                    if (!std::getline(param, ligne)) break;
                    const bool lue = LireLigneLiee(ligne, identifiant, numBd);
                    // The value is read before the parameter is looked up: a skipped parameter
                    // must still use up its data line, or the values after it would all shift by
                    // one row.
                    LireValeurEcranStocke(donnees, valeur);
                    const FDB_PARAM* d = lue ? table.GetInfoParam(identifiant, numBd) : nullptr;
                    if (!d) continue;
                    TParamIHM rec;
                    rec.m_strLibelle = Traduire(d->m_strLibelle);
                    rec.m_strUnite = Traduire(d->m_strUnite);
                    rec.m_strAideParam = Traduire(d->m_strAide);
                    rec.m_strFormat = d->m_strFormat;
                    rec.m_bDiscval = d->m_cDiscret;
                    rec.m_bIsString = 0;
                    rec.m_strIdentifiant = d->m_strIdentifiant;
                    rec.m_iNumBd = numBd;
                    rec.m_strValeur = TParamIHM::ConvertirCRLF(1, valeur);
                    rec.m_fMin = d->m_fMin;
                    rec.m_fMax = d->m_fMax;
                    lignes.push_back(rec);
                }
            }
        }
        std::string texte;
        int drapeau = 0;
        if (std::getline(param, ligne) && Champ(ligne, 997, texte) && Entier(texte, drapeau) && drapeau == 1) {
            std::getline(param, ligne);
            if (std::getline(param, ligne)) {
                size_t p = ligne.find('#');
                sousTitre = p == std::string::npos ? std::string() : SansFin(ligne.substr(p + 1));
            }
        }
    }
    param.close();
    donnees.close();

    ZORVANE_GlobalExternalData* g = ZORVANE_GlobalExternalData::gObj();
    pNewFenParam = new TFenetreParam(fenetrePrincipale, lignes, g->getDataServer()->getToolTitle(), sousTitre);
    pNewFenParam->setTitre(titre, e.type == 1 ? 0 : e.idEcran, "");
    pNewFenParam->setRestitution(1);
    int touche = 0;
    // The window holds the address of a local variable, so it has to be closed by
    // FermerNewFenetreParam before this function returns.
    pNewFenParam->m_pToucheSortie = &touche;
    SourisNormale();
    bSourisAttente = 0;
    pNewFenParam->Create();
    pNewFenParam->ShowWindow(SW_SHOW);
    pNewFenParam->SetFocus();
    if (touche == 0) {
        // F8 (the printout) gives the focus back to the window; the key variable ends the wait.
        rt::win::WaitFor attente;
        attente.label = "parameter replay";
        attente.done = [&touche] { return touche != 0; };
        TFenetreParam* fenetre = pNewFenParam;
        fenetre->WaitKey(
            [fenetre](int k) {
                if (k == static_cast<int>(VK_F8)) fenetre->SetFocus();
                return false;
            },
            attente);
    }
    FermerNewFenetreParam();
    return resultat;
}

bool LireLigneLiee(const std::string& ligne, std::string& identifiant, int& numBd) {
    // For "2 #ABC #7" the first separator leaves "ABC #7" and the second splits it into "ABC" and
    // 7. The number is not checked: without digits strtol gives 0.
    size_t p = ligne.find(" #");
    if (p == std::string::npos) return false;
    std::string reste = SansFin(ligne.substr(p + 2));
    size_t q = reste.find(" #");
    if (q == std::string::npos) return false;
    identifiant = reste.substr(0, q);
    char* fin = nullptr;
    numBd = static_cast<int>(std::strtol(reste.c_str() + q + 2, &fin, 10));
    return true;
}

void BuildMpmPrintDataParamWithOutDB(const TTabParamIHM& params, std::vector<std::string>& valeurs,
                                     std::vector<std::string>& libelles, std::vector<std::string>& unites) {
    const bool rtl = LEXA_GlobalExternalData::gObj()->getBidi() != 0;
    for (const TParamIHM& p : params) {
        // The three vectors are appended to in step, so equal indexes describe the same row as
        // long as the caller passes them with equal sizes.
        valeurs.push_back(p.m_strValeur);
        libelles.push_back(rtl ? ": " + p.m_strLibelle : p.m_strLibelle + " :");
        unites.push_back(p.m_strUnite);
    }
}

bool PrintBufferMPM(TWindow* fenetrePrincipale, int slot, const std::string& dossier) {
    // The slot is the end of both names, slot 3 giving mesupara.mt3 and mesupara.pt3; dossier is
    // joined as it is and must bring its own separator.
    const std::string fichierParam = dossier + "mesupara.mt" + std::to_string(slot);
    const std::string fichierDonnees = dossier + "mesupara.pt" + std::to_string(slot);
    const bool rtl = LEXA_GlobalExternalData::gObj()->getBidi() != 0;
    std::ifstream param;
    EnTete e;
    if (!LireEnTete(fichierParam, param, e) || e.type == 1) return false;
    std::vector<std::string> valeurs, libelles, unites;
    std::string titre;
    if (e.type == 2) {
        TTabParamIHM lignes;
        if (!LireEcranSansLienBase(param, lignes, e.n, titre)) return false;
        BuildMpmPrintDataParamWithOutDB(lignes, valeurs, libelles, unites);
    } else {
        std::vector<std::pair<std::string, int>> stockes;
        std::string ligne;
        for (int k = 0; k < e.n && std::getline(param, ligne); ++k) {
            std::string identifiant;
            int numBd = 0;
            // An unreadable row keeps its place with an empty identifier, so that index k still
            // points to its own data line.
            if (!LireLigneLiee(ligne, identifiant, numBd)) identifiant.clear();
            stockes.emplace_back(identifiant, numBd);
        }
        param.close();
        std::ifstream donnees;
    rt::OpenForReading(donnees, fichierDonnees);
        std::vector<std::string> lues;
        for (size_t k = 0; k < stockes.size(); ++k) {
            std::string valeur;
            // A data file that could not be opened gives empty values here, and the labels are
            // printed all the same.
            LireValeurEcranStocke(donnees, valeur);
            lues.push_back(TParamIHM::ConvertirCRLF(1, valeur));
        }
        C_BdScreen ecran;
        if (!ecran.Init(e.idEcran)) return false;
        titre = Traduire(ecran.GetTitle());
        C_BdParam table;
        std::vector<std::string> identifiants;
        if (!table.InitEcran(e.idEcran, identifiants)) return false;
        for (size_t k = 0; k < stockes.size(); ++k) {
            const FDB_PARAM* d = table.GetInfoParam(stockes[k].first, stockes[k].second);
            // A parameter without a description is dropped from the three vectors at once, which
            // the print loop needs to index them together.
            if (!d) continue;
            valeurs.push_back(lues[k]);
            const std::string libelle = Traduire(d->m_strLibelle);
            libelles.push_back(rtl ? ": " + libelle : libelle + " :");
            unites.push_back(Traduire(d->m_strUnite));
        }
    }
    CSetPrintElement ensemble(&FontManager::GetPrinterNormal());
    CPrintElement elementTitre(titre, &FontManager::GetPrinterBig());
    elementTitre.SetTexteFormatFlag(512);
    ensemble.Add(elementTitre);
    ensemble.AddInfosVehicule();
    for (size_t k = 0; k < valeurs.size(); ++k) {
        std::string valeur = valeurs[k];
        // An empty unit adds no space; otherwise 12 and V give "12 V", or "V 12" from right to
        // left.
        if (!unites[k].empty()) valeur = rtl ? unites[k] + " " + valeur : valeur + " " + unites[k];
        CPrintElement libelle(libelles[k]);
        libelle.SetTexteFormatFlag(1024);
        CPrintElement element(valeur);
        element.SetTexteFormatFlag(2048);
        // From right to left the pair is added in reverse order, value first.
        if (!rtl) ensemble.Add(libelle);
        ensemble.Add(element);
        if (rtl) ensemble.Add(libelle);
    }
    Print(fenetrePrincipale, ensemble, "", "");
    return true;
}
