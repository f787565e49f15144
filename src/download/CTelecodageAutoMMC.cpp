/*
 * Compares the parameters of a coding file with the values held by the ECU, shows the differences
 * and writes the file once the user confirms with Enter. Execute drives the steps through m_nEtat:
 * most steps set their failure exit on entry and replace it when they succeed. The lists read from
 * the ECU and the file are reduced to two display lists, the outcome is kept in m_pStatus and the
 * result words in the request. The report and the acknowledgement are drawn from these, so both
 * must be settled before them.
 */
#include "download/CTelecodageAutoMMC.h"

#include "base/CGestionSTC.h"
#include "base/DebugPrintf.h"
#include "cards/Answers.h"
#include "cards/IdCard.h"
#include "com/ComDllHandler.h"
#include "db/MPMEcran.h"
#include "db/MpKon.h"
#include "db/engine_db.h"
#include "download/TchgtCommun.h"
#include "measure/PreparationMPM.h"
#include "measure/RaccordListeParam.h"
#include "measure/TFenetreParam.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "remote/farlink.h"
#include "remote/servqlm.h"
#include "runtime/debug.h"
#include "runtime/fileutil.h"
#include "runtime/paths.h"
#include "vehicle/veholink_ecu.h"
#include "win/winsys.h"
#include "win/winuser.h"
#include "winlib/textwindow.h"

#include <cstdio>
#include <limits>

namespace {

using TchgtCommun::kToucheAucune;
using TchgtCommun::kToucheEntree;
using TchgtCommun::kToucheF1;
using TchgtCommun::kToucheF7;

// The key bar positions of F2 and F5.
constexpr int kPositionF2 = 1;
// Positions count from 0, so a key Fn is at n - 1.
constexpr int kPositionF5 = 4;

// The comment of an acknowledgement is formatted into this many bytes.
constexpr size_t kTailleCommentaire = 50;

// A coding file is used only inside the coding-file folder.
bool DansDossierKon(const std::string& p_strFichier) {
    // Used twice: before a file is coded, and before SendStcApiData deletes one, where a path
    // outside the folder must not be removed.
    return rt::IsInsideFolder(p_strFichier, CTlcdV7V8::DossierKon());
}

} // namespace

// Keeps the two pointers without taking ownership: the destructor frees neither, so the request
// and the answer must outlive the object. The results are cleared so that words of an earlier
// coding cannot reach the report.
CTelecodageAutoMMC::CTelecodageAutoMMC(const std::string& titre, const std::string& sousTitre,
                                       ParamTelecodagePR_MMC* param, Status* status)
    : m_strTitre(titre), m_strSousTitre(sousTitre), m_pParam(param), m_pStatus(status) {
    if (m_pParam) m_pParam->resultats = ParamTelecodagePR_MMC::Resultats{};
}

// Frees what a sequence left behind. The display lists have no other release after a normal run,
// and the waiting screen may still be up when the program ended between two steps.
CTelecodageAutoMMC::~CTelecodageAutoMMC() {
    PurgeRaccord(m_pRaccordEcuCom);
    PurgeRaccord(m_pRaccordFileCom);
    PurgeRaccord(m_pRaccordEcuDisplay);
    PurgeRaccord(m_pRaccordFileDisplay);
    DestroyWaitingScreen();
}

// Null both when there is no status and when it is of another class. Execute checks this before
// the first step, so the steps after it can use the result directly.
StatusFloat* CTelecodageAutoMMC::Reponse() const { return dynamic_cast<StatusFloat*>(m_pStatus); }

void CTelecodageAutoMMC::MarquerEchec() {
    if (!m_pStatus) return;
    m_pStatus->status_1 = Status::_MISFUNCTION;
    m_pStatus->status_2 = Status::_MISFUNCTION;
}

// A missing status counts as a failure. Callers test this before reading m_pParam->resultats:
// Execute marks a failure when the request is missing, so that pointer is not followed when null.
bool CTelecodageAutoMMC::EstEchec() const { return !m_pStatus || m_pStatus->status_1 == Status::_MISFUNCTION; }

