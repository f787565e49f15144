// The session-trace writers of the new-vehicle preparation: besides their cards, they write the
// elements of the new-vehicle report (identification, damage, coding, oil change, maintenance
// reset, battery) and open, resume or finish the report.
#include "base/HtmlFile.h"
#include "cards/Answers.h"
#include "cards/GlobalTestRequests.h"
#include "cards/PreparationRequests.h"
#include "cards/ScreenAnswers.h"
#include "cards/ScreenRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "cards/VehicleRequests.h"
#include "db/engine_db.h"
#include "dispatch/TraceCards.h"
#include "dispatch/VOQ_Manager.h"
#include "forms/globaldata.h"
#include "forms/pvn_coding.h"
#include "phrases/phrases.h"
#include "pvn/CFacadePVN.h"
#include "pvn/EcransTest.h"
#include "runtime/text.h"
#include "tree/Contexte.h"
#include "winlib/version.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

template <class T> const T* RequestAs(const IdCard* p_pCard) { return dynamic_cast<const T*>(p_pCard->request); }

// The report elements written here.
enum {
    E_IDENTIFICATION = 1,
    E_TELECODAGE = 3,
    E_DOMMAGES = 5,
    E_PAYS = 6,
    E_VEHICULE = 7,
    E_CODEVIN = 8,
    E_NOMPREPARATEUR = 9,
    E_PRENOMPREPARATEUR = 10,
    E_SITE = 11,
    E_DATE = 12,
    E_HEURE = 13,
    E_CALC_TLCDG = 16,
    E_CODAGE = 17,
    E_TYPETELECODAGE = 19,
    E_VALEURTELECODAGE = 20,
    E_SERIE = 22,
    E_ACTION = 23,
    E_SUJET = 25,
    E_SANCTION = 26,
    E_VERSIONCD = 27,
    E_STATUT_CODAGE = 33,
    E_MODELE = 35,
    E_TECHNICIEN = 36,
    E_KM = 37,
    E_VIDANGE = 38,
    E_MAINTENANCE = 39,
    E_NUMERO_OPR = 49,
};

// The session-trace field of a page's title, as the HTML pages record theirs.
constexpr int kChampTitrePage = 111;

// The session-trace field of the OPR number typed on the identification form.
constexpr int kChampNumeroOPR = 184;

// The session-trace field of a battery test that counts the screens recorded after it.
constexpr int kChampEcransTest = 191;

// The coding result that says the maintenance indicator was reset.
constexpr const char* kResultatRAZ = "@P103031-THESAU";

const char* ModelText(int p_iMode) { return p_iMode == 2 ? "DEFAUTS" : "COMPLET"; }

// A phrase of THESAU in the user's language, followed by a full stop when asked.
std::string Phrase(long p_iNumber, bool p_bPoint) {
    CSentenceExpander l_oExpander;
    l_oExpander.setTextFormat(2);
    l_oExpander.clearText();
    if (p_bPoint)
        l_oExpander.concatCodeStarAndSymbol(p_iNumber, "", 46, "THESAU");
    else
        l_oExpander.concatCode(p_iNumber, "THESAU");
    std::string l_sText;
    l_oExpander >> l_sText;
    return l_sText;
}

// The same phrase as the sentence expander codes it: the session trace keeps the phrase, which
// prints in the trace's language.
std::string PhraseMarkup(long p_iNumber, bool p_bPoint) {
    CSentenceExpander l_oExpander;
    if (p_bPoint)
        l_oExpander.concatCodeStarAndSymbol(p_iNumber, "", 46, "THESAU");
    else
        l_oExpander.concatCode(p_iNumber, "THESAU");
    return l_oExpander.getRawData();
}

