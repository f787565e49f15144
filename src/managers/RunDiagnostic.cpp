// The diagnosis run-methods of the real manager (identification zones, faults, clearing,
// parameters, associated variables, closing of the sessions), the steps that every run-method
// of the real manager shares and the questions they ask of the open ECU session.
#include "base/StringVector.h"
#include "cards/Answers.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "com/CCOMBoardSession.h"
#include "com/ComDllHandler.h"
#include "db/MPMEcran.h"
#include "db/engine_db_faults.h"
#include "db/fault_filter.h"
#include "forms/dialogs.h"
#include "managers/COM_Manager_REEL.h"
#include "managers/RecupDefauts.h"
#include "measure/PreparationMPM.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "win/winuser.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

DebugStream& Trace() { return DebugStream::acqFlux("COM_Manager"); }

// Information items of an ECU session.
constexpr T_COM_CalcInfo kInfoFonction = 3; // whether a named function (or "JDD") is there
constexpr T_COM_CalcInfo kInfoECUID = 7;    // the ECU identifier, little-endian, and one more byte

template <class P> P* Requete(IdCard* p_pCard) { return dynamic_cast<P*>(p_pCard->request); }

template <class S> std::unique_ptr<Status> Echec() {
    auto l_pStatus = std::make_unique<S>();
    l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
    return l_pStatus;
}

// A request of an unexpected class still gets an answer, so that the engine goes on.
void RepondreRequeteInattendue(IdCard* p_pCard) {
    Trace().Format("COM_Manager_REEL: requete de classe inattendue, code %d\n",
                   p_pCard->request ? p_pCard->request->code : -1);
    COM_Manager_REEL::Repondre(p_pCard, Echec<Status>());
}

// The first card of the code addressed to the manager (null when there is none) and its request
// as class P; a request of another class is answered as unexpected and gives no request.
template <class P>
P* PrendreRequete(COM_Manager_REEL& p_Manager, List_IdCard* p_pListe, int p_iCode, IdCard*& p_pCard) {
    p_pCard = p_Manager.PrendreCarte(p_pListe, p_iCode, true);
    if (!p_pCard) return nullptr;
    P* l_pParam = Requete<P>(p_pCard);
    if (!l_pParam) RepondreRequeteInattendue(p_pCard);
    return l_pParam;
}

// Starts an information query on the ECU session, waits for it and fetches its result: true and
// the result bytes (as many as the library announced), false when any step failed.
bool LireInfoCalculo(int32_t p_hCalculo, T_COM_CalcInfo p_iItem, const char* p_sTexte,
                     std::vector<unsigned char>& p_Resultat) {
    p_Resultat.clear();
    int32_t l_hInfo = g_ComDllHandler.CalcGetInfo(p_hCalculo, p_iItem, p_sTexte, -1);
    T_CMStats l_Stats;
    int l_iTaille = 0;
    if (Attendre_Statut_Com(l_hInfo, l_Stats, &l_iTaille) == 0) return false;
    if (l_iTaille < 0) l_iTaille = 0;
    p_Resultat.assign(static_cast<size_t>(l_iTaille) + 1, 0);
    if (g_ComDllHandler.GetResult(l_hInfo, p_Resultat.data(), l_iTaille) == 0) return false;
    p_Resultat.resize(static_cast<size_t>(l_iTaille));
    return true;
}

// The four-character answer of a presence query, '0' where nothing was answered.
std::string LirePresence(int32_t p_hCalculo, const char* p_sNom) {
    char l_Buffer[5] = {'0', '0', '0', '0', '\0'};
    int32_t l_hInfo = g_ComDllHandler.CalcGetInfo(p_hCalculo, kInfoFonction, p_sNom, -1);
    T_CMStats l_Stats;
    if (Attendre_Statut_Com(l_hInfo, l_Stats, nullptr) != 0) g_ComDllHandler.GetResult(l_hInfo, l_Buffer, 4);
    l_Buffer[4] = '\0';
    return std::string(l_Buffer);
}

