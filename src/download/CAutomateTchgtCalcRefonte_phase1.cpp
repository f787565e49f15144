/*
 * Decides whether a download may go ahead, by checking the blank state, the BSI software and the
 * anti-start code. execute loops on a state number that each step returns, and m_iResultat carries
 * the outcome from the step that found it to showReport. The ECU questions all go through
 * PremierOctet, which reduces an answer to its first byte. Two checks can end the run early with
 * RES_OK and no report. Otherwise the operator types the code, the ECU judges it, and a wrong one
 * leads from the report back to the entry, within a limit counted in m_iNbSaisies.
 */
#include "download/CAutomateTchgtCalcRefonte_phase1.h"

#include "base/DebugPrintf.h"
#include "com/ComDllHandler.h"
#include "download/TchgtCommun.h"
#include "phrases/phrases.h"
#include "runtime/debug.h"
#include "runtime/text.h"
#include "win/winsys.h"
#include "winlib/saisiecodes.h"
#include "winlib/textwindow.h"

#include <string>

namespace {

// ETAT_CODE and ETAT_RAPPORT can alternate, as showReport returns to the entry after a wrong code;
// the other states are passed at most once per run.
enum Etat { ETAT_VIERGE = 1, ETAT_BSI = 2, ETAT_ADC2 = 3, ETAT_CODE = 4, ETAT_RAPPORT = 5, ETAT_FIN = 6 };

// Code entries allowed in one run. The report of a blocked code writes its own literal 3, so the
// two have to be changed together.
constexpr int kMaxSaisies = 3;

// The characters of an anti-start code: letters without I and O, and digits.
std::string CaracteresAdmis() {
    // Gives 58 characters: 24 lower-case letters, 24 capitals and 10 digits. Lower case can be
    // admitted because the code is put in capitals before it is measured and sent.
    std::string s;
    for (char c = 'a'; c <= 'z'; ++c)
        if (c != 'i' && c != 'o') s += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'I' && c != 'O') s += c;
    for (char c = '0'; c <= '9'; ++c)
        s += c;
    return s;
}

// Runs an ECU function and gives the first byte of its answer; the failures traced as the
// software test and the code check do. The screen shown says the wait from its start, with the
// read's way out.
bool PremierOctet(int p_hCalc, const char* p_sFonction, const std::string& p_strParam, int& p_iOctet) {
    // Stays alive until the function returns, so the announcement covers the wait and the reading
    // of the result.
    const AttenteAnnoncee l_Annonce(false);
    const int32_t h = g_ComDllHandler.CalcExecFunc(p_hCalc, p_sFonction, p_strParam.empty() ? "" : p_strParam.data(),
                                                   static_cast<int>(p_strParam.size()));
    T_CMStats l_Stats;
    int l_iTaille = 0;
    const int l_iEtat = Attendre_Statut_Com(h, l_Stats, &l_iTaille);
    // An empty answer counts as a failure even when the state is good, as there is no first byte
    // to give. On either failure p_iOctet keeps the caller's value.
    if (l_iEtat == 0 || l_iTaille <= 0) {
        DebugPrintf("   Erreur1\n   etat: %d\n   taille_res: %d\n   error.general: %u\n   error.com: %u\n", l_iEtat,
                    l_iTaille, l_Stats.general, l_Stats.com);
        return false;
    }
    std::string l_Buffer(static_cast<size_t>(l_iTaille) + 1, '\0');
    if (!g_ComDllHandler.GetResult(h, l_Buffer.data(), l_iTaille)) {
        DebugPrintf("   Erreur2\n");
        return false;
    }
    // The cast keeps the byte between 0 and 255. With a signed char, 0xFE would become -2 and miss
    // the case 254 of the code check.
    p_iOctet = static_cast<uint8_t>(l_Buffer[0]);
    return true;
}

} // namespace

CAutomateTchgtCalcRefonte_phase1::CAutomateTchgtCalcRefonte_phase1(const std::string& p_strTitre,
                                                                   const std::string& p_strSousTitre)
    : m_strTitre(p_strTitre), m_strSousTitre(p_strSousTitre) {}