// The coded phrase that names a country, from its code in the engine database; empty when the
// database does not know it.
std::string CountryPhrase(const std::string& p_sCode) {
    BdD_PaysPlt l_oBdD;
    std::string l_sPhrase;
    if (l_oBdD.open("")) {
        l_oBdD.getPaysDico(p_sCode, l_sPhrase);
        l_oBdD.close();
    }
    if (l_sPhrase.empty()) return std::string();
    CSentenceExpander l_oExpander;
    l_oExpander.setTextFormat(2);
    l_oExpander.clearText();
    l_oExpander.concatCode(std::strtol(l_sPhrase.c_str(), nullptr, 10), "THESAU");
    return l_oExpander.getRawData();
}

// The screen of the card was gone through: left with neither the previous key nor the restart,
// which leave a step without doing it (the walk back passes the battery test's first screen and
// the identification form that way).
bool Confirme(const IdCard* p_pCard) {
    const auto* l_pAnswer = dynamic_cast<const StatusWithHitKey*>(p_pCard->answer.get());
    if (!l_pAnswer) return true;
    const int l_iKey = l_pAnswer->GetHitKey().code;
    return l_iKey != Key::_PREV && l_iKey != Key::_RESTART;
}

// The screens the battery test showed, after its own record, each as a usual cell is recorded:
// its lines and the key that left it.
void TraceEcransTest(CTraceManager& p_rTrace, const std::vector<pvnecrans::Ecran>& p_Ecrans) {
    for (const pvnecrans::Ecran& l_Ecran : p_Ecrans) {
        p_rTrace.TStore(1, 10, "DEBUT");
        p_rTrace.TStore(2, 2, "DEBUT");
        p_rTrace.TStore(3, 63, "0");
        // Each line as it stood, a literal of the usual cells' lines ('$' parts them).
        for (std::string l_sLigne : l_Ecran.lignes) {
            std::replace(l_sLigne.begin(), l_sLigne.end(), '$', ' ');
            p_rTrace.TStore(3, 4, "$TL$" + l_sLigne);
        }
        if (l_Ecran.touche != 0) p_rTrace.TStore(3, 5, l_Ecran.touche);
        p_rTrace.TStore(2, 2, "FIN");
        p_rTrace.TStore(1, 10, "FIN");
    }
}

} // namespace

void VOQ_Manager::traceLancePVN(IdCard* p_pCard) {
    const auto* l_pAnswer = AnswerAs<StatusPVN>(p_pCard);
    if (!l_pAnswer) return;
    using Writer = void (VOQ_Manager::*)(IdCard*);
    struct Row {
        const char* action;
        Writer writer;
    };
    static const Row l_Actions[] = {
        {"start", &VOQ_Manager::tracePVNIdentification},
        {"dcustart", &VOQ_Manager::tracePVNIdentification},
        {"stop", &VOQ_Manager::tracePVNStop},
        {"dcustop", &VOQ_Manager::tracePVNStop},
        {"list", &VOQ_Manager::tracePVNGestCR},
        {"dculist", &VOQ_Manager::tracePVNGestCR},
        {"dcu_raz", &VOQ_Manager::traceDCU_RAZ},
        {"dcu_razman", &VOQ_Manager::traceDCU_RAZ},
        {"test_batterie", &VOQ_Manager::tracePVNTestBatterie},
        {"demande_campagne", &VOQ_Manager::tracePVNDemandeCampagne},
        {"preparation_manuelle", &VOQ_Manager::tracePVNPreparationManuelle},
        {"test_routier", &VOQ_Manager::tracePVNTestRoutier},
        {"reprise", &VOQ_Manager::tracePVNReprise},
        {"start_telecodage", nullptr},
        {"stop_telecodage", nullptr},
        {"get_km", &VOQ_Manager::tracePVNKilometrage},
        {"dommages", &VOQ_Manager::tracePVNDommages},
    };
    for (const Row& r : l_Actions) {
        if (l_pAnswer->m_sTypeActionPVN != r.action) continue;
        if (r.writer) (this->*r.writer)(p_pCard);
        return;
    }
}

