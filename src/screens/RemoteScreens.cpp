// The remote-service screens of the main window: the Internet access that runs every remote
// service a cell asks for, the display of a blank ECU's download file, the web link, and the
// small screens around them (auxiliary options, connection, PR codes, coding configuration).
#include "base/CGestionSTC.h"
#include "base/CInet.h"
#include "base/CModeRZ2000.h"
#include "base/DebugPrintf.h"
#include "cards/RemoteRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "com/COM_Manager.h"
#include "db/engine_db_stcapi.h"
#include "db/runkit.h"
#include "dispatch/CTraceManager.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "phrases/phrases.h"
#include "remote/farlink.h"
#include "remote/servqlm.h"
#include "remote/surequipement_ihm.h"
#include "runtime/debug.h"
#include "runtime/fileutil.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "screens/TEvMainWindow.h"
#include "win/modal_wait.h"
#include "win/winsys.h"
#include "winlib/identification.h"
#include "winlib/remotewindows.h"
#include "winlib/textwindow.h"
#include "winlib/userinfo.h"

#include <cstring>
#include <memory>

namespace {

// Phrase numbers resolved at run time, so a wrong one compiles and simply shows another message.
// They go through CSentenceExpander with "THESAU", except the last, which is handed to OurPhrase
// together with its French text.
constexpr long PHRASE_MAJDIST_EN_COURS = 124379;
constexpr long PHRASE_MAJDIST_EN_COURS_2 = 124380;
constexpr long PHRASE_INTER_OUVERT = 125084;
constexpr long PHRASE_INTER_OUVERT_2 = 125085;
constexpr long PHRASE_SUREQ_ECHEC = 114655;
constexpr long PHRASE_ERREUR = 90580;
constexpr long PHRASE_SUREQ_RENVOYER = 114657;
constexpr long PHRASE_PATIENTER = 82504;
constexpr long PHRASE_CONNEXION_PRESENTE = 111390;
constexpr long PHRASE_TELECHARGER_CALCULATEUR = 998992;

// The remote service whose VIN entry goes on, through screens that take no key (the connection
// on the workshop PC, the Internet access), to a download into the vehicle's ECU; the other
// downloads ask before they write, further on.
bool MeneAuTelechargement(int code) { return code == GivenParam::TCHGT_CALC_DISTANCE; }

// The key pressed in a library's screens, as the answer gives it. The program ending is no key of
// the technician: the answer then carries none.
Key CleReponse(int touche) {
    // Tested before the switch because a service that was cut often leaves the key at 0, which the
    // default case would turn into a validation.
    if (rt::win::Quitting()) return Key();
    switch (touche) {
    case VK_F3:
        return Key(Key::_YES);
    case 13:
        return Key(Key::_VALID);
    case VK_F1:
        return Key(Key::_PREV);
    case VK_F4:
        return Key(Key::_NO);
    case VK_F7:
        return Key(Key::_RESTART);
    // Key 0 lands here too. Services set the key mainly when they fail, so a success with touche
    // still 0 is answered as _VALID. The reverse does not hold: a refusal that recorded no key
    // also gives _VALID, so the outcome must be read from the answer's ok, not from its key.
    default:
        return Key(Key::_VALID);
    }
}

// Anything but real mode counts as simulated. The same test feeds the global communication mode
// and the setModeSimu calls of the connected services, which keeps the two in agreement.
bool ModeSimule() { return !COM_Manager_Factory::IsModeReel(); }

// The point of service of the workshop for the server services.
void InsererPDS() {
    // The user information is loaded first, then copied field by field, and insertPDS comes last,
    // once the record is complete. Both screens that talk to the servers call this before they
    // create their service object.
    C_InfosUtilisateurVORI infos("");
    infos.Charger();
    CInfoPDS pds;
    pds.setCode_Client(infos.CodeClient);
    pds.setTelephone(infos.Telephone);
    pds.setVille(infos.Ville);
    pds.setNum_Serie(infos.IdPC);
    insertPDS(pds);
}

// Looks up the vehicle of the current context by its internal name. A base that does not open
// gives 0, the same result as a vehicle outside the extended scope, so the caller then withholds
// the ECU details instead of failing.
int EstPerimetreEtendu() {
    BdD_Stcapi base;
    int etendu = 0;
    if (base.open("")) {
        etendu = base.isPerimetreEtendu(ZORVANE_GlobalExternalData::gObj()->getContext()->GetNomInterne());
        base.close();
    }
    DebugPrintf("Type de périmètre : %s\n", etendu ? "étendu" : "dégradé");
    return etendu;
}

// Two phrases, each followed by a mark, on lines apart.
std::string DeuxPhrases(long premiere, char marque1, int lignes, long seconde, char marque2) {
    // For example, DeuxPhrases(a, '.', 2, b, '.') writes phrase a with its full stop, calls
    // goToLine(2), then writes phrase b with its full stop. The line count is the caller's choice,
    // which is how the two update messages get different spacing.
    CSentenceExpander expander;
    expander.setTextFormat(2);
    expander.concatCodeAndSymbol(premiere, marque1, "THESAU");
    expander.goToLine(lignes);
    expander.concatCodeAndSymbol(seconde, marque2, "THESAU");
    return expander.getRawData();
}

// Keeps a new service object in its member of the link; the link owns it, and the object an
// earlier operation left there goes (nothing else holds it once the member is overwritten).
template <class T> T* Garder(T*& membre, T* objet) {
    // The caller's new expression is evaluated before this body runs, so old and new object exist
    // together for a moment. Deleting a null member is harmless, which covers the first use.
    // Pointers obtained earlier through the old object must not be used after this call.
    delete membre;
    membre = objet;
    return objet;
}

} // namespace

// ---------------------------------------------------------------- Internet access (51)