CAutomateTchgtCalcRefonte_phase1::~CAutomateTchgtCalcRefonte_phase1() {
    // The handle is tested because the window may never have been created, or may already be
    // closed.
    if (m_pFenetreAttente && m_pFenetreAttente->GetHandle()) m_pFenetreAttente->Destroy(0);
}

int CAutomateTchgtCalcRefonte_phase1::execute(int p_hCalc, CCalcData& p_Data) {
    DEBUG_SCOPE("CAutomateTchgtCalcRefonte_phase1::execute");
    DebugPrintf("CAutomateTchgtCalcRefonte_phase1::execute\n");
    // Created by the first run and kept for later runs of the same object; the destructor closes
    // it.
    if (!m_pFenetreAttente) m_pFenetreAttente = TchgtCommun::CreerFenetreAttente(m_strTitre, m_strSousTitre);
    // Counted per run: a new call of execute gives the operator the full number of entries again.
    m_iNbSaisies = 0;
    int l_iEtat = ETAT_VIERGE;
    while (l_iEtat != ETAT_FIN) {
        // The program ending leaves the run without report, and the download does not follow.
        if (rt::win::Quitting()) {
            DebugPrintf("CAutomateTchgtCalcRefonte_phase1::execute abandon : fin du programme\n");
            // Replaces whatever the last step stored. Even a code the ECU has just accepted is
            // given up when the stop comes before its report.
            m_iResultat = RES_AUCUN;
            break;
        }
        switch (l_iEtat) {
        case ETAT_VIERGE: l_iEtat = doVerif_Calc_Vierge(p_Data); break;
        case ETAT_BSI: l_iEtat = doTest_Soft_BSI(p_hCalc, p_Data); break;
        case ETAT_ADC2: l_iEtat = doVerif_Has_Code_ADC2(p_hCalc); break;
        case ETAT_CODE: l_iEtat = doVerif_Code_Adc2(p_hCalc); break;
        case ETAT_RAPPORT: l_iEtat = showReport(); break;
        // The steps return only values of the enum; this branch keeps the loop from turning
        // forever if a new state is added without its case.
        default:
            DebugPrintf("CAutomateTchgtCalcRefonte_phase1::execute state indefini\n");
            m_iResultat = RES_AUCUN;
            l_iEtat = ETAT_FIN;
            break;
        }
    }
    return m_iResultat;
}

int CAutomateTchgtCalcRefonte_phase1::doVerif_Calc_Vierge(const CCalcData& p_Data) {
    p_Data.dumpStruct();
    // Only an explicit 1 stops the run as a blank ECU; any other value goes on to the BSI test.
    if (p_Data.isCalcVierge() != 1) return ETAT_BSI;
    m_iResultat = RES_CALC_VIERGE;
    return ETAT_RAPPORT;
}

// Accepts 0, 1 and 2 only. Another byte returns false like a communication failure, so the caller
// reports both as RES_TEST_BSI, and p_iReponse is written only for an accepted value.
bool CAutomateTchgtCalcRefonte_phase1::Test_Soft_Bsi(int p_hCalc, int& p_iReponse) {
    int l_iOctet = 0;
    if (!PremierOctet(p_hCalc, "TEST_SOFT_BSI", "", l_iOctet)) return false;
    switch (l_iOctet) {
    case 0: DebugPrintf("   le BSI n'a pas de logiciel actif\n"); break;
    case 1: DebugPrintf("   le BSI a un logiciel actif et VIN=0xFE\n"); break;
    case 2: DebugPrintf("   le BSI a un logiciel actif\n"); break;
    default: DebugPrintf("   Erreur3\n"); return false;
    }
    p_iReponse = l_iOctet;
    return true;
}

int CAutomateTchgtCalcRefonte_phase1::doTest_Soft_BSI(int p_hCalc, const CCalcData& p_Data) {
    int l_iReponse = 0;
    if (!Test_Soft_Bsi(p_hCalc, l_iReponse)) {
        m_iResultat = RES_TEST_BSI;
        return ETAT_RAPPORT;
    }
    // Answers 1 and 2 both mean active software and lead to the code checks. With 0 there are two
    // ends: a report when isCalcGdC holds, otherwise RES_OK straight away, with no code asked.
    if (l_iReponse != 0) return ETAT_ADC2;
    if (p_Data.isCalcGdC()) {
        m_iResultat = RES_BSI_SANS_LOGICIEL_GDC;
        return ETAT_RAPPORT;
    }
    m_iResultat = RES_OK;
    return ETAT_FIN;
}

