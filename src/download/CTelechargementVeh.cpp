#include "download/CTelechargementVeh.h"

#include "base/CGestionSTC.h"
#include "base/DebugPrintf.h"
#include "cards/IdCard.h"
#include "com/COM_Manager.h"
#include "com/ComDllHandler.h"
#include "forms/dialogs.h"
#include "forms/teledialog.h"
#include "measure/TFenetreParam.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "remote/farlink.h"
#include "runtime/debug.h"
#include "runtime/profile.h"
#include "vehicle/veholink_ecu.h"
#include "win/winsys.h"
#include "win/winuser.h"
#include "winlib/textwindow.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

constexpr int kToucheAucune = 27;
constexpr int kToucheEntree = 13;
constexpr int kToucheF1 = 112;
constexpr int kToucheF7 = 118;
constexpr UINT_PTR kTimerTempo = 21;

std::string PhraseEtSymbole(long p_lNumero, char p_cSymbole) {
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    l_Exp.concatCodeAndSymbol(p_lNumero, p_cSymbole);
    return l_Exp.getText();
}

std::string Phrase(long p_lNumero) {
    CSentenceExpander l_Exp;
    l_Exp.setTextFormat(2);
    l_Exp.concatCode(p_lNumero);
    return l_Exp.getText();
}

// Shows the window and waits for a key of its bar; the window is destroyed afterwards. Answers the
// key (27 when the message loops ended first).
int AttendreTouche(TStandardTextWindow& p_Fenetre, const char* p_sNom) {
    const auto l_Vie = p_Fenetre.LifeToken();
    int l_iTouche = kToucheAucune;
    if (p_Fenetre.Create()) {
        p_Fenetre.ShowWindow(SW_SHOW);
        p_Fenetre.UpdateWindow();
        rt::win::LoopScope l_Boucle(p_sNom, p_Fenetre.GetHandle());
        MSG msg;
        while (l_iTouche == kToucheAucune && GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (!*l_Vie) break;
            l_iTouche = p_Fenetre.getKey();
        }
    }
    if (*l_Vie && p_Fenetre.GetHandle()) p_Fenetre.Destroy(0);
    return l_iTouche;
}

// The leading hexadecimal digits (an optional 0x prefix accepted); none gives 0.
unsigned long LireHexa(const std::string& p_sTexte) {
    size_t i = 0;
    if (p_sTexte.size() >= 2 && p_sTexte[0] == '0' && (p_sTexte[1] == 'x' || p_sTexte[1] == 'X')) i = 2;
    unsigned long l_ulValeur = 0;
    for (; i < p_sTexte.size(); ++i) {
        const char c = p_sTexte[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        l_ulValeur = (l_ulValeur << 4 | static_cast<unsigned long>(d)) & 0xFFFFFFFFul;
    }
    return l_ulValeur;
}

} // namespace

CTelechargementVeh::CTelechargementVeh(const std::string& p_sTitre, const std::string& p_sSousTitre)
    : m_strTitre(p_sTitre), m_strSousTitre(p_sSousTitre) {
    if (modeSimu()) m_strFichierSimu = COM_Manager_Factory::getInstance()->FichierTchgt();
}

bool CTelechargementVeh::modeSimu() const { return COM_Manager_Factory::getInstance()->IsModeSimu() != 0; }

void CTelechargementVeh::update(int p_iEtat, int p_iSuivant, int p_iAlternatif) {
    if (p_iEtat < 1 || p_iEtat > FIN) return;
    if (p_iAlternatif >= 0 && p_iAlternatif <= FIN) m_tabEtatAlternatif[p_iEtat] = p_iAlternatif;
    if (p_iSuivant >= 0 && p_iSuivant <= FIN) m_tabEtatSuivant[p_iEtat] = p_iSuivant;
}