// Runs one step per turn until ETAT_FIN. A full run goes through file check, ECU values, file
// values, comparison, display, coding, report, acknowledgement and end. A step that fails goes to
// the report, so the acknowledgement and End still take place.
void CTelecodageAutoMMC::Execute(int hndlCalculo, const TypeOfCalculo& calcType, const std::string& codeVeh,
                                 const std::string& konFile) {
    DEBUG_SCOPE("CTelecodageAutoMMC::Execute");
    m_hndlCalculo = hndlCalculo;
    m_oCalcType = calcType;
    m_strCodeVeh = codeVeh;
    m_strKonFile = konFile;
    m_nEtat = ETAT_CHECK_KON;
    // StartTele sets it again just before the write; it tells an ending program whether there is a
    // coding outcome to keep.
    m_bTelecodageLance = false;
    if (m_pStatus) {
        m_pStatus->status_1 = Status::_NO_ERROR;
        m_pStatus->status_2 = Status::_NO_ERROR;
    }
    if (!Reponse() || !m_pParam) {
        // Nothing is coded without a request to fill and an answer of its own class.
        DebugPrintf("CTelecodageAutoMMC::Execute : requete ou reponse incorrecte\n");
        MarquerEchec();
        m_nEtat = ETAT_RAPPORT;
    }
    bool l_bFin = false;
    while (!l_bFin) {
        // The program ending codes nothing more and shows no report: the failure is acknowledged.
        if (m_nEtat != ETAT_ACQUITTEMENT && m_nEtat != ETAT_FIN && rt::win::Quitting()) {
            DebugPrintf("CTelecodageAutoMMC::Execute abandon : fin du programme\n");
            if (!m_bTelecodageLance) MarquerEchec(); // a coding that ran keeps its outcome
            // After its write the report is left: the coding is said cut in its place.
            if (m_bTelecodageLance)
                TchgtCommun::DireTelecodageInterrompu(m_pStatus && m_pStatus->status_1 == Status::_NO_ERROR,
                                                      TchgtCommun::ETAPE_RAPPORT);
            if (StatusFloat* l_pReponse = Reponse()) l_pReponse->SetHitKey(Key());
            m_nEtat = ETAT_ACQUITTEMENT;
        }
        switch (m_nEtat) {
        case ETAT_CHECK_KON:
            CheckKonFile();
            break;
        case ETAT_PARAM_ECU:
            GetParametresECU();
            break;
        case ETAT_PARAM_FILE:
            GetParametresFILE();
            break;
        case ETAT_COMPARE:
            CompareData();
            break;
        case ETAT_AFFICHAGE:
            DisplayComparaison();
            break;
        case ETAT_TELECODAGE:
            StartTele();
            break;
        case ETAT_ACQUITTEMENT:
            SendStcApiData();
            break;
        case ETAT_RAPPORT:
            DisplayMessage();
            break;
        case ETAT_FIN:
            End();
            l_bFin = true;
            break;
        default:
            // An unknown state is turned into a reported failure, which also keeps the loop from
            // spinning on it.
            DebugPrintf("CTelecodageAutoMMC::execute state indefini : %d\n", static_cast<int>(m_nEtat));
            MarquerEchec();
            m_nEtat = ETAT_RAPPORT;
            break;
        }
    }
}

// Lets the sequence go on only with a named file inside the coding folder. An empty name and a
// path outside the folder are handled alike, as an absent file.
void CTelecodageAutoMMC::CheckKonFile() {
    DEBUG_SCOPE("CTelecodageAutoMMC::CheckKonFile");
    bool l_bAbsent = m_strKonFile.empty();
    if (l_bAbsent) {
        DebugPrintf("Le fichier Kon est vide --> fichier pas trouvé (si local)\n");
    } else if (!DansDossierKon(m_strKonFile)) {
        DebugPrintf("Le fichier Kon '%s' est hors du dossier des fichiers Kon '%s' --> ignoré\n", m_strKonFile.c_str(),
                    CTlcdV7V8::DossierKon().c_str());
        l_bAbsent = true;
    }
    if (!l_bAbsent) {
        m_nEtat = ETAT_PARAM_ECU;
        return;
    }
    ParamTelecodagePR_MMC::Resultats& r = m_pParam->resultats;
    // The status is left without error on purpose of the later tests: with I0 not 0,
    // SendStcApiData calls seAckInfoMMC, where 0x20 and 0xFF03 give "TCFF03". Marking a failure
    // here would send "TC001" instead.
    r.I0 = 0x20;
    r.I1 = 0xFFFF;
    r.I2 = 0xFFFF;
    r.I3 = 0xFFFF;
    r.I4 = 0xFF03;
    DisplayErrorBuffer();
    m_nEtat = ETAT_RAPPORT;
}