void TEvMainWindow::DisplayAccesInternet(IdCard* card) {
    // Runs the one service named by the request's fonctionnalite. After the common preparation,
    // the answer is placed on the card and the matching case fills it in; the local touche
    // collects the key that closed the service's screens. The common end then clears ok if the
    // program is stopping and converts touche into the answer's key.
    DebugPrintf("TEvMainWindow::DisplayAccesInternet => Begin\n");
    auto* request = dynamic_cast<ParamInternet*>(card->request);
    if (!request) return;
    // Set ahead of the service objects, which are created further down, so that they start with
    // the right communication mode.
    StcSimu::SetModeCommunication(ModeSimule());
    CGestionSTC* stc = CGestionSTC::getInstance();
    const int etendu = EstPerimetreEtendu();
    stc->setPerimetreEtendu(etendu);
    InsererPDS();
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    // A card that already has its answer stops here, but only after the communication mode, the
    // scope and the point of service have been set again. Moving this test higher would leave
    // those shared settings as the previous screen left them.
    if (card->answer) return;

    DeleteTextWindow();
    // The card takes ownership before the service runs, and the cases write through the raw
    // pointer. A return in the middle, when the window has gone, therefore leaves on the card an
    // answer holding just what was written up to then.
    auto owned = std::make_unique<StatusInternet>();
    StatusInternet* answer = owned.get();
    card->answer = std::move(owned);
    int touche = 0;
    // Services run message loops in which this window can be destroyed. The token can still be
    // read afterwards: when *life is false, no member of this object may be touched.
    auto life = LifeToken();
    const ParamInternet& r = *request;
    const std::string vide;
    // Passes an ECU detail through in the extended scope and replaces it with an empty text
    // otherwise. It returns a reference, which stays valid because both the request's strings and
    // vide outlive the service calls.
    auto ecu = [&](const std::string& texte) -> const std::string& { return etendu ? texte : vide; };
    // A stop that came before or meanwhile (the lookups above take a while) starts no exchange with
    // the servers: the answer reports none, with no key.
    if (rt::win::Quitting()) {
        DebugPrintf("Service %d non lancé : fin du programme\n", r.fonctionnalite);
        answer->ok = 0;
        answer->SetHitKey(Key());
        DebugPrintf("TEvMainWindow::DisplayAccesInternet => End\n");
        return;
    }
    // The handle of the dependency management, connected or not, for its first step or its
    // second; none (the answer failed) when the handler gives none.
    auto ouvrirGdC = [&](bool connecte, int premiereEtape) -> GdCHandle* {
        // Both steps come through here and both start from a new handler, the one of the step
        // before being deleted. Note that the first argument of getGdCHandle is the reverse of the
        // connected flag: connected passes 0, not connected passes 1. On a null handle ok is
        // already 0, so the caller just leaves its case.
        auto* handler = Garder(stc->m_oGdCHandler, new GdCHandler);
        stc->m_bModeConnecte = connecte ? 1 : 0;
        GdCHandle* handle = handler->getGdCHandle(connecte ? 0 : 1, premiereEtape);
        if (!handle) {
            DebugPrintf("Echec getGdCHandle\n");
            answer->ok = 0;
        }
        return handle;
    };

    switch (r.fonctionnalite) {
    case GivenParam::TELECODAGE_AUTO: {
        stc->m_bModeConnecte = 1;
        auto* finder = Garder(stc->m_oDistantMnemoFinder, new TelecodageAutoMnemoFinder);
        finder->setGraphicData(title, subtitle);
        finder->setTransactionData(r.designation_vehicule, r.nom_interne, r.vin, r.famille_calculo, r.type_calculo,
                                   ecu(r.m_sFour), ecu(r.m_sSyst), ecu(r.m_sApli), ecu(r.m_sVers), ecu(r.m_sEdit));
        // These references depend on m_sRefHard being present and not on the scope, unlike the
        // five details passed just above.
        if (!r.m_sRefHard.empty()) finder->setRefHardSoft(r.m_sRefHard, r.m_sRefSoft);
        if (finder->performTransaction()) {
            answer->ok = 1;
            // Success can still carry a code, but S:MSD851 is the only one let through; others are
            // blanked. A reader of the answer can thus take a non-empty code_erreur beside ok = 1
            // as that single case.
            answer->code_erreur = finder->getErrorCode() == "S:MSD851" ? finder->getErrorCode() : std::string();
            answer->trame = finder->getFrame();
            finder->getMnemosOK(answer->mnemos);
            finder->getMnemosNonOK(answer->mnemos);
        } else {
            answer->ok = 0;
            answer->code_erreur = finder->getErrorCode();
            touche = finder->getKey();
        }
        break;
    }
    case GivenParam::MAJ_DISTANCE: {
        std::string exec;
        // The marker sits beside the program folder: the last three characters of the path are cut
        // and the file name is added. For instance "C:\APP\EXE" gives "C:\APP\MAJDIST.TMP". The
        // length test keeps the subtraction from wrapping round on a path shorter than three
        // characters, which is then used whole.
        LoadSetupPath("PathFichierExec=", "", exec);
        std::string marqueur = exec.size() >= 3 ? exec.substr(0, exec.size() - 3) : exec;
        marqueur += "MAJDIST.TMP";
        int resultat = 0;
        // Two conditions refuse the update before it is tried: the marker file exists, or some
        // window, whatever its class, has the title "inter". Either one shows its message and
        // leaves resultat and touche at 0, so the answer has ok = 0 with the key _VALID.
        if (ExisteFichierB(marqueur)) {
            MessageBoxT2K(this, "", "", "",
                          DeuxPhrases(PHRASE_MAJDIST_EN_COURS, '.', 2, PHRASE_MAJDIST_EN_COURS_2, '.'), "", 4, "", -1);
        } else if (::FindWindowA(nullptr, "inter")) {
            MessageBoxT2K(this, "", "", "", DeuxPhrases(PHRASE_INTER_OUVERT, '.', 1, PHRASE_INTER_OUVERT_2, '.'), "", 4,
                          "", -1);
        } else {
            C_InfosUtilisateurVORI infos("");
            infos.Charger();
            std::string t1, plateforme, t3;
            CFacadeModeRZ2000().GetInfoVQI(t1, plateforme, t3);
            // The message boxes are not the only place where a stop can arrive: it is tested again
            // after the platform lookup, so that neither update screen opens during shutdown.
            // resultat then stays 0.
            if (rt::win::Quitting()) {
                DebugPrintf("Mise à jour non demandée : fin du programme\n");
            } else if (plateforme == "KAVO") {
                resultat = UtilInternet::DoMajDist(this, title, subtitle, infos.CodeClient, infos.IdPC, &touche);
                // The update may have destroyed this window while it ran, so the focus is taken
                // back only if the token still holds.
                if (*life) ::SetFocus(GetHandle());
            } else {
                // Other platforms take this route, which reports a result and a key in the same
                // way; the code below does not distinguish the two.
                resultat = UtilInternet::DoNotMakeMajDist(this, title, subtitle, infos.CodeClient, infos.IdPC, &touche);
            }
        }
        // Must come before m_bQuit is written below, since that is a member of a window that may
        // no longer exist.
        if (!*life) return;
        // The program ending takes no update: the desktop is not told to take one over that the
        // answer does not report.
        if (rt::win::Quitting()) resultat = 0;
        answer->ok = resultat;
        // An accepted update closes the program: the reason for leaving is written to IHMDOS.INI
        // and m_bQuit is raised. The folder and the file name are joined directly, so the folder
        // has to end with a backslash, as the default does: it gives "C:\TESK2000\IHMDOS.INI".
        if (resultat == 1) {
            std::string dossier;
            LoadSetupPath("PathIHMDos=", "C:\\TESK2000\\", dossier);
            WritePrivateProfileStringA("DEPART", "TYPE", "SORTIE", (dossier + "IHMDOS.INI").c_str());
            m_bQuit = 1;
        }
        break;
    }
    case GivenParam::TCHGT_CALC_DISTANCE:
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE: {
        stc->m_bModeConnecte = 1;
        // Kept in the link rather than on the stack, so the object stays available there once this
        // screen has ended.
        auto* distribution = Garder(stc->m_oTeledistribution,
                                    new CTeledistribution(r.designation_vehicule, r.type_calculo, r.famille_calculo));
        distribution->setGraphicData(title, subtitle, r.type_calculo);
        // Here the five identification details are sent in both scopes; just the two references
        // are withheld outside the extended one.
        distribution->setInfosCalculo(r.m_sFour, r.m_sSyst, r.m_sApli, r.m_sVers, r.m_sEdit, ecu(r.m_sRefHard),
                                      ecu(r.m_sRefSoft));
        // Success is exactly 1. Any other value is treated as a failure and takes its error code
        // and key from the object.
        if (distribution->execute(r.vin) == 1) {
            answer->ok = 1;
            answer->fichier_ulp = distribution->getUlpFileName();
            answer->type_tchgt = distribution->getTypeTchgt();
        } else {
            answer->ok = 0;
            answer->code_erreur = distribution->getError();
            // A failed answer names no file and no download type, so a later step cannot pick up a
            // leftover value.
            answer->fichier_ulp.clear();
            answer->type_tchgt = 0;
            touche = distribution->getKey();
        }
        break;
    }
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_SS_NET: {
        // The variant without network needs just the download type, which the object can give
        // without execute being called. It is a local object, so m_oTeledistribution keeps
        // whatever an earlier service left in it.
        stc->m_bModeConnecte = 0;
        CTeledistribution locale(r.designation_vehicule, r.type_calculo, r.famille_calculo);
        answer->type_tchgt = locale.getTypeTchgt();
        answer->ok = 1;
        break;
    }
    case GivenParam::GESTION_COMP:
    case GivenParam::GESTION_COMP_SS_NET: {
        // One case serves both codes: the comparison yields the connected flag, and the final 1
        // asks for the first step.
        GdCHandle* handle = ouvrirGdC(r.fonctionnalite == GivenParam::GESTION_COMP, 1);
        if (!handle) break;
        handle->setFamille(r.famille_calculo);
        handle->setVIN(r.vin);
        handle->setCalcName(r.type_calculo);
        handle->setVehicule(r.designation_vehicule);
        handle->setNomInterne(r.nom_interne);
        // Outside the extended scope these setters are not called at all, whereas the coding
        // service above calls its own setter with empty texts.
        if (etendu) {
            handle->setFSAVE(r.m_sFour, r.m_sSyst, r.m_sApli, r.m_sVers, r.m_sEdit);
            handle->setRefHard(r.m_sRefHard);
            handle->setRefSoft(r.m_sRefSoft);
        }
        handle->setEntetes(this, title, subtitle);
        DebugPrintf("executeSearchDependencies... ");
        const int ok = handle->executeSearchDependencies();
        // Read on both paths, so the error code reaches the answer even when the search succeeds.
        answer->code_erreur = handle->getErrorCode();
        if (ok == 1) {
            DebugPrintf("OK\n");
            // The results are taken from the handle before the instance may be freed just below.
            // After freeInstance neither stc nor handle may be used in this method. With two
            // families, for example, the instance is kept for the second step; with one it goes.
            answer->nb_familles = handle->getNbFamille();
            answer->familles = handle->getFamilleListe();
            answer->ok = 1;
            // No second step follows with one family at most.
            if (answer->nb_familles <= 1) CGestionSTC::freeInstance();
        } else {
            DebugPrintf("KO\n");
            touche = handle->getTouche();
            answer->ok = 0;
        }
        break;
    }
    case GivenParam::GESTION_COMP_PART2:
    case GivenParam::GESTION_COMP_PART2_SS_NET: {
        GdCHandle* handle = ouvrirGdC(r.fonctionnalite == GivenParam::GESTION_COMP_PART2, 0);
        if (!handle) break;
        // This changes the request itself, and r is a reference to that same object. Every later
        // read of r.gdc_flag in this case therefore sees 0: the search is called with 0 and the
        // waiting window is not shown. The change stays on the card's request afterwards.
        if (handle->getErrorCode() == "S:MSD852") request->gdc_flag = 0;
        // The second step gets its families and their details from the request, not from what the
        // first step left in the handle. They have to be in place before the search is launched.
        handle->setNbFamilles(r.NbFamilles);
        handle->setCalcNameListe(r.CalcNameListe);
        handle->setCalcStatusListe(r.CalcStatusListe);
        handle->setFamilleListe(r.FamilleListe);
        handle->setFourListe(r.FourListe);
        handle->setSystListe(r.SystListe);
        handle->setApliListe(r.ApliListe);
        handle->setVersListe(r.VersListe);
        handle->setEditListe(r.EditListe);
        handle->setRHListe(r.RHListe);
        handle->setRSListe(r.RSListe);
        handle->setNomInterne(r.nom_interne);
        // Progress recorded by the handle is cleared unless the request asks to keep it, and this
        // is done before the search.
        if (r.gdc_keep_steps == 0) handle->resetStepDone();
        DebugPrintf("searchDependenciesAndGetLogiciel... ");
        if (handle->searchDependenciesAndGetLogiciel(r.gdc_flag) == 1) {
            DebugPrintf("OK\n");
            answer->familles = handle->getFamilleListe();
            answer->nb_familles = handle->getNbFamille();
            answer->chemins = handle->getCheminListe();
            answer->libelles = handle->getLibelleListe();
            answer->telechargeables = handle->getDownLoadableListe();
            answer->ok = 1;
            // Passed on as it is, without the filtering applied to the coding services: an answer
            // with ok = 1 may carry any code here.
            answer->code_erreur = handle->getErrorCode();
            if (r.gdc_flag) {
                CSentenceExpander expander;
                expander.setTextFormat(2);
                expander.concatCodeAndSymbol(PHRASE_PATIENTER, '.', "THESAU");
                // This waiting message is meant to stay on screen after the method returns. Once
                // created, the window belongs to m_pTextWindow, which DeleteTextWindow emptied at
                // the start of the service; if Create fails, it is deleted here and the member is
                // left alone.
                auto* window = new TStandardTextWindow(this, title, subtitle, "", expander.getRawData(), "", "");
                window->ConfigureMessage(1, 1);
                if (window->Create()) {
                    window->ShowWindow(SW_SHOW);
                    m_pTextWindow = window;
                } else {
                    delete window;
                }
            }
        } else {
            DebugPrintf("KO\n");
            touche = handle->getTouche();
            answer->ok = 0;
        }
        break;
    }
    case GivenParam::SUREQUIPEMENT: {
        Surequipement_IHM retrofit;
        retrofit.setEntetes(this, title, subtitle);
        int resultat = 0;
        // Sends the record until it is accepted or the technician gives up. A first send returning
        // 0, then F3, then a send returning 1 ends with ok = 1; giving up at the question ends
        // with ok = 0. touche is not set in this case, so the key is _VALID in both and only ok
        // tells them apart.
        for (;;) {
            std::string erreur;
            resultat = retrofit.Envoi_Enreg(erreur);
            if (resultat != 0) break;
            CSentenceExpander expander;
            expander.setTextFormat(2);
            expander.concatCodeAndSymbol(PHRASE_SUREQ_ECHEC, '.', "THESAU");
            expander.goToLine(2);
            expander.concatCodeAndSymbol(PHRASE_ERREUR, ':', "THESAU");
            expander.concatFreeText(erreur);
            expander.goToLine(1);
            expander.concatCodeAndSymbol(PHRASE_SUREQ_RENVOYER, '?', "THESAU");
            // F3 sends the record again: a key typed before the question showed answers nothing.
            const int key = MessageBoxT2K(this, title, subtitle, "", expander.getRawData(), "", 1, "", -1, true);
            if (!*life) return;
            // The send is tried again on F3 only; the message loops ending give up as well.
            if (key != VK_F3 || rt::win::Quitting()) break;
        }
        answer->ok = resultat;
        break;
    }
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC:
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC_SS_NET: {
        // The same case handles the connected service and its version without network. Simulation,
        // titles and the error report concern the connected one alone.
        const bool connecte = r.fonctionnalite == GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC;
        stc->m_bModeConnecte = connecte ? 1 : 0;
        auto* download = Garder(stc->m_oTelechargementV7V8,
                                new CTlchV7V8(r.designation_vehicule, r.type_calculo, r.famille_calculo));
        if (connecte && ModeSimule()) download->setModeSimu();
        if (connecte) download->setGraphicData(title, subtitle);
        download->setInfosCalculo(r.m_sPartNumber);
        // The return value counts for the connected download only. Without network, the code goes
        // on to read the file names and sets ok to 1 whatever executeLocalPart1 returns.
        const int ok = connecte ? download->executeConnected(r.vin) : download->executeLocalPart1(r.vin);
        if (!connecte || ok == 1) {
            stFDTV7V8 record;
            // Cleared first so that a field getInfos does not fill is read back as zeros, not as
            // leftover stack content.
            std::memset(&record, 0, sizeof record);
            eCalculoStateTlchV7V8 state = eToUpdate;
            download->getInfos(record, state, 0);
            // The SWIL1, SWIL2 and CODE file names.
            constexpr ChampTexte kTextesV7V8[3] = {kV7V8Swil1, kV7V8Swil2, kV7V8Code};
            // The shared infos array is split by service: slots 1 to 3 here, slot 0 for the V7V8
            // coding and slots 4 to 6 for the FIAT download. The i + 1 makes that shift, so i = 0
            // puts SWIL1 in slot 1 and i = 2 puts CODE in slot 3.
            for (int i = 0; i < 3; ++i)
                answer->infos[static_cast<size_t>(i + 1)] = LireChampTexte(record.octets, kTextesV7V8[i]);
            answer->ok = 1;
        } else {
            answer->ok = 0;
            answer->code_erreur = download->getError();
            touche = download->getKey();
        }
        break;
    }
    case GivenParam::TELECODAGE_AUTO_MMC:
    case GivenParam::TELECODAGE_AUTO_MMC_SS_NET: {
        const bool connecte = r.fonctionnalite == GivenParam::TELECODAGE_AUTO_MMC;
        // Set before the coding object is created, as in the other cases that exist both with and
        // without a connection.
        stc->m_bModeConnecte = connecte ? 1 : 0;
        auto* coding = Garder(stc->m_oTelecodageAutoV7V8, new CTlcdV7V8);
        if (connecte && ModeSimule()) coding->setModeSimu();
        if (connecte) coding->setGraphicData(title, subtitle);
        coding->setTransactionData(r.nom_interne, r.vin, r.famille_calculo, r.type_calculo, r.m_sPartNumber);
        if (!connecte) {
            // The local part reports no failure: its information goes straight into slot 0 and ok
            // becomes 1.
            coding->performLocalTransactionPart1();
            coding->getInfos(answer->infos[0], 0);
            answer->ok = 1;
        } else if (coding->performTransaction()) {
            answer->ok = 1;
            // The same filter as for the other automatic coding: S:MSD851 is the one code that may
            // accompany a success.
            answer->code_erreur = coding->getErrorCode() == "S:MSD851" ? coding->getErrorCode() : std::string();
            coding->getInfos(answer->infos[0], 0);
        } else {
            answer->ok = 0;
            answer->code_erreur = coding->getErrorCode();
            touche = coding->getKey();
        }
        break;
    }
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT:
    case GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT_SS_NET: {
        // Follows the same path as the V7V8 download, with six identification fields in place of
        // the part number and its own record type.
        const bool connecte = r.fonctionnalite == GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT;
        stc->m_bModeConnecte = connecte ? 1 : 0;
        auto* download = Garder(stc->m_oTelechargementFIAT,
                                new CTlchFIAT(r.designation_vehicule, r.type_calculo, r.famille_calculo));
        if (connecte && ModeSimule()) download->setModeSimu();
        if (connecte) download->setGraphicData(title, subtitle);
        download->setInfosCalculo(r.ident_13, r.ident_14, r.ident_15, r.ident_16, r.ident_17, r.ident_18);
        const int ok = connecte ? download->executeConnected(r.vin) : download->executeLocalPart1(r.vin);
        if (!connecte || ok == 1) {
            stFileDataTlchFIAT record;
            std::memset(&record, 0, sizeof record);
            eCalculoStateTlchFIAT state = eFiatToUpdate;
            download->getInfos(record, state, 0);
            // These slots follow those of the V7V8 download, so a reader can fetch either
            // service's files from fixed positions in infos.
            answer->infos[4] = LireChampTexte(record.octets, kFiatBin);
            answer->infos[5] = LireChampTexte(record.octets, kFiatIdx);
            answer->infos[6] = LireChampTexte(record.octets, kFiatPrm);
            answer->ok = 1;
        } else {
            answer->ok = 0;
            answer->code_erreur = download->getError();
            touche = download->getKey();
        }
        break;
    }
    // A code without a case runs nothing. The answer stays as it was constructed and still
    // receives its key below.
    default:
        break;
    }
    // A service cut by the program's end reports no success: nothing follows it on the vehicle.
    if (rt::win::Quitting()) answer->ok = 0;
    // The stop is tested once more inside CleReponse, so a service cut short ends with an empty
    // key as well as ok = 0.
    answer->SetHitKey(CleReponse(touche));
    DebugPrintf("TEvMainWindow::DisplayAccesInternet => End\n");
}

