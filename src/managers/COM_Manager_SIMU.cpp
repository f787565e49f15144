#include "managers/COM_Manager_SIMU.h"

#include "base/ListString.h"
#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "com/ComDllHandler.h"
#include "com/SimulationFiles.h"
#include "db/MPMEcran.h"
#include "db/engine_db.h"
#include "download/CCalcGetInfo.h"
#include "download/CTelechargementVeh.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "managers/GraphAcquisition.h"
#include "managers/LireFichierJDD.h"
#include "measure/PreparationMPM.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/paths.h"
#include "runtime/text.h"
#include "win/modal_wait.h"
#include "win/winuser.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kSource = "ComManagerSimu";

DebugStream& Trace() { return DebugStream::acqFlux(kSource); }

// The first value that the simulation profile of the measurements gives a parameter, when it is a
// number; empty otherwise.
std::string ValeurParametreSimule(const std::string& p_sNom) {
    if (p_sNom.empty()) return "";
    const std::vector<std::string> l_Valeurs = MPMSIMU_File().Valeurs(p_sNom);
    if (l_Valeurs.empty()) return "";
    const std::string l_sValeur = rt::TrimAll(l_Valeurs.front());
    char* l_pFin = nullptr;
    std::strtof(l_sValeur.c_str(), &l_pFin);
    if (l_sValeur.empty() || !l_pFin || *l_pFin != '\0') return "";
    return l_sValeur;
}

// The request of a card as its class; a card whose request is of another class gets a failed
// plain answer, so that no caller waits on it.
template <class P> P* Requete(IdCard* p_pCard) {
    P* l_pParam = dynamic_cast<P*>(p_pCard->request);
    if (!l_pParam) {
        Trace() << "COM_Manager_SIMU: requête de classe inattendue, code "
                << (p_pCard->request ? p_pCard->request->code : -1) << "\n";
        auto l_pStatus = std::make_unique<Status>();
        l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
        p_pCard->answer = std::move(l_pStatus);
    }
    return l_pParam;
}

// The request of the card, when there is one, as class P (see Requete).
template <class P> P* CarteEtRequete(IdCard* p_pCard) { return p_pCard ? Requete<P>(p_pCard) : nullptr; }

// The card of a code that a run-method answers only when it is addressed to the manager.
IdCard* CarteAdresseeAuManager(List_IdCard* p_pListe, int p_iCode) {
    IdCard* l_pCard = p_pListe->Get_Card(p_iCode);
    return l_pCard && l_pCard->addressee == IdCard::COMMUNICATION ? l_pCard : nullptr;
}

// Answers the card, when there is one, with what p_Repondre makes.
template <class F> void Repondre(IdCard* p_pCard, F p_Repondre) {
    if (p_pCard) p_pCard->answer = p_Repondre();
}

// Answers the card, when there is one and its request is of class P, with what p_Repondre makes
// of the request.
template <class P, class F> void Repondre(IdCard* p_pCard, F p_Repondre) {
    if (P* l_pParam = CarteEtRequete<P>(p_pCard)) p_pCard->answer = p_Repondre(*l_pParam);
}

// Answers a card of the code addressed to the manager, whose request is of class P, with what the
// reader of config.com makes of the request's ECU family.
template <class P, class A>
void RepondreDeConfig(List_IdCard* p_pListe, int p_iCode, const std::string& p_sFichier,
                      std::unique_ptr<A> (COM_File::*p_Lire)(const std::string&)) {
    Repondre<P>(CarteAdresseeAuManager(p_pListe, p_iCode),
                [&](P& p) { return (COM_File(p_sFichier).*p_Lire)(p.m_Calculo.Familly); });
}

// A canned answer of a given result value.
std::unique_ptr<StatusStatus> StatusValeur(int p_iValeur) {
    auto l_pStatus = std::make_unique<StatusStatus>();
    l_pStatus->value = p_iValeur;
    return l_pStatus;
}

// The key that closed a window of the simulated mode, as the answer's key: F1 goes on, F7 starts again.
void PoserToucheSortie(StatusFloat& p_Status, int p_iTouche) {
    if (p_iTouche == static_cast<int>(VK_F1)) p_Status.SetHitKey(Key(Key::_NEXT));
    if (p_iTouche == static_cast<int>(VK_F7)) p_Status.SetHitKey(Key(Key::_RESTART));
}

// The software data of an ECU in TCHGT.INI, key by key: the key (followed by "_" and the family
// in the section "GEST_COMP"), its default and its buffer.
struct CleLogiciel {
    const char* cle;
    const char* defaut;
    unsigned taille;
    void (CCalcSoftData::*poser)(const std::string&);
};
constexpr CleLogiciel kLogiciel[] = {
    {"FOUR", "00", 3, &CCalcSoftData::setFournisseur}, {"SYST", "00", 3, &CCalcSoftData::setSysteme},
    {"APLI", "00", 3, &CCalcSoftData::setApplication}, {"VERS", "00", 3, &CCalcSoftData::setVersion},
    {"EDIT", "0000", 5, &CCalcSoftData::setEdition},
};
constexpr size_t kNbLogiciel = std::size(kLogiciel);

// The software data of the section "CALC_GET_INFO".
void LireLogiciel(const TCHGT_File& p_Fichier, CCalcData& p_Data) {
    for (const CleLogiciel& c : kLogiciel)
        (p_Data.*c.poser)(p_Fichier.Texte("CALC_GET_INFO", c.cle, c.defaut, c.taille));
}

// How long a simulated write into the vehicle lasts, after the communication's own wait.
constexpr unsigned kDureeEcritureMs = 500;

// A write into the simulated vehicle takes the real manager's guard, so that the demo does what a
// vehicle does: once the program is ending the write is refused (traced; the caller answers the
// failure of real mode, as when nothing was written), otherwise it lasts `p_uMs` under the guard,
// whose bound is the write's own, and a stop meanwhile does not cut it: the write is waited for
// to its end, as real mode waits for the vehicle's. True when it was written.
bool EcrireSimule(COM_Manager_SIMU& p_Manager, const std::string& p_sFonction, unsigned p_uMs = kDureeEcritureMs) {
    const EcritureVehicule l_Ecriture(p_sFonction.c_str(), static_cast<long>(p_uMs));
    if (!l_Ecriture.Permise()) return false;
    Trace() << "COM_Manager_SIMU: écriture " << p_sFonction << "\n";
    const uint64_t l_uFin = rt::NowMs() + p_uMs;
    p_Manager.Wait(p_uMs);
    if (const uint64_t l_uMaintenant = rt::NowMs(); l_uMaintenant < l_uFin) {
        Trace() << "COM_Manager_SIMU: fin du programme, l'écriture " << p_sFonction << " est attendue\n";
        AnnoncerEcritureAttendue();
        rt::Pause(l_uFin - l_uMaintenant);
        FinAnnonceEcriture();
    }
    return true;
}

