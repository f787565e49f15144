// Actuator tests (13), application functions (107), the mileage of the new-vehicle preparation
// (65), parameter recording (106) and the ignition test (109) on a real vehicle.
#include "cards/Answers.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "com/CCOMBoardSession.h"
#include "com/ComDllHandler.h"
#include "forms/coding_dialog.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "managers/COM_Manager_REEL.h"
#include "managers/GraphAcquisition.h"
#include "measure/CGestionMPM.h"
#include "measure/PreparationMPM.h"
#include "phrases/phrases.h"
#include "tree/Contexte.h"
#include "vehicle/veholink_ecu.h"
#include "winlib/textwindow.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

// Runs five kinds of request on a vehicle: each handler takes its card, opens what it needs, runs
// one exchange and stores the answer on the card. The order is the interface session, the vehicle
// and ECU sessions, the reading of the ECU's identity, then the function or acquisition; the
// ignition test needs the interface alone. ExecuterFonction does this for actuator tests and
// application functions, while the other handlers open their own sessions. A step that fails
// leaves the answer null, and the interface is released before a substitute is built.
template <class T> std::unique_ptr<T> Echec() {
    auto s = std::make_unique<T>();
    s->status_1 = s->status_2 = Status::_MISFUNCTION;
    return s;
}

// What requests 13 and 107 share: the sessions, the identity of a newly opened ECU, then the
// named function with the engine-code parameter. No answer when any step failed.
struct Execution {
    std::unique_ptr<Status> reponse;
    std::unique_ptr<SetOfCalculo> ensemble; // read on a newly opened ECU
    std::string nom;                        // the ECU's name in its session (closed by the end)
};

// The value typeRetour is the number of the caller's card; the caller then casts the returned
// status to the class it expects, and treats a null one as a failure.
Execution ExecuterFonction(COM_Manager_REEL& m, const TypeOfCar& vehicule, int b16Voies, const TypeOfCalculo& calculo,
                           const std::string& fonction, const std::string& moteur, int typeRetour) {
    Execution e;
    const std::string parametre = COM_Manager_REEL::ParametreMoteur(moteur);
    // The function's wait offers no key while its sessions open (the identity's read is a read).
    std::optional<PreparationEcriture> preparation(std::in_place);
    const int vci = m.PrendreSessionVCI();
    // Set when the ECU is newly opened; LectureZIComplementaire receives it to decide on the
    // identity.
    int change = 0;
    const bool sessions = vci && m.OuvrirSessions(vehicule, b16Voies, calculo, change);
    // Ended by hand: left to the end of the scope, it would still be in force during the function
    // itself.
    preparation.reset();
    if (sessions && m.LectureZIComplementaire(change, calculo.Familly, &e.ensemble)) {
        // The function acts on the vehicle (an actuator test, a coding, a learning): none starts once
        // the program is ending, a stop that came while the sessions opened included. The end of the
        // program waits for the function alone, not for the interface and ignition dialogs before it.
        const EcritureVehicule ecriture(fonction.c_str());
        // A refusal leaves the answer null, so the callers report it as a failure, like a session
        // that did not open.
        if (ecriture.Permise())
            e.reponse.reset(Execute_Fonction_Com(m.handle_calculo_, calculo.Familly, fonction.c_str(), typeRetour,
                                                 parametre.data(), static_cast<int>(parametre.size())));
        // Taken from the current ECU and not from the request: when a request gives no name,
        // EtablirSessionCalculo fills it in from the ECU's reply.
        e.nom = m.calculo_courant_.AccurateType;
    }
    // Reached on every path, with 0 when no interface session was obtained.
    m.LibererSessionVCI(vci);
    return e;
}

} // namespace