// ---------------------------------------------------------------- blank ECU download file (61)

void TEvMainWindow::displayTchgtFileDownload(IdCard* card) {
    // Prepares the servers as the Internet access does, then lets a CDisplayCalcViergeProcess run
    // the whole exchange. Unlike there, the answer is built locally and put on the card at the
    // end, and a card already answered returns before any shared setting is changed.
    DebugPrintf("TEvMainWindow::displayTchgtFileDownload\n");
    auto* request = dynamic_cast<ParamTchgtFileDownload*>(card->request);
    if (!request || card->answer) return;
    StcSimu::SetModeCommunication(ModeSimule());
    InsererPDS();
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    const std::string vin = request->vin;
    // A working copy: execute receives it and the answer takes it back, so what the process does
    // to it reaches the answer without altering the request.
    CCalcData data = request->calc_data;
    const std::string vehicule = request->m_Car.m_sInternalName;
    std::string retour;
    DebugPrintf("Infos présentes dans le PARAM\n");
    DebugPrintf("VIN : '%s'\n", vin.c_str());
    DebugPrintf("Vehicule : '%s'\n", vehicule.c_str());
    CGestionSTC* stc = CGestionSTC::getInstance();
    if (rt::win::Quitting()) {
        // The program ending starts no exchange with the servers.
        DebugPrintf("Téléchargement non lancé : fin du programme\n");
        // A stop still gives a complete answer, with the data and the VIN as requested, ok = 0 and
        // no key, so the card is not left unanswered.
        auto answer = std::make_unique<StatusTchgtFileDownload>();
        answer->calc_data = data;
        answer->ok = 0;
        answer->vin = vin;
        answer->SetHitKey(Key());
        card->answer = std::move(answer);
        return;
    }
    auto* process = Garder(stc->m_oDisplayCalcVierge, new CDisplayCalcViergeProcess(this, title, subtitle));
    const int resultat = process->execute(vin, vehicule, data, retour);
    // The scope comes from the process here and not from EstPerimetreEtendu, so it can be stored
    // only once execute has returned.
    stc->setPerimetreEtendu(process->isPerimetreEtendu());
    auto answer = std::make_unique<StatusTchgtFileDownload>();
    answer->calc_data = data;
    // The process signals success with 2, which becomes 1 in the answer. A result of 1 gives ok =
    // 0, as does a 2 that arrives while the program is ending.
    answer->ok = resultat == 2 && !rt::win::Quitting() ? 1 : 0;
    answer->resultat = retour;
    answer->vin = vin;
    DebugPrintf("Code de retour : %s\n", retour.c_str());
    answer->SetHitKey(CleReponse(process->getKey()));
    card->answer = std::move(answer);
    DebugPrintf("TEvMainWindow::displayTchgtFileDownload ==> END\n");
}