// The answer of class S of a write refused: both status fields -1.
template <class S> std::unique_ptr<S> Refus() {
    auto l_pStatus = std::make_unique<S>();
    l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
    return l_pStatus;
}

// The write cards of the simulated manager: the request code, the addressees it serves, the
// function the write would run (named in the trace of its refusal) and the answer that real mode
// gives a write that did not start.
struct CarteEcriture {
    int code;
    bool seulementAuManager; // false: also the measuring tool's (13), or any addressee
    std::string (*fonction)(const GivenParam*);
    std::unique_ptr<Status> (*refus)();
};

template <class P> const P* Comme(const GivenParam* p_pParam) { return dynamic_cast<const P*>(p_pParam); }

const CarteEcriture kEcritures[] = {
    {IdCard::_EFFDEF, true, [](const GivenParam*) { return std::string("EFFDEF"); },
     []() -> std::unique_ptr<Status> { return Refus<StatusStatus>(); }},
    {IdCard::_TESTACT, false,
     [](const GivenParam* p) {
         const auto* t = Comme<ParamTestActionneurs>(p);
         return t ? t->test.param.text : std::string();
     },
     []() -> std::unique_ptr<Status> { return Refus<StatusListe>(); }},
    {IdCard::_EXEC_FUNC_APPLI, true,
     [](const GivenParam* p) {
         const auto* f = Comme<ParamExecFuncAppli>(p);
         return f ? f->test.param.text : std::string();
     },
     []() -> std::unique_ptr<Status> {
         auto l_pRefus = Refus<StatusExecFuncAppli>();
         l_pRefus->value = -1;
         return l_pRefus;
     }},
    {IdCard::_LANCER_TCHGTCALC, false,
     [](const GivenParam* p) {
         const auto* t = Comme<ParamTelechargementCalc>(p);
         return t ? t->balise : std::string();
     },
     []() -> std::unique_ptr<Status> { return Refus<StatusFloat>(); }},
    {IdCard::_TCHGT_CALC, false,
     [](const GivenParam* p) {
         const auto* t = Comme<ParamTchgtCalc>(p);
         return t ? t->balise : std::string();
     },
     []() -> std::unique_ptr<Status> { return Refus<StatusTchgtCalc>(); }},
    {IdCard::_LANCER_TCHGTCALC_MULTIPLE, false, [](const GivenParam*) { return std::string("TELECHARGEMENT"); },
     []() -> std::unique_ptr<Status> {
         // No ECU downloaded: an empty list of results.
         auto l_pStatus = std::make_unique<StatusTchgtCalcMultiple>();
         l_pStatus->status_1 = Status::_NO_ERROR;
         return l_pStatus;
     }},
    {IdCard::_TELECODAGEPR, false, [](const GivenParam*) { return std::string("TELECODAGE_DLPR"); },
     []() -> std::unique_ptr<Status> { return Refus<Status>(); }},
    {IdCard::_TELECODAGEPR_MMC, false, [](const GivenParam*) { return std::string("TELECODAGE_MMC"); },
     []() -> std::unique_ptr<Status> { return Refus<StatusFloat>(); }},
    {IdCard::_LANCE_TELECODAGE, false,
     [](const GivenParam* p) {
         const auto* t = Comme<ParamTelecodage>(p);
         return t ? t->environnement.param.text : std::string();
     },
     []() -> std::unique_ptr<Status> { return Refus<StatusTelecodage>(); }},
};

// A write card that waits for the manager (or, for an actuator test, for any addressee but the screen's).
bool AttendLeManager(const CarteEcriture& e, const IdCard* p_pCard) {
    if (!p_pCard || p_pCard->answer) return false;
    const int a = p_pCard->addressee;
    return e.seulementAuManager
               ? a == IdCard::COMMUNICATION
               : !(e.code == IdCard::_TESTACT && a != IdCard::COMMUNICATION && a != IdCard::MEASURING_TOOL);
}

// Once the program is ending, the write cards waiting for the manager are not served: each is
// refused by the real manager's guard (which traces it) and answered as real mode answers it.
void RefuserEcritures(List_IdCard& p_Liste) {
    for (const CarteEcriture& e : kEcritures) {
        IdCard* l_pCard = p_Liste.Get_Card(e.code);
        if (!AttendLeManager(e, l_pCard)) continue;
        const EcritureVehicule l_Refus(e.fonction(l_pCard->request).c_str());
        if (l_Refus.Permise()) continue; // the program goes on: the run-method serves it
        l_pCard->answer = e.refus();
    }
}

// The reads of the simulated manager, and the answer real mode gives each when its exchange fails
// (the technician left it): the card's class, both status fields -1.
struct CarteLecture {
    int code;
    bool seulementAuManager; // false: the manager serves the card whatever its addressee
    std::unique_ptr<Status> (*echec)();
};

const CarteLecture kLectures[] = {
    {IdCard::_LECTUREZI, true, []() -> std::unique_ptr<Status> { return Refus<StatusListe>(); }},
    {IdCard::_LECTUREZIFLASH, true,
     []() -> std::unique_ptr<Status> {
         auto l_pEchec = Refus<StatusStrings>();
         l_pEchec->strings.Add("ERREUR");
         return l_pEchec;
     }},
    {IdCard::_LECTUREDEF, true, []() -> std::unique_ptr<Status> { return Refus<StatusListe>(); }},
    {IdCard::_LECTPAR, true, []() -> std::unique_ptr<Status> { return Refus<StatusFloat>(); }},
    {IdCard::_VARIABLE_ASSOCIEE, true, []() -> std::unique_ptr<Status> { return Refus<StatusVariableAssociee>(); }},
    {IdCard::_CALCGETINFO, false, []() -> std::unique_ptr<Status> { return Refus<StatusCalcGetInfo>(); }},
    {IdCard::_CALCGETINFO_FIAT, false, []() -> std::unique_ptr<Status> { return Refus<StatusCalcGetInfoFIAT>(); }},
    {IdCard::_CALCGETINFO_MMC, false, []() -> std::unique_ptr<Status> { return Refus<StatusCalcGetInfoMMC>(); }},
    {IdCard::_GETREFHARD_SOFT, false, []() -> std::unique_ptr<Status> { return Refus<StatusGetRefHard_Soft>(); }},
    {IdCard::_GETREFHARD_SOFT_MMC, false,
     []() -> std::unique_ptr<Status> { return Refus<StatusGetRefHard_Soft_MMC>(); }},
    {IdCard::_LIRE_JDD, false, []() -> std::unique_ptr<Status> { return Refus<StatusLireJDD>(); }},
};

