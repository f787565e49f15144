/*
 * Creates and holds the one communication manager, and gives its variants the shared logic for
 * serving request cards and reading result texts. The factory builds the instance on first use
 * through the maker registered with SetMaker, so the maker has to be set before the first
 * getInstance. RunAlone wraps a request in a card and passes the list to Run; CardManagement walks
 * kDispatch and calls the run-methods of the codes still waiting. A static link object forwards
 * calls from the basic types to the manager or to the board session. The Extract helpers cut
 * values and family names out of texts and keep no state.
 */
#include "com/COM_Manager.h"

#include "base/ComLink.h"
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "cards/PreparationRequests.h"
#include "com/CCOMBoardSession.h"
#include "runtime/debug.h"
#include "runtime/setup.h"
#include "runtime/text.h"

#include <algorithm>

COM_Manager* COM_Manager_Factory::m_pComManager = nullptr;
// Both pointers are constant-initialised, before any constructor of a global runs, so a maker set
// from such a constructor is not overwritten here.
COM_Manager_Factory::Maker COM_Manager_Factory::m_pMaker = nullptr;

namespace {

// The basic types' way to the manager of the run; every program of the system holds it (the
// anchor at the end of this file).
class FactoryComLink : public ComLink {
public:
    // Registers while globals are being constructed. The methods look the manager up at each call,
    // so this creates none and a later setInstance takes effect at once.
    FactoryComLink() { ComLink::Set(this); }
    int IsModeSimu() override { return COM_Manager_Factory::getInstance()->IsModeSimu(); }
    void GetFamillesTestGlobal(const std::string& p_sNomVehicule, int p_iNumeroSerie, int p_b16Voies,
                               std::string& p_sFamilles, std::string& p_sCodeDiag, int p_bReset) override {
        COM_Manager_Factory::getInstance()->GetFamillesTestGlobal(p_sNomVehicule, p_iNumeroSerie, p_b16Voies,
                                                                  p_sFamilles, p_sCodeDiag, p_bReset);
    }
    // Goes straight to the board session, so it needs no manager and no maker.
    int ChangerEtatSessionVCI(int p_iEtat) override {
        return CCOMBoardSession::getInstance()->ChangerEtatSessionVCI(p_iEtat);
    }
    ~FactoryComLink() override { ComLink::Set(nullptr); }
};

FactoryComLink g_FactoryComLink;

} // namespace

void COM_Manager_Factory::RunAlone(List_IdCard& list, GivenParam* request) {
    auto* card = new IdCard;
    card->caller = 1;
    card->addressee = IdCard::COMMUNICATION;
    card->request = request;
    list.Add(card);
    getInstance()->Run(&list);
}

COM_Manager* COM_Manager_Factory::getInstance() {
    if (!m_pComManager) createInstance();
    return m_pComManager;
}

COM_Manager* COM_Manager_Factory::createInstance() {
    if (m_pComManager) {
        DebugStream::acqFlux("COM_Manager") << "L'instance existe déjà.\n";
        return m_pComManager;
    }
    // The mode is read only when an instance is made: a changed "ModeSIMU=" takes effect after
    // freeInstance, at the next getInstance.
    bool reel = IsModeReel();
    DebugStream::acqFlux("COM_Manager") << "Type de Mode  : " << (reel ? "REEL" : "SIMU") << "\n";
    if (!m_pMaker) {
        DebugStream::acqFlux("COM_Manager") << "Aucun gestionnaire de communication dans ce programme.\n";
        return nullptr;
    }
    m_pComManager = m_pMaker(reel);
    return m_pComManager;
}

void COM_Manager_Factory::SetMaker(Maker maker) { m_pMaker = maker; }

void COM_Manager_Factory::freeInstance() {
    delete m_pComManager;
    m_pComManager = nullptr;
}

void COM_Manager_Factory::setInstance(COM_Manager* manager) {
    // Passing the manager already held must do nothing, or the delete below would destroy the
    // object about to be stored.
    if (manager == m_pComManager) return;
    delete m_pComManager;
    m_pComManager = manager;
}

bool COM_Manager_Factory::IsModeReel() {
    std::string mode;
    LoadSetupPath("ModeSIMU=", "0", mode);
    return mode != "1";
}