void COM_Manager_REEL::runTestAct(List_IdCard* p_pListe) {
    IdCard* carte = PrendreCarte(p_pListe, IdCard::_TESTACT, true);
    if (!carte) return;
    std::unique_ptr<Status> reponse;
    if (auto* param = dynamic_cast<ParamTestActionneurs*>(carte->request)) {
        const TestActCalculo& test = param->test;
        Execution e = ExecuterFonction(*this, param->m_Car, param->m_b16Voies, test.calculo, test.param.text,
                                       param->moteur, IdCard::_TESTACT);
        // The identity is present just for a newly opened ECU. When its session was already open,
        // the answer goes out without the ECU set and name.
        if (auto* s = dynamic_cast<StatusTestActionneurs*>(e.reponse.get()); s && e.ensemble) {
            // The pointer is released so that the answer becomes its one owner; otherwise
            // Execution would delete it too.
            s->calculos = OwnedCopy<SetOfCalculo>(e.ensemble.release());
            s->calculo_name = e.nom;
        }
        reponse = std::move(e.reponse);
    }
    // The failure is a StatusListe and not a StatusTestActionneurs, so a reader must look at the
    // status before casting. A request of another class ends here as well.
    if (!reponse) reponse = Echec<StatusListe>();
    Repondre(carte, std::move(reponse));
}

void COM_Manager_REEL::runExecFuncAppli(List_IdCard* p_pListe) {
    IdCard* carte = PrendreCarte(p_pListe, IdCard::_EXEC_FUNC_APPLI, true);
    if (!carte) return;
    std::unique_ptr<Status> reponse;
    if (auto* param = dynamic_cast<ParamExecFuncAppli*>(carte->request)) {
        const TestActCalculo& fonction = param->test;
        Execution e = ExecuterFonction(*this, param->m_Car, param->m_b16Voies, fonction.calculo, fonction.param.text,
                                       param->moteur, IdCard::_EXEC_FUNC_APPLI);
        if (auto* s = dynamic_cast<StatusExecFuncAppli*>(e.reponse.get()); s && e.ensemble) {
            s->calculos = OwnedCopy<SetOfCalculo>(e.ensemble.release());
            s->calculo_name = e.nom;
            // Set together with the identity, so it too is absent when the ECU was already open.
            s->hit_key = Key(Key::_VALID);
        }
        reponse = std::move(e.reponse);
    }
    if (!reponse) {
        auto echec = Echec<StatusExecFuncAppli>();
        // Marks the failure in the value as well as in the two status fields.
        echec->value = -1;
        reponse = std::move(echec);
    }
    Repondre(carte, std::move(reponse));
}

void COM_Manager_REEL::runComPvn(List_IdCard* p_pListe) {
    IdCard* carte = p_pListe ? p_pListe->Get_Card(IdCard::_LANCE_PVN) : nullptr;
    if (!carte) return;
    auto* param = dynamic_cast<ParamPVN*>(carte->request);
    // May be null: the vehicle then stays at its defaults and the mileage found is not stored in a
    // context.
    Contexte* contexte = param ? param->contexte : nullptr;

    int32_t voies16 = 0;
    TypeOfCar vehicule;
    if (contexte) {
        vehicule.NameOf = contexte->GetTypeCommercial(voies16);
        vehicule.m_sInternalName = contexte->GetNomInterne();
    }
    // Copied after GetTypeCommercial, which fills voies16; without a context it is 0.
    vehicule.m_b16Voies = voies16;
    TypeOfCalculo bsi;
    bsi.Familly = "BMF";
    bsi.AccurateType = "BSI";

    char tampon[1024];
    std::memset(tampon, 0, sizeof tampon);
    CApiIhmTlcdPVN* interfaceCodage = CApiIhmTlcdPVN::GetInstance();
    if (interfaceCodage && !interfaceCodage->readContext(6, tampon, sizeof tampon)) tampon[0] = '\0';
    // The text -1 means that the interface gives no mileage, and the ECU is read instead. With
    // 45210, for example, no session is opened and that text goes to the context.
    const bool kmInterface = interfaceCodage && std::strcmp(tampon, "-1") != 0;

    std::unique_ptr<Status> reponse;
    if (!kmInterface && carte->addressee == IdCard::COMMUNICATION) {
        SourisAttente();
        const int vci = PrendreSessionVCI();
        if (vci) {
            // Both sessions are asked for, whatever the first gave.
            int change = 0;
            int vehiculeOuvert = EtablirSessionVehicule(vehicule, voies16, 0);
            int calculoOuvert = EtablirSessionCalculo(bsi, change, 0);
            if (vehiculeOuvert && calculoOuvert && LectureZIComplementaire(change, "BMF", nullptr))
                reponse.reset(
                    Execute_Fonction_Com(handle_calculo_, "BMF", "DISTANCEPARCOURUE", IdCard::_LANCE_PVN, nullptr, 0));
        }
        LibererSessionVCI(vci);
        SourisNormale();
    }
    // A null answer and one of another class both give null here, and are replaced by a fresh
    // StatusPVN without a failure mark.
    auto* pvn = dynamic_cast<StatusPVN*>(reponse.get());
    if (!pvn) {
        reponse = std::make_unique<StatusPVN>();
        pvn = static_cast<StatusPVN*>(reponse.get());
    }
    pvn->m_sTypeActionPVN = "get_km";
    // A mileage from the interface goes to the context alone; m_sKM carries what the ECU answered.
    if (contexte) contexte->SetKM(kmInterface ? std::string(tampon) : pvn->m_sKM);
    carte->answer = std::move(reponse);
}