// The technician left the read during the simulated vehicle's wait: as in real mode, the read
// fails (the road goes on with it failed, "... ne répond pas"), nothing read is shown.
void LaisserLectures(List_IdCard& p_Liste) {
    for (const CarteLecture& l : kLectures) {
        IdCard* l_pCard = p_Liste.Get_Card(l.code);
        if (!l_pCard || l_pCard->answer || (l.seulementAuManager && l_pCard->addressee != IdCard::COMMUNICATION))
            continue;
        Trace() << "COM_Manager_SIMU: lecture laissee, code " << l.code << "\n";
        l_pCard->answer = l.echec();
    }
}

// The wait cursor for the life of the object.
class CurseurAttente {
public:
    CurseurAttente() { SourisAttente(); }
    ~CurseurAttente() { SourisNormale(); }
    CurseurAttente(const CurseurAttente&) = delete;
    CurseurAttente& operator=(const CurseurAttente&) = delete;
};

// The fault journal every simulated ECU keeps when the simulation folder holds none.
JDD_Data JournalFixe() {
    struct Ligne {
        const char* code;
        int apparition;
        uint32_t km;
    };
    static const Ligne kLignes[] = {{"0JZ", 1, 42000}, {"0MZ", 1, 42998}, {"12Z", 0, 44003}, {"16Z", 1, 44022},
                                    {"1AZ", 0, 45311}, {"1BZ", 1, 46000}, {"1SZ", 1, 1000},  {"1TZ", 1, 5000},
                                    {"1UZ", 1, 10000}, {"1VZ", 1, 7890}};
    JDD_Data l_Journal;
    l_Journal.m_jddplein = 0;
    l_Journal.m_kmtotal = 56762;
    for (const Ligne& l : kLignes) {
        JDD_Defaut d;
        std::snprintf(d.m_codedef, sizeof d.m_codedef, "%s", l.code);
        d.m_fam = "D6J";
        d.m_apparition = l.apparition;
        d.m_kmapparition = l.km;
        d.m_nbva = 4;
        for (int i = 0; i < 4; ++i) {
            d.m_tVarAss[static_cast<size_t>(i)].m_type = 1;
            d.m_tVarAss[static_cast<size_t>(i)].m_valeur = {0, 0, 0, 0};
        }
        l_Journal.m_pDefauts.push_back(d);
    }
    l_Journal.m_nbdefauts = static_cast<uint32_t>(l_Journal.m_pDefauts.size());
    return l_Journal;
}

// The journal of the simulated ECUs: the journal file of the simulation folder, a dump in the first
// layout with the values the ECU froze at each event, whose name p_sLu then receives; the fixed
// journal when there is no such file or it cannot be read whole.
JDD_Data JournalSimule(const std::string& p_sFichier, std::string& p_sLu) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> l_Fichier(rt::OpenFile(p_sFichier, "rb"), &std::fclose);
    if (l_Fichier) {
        JDD_Data l_Journal;
        l_Journal.m_iPhase = 1;
        if (LireJournalJDD(l_Fichier.get(), l_Journal, {}) == 1) {
            p_sLu = p_sFichier;
            return l_Journal;
        }
        Trace() << "Journal simulé illisible : " << p_sFichier << "\n";
    }
    return JournalFixe();
}

} // namespace

bool CartesEcrivent(List_IdCard& p_Liste) {
    for (const CarteEcriture& e : kEcritures)
        if (AttendLeManager(e, p_Liste.Get_Card(e.code))) return true;
    return false;
}

COM_Manager_SIMU::COM_Manager_SIMU() {
    fichier_simtg_ = CheminFichierSimu("simtg.ini");
    fichier_tchgt_ = CheminFichierSimu("TCHGT.INI");
    fichier_config_ = CheminFichierSimu("config.com");
}

COM_Manager_SIMU::~COM_Manager_SIMU() = default;

void COM_Manager_SIMU::GetFamillesTestGlobal(const std::string& p_sNomVehicule, int, int, std::string& p_sFamilles,
                                             std::string& p_sCodeDiag, int) {
    DEBUG_SCOPE("COM_Manager_SIMU::GetFamillesTestGlobal");
    p_sFamilles = ValeurSimTG(fichier_simtg_, p_sNomVehicule);
    p_sCodeDiag = ValeurSimTG(fichier_simtg_, "code_diag:" + p_sNomVehicule);
    if (p_sCodeDiag.empty()) p_sCodeDiag = p_sFamilles;
}

void COM_Manager_SIMU::Run(List_IdCard* p_pListe) {
    DEBUG_SCOPE("void COM_Manager_SIMU::Run()");
    assert(p_pListe != nullptr && "pList_Of_Request != NULL");
    const bool l_bLaissee = Wait(1000);
    // A stop that came during the communication's wait: no write starts, as on a vehicle.
    if (rt::win::Quitting()) RefuserEcritures(*p_pListe);
    if (l_bLaissee) LaisserLectures(*p_pListe);
    CardManagement(p_pListe);
}

bool COM_Manager_SIMU::Wait(unsigned int p_uiMs) {
    Trace() << "Tempo (ms) : " << p_uiMs << "\n";
    if (p_uiMs == 0) return false;
    rt::win::WaitFor l_Attente;
    l_Attente.label = "COM_Manager_SIMU::Wait";
    l_Attente.deadlineMs = p_uiMs;
    // The simulated vehicle works: the program is busy. The way out that the wait's screen offers
    // ends the wait, and the read with it (Run); a write offers none.
    l_Attente.busy = true;
    const auto l_Laissee = [] {
        return rt::win::LeaveKey() != 0 && !rt::win::LeaveKeyAnswered() && !AttenteSansSortie();
    };
    l_Attente.done = l_Laissee;
    rt::win::ModalWait(l_Attente);
    if (l_Laissee()) {
        Trace() << "Attente simulee laissee : touche de sortie " << rt::win::LeaveKey() << "\n";
        rt::win::AnswerLeaveKey();
        return true;
    }
    return false;
}

