// The compatibility management of the real manager (request 56): the identity and the software
// description of every ECU family that the remote services ask about, one entry per family.
#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "com/ComDllHandler.h"
#include "download/CAutomateTchgtCalcRefonte_phase1.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "managers/COM_Manager_REEL.h"
#include "managers/RefCalc.h"
#include "runtime/debug.h"
#include "runtime/text.h"

#include <array>
#include <vector>

namespace {

// Answers one card with the state, references and software description of the requested ECU
// families. The families found on the vehicle form the list L, and two passes fill working lists
// indexed like it: the first reads each family's references, the second opens its "TELE_"
// counterpart and reads the software description. The first failure clears l_bBon, which stops the
// remaining work. The answer is then built in the order of the request, with codes alone after a
// failure, or with codes and full columns on success.
DebugStream& Trace() { return DebugStream::acqFlux("COM_Manager"); }

std::string TitreOutil() { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle(); }

// Per-family codes of the answer: identified, in error, or not on the vehicle.
constexpr int16_t kIdentifie = 0;
constexpr int16_t kErreur = 2;
constexpr int16_t kAbsente = 3;
// The index order of l_tLogiciel, which must match the answer columns that follow FOURNISSEUR.
constexpr int kNbLogiciel = 5; // supplier, system, application, version, edition

// The index of a requested family in the vehicle's list (compared without regard to case), -1
// when the vehicle does not have it.
int IndexFamille(const std::vector<std::string>& p_tFamilles, const std::string& p_sFamille) {
    // The first match wins if a name appears twice.
    for (size_t k = 0; k < p_tFamilles.size(); ++k)
        if (rt::EqualNoCase(p_tFamilles[k], p_sFamille)) return static_cast<int>(k);
    return -1;
}

} // namespace

