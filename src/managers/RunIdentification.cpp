// The identification of the vehicle (request 42): its systems, options, engine, internal name,
// body style, VIN and mileage, from the launcher's command line, the body-systems ECU, the
// technician or the engine database.
#include "base/CModeRZ2000.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "com/CCOMBoardSession.h"
#include "com/ComDllHandler.h"
#include "db/engine_db.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "managers/COM_Manager_REEL.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "win/winuser.h"
#include "winlib/identification.h"
#include "winlib/textwindow.h"

#include <cassert>
#include <memory>
#include <string>

namespace {

// Fills the identification answer on the request's card while the interface session is held. A
// name from the launcher ends the vehicle session without reading the ECU; otherwise the
// body-systems ECU is read for a tagged options text, and ReglesNomInterne settles a name that is
// still missing. The internal name lives in two places, the manager's NomInterne, which also keys
// the open vehicle session, and the answer's own field, whose emptiness decides the next source. A
// state of 1 at the end means no options text was read and puts BSI_ERREUR among the systems.
DebugStream& Trace() { return DebugStream::acqFlux("COM_Manager"); }

// The comparison is exact, case included, and null entries of the list are skipped.
bool Contient(const ListString& liste, const std::string& texte) {
    for (int i = 0; i < liste.GetItemsInContainer(); ++i)
        if (liste[i] && *liste[i] == texte) return true;
    return false;
}

std::string TitreOutil() { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle(); }

bool ModePortail() { return (CFacadeModeRZ2000().WhichMode() & CModeRZ2000::MODE_PORTAIL) != 0; }

std::string ValeurLanceur(const std::string& libelle) {
    CInfoBurDiag info;
    CFacadeModeRZ2000().GetInfoBurDiag(info);
    return info.getValue(libelle);
}

// The question of the vehicles whose socket tells two variants apart: F3 gives the first name.
std::string QuestionPrise(long phrase, const std::string& image, const char* siF3, const char* sinon) {
    CSentenceExpander e;
    e.setTextFormat(2);
    e.concatCode(phrase);
    std::string message;
    e >> message;
    int touche = MessageBoxT2K(nullptr, TitreOutil(), "", "", message, "", 1, image, -1);
    // Any key other than F3, or a box closed another way, gives the second name.
    return touche == static_cast<int>(VK_F3) ? siF3 : sinon;
}

// The internal name of a vehicle that neither the launcher nor its body-systems ECU named.
void ReglesNomInterne(COM_Manager_REEL& m, StatusIdentificationVehicule& reponse, bool portail) {
    // A reference to the manager's member: the branches below set it together with the answer's
    // field.
    std::string& NomInterne = m.NomInterne;
    const std::string type = m.vehicule_courant_.NameOf;
    // The portal mode asks no question for these three types. Only the answer gets the name; the
    // manager's NomInterne is left as it was.
    if (portail && (type == "Q51" || type == "Q29" || type == "Q62")) {
        reponse.NomInterne = type == "Q62" ? "HX" : type;
        return;
    }
    if (type == "Q51") {
        CSentenceExpander e;
        e.setTextFormat(2);
        e.concatCodeStarAndSymbol(105578, "", '.');
        e.goToLine(1);
        e.concatCodeAndSymbol(117177, '.');
        e.goToLine(1);
        e.concatCodeAndSymbol(78759, '.');
        std::string message;
        e >> message;
        std::string vin = "VF";
        // Unless the dialog returns 13, neither the VIN nor the name is taken and the answer's
        // name stays empty.
        if (Dble_Saisie_VIN::Display_Dble_Saisie_VIN(nullptr, TitreOutil(), "", vin, message, 1, 0) == 13) {
            reponse.vin = vin;
            // Characters 4 and 5 of the VIN decide: one that begins VF37M gives R7. The length
            // test comes first because compare throws when its start lies beyond the end of the
            // text.
            NomInterne = vin.size() >= 5 && vin.compare(3, 2, "7M") == 0 ? "R7" : "Q51";
            reponse.NomInterne = NomInterne;
        }
    } else if (type == "Q29") {
        NomInterne = QuestionPrise(125566, "priseQ29.bmp", "R3_CAN", "Q29");
        reponse.NomInterne = NomInterne;
    } else if (type == "Q62") {
        NomInterne = QuestionPrise(125566, "priseQ62.bmp", "HXCAN", "HX");
        reponse.NomInterne = NomInterne;
    } else if (type == "Q35") {
        IdentificationQ35 dialogue;
        const std::string vinLanceur = ValeurLanceur("shtNoVin=");
        if (vinLanceur.empty()) {
            dialogue.display_identificationQ35(1);
            // An empty entry must not erase a VIN that the ECU may already have given.
            if (!dialogue.getVIN().empty()) reponse.vin = dialogue.getVIN();
        } else {
            reponse.vin = vinLanceur;
            dialogue.setVIN(vinLanceur);
            dialogue.display_identificationQ35(3);
        }
        NomInterne = "R4";
        reponse.NomInterne = NomInterne;
        reponse.Silhouette = dialogue.getSilhouette();
        if (!dialogue.getOption().empty()) reponse.options.Add(dialogue.getOption());
    } else if (type == "Q78") {
        NomInterne = QuestionPrise(135662, "", "N52CAN", "N52");
        reponse.NomInterne = NomInterne;
    } else {
        BdD_IntName bdd;
        if (bdd.open("")) {
            bdd.getNomInterneViaDAM(type, m.vehicule_courant_.SerialNumber, NomInterne);
            bdd.close();
        }
        // If the database did not open, this is what the member already held, normally the
        // vehicle's type, which EtablirSessionVehicule puts into an empty NomInterne.
        reponse.NomInterne = NomInterne;
    }
}

} // namespace