void COM_Manager_SIMU::runComPvn(List_IdCard* p_pListe) {
    Repondre(CarteAdresseeAuManager(p_pListe, IdCard::_LANCE_PVN), [] { return std::make_unique<StatusPVN>(); });
}

void COM_Manager_SIMU::runLectureZI(List_IdCard* p_pListe) {
    RepondreDeConfig<ParamLectureZi>(p_pListe, IdCard::_LECTUREZI, fichier_config_, &COM_File::LireZi);
}

void COM_Manager_SIMU::runLectureZIFlash(List_IdCard* p_pListe) {
    Repondre<ParamLectureZiFlash>(CarteAdresseeAuManager(p_pListe, IdCard::_LECTUREZIFLASH),
                                  [&](ParamLectureZiFlash& p) {
                                      auto l_pStatus = COM_File(fichier_config_).LireZiFlash(p.m_Calculo.Familly);
                                      l_pStatus->status_1 = l_pStatus->status_2 = Status::_NO_ERROR;
                                      return l_pStatus;
                                  });
}

void COM_Manager_SIMU::runLectureDef(List_IdCard* p_pListe) {
    Repondre<ParamLectureDef>(CarteAdresseeAuManager(p_pListe, IdCard::_LECTUREDEF), [&](ParamLectureDef& p) {
        auto l_pStatus = COM_File(fichier_config_).LireDef(p.m_Calculo.Familly);
        // The faults are those of the ECU asked for, as a vehicle's read names them: a list that
        // config.com leaves unnamed takes the name of the ECU the request identified.
        for (int i = 0; i < l_pStatus->defauts.GetItemsInContainer(); ++i) {
            CalculoFlaws* l_pListe = l_pStatus->defauts[i];
            if (l_pListe && l_pListe->AccurateType == TypeOfCalculo::UNDEFINED && !p.m_Calculo.AccurateType.empty())
                l_pListe->AccurateType = p.m_Calculo.AccurateType;
        }
        return l_pStatus;
    });
}

void COM_Manager_SIMU::runEffDef(List_IdCard* p_pListe) {
    Repondre<ParamEffDef>(CarteAdresseeAuManager(p_pListe, IdCard::_EFFDEF),
                          [&](ParamEffDef& p) -> std::unique_ptr<Status> {
                              if (!EcrireSimule(*this, "EFFDEF")) return Refus<StatusStatus>();
                              return COM_File(fichier_config_).LireEffacement(p.m_Calculo.Familly);
                          });
}

void COM_Manager_SIMU::runLectPar(List_IdCard* p_pListe) {
    IdCard* l_pCard = p_pListe->Get_Card(IdCard::_LECTPAR);
    assert(l_pCard != nullptr && "a card of code 12 is in the list");
    auto l_pStatus = std::make_unique<StatusFloat>();
    if (l_pCard->addressee != IdCard::COMMUNICATION) {
        l_pStatus->value = 200000.0f;
        l_pStatus->sans_afficher_valeur = 0;
        l_pCard->answer = std::move(l_pStatus);
        return;
    }
    auto* l_pParam = Requete<ParamLectureParam>(l_pCard);
    if (!l_pParam) return;
    const std::string& l_sNom = l_pParam->param.text;
    l_pStatus->value = 200000.0f;
    l_pStatus->sans_afficher_valeur = 1;
    if (l_sNom.compare(0, 15, "MESUREPARAMETRE") == 0 || l_sNom.compare(0, 14, "IDENTIFICATION") == 0) {
        MPMEcran l_Ecran(-1);
        const std::string& l_sVehicule = l_pParam->m_Car.NameOf;
        const std::string& l_sCalculo = l_pParam->m_Calculo.AccurateType;
        // The measurement library simulates the screen of the measurement asked.
        l_Ecran.simulerEcran(l_sNom);
        if (PreparerMPM(l_sNom, 0, l_sVehicule, l_sCalculo, "BMF", l_Ecran) != MPM_CR_ID_SCREEN_NOT_FOUND) {
            int l_iTouche = 0;
            const int l_iResultat =
                OuvrirNewFenetreParam(l_sNom, &l_iTouche, 0, l_sVehicule, l_sCalculo, "BMF", l_Ecran);
            l_pStatus = std::make_unique<StatusFloat>();
            PoserToucheSortie(*l_pStatus, l_iTouche);
            l_pStatus->sans_afficher_valeur = 1;
            if (l_iResultat == 0) l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
            ResetMPM();
        }
    } else if ((l_pParam->operation_type == ParamLectureParam::eTypeLectParam_TlchLocal || EstEcritureVehicule(l_sNom))
                   ? !EcrireSimule(*this, l_sNom)
                   : !LecturePermise(l_sNom.c_str())) {
        // Nothing starts once the program is ending; a write is waited for, a read is not.
        l_pStatus = Refus<StatusFloat>();
    } else if (const std::string l_sValeur = ValeurParametreSimule(l_sNom); !l_sValeur.empty()) {
        // A plain parameter that the simulation profile measures: its value, for the cell to show
        // or test it, so that a tested cell reaches its results.
        l_pStatus->value = std::strtof(l_sValeur.c_str(), nullptr);
        l_pStatus->sans_afficher_valeur = 0;
    }
    l_pCard->answer = std::move(l_pStatus);
}

void COM_Manager_SIMU::runTestAct(List_IdCard* p_pListe) {
    IdCard* l_pCard = p_pListe->Get_Card(IdCard::_TESTACT);
    if (!l_pCard || (l_pCard->addressee != IdCard::COMMUNICATION && l_pCard->addressee != IdCard::MEASURING_TOOL))
        return;
    const auto* l_pParam = dynamic_cast<const ParamTestActionneurs*>(l_pCard->request);
    // An actuator test acts on the vehicle; refused, it answers as real mode does.
    if (!EcrireSimule(*this, l_pParam ? l_pParam->test.param.text : std::string())) {
        l_pCard->answer = Refus<StatusListe>();
        return;
    }
    // The simulated ECU does the test it is asked, as an ECU answers it: 1, done.
    auto l_pStatus = std::make_unique<StatusTestActionneurs>();
    l_pStatus->value = 1;
    l_pCard->answer = std::move(l_pStatus);
}