// Loads the parameters of the ECU's measurement screen, then their present values. The waiting
// screen opened here stays up through the file reading and the comparison, so each failing exit of
// these steps has to close it.
void CTelecodageAutoMMC::GetParametresECU() {
    DEBUG_SCOPE("CTelecodageAutoMMC::GetParametresECU");
    CreateWaitingScreen();
    // Failure exit, replaced at the end if the values were read.
    m_nEtat = ETAT_RAPPORT;
    PurgeRaccord(m_pRaccordEcuCom);
    m_pRaccordEcuCom = new RaccordListeParam();
    // The reads of the ECU's values are one step of the waiting screen: it says their wait from
    // the first, with the read's way out.
    const AttenteAnnoncee l_Annonce(false);
    MPMEcran l_Ecran(-1);
    const int l_eRetour = PreparerMPM("MESUREPARAMETRES", m_hndlCalculo, m_strCodeVeh,
                                      m_oCalcType.Kind_Of_AccurateType(), m_oCalcType.Kind_Of_Familly(), l_Ecran);
    bool l_bLu = false;
    if (l_eRetour == MPM_CR_ID_SCREEN_NOT_FOUND) {
        DebugPrintf("l_eRetour = MPM_CR_ID_SCREEN_NOT_FOUND\n");
    } else {
        std::string l_strTitre;
        l_bLu = l_Ecran.chargerEcran(l_strTitre, m_pRaccordEcuCom->getListeParametres());
        // The values the ECU holds now: one measurement cycle.
        if (l_bLu && l_Ecran.rafraichirValeurs(m_pRaccordEcuCom->getListeParametres()) != 1) {
            DebugPrintf("Lecture des valeurs du calculateur en echec\n");
            l_bLu = false;
        }
    }
    if (l_bLu) {
        m_nEtat = ETAT_PARAM_FILE;
        return;
    }
    MarquerEchec();
    DestroyWaitingScreen();
}

// Loads the parameters of the coding file into a list of their own, to be matched by identifier in
// CompareData. A failed load marks the failure and closes the waiting screen.
void CTelecodageAutoMMC::GetParametresFILE() {
    DEBUG_SCOPE("CTelecodageAutoMMC::GetParametresFILE");
    m_nEtat = ETAT_RAPPORT;
    PurgeRaccord(m_pRaccordFileCom);
    m_pRaccordFileCom = new RaccordListeParam();
    MpKon l_oParamKonFile;
    l_oParamKonFile.SetKonFilemane(m_strKonFile);
    if (l_oParamKonFile.chargerParametres(m_pRaccordFileCom->getListeParametres())) {
        m_nEtat = ETAT_COMPARE;
        return;
    }
    DebugPrintf("l_oParamKonFile.chargerParametres(...) ERROR\n");
    MarquerEchec();
    DestroyWaitingScreen();
}

// Looks for the file's parameter in the ECU list by identifier and returns whether it is there.
// When the values differ, differs becomes 1 and copy receives the ECU's version; otherwise copy is
// left untouched. The entry found is removed, so a second file entry with the same identifier
// needs a second ECU entry to match.
bool CTelecodageAutoMMC::FindParamECU(const TParam& fileParam, TParam& copy, int& differs) {
    differs = 0;
    if (!m_pRaccordEcuCom) return false;
    ListeParametres& l_Ecu = m_pRaccordEcuCom->getListeParametres();
    for (int i = 0; i < l_Ecu.Taille(); ++i) {
        if (l_Ecu[i].m_strIdentifiant != fileParam.m_strIdentifiant) continue;
        // Values are compared as text, so "1" and "01" count as different.
        if (l_Ecu[i].m_strValeur != fileParam.m_strValeur) {
            differs = 1;
            copy = l_Ecu[i];
        }
        // Comes after the copy, since the entry is gone from the list afterwards, and is followed
        // by a return, since the indexes have moved.
        l_Ecu.Retirer(i);
        return true;
    }
    return false;
}