void COM_Manager_REEL::runLectureParamGraphique(List_IdCard* p_pListe) {
    IdCard* carte = PrendreCarte(p_pListe, IdCard::_LANCE_MPM_GRAPHIQUES, true);
    if (!carte) return;
    auto* param = dynamic_cast<ParamMPMGraphiques*>(carte->request);
    // Copied out first because ConclureGraphique needs the text even when the request has the
    // wrong class or no session opens.
    const std::string texte = param ? param->commande : std::string();
    std::unique_ptr<StatusMPMGraphiques> reponse;
    const int vci = param ? PrendreSessionVCI() : 0;
    if (vci) {
        int change = 0;
        const TypeOfCalculo& calculo = param->m_Calculo;
        // Short-circuits: the identity is not read unless both sessions are open. The null pointer
        // says that the identity itself is not wanted.
        if (OuvrirSessions(param->m_Car, param->m_Car.m_b16Voies, calculo, change) &&
            LectureZIComplementaire(change, calculo.Familly, nullptr)) {
            InfosCalculateur infos(calculo.Familly);
            // The context and the real reading both use this handle, so they are set up after the
            // sessions open and before the acquisition starts.
            infos.setHandleCalculateur(handle_calculo_);
            ContexteCom contexteCom;
            contexteCom.setInfosCalc(infos);
            InstallerLectureReelle(handle_calculo_, calculo.Familly);
            reponse = AcquerirGraphique(texte, handle_calculo_, calculo_courant_.AccurateType);
        }
    }
    LibererSessionVCI(vci);
    // The answer is still null here if any step above failed. It is handed over by reference,
    // before Repondre takes it.
    ConclureGraphique(reponse, texte);
    Repondre(carte, std::move(reponse));
}

void COM_Manager_REEL::runPVNContact(List_IdCard* p_pListe) {
    IdCard* carte = p_pListe ? p_pListe->Get_Card(IdCard::_PVN_CONTACT) : nullptr;
    if (!carte) return;
    std::unique_ptr<StatusPVNContact> reponse;
    // For another addressee nothing is measured, and the card gets the default answer built at the
    // end.
    if (carte->addressee == IdCard::COMMUNICATION) {
        SourisAttente();
        if (const int vci = PrendreSessionVCI()) {
            reponse = std::make_unique<StatusPVNContact>();
            T_CMStats stats;
            // 1 when the test finds the ignition voltage, 0 otherwise; unlike TestPlusAPC, it does
            // not ask the technician or wait.
            reponse->contact = g_ComDllHandler.Test_Tension_Plus_APC(&stats) ? 1 : 0;
            LibererSessionVCI(vci);
        } else {
            // Without the interface nothing was measured: the flag keeps its value, the status says so.
            reponse = Echec<StatusPVNContact>();
        }
        SourisNormale();
    }
    if (!reponse) reponse = std::make_unique<StatusPVNContact>();
    carte->answer = std::move(reponse);
}