void COM_Manager_SIMU::runExecFuncAppli(List_IdCard* p_pListe) {
    Repondre<ParamExecFuncAppli>(CarteAdresseeAuManager(p_pListe, IdCard::_EXEC_FUNC_APPLI),
                                 [&](ParamExecFuncAppli& p) {
                                     if (EcrireSimule(*this, p.test.param.text))
                                         return std::make_unique<StatusExecFuncAppli>();
                                     auto l_pRefus = Refus<StatusExecFuncAppli>();
                                     l_pRefus->value = -1;
                                     return l_pRefus;
                                 });
}

void COM_Manager_SIMU::runVariableAssociee(List_IdCard* p_pListe) {
    Repondre<ParamVariableAssociee>(
        CarteAdresseeAuManager(p_pListe, IdCard::_VARIABLE_ASSOCIEE),
        [&](ParamVariableAssociee& p) { return COM_File(fichier_config_).VariablesAssociees(p.index_defaut); });
}

void COM_Manager_SIMU::runChgtVehicule(List_IdCard* p_pListe) {
    Repondre(CarteAdresseeAuManager(p_pListe, IdCard::_CHGT_VEHICULE), [] { return StatusValeur(1); });
}

void COM_Manager_SIMU::runFermerCalculo(List_IdCard* p_pListe) {
    Repondre(CarteAdresseeAuManager(p_pListe, IdCard::_FERMER_CALCULO), [] { return StatusValeur(1); });
}

void COM_Manager_SIMU::runIdentification(List_IdCard* p_pListe) {
    Repondre<ParamIdentificationVehicule>(
        CarteAdresseeAuManager(p_pListe, IdCard::_IDENTIFICATION), [&](ParamIdentificationVehicule& p) {
            const std::string& N = p.m_Car.NameOf;
            auto l_pStatus = std::make_unique<StatusIdentificationVehicule>();
            const std::string l_sSystemes = ValeurSimTG(fichier_simtg_, "systemes:" + N);
            if (l_sSystemes.empty()) {
                l_pStatus->systemes.Add("NON_MUX");
                return l_pStatus;
            }
            const std::string l_sOptions = ValeurSimTG(fichier_simtg_, "options:" + N);
            DecouperListe(l_pStatus->systemes, rt::Upper(l_sSystemes), '|');
            DecouperListe(l_pStatus->options, rt::Upper(l_sOptions), '|');
            l_pStatus->moteur = rt::Upper(ValeurSimTG(fichier_simtg_, "moteur:" + N));
            l_pStatus->vin = ValeurSimTG(fichier_simtg_, "VIN:" + N);
            l_pStatus->km = ValeurSimTG(fichier_simtg_, "KM:" + N);
            l_pStatus->NomInterne = ValeurSimTG(fichier_simtg_, "PV:" + N);
            if (l_pStatus->NomInterne.empty()) {
                BdD_IntName l_BdD;
                if (l_BdD.open("")) {
                    l_BdD.getNomInterneViaDAM(N, p.m_Car.SerialNumber, l_pStatus->NomInterne);
                    l_BdD.close();
                }
            }
            return l_pStatus;
        });
}

void COM_Manager_SIMU::runLancerGestComp(List_IdCard* p_pListe) {
    IdCard* l_pCard = p_pListe->Get_Card(IdCard::_LANCER_GEST_COMP);
    auto* l_pParam = CarteEtRequete<ParamGestionComp>(l_pCard);
    if (!l_pParam) return;
    CurseurAttente l_Curseur;
    const TCHGT_File l_Tchgt(fichier_tchgt_);
    const char* S = "GEST_COMP";
    auto l_pStatus = std::make_unique<StatusGestionComp>();
    int l_bOk = 1;
    const std::string l_sFamilles = l_Tchgt.Texte(S, "GETFAMILLESTESTGLOBAL", "", 1024);
    ListString l_Trouvees;
    int l_bBMF = 0;
    ExtractGCFamily(l_sFamilles, l_pParam->familles,
                    std::min<int>(l_pParam->m_iNbFamilles, static_cast<int>(l_pParam->familles.size())), l_Trouvees,
                    l_bBMF);
    std::vector<std::string> L;
    for (int i = 0; i < l_Trouvees.GetItemsInContainer(); ++i)
        if (l_Trouvees[i]) L.push_back(*l_Trouvees[i]);

    // The identification of each family found, then its software data.
    std::vector<std::string> l_tRefHard, l_tRefSoft, l_tNom;
    std::vector<int16_t> l_tEtat;
    for (size_t i = 0; i < L.size() && l_bOk; ++i) {
        const std::string l_sIdent = l_Tchgt.Texte(S, "IDENTIF_GC_" + L[i], "", 1024);
        std::string l_sNom, l_sRefHard, l_sRefSoft;
        int16_t l_iEtat = 0;
        if (ExtractTag("$C$", l_sIdent, l_sNom)) {
            if (!ExtractTag("$RH$", l_sIdent, l_sRefHard)) {
                l_iEtat = 2;
                l_bOk = 0;
                l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
            }
            if (!ExtractTag("$RS$", l_sIdent, l_sRefSoft) || l_sRefSoft.size() != 10) l_sRefSoft = "$RS$ABSENT";
        }
        l_tRefHard.push_back(l_sRefHard);
        l_tRefSoft.push_back(l_sRefSoft);
        l_tEtat.push_back(l_iEtat);
        l_tNom.push_back(l_sNom);
    }
    std::vector<std::string> l_tLogiciel[kNbLogiciel];
    for (size_t i = 0; i < L.size() && l_bOk; ++i)
        for (size_t k = 0; k < kNbLogiciel; ++k)
            l_tLogiciel[k].push_back(l_tRefSoft[i] != "$RS$ABSENT"
                                         ? l_Tchgt.Texte(S, std::string(kLogiciel[k].cle) + "_" + L[i],
                                                         kLogiciel[k].defaut, kLogiciel[k].taille)
                                         : "-1");

    auto Entree = [](const std::vector<std::string>& t, size_t i) { return i < t.size() ? t[i] : std::string(); };
    auto Index = [&](const std::string& p_sFamille) -> int {
        for (size_t i = 0; i < L.size(); ++i)
            if (L[i] == p_sFamille) return static_cast<int>(i);
        return -1;
    };
    const bool l_bMultiple = l_pParam->m_bSTCErrorCode != "S:MSD852";
    const int l_iNbDemandes = std::min<int>(l_pParam->m_iNbFamilles, static_cast<int>(l_pParam->familles.size()));
    for (int d = 0; d < l_iNbDemandes; ++d) {
        const int i = Index(l_pParam->familles[static_cast<size_t>(d)]);
        const size_t u = static_cast<size_t>(i);
        if (!l_bOk) {
            l_pStatus->codes.push_back(i < 0 ? 3 : u < l_tEtat.size() ? l_tEtat[u] : 0);
            continue;
        }
        auto& c = l_pStatus->colonnes;
        if (i < 0) {
            for (auto& l_Colonne : c)
                l_Colonne.push_back("");
            l_pStatus->codes.push_back(3);
            continue;
        }
        for (size_t k = 0; k < kNbLogiciel; ++k)
            c[StatusGestionComp::FOURNISSEUR + k].push_back(Entree(l_tLogiciel[k], u));
        c[StatusGestionComp::REF_HARD].push_back(Entree(l_tRefHard, u));
        c[StatusGestionComp::REF_SOFT].push_back(Entree(l_tRefSoft, u));
        c[StatusGestionComp::NOM_CALCULO].push_back(Entree(l_tNom, u));
        l_pStatus->codes.push_back(u < l_tEtat.size() ? l_tEtat[u] : 0);
    }
    if (l_bOk)
        l_pStatus->multiple = l_bMultiple && L.size() > 1 ? 1 : 0;
    else
        l_pStatus->multiple = l_bMultiple ? 1 : 0;
    l_pCard->answer = std::move(l_pStatus);
}