// Keeps what the coding would change. With A=1, B=2 in the ECU and A=1, B=3, C=4 in the file, the
// ECU list shows B=2 and the file list shows B=3 and C=4. Parameters that only the ECU has are not
// shown.
void CTelecodageAutoMMC::CompareData() {
    DEBUG_SCOPE("CTelecodageAutoMMC::CompareData");
    m_nEtat = ETAT_RAPPORT;
    if (!m_pRaccordEcuCom || !m_pRaccordFileCom) {
        MarquerEchec();
        DestroyWaitingScreen();
        return;
    }
    PurgeRaccord(m_pRaccordEcuDisplay);
    m_pRaccordEcuDisplay = new RaccordListeParam();
    PurgeRaccord(m_pRaccordFileDisplay);
    m_pRaccordFileDisplay = new RaccordListeParam();
    // Counted now, because FindParamECU removes entries during the loop.
    const int l_iNbEcu = m_pRaccordEcuCom->Taille();
    ListeParametres& l_Fichier = m_pRaccordFileCom->getListeParametres();
    for (int i = 0; i < l_Fichier.Taille(); ++i) {
        const TParam& l_F = l_Fichier[i];
        TParam l_Copie;
        int l_bDiffere = 0;
        const bool l_bTrouve = FindParamECU(l_F, l_Copie, l_bDiffere);
        if (l_bDiffere) m_pRaccordEcuDisplay->getListeParametres().Ajouter(l_Copie);
        if (!l_bTrouve || l_bDiffere) m_pRaccordFileDisplay->getListeParametres().Ajouter(l_F);
    }
    DebugPrintf("Nb Param ECU COM  = %d\n", l_iNbEcu);
    DebugPrintf("Nb Param FILE COM = %d\n", l_Fichier.Taille());
    DebugPrintf("Nb Param ECU display  = %d\n", m_pRaccordEcuDisplay->Taille());
    DebugPrintf("Nb Param FILE display = %d\n", m_pRaccordFileDisplay->Taille());
    m_pRaccordEcuDisplay->ConstruireParamIHM();
    m_pRaccordFileDisplay->ConstruireParamIHM();
    // l_Fichier refers to a list inside m_pRaccordFileCom, so it must not be used after these two
    // purges.
    PurgeRaccord(m_pRaccordEcuCom);
    PurgeRaccord(m_pRaccordFileCom);
    m_nEtat = ETAT_AFFICHAGE;
}

void CTelecodageAutoMMC::AddParamMPM(const std::string& label, const std::string& help, const std::string& unit,
                                     const std::string& value, std::vector<TParamIHM>& rows) {
    TchgtCommun::AjouterLigneTexte(label, help, unit, value, rows);
}

// A title is a row with a label and no help, unit or value.
void CTelecodageAutoMMC::AddTitreMPM(const std::string& markup, std::vector<TParamIHM>& rows) {
    AddParamMPM(CSentenceExpander::Expand(markup), "", "", "", rows);
}

namespace {

// Returns the raw data and not the finished text, because AddTitreMPM and setTitre pass it through
// Expand.
std::string Phrase(long p_lNumero) {
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    l_Exp.concatCode(p_lNumero);
    return l_Exp.getRawData();
}

std::string Blanc() {
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    l_Exp.concatFreeText(" ");
    return l_Exp.getRawData();
}

} // namespace

// The title is added even when there is no list, so the section stays visible without rows.
void CTelecodageAutoMMC::BuildListParamMPMAvant(std::vector<TParamIHM>& rows) {
    AddTitreMPM(Phrase(140759), rows);
    if (!m_pRaccordEcuDisplay) return;
    for (const TParamIHM& p : m_pRaccordEcuDisplay->getListeParamIHM())
        AddParamMPM(p.m_strLibelle, p.m_strAideParam, p.m_strUnite, p.m_strValeur, rows);
}