CTelechargementVeh::eTchgtVehStatusError CTelechargementVeh::execute(int p_hHandleCalculo,
                                                                     const TypeOfCalculo& p_TypeCalculo,
                                                                     const CCalcData& p_Data,
                                                                     const std::string& p_sVehicule) {
    DEBUG_SCOPE("CTelechargementVeh::execute");
    initTransitions();
    ackInitial();

    CSentenceExpander l_Attente;
    l_Attente.setTextFormat(2);
    l_Attente.concatCodeAndSymbol(82504, '.');
    auto l_pAttente =
        std::make_unique<TStandardTextWindow>(nullptr, m_strTitre, m_strSousTitre, "", l_Attente.getText(), "", "");
    l_pAttente->ConfigureMessage(1, 1);
    const auto l_VieAttente = l_pAttente->LifeToken();
    if (l_pAttente->Create()) {
        l_pAttente->ShowWindow(SW_SHOW);
        l_pAttente->UpdateWindow();
    }

    m_hndlCalculo = p_hHandleCalculo;
    m_oTypeCalculo = p_TypeCalculo;
    m_strVehicule = p_sVehicule;
    m_oCalcData = p_Data;
    InfosCalculateur l_oInfos(m_oCalcData.getNomFamilleTchgt());
    l_oInfos.setHandleCalculateur(m_hndlCalculo);
    ContexteCom l_oContexte;
    l_oContexte.setInfosCalc(l_oInfos);
    for (int32_t& l_iMot : m_tabMotsStatut)
        l_iMot = 0;

    for (;;) {
        if (m_eEtat == FIN) {
            sendSTCAPIData();
            break;
        }
        int l_iSuivant;
        switch (m_eEtat) {
        case MISE_CONTACT_DEBUT:
        case MISE_CONTACT_FIN:
            l_iSuivant = miseContactState(m_eEtat);
            break;
        case ZI_FLASH_DEBUT:
        case ZI_FLASH_FIN:
            l_iSuivant = ziFlashState(m_eEtat);
            break;
        case CALC_GET_INFO_DEBUT:
        case CALC_GET_INFO_FIN:
            l_iSuivant = calcGetInfoState(m_eEtat);
            break;
        case IDENTIFICATION_DEBUT:
        case IDENTIFICATION_FIN:
            l_iSuivant = identificationState(m_eEtat);
            break;
        case RECHERCHE_FICHIERS:
            l_iSuivant = rechercheFichiers();
            break;
        case ECRAN_DATE_SIGNATURE:
            l_iSuivant = ecranDateSignature();
            break;
        case TELECHARGEMENT:
            l_iSuivant = telechargement();
            break;
        case COUPURE_CONTACT:
            l_iSuivant = coupureContact();
            break;
        case TEMPO:
            l_iSuivant = tempo();
            break;
        case EFFACEMENT_DEFAUTS:
            l_iSuivant = effacementDefauts();
            break;
        case COMPTE_RENDU:
            l_iSuivant = compteRendu();
            break;
        default:
            DebugPrintf("Etat INDEFINI\n");
            m_eStatusError = UNKNOW;
            l_iSuivant = COMPTE_RENDU;
            break;
        }
        m_eEtat = l_iSuivant;
    }

    if (*l_VieAttente && l_pAttente->GetHandle()) l_pAttente->Destroy(0);
    return m_eStatusError;
}

// ---------------------------------------------------------------- shared steps

int CTelechargementVeh::miseContactState(int p_iEtat) {
    ecranContact(1);
    if (m_iTouche == kToucheF1) return m_tabEtatAlternatif[p_iEtat];
    if (m_iTouche == kToucheF7) return FIN;
    return m_tabEtatSuivant[p_iEtat];
}

int CTelechargementVeh::coupureContact() {
    ecranContact(0);
    if (m_iTouche == kToucheF7) return FIN;
    if (m_iTouche == kToucheF1) return m_tabEtatAlternatif[COUPURE_CONTACT];
    return m_tabEtatSuivant[COUPURE_CONTACT];
}