void COM_Manager_SIMU::runLancerTchgtCalc(List_IdCard* p_pListe) {
    Repondre(p_pListe->Get_Card(IdCard::_LANCER_TCHGTCALC), [&] {
        const auto* l_pParam =
            dynamic_cast<const ParamTelechargementCalc*>(p_pListe->Get_Card(IdCard::_LANCER_TCHGTCALC)->request);
        if (!EcrireSimule(*this, l_pParam ? l_pParam->balise : std::string())) return Refus<StatusFloat>();
        const TCHGT_File l_Tchgt(fichier_tchgt_);
        auto l_pStatus = std::make_unique<StatusFloat>();
        l_pStatus->status_1 = static_cast<int>(l_Tchgt.Entier("TCHGT_CALC", "STATUS"));
        l_pStatus->value = static_cast<float>(l_Tchgt.Entier("TCHGT_CALC", "VALUE"));
        return l_pStatus;
    });
}

void COM_Manager_SIMU::runLancerTelechargementCalcVeh(int p_iVariante, IdCard* p_pCard) {
    CurseurAttente l_Curseur;
    auto* l_pParam = Requete<ParamTelechargementCalc>(p_pCard);
    if (!l_pParam) return;
    const TCHGT_File l_Tchgt(fichier_tchgt_);
    const char* S = p_iVariante == 1 ? "TCHGT_CALC_FIAT" : "TCHGT_CALC_MMC";
    auto* l_pStatus = new StatusFloat;
    p_pCard->answer.reset(l_pStatus);
    const std::string l_sStatut = l_Tchgt.Texte(S, "STATUS", "0", 255);
    l_pStatus->value = static_cast<float>(l_Tchgt.Entier(S, "VALUE"));
    if (l_sStatut != "1") {
        l_pStatus->status_1 = Status::_MISFUNCTION;
    } else {
        CCalcData l_Data;
        l_Data.setNom(l_pParam->m_Calculo.AccurateType);
        l_Data.setNomFamille(l_pParam->FamillyCalculo);
        const std::string& l_sTitre = ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle();
        std::unique_ptr<CTelechargementVeh> l_pAutomate;
        if (p_iVariante == 1) {
            l_pAutomate = std::make_unique<CTelechargementVehFIAT>(l_sTitre, "");
            l_Data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_FIAT);
        } else {
            l_pAutomate = std::make_unique<CTelechargementVehMMC>(l_sTitre, "");
            l_Data.setTelechargeabilite(CCalcData::CALC_TCHGEABLE_MMC);
        }
        const int r = l_pAutomate->execute(0, l_pParam->m_Calculo, l_Data, l_pParam->m_Car.m_sInternalName);
        PoserToucheSortie(*l_pStatus, l_pAutomate->getToucheSortie());
        l_pAutomate.reset();
        if (r == CTelechargementVeh::GENERAL_OK || r == CTelechargementVeh::FICHIER_ECU_OK) l_pStatus->value = 1.0f;
        l_pStatus->status_1 = Status::_NO_ERROR;
    }
    Wait(3000);
}

void COM_Manager_SIMU::runLancerTelechargementCalcFiat(List_IdCard* p_pListe) {
    CurseurAttente l_Curseur;
    if (IdCard* l_pCard = p_pListe->Get_Card(IdCard::_LANCER_TCHGTCALC_FIAT))
        runLancerTelechargementCalcVeh(1, l_pCard);
}

void COM_Manager_SIMU::runLancerTelechargementCalcMMC(List_IdCard* p_pListe) {
    CurseurAttente l_Curseur;
    if (IdCard* l_pCard = p_pListe->Get_Card(IdCard::_LANCER_TCHGTCALC_MMC)) runLancerTelechargementCalcVeh(2, l_pCard);
}

void COM_Manager_SIMU::runGetRefHardSoftMMC(List_IdCard* p_pListe) {
    IdCard* l_pCard = p_pListe->Get_Card(IdCard::_GETREFHARD_SOFT_MMC);
    auto* l_pParam = CarteEtRequete<ParamGetRefHard_Soft_MMC>(l_pCard);
    if (!l_pParam) return;
    CurseurAttente l_Curseur;
    // The vehicle's time, which the technician may leave: the read fails then.
    if (Wait(1000)) {
        l_pCard->answer = Refus<StatusGetRefHard_Soft_MMC>();
        return;
    }
    const TCHGT_File l_Tchgt(fichier_tchgt_);
    const char* S = "GETREFHARD_SOFT_MMC";
    auto l_pStatus = std::make_unique<StatusGetRefHard_Soft_MMC>();
    if (l_Tchgt.Texte(S, "STATUS", "0", 255) != "1") {
        l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
    } else {
        l_pParam->part_number = l_Tchgt.Texte(S, "PartNumber", "0000000000", 255);
        if (l_pParam->part_number.size() == 10) {
            l_pParam->m_sRefHard = l_pParam->part_number.substr(0, 8);
            l_pParam->m_sRefSoft = l_pParam->part_number.substr(8, 2);
            l_pParam->vin_calculo = l_Tchgt.Texte(S, "VIN", "VF123456789012345", 255);
            if (l_pParam->vin_calculo.size() != 17) l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
        } else {
            l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
        }
    }
    l_pCard->answer = std::move(l_pStatus);
}