// The centralised families of the setup ("SystCentralises="), case counting.
void FamillesCentralisees(StringVector& p_Liste) {
    std::string l_sValeur;
    LoadSetupVar("SystCentralises=", "BECB, ECOLE", l_sValeur);
    size_t l_iDebut = l_sValeur.find_first_not_of('\\');
    size_t l_iFin = l_sValeur.find_last_not_of('\\');
    l_sValeur = l_iDebut == std::string::npos ? std::string() : l_sValeur.substr(l_iDebut, l_iFin - l_iDebut + 1);
    p_Liste.SetCaseSensitive(1);
    SplitString(l_sValeur, p_Liste, ',', 1);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The common shape

IdCard* COM_Manager_REEL::PrendreCarte(List_IdCard* p_pListe, int p_iCode, bool p_bTestDestinataire) {
    if (!p_pListe) return nullptr;
    IdCard* l_pCard = p_pListe->Get_Card(p_iCode);
    if (!l_pCard) return nullptr;
    if (p_bTestDestinataire && l_pCard->addressee != IdCard::COMMUNICATION) return nullptr;
    SourisAttente();
    return l_pCard;
}

int COM_Manager_REEL::PrendreSessionVCI() { return board_session_->EtablirSessionVCI(__FILE__, __LINE__, 1) ? 1 : 0; }

void COM_Manager_REEL::LibererSessionVCI(int p_bPrise) {
    // Only the reference this run-method took is given back: another holder keeps its own.
    if (p_bPrise) board_session_->FermerSessionVCI();
}

int COM_Manager_REEL::OuvrirSessions(const TypeOfCar& p_Vehicule, int p_b16Voies, const TypeOfCalculo& p_Calculo,
                                     int& p_bChange) {
    p_bChange = 0;
    if (!EtablirSessionVehicule(p_Vehicule, p_b16Voies, 0)) return 0;
    return EtablirSessionCalculo(p_Calculo, p_bChange, 0);
}

void COM_Manager_REEL::Repondre(IdCard* p_pCard, std::unique_ptr<Status> p_pReponse) {
    if (p_pCard) p_pCard->answer = std::move(p_pReponse);
    SourisNormale();
}

std::string COM_Manager_REEL::ParametreMoteur(const std::string& p_sMoteur) {
    return p_sMoteur.size() == 3 ? "$M$" + p_sMoteur : std::string("$M$000");
}

int COM_Manager_REEL::LectureZIComplementaire(int p_bChange, const std::string& p_sFamille,
                                              std::unique_ptr<SetOfCalculo>* p_pCalculos) {
    if (p_pCalculos) p_pCalculos->reset();
    if (p_bChange != 1) return 1;
    std::unique_ptr<Status> l_pZone(
        Execute_Fonction_Com(handle_calculo_, p_sFamille, "LECTUREZI", IdCard::_LISTE, nullptr, 0));
    if (!l_pZone) {
        Trace() << "Lecture ZI complementaire KO\n";
        return 0;
    }
    if (p_pCalculos) {
        if (const auto* l_pListe = dynamic_cast<const StatusListe*>(l_pZone.get()))
            *p_pCalculos = std::make_unique<SetOfCalculo>(l_pListe->calculos);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Questions asked of the open ECU session

int COM_Manager_REEL::isJDDPresent() {
    if (etat_jdd_ == 2) {
        std::string l_sReponse = LirePresence(handle_calculo_, "JDD");
        etat_jdd_ = !l_sReponse.empty() && l_sReponse[0] == '1' ? 0 : 1;
        Trace().Format("isJDDPresent: '%s' => etat_jdd_ %d\n", l_sReponse.c_str(), etat_jdd_);
    }
    return etat_jdd_ == 0 ? 1 : 0;
}

int COM_Manager_REEL::isFonctionDisponible(const std::string& p_sNom) {
    std::string l_sReponse = LirePresence(handle_calculo_, p_sNom.c_str());
    bool l_bPresente = !l_sReponse.empty() && l_sReponse[0] != '0';
    if (p_sNom == "JDD" && etat_jdd_ == 2) etat_jdd_ = l_bPresente ? 0 : 1;
    Trace().Format("isFonctionDisponible(%s): '%s'\n", p_sNom.c_str(), l_sReponse.c_str());
    return l_bPresente ? 1 : 0;
}

int COM_Manager_REEL::isCalculoSatellite(const std::string& p_sNomInterne, const std::string& p_sFamille) {
    StringVector l_Familles;
    FamillesCentralisees(l_Familles);
    if (!l_Familles.HasMember(p_sFamille)) return 0;
    BdD_SatelliteECU l_BdD;
    int l_bSatellite = 0;
    if (l_BdD.open("")) {
        l_BdD.isSatelliteEcu(p_sNomInterne, p_sFamille, l_bSatellite);
        l_BdD.close();
    }
    return l_bSatellite != 0 ? 1 : 0;
}

int COM_Manager_REEL::RecupererECUID() {
    std::vector<unsigned char> l_Resultat;
    if (!LireInfoCalculo(handle_calculo_, kInfoECUID, nullptr, l_Resultat)) return 0;
    // All bytes but the last, least significant first, at most 32 bits.
    size_t l_iNb = l_Resultat.empty() ? 0 : std::min<size_t>(l_Resultat.size() - 1, 4);
    uint32_t l_iId = 0;
    for (size_t i = 0; i < l_iNb; ++i)
        l_iId |= static_cast<uint32_t>(l_Resultat[i]) << (8 * i);
    Trace().Format("RecupererECUID: %u\n", l_iId);
    return static_cast<int>(l_iId);
}

int COM_Manager_REEL::DeterminerTypeLectDef(const std::string& p_sNomInterne, const std::string& p_sFamille) {
    int l_iType = 2;
    StringVector l_Familles;
    FamillesCentralisees(l_Familles);
    if (p_sFamille == "BMF") {
        FiltrageDefauts l_Filtre;
        l_Filtre.Initialiser(p_sFamille, p_sNomInterne);
        std::vector<std::string> l_Liste;
        for (int i = 0; i < l_Familles.Count(); ++i)
            l_Liste.push_back(l_Familles[i]);
        if (l_Filtre.EstSystemHote(l_Liste) == 1) l_iType = 0;
    } else if (l_Familles.HasMember(p_sFamille)) {
        BdD_SatelliteECU l_BdD;
        int l_bSatellite = 0;
        if (l_BdD.open("")) {
            l_BdD.isSatelliteEcu(p_sNomInterne, p_sFamille, l_bSatellite);
            l_BdD.close();
        }
        if (l_bSatellite != 0) l_iType = 1;
    }
    Trace().Format("DeterminerTypeLectDef(%s, %s) = %d\n", p_sNomInterne.c_str(), p_sFamille.c_str(), l_iType);
    return l_iType;
}

// ---------------------------------------------------------------------------------------------
// The run-methods

void COM_Manager_REEL::runLectureZI(List_IdCard* p_pListe) {
    IdCard* l_pCard = nullptr;
    auto* l_pParam = PrendreRequete<ParamLectureZi>(*this, p_pListe, IdCard::_LECTUREZI, l_pCard);
    if (!l_pParam) return;
    std::unique_ptr<Status> l_pReponse;
    SousSessionVCI([&] {
        // The session is then opened on the family alone; the engine sees the change.
        if (l_pParam->m_Calculo.AccurateType == "RECO_V4") l_pParam->m_Calculo.AccurateType = TypeOfCalculo::UNDEFINED;
        int l_bChange = 0;
        if (OuvrirSessions(l_pParam->m_Car, l_pParam->m_b16Voies, l_pParam->m_Calculo, l_bChange))
            l_pReponse.reset(Execute_Fonction_Com(handle_calculo_, l_pParam->m_Calculo.Familly, "LECTUREZI",
                                                  l_pParam->answer_type, nullptr, 0));
    });
    Repondre(l_pCard, l_pReponse ? std::move(l_pReponse) : Echec<StatusListe>());
}

void COM_Manager_REEL::runLectureZIFlash(List_IdCard* p_pListe) {
    IdCard* l_pCard = nullptr;
    auto* l_pParam = PrendreRequete<ParamLectureZiFlash>(*this, p_pListe, IdCard::_LECTUREZIFLASH, l_pCard);
    if (!l_pParam) return;
    std::unique_ptr<Status> l_pReponse;
    SousSessionVCI([&] {
        int l_bChange = 0;
        if (OuvrirSessions(l_pParam->m_Car, l_pParam->m_b16Voies, l_pParam->m_Calculo, l_bChange))
            l_pReponse.reset(Execute_Fonction_Com(handle_calculo_, l_pParam->m_Calculo.Familly, "LECTUREZIFLASH",
                                                  l_pParam->answer_type, nullptr, 0));
    });
    if (!l_pReponse) {
        auto l_pEchec = std::make_unique<StatusStrings>();
        l_pEchec->status_1 = l_pEchec->status_2 = Status::_MISFUNCTION;
        l_pEchec->strings.Add("ERREUR");
        l_pReponse = std::move(l_pEchec);
    }
    Repondre(l_pCard, std::move(l_pReponse));
}

void COM_Manager_REEL::runLectureDef(List_IdCard* p_pListe) {
    IdCard* l_pCard = nullptr;
    auto* l_pParam = PrendreRequete<ParamLectureDef>(*this, p_pListe, IdCard::_LECTUREDEF, l_pCard);
    if (!l_pParam) return;
    std::unique_ptr<StatusDoubleListe> l_pReponse;
    SousSessionVCI([&] {
        if (!EtablirSessionVehicule(l_pParam->m_Car, l_pParam->m_b16Voies, 0)) return;
        TypeOfCalculo l_Calculo;
        int l_iIdCentral = 0;
        int l_bChange = 0;
        const int l_bSatellite = isCalculoSatellite(l_pParam->m_Car.m_sInternalName, l_pParam->m_Calculo.Familly);
        if (l_bSatellite) {
            // A satellite's faults are read through its central system, filtered by its identifier.
            if (EtablirSessionCalculo(l_pParam->m_Calculo, l_bChange, 0)) l_iIdCentral = RecupererECUID();
            l_Calculo.Familly = "BMF";
        } else {
            l_Calculo = l_pParam->m_Calculo;
        }
        if (EtablirSessionCalculo(l_Calculo, l_bChange, 0)) {
            CDirecteur_RecupDef l_Directeur(l_pParam->reading_mode);
            CAutomateRecupererDefautsDeLaCOM* l_pAutomate = l_Directeur.getAutomate();
            if (l_pAutomate) {
                l_pReponse.reset(l_pAutomate->execute(handle_calculo_, l_iIdCentral, l_pParam->m_Car.m_sInternalName,
                                                      l_pParam->m_Calculo.Familly, l_pParam->m_Calculo.AccurateType,
                                                      l_pParam->m_Calculo.TypeMoteur));
                delete l_pAutomate;
            }
            if (l_pReponse) l_pReponse->m_jdd_present = isJDDPresent() == 1 && !l_bSatellite ? 1 : 0;
        }
    });
    if (l_pReponse)
        Repondre(l_pCard, std::move(l_pReponse));
    else
        Repondre(l_pCard, Echec<StatusListe>());
}

void COM_Manager_REEL::runEffDef(List_IdCard* p_pListe) {
    IdCard* l_pCard = nullptr;
    auto* l_pParam = PrendreRequete<ParamEffDef>(*this, p_pListe, IdCard::_EFFDEF, l_pCard);
    if (!l_pParam) return;
    std::unique_ptr<Status> l_pReponse;
    // The clearing's wait offers no key, the opening of its sessions included.
    const PreparationEcriture l_Preparation;
    SousSessionVCI([&] {
        int l_bChange = 0;
        if (!OuvrirSessions(l_pParam->m_Car, l_pParam->m_b16Voies, l_pParam->m_Calculo, l_bChange)) return;
        int l_iPhase = 0;
        BdD_JDD l_BdD;
        if (l_BdD.open("")) {
            l_iPhase = l_BdD.getJDDPhase(NomInterne);
            l_BdD.close();
        }
        // A journal-keeping ECU of a vehicle of the first layout is cleared only once its journal
        // was read in this ECU session.
        if (l_iPhase != 0 && isJDDPresent() == 1 && jdd_lu_ == 0) {
            Trace() << "runEffDef: journal non lu, effacement refuse\n";
            auto l_pRefus = std::make_unique<StatusStatus>();
            l_pRefus->value = 0;
            l_pRefus->refused = 1;
            l_pReponse = std::move(l_pRefus);
        } else {
            const EcritureVehicule l_Ecriture("EFFDEF");
            if (l_Ecriture.Permise())
                l_pReponse.reset(Execute_Fonction_Com(handle_calculo_, l_pParam->m_Calculo.Familly, "EFFDEF",
                                                      l_pParam->answer_type, nullptr, 0));
        }
    });
    Repondre(l_pCard, l_pReponse ? std::move(l_pReponse) : Echec<StatusStatus>());
}

void COM_Manager_REEL::runLectPar(List_IdCard* p_pListe) {
    IdCard* l_pCard = nullptr;
    auto* l_pParam = PrendreRequete<ParamLectureParam>(*this, p_pListe, IdCard::_LECTPAR, l_pCard);
    if (!l_pParam) return;
    const std::string l_sMoteur = ParametreMoteur(l_pParam->moteur);
    const std::string& l_sFamille = l_pParam->m_Calculo.Familly;
    std::unique_ptr<Status> l_pReponse;
    std::unique_ptr<SetOfCalculo> l_pCalculos;
    SousSessionVCI([&] {
        int l_bChange = 0;
        if (!OuvrirSessions(l_pParam->m_Car, l_pParam->m_b16Voies, l_pParam->m_Calculo, l_bChange) ||
            !LectureZIComplementaire(l_bChange, l_sFamille, &l_pCalculos))
            return;
        const std::string l_sNom = l_pParam->param.text;
        const std::string l_sCalculo = calculo_courant_.AccurateType;
        if (l_sNom.compare(0, 15, "MESUREPARAMETRE") == 0 || l_sNom.compare(0, 14, "IDENTIFICATION") == 0) {
            MPMEcran l_Ecran(-1);
            int l_iPrep = PreparerMPM(l_sNom, handle_calculo_, NomInterne, l_sCalculo, l_sFamille, l_Ecran);
            if (l_iPrep == MPM_CR_ID_SCREEN_NOT_FOUND) {
                l_pReponse.reset(Execute_Fonction_Com(handle_calculo_, l_sFamille, l_sNom.c_str(),
                                                      l_pParam->answer_type, l_sMoteur.data(),
                                                      static_cast<int>(l_sMoteur.size())));
                if (auto* l_pFloat = dynamic_cast<StatusFloat*>(l_pReponse.get());
                    l_pFloat && l_pParam->answer_type == IdCard::_FLOAT)
                    l_pFloat->sans_afficher_valeur = 1;
            } else {
                delete Execute_Fonction_Com(handle_calculo_, l_sFamille, "SAUVETMOTEUR", 0, l_sMoteur.data(),
                                            static_cast<int>(l_sMoteur.size()));
                int l_iTouche = 0;
                int l_iRes = OuvrirNewFenetreParam(l_sNom, &l_iTouche, handle_calculo_, NomInterne, l_sCalculo,
                                                   l_sFamille, l_Ecran);
                auto l_pFloat = std::make_unique<StatusFloat>();
                if (l_iTouche == static_cast<int>(VK_F1)) l_pFloat->SetHitKey(Key(Key::_NEXT));
                if (l_iTouche == static_cast<int>(VK_F7)) l_pFloat->SetHitKey(Key(Key::_RESTART));
                l_pFloat->sans_afficher_valeur = 1;
                if (l_iRes == 0) l_pFloat->status_1 = l_pFloat->status_2 = Status::_MISFUNCTION;
                l_pReponse = std::move(l_pFloat);
                ResetMPM();
            }
        } else {
            // Nothing starts once the program is ending, a stop that came while the sessions opened
            // included. Only a write into the ECU (a download, a coding, a learning ...) holds the
            // end until it is done; a read is left at once by a stop.
            std::optional<EcritureVehicule> l_Ecriture;
            if (l_pParam->operation_type == ParamLectureParam::eTypeLectParam_TlchLocal || EstEcritureVehicule(l_sNom))
                l_Ecriture.emplace(l_sNom.c_str());
            if (l_Ecriture ? l_Ecriture->Permise() : LecturePermise(l_sNom.c_str()))
                l_pReponse.reset(Execute_Fonction_Com(handle_calculo_, l_sFamille, l_sNom.c_str(),
                                                      l_pParam->answer_type, l_sMoteur.data(),
                                                      static_cast<int>(l_sMoteur.size())));
            if (l_sNom.compare(0, 14, "TELECHARGEMENT") == 0) {
                // A download function may leave another folder current: the installation root
                // is made current again.
                std::error_code l_Err;
                std::filesystem::current_path(rt::InstallRoot(), l_Err);
            }
        }
        // The ECUs just identified go to the engine with a parameter read successfully.
        if (l_pCalculos) {
            auto* l_pFloat = dynamic_cast<StatusFloat*>(l_pReponse.get());
            if (l_pFloat && l_pFloat->status_1 == Status::_NO_ERROR) {
                l_pFloat->calculos.reset(l_pCalculos.release());
                l_pFloat->calculo_name = calculo_courant_.AccurateType;
                // F7 that left the live parameters still goes back to the start.
                if (l_pFloat->GetHitKey().code != Key::_RESTART) l_pFloat->SetHitKey(Key(Key::_VALID));
            }
        }
    });
    Repondre(l_pCard, l_pReponse ? std::move(l_pReponse) : Echec<StatusFloat>());
}

void COM_Manager_REEL::runVariableAssociee(List_IdCard* p_pListe) {
    IdCard* l_pCard = nullptr;
    auto* l_pParam = PrendreRequete<ParamVariableAssociee>(*this, p_pListe, IdCard::_VARIABLE_ASSOCIEE, l_pCard);
    if (!l_pParam) return;
    std::unique_ptr<Status> l_pReponse;
    SousSessionVCI([&] { l_pReponse.reset(Lire_Variables_Associees(l_pParam->index_defaut)); });
    Repondre(l_pCard, l_pReponse ? std::move(l_pReponse) : Echec<StatusVariableAssociee>());
}

void COM_Manager_REEL::runChgtVehicule(List_IdCard* p_pListe) {
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_CHGT_VEHICULE, false);
    if (!l_pCard) return;
    NomInterne.clear();
    auto l_pReponse = std::make_unique<StatusStatus>();
    // What the last vehicle's roads left open is closed here, the interface session last: also an
    // ECU session that a road opened without a vehicle session (the gearbox journal's), which the
    // reuse of an unchanged (default) vehicle would keep. The interface session's close, made as
    // the request's reference goes, shares the closes' bound.
    const FermeturesGroupees l_Groupe;
    SousSessionVCI([&] { l_pReponse->value = FermerSessions() != 0 ? 1 : 0; });
    Repondre(l_pCard, std::move(l_pReponse));
}

void COM_Manager_REEL::runFermerCalculo(List_IdCard* p_pListe) {
    IdCard* l_pCard = PrendreCarte(p_pListe, IdCard::_FERMER_CALCULO, false);
    if (!l_pCard) return;
    auto l_pReponse = std::make_unique<StatusStatus>();
    SousSessionVCI([&] {
        int l_bChange = 0;
        l_pReponse->value = EtablirSessionCalculo(TypeOfCalculo(), l_bChange, 0) != 0 ? 1 : 0;
    });
    Repondre(l_pCard, std::move(l_pReponse));
}