int CTelechargementVeh::identificationState(int p_iEtat) {
    ecranIdentification();
    if (m_iTouche == kToucheF1) return m_tabEtatAlternatif[p_iEtat];
    if (m_iTouche == kToucheF7) return FIN;
    m_eStatusError = GENERAL_OK;
    return m_tabEtatSuivant[p_iEtat];
}

int CTelechargementVeh::ziFlashState(int p_iEtat) {
    switch (ziFlash()) {
    case COM_OK:
        return m_tabEtatSuivant[p_iEtat];
    case COM_ECHEC:
        m_eStatusError = ZI_FLASH_KO;
        return COMPTE_RENDU;
    default:
        return ETAT_INDEFINI;
    }
}

int CTelechargementVeh::calcGetInfoState(int p_iEtat) {
    m_oCalcData.dumpStruct();
    int l_iSuivant = COMPTE_RENDU;
    switch (calcGetInfo()) {
    case COM_OK:
        m_oCalcData.dumpStruct();
        l_iSuivant = m_tabEtatSuivant[p_iEtat];
        break;
    case COM_IDENTITE_ILLISIBLE:
        m_eStatusError = CALC_GET_INFO;
        break;
    default:
        m_eStatusError = ZI_FLASH;
        break;
    }
    traceGetCalcInfo();
    return l_iSuivant;
}

int CTelechargementVeh::ecranDateSignature() {
    int l_iJour = 0, l_iMois = 0, l_iAnnee = 0;
    unsigned long l_ulSignature = 0;
    do {
        saisieDateSignature(l_iJour, l_iMois, l_iAnnee, l_ulSignature);
    } while (confirmationDateSignature(l_iJour, l_iMois, l_iAnnee, l_ulSignature));
    char l_szDate[32];
    std::snprintf(l_szDate, sizeof l_szDate, "%02u%02u%02u", static_cast<unsigned>(l_iJour) % 100u,
                  static_cast<unsigned>(l_iMois) % 100u, static_cast<unsigned>(((l_iAnnee - 1900) % 100 + 100) % 100));
    m_strDate = l_szDate;
    m_strSignature = ComputeSignature(l_ulSignature);
    return m_tabEtatSuivant[ECRAN_DATE_SIGNATURE];
}

int CTelechargementVeh::tempo() {
    ecranAttente(m_iDureeTempo, "");
    return m_tabEtatSuivant[TEMPO];
}

int CTelechargementVeh::effacementDefauts() {
    if (modeSimu()) {
        if (statutSimu("TELECH_EFFDEF")) return m_tabEtatSuivant[EFFACEMENT_DEFAUTS];
        m_eStatusError = COM_EFF_DEFF_KO;
        return COMPTE_RENDU;
    }
    std::unique_ptr<Status> l_pReponse(Execute_Fonction_Com(m_hndlCalculo, m_oCalcData.getNomFamille(), "TELECH_EFFDEF",
                                                            IdCard::_STRINGS, nullptr, 0));
    if (!l_pReponse) return ETAT_INDEFINI;
    if (l_pReponse->status_1 == 1) return m_tabEtatSuivant[EFFACEMENT_DEFAUTS];
    m_eStatusError = COM_EFF_DEFF_KO;
    return COMPTE_RENDU;
}

int CTelechargementVeh::compteRendu() {
    TStandardTextWindow l_Fenetre(nullptr, m_strTitre, m_strSousTitre, Phrase(53965), compteRenduMessage(), "", "");
    l_Fenetre.affichageValid(1);
    l_Fenetre.ConfigureMessage(1, 1);
    m_iTouche = AttendreTouche(l_Fenetre, "vehicle download report");
    return m_tabEtatSuivant[COMPTE_RENDU];
}

std::string CTelechargementVeh::ComputeSignature(unsigned long p_ulSignature) {
    char l_szSignature[32];
    std::snprintf(l_szSignature, sizeof l_szSignature, "%08lu", p_ulSignature);
    return l_szSignature;
}

// ---------------------------------------------------------------- screens