void VOQ_Manager::tracePVNIdentification(IdCard* p_pCard) {
    if (!p_pCard->answer) return;
    // A form left without its identification (F1, the restart): only the key, the identification
    // was not given.
    if (!Confirme(p_pCard)) {
        TraceCardBegin(p_pCard, 49, 129);
        m_pTrace->TStore(3, 5, TraceKeyCode(p_pCard->answer.get()));
        TraceCardEnd(49, 129);
        return;
    }
    TraceCardBegin(p_pCard, 49, 129);
    CFacadePVN l_oPVN;
    l_oPVN.openTrace();
    l_oPVN.setCRPVNComplete();
    l_oPVN.startTraceElement(E_IDENTIFICATION);
    const int l_iMode = l_oPVN.getModePVN();
    m_pTrace->TStore(3, 143, l_iMode);
    std::string l_sDate, l_sHeure, l_sVersionPVN, l_sVehicule, l_sVIN, l_sKm, l_sNom, l_sPrenom, l_sSite, l_sTechnicien;
    l_oPVN.getInfoDivers(l_sDate, l_sHeure, l_sVersionPVN);
    const std::string l_sVersion = getVersionVisu();
    l_oPVN.getInfoVehiculeEx(l_sVehicule, l_sVIN, l_sKm);
    if (l_iMode == 3)
        l_oPVN.getInfoPreparateurEx(l_sTechnicien, l_sSite);
    else
        l_oPVN.getInfoPreparateur(l_sNom, l_sPrenom, l_sSite);
    l_oPVN.storeTraceElement(E_VERSIONCD, l_sVersion);
    l_oPVN.storeTraceElement(E_DATE, l_sDate);
    l_oPVN.storeTraceElement(E_HEURE, l_sHeure);
    l_oPVN.storeTraceElement(E_VEHICULE, l_sVehicule);
    l_oPVN.storeTraceElement(E_CODEVIN, l_sVIN);
    m_pTrace->TStore(3, 145, l_sVersion);
    m_pTrace->TStore(3, 146, l_sDate);
    m_pTrace->TStore(3, 147, l_sHeure);
    m_pTrace->TStore(3, 6, l_sVehicule);
    m_pTrace->TStore(3, 50, l_sVIN);
    if (l_iMode == 3) {
        l_oPVN.storeTraceElement(E_KM, l_sKm);
        l_oPVN.storeTraceElement(E_TECHNICIEN, l_sTechnicien);
        m_pTrace->TStore(3, 51, l_sKm);
        m_pTrace->TStore(3, 150, l_sTechnicien);
    } else {
        l_oPVN.storeTraceElement(E_NOMPREPARATEUR, l_sNom);
        l_oPVN.storeTraceElement(E_PRENOMPREPARATEUR, l_sPrenom);
        m_pTrace->TStore(3, 148, l_sNom);
        m_pTrace->TStore(3, 149, l_sPrenom);
        // The OPR number the preparer typed, read back in the report and in the printed trace.
        if (l_oPVN.IsNumeroOPRSaisi()) {
            std::string l_sVehiculeOPR, l_sVINOPR, l_sNumeroOPR;
            l_oPVN.getInfoVehiculeEx2(l_sVehiculeOPR, l_sVINOPR, l_sNumeroOPR);
            l_oPVN.storeTraceElement(E_NUMERO_OPR, l_sNumeroOPR);
            m_pTrace->TStore(3, kChampNumeroOPR, l_sNumeroOPR);
        }
    }
    l_oPVN.storeTraceElement(E_SITE, l_sSite);
    m_pTrace->TStore(3, 151, l_sSite);
    if (l_iMode != 3) {
        l_oPVN.storeTraceElement(E_MODELE, ModelText(l_iMode));
        m_pTrace->TStore(3, 144, ModelText(l_iMode));
    }
    l_oPVN.endTraceElement(E_IDENTIFICATION);
    TraceCardEnd(49, 129);
}