// ---------------------------------------------------------------- web link (44)

void TEvMainWindow::DisplayInet(IdCard* card) {
    DebugPrintf("TEvMainWindow::DisplayInet\n");
    auto* request = dynamic_cast<ParamInet*>(card->request);
    if (!request) return;
    CInet inet;
    std::string clef;
    inet.getClefURLKelmonix(clef);
    // The request's key chooses between two destinations: a match with the key CInet supplies
    // opens that address with its parameters, and any other key falls back on the second address.
    if (request->url_key == clef) {
        inet.setURLKelmonix();
        inet.SetKelmonixParametres();
    } else {
        inet.setURLVesk();
    }
    // Taken before Execute, during which this window may disappear. The answer carries no result:
    // it just tells that the link was run.
    auto life = LifeToken();
    inet.Execute();
    if (!*life) return;
    card->answer = std::make_unique<StatusInet>();
}

// ---------------------------------------------------------------- auxiliary options (43)

void TEvMainWindow::DisplayOptionsAuxiliaires(IdCard* card) {
    DebugPrintf("TEvMainWindow::DisplayOptionsAuxiliaires\n");
    auto* request = dynamic_cast<ParamOptionsAuxiliaires*>(card->request);
    if (!request) return;
    // An answered card is normally left alone. While a trace is being replayed it is shown again,
    // and the earlier answer then serves to tick the options below.
    if (card->answer && !CTraceManager::IsSimulating()) return;
    std::string title;
    GetScreenTitle(title);
    std::vector<std::string> options;
    // A null entry becomes an empty text instead of being skipped, which keeps the window's option
    // numbers equal to the request's.
    for (int i = 0; i < request->options.GetItemsInContainer(); ++i)
        options.push_back(request->options[i] ? *request->options[i] : std::string());
    auto window =
        std::make_unique<TOptionsAuxiliairesWindow>(this, title, request->fen_titre, options, request->message_aide);
    auto life = LifeToken();
    // If the list cannot be created, the method leaves without putting an answer on the card.
    if (!window->Create()) return;
    window->ShowWindow(SW_SHOW);
    ::SetFocus(window->GetHandle());
    auto* existing = dynamic_cast<StatusOptionsAuxiliaires*>(card->answer.get());
    std::unique_ptr<StatusOptionsAuxiliaires> created;
    StatusOptionsAuxiliaires* answer = existing;
    // A replayed answer is updated in place and remains the card's. A new one is held by created
    // and reaches the card only after the dialogue, so losing this window midway leaves the card
    // unanswered.
    if (!answer) {
        created = std::make_unique<StatusOptionsAuxiliaires>();
        answer = created.get();
    }
    // The flags the answer holds (a replayed answer may hold fewer than its count).
    for (int i = 0; i < answer->nb_options && i < static_cast<int>(answer->choisies.size()); ++i)
        if (answer->choisies[static_cast<size_t>(i)]) window->SetChoisie(i);
    ActiveMessage();
    // A list gone without its end answers what was chosen so far.
    while (*life && !window->FinDialogue() && window->GetHandle())
        if (!AttendMessage()) break;
    if (!*life) return;
    // The count is replaced only now because the loop that ticks the options relies on the old
    // one. Without options, the flags already held are left untouched.
    answer->nb_options = request->options.GetItemsInContainer();
    if (answer->nb_options > 0) {
        std::vector<int> choisies;
        for (int i = 0; i < answer->nb_options; ++i)
            choisies.push_back(window->EstChoisie(i));
        answer->choisies = std::move(choisies);
    }
    if (created) card->answer = std::move(created);
    // Destroyed last, since EstChoisie reads the choices from the window object even after its
    // dialogue has ended.
    window.reset();
}