void CTelechargementVeh::ecranContact(int p_iMiseContact) {
    TStandardTextWindow l_Fenetre(nullptr, m_strTitre, m_strSousTitre, PhraseEtSymbole(53965, '.'),
                                  PhraseEtSymbole(p_iMiseContact ? 1784 : 2143, '.'), "", "");
    l_Fenetre.affichagePrev(1);
    l_Fenetre.affichageValid(1);
    l_Fenetre.affichageRestart(__FILE__, __LINE__, 1, 1);
    l_Fenetre.ConfigureMessage(1, 1);
    m_iTouche = AttendreTouche(l_Fenetre, p_iMiseContact ? "ignition on" : "ignition off");
}

void CTelechargementVeh::ecranAttente(int p_iSecondes, const std::string& p_sMessage) {
    int l_iReste = p_iSecondes;
    const std::string l_sEntete = p_sMessage.empty() ? std::string() : CSentenceExpander::Expand(p_sMessage);
    const auto l_Decompte = [&l_iReste] {
        CSentenceExpander l_Exp;
        l_Exp.setTextFormat(2);
        l_Exp.concatCodeStarAndSymbol(102302, std::to_string(l_iReste), '.');
        return l_Exp.getText();
    };
    TStandardTextWindow l_Fenetre(nullptr, m_strTitre, m_strSousTitre, l_sEntete, l_Decompte(), "", "");
    l_Fenetre.ConfigureMessage(1, 1);
    const auto l_Vie = l_Fenetre.LifeToken();
    if (l_Fenetre.Create()) {
        l_Fenetre.ShowWindow(SW_SHOW);
        l_Fenetre.UpdateWindow();
        UINT_PTR l_uTimer = SetTimer(nullptr, kTimerTempo, 1000, nullptr);
        {
            rt::win::LoopScope l_Boucle("vehicle download countdown", l_Fenetre.GetHandle());
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0)) {
                if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == l_uTimer) {
                    if (l_iReste < 2) break;
                    KillTimer(nullptr, l_uTimer);
                    --l_iReste;
                    if (!*l_Vie) break;
                    l_Fenetre.SetText(l_sEntete, l_Decompte(), "", 1, 1);
                    l_Fenetre.RePaintZonePrincipale();
                    l_uTimer = SetTimer(nullptr, kTimerTempo, 1000, nullptr);
                }
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                if (!*l_Vie) break;
            }
        }
        KillTimer(nullptr, l_uTimer);
    }
    if (*l_Vie && l_Fenetre.GetHandle()) l_Fenetre.Destroy(0);
}

void CTelechargementVeh::saisieDateSignature(int& p_iJour, int& p_iMois, int& p_iAnnee, unsigned long& p_ulSignature) {
    CEvInterfaceTelechargement l_Donnees;
    l_Donnees.titre = Phrase(53965);
    l_Donnees.libelleJour = Phrase(46883);
    l_Donnees.libelleMois = Phrase(46875);
    l_Donnees.libelleAnnee = Phrase(46873);
    l_Donnees.libelleSignature = Phrase(53958);
    OuvrirDialogueTele(&l_Donnees);
    ActiveMessage();
    p_iJour = l_Donnees.jour;
    p_iMois = l_Donnees.mois;
    p_iAnnee = l_Donnees.annee;
    p_ulSignature = l_Donnees.signature;
}

bool CTelechargementVeh::confirmationDateSignature(int p_iJour, int p_iMois, int p_iAnnee,
                                                   unsigned long p_ulSignature) {
    const std::string l_sMessage = std::to_string(p_iJour) + " / " + std::to_string(p_iMois) + " / " +
                                   std::to_string(p_iAnnee) + "\n" + std::to_string(p_ulSignature);
    TStandardTextWindow l_Fenetre(nullptr, m_strTitre, m_strSousTitre, PhraseEtSymbole(53965, '.'), l_sMessage,
                                  PhraseEtSymbole(78759, '.'), "");
    l_Fenetre.affichagePrev(1);
    l_Fenetre.affichageValid(1);
    l_Fenetre.ConfigureMessage(1, 1);
    m_iTouche = AttendreTouche(l_Fenetre, "date and signature confirmation");
    return m_iTouche == kToucheF1;
}