void VOQ_Manager::traceChoixPays(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 42, 123);
    if (const auto* l_pParam = RequestAs<ParamChoixPays>(p_pCard))
        for (int i = 0; i < l_pParam->countries.GetItemsInContainer(); ++i)
            if (const std::string* l_pPays = l_pParam->countries[i]) m_pTrace->TStore(3, 110, *l_pPays);
    if (const auto* l_pAnswer = AnswerAs<StatusChoixPays>(p_pCard)) {
        m_pTrace->TStore(3, 110, l_pAnswer->pays);
        CFacadePVN l_oPVN;
        std::string l_sDate, l_sHeure, l_sVersionPVN, l_sVehicule, l_sVIN, l_sKm, l_sNom, l_sPrenom, l_sSite;
        l_oPVN.getInfoDivers(l_sDate, l_sHeure, l_sVersionPVN);
        l_oPVN.getInfoVehiculeEx(l_sVehicule, l_sVIN, l_sKm);
        l_oPVN.getInfoPreparateur(l_sNom, l_sPrenom, l_sSite);
        const char* l_pModele = ModelText(l_oPVN.getModePVN());
        // The country code is the chosen text from its fifth character, in upper case.
        std::string l_sPays;
        if (!l_pAnswer->pays.empty())
            l_sPays = CountryPhrase(rt::Upper(l_pAnswer->pays.size() > 4 ? l_pAnswer->pays.substr(4) : std::string()));
        const std::string l_sVersion = getVersionVisu();
        l_oPVN.startTraceElement(E_IDENTIFICATION);
        l_oPVN.storeTraceElement(E_VERSIONCD, l_sVersion);
        l_oPVN.storeTraceElement(E_PAYS, l_sPays);
        l_oPVN.storeTraceElement(E_DATE, l_sDate);
        l_oPVN.storeTraceElement(E_HEURE, l_sHeure);
        l_oPVN.storeTraceElement(E_VEHICULE, l_sVehicule);
        l_oPVN.storeTraceElement(E_CODEVIN, l_sVIN);
        l_oPVN.storeTraceElement(E_NOMPREPARATEUR, l_sNom);
        l_oPVN.storeTraceElement(E_PRENOMPREPARATEUR, l_sPrenom);
        l_oPVN.storeTraceElement(E_SITE, l_sSite);
        l_oPVN.storeTraceElement(E_MODELE, l_pModele);
        l_oPVN.storeTraceElement(E_KM, l_sKm);
        l_oPVN.endTraceElement(E_IDENTIFICATION);
    }
    TraceCardEnd(42, 123);
}

void VOQ_Manager::traceHTMLFile(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 43, 124);
    const CHtmlFile* l_pPage = nullptr;
    if (const auto* l_pParam = RequestAs<ParamHTMLFile>(p_pCard)) l_pPage = l_pParam->page.get();
    if (l_pPage && rt::Find(l_pPage->getNomFichier(), "PVN_") != std::string::npos) {
        // A page of a mechanical preparation, as its screen showed it: its title with the page's
        // number and its question. Its file and its label (the report's subject), which its
        // screen does not show, are left out.
        CHtmlPVNPrepaMeca l_oPrepa(l_pPage->getNomFichier());
        l_oPrepa.BuildPath();
        std::string l_sTitre = l_pPage->getTitreEcran();
        if (!l_oPrepa.getSSTitreDroite().empty()) l_sTitre += " - " + l_oPrepa.getSSTitreDroite();
        m_pTrace->TStore(3, 111, l_sTitre);
        m_pTrace->TStore(3, kChampQuestionPage, l_pPage->getTexteEncode());
    } else if (l_pPage) {
        m_pTrace->TStore(3, 111, l_pPage->getTitreEcran());
        m_pTrace->TStore(3, 112, l_pPage->getSSTitre());
        m_pTrace->TStore(3, 113, l_pPage->getSSTitreDroite());
        m_pTrace->TStore(3, 114, l_pPage->getNomFichier());
    }
    if (const auto* l_pAnswer = AnswerAs<StatusHTMLFile>(p_pCard)) {
        const int l_iKey = l_pAnswer->GetHitKey().code;
        m_pTrace->TStore(3, 5, l_iKey);
        const std::string l_sVide;
        CFacadePVN l_oPVN;
        l_oPVN.startTraceElement(E_DOMMAGES);
        l_oPVN.startTraceElement(E_SERIE, l_pPage ? l_pPage->getTitreEcran() : l_sVide);
        l_oPVN.startTraceElement(E_ACTION, l_pPage ? l_pPage->getNomFichier() : l_sVide);
        l_oPVN.storeTraceElement(E_SUJET, l_pPage ? l_pPage->getLibelle() : l_sVide);
        l_oPVN.storeTraceElement(E_SANCTION, l_iKey == Key::_YES ? "OK" : l_iKey == Key::_NO ? "NOK" : "");
        l_oPVN.endTraceElement(E_ACTION);
        l_oPVN.endTraceElement(E_SERIE);
        l_oPVN.endTraceElement(E_DOMMAGES);
    }
    TraceCardEnd(43, 124);
}