int CAutomateTchgtCalcRefonte_phase1::doVerif_Has_Code_ADC2(int p_hCalc) {
    int l_iOctet = 0;
    if (!PremierOctet(p_hCalc, "CODEADCVIERGE", "", l_iOctet)) {
        m_iResultat = RES_ADC2_COM;
        return ETAT_RAPPORT;
    }
    // Any value but 0 means the code is blank, so there is nothing to ask the operator and the run
    // succeeds without a report.
    if (l_iOctet != 0) {
        DebugPrintf("   Code ADC2 vierge\n");
        m_iResultat = RES_OK;
        return ETAT_FIN;
    }
    DebugPrintf("   Code ADC2 non vierge\n");
    return ETAT_CODE;
}

bool CAutomateTchgtCalcRefonte_phase1::verifADC2(int p_hCalc, const std::string& p_strCode, int& p_iReponse) {
    // The code travels behind its tag in a single parameter: AB12 is sent as $CODEADC$AB12. A
    // false return means that no answer came, not that the code was refused.
    if (!PremierOctet(p_hCalc, "SAISIECODEADC", "$CODEADC$" + p_strCode, p_iReponse)) return false;
    DebugPrintf("********************\nRéponse ADC : %d\n********************\n", p_iReponse);
    return true;
}

int CAutomateTchgtCalcRefonte_phase1::doVerif_Code_Adc2(int p_hCalc) {
    // Counted on entering the screen, before the ECU judges anything, so the limit test further
    // down already includes the current entry.
    ++m_iNbSaisies;
    CSentenceExpander l_Invite;
    l_Invite.setTextFormat(2);
    l_Invite.goToLine(5);
    l_Invite.concatCodeAndSymbol(3082, ':');
    l_Invite.concatCodeAndSymbol(66179, '.');
    CSentenceExpander l_Consigne;
    l_Consigne.setTextFormat(2);
    l_Consigne.goToLine(1);
    l_Consigne.concatCodeAndSymbol(115384, '.');
    l_Consigne.goToLine(2);
    l_Consigne.concatCodeAndSymbol(78759, '.');
    auto w = std::make_unique<TT2KSaisieCodesWindow>(nullptr, m_strTitre, m_strSousTitre, 12, l_Invite.getText(),
                                                     l_Consigne.getText(), "", CaracteresAdmis(), 4, 4, 0);
    w->affichageValid(1);
    w->affichagePrev(1);
    w->affichageRestart(__FILE__, __LINE__, 0, 1);
    // Stays the next state unless Enter ends the wait; leaving with F1, or a window that cannot be
    // created, closes the run without a report.
    int l_iEtat = ETAT_FIN;
    if (w->Create()) {
        w->ShowWindow(SW_SHOW);
        w->UpdateWindow();
        w->SetFocus();
        // F1 leaves; Enter on a code of four characters ends the entry (a shorter one is ignored).
        // The ECU checks the code once the screen no longer waits for its keys, the screen staying
        // meanwhile: it says the check's wait and offers the wait's way out alone (F1 leaves the
        // check, which ends as a communication failure).
        rt::win::WaitFor l_Attente;
        l_Attente.label = "anti-start code";
        m_iTouche = w->WaitKey(
            [&w](int k) {
                // Returning false keeps the wait going: Enter on AB1 is ignored, Enter on ab12 is
                // taken.
                return k == TchgtCommun::kToucheF1 ||
                       (k == TchgtCommun::kToucheEntree && rt::Upper(w->getCode()).size() == 4);
            },
            std::move(l_Attente));
        if (m_iTouche == TchgtCommun::kToucheEntree) {
            int l_iReponse = 0;
            // p_iReponse is meaningful only when the call succeeds, so the failure is sorted out
            // before the answer is looked at.
            if (!verifADC2(p_hCalc, rt::Upper(w->getCode()), l_iReponse)) {
                m_iResultat = RES_ADC2_COM;
            } else {
                // Translates the ECU's answer into a result code; showReport then chooses the text
                // and whether another entry follows.
                switch (l_iReponse) {
                case 0:
                case 254:
                    m_iResultat = RES_CODE_0_254;
                    break;
                case 1:
                    m_iResultat = RES_CODE_1;
                    break;
                case 2:
                    m_iResultat = RES_CODE_ACCEPTE;
                    break;
                case 4:
                    // Answer 4 is a wrong code. On entries 1 and 2 it gives RES_CODE_FAUX and a
                    // new try; on entry 3 the test 3 >= 3 turns it into RES_CODE_BLOQUE, which
                    // ends the run.
                    m_iResultat = m_iNbSaisies >= kMaxSaisies ? RES_CODE_BLOQUE : RES_CODE_FAUX;
                    break;
                case 8:
                    m_iResultat = RES_CODE_8;
                    break;
                case 16:
                    // Here the ECU itself says the code is blocked, so the run ends whatever the
                    // number of entries made.
                    m_iResultat = RES_CODE_BLOQUE;
                    break;
                default:
                    m_iResultat = RES_CODE_AUTRE;
                    break;
                }
            }
            l_iEtat = ETAT_RAPPORT;
        }
        // The window is still open during the ECU check, so it may be gone by now; it is destroyed
        // only while its token and handle both hold.
        if (*w->LifeToken() && w->GetHandle()) w->Destroy(0);
    }
    return l_iEtat;
}

