// The vehicle and ECU sessions of the real manager, the voltage checks before an ECU session and
// the ECU families of a vehicle.
#include "cards/IdCard.h"
#include "com/CCOMBoardSession.h"
#include "com/ComDllHandler.h"
#include "forms/dialogs.h"
#include "managers/COM_Manager_REEL.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "vehicle/operation_wait.h"
#include "win/modal_wait.h"
#include "win/stop_signals.h"
#include "win/winuser.h"

#include <algorithm>
#include <string>

namespace {

DebugStream& Trace() { return DebugStream::acqFlux("COM_Manager"); }

// Between two voltage tests while the technician is asked to switch the ignition on.
constexpr UINT kIntervalleTensionMs = 250;

// The text of a result buffer (up to its first zero byte).
std::string Resultat(int32_t handle, int taille) {
    std::string buffer(static_cast<size_t>(taille) + 1, '\0');
    g_ComDllHandler.GetResult(handle, buffer.data(), taille);
    return std::string(buffer.c_str());
}

bool EstEspEbc440(const TypeOfCalculo& calculo) {
    return (calculo.Familly == "TELE_ABRASR" || calculo.Familly == "ABRASR") && calculo.AccurateType == "ESP_EBC_440";
}

// The vehicles whose ignition is checked through the battery only: "VehiculesBatterieSeule=".
bool BatterieSeule(const std::string& nomInterne) {
    std::string liste;
    LoadSetupVar("VehiculesBatterieSeule=", "", liste);
    size_t debut = 0;
    while (debut <= liste.size()) {
        size_t fin = liste.find(',', debut);
        std::string nom = liste.substr(debut, fin == std::string::npos ? fin : fin - debut);
        size_t b = nom.find_first_not_of(" \t");
        size_t e = nom.find_last_not_of(" \t");
        if (b != std::string::npos && rt::EqualNoCase(nom.substr(b, e - b + 1), nomInterne)) return true;
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    return false;
}

bool TensionAPC() {
    T_CMStats stats;
    return g_ComDllHandler.Test_Tension_Plus_APC(&stats);
}

bool TensionBatterie() {
    T_CMStats stats;
    return g_ComDllHandler.Test_Tension_Batterie(&stats);
}

} // namespace

int COM_Manager_REEL::EtablirSessionVehicule(const TypeOfCar& p_Vehicule, int p_b16Voies, int p_bFermeture) {
    Trace().Format("EtablirSessionVehicule: courant '%s' (%d), demande '%s' (%d), ouvert '%s', NomInterne '%s', "
                   "fermeture %d\n",
                   vehicule_courant_.NameOf.c_str(), vehicule_courant_.SerialNumber, p_Vehicule.NameOf.c_str(),
                   p_Vehicule.SerialNumber, opened_vehicule_.c_str(), NomInterne.c_str(), p_bFermeture);
    if (p_bFermeture != 1 && !(vehicule_courant_ != p_Vehicule) && opened_vehicule_ == NomInterne) return 1;

    vehicule_courant_ = p_Vehicule;
    T_CMStats stats;
    {
        // The ECU's close, the vehicle's and the interface session's when they held its last
        // reference share one bound.
        const FermeturesGroupees l_Groupe;
        if (handle_calculo_ != 0) {
            int32_t h = g_ComDllHandler.CalcClose(handle_calculo_);
            handle_calculo_ = 0;
            calculo_courant_ = TypeOfCalculo();
            Attendre_Fermeture_Com(h, stats);
            RendreReference(vci_calculo_);
        }
        if (handle_vehicule_ != 0) {
            int32_t h = g_ComDllHandler.VehiculeClose(handle_vehicule_);
            handle_vehicule_ = 0;
            Trace() << "VehiculeClose\n";
            Attendre_Fermeture_Com(h, stats);
            RendreReference(vci_vehicule_);
            if (p_bFermeture == 0 && opened_vehicule_ == NomInterne) {
                vehicule_courant_ = TypeOfCar();
                opened_vehicule_.clear();
            }
        }
    }
    familles_testglobal_.clear();
    code_diag_.clear();
    if (vehicule_courant_.NameOf.empty()) return 1;
    if (NomInterne.empty()) NomInterne = vehicule_courant_.NameOf;

    std::string serie = std::to_string(static_cast<uint32_t>(vehicule_courant_.SerialNumber));
    Trace().Format("Etablir session véhicule '%s' / '%s'\n", NomInterne.c_str(), serie.c_str());
    opened_vehicule_ = NomInterne;
    // The vehicle session lives inside the interface session, which it keeps open while it lives.
    vci_vehicule_ = board_session_->EtablirSessionVCI(__FILE__, __LINE__, 0);
    if (vci_vehicule_) {
        handle_vehicule_ =
            g_ComDllHandler.VehiculeOpen(opened_vehicule_.c_str(), "", serie.c_str(), p_b16Voies ? 1 : 4);
        // Cut by the end, the opening, the vehicle's close and the interface's are waited for.
        if (Attendre_Statut_Com(handle_vehicule_, stats, nullptr) || OuvertureAchevee(handle_vehicule_, 3)) {
            Trace().Format("VehiculeOpen OK => 0x%d\n", handle_vehicule_);
        } else {
            Trace() << "VehiculeOpen KO\n";
            handle_vehicule_ = 0;
        }
    }
    calculo_courant_ = TypeOfCalculo();
    if (handle_vehicule_ == 0) {
        RendreReference(vci_vehicule_);
        vehicule_courant_ = TypeOfCar();
        return 0;
    }
    return 1;
}

void COM_Manager_REEL::RendreReference(int& p_bReference) {
    if (!p_bReference) return;
    p_bReference = 0;
    board_session_->FermerSessionVCI();
}

bool COM_Manager_REEL::OuvertureAchevee(int32_t p_hOuverture, int p_iAttentes) {
    // Only an opening that the program's end cut is waited for again.
    if (p_hOuverture == 0 || !rt::win::Quitting() || rt::win::VehicleWriteUnderWay()) return false;
    T_COM_State l_Etat = 0;
    T_CMStats l_Stats;
    int l_iTaille = 0;
    g_ComDllHandler.GetStatus(p_hOuverture, &l_Etat, &l_Stats, &l_iTaille, 0);
    if (l_Etat != 1) return l_Etat != 0 && l_Stats.general == 0;
    // The driver still opens it: the session may come to be open. It is waited for within the end's
    // one bound, as a close is, so that the end closes it; left unanswered, it is said to be left.
    AnnoncerFermeturesFin(p_iAttentes);
    if (Attendre_Fermeture_Com(p_hOuverture, l_Stats) != 0) {
        Trace().Format("Ouverture %d achevee pendant la fin du programme : elle sera fermee\n", p_hOuverture);
        return true;
    }
    Trace().Format("Ouverture %d laissee sans reponse : la session reste peut-etre ouverte\n", p_hOuverture);
    AnnoncerOuvertureLaissee();
    return false;
}

int COM_Manager_REEL::EtablirSessionCalculo(const TypeOfCalculo& p_Calculo, int& p_bChange, int p_bForce) {
    p_bChange = p_bForce == 1 ? 1 : (calculo_courant_ != p_Calculo ? 1 : 0);
    // The same ECU's session opened again: the ECU stays the one the engine knows (its name, its
    // journal's state), and is no new ECU for the request.
    bool l_bRouverture = false;
    if (p_bChange == 0 && handle_calculo_ != 0 && rt::vehicle::OperationLaisseeSur(handle_calculo_)) {
        // The technician left an operation that the ECU still runs: its session is closed, which
        // ends it, and opened again for what comes.
        Trace() << "EtablirSessionCalculo: operation laissee en cours, session fermee et rouverte\n";
        p_bChange = 1;
        l_bRouverture = true;
    }
    const TypeOfCalculo l_Calculo = l_bRouverture ? calculo_courant_ : p_Calculo;
    Trace().Format("EtablirSessionCalculo: calculo_courant_= %s\n", calculo_courant_.AccurateType.c_str());
    Trace().Format("EtablirSessionCalculo: calculo= %s\n", p_Calculo.AccurateType.c_str());
    if (p_bChange == 0) {
        if (EstEspEbc440(calculo_courant_)) {
            Trace() << "Pas changement de calculo\n";
            TestPlusAPC();
        }
        return 1;
    }

    if (!l_bRouverture) {
        etat_jdd_ = 2;
        jdd_lu_ = 0;
    }
    T_CMStats stats;
    if (handle_calculo_ != 0) {
        Trace() << "EtablirSessionCalculo: CalcClose\n";
        int32_t h = g_ComDllHandler.CalcClose(handle_calculo_);
        handle_calculo_ = 0;
        calculo_courant_ = TypeOfCalculo();
        if (Attendre_Fermeture_Com(h, stats) == 0)
            Trace() << "Erreur lors de la fermeture session calculo\n";
        else
            Trace() << "Pas d'erreur, fin AttendreFinCOM\n";
        RendreReference(vci_calculo_);
    }
    if (!board_session_->ControlerCarteVCI()) {
        Trace() << "Sortie EtablirSessionCalculo VCI invalide\n";
        return 0;
    }
    calculo_courant_ = l_Calculo;
    handle_calculo_ = 0;
    if (calculo_courant_.Familly.empty()) {
        Trace() << "Sortie EtablirSessionCalculo calculo vide\n";
        return 1;
    }
    const std::string& type = calculo_courant_.AccurateType;
    bool avecNom = !type.empty() && type != TypeOfCalculo::UNDEFINED;
    std::string nom = avecNom ? type : std::string();
    TestPlusAPC();

    Trace() << "Appel COM : \n";
    Trace().Format("      veh handle => %d\n", handle_vehicule_);
    Trace().Format("      famille    => %s\n", calculo_courant_.Familly.c_str());
    Trace().Format("      calculo    => %s\n", nom.c_str());
    // The ECU session keeps the interface session open while it lives.
    vci_calculo_ = board_session_->EtablirSessionVCI(__FILE__, __LINE__, 0);
    handle_calculo_ = vci_calculo_ ? g_ComDllHandler.CalcOpen(handle_vehicule_, calculo_courant_.Familly.c_str(),
                                                              avecNom ? nom.c_str() : nullptr)
                                   : 0;
    Trace().Format("Handle retourne: %d\n", handle_calculo_);
    // Cut by the end, the opening and the ECU's, the vehicle's and the interface's closes are waited for.
    if (Attendre_Statut_Com(handle_calculo_, stats, nullptr) == 0 && !OuvertureAchevee(handle_calculo_, 4)) {
        Trace().Format("Erreur ouverture session calculo: general: %u\ncom: %u\n", stats.general, stats.com);
        handle_calculo_ = 0;
        calculo_courant_ = TypeOfCalculo();
        RendreReference(vci_calculo_);
        return 0;
    }
    if (!avecNom) {
        std::string texte = Resultat(handle_calculo_, 127);
        Trace().Format("Result Calc_Open: %s\n", texte.c_str());
        std::string nomLu;
        if (size_t deuxPoints = texte.find(':'); deuxPoints != std::string::npos) {
            Trace() << "Passage deux point\n";
            nomLu = texte.substr(0, deuxPoints);
        } else if (texte.find("NEW_VERSION") != std::string::npos) {
            Trace() << "New_Version\n";
            nomLu = texte;
        } else {
            Trace() << "Extract $C$\n";
            if (size_t c = texte.find("$C$"); c != std::string::npos) {
                size_t debut = c + 3;
                size_t fin = texte.find('$', debut);
                nomLu = texte.substr(debut, fin == std::string::npos ? fin : fin - debut);
                size_t b = nomLu.find_first_not_of(' ');
                nomLu = b == std::string::npos ? std::string() : nomLu.substr(b, nomLu.find_last_not_of(' ') - b + 1);
            }
        }
        Trace().Format("Nom calc avant: '%s'\n", calculo_courant_.AccurateType.c_str());
        calculo_courant_.AccurateType = nomLu;
        Trace().Format("Nom calc apres: '%s'\n", calculo_courant_.AccurateType.c_str());
    }
    if (l_bRouverture) p_bChange = 0;
    return 1;
}

bool COM_Manager_REEL::AttendreTension(bool (*test)()) {
    bool espEbc = test == &TensionAPC && EstEspEbc440(calculo_courant_);
    CSentenceExpander premier;
    premier.setTextFormat(2);
    premier.concatCodeAndSymbol(1068, ':');
    premier.goToLine(2);
    premier.concatFreeText("- ");
    premier.concatCodeAndSymbol(125089, '.');
    premier.goToLine(1);
    premier.concatFreeText("- ");
    premier.concatCodeAndSymbol(1784, '.');
    CSentenceExpander second;
    second.setTextFormat(2);
    second.concatCode(124356);
    CSentenceExpander titre;
    titre.setTextFormat(2);
    titre.concatCode(62882);
    std::string t1 = premier.getText(), t2 = second.getText(), t0 = titre.getText();

    int reponse = 0;
    OuvreDialogue5(&reponse, t0.c_str(), t1.c_str(), t2.c_str(), "contact.bmp");
    uint64_t echeance = rt::NowMs() + static_cast<uint64_t>(DelaiCom()) * 1000;
    bool present = false;
    rt::win::WaitFor attente;
    attente.label = "COM_Manager_REEL::AttendreTension";
    attente.tickMs = kIntervalleTensionMs;
    attente.tick = [&] {
        present = test();
        if (present) return false;
        // For this ECU only the voltage ends the wait (or the communication deadline).
        if (espEbc && rt::NowMs() >= echeance) return false;
        return !(reponse == 1 && !espEbc);
    };
    rt::win::ModalWait(attente);
    FermeDialogue5();
    ActiveMessage();
    SourisAttente();
    return present;
}

bool COM_Manager_REEL::TestPlusAPC() {
    Trace() << "EtablirSessionCalculo ==> TestPlusAPC\n";
    if (BatterieSeule(NomInterne)) return TestPlusBAT();
    if (TensionAPC()) return true;
    return AttendreTension(&TensionAPC);
}

bool COM_Manager_REEL::TestPlusBAT() {
    Trace() << "EtablirSessionCalculo ==> TestPlusBAT\n";
    if (TensionBatterie()) return true;
    return AttendreTension(&TensionBatterie);
}

void COM_Manager_REEL::GetFamillesTestGlobal(const std::string& p_sNomVehicule, int p_iNumeroSerie, int p_b16Voies,
                                             std::string& p_sFamilles, std::string& p_sCodeDiag, int p_bReset) {
    Trace() << "COM_Manager_REEL::GetFamillesTestGlobal\n";
    if (p_bReset == 1) {
        code_diag_.clear();
        familles_testglobal_.clear();
    }
    TypeOfCar vehicule(p_iNumeroSerie, p_sNomVehicule);
    if (!board_session_->EtablirSessionVCI(__FILE__, __LINE__, 1)) {
        Trace() << "Echec ouverture session\n";
        p_sFamilles = p_sCodeDiag = "ERREUR";
        return;
    }
    if (!EtablirSessionVehicule(vehicule, p_b16Voies, 0)) {
        Trace() << " erreur ouverture session véhicule\n";
        p_sFamilles = p_sCodeDiag = "ERREUR";
        board_session_->FermerSessionVCI();
        return;
    }
    T_CMStats stats;
    if (familles_testglobal_.empty()) {
        int change = 0;
        EtablirSessionCalculo(TypeOfCalculo(), change, 0);
        int32_t h = g_ComDllHandler.FamilyGetList(handle_vehicule_);
        if (Attendre_Statut_Com(h, stats, nullptr)) {
            familles_testglobal_ = Resultat(h, 1023);
            if (familles_testglobal_.empty()) familles_testglobal_ = "VIDE";
        }
        Trace().Format(" familles_testglobal_= %s\n", familles_testglobal_.c_str());
    }
    // A list the vehicle did not give is a failed exchange, never a vehicle without ECUs: it is
    // not kept, and the next call asks again.
    if (familles_testglobal_.empty()) {
        Trace() << " erreur lecture familles\n";
        p_sFamilles = p_sCodeDiag = "ERREUR";
        board_session_->FermerSessionVCI();
        return;
    }
    p_sFamilles = familles_testglobal_ == "VIDE" ? std::string() : familles_testglobal_;
    if (code_diag_.empty()) {
        int32_t h = g_ComDllHandler.VehGetInfo(handle_vehicule_, 1);
        if (Attendre_Statut_Com(h, stats, nullptr)) {
            code_diag_ = Resultat(h, 1023);
            if (code_diag_.empty()) code_diag_ = "VIDE";
        }
        if (code_diag_.empty()) code_diag_ = "ERREUR";
    }
    p_sCodeDiag = code_diag_ == "VIDE" || code_diag_ == "ERREUR" ? p_sFamilles : code_diag_;
    board_session_->FermerSessionVCI();
}