// ---------------------------------------------------------------- connection (50)

namespace {
// For these services the connection screen checks IsConfigured alone and does not ask for a
// provider. The same result decides whether the first connection window is built with its F2 key.
bool ServiceAvecConfigurationSeule(int code) {
    return code == GivenParam::TELECODAGE_AUTO || code == GivenParam::TCHGT_CALC_DISTANCE ||
           code == GivenParam::GESTION_COMP || code == GivenParam::SUREQUIPEMENT;
}
} // namespace

void TEvMainWindow::DisplayEcranBranchement(IdCard* card) {
    // Goes through up to three stages: the Internet configuration if it is missing, the connection
    // window, then the request's message, which stays displayed for the next step. repondre builds
    // the answer at each exit except when this window has gone, in which case the card stays
    // unanswered.
    DebugPrintf("TEvMainWindow::DisplayEcranBranchement => Begin\n");
    auto* request = dynamic_cast<ParamEcranBranchement*>(card->request);
    if (!request || card->answer) return;
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    int key = 0;
    const int code = request->fonctionnalite;
    auto life = LifeToken();
    // The single place where the answer is made. Key 0 stands for no key, and montre tells the
    // reader whether the screen was really shown, which is not the case on the workshop PC.
    auto repondre = [&](int k, bool montre = true) {
        auto answer = std::make_unique<StatusEcranBranchement>();
        answer->SetHitKey(Key(k));
        answer->vin = request->vin;
        answer->montre = montre ? 1 : 0;
        card->answer = std::move(answer);
    };

    const bool seule = ServiceAvecConfigurationSeule(code);
    // Example: with a configuration but no provider, TELECODAGE_AUTO goes straight on, while
    // TCHGT_CALC_DISTANCE_REFONTE opens the configuration screens first.
    const bool configurer = seule ? UtilInternet::IsConfigured() == 0
                                  : UtilInternet::IsProvider() == 0 || UtilInternet::IsConfigured() == 0;
    if (configurer) {
        const int fin = UtilInternet::DisplayEcransConfigInternet(0, title, subtitle);
        if (!*life) return;
        // F1 and F7 end the screen. Other results go on to the connection, without checking the
        // configuration a second time.
        if (fin == VK_F1 || fin == VK_F7) {
            repondre(fin == VK_F1 ? Key::_PREV : Key::_RESTART);
            if (!seule) DebugPrintf("TEvMainWindow::DisplayEcranBranchement => End(erreur))\n");
            return;
        }
    }
    // Tested after the configuration, so a workshop PC that is not configured still gets the
    // configuration screens.
    if (ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTarget() == 1) {
        // Nothing to plug in on the workshop PC: the screen goes on without showing.
        repondre(Key::_VALID, false);
        DebugPrintf("TEvMainWindow::DisplayEcranBranchement => End (ePC)\n");
        return;
    }

    // Builds the window without creating it on screen. The tool type and the line type are read
    // again at each call, which is why the window is rebuilt after the configuration has been
    // changed.
    auto construire = [&](bool f2) {
        std::string type;
        UtilInternet::getTypeOutil(type);
        auto window = std::make_unique<TBranchModemWindow>(
            this, title, subtitle, rt::EqualNoCase(type, "TESK2000NG") ? 1 : 0, UtilInternet::IsRNIS());
        if (f2) window->setFKey(1, 0, 1);
        return window;
    };
    std::unique_ptr<TBranchModemWindow> window = construire(seule);
    if (window->Create()) {
        window->ShowWindow(SW_SHOW);
        window->UpdateWindow();
        ::SetFocus(window->GetHandle());
    }
    ActiveMessage();
    bool fini = false;
    // A connection window that could not be made (or went away) takes no key: no key answers.
    while (*life && !fini && window->GetHandle()) {
        // The window's key is looked at after each message handled. Keys without a case leave fini
        // false, and the wait continues.
        if (!AttendMessage()) break;
        if (!*life) break;
        switch (window->getKey()) {
        case 13:
            key = Key::_VALID;
            fini = true;
            break;
        case VK_F1:
            key = Key::_PREV;
            fini = true;
            break;
        case VK_F7:
            key = Key::_RESTART;
            fini = true;
            break;
        case VK_F2: {
            // From here the configuration can be changed while the connection window waits. F1
            // returns to the same window, Enter accepts the new settings and rebuilds it, and
            // other results restart.
            const int fin = UtilInternet::DisplayEcransConfigInternet(1, title, subtitle);
            if (!*life) return;
            if (fin == VK_F1) {
                key = 0;
                ::SetFocus(window->GetHandle());
            } else if (fin == 13) {
                key = 0;
                // The assignment destroys the previous window once the new one is constructed. It
                // is built with F2 because that key has just been used. If Create fails, the
                // missing handle ends the loop and the answer has no key.
                window = construire(true);
                if (window->Create()) {
                    window->ShowWindow(SW_SHOW);
                    window->UpdateWindow();
                    ::SetFocus(window->GetHandle());
                }
            } else {
                key = Key::_RESTART;
                fini = true;
            }
            break;
        }
        default:
            break;
        }
    }
    if (!*life) return;
    // Shown on validation alone, for the step that follows. The window passes to m_pTextWindow, so
    // the earlier one is deleted first to keep it from being lost, and a window that cannot be
    // created is deleted on the spot.
    if (key == Key::_VALID && !request->message.empty()) {
        DeleteTextWindow();
        auto* message = new TStandardTextWindow(this, title, subtitle, "", request->message, "", "");
        if (message->Create()) {
            message->ShowWindow(SW_SHOW);
            m_pTextWindow = message;
            SourisAttente();
        } else {
            delete message;
        }
    }
    window.reset();
    // With a text window on display the focus is left to it; otherwise it would have no owner once
    // the connection window is gone.
    if (!m_pTextWindow) ::SetFocus(GetHandle());
    repondre(key);
    DebugPrintf("TEvMainWindow::DisplayEcranBranchement => End\n");
}