void COM_Manager_SIMU::runRunTelecodagePRMMC(List_IdCard* p_pListe) {
    IdCard* l_pCard = p_pListe->Get_Card(IdCard::_TELECODAGEPR_MMC);
    auto* l_pParam = CarteEtRequete<ParamTelecodagePR_MMC>(l_pCard);
    if (!l_pParam) return;
    const TCHGT_File l_Tchgt(fichier_tchgt_);
    const char* S = "TELECODAGEPR_MMC";
    auto l_pStatus = std::make_unique<StatusFloat>();
    if (l_pParam->fichier_kon.empty()) {
        l_pParam->resultats.I0 = 0xFFFF;
    } else if (l_Tchgt.Texte(S, "STATUS", "0", 255) != "1" || !EcrireSimule(*this, "TELECODAGE_MMC")) {
        l_pStatus->status_1 = l_pStatus->status_2 = Status::_MISFUNCTION;
    } else {
        ParamTelecodagePR_MMC::Resultats& r = l_pParam->resultats;
        uint32_t* const l_tMots[] = {&r.I0, &r.I1, &r.I2, &r.I3, &r.I4};
        for (size_t i = 0; i < std::size(l_tMots); ++i)
            *l_tMots[i] = l_Tchgt.TexteHexa(S, "I" + std::to_string(i), "0000", 255);
        l_pParam->trame = l_Tchgt.Texte(S, "TRAME", "", 255);
    }
    l_pCard->answer = std::move(l_pStatus);
    Wait(3000);
}

void COM_Manager_SIMU::runCalcGetInfoVeh(int p_iVariante, IdCard* p_pCard, ParamCalcGetInfo* p_pParam,
                                         StatusCalcGetInfo* p_pStatus) {
    CurseurAttente l_Curseur;
    // The vehicle's time, which the technician may leave: the read fails then.
    if (Wait(1000)) {
        p_pStatus->status_1 = p_pStatus->status_2 = Status::_MISFUNCTION;
        p_pCard->answer.reset(p_pStatus);
        return;
    }
    std::unique_ptr<CCalcGetInfo> l_pLecteur;
    const std::string l_sFamille = p_pParam->m_Calculo.Familly;
    const std::string l_sCalculo = p_pParam->m_Calculo.AccurateType;
    if (p_iVariante == 1)
        l_pLecteur = std::make_unique<CCalcGetInfoFIAT>(0, p_pParam->m_Car.m_sInternalName, l_sFamille, l_sCalculo);
    else
        l_pLecteur = std::make_unique<CCalcGetInfoMMC>(0, p_pParam->m_Car.m_sInternalName, l_sFamille, l_sCalculo);
    const int l_iResultat = l_pLecteur->execute(p_pStatus->calc_data);
    l_pLecteur.reset();
    p_pStatus->status_1 = p_pStatus->status_2 = l_iResultat == 0 ? Status::_NO_ERROR : Status::_MISFUNCTION;
    p_pCard->answer.reset(p_pStatus);
}

void COM_Manager_SIMU::runCalcGetInfoMMC(List_IdCard* p_pListe) {
    IdCard* l_pCard = p_pListe->Get_Card(IdCard::_CALCGETINFO_MMC);
    auto* l_pParam = CarteEtRequete<ParamCalcGetInfo>(l_pCard);
    if (l_pParam) runCalcGetInfoVeh(2, l_pCard, l_pParam, new StatusCalcGetInfoMMC);
}

void COM_Manager_SIMU::runCalcGetInfoFIAT(List_IdCard* p_pListe) {
    IdCard* l_pCard = p_pListe->Get_Card(IdCard::_CALCGETINFO_FIAT);
    auto* l_pParam = CarteEtRequete<ParamCalcGetInfo>(l_pCard);
    if (l_pParam) runCalcGetInfoVeh(1, l_pCard, l_pParam, new StatusCalcGetInfoFIAT);
}

void COM_Manager_SIMU::runTchgtCalcVierge(List_IdCard* p_pListe) {
    Repondre(p_pListe->Get_Card(IdCard::_TCHGT_CALC), [&] {
        CurseurAttente l_Curseur;
        const auto* l_pParam = dynamic_cast<const ParamTchgtCalc*>(p_pListe->Get_Card(IdCard::_TCHGT_CALC)->request);
        if (!EcrireSimule(*this, l_pParam ? l_pParam->balise : std::string())) return Refus<StatusTchgtCalc>();
        const TCHGT_File l_Tchgt(fichier_tchgt_);
        auto l_pStatus = std::make_unique<StatusTchgtCalc>();
        l_pStatus->status_1 = static_cast<int>(l_Tchgt.Entier("TCHGT_CALC", "STATUS"));
        l_pStatus->resultat = static_cast<int>(l_Tchgt.Entier("TCHGT_CALC", "VALUE"));
        return l_pStatus;
    });
}

void COM_Manager_SIMU::runLancerMajNomInterneCom(List_IdCard* p_pListe) {
    IdCard* l_pCard = p_pListe->Get_Card(IdCard::_LANCER_MAJNOMINTERNE_COM);
    if (!l_pCard) return;
    if (auto* l_pParam = dynamic_cast<ParamMAJNomInterneCOM*>(l_pCard->request))
        Trace() << "COM_Manager_SIMU::runLancerMajNomInterneCom : " << l_pParam->nom_interne_ << "\n";
    l_pCard->answer = std::make_unique<Status>();
}