void COM_Manager_REEL::runLancerGestComp(List_IdCard* p_pListe) {
    DEBUG_SCOPE("COM_Manager_REEL::runLancerGestComp");
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_LANCER_GEST_COMP, false);
    if (!l_pCard) return;
    auto l_pStatus = std::make_unique<StatusGestionComp>();
    auto* l_pParam = dynamic_cast<ParamGestionComp*>(l_pCard->request);
    if (!l_pParam) {
        l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
        Repondre(l_pCard, std::move(l_pStatus));
        return;
    }
    // A negative count becomes 0. The answer loops run to n, not to the size of the requested
    // list, which may be shorter.
    const int n = std::max(l_pParam->m_iNbFamilles, 0);
    bool l_bBon = true;
    bool l_bEchecBMF = false;

    // Working lists, indexed like the vehicle's families L.
    std::vector<std::string> L;
    // Each pass adds one entry per family it reaches, the failing one included, so index j means
    // the same family in every list. After a failure the lists can be shorter than L.
    std::vector<std::string> l_tRefHard, l_tRefSoft, l_tNom;
    std::vector<int16_t> l_tEtat;
    std::array<std::vector<std::string>, kNbLogiciel> l_tLogiciel;

    // Kept apart from l_bBon, because the session must be released even when a later step fails.
    const int l_bVCI = PrendreSessionVCI();
    if (!l_bVCI) l_bBon = false;
    if (l_bVCI && !EtablirSessionVehicule(l_pParam->m_Car, l_pParam->m_b16Voies, 0)) l_bBon = false;
    if (l_bBon) {
        std::string l_sFamilles, l_sCodeDiag;
        GetFamillesTestGlobal(vehicule_courant_.NameOf, vehicule_courant_.SerialNumber, l_pParam->m_b16Voies,
                              l_sFamilles, l_sCodeDiag, 1);
        ListString l_Trouvees;
        int l_bBMF = 0;
        // Keeps the vehicle's families that match the request, and reports through l_bBMF whether
        // the body controller was among them.
        ExtractGCFamily(l_sFamilles, l_pParam->familles, n, l_Trouvees, l_bBMF);
        for (int i = 0; i < l_Trouvees.GetItemsInContainer(); ++i)
            if (l_Trouvees[i]) L.push_back(*l_Trouvees[i]);

        // A vehicle whose list does not name its body controller must still answer on "BMF".
        if (!l_bBMF) {
            TypeOfCalculo l_BMF;
            l_BMF.Familly = "BMF";
            l_BMF.AccurateType.clear();
            int l_bChange = 0;
            if (!EtablirSessionCalculo(l_BMF, l_bChange, 0)) {
                Trace() << "runLancerGestComp: session BMF impossible\n";
                l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
                l_bBon = false;
                l_bEchecBMF = true;
                // Puts "BMF" first in the request's own list, in step with the error code that the
                // answer places first for this failure.
                if (l_pParam->familles.empty())
                    l_pParam->familles.push_back("BMF");
                else
                    l_pParam->familles[0] = "BMF";
            }
        }

        // The identification of each family.
        for (size_t j = 0; j < L.size() && l_bBon; ++j) {
            std::string l_sRefHard, l_sRefSoft, l_sNom;
            int16_t l_iEtat = kIdentifie;
            TypeOfCalculo l_Calculo;
            l_Calculo.Familly = L[j];
            int l_bChange = 0;
            if (EtablirSessionCalculo(l_Calculo, l_bChange, 0)) {
                CUtilRefCalc l_Calc(NomInterne);
                // A return of 0 means the references could not be read; the loop then ends after
                // this family is recorded.
                if (CAutomateRefCalc::GetRef_GdC(l_Calc, handle_calculo_, l_sRefHard, l_sRefSoft, l_sNom) == 0) {
                    l_iEtat = kErreur;
                    l_bBon = false;
                }
            } else {
                l_iEtat = kErreur;
                l_bBon = false;
            }
            // Stored on failure too, so the error lands at the right index. If the second of three
            // families fails, l_tEtat holds 0 and 2, and the third has no entry.
            l_tRefHard.push_back(l_sRefHard);
            l_tRefSoft.push_back(l_sRefSoft);
            l_tEtat.push_back(l_iEtat);
            l_tNom.push_back(l_sNom);
            if (l_iEtat == kErreur) l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
            SourisAttente();
        }

        if (l_bBon) {
            // A fresh vehicle session for the software reading.
            TypeOfCar l_Vehicule = vehicule_courant_;
            if (!EtablirSessionVehicule(l_Vehicule, 1, 1)) {
                l_bBon = false;
                // The first pass was complete here, so a filled l_tEtat also means that L[0]
                // exists.
                if (!l_tEtat.empty()) {
                    if (l_pParam->familles.empty())
                        l_pParam->familles.push_back("VEHICULE");
                    else
                        l_pParam->familles[0] = "VEHICULE";
                    // Renamed in both lists, so that the lookup of the first requested name finds
                    // index 0 and its error code.
                    L[0] = "VEHICULE";
                    l_tEtat[0] = kErreur;
                }
            }
        } else {
            // Closes the ECU session.
            TypeOfCalculo l_Aucun;
            l_Aucun.Familly.clear();
            l_Aucun.AccurateType.clear();
            int l_bChange = 0;
            EtablirSessionCalculo(l_Aucun, l_bChange, 0);
        }

        // The software description of each downloadable family.
        for (size_t j = 0; j < L.size() && l_bBon; ++j) {
            const std::string l_sFamilleTele = "TELE_" + L[j];
            // This marker means there is no software to read: the five fields get "-1", no session
            // is opened, and the family keeps its identified state.
            if (l_tRefSoft[j] == "$RS$ABSENT") {
                for (auto& l_Liste : l_tLogiciel)
                    l_Liste.push_back("-1");
                continue;
            }
            int16_t l_iEtat = kIdentifie;
            bool l_bAjoute = false;
            TypeOfCalculo l_Calculo;
            l_Calculo.Familly = l_sFamilleTele;
            // The exact ECU name found by the first pass selects the ECU for the download family.
            l_Calculo.AccurateType = l_tNom[j];
            int l_bChange = 0;
            if (!EtablirSessionCalculo(l_Calculo, l_bChange, 0)) {
                l_iEtat = kErreur;
            } else {
                // The flash zone must be read without error before the description is asked for.
                // The unique_ptr frees the returned status.
                std::unique_ptr<Status> l_pZone(Execute_Fonction_Com(handle_calculo_, l_sFamilleTele, "LECTUREZIFLASH",
                                                                     IdCard::_STRINGS, nullptr, 0));
                std::unique_ptr<StatusCalcGetInfo> l_pInfo;
                if (!l_pZone || l_pZone->status_1 != Status::_NO_ERROR) {
                    l_iEtat = kErreur;
                } else {
                    l_pInfo = RecupererInfosCalc();
                    // A description that cannot be read fails the family as the flash zone does.
                    if (l_pInfo->status_1 != Status::_NO_ERROR) l_iEtat = kErreur;
                }
                // Reaching this with kIdentifie guarantees that l_pInfo was set.
                if (l_iEtat == kIdentifie) {
                    CCalcData& l_Data = l_pInfo->calc_data;
                    l_tLogiciel[0].push_back(l_Data.getFournisseur());
                    l_tLogiciel[1].push_back(l_Data.getSysteme());
                    l_tLogiciel[2].push_back(l_Data.getApplication());
                    l_tLogiciel[3].push_back(l_Data.getVersion());
                    l_tLogiciel[4].push_back(l_Data.getEdition());
                    // Records that this family already has its five values, in case phase 1 fails
                    // afterwards.
                    l_bAjoute = true;
                    l_tEtat[j] = kIdentifie;
                    // Phase 1 runs for the body controller only, once its description is stored;
                    // the name, the family and the downloadability are set in l_Data before the
                    // call.
                    if (L[j] == "BMF") {
                        l_Data.setNom(l_tNom[j]);
                        l_Data.setNomFamille(L[j]);
                        l_Data.SetCalcGdC(1);
                        TelechargeabiliteCalc(l_Data, l_tNom[j]);
                        CAutomateTchgtCalcRefonte_phase1 l_Phase1(TitreOutil(), "");
                        if (l_Phase1.execute(handle_calculo_, l_Data) != 1) {
                            l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
                            // Lets the reader of the answer tell this failure from a session or
                            // reading error.
                            l_pStatus->etat = StatusGestionComp::ECHEC_PHASE1;
                            l_iEtat = kErreur;
                        }
                    }
                }
            }
            if (l_iEtat == kErreur) {
                l_bBon = false;
                // Blank values are added only if nothing was stored; a second entry would shift
                // the following families by one.
                if (!l_bAjoute)
                    for (auto& l_Liste : l_tLogiciel)
                        l_Liste.push_back("");
                // Overrides the identified state, which may have been set just above before phase
                // 1 failed.
                l_tEtat[j] = kErreur;
            }
            SourisAttente();
        }
    }
    // Released whether the work succeeded or not, but only if it was taken.
    if (l_bVCI) LibererSessionVCI(1);

    // Gives an empty name past the end of the requested list, which then normally counts as a
    // family the vehicle lacks.
    auto Demandee = [&](int i) {
        return static_cast<size_t>(i) < l_pParam->familles.size() ? l_pParam->familles[static_cast<size_t>(i)]
                                                                   : std::string();
    };
    const bool l_bMultiplePermis = l_pParam->m_bSTCErrorCode != "S:MSD852";
    if (!l_bBon) {
        l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
        // The failed "BMF" session answers in the first place.
        if (l_bEchecBMF) l_pStatus->codes.push_back(kErreur);
        // Starts at 1 after a "BMF" failure, since its code already fills place 0: with n = 3, one
        // code is in place and two are added.
        for (int i = l_bEchecBMF ? 1 : 0; i < n; ++i) {
            const int k = IndexFamille(L, Demandee(i));
            // For k = -1 this wraps to a huge index, so k is tested before u is used.
            const size_t u = static_cast<size_t>(k);
            // A family that no pass reached has no working status: it is in error too.
            l_pStatus->codes.push_back(k < 0 ? kAbsente : u < l_tEtat.size() ? l_tEtat[u] : kErreur);
        }
        // After a failure the number of families found plays no part, unlike in the success case.
        l_pStatus->multiple = l_bMultiplePermis ? 1 : 0;
    } else {
        // Each requested family adds one value to every column and one code, so a row has the same
        // index everywhere.
        auto& c = l_pStatus->colonnes;
        for (int i = 0; i < n; ++i) {
            const int k = IndexFamille(L, Demandee(i));
            // An absent family still gets blank cells, or the rows after it would no longer line
            // up with their codes.
            if (k < 0) {
                for (auto& l_Colonne : c)
                    l_Colonne.push_back("");
                l_pStatus->codes.push_back(kAbsente);
                continue;
            }
            const size_t u = static_cast<size_t>(k);
            // Both passes were complete on this path, so u is valid in each working list.
            for (int s = 0; s < kNbLogiciel; ++s)
                c[static_cast<size_t>(StatusGestionComp::FOURNISSEUR + s)].push_back(l_tLogiciel[static_cast<size_t>(s)][u]);
            c[StatusGestionComp::REF_HARD].push_back(l_tRefHard[u]);
            c[StatusGestionComp::REF_SOFT].push_back(l_tRefSoft[u]);
            c[StatusGestionComp::NOM_CALCULO].push_back(l_tNom[u]);
            l_pStatus->codes.push_back(l_tEtat[u]);
        }
        // On success, several ECUs are allowed only when the vehicle has more than one of the
        // families and the error code permits it.
        l_pStatus->multiple = l_bMultiplePermis && L.size() > 1 ? 1 : 0;
    }
    Repondre(l_pCard, std::move(l_pStatus));
}