// ---------------------------------------------------------------- PR codes (45)

void TEvMainWindow::DisplaySaisieCodesPR(IdCard* card) {
    // Alternates between two modes until one of them sets fini: the question whether a connection
    // is present, and the VIN entry. The answer goes on the card after the loop, so a return
    // because this window has gone leaves the card as it was.
    DebugPrintf("TEvMainWindow::DisplaySaisieCodesPR => Begin\n");
    auto* request = dynamic_cast<ParamSaisieCodesPR*>(card->request);
    if (!request) return;
    DeleteTextWindow();
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    // One copy serves the whole loop: the entry edits it, and a return to the entry or to the
    // question finds the VIN as last typed.
    std::string vin = request->vin;
    auto answer = std::make_unique<StatusSaisieCodesPR>();
    CSentenceExpander expander;
    expander.setTextFormat(2);
    const int code = request->fonctionnalite;
    enum class Mode { Question, Saisie } mode = Mode::Question;
    // When the request does not ask for it, the connection is taken as present and the loop begins
    // with the VIN entry.
    if (request->ask_connection != 1) {
        mode = Mode::Saisie;
        answer->m_bConnexionPresente = 1;
    }
    // For this service the choice made just above is overridden in both directions: local coding
    // allowed means the question is asked, even if ask_connection is not 1, and not allowed means
    // the entry comes first.
    if (code == GivenParam::TELECODAGE_AUTO_MMC) {
        std::string chemin;
        LoadSetupPath("PathFichierTelecodableKon=", "", chemin);
        Rt16ContexteGlobal contexte;
        // The query needs a live runkit instance, so it stays between the creation and the
        // release, which share the same context.
        WrapperRunkit32::creerInstanceRunkit32(contexte);
        const int locale = Rt16TelecodageV7V8::RT16_isLocalTelecodingAllowed(chemin);
        WrapperRunkit32::detruireInstanceRunkit32(contexte);
        mode = locale ? Mode::Question : Mode::Saisie;
    }
    // The services that can go on without a connection and so are worth the question. For the
    // others, question mode switches to the entry at once, with the connection marked present.
    const bool question = code == GivenParam::TCHGT_CALC_DISTANCE_REFONTE || code == GivenParam::GESTION_COMP ||
                          code == GivenParam::TCHGT_CALC_DISTANCE_REFONTE_MMC ||
                          code == GivenParam::TELECODAGE_AUTO_MMC ||
                          code == GivenParam::TCHGT_CALC_DISTANCE_REFONTE_FIAT;
    auto life = LifeToken();
    bool fini = false;
    while (!fini) {
        if (mode == Mode::Question) {
            if (!question) {
                answer->m_bConnexionPresente = 1;
                mode = Mode::Saisie;
                continue;
            }
            CSentenceExpander texte;
            texte.setTextFormat(2);
            texte.concatCode(PHRASE_CONNEXION_PRESENTE, "THESAU");
            const int k = MessageBoxT2K(this, title, subtitle, "", texte.getRawData(), "", 3, "", -1);
            if (!*life) return;
            answer->question_montree = 1;
            switch (k) {
            case VK_F3:
                answer->m_bConnexionPresente = 1;
                mode = Mode::Saisie;
                break;
            case VK_F4:
                // Without a connection there is no VIN entry: the answer validates with vin as it
                // stands, which is the request's, or the last one typed if the technician came
                // back here from the entry.
                answer->m_bConnexionPresente = 0;
                answer->m_code_VIN = vin;
                answer->SetHitKey(Key(Key::_VALID));
                fini = true;
                break;
            case VK_F1:
                answer->m_bConnexionPresente = 1;
                answer->m_code_VIN = "VF";
                answer->SetHitKey(Key(Key::_PREV));
                fini = true;
                break;
            // Everything other than F3, F4 and F1 is answered as a restart.
            default:
                answer->m_bConnexionPresente = 1;
                answer->m_code_VIN = vin;
                answer->SetHitKey(Key(Key::_RESTART));
                fini = true;
                break;
            }
        } else {
            // Expanded at each pass, because the entry window is shown anew each time the loop
            // returns here.
            const std::string aide = CSentenceExpander::Expand(request->message);
            const int k = Dble_Saisie_VIN::Display_Dble_Saisie_VIN(this, title, subtitle, vin, aide,
                                                                   code == GivenParam::SUREQUIPEMENT ? 1 : 0, 0);
            if (!*life) return;
            // Recorded only if the entry really appeared and gave a key, and not cleared by a
            // later pass.
            if (k != T2K_NO_KEY && k != Dble_Saisie_VIN::SANS_FENETRE) answer->saisie_montree = 1;
            // Enter on an empty VIN fails this test and matches none of the branches below, so the
            // entry comes back.
            if (k == 13 && !vin.empty()) {
                // The download is named before anything goes on to it: F3 downloads, F4 leaves
                // it (a step back), F1 is back on the VIN entry; the program's end runs nothing.
                int q = VK_F3;
                // q starts as F3, so services that need no confirmation follow the same path as an
                // accepted one. For the distance download, F3 answers _VALID with the VIN, F4
                // answers _PREV with it, and F1 loops back with the typed VIN still in the field.
                if (MeneAuTelechargement(code)) {
                    q = MessageBoxT2K(
                        this, title, subtitle, "",
                        OurPhrase(PHRASE_TELECHARGER_CALCULATEUR, "Télécharger le calculateur du véhicule * ?", vin),
                        "", 3, "", -1);
                    if (!*life) return;
                    // Replaces the box's key when the program is ending: the loop then finishes
                    // without VIN or key, instead of passing a late F3 on as an agreement to
                    // download.
                    if (rt::win::Quitting()) q = T2K_NO_KEY;
                    if (q == VK_F1) continue;
                }
                fini = true;
                if (q == VK_F3 || q == VK_F4) {
                    answer->m_code_VIN = vin;
                    answer->SetHitKey(Key(q == VK_F3 ? Key::_VALID : Key::_PREV));
                }
            } else if (k == VK_F1) {
                // Stepping back from the entry leads to the connection question for GESTION_COMP;
                // the other services leave the screen with _PREV.
                if (code == GivenParam::GESTION_COMP) {
                    mode = Mode::Question;
                } else {
                    answer->m_code_VIN = vin;
                    answer->SetHitKey(Key(Key::_PREV));
                    fini = true;
                }
            } else if (k == VK_F7) {
                answer->m_code_VIN = vin;
                answer->SetHitKey(Key(Key::_RESTART));
                fini = true;
            } else if (k == Dble_Saisie_VIN::SANS_FENETRE || rt::win::Quitting()) {
                // The program ends, or the entry cannot be shown: no VIN and no key, so that
                // nothing is run for it.
                fini = true;
            }
            // Any other key, or none (the entry went away without one): the entry is shown again.
        }
    }
    // Reached on all normal exits, including those that chose no key; an answer already on the
    // card is replaced.
    card->answer = std::move(answer);
    DebugPrintf("TEvMainWindow::DisplaySaisieCodesPR => End\n");
}