void CTelecodageAutoMMC::BuildListParamMPMApres(std::vector<TParamIHM>& rows) {
    AddTitreMPM(Phrase(140760), rows);
    if (!m_pRaccordFileDisplay) return;
    for (const TParamIHM& p : m_pRaccordFileDisplay->getListeParamIHM())
        AddParamMPM(p.m_strLibelle, p.m_strAideParam, p.m_strUnite, p.m_strValeur, rows);
}

// Shows the two lists one under the other and waits for a key. Enter leads to the coding; every
// other outcome, a window that could not be created included, leads to the report as a failure.
void CTelecodageAutoMMC::DisplayComparaison() {
    DEBUG_SCOPE("CTelecodageAutoMMC::DisplayComparaison");
    m_nEtat = ETAT_RAPPORT;
    std::vector<TParamIHM> l_Lignes;
    l_Lignes.reserve(33);
    AddTitreMPM(Phrase(142782), l_Lignes);
    AddTitreMPM(Blanc(), l_Lignes);
    BuildListParamMPMAvant(l_Lignes);
    AddTitreMPM(Blanc(), l_Lignes);
    BuildListParamMPMApres(l_Lignes);

    // The window keeps the address of this variable, so it is declared before the window and
    // outlives it.
    int l_iTouche = 1;
    auto l_pFenetre = std::make_unique<TFenetreParam>(nullptr, l_Lignes, m_strTitre, m_strSousTitre);
    l_pFenetre->setTitre(CSentenceExpander::Expand(Phrase(142782)), 0, "107239");
    l_pFenetre->m_pToucheSortie = &l_iTouche;
    l_pFenetre->affichageValid(1);
    l_pFenetre->setSimpleStockage(1);
    l_pFenetre->setRestitution(1);
    const bool l_bCree = l_pFenetre->Create();
    if (l_bCree) {
        l_pFenetre->setKeyVisible(kPositionF2, 0);
        l_pFenetre->setKeyVisible(kPositionF5, 0);
        l_pFenetre->refreshKeys();
    }
    // Closed once the comparison window has been made, and also when its creation failed.
    DestroyWaitingScreen();
    // If the window was not created, this value sends the switch below to its default branch.
    m_nTouche = kToucheAucune;
    if (l_bCree) {
        // Enter writes the coding.
        rt::win::WaitFor l_Attente = TchgtCommun::AttenteGardee(*l_pFenetre, "coding comparison");
        l_pFenetre->ShowWindow(SW_SHOW);
        // The wait accepts F1, F7 and Enter; other keys do not end it through this test.
        m_nTouche = TchgtCommun::AttendreTouche(*l_pFenetre, std::move(l_Attente), [](int k) {
            return k == kToucheF1 || k == kToucheF7 || k == kToucheEntree;
        });
    }
    l_pFenetre.reset();

    StatusFloat* l_pReponse = Reponse();
    switch (m_nTouche) {
    case kToucheEntree:
        DebugPrintf("Hitkey = VK_RETURN\n");
        l_pReponse->SetHitKey(Key(Key::_VALID));
        m_nEtat = ETAT_TELECODAGE;
        break;
    case kToucheF1:
        DebugPrintf("Hitkey = VK_F1\n");
        l_pReponse->SetHitKey(Key(Key::_PREV));
        break;
    case kToucheF7:
        DebugPrintf("Hitkey = VK_F7\n");
        l_pReponse->SetHitKey(Key(Key::_RESTART));
        break;
    default:
        DebugPrintf("default Hitkey\n");
        l_pReponse->SetHitKey(Key(13));
        break;
    }
    // Applies to Enter too: until StartTele has written the file the outcome is a failure, so a
    // sequence cut between the two steps is not taken for a coding done.
    MarquerEchec();
}