// Besides choosing the text, this step settles the final result and decides whether the loop goes
// on.
int CAutomateTchgtCalcRefonte_phase1::showReport() {
    CSentenceExpander e;
    e.setTextFormat(2);
    auto l_Deux = [&e](long a, char sa, long b, char sb) {
        e.concatCodeAndSymbol(a, sa);
        e.goToLine(1);
        e.concatCodeAndSymbol(b, sb);
    };
    switch (m_iResultat) {
    case RES_TEST_BSI:
        TchgtCommun::TexteTestEchoue(e, "TEST_SOFT_BSI");
        break;
    case RES_CALC_VIERGE:
        l_Deux(122395, '.', 122396, ':');
        e.goToLine(1);
        e.concatCodeAndSymbol(116144, '.');
        break;
    case RES_ADC2_COM: l_Deux(53945, ':', 120236, '.'); break;
    case RES_BSI_SANS_LOGICIEL_GDC:
        e.concatCodeAndSymbol(122397, ':');
        l_Deux(122398, '.', 122399, '.');
        break;
    case RES_CODE_ACCEPTE:
        e.concatCodeAndSymbol(133310, '.');
        // Acceptance has its own code only to select this phrase; the caller of execute then
        // receives the same RES_OK as on the paths without an entry.
        m_iResultat = RES_OK;
        break;
    case RES_CODE_0_254: l_Deux(133305, '.', 133302, '.'); break;
    case RES_CODE_FAUX:
        e.concatCodeAndSymbol(116124, ':');
        l_Deux(133307, '.', 133308, '.');
        e.goToLine(1);
        e.concatCodeAndSymbol(132187, '.');
        break;
    case RES_CODE_8: e.concatCodeAndSymbol(125494, '.'); break;
    case RES_CODE_BLOQUE:
        e.concatCode(133312);
        // Fills the star of the phrase with the number of entries; the text does not follow
        // kMaxSaisies by itself.
        e.replaceStar("3");
        e.concatFreeText(".");
        e.goToLine(1);
        e.concatCodeAndSymbol(133309, '.');
        break;
    case RES_CODE_1: e.concatCodeAndSymbol(133643, '.'); break;
    case RES_CODE_AUTRE: e.concatCodeAndSymbol(102327, '.'); break;
    default: e.concatCodeAndSymbol(115868, '.'); break;
    }
    m_iTouche = TchgtCommun::AfficherRapport(m_strTitre, m_strSousTitre, e.getText());
    // The new entry depends on the result alone: the key that closed the report is stored but not
    // consulted here.
    return m_iResultat == RES_CODE_FAUX ? ETAT_CODE : ETAT_FIN;
}