void VOQ_Manager::traceLanceTelecodage(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 45, 20);
    const auto* l_pParam = RequestAs<ParamTelecodage>(p_pCard);
    std::string l_sCalculo;
    if (p_pCard->answer && l_pParam) l_sCalculo = l_pParam->environnement.calculo_systeme.AccurateType;
    const std::string l_sValeur = l_pParam ? l_pParam->environnement.param.text : std::string();
    CFacadePVN l_oPVN;
    if (p_pCard->answer) {
        const int l_iMode = l_oPVN.getModePVN();
        const bool l_bSessionPVN = IsStartSessionPVN() == 1;
        if (l_bSessionPVN) {
            if (l_iMode == 1) {
                l_oPVN.startTraceElement(E_TELECODAGE);
                l_oPVN.startTraceElement(E_CALC_TLCDG, l_sCalculo);
            }
            m_pTrace->TStore(3, 122, getTitreEcran());
            m_pTrace->TStore(3, 123, l_sValeur);
            m_pTrace->TStore(3, 124, l_sCalculo);
            const std::string l_sResultat = getResult();
            m_pTrace->TStore(3, 125, l_sResultat);
            if (l_iMode == 3) {
                l_oPVN.setRAZIndicateur(l_sResultat == kResultatRAZ ? 1 : 0);
                traceDCU_RAZ(p_pCard);
            }
            const int l_iNb = getNbElement();
            for (int i = 0; i < l_iNb; ++i) {
                const std::string l_sLibelle = getLibelleItem(i);
                const std::string l_sValeurItem = getValeurItem(i);
                const std::string l_sType = getTypeItem(i);
                const std::string l_sStatus = getStatusItem(i);
                m_pTrace->TStore(3, 118, l_sLibelle);
                m_pTrace->TStore(3, 119, l_sValeurItem);
                m_pTrace->TStore(3, 120, l_sType);
                m_pTrace->TStore(3, 121, l_sStatus);
                if (l_iMode != 1) continue;
                l_oPVN.startTraceElement(E_CODAGE, l_sLibelle);
                l_oPVN.storeTraceElement(E_TYPETELECODAGE, l_sType);
                if (l_sStatus == "KO") {
                    l_oPVN.storeTraceElement(E_VALEURTELECODAGE, Phrase(103846, true));
                    l_oPVN.storeTraceElement(E_STATUT_CODAGE, "NOK");
                } else {
                    l_oPVN.storeTraceElement(E_VALEURTELECODAGE, l_sValeurItem);
                    l_oPVN.storeTraceElement(E_STATUT_CODAGE, "OK");
                }
                l_oPVN.endTraceElement(E_CODAGE);
            }
            if (l_iMode == 1) {
                l_oPVN.endTraceElement(E_CALC_TLCDG);
                l_oPVN.endTraceElement(E_TELECODAGE);
            }
        } else if (l_pParam) {
            // The coding as its cell names it; its name when the cell names none.
            const std::string l_sMots = TraceCommandWords(l_pParam->environnement.texts, m_oMoteurSGML.Current_Cell);
            m_pTrace->TStore(3, 123, l_sMots.empty() ? l_sValeur : l_sMots);
            m_pTrace->TStore(3, 124, l_sCalculo);
        }
        if (p_pCard->answer->status_1 != 1) {
            m_pTrace->TStore(3, 125, PhraseMarkup(127877, true));
        } else if (IsTelecodagePVNAnnule() == 1) {
            const std::string l_sAnnule = Phrase(77293, false);
            m_pTrace->TStore(3, 125, PhraseMarkup(77293, false));
            if (l_iMode == 1) {
                l_oPVN.startTraceElement(E_TELECODAGE);
                l_oPVN.startTraceElement(E_CALC_TLCDG, l_sCalculo);
                l_oPVN.startTraceElement(E_CODAGE, l_sAnnule);
                l_oPVN.storeTraceElement(E_TYPETELECODAGE, "Impose");
                l_oPVN.storeTraceElement(E_STATUT_CODAGE, "NOK");
                l_oPVN.endTraceElement(E_CODAGE);
                l_oPVN.endTraceElement(E_CALC_TLCDG);
                l_oPVN.endTraceElement(E_TELECODAGE);
            }
        } else if (!l_bSessionPVN) {
            // Outside a preparation the coding's end is its result, as its screen tells it.
            m_pTrace->TStore(3, 125, PhraseMarkup(106878, true));
        }
    }
    closeTelecodagePVN();
    TraceCardEnd(45, 20);
}