// Writes the coding file to the ECU and stores the outcome and the five result words. A write that
// is not permitted ends here as a failure, with m_bTelecodageLance still false and the result
// words unchanged.
void CTelecodageAutoMMC::StartTele() {
    DEBUG_SCOPE("CTelecodageAutoMMC::StartTele");
    m_nEtat = ETAT_RAPPORT;
    ExFncTelecodageMMC l_oFonction;
    InfosCalculateur l_oInfos(m_oCalcType.Kind_Of_Familly());
    l_oInfos.setHandleCalculateur(m_hndlCalculo);
    ContexteCom l_oContexte;
    l_oContexte.setInfosCalc(l_oInfos);
    l_oFonction.Initialiser(m_strKonFile);
    const EcritureVehicule l_Ecriture("TELECODAGE_MMC");
    if (!l_Ecriture.Permise()) {
        MarquerEchec();
        return;
    }
    // Set before the call, so that a program ending during the write keeps the outcome instead of
    // marking a failure.
    m_bTelecodageLance = true;
    // The screen says the write from its start, and offers no key.
    const AttenteAnnoncee l_Annonce(true);
    l_oFonction.execute();
    if (l_oFonction.getStatus() == ExFncTelecodageMMC::STATUT_ECHEC) {
        MarquerEchec();
    } else {
        // Clears the failure that DisplayComparaison left in the status.
        m_pStatus->status_1 = Status::_NO_ERROR;
        m_pStatus->status_2 = Status::_NO_ERROR;
    }
    ParamTelecodagePR_MMC::Resultats& r = m_pParam->resultats;
    // Copied in both cases: a coding that ran without STATUT_ECHEC can still have a first word
    // other than 0, which changes the report and the acknowledgement.
    r.I0 = l_oFonction.getResultat(0);
    r.I1 = l_oFonction.getResultat(1);
    r.I2 = l_oFonction.getResultat(2);
    r.I3 = l_oFonction.getResultat(3);
    r.I4 = l_oFonction.getResultat(4);
    DisplayErrorBuffer();
}

// Logs each word in decimal and hexadecimal, so 0x20 appears as "I0 = 32 (0020)".
void CTelecodageAutoMMC::DisplayErrorBuffer() {
    const ParamTelecodagePR_MMC::Resultats& r = m_pParam->resultats;
    const uint32_t l_tabMots[] = {r.I0, r.I1, r.I2, r.I3, r.I4};
    for (int i = 0; i < 5; ++i)
        DebugPrintf("I%d = %u (%04X)\n", i, l_tabMots[i], l_tabMots[i]);
}

// Shows the final report in one of three forms: failure, coding done with a first word other than
// 0, or success with the family's label. The failure test comes first because the request may be
// missing in that case.
void CTelecodageAutoMMC::DisplayMessage() {
    DEBUG_SCOPE("CTelecodageAutoMMC::DisplayMessage");
    m_nEtat = ETAT_ACQUITTEMENT;
    const std::string& l_strFamille = m_oCalcType.Kind_Of_Familly();
    std::string l_strLibelle;
    {
        // When the database has no label for the family, its raw name takes the label's place in
        // the success text.
        BdD_Famille l_oBdD;
        l_oBdD.open("");
        std::string l_strCode;
        if (l_oBdD.getLibelleFamille(l_strFamille, l_strCode, m_strCodeVeh) == 1)
            l_strLibelle = CSentenceExpander::Expand(l_strCode);
        else
            l_strLibelle = l_strFamille;
        l_oBdD.close();
    }
    // The request can be null here, because Execute sends a missing one straight to the report.
    const std::string l_strCommentaire = m_pParam ? m_pParam->code_erreur : std::string();
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    if (EstEchec()) {
        l_Exp.concatCodeAndSymbol(109739, '.');
    } else if (m_pParam->resultats.I0 != 0) {
        if (!l_strCommentaire.empty()) {
            l_Exp.concatCodeStarAndSymbol(119508, l_strCommentaire, ',');
            l_Exp.concatCode(119509);
            l_Exp.goToLine(2);
        } else {
            l_Exp.concatCode(116124);
            l_Exp.goToLine(1);
            l_Exp.concatCode(116127);
        }
        l_Exp.goToLine(2);
        l_Exp.concatCodeAndSymbol(78759, '.');
    } else {
        l_Exp.goToLine(2);
        if (!l_strCommentaire.empty()) {
            l_Exp.goToLine(1);
            l_Exp.concatCodeStarAndSymbol(119508, l_strCommentaire, ',');
            l_Exp.concatCode(119509);
            l_Exp.goToLine(2);
        }
        l_Exp.concatCodeStarAndSymbol(105573, l_strLibelle, '.');
        l_Exp.goToLine(2);
        l_Exp.concatCodeAndSymbol(78759, '.');
    }
    CSentenceExpander l_Entete;
    l_Entete.setTextFormat(2);
    l_Entete.concatCode(39154);
    auto l_pFenetre = std::make_unique<TStandardTextWindow>(nullptr, m_strTitre, m_strSousTitre, l_Entete.getText(),
                                                            l_Exp.getText(), "", "");
    l_pFenetre->affichageValid(1);
    l_pFenetre->ConfigureMessage(1, 1);
    m_nTouche = TchgtCommun::MontrerEtAttendre(*l_pFenetre, "coding report", {}, false);
}