void COM_Manager_REEL::runIdentification(List_IdCard* p_pListe) {
    // EtablirSessionVehicule reuses a session only if its name equals NomInterne. Clearing it
    // makes a session left open under a name close and open again under the vehicle's type.
    NomInterne.clear();
    SourisAttente();
    IdCard* fiche = p_pListe ? p_pListe->Get_Card(IdCard::_IDENTIFICATION) : nullptr;
    assert(fiche != nullptr && "fiche != NULL");
    auto* param = dynamic_cast<ParamIdentificationVehicule*>(fiche->request);
    assert(param != nullptr && "param != NULL");

    if (!board_session_->EtablirSessionVCI(__FILE__, __LINE__, 1)) {
        auto refus = std::make_unique<StatusIdentificationVehicule>();
        refus->systemes.Add("BSI_ERREUR");
        fiche->answer = std::move(refus);
        board_session_->FermerSessionVCI();
        SourisNormale();
        return;
    }
    EtablirSessionVehicule(param->m_Car, param->m_b16Voies, 0);
    auto* reponse = new StatusIdentificationVehicule;
    // The card owns the answer from here on; reponse is a plain pointer used to fill it in place
    // and must not be deleted.
    fiche->answer.reset(reponse);
    int etat = 1;

    if (handle_vehicule_ != 0) {
        const bool portail = ModePortail();
        if (portail) {
            NomInterne = ValeurLanceur("ppsNomInterne=");
            reponse->NomInterne = NomInterne;
            reponse->Silhouette = ValeurLanceur("ppsSil=") == "J" ? "COUPE" : "";
        }
        if (!reponse->NomInterne.empty()) {
            reponse->moteur = ValeurLanceur("ppsMot=");
            reponse->vin = ValeurLanceur("shtNoVin=");
            // The empty vehicle with the closing flag closes the ECU and vehicle sessions, since
            // nothing will be read. It also empties vehicule_courant_, so code after this cannot
            // rely on it.
            EtablirSessionVehicule(TypeOfCar(), 0, 1);
            if (reponse->NomInterne == "R6") {
                reponse->Silhouette = "BERLINE";
                // With 17 characters and a B in fifth place, as in VF31B followed by twelve more,
                // the default BERLINE becomes CABRIOLET. The length test also keeps the index in
                // range.
                if (reponse->vin.size() == 17 && reponse->vin[4] == 'B') reponse->Silhouette = "CABRIOLET";
            }
        } else {
            std::string familles, codeDiag;
            // Both texts are just traced here, but the call keeps them in the manager for later
            // use. It also reopens the vehicle session if the launcher's empty name was put into
            // NomInterne above.
            GetFamillesTestGlobal(vehicule_courant_.NameOf, vehicule_courant_.SerialNumber, param->m_b16Voies, familles,
                                  codeDiag, 0);
            Trace() << "runIdentification: familles '" << familles << "', code diag '" << codeDiag << "'\n";
            TypeOfCalculo bsi;
            bsi.Familly = "BMF";
            int change = 0;
            std::string options;
            // Tells a failed read from an ECU that answered with an empty text, which still counts
            // as read.
            bool lu = false;
            if (EtablirSessionCalculo(bsi, change, 0)) {
                int32_t h = g_ComDllHandler.CalcExecFunc(handle_calculo_, "OPTIONSVEHICULE", nullptr, 0);
                T_CMStats stats;
                int taille = 0;
                if (Attendre_Statut_Com(h, stats, &taille) && taille >= 0) {
                    std::string tampon(static_cast<size_t>(taille) + 1, '\0');
                    if (g_ComDllHandler.GetResult(h, tampon.data(), taille)) {
                        options.assign(tampon.data(), static_cast<size_t>(taille));
                        lu = true;
                    }
                }
            }
            if (lu) {
                Trace() << "runIdentification: options '" << options << "'\n";
                ExtractTagNoCase("$m$", options, reponse->moteur);
                ExtractTagNoCase("$k$", options, reponse->km);
                if (ExtractTagNoCase("$pv$", options, reponse->NomInterne)) NomInterne = reponse->NomInterne;
                // A VIN of any length but 17 is dropped rather than passed on in part.
                if (ExtractTagNoCase("$codevin$", options, reponse->vin) && reponse->vin.size() != 17)
                    reponse->vin.clear();
                ExtractTagListNoCase("$s$", options, reponse->systemes);
                ExtractTagListNoCase("$o$", options, reponse->options);
                std::string silhouette;
                if (ExtractTagNoCase("$silhouette$", options, silhouette) && !silhouette.empty()) {
                    reponse->options.Add(silhouette);
                    reponse->Silhouette = silhouette;
                }
                etat = 2;
            }
        }

        // An R4 needs one of these three options. A COUPE gets BSI_TRANS without a question; for
        // the others the technician chooses, and an empty choice adds nothing.
        if (reponse->NomInterne == "R4" && !Contient(reponse->options, "BSI_TRANS") &&
            !Contient(reponse->options, "BSI_R4_2003") && !Contient(reponse->options, "BSI_EV")) {
            if (reponse->Silhouette == "COUPE") {
                reponse->options.Add("BSI_TRANS");
            } else {
                IdentificationQ35 dialogue;
                dialogue.display_identificationQ35(2);
                if (!dialogue.getOption().empty()) reponse->options.Add(dialogue.getOption());
            }
        }

        // Kept after the R4 test: for a Q35 the rules set R4 and show IdentificationQ35
        // themselves, so running them first could show that dialog twice.
        if (reponse->NomInterne.empty()) ReglesNomInterne(*this, *reponse, portail);
    }

    if (etat == 1) reponse->systemes.Add("BSI_ERREUR");
    // Covers a successful read that listed no system. After the line above the list is not empty,
    // so the mark is not added twice.
    if (reponse->systemes.GetItemsInContainer() == 0) reponse->systemes.Add("BSI_ERREUR");
    // Gives back this request's own reference; a vehicle session still open holds another one,
    // which keeps the interface session alive.
    board_session_->FermerSessionVCI();
    SourisNormale();
}