void CTelechargementVeh::ecranIdentification() {
    std::vector<TParamIHM> l_Liste;
    l_Liste.reserve(33);
    buildListParamMPM(l_Liste);
    int l_iTouche = kToucheAucune;
    auto l_pFenetre = std::make_unique<TFenetreParam>(nullptr, l_Liste, m_strTitre, m_strSousTitre);
    l_pFenetre->setTitre(Phrase(107239), 0, "107239");
    l_pFenetre->m_pToucheSortie = &l_iTouche;
    const auto l_Vie = l_pFenetre->LifeToken();
    m_iTouche = kToucheAucune;
    if (l_pFenetre->Create()) {
        l_pFenetre->ShowWindow(SW_SHOW);
        l_pFenetre->affichageValid(1);
        l_pFenetre->setSimpleStockage(1);
        rt::win::LoopScope l_Boucle("vehicle download identification", l_pFenetre->GetHandle());
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            if (!*l_Vie) break;
            m_iTouche = l_pFenetre->getKey();
            if (m_iTouche == kToucheF1 || m_iTouche == kToucheF7 || m_iTouche == kToucheEntree) break;
        }
    }
    if (*l_Vie && l_pFenetre->GetHandle()) l_pFenetre->Destroy(0);
}

void CTelechargementVeh::addParamMPM(const std::string& p_sNom, const std::string& p_sAide, const std::string& p_sUnite,
                                     const std::string& p_sValeur, std::vector<TParamIHM>& p_Liste) {
    TParamIHM l_Param;
    l_Param.m_strLibelle = p_sNom;
    l_Param.m_strAideParam = p_sAide;
    l_Param.m_strUnite = p_sUnite;
    l_Param.m_strValeur = p_sValeur;
    l_Param.m_bIsString = 1;
    l_Param.m_fMin = std::numeric_limits<float>::lowest();
    l_Param.m_fMax = std::numeric_limits<float>::max();
    p_Liste.push_back(l_Param);
}

void CTelechargementVeh::setAckInfoMessage(const std::string& p_sCode, char p_cType, const std::string& p_sTexte) {
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    if (!l_pStc->m_pAckInfo) l_pStc->m_pAckInfo = new T_ACK_INFO{};
    RemplirAckInfo(*l_pStc->m_pAckInfo, p_sCode, p_cType, p_sTexte);
}

std::string CTelechargementVeh::convertHexToInt(const std::string& p_sTexte) {
    size_t l_uFin = 0;
    while (l_uFin < p_sTexte.size() && std::isxdigit(static_cast<unsigned char>(p_sTexte[l_uFin])))
        ++l_uFin;
    char l_szTexte[16];
    std::snprintf(l_szTexte, sizeof l_szTexte, "%d",
                  static_cast<int>(static_cast<uint32_t>(LireHexa(p_sTexte.substr(0, l_uFin)))));
    return l_szTexte;
}

// ---------------------------------------------------------------- simulation file

std::string CTelechargementVeh::lireSimu(const char* p_sSection, const char* p_sCle, const char* p_sDefaut) {
    GetPrivateProfileStringA(p_sSection, p_sCle, p_sDefaut, m_szRetour, sizeof m_szRetour, m_strFichierSimu.c_str());
    return m_szRetour;
}

bool CTelechargementVeh::statutSimu(const char* p_sSection) { return lireSimu(p_sSection, "STATUS", "0") == "1"; }

void CTelechargementVeh::motsStatutSimu(const char* p_sSection) {
    static const char* const kCles[] = {"I0", "I1", "I2", "I3", "I4"};
    for (int i = 0; i < 5; ++i)
        m_tabMotsStatut[i] = static_cast<int32_t>(LireHexa(lireSimu(p_sSection, kCles[i], "0000")) & 0xFF);
}