void COM_Manager_SIMU::runLancerTchgtCalcMultiple(List_IdCard* p_pListe) {
    Repondre<ParamTelechargementCalcMultiple>(
        p_pListe->Get_Card(IdCard::_LANCER_TCHGTCALC_MULTIPLE), [&](ParamTelechargementCalcMultiple& p) {
            const TCHGT_File l_Tchgt(fichier_tchgt_);
            auto l_pStatus = std::make_unique<StatusTchgtCalcMultiple>();
            for (int i = 0; i < p.nb_familles; ++i) {
                // Once the program is ending no other ECU is downloaded: the results stop there.
                if (!EcrireSimule(*this, "TELECHARGEMENT")) break;
                const size_t u = static_cast<size_t>(i);
                Trace() << "COM_Manager_SIMU::runLancerTchgtCalcMultiple " << i << " : "
                        << (u < p.noms.size() ? p.noms[u] : std::string()) << "\n";
                char l_szCle[32];
                std::snprintf(l_szCle, sizeof l_szCle, "STATUS%d", i);
                l_pStatus->resultats.push_back(static_cast<int16_t>(l_Tchgt.Entier("TCHGT_CALC_MULT", l_szCle)));
            }
            l_pStatus->status_1 = Status::_NO_ERROR;
            return l_pStatus;
        });
}

void COM_Manager_SIMU::runCalcGetInfo(List_IdCard* p_pListe) {
    Repondre<ParamCalcGetInfo>(p_pListe->Get_Card(IdCard::_CALCGETINFO), [&](ParamCalcGetInfo& p) {
        const TCHGT_File l_Tchgt(fichier_tchgt_);
        const char* S = "CALC_GET_INFO";
        auto l_pStatus = std::make_unique<StatusCalcGetInfo>();
        CCalcData& d = l_pStatus->calc_data;
        LireLogiciel(l_Tchgt, d);
        d.setNbTchgt(static_cast<int>(l_Tchgt.TexteHexa(S, "NBTCHGT", "00", 3)));
        if (p.mode_etendu) {
            d.setRefHard("RefHard");
            d.setRefSoft("RefSoft");
        }
        l_pStatus->status_1 = l_Tchgt.Texte(S, "STATUS", "1", 3) == "1" ? Status::_NO_ERROR : Status::_MISFUNCTION;
        return l_pStatus;
    });
}

void COM_Manager_SIMU::runTelecodagePR(List_IdCard* p_pListe) {
    Repondre<ParamTelecodagePR>(p_pListe->Get_Card(IdCard::_TELECODAGEPR), [&](ParamTelecodagePR& p) {
        if (!EcrireSimule(*this, "TELECODAGE_DLPR")) return Refus<Status>();
        for (TlcdAuto_MnemoInfo& m : p.mnemos)
            if (m.getMnemoStatus() == 0) m.setMnemoStatus(1);
        if (p.mnemos.size() < 7) p.mnemos.resize(7);
        p.mnemos[5].setMnemoStatus(2);
        return std::make_unique<Status>();
    });
}

void COM_Manager_SIMU::runGetRefHardSoft(List_IdCard* p_pListe) {
    CurseurAttente l_Curseur;
    Repondre<ParamGetRefHard_Soft>(p_pListe->Get_Card(IdCard::_GETREFHARD_SOFT), [&](ParamGetRefHard_Soft& p) {
        p.m_sRefHard = "RefHard";
        p.m_sRefSoft = "RefSoft";
        auto l_pStatus = std::make_unique<StatusGetRefHard_Soft>();
        if (p.mode_etendu) LireLogiciel(TCHGT_File(fichier_tchgt_), l_pStatus->calc_data);
        return l_pStatus;
    });
}

void COM_Manager_SIMU::runLireJDD(List_IdCard* p_pListe) {
    Repondre(p_pListe->Get_Card(IdCard::_LIRE_JDD), [] {
        auto l_pStatus = std::make_unique<StatusLireJDD>();
        l_pStatus->m_journal = JournalSimule(CheminFichierSimu("JDD.BIN"), l_pStatus->fichier);
        return l_pStatus;
    });
}

void COM_Manager_SIMU::runSessionVCI(List_IdCard*) {}

void COM_Manager_SIMU::runLanceTelecodage(List_IdCard* p_pListe) {
    Repondre<ParamTelecodage>(p_pListe->Get_Card(IdCard::_LANCE_TELECODAGE), [&](ParamTelecodage& p) {
        if (!EcrireSimule(*this, p.environnement.param.text)) return Refus<StatusTelecodage>();
        auto l_pStatus = std::make_unique<StatusTelecodage>();
        l_pStatus->calculo_name = p.environnement.calculo_systeme.AccurateType;
        return l_pStatus;
    });
}

void COM_Manager_SIMU::runLectureParamGraphique(List_IdCard* p_pListe) {
    // Recorded as on a vehicle, without sessions nor identification: the simulated measurement
    // gives the values, and the ECU's name is the request's.
    Repondre<ParamMPMGraphiques>(
        CarteAdresseeAuManager(p_pListe, IdCard::_LANCE_MPM_GRAPHIQUES), [](ParamMPMGraphiques& p) {
            CurseurAttente l_Curseur;
            std::unique_ptr<StatusMPMGraphiques> l_pStatus = AcquerirGraphique(p.commande, 0, p.m_Calculo.AccurateType);
            ConclureGraphique(l_pStatus, p.commande);
            return l_pStatus;
        });
}

void COM_Manager_SIMU::runPVNContact(List_IdCard* p_pListe) {
    Repondre(p_pListe->Get_Card(IdCard::_PVN_CONTACT), [] {
        auto l_pStatus = std::make_unique<StatusPVNContact>();
        l_pStatus->contact = 1;
        return l_pStatus;
    });
}

std::string COM_Manager_SIMU::ValeurSimTG(const std::string& p_sFichier, const std::string& p_sCle) {
    return SimTG_File(p_sFichier).Valeur(p_sCle);
}

void COM_Manager_SIMU::DecouperListe(ListString& p_Liste, const std::string& p_sTexte, char p_cSeparateur) {
    size_t l_nDebut = 0;
    for (;;) {
        size_t l_nFin = p_sTexte.find(p_cSeparateur, l_nDebut);
        std::string l_sMorceau = rt::Trim(std::string_view(p_sTexte).substr(
            l_nDebut, l_nFin == std::string::npos ? std::string::npos : l_nFin - l_nDebut));
        if (!l_sMorceau.empty()) p_Liste.Add(l_sMorceau);
        if (l_nFin == std::string::npos) break;
        l_nDebut = l_nFin + 1;
    }
}