void VOQ_Manager::tracePVNTestBatterie(IdCard* p_pCard) {
    if (!p_pCard->answer) return;
    CFacadePVN l_oPVN;
    const auto* l_pAnswer = AnswerAs<StatusTestBatterie>(p_pCard);
    char l_sTension[64];
    // The record ends with the count of the screens the test showed, which follow it.
    const std::vector<pvnecrans::Ecran> l_Ecrans = pvnecrans::Prendre();
    const auto l_Fin = [&](int p_iKind, int p_iElement) {
        if (!l_Ecrans.empty()) m_pTrace->TStore(3, kChampEcransTest, static_cast<int>(l_Ecrans.size()));
        TraceCardEnd(p_iKind, p_iElement);
        TraceEcransTest(*m_pTrace, l_Ecrans);
    };
    if (l_oPVN.getModePVN() == 0) {
        TraceCardBegin(p_pCard, 48, 127);
        // A new-vehicle answer carries no battery reading; the battery-charge report's carries the
        // charge state, the voltage and the tester's code that the test found (none: 0, empty).
        if (l_pAnswer) {
            if (l_pAnswer->etat_charge != 0) m_pTrace->TStore(3, 137, l_pAnswer->etat_charge);
            if (l_pAnswer->tension != 0.0f) {
                std::snprintf(l_sTension, sizeof l_sTension, "%f", static_cast<double>(l_pAnswer->tension));
                m_pTrace->TStore(3, 138, static_cast<const char*>(l_sTension));
            }
            if (!l_pAnswer->code_mesure.empty()) m_pTrace->TStore(3, 179, l_pAnswer->code_mesure);
        }
        m_pTrace->TStore(3, 5, TraceKeyCode(p_pCard->answer.get()));
        l_Fin(48, 127);
        return;
    }
    TraceCardBegin(p_pCard, 49, 128);
    // The test left from its first screen (the walk back passes it so) found nothing this time:
    // the report's record holds the earlier pass's values, which this screen did not show.
    if (!Confirme(p_pCard)) {
        m_pTrace->TStore(3, 5, TraceKeyCode(p_pCard->answer.get()));
        l_Fin(49, 128);
        l_oPVN.setCREtatChargeBatterie();
        return;
    }
    stBatterie l_Batterie;
    l_oPVN.getInfoBatterie(l_Batterie);
    // Only what was typed or measured is recorded: the age when an OPR number was typed, the
    // hydrometer when it was read (0 none), the charge state when one was given (0 none), the
    // voltage when it was measured (0 none) and the tester's result when it sent one (-1 none).
    if (l_oPVN.IsNumeroOPRSaisi()) m_pTrace->TStore(3, 139, l_oPVN.getAgeVehicule());
    if (l_Batterie.iHydrometrie != 0) m_pTrace->TStore(3, 142, l_Batterie.iHydrometrie);
    if (l_Batterie.iEtatCharge != 0) m_pTrace->TStore(3, 137, l_Batterie.iEtatCharge);
    if (l_Batterie.fTension != 0.0f) {
        std::snprintf(l_sTension, sizeof l_sTension, "%f", static_cast<double>(l_Batterie.fTension));
        m_pTrace->TStore(3, 138, static_cast<const char*>(l_sTension));
    }
    if (l_Batterie.iBRslt != -1) m_pTrace->TStore(3, 178, l_Batterie.iBRslt);
    if (!l_Batterie.sCodeMesure.empty()) m_pTrace->TStore(3, 179, l_Batterie.sCodeMesure);
    m_pTrace->TStore(3, 5, TraceKeyCode(p_pCard->answer.get()));
    l_Fin(49, 128);
    l_oPVN.setCREtatChargeBatterie();
}