namespace {

struct Dispatch {
    int code;
    const char* name;
    void (COM_Manager::*run)(List_IdCard*);
};

// The order in which the request codes are served.
const Dispatch kDispatch[] = {
    {IdCard::_LECTUREZI, "_LECTUREZI", &COM_Manager::runLectureZI},
    {IdCard::_LECTUREZIFLASH, "_LECTUREZIFLASH", &COM_Manager::runLectureZIFlash},
    {IdCard::_LECTUREDEF, "_LECTUREDEF", &COM_Manager::runLectureDef},
    {IdCard::_EFFDEF, "_EFFDEF", &COM_Manager::runEffDef},
    {IdCard::_LECTPAR, "_LECTPAR", &COM_Manager::runLectPar},
    {IdCard::_TESTACT, "_TESTACT", &COM_Manager::runTestAct},
    {IdCard::_EXEC_FUNC_APPLI, "_EXEC_FUNC_APPLI", &COM_Manager::runExecFuncAppli},
    {IdCard::_VARIABLE_ASSOCIEE, "_VARIABLE_ASSOCIEE", &COM_Manager::runVariableAssociee},
    {IdCard::_CHGT_VEHICULE, "_CHGT_VEHICULE", &COM_Manager::runChgtVehicule},
    {IdCard::_FERMER_CALCULO, "_FERMER_CALCULO", &COM_Manager::runFermerCalculo},
    {IdCard::_IDENTIFICATION, "_IDENTIFICATION", &COM_Manager::runIdentification},
    {IdCard::_LANCER_GEST_COMP, "_LANCER_GEST_COMP", &COM_Manager::runLancerGestComp},
    {IdCard::_LANCER_TCHGTCALC, "_LANCER_TCHGTCALC", &COM_Manager::runLancerTchgtCalc},
    {IdCard::_LANCER_TCHGTCALC_FIAT, "_LANCER_TCHGTCALC_FIAT", &COM_Manager::runLancerTelechargementCalcFiat},
    {IdCard::_LANCER_TCHGTCALC_MMC, "_LANCER_TCHGTCALC_MMC", &COM_Manager::runLancerTelechargementCalcMMC},
    {IdCard::_TCHGT_CALC, "_TCHGT_CALC", &COM_Manager::runTchgtCalcVierge},
    {IdCard::_LANCER_MAJNOMINTERNE_COM, "_LANCER_MAJNOMINTERNE_COM", &COM_Manager::runLancerMajNomInterneCom},
    {IdCard::_LANCER_TCHGTCALC_MULTIPLE, "_LANCER_TCHGTCALC_MULTIPLE", &COM_Manager::runLancerTchgtCalcMultiple},
    {IdCard::_CALCGETINFO, "_CALCGETINFO", &COM_Manager::runCalcGetInfo},
    {IdCard::_CALCGETINFO_FIAT, "_CALCGETINFO_FIAT", &COM_Manager::runCalcGetInfoFIAT},
    {IdCard::_CALCGETINFO_MMC, "_CALCGETINFO_MMC", &COM_Manager::runCalcGetInfoMMC},
    {IdCard::_TELECODAGEPR, "_TELECODAGEPR", &COM_Manager::runTelecodagePR},
    {IdCard::_TELECODAGEPR_MMC, "_TELECODAGEPR_MMC", &COM_Manager::runRunTelecodagePRMMC},
    {IdCard::_GETREFHARD_SOFT, "_GETREFHARD_SOFT", &COM_Manager::runGetRefHardSoft},
    {IdCard::_GETREFHARD_SOFT_MMC, "_GETREFHARD_SOFT_MMC", &COM_Manager::runGetRefHardSoftMMC},
    {IdCard::_LIRE_JDD, "_LIRE_JDD", &COM_Manager::runLireJDD},
    {IdCard::_SESSION_VCI, "_SESSION_VCI", &COM_Manager::runSessionVCI},
    {IdCard::_LANCE_TELECODAGE, "_LANCE_TELECODAGE", &COM_Manager::runLanceTelecodage},
    {IdCard::_LANCE_MPM_GRAPHIQUES, "_LANCE_MPM_GRAPHIQUES", &COM_Manager::runLectureParamGraphique},
    {IdCard::_LANCE_PVN, "_LANCE_PVN", &COM_Manager::runComPvn},
    {IdCard::_PVN_CONTACT, "_PVN_CONTACT", &COM_Manager::runPVNContact},
};

// False when the list has no such card or when its request is of another type, since the
// dynamic_cast then gives null.
bool IsAcquisition(const List_IdCard& liste) {
    IdCard* card = liste.Get_Card(IdCard::_LANCE_MPM_GRAPHIQUES);
    auto* param = card ? dynamic_cast<ParamMPMGraphiques*>(card->request) : nullptr;
    return param && param->commande == "acquisition";
}

std::string StripSpaces(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    // A text of blanks only ends here; substr with npos as its start would throw. Otherwise " a b
    // " gives b = 1, e = 3 and the result "a b". Tabs and line breaks are kept.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

} // namespace

void COM_Manager::CardManagement(List_IdCard* p_pListe) {
    DebugStream& trace = DebugStream::acqFlux("COM_Manager");
    trace << "COM_Manager::CardManagement ==> Begin\n";
    if (p_pListe) {
        for (const Dispatch& d : kDispatch) {
            // Tested when the code's turn comes, so a card that a run-method adds is served in the
            // same pass if its code stands further down the table; otherwise it waits for the next
            // pass.
            if (!p_pListe->Given_Card_Inside(d.code, 0) || p_pListe->Given_Card_Inside(d.code, List_IdCard::_STATUS))
                continue;
            trace << "IdCard::" << d.name << " ==> Begin\n";
            // A graph request with a command other than "acquisition" is traced but not run, and
            // its card gets no answer here.
            if (d.code != IdCard::_LANCE_MPM_GRAPHIQUES || IsAcquisition(*p_pListe)) (this->*d.run)(p_pListe);
            trace << "IdCard::" << d.name << " ==> End\n";
        }
    }
    trace << "COM_Manager::CardManagement ==> End\n";
}

int COM_Manager::ExtractTag(const std::string& p_sDescripteur, const std::string& p_sTexte, std::string& p_sValeur) {
    // find would match an empty descriptor at position 0, so it is treated as not found.
    size_t pos = p_sDescripteur.empty() ? std::string::npos : p_sTexte.find(p_sDescripteur);
    if (pos == std::string::npos) {
        DebugStream::acqFlux("COM_Manager") << "COM_Manager::ExtractTag: Descripteur non trouve\n";
        p_sValeur.clear();
        return 0;
    }
    size_t debut = pos + p_sDescripteur.size();
    // With "$A$" in "$A$ 12 $B$ 3", debut is 3 and fin 7, which leaves " 12 " and, stripped, "12".
    // Without a further "$" the value runs to the end.
    size_t fin = p_sTexte.find('$', debut);
    p_sValeur = StripSpaces(p_sTexte.substr(debut, fin == std::string::npos ? fin : fin - debut));
    return 1;
}

// Entries are appended to what the list holds. A value " a | |b" adds "A" and "B"; an empty value
// adds nothing and still returns 1, since the descriptor was found.
int COM_Manager::ExtractTagList(const std::string& p_sDescripteur, const std::string& p_sTexte, ListString& p_Liste) {
    std::string valeur;
    int r = ExtractTag(p_sDescripteur, p_sTexte, valeur);
    if (r == 0) return 0;
    size_t debut = 0;
    for (;;) {
        size_t fin = valeur.find('|', debut);
        std::string morceau = StripSpaces(valeur.substr(debut, fin == std::string::npos ? fin : fin - debut));
        if (!morceau.empty()) p_Liste.Add(rt::Upper(morceau));
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    return r;
}

int COM_Manager::ExtractTagNoCase(const std::string& p_sDescripteur, const std::string& p_sTexte,
                                  std::string& p_sValeur) {
    // Only two spellings are tried: "$Abc$" finds itself or "$ABC$", not "$abc$". When both fail,
    // the second call has emptied the value.
    if (ExtractTag(p_sDescripteur, p_sTexte, p_sValeur) || ExtractTag(rt::Upper(p_sDescripteur), p_sTexte, p_sValeur)) {
        rt::UpperInPlace(p_sValeur);
        return 1;
    }
    return 0;
}

int COM_Manager::ExtractTagListNoCase(const std::string& p_sDescripteur, const std::string& p_sTexte,
                                      ListString& p_Liste) {
    // The entries are already in upper case.
    if (ExtractTagList(p_sDescripteur, p_sTexte, p_Liste)) return 1;
    // Reached only when the first try found no descriptor and left the list untouched, so no entry
    // is added twice.
    return ExtractTagList(rt::Upper(p_sDescripteur), p_sTexte, p_Liste) ? 1 : 0;
}

void COM_Manager::ExtractGCFamily(const std::string& p_sFamilles, const std::vector<std::string>& p_tFamillesConnues,
                                  int p_iNb, ListString& p_Liste, int& p_bBMF) {
    std::string texte = StripSpaces(p_sFamilles);
    // Keeps the index within the vector when p_iNb is larger than its size; zero or less matches
    // nothing.
    int nb = std::min(p_iNb, static_cast<int>(p_tFamillesConnues.size()));
    size_t debut = 0;
    // After a trailing "|" debut equals the size: substr then gives an empty piece, dropped like
    // those between two separators in a row.
    while (debut <= texte.size()) {
        size_t fin = texte.find_first_of("| ", debut);
        std::string jeton = StripSpaces(texte.substr(debut, fin == std::string::npos ? fin : fin - debut));
        if (!jeton.empty()) {
            for (int i = 0; i < nb; ++i) {
                if (!rt::EqualNoCase(jeton, p_tFamillesConnues[static_cast<size_t>(i)])) continue;
                p_Liste.Add(jeton);
                if (jeton == "BMF") {
                    p_bBMF = 1;
                    DebugStream::acqFlux("COM_Manager") << "BMF Inside\n";
                }
                break;
            }
        }
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
}

// A reference to this empty function makes the linker take this object file from a static library,
// and with it g_FactoryComLink, whose constructor does the registration.
extern "C" void rz_link_com_factory() {}