// ---------------------------------------------------------------- coding configuration (47)

void TEvMainWindow::DisplayTelecodageConfig(IdCard* card) {
    DebugPrintf("TEvMainWindow::DisplayTelecodageConfig\n");
    // The request is used just to check that the card is of the right kind; nothing is read from
    // it.
    if (!dynamic_cast<ParamTelecodageConfig*>(card->request)) return;
    auto answer = std::make_unique<StatusTelecodageConfig>();
    // On the workshop PC the step is validated without showing the configuration screens, unlike
    // the connection screen, which opens them there if the configuration is missing.
    if (ZORVANE_GlobalExternalData::gObj()->getDataServer()->getTarget() == 1) {
        answer->SetHitKey(Key(Key::_VALID));
        card->answer = std::move(answer);
        return;
    }
    std::string title, subtitle;
    GetScreenTitles(title, subtitle);
    auto life = LifeToken();
    const int fin = UtilInternet::DisplayEcransConfigInternet(0, title, subtitle);
    if (!*life) return;
    // Enter, F1 and F7 become _VALID, _PREV and _RESTART. Any other result gives key 0, so a
    // configuration closed in another way is not mistaken for a validated one.
    answer->SetHitKey(Key(fin == 13 ? Key::_VALID : fin == VK_F1 ? Key::_PREV : fin == VK_F7 ? Key::_RESTART : 0));
    card->answer = std::move(answer);
}