void VOQ_Manager::tracePVNStop(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 49, 134);
    if (const auto* l_pAnswer = AnswerAs<StatusPVN>(p_pCard)) {
        // The report's page prints under its own title (the screen-title field of the pages).
        if (!l_pAnswer->m_sTitre.empty()) m_pTrace->TStore(3, kChampTitrePage, l_pAnswer->m_sTitre);
        m_pTrace->TStore(3, 154, l_pAnswer->m_sTexte);
        m_pTrace->TStore(3, 155, l_pAnswer->m_sSelection);
        m_pTrace->TStore(3, 5, l_pAnswer->GetHitKey().code);
    }
    TraceCardEnd(49, 134);
}

void VOQ_Manager::tracePVNGestCR(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 49, 133);
    if (const auto* l_pAnswer = AnswerAs<StatusPVN>(p_pCard)) {
        m_pTrace->TStore(3, 154, l_pAnswer->m_sTexte);
        m_pTrace->TStore(3, 155, l_pAnswer->m_sSelection);
        // The reports the list printed, each by its line.
        for (const std::string& l_sRapport : l_pAnswer->valeurs)
            m_pTrace->TStore(3, kChampRapportImprime, l_sRapport);
        // The list answers Valid whatever closed it, so that the road goes on past it: the key
        // recorded is the one pressed, its F1; a list the program's end or a stop closed records
        // none.
        m_pTrace->TStore(3, 5, l_pAnswer->touche_fin.code);
    }
    TraceCardEnd(49, 133);
}

void VOQ_Manager::tracePVNDemandeCampagne(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 49, 130);
    if (const auto* l_pAnswer = AnswerAs<StatusPVN>(p_pCard)) {
        CFacadePVN l_oPVN;
        const int l_iModernisation = l_oPVN.getModernisation();
        m_pTrace->TStore(3, 152, l_iModernisation);
        // The page's F3 "Oui" and F4 "Non" both answer Valid: the key recorded is the one pressed,
        // which the answer's modernisation tells.
        int l_iKey = l_pAnswer->GetHitKey().code;
        if (l_iKey == Key::_VALID) l_iKey = l_iModernisation != 0 ? Key::_YES : Key::_NO;
        m_pTrace->TStore(3, 5, l_iKey);
    }
    TraceCardEnd(49, 130);
}

void VOQ_Manager::tracePVNPreparationManuelle(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 49, 131);
    if (const auto* l_pAnswer = AnswerAs<StatusPVN>(p_pCard)) m_pTrace->TStore(3, 5, l_pAnswer->GetHitKey().code);
    TraceCardEnd(49, 131);
}