// The acknowledgement record belongs to the singleton. It is created at the first call and
// overwritten by later ones, so the last call before Ack decides what is sent.
void CTelecodageAutoMMC::setAckInfoMessage(const std::string& code, char type, const std::string& commentaire) {
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    if (!l_pStc->m_pAckInfo) l_pStc->m_pAckInfo = new T_ACK_INFO{};
    RemplirAckInfo(*l_pStc->m_pAckInfo, code, type, commentaire);
}

// Translates the result words into a code, a type and a comment. Words 0xFF, 0x7F, 0x22, 0x31 give
// "TCENAK" with "22;31". A combination that is not listed, such as 0x20 with 0xFF05 in I4, keeps
// "CHFFF" and type 'E'.
void CTelecodageAutoMMC::seAckInfoMMC(const ParamTelecodagePR_MMC::Resultats& r) {
    const char* l_sCode = "CHFFF";
    char l_cType = 'E';
    char l_sCommentaire[kTailleCommentaire] = "";
    switch (r.I0) {
    case 0:
        l_sCode = "00000";
        l_cType = 'I';
        break;
    case 0xFFFF:
        l_sCode = "TCECOM";
        break;
    case 0xFF:
        if (r.I1 == 0x52) {
            l_sCode = "TCESID";
            // Three words of at most eight digits and two separators make 26 characters, which
            // fits the buffer.
            std::snprintf(l_sCommentaire, sizeof l_sCommentaire, "%02X;%02X;%02X", r.I1, r.I2, r.I3);
        } else if (r.I1 == 0x7F) {
            l_sCode = "TCENAK";
            std::snprintf(l_sCommentaire, sizeof l_sCommentaire, "%02X;%02X", r.I2, r.I3);
        } else if (r.I1 == 0xFFFF) {
            l_sCode = "TCELID";
            std::snprintf(l_sCommentaire, sizeof l_sCommentaire, "%02X;%02X", r.I2, r.I3);
        }
        break;
    case 0x20:
        // For 0x20 the fifth word picks the code; 0xFF04 is the one value sent as 'W'.
        switch (r.I4) {
        case 0xFF02:
            l_sCode = "TCFF02";
            break;
        case 0xFF03:
            l_sCode = "TCFF03";
            break;
        case 0xFF04:
            l_sCode = "TCFF04";
            l_cType = 'W';
            break;
        case 0xFF06:
            l_sCode = "TCFF06";
            break;
        case 0xFF09:
            l_sCode = "TCFF09";
            break;
        case 0xFF0A:
            l_sCode = "TCFF0A";
            break;
        case 0xFF0D:
            l_sCode = "TCFF0D";
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    DebugPrintf("Action_React::seAckInfoMMC : %s (comment = '%s')\n", l_sCode, l_sCommentaire);
    setAckInfoMessage(l_sCode, l_cType, l_sCommentaire);
}

// Chooses the acknowledgement, hands it to the coding object and runs the basket. The failure test
// comes before the result words, so a failed coding is sent as "TC001" even if it has detailed
// words.
void CTelecodageAutoMMC::SendStcApiData() {
    DEBUG_SCOPE("CTelecodageAutoMMC::SendStcApiData");
    m_nEtat = ETAT_FIN;
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    setAckInfoMessage("CHFFF", 'E', "");
    if (EstEchec())
        setAckInfoMessage("TC001", 'E', "");
    else if (m_pParam->resultats.I0 != 0)
        seAckInfoMMC(m_pParam->resultats);
    else
        setAckInfoMessage("00000", 'I', "");

    const bool l_bReseau = l_pStc->m_bModeConnecte != 0;
    if (CTlcdV7V8* l_pTlcd = l_pStc->m_oTelecodageAutoV7V8) {
        // Off the network the local part runs before Ack; on the network it is skipped and the
        // coding file is deleted after Ack.
        if (!l_bReseau) l_pTlcd->performLocalTransactionPart2();
        l_pTlcd->Ack(l_pStc->m_pAckInfo);
        if (l_bReseau) {
            std::string l_strFichier;
            // The path is asked for before closeObject. It comes from the coding object and not
            // from m_strKonFile, so its folder is checked again before the deletion.
            l_pTlcd->getInfos(l_strFichier, 1);
            if (!l_strFichier.empty() && !DansDossierKon(l_strFichier)) {
                DebugPrintf("Fichier hors du dossier des fichiers Kon, non supprimé : %s\n", l_strFichier.c_str());
            } else if (!l_strFichier.empty() && ExisteFichierB(l_strFichier)) {
                DebugPrintf("Suppression du fichier : %s\n", l_strFichier.c_str());
                rt::RemoveFile(l_strFichier);
            }
        }
        l_pTlcd->closeObject();
    } else {
        DebugPrintf("CTelecodageAutoMMC::SendStcApiData : pas d'objet de télécodage\n");
    }

    Basket l_oBasket;
    if (!l_bReseau) l_pStc->showEcranTransfert();
    l_oBasket.execute();
    // Paired with the show above through l_bReseau, which is read once.
    if (!l_bReseau) l_pStc->hideEcranTransfert();
    // Comes last: neither l_pStc nor the objects reached through it may be used after this.
    CGestionSTC::freeInstance();
}

// Gives the answer its value, 1 without error and 0 otherwise. It runs last because the status can
// change up to the write.
void CTelecodageAutoMMC::End() {
    DEBUG_SCOPE("CTelecodageAutoMMC::End");
    if (StatusFloat* l_pReponse = Reponse())
        l_pReponse->value = l_pReponse->status_1 == Status::_NO_ERROR ? 1.0f : 0.0f;
}

// Takes the pointer by reference and sets it to null, so the destructor can purge a list that
// CompareData has already freed.
void CTelecodageAutoMMC::PurgeRaccord(RaccordListeParam*& p_pRaccord) {
    DebugPrintf("CTelecodageAutoMMC::PurgeRaccord avant : %p\n", static_cast<void*>(p_pRaccord));
    if (p_pRaccord) {
        delete p_pRaccord;
        p_pRaccord = nullptr;
    }
    DebugPrintf("CTelecodageAutoMMC::PurgeRaccord apres : %p\n", static_cast<void*>(p_pRaccord));
}

// Replaces a waiting screen that is still there. If the window cannot be created the object stays
// without a handle, and the sequence goes on without the screen.
void CTelecodageAutoMMC::CreateWaitingScreen() {
    DestroyWaitingScreen();
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    l_Exp.concatFreeText("Analyse du fichier KON en cours. Veuillez patienter.");
    m_pEcranAttente =
        std::make_unique<TStandardTextWindow>(nullptr, m_strTitre, m_strSousTitre, "", l_Exp.getText(), "", "");
    m_pEcranAttente->affichageRestart(__FILE__, __LINE__, 0, 1);
    m_pEcranAttente->ConfigureMessage(1, 1);
    if (!m_pEcranAttente->Create()) return;
    m_pEcranAttente->ShowWindow(SW_SHOW);
    // Paints at once, because the reading of the ECU follows directly.
    m_pEcranAttente->UpdateWindow();
    m_pEcranAttente->Invalidate(true);
}

void CTelecodageAutoMMC::DestroyWaitingScreen() {
    if (!m_pEcranAttente) return;
    // The handle is missing when Create failed; the object is then released without destroying a
    // window.
    if (m_pEcranAttente->GetHandle()) m_pEcranAttente->Destroy(0);
    m_pEcranAttente.reset();
}
