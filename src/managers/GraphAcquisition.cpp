/*
 * Serves a graph acquisition in two steps that share one answer object. The first prepares a
 * measurement from the parameters selected in CGestionMPM, runs the recording window on it and
 * turns the closing key and return code into an answer, or gives none when preparation fails. The
 * second accepts that missing answer, builds a failure in its place, and lets the technician keep
 * or drop a failed recording according to the number of samples CGestionMPM holds.
 */
#include "managers/GraphAcquisition.h"

#include "db/mpm_calculateur.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "measure/CGestionMPM.h"
#include "measure/PreparationMPM.h"
#include "phrases/phrases.h"
#include "vehicle/veholink_ecu.h"
#include "winlib/textwindow.h"

namespace {
std::string TitreOutil() { return ZORVANE_GlobalExternalData::gObj()->getDataServer()->getToolTitle(); }
} // namespace

std::unique_ptr<StatusMPMGraphiques> AcquerirGraphique(const std::string& commande, int ecuHandle,
                                                       const std::string& typeCalculateur) {
    StringVectorVeholink voies;
    for (const std::string& nom : CGestionMPM::getInstance()->getListeParamsSelectionnes())
        voies.insert(nom);
    MPMCalculateur mesure(-1);
    ListeParametres parametres;
    // The order matters: the parameters are loaded only once the preparation has succeeded, and a
    // refusal of either gives a null answer, which ConclureGraphique turns into a failure.
    if (!mesure.preparerMesures(voies, 0) || !mesure.chargerParametres(parametres)) return nullptr;
    int touche = 0;
    const int r = OuvrirFenetreMpmHtml(&touche, ecuHandle, typeCalculateur, mesure, parametres);
    mesure.FermerMesure();
    auto reponse = std::make_unique<StatusMPMGraphiques>();
    reponse->texte = commande;
    reponse->commande = commande;
    // A closing key other than these three leaves the answer's hit key as it was constructed.
    if (touche == 13)
        reponse->SetHitKey(Key(Key::_VALID));
    else if (touche == 112)
        reponse->SetHitKey(Key(Key::_PREV));
    else if (touche == 118)
        reponse->SetHitKey(Key(Key::_RESTART));
    // Only 0 and 1 set the statuses; another return code keeps those the answer was built with. A
    // 0 is what makes ConclureGraphique show its message.
    if (r == 0) reponse->status_1 = reponse->status_2 = Status::_MISFUNCTION;
    if (r == 1) reponse->status_1 = reponse->status_2 = Status::_NO_ERROR;
    ResetMPM();
    return reponse;
}

void ConclureGraphique(std::unique_ptr<StatusMPMGraphiques>& reponse, const std::string& commande) {
    if (!reponse) {
        reponse = std::make_unique<StatusMPMGraphiques>();
        reponse->texte = commande;
        reponse->commande = commande;
        reponse->status_1 = reponse->status_2 = Status::_MISFUNCTION;
    }
    // An answer that did not fail leaves here untouched, with the key the window gave it.
    if (reponse->status_1 != Status::_MISFUNCTION) return;
    CSentenceExpander message, aide;
    message.setTextFormat(2);
    aide.setTextFormat(2);
    aide.concatCodeStarAndSymbol(46843, "F1", '.');
    std::string texteMessage, texteAide;
    // With 5 samples the technician is asked, and key 13 turns the failure into a success; with 4
    // the message only informs and the statuses stay at failure.
    if (CGestionMPM::getInstance()->m_lNbEchantillons > 4) {
        message.concatCode(46484);
        aide.goToLine(1);
        aide.concatCodeAndSymbol(78759, '.');
        message >> texteMessage;
        aide >> texteAide;
        if (MessageBoxT2K(nullptr, TitreOutil(), TitreOutil(), "", texteMessage, texteAide, 6, "", -1) == 13) {
            reponse->SetHitKey(Key(Key::_VALID));
            reponse->status_1 = reponse->status_2 = Status::_NO_ERROR;
        } else {
            reponse->SetHitKey(Key(Key::_PREV));
        }
    } else {
        reponse->SetHitKey(Key(Key::_PREV));
        message.concatCode(109739);
        message >> texteMessage;
        aide >> texteAide;
        MessageBoxT2K(nullptr, TitreOutil(), TitreOutil(), "", texteMessage, texteAide, 5, "", -1);
    }
}