void VOQ_Manager::tracePVNReprise(IdCard* p_pCard) {
    CFacadePVN l_oPVN;
    const std::string l_sVIN = ZORVANE_GlobalExternalData::gObj()->getContext()->GetVIN();
    const int l_iExiste = l_oPVN.IsTempCRPVNExist(l_sVIN) == 1 ? 1 : 0;
    if (l_iExiste) {
        l_oPVN.setReprisePVN(1);
        l_oPVN.openTrace();
        const auto* l_pParam = RequestAs<ParamPVN>(p_pCard);
        l_oPVN.repriseTrace(l_sVIN, l_pParam ? l_pParam->contexte : nullptr);
    }
    TraceCardBegin(p_pCard, 49, 132);
    if (const auto* l_pAnswer = AnswerAs<StatusPVN>(p_pCard)) {
        m_pTrace->TStore(3, 153, l_iExiste);
        m_pTrace->TStore(3, 5, l_pAnswer->GetHitKey().code);
    }
    TraceCardEnd(49, 132);
}

void VOQ_Manager::tracePVNTestRoutier(IdCard* p_pCard) {
    CFacadePVN l_oPVN;
    const auto* l_pParam = RequestAs<ParamPVN>(p_pCard);
    l_oPVN.finishTraceTempCR(l_pParam ? l_pParam->contexte : nullptr);
    l_oPVN.cancelTrace();
}

void VOQ_Manager::tracePVNKilometrage(IdCard* p_pCard) {
    const auto* l_pParam = RequestAs<ParamPVN>(p_pCard);
    if (!l_pParam || !l_pParam->contexte) return;
    CFacadePVN l_oPVN;
    l_oPVN.insertTraceElement(E_IDENTIFICATION, E_KM, l_pParam->contexte->GetKM());
}

// The damage codes the preparer validated on the damage form (none when the form was left
// otherwise), and the key that left it.
void VOQ_Manager::tracePVNDommages(IdCard* p_pCard) {
    const auto* l_pAnswer = AnswerAs<StatusPVN>(p_pCard);
    if (!l_pAnswer) return;
    TraceCardBegin(p_pCard, 49, 19);
    for (const std::string& l_sCode : l_pAnswer->valeurs)
        m_pTrace->TStore(3, 115, l_sCode);
    // The form answers Valid for its F3 "Oui", the one key that takes its codes: the key recorded
    // is the one pressed.
    const int l_iKey = l_pAnswer->GetHitKey().code;
    m_pTrace->TStore(3, 5, l_iKey == Key::_VALID ? static_cast<int>(Key::_YES) : l_iKey);
    TraceCardEnd(49, 19);
}

void VOQ_Manager::traceDCU_Vidange(IdCard*) {
    CFacadePVN l_oPVN;
    l_oPVN.startTraceElement(E_VIDANGE);
    l_oPVN.storeTraceElement(E_SANCTION, l_oPVN.getVidange() != 0 ? "OK" : "NOK");
    l_oPVN.endTraceElement(E_VIDANGE);
}

void VOQ_Manager::traceDCU_RAZ(IdCard*) {
    CFacadePVN l_oPVN;
    l_oPVN.startTraceElement(E_MAINTENANCE);
    l_oPVN.storeTraceElement(E_SANCTION, l_oPVN.getRAZIndicateur() != 0 ? "OK" : "NOK");
    l_oPVN.endTraceElement(E_MAINTENANCE);
}

void VOQ_Manager::traceTestGlobalPVN(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 49, 140);
    const auto* l_pParam = RequestAs<ParamTestGlobalPVN>(p_pCard);
    if (l_pParam) {
        const SetOfResultatsTestGlobal& l_Resultats = l_pParam->resultats;
        for (int i = 0; i < l_Resultats.GetItemsInContainer(); ++i) {
            const ResultatTestGlobal* l_pRes = l_Resultats[i];
            if (!l_pRes) continue;
            m_pTrace->TStore(3, 12, l_pRes->famille);
            m_pTrace->TStore(3, 183, l_pRes->present ? "@P12351-THESAU" : "@P9587-THESAU");
        }
    }
    TraceCardEnd(49, 140);
    if (!m_pTrace->m_WaitingCards.IsEmpty())
        m_pTrace->StoreWaitingCards(l_pParam ? l_pParam->resultats.GetItemsInContainer() : -1);
}
