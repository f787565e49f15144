// The service objects of the remote operations and the tool's link settings. No server is
// reached: in real mode every exchange fails, in simulated mode the "STC" section of TCHGT.INI
// answers (remote/stcsimu.h).
#include "db/engine_db_stcapi.h"
#include "forms/dialogs.h"
#include "forms/globaldata.h"
#include "framework/window.h"
#include "phrases/phrases.h"
#include "remote/farlink.h"
#include "runtime/profile.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "win/winuser.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The flag, rather than a test on an empty line, decides where the separator goes, so an empty
// first text still holds its place: {"", "X"} gives "|X" and {"A", "", "B"} gives "A||B". An empty
// list gives an empty string.
std::string Joindre(std::initializer_list<std::string> textes) {
    std::string ligne;
    bool premier = true;
    for (const std::string& t : textes) {
        if (!premier) ligne += '|';
        ligne += t;
        premier = false;
    }
    return ligne;
}

// Hands the simulation layer one text per call, in the form "name(arg1|arg2)", or "name()" when no
// texts are given. The mode is not tested here, so calls are noted in real mode as well as in
// simulated mode.
void Noter(const char* appel, std::initializer_list<std::string> textes = {}) {
    StcSimu::Noter(std::string(appel) + "(" + Joindre(textes) + ")");
}

// Lists are joined with ";" because the result becomes a single argument of Noter, where "|"
// already separates the arguments. {"a", "b"} gives "a;b", and an empty item keeps its place
// between two separators.
std::string JoindreListe(const std::vector<std::string>& liste) {
    std::string ligne;
    for (size_t i = 0; i < liste.size(); ++i)
        ligne += (i ? ";" : "") + liste[i];
    return ligne;
}

// The mnemonics of a list key: "identifier:mnemonic" separated by ";".
std::vector<TlcdAuto_MnemoInfo> Mnemos(const char* cle, int statut) {
    std::vector<TlcdAuto_MnemoInfo> mnemos;
    for (const std::string& entree : StcSimu::Liste(cle)) {
        if (entree.empty()) continue;
        // Only the first colon splits the entry: "12:AB:C" gives the identifier "12" and the
        // mnemonic "AB:C". An entry without a colon serves as both identifier and mnemonic.
        const size_t deux = entree.find(':');
        if (deux == std::string::npos)
            mnemos.emplace_back(entree, entree, statut);
        else
            mnemos.emplace_back(entree.substr(0, deux), entree.substr(deux + 1), statut);
    }
    return mnemos;
}

// Nothing is put between the folder and the file name, so the path obtained from the setup has to
// end with its own separator. It is looked up again on each call.
std::string TeleIni() {
    std::string dossier;
    LoadSetupPath("PathPreservedFiles=", "", dossier);
    return dossier + "tele.ini";
}

// A missing key reads as an empty string, which the callers treat as a choice not made. Trimming
// keeps stray spaces in the file from defeating their comparisons with fixed words.
std::string TeleValeur(const char* section, const char* cle) {
    return rt::Trim(rt::ProfileString(section, cle, "", TeleIni()));
}

// A phrase of the dictionary, or its French text when the dictionary lacks it.
std::string Phrase(long numero, const char* francais) {
    const std::string texte = GetDicoPhrase(numero);
    return texte.empty() ? std::string(francais) : texte;
}

// What the engine database says of a server error ("S:MSD101" is looked up as "MSD101"); empty
// when it says nothing.
std::string ExplicationErreur(const std::string& code) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "S:MSD101" becomes "MSD101", while a code holding "S:" further on stays whole.
    const std::string cle = code.rfind("S:", 0) == 0 ? code.substr(2) : code;
    std::string texte;
    BdD_Stcapi table;
    // If the database does not open, the text stays empty and the caller shows the bare error
    // code. The table is closed only when it was opened.
    if (table.open("")) {
        table.getPhraseCodeErreur(cle, texte);
        table.close();
    }
    return rt::Trim(texte);
}

// A refused or failed update is told to the technician: the server's error and what it means, or
// that the server could not be reached; the key that closes the screen (Enter, F1 or F7, 27 when
// the program quits) is the service's key.
int MontrerEchecMajDist(TWindow* parent, const std::string& title, const std::string& subtitle,
                        const std::string& erreur) {
    std::vector<std::string> lignes;
    lignes.push_back(Phrase(998400, "La mise à jour de l'outil n'a pas été faite."));
    // An empty error code stands for a server that gave no answer. Otherwise the code is shown as
    // received, prefix included, with its explanation after a dash when the database has one.
    if (erreur.empty()) {
        lignes.push_back(Phrase(998401, "Le serveur du constructeur ne répond pas."));
    } else {
        const std::string explication = ExplicationErreur(erreur);
        lignes.push_back(Phrase(998402, "Réponse du serveur") + " : " + erreur +
                         (explication.empty() ? std::string() : " - " + explication));
    }
    lignes.push_back(Phrase(998403, "L'outil reste dans sa version actuelle."));
    // Callers may pass no parent; the box then belongs to the main window.
    if (!parent) parent = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
    auto box = std::make_unique<TT2KBoxWindow>(parent, title, subtitle, lignes, "");
    // The keys displayed here must stay in step with the list given to RunUntilKey: a key shown
    // but not listed there would not close the box.
    box->affichagePrev(1);
    box->affichageValid(1);
    box->affichageRestart(__FILE__, __LINE__, 1, 0);
    return box->RunUntilKey({13, VK_F1, VK_F7});
}

// In real mode the maker's servers cannot be reached: an exchange that needs them fails, and its
// screen says so with the ways out (Enter or F1 back to the step before, F7 back to the start of
// the diagnosis); the key that closes it is the service's key (27 when the program quits).
int MontrerServiceInjoignable(const EntetesService& entetes) {
    // The headings come from the service object that started the exchange, so they are those last
    // given to it before the call.
    std::vector<std::string> lignes;
    lignes.push_back(Phrase(998540, "Le service à distance du constructeur ne peut pas être joint."));
    lignes.push_back(Phrase(998541, "L'opération demandée n'a pas été faite."));
    lignes.push_back(Phrase(998542, "F1 : revenir à l'étape précédente ; F7 : revenir au début du diagnostic."));
    auto box = std::make_unique<TT2KBoxWindow>(ZORVANE_GlobalExternalData::gObj()->getMainWindow(), entetes.titre,
                                               entetes.sousTitre, lignes, "");
    box->affichagePrev(1);
    box->affichageValid(1);
    box->affichageRestart(__FILE__, __LINE__, 1, 0);
    return box->RunUntilKey({13, VK_F1, VK_F7});
}

// The answer of one exchange with the servers: simulated, or the failure of real mode, told.
StcReponse Echanger(const std::string& service, bool simule, const EntetesService& entetes) {
    // The simulation layer is asked in both modes and supplies the whole reply. In real mode only
    // the key is then replaced, by the one that closed the box, so this call blocks until the
    // technician answers. In simulated mode no box is opened here, even for a reply that reports a
    // failure.
    StcReponse reponse = StcSimu::Reponse(service, simule);
    if (!simule) reponse.touche = MontrerServiceInjoignable(entetes);
    return reponse;
}

// Common path of the two update entry points. It does not go through Echanger, because its failure
// box differs: it explains the server's error, and it appears for a refused simulated update as
// well as in real mode.
int MajDist(const char* appel, TWindow* parent, const std::string& title, const std::string& subtitle,
            const std::string& client, const std::string& serie, int* key) {
    Noter(appel, {client, serie});
    const StcReponse reponse = StcSimu::Reponse("MAJ_DISTANCE", StcSimu::ModeCommunication());
    // Zero means that no box was shown, so after a success the caller's key is set to 0 rather
    // than left at an earlier value. The caller may pass a null key when it has no use for it.
    int touche = 0;
    if (reponse.resultat != 1) touche = MontrerEchecMajDist(parent, title, subtitle, reponse.erreur);
    if (key) *key = touche;
    return reponse.resultat == 1 ? 1 : 0;
}

} // namespace

// ---------------------------------------------------------------- automatic coding

void TelecodageAutoMnemoFinder::setGraphicData(const std::string& title, const std::string& subtitle) {
    // The headings are kept for the box that Echanger may open, so they must be set before
    // performTransaction for that box to carry them.
    Noter("TelecodageAutoMnemoFinder::setGraphicData", {title, subtitle});
    m_oEntetes = {title, subtitle};
}

void TelecodageAutoMnemoFinder::setTransactionData(const std::string& vehicle, const std::string& internalName,
                                                   const std::string& vin, const std::string& family,
                                                   const std::string& ecu, const std::string& four,
                                                   const std::string& syst, const std::string& apli,
                                                   const std::string& vers, const std::string& edit) {
    // The vehicle and ECU data are only noted. They are not stored, so they have no effect on the
    // answer that performTransaction obtains.
    Noter("TelecodageAutoMnemoFinder::setTransactionData",
          {vehicle, internalName, vin, family, ecu, four, syst, apli, vers, edit});
}

void TelecodageAutoMnemoFinder::setRefHardSoft(const std::string& refHard, const std::string& refSoft) {
    Noter("TelecodageAutoMnemoFinder::setRefHardSoft", {refHard, refSoft});
}

int TelecodageAutoMnemoFinder::performTransaction() {
    Noter("TelecodageAutoMnemoFinder::performTransaction");
    // The mode is read once, so that the exchange and the reading of its results below follow the
    // same choice.
    const bool simule = StcSimu::ModeCommunication();
    m_oReponse = Echanger("TELECODAGE_AUTO", simule, m_oEntetes);
    // Results of an earlier transaction are dropped before the new outcome is examined; after a
    // failure the getters therefore add nothing, instead of giving out old mnemonics.
    m_sFrame.clear();
    m_OK.clear();
    m_NonOK.clear();
    if (simule && m_oReponse.resultat == 1) {
        m_sFrame = StcSimu::Texte("TRAME");
        // The last argument marks each entry with the list it belongs to: 1 for the accepted
        // mnemonics, 2 for the others.
        m_OK = Mnemos("MNEMOS_OK", 1);
        m_NonOK = Mnemos("MNEMOS_NONOK", 2);
    }
    // Any result other than 1 is reduced to 0 for the caller; the detail stays in m_oReponse.
    return m_oReponse.resultat == 1 ? 1 : 0;
}

// Entries are appended and the caller's list is not emptied first, so calling twice with the same
// list duplicates them. The same holds for getMnemosNonOK.
void TelecodageAutoMnemoFinder::getMnemosOK(std::vector<TlcdAuto_MnemoInfo>& list) const {
    list.insert(list.end(), m_OK.begin(), m_OK.end());
}

void TelecodageAutoMnemoFinder::getMnemosNonOK(std::vector<TlcdAuto_MnemoInfo>& list) const {
    list.insert(list.end(), m_NonOK.begin(), m_NonOK.end());
}

// ---------------------------------------------------------------- remote download

CTeledistribution::CTeledistribution(const std::string& vehicle, const std::string& ecu, const std::string& family) {
    Noter("CTeledistribution::CTeledistribution", {vehicle, ecu, family});
}

void CTeledistribution::setGraphicData(const std::string& title, const std::string& subtitle, const std::string& ecu) {
    Noter("CTeledistribution::setGraphicData", {title, subtitle, ecu});
    // Only the two headings are kept for the failure box; the ECU name is just noted.
    m_oEntetes = {title, subtitle};
}

void CTeledistribution::setInfosCalculo(const std::string& four, const std::string& syst, const std::string& apli,
                                        const std::string& vers, const std::string& edit, const std::string& refHard,
                                        const std::string& refSoft) {
    Noter("CTeledistribution::setInfosCalculo", {four, syst, apli, vers, edit, refHard, refSoft});
}

int CTeledistribution::execute(const std::string& vin) {
    Noter("CTeledistribution::execute", {vin});
    const bool simule = StcSimu::ModeCommunication();
    m_oReponse = Echanger("TCHGT_CALC_DISTANCE", simule, m_oEntetes);
    // The value is rebuilt on every run and is empty unless a simulated exchange succeeded, so
    // nothing remains from a previous download.
    m_sUlp = simule && m_oReponse.resultat == 1 ? StcSimu::Texte("ULP") : std::string();
    // The raw result is returned here, not the 0 or 1 of performTransaction, so callers must
    // compare it with 1 rather than test for non-zero.
    return m_oReponse.resultat;
}

// The type is read when asked for and does not depend on execute having run. It is 0 in real mode,
// and also in simulated mode when the key is absent.
int CTeledistribution::getTypeTchgt() const {
    return StcSimu::ModeCommunication() ? StcSimu::Entier("TYPE_TCHGT", 0) : 0;
}

// ---------------------------------------------------------------- compatibility management

GdCHandle::GdCHandle(int type, int premiere) : m_iType(type), m_bPremiere(premiere ? 1 : 0) {
    // The second step knows the session's error from its start (a session taken up again).
    if (!m_bPremiere && StcSimu::ModeCommunication()) m_oReponse.erreur = StcSimu::Texte("GESTION_COMP_PART2_ERREUR");
}

// This setter and the ones below leave a trace of what the caller supplied. Apart from setEntetes,
// which keeps the headings, they store nothing, so the answer does not vary with them.
void GdCHandle::setFamille(const std::string& t) { Noter("GdCHandle::setFamille", {t}); }
void GdCHandle::setVIN(const std::string& t) { Noter("GdCHandle::setVIN", {t}); }
void GdCHandle::setCalcName(const std::string& t) { Noter("GdCHandle::setCalcName", {t}); }
void GdCHandle::setVehicule(const std::string& t) { Noter("GdCHandle::setVehicule", {t}); }
void GdCHandle::setNomInterne(const std::string& t) { Noter("GdCHandle::setNomInterne", {t}); }
void GdCHandle::setFSAVE(const std::string& four, const std::string& syst, const std::string& apli,
                         const std::string& vers, const std::string& edit) {
    Noter("GdCHandle::setFSAVE", {four, syst, apli, vers, edit});
}
void GdCHandle::setRefHard(const std::string& t) { Noter("GdCHandle::setRefHard", {t}); }
void GdCHandle::setRefSoft(const std::string& t) { Noter("GdCHandle::setRefSoft", {t}); }
void GdCHandle::setEntetes(TWindow*, const std::string& title, const std::string& subtitle) {
    Noter("GdCHandle::setEntetes", {title, subtitle});
    m_oEntetes = {title, subtitle};
}
// The count given here is not kept: m_iNbFamilles is filled by Repondre from the simulated answer.
void GdCHandle::setNbFamilles(int count) { Noter("GdCHandle::setNbFamilles", {std::to_string(count)}); }
void GdCHandle::setCalcNameListe(const std::vector<std::string>& l) {
    Noter("GdCHandle::setCalcNameListe", {JoindreListe(l)});
}
// The statuses are turned into decimal text so that they can be noted like the other lists: {1, 0,
// 2} is written "1;0;2".
void GdCHandle::setCalcStatusListe(const std::vector<int16_t>& l) {
    std::vector<std::string> textes;
    for (int16_t v : l)
        textes.push_back(std::to_string(v));
    Noter("GdCHandle::setCalcStatusListe", {JoindreListe(textes)});
}
void GdCHandle::setFamilleListe(const std::vector<std::string>& l) {
    Noter("GdCHandle::setFamilleListe", {JoindreListe(l)});
}
void GdCHandle::setFourListe(const std::vector<std::string>& l) { Noter("GdCHandle::setFourListe", {JoindreListe(l)}); }
void GdCHandle::setSystListe(const std::vector<std::string>& l) { Noter("GdCHandle::setSystListe", {JoindreListe(l)}); }
void GdCHandle::setApliListe(const std::vector<std::string>& l) { Noter("GdCHandle::setApliListe", {JoindreListe(l)}); }
void GdCHandle::setVersListe(const std::vector<std::string>& l) { Noter("GdCHandle::setVersListe", {JoindreListe(l)}); }
void GdCHandle::setEditListe(const std::vector<std::string>& l) { Noter("GdCHandle::setEditListe", {JoindreListe(l)}); }
void GdCHandle::setRHListe(const std::vector<std::string>& l) { Noter("GdCHandle::setRHListe", {JoindreListe(l)}); }
void GdCHandle::setRSListe(const std::vector<std::string>& l) { Noter("GdCHandle::setRSListe", {JoindreListe(l)}); }
void GdCHandle::resetStepDone() { Noter("GdCHandle::resetStepDone"); }

// Runs the exchange for both search methods and refills the object's results. What it reads
// depends on the step held in m_bPremiere, so the step must be set before the search is started.
void GdCHandle::Repondre() {
    const bool simule = StcSimu::ModeCommunication();
    m_oReponse = Echanger(Service(), simule, m_oEntetes);
    // Everything is emptied before the early return below, so a failed exchange leaves empty lists
    // and a count of 0 instead of the previous answer.
    m_Familles.clear();
    m_Chemins.clear();
    m_Libelles.clear();
    m_Telechargeables.clear();
    m_iNbFamilles = 0;
    if (!simule || m_oReponse.resultat != 1) return;
    m_Familles = StcSimu::Liste("FAMILLES");
    // The number of families listed is only the default. With three families and no NB_FAMILLES
    // key the count is 3; when the key is present its value wins, so the count must not be used as
    // an index limit for m_Familles.
    m_iNbFamilles = StcSimu::Entier("NB_FAMILLES", static_cast<int>(m_Familles.size()));
    // The paths, labels and download flags are read for the second step only; after a first step
    // these lists stay empty.
    if (!m_bPremiere) {
        m_Chemins = StcSimu::Liste("CHEMINS");
        m_Libelles = StcSimu::Liste("LIBELLES");
        // Text that is not a number converts to 0, and an entry is still added for it, so the
        // positions of the following entries do not shift.
        for (const std::string& t : StcSimu::Liste("TELECHARGEABLES"))
            m_Telechargeables.push_back(static_cast<int16_t>(std::atoi(t.c_str())));
    }
}

int GdCHandle::executeSearchDependencies() {
    Noter("GdCHandle::executeSearchDependencies");
    Repondre();
    return m_oReponse.resultat == 1 ? 1 : 0;
}

// The resume argument is noted but does not alter the exchange: the work is the same call to
// Repondre as in executeSearchDependencies.
int GdCHandle::searchDependenciesAndGetLogiciel(int reprise) {
    Noter("GdCHandle::searchDependenciesAndGetLogiciel", {std::to_string(reprise)});
    Repondre();
    return m_oReponse.resultat == 1 ? 1 : 0;
}

GdCHandler::~GdCHandler() = default;

// Gives out one handle per type, created on first request. The handler keeps ownership: the caller
// must not delete the pointer, nor use it after releaseGdCHandle or after the handler is
// destroyed. The result can be null, so it has to be checked.
GdCHandle* GdCHandler::getGdCHandle(int type, int premiere) {
    Noter("GdCHandler::getGdCHandle", {std::to_string(type), std::to_string(premiere)});
    if (!m_bHandle) return nullptr;
    // Simulation can refuse the handle with GDC_HANDLE set to 0, which lets the callers' null path
    // be exercised. Without the key the default of 1 lets the request through.
    if (StcSimu::ModeCommunication() && StcSimu::Entier("GDC_HANDLE", 1) == 0) return nullptr;
    // The reference is to the stored slot itself, so filling it below registers the new handle. A
    // later request for the same type finds that object and only changes its step; the
    // constructor, with its preset error for a second step, does not run again.
    std::unique_ptr<GdCHandle>& handle = m_Handles[type];
    if (!handle)
        handle = std::make_unique<GdCHandle>(type, premiere);
    else
        handle->setPremiere(premiere);
    return handle.get();
}

// Destroys the handles, which invalidates every pointer given out before. While the flag stays
// false, getGdCHandle returns null instead of creating new ones.
void GdCHandler::releaseGdCHandle() {
    m_bHandle = false;
    m_Handles.clear();
}

// ---------------------------------------------------------------- blank ECU download display

CDisplayCalcViergeProcess::CDisplayCalcViergeProcess(TWindow*, const std::string& title, const std::string& subtitle)
    : m_oEntetes{title, subtitle} {
    // The headings arrive with the constructor, so no separate call is needed before execute. The
    // parent window is not used.
    Noter("CDisplayCalcViergeProcess::CDisplayCalcViergeProcess", {title, subtitle});
}

// The ECU data parameter is neither read nor filled. The caller's return code is overwritten on
// each call with the error of the reply, whatever the result.
int CDisplayCalcViergeProcess::execute(const std::string& vin, const std::string& internalName, CCalcData&,
                                       std::string& returnCode) {
    Noter("CDisplayCalcViergeProcess::execute", {vin, internalName});
    const bool simule = StcSimu::ModeCommunication();
    m_oReponse = Echanger("TCHGT_FILEDOWNLOAD", simule, m_oEntetes);
    returnCode = m_oReponse.erreur;
    // In simulated mode this flag is read even when the exchange failed; in real mode it is 0.
    m_bPerimetreEtendu = simule ? StcSimu::Entier("PERIMETRE_ETENDU", 0) : 0;
    return m_oReponse.resultat;
}

// ---------------------------------------------------------------- MMC and FIAT downloads

CTlchV7V8::CTlchV7V8(const std::string& vehicle, const std::string& ecu, const std::string& family) {
    Noter("CTlchV7V8::CTlchV7V8", {vehicle, ecu, family});
}
void CTlchV7V8::setGraphicData(const std::string& title, const std::string& subtitle) {
    Noter("CTlchV7V8::setGraphicData", {title, subtitle});
    m_oEntetes = {title, subtitle};
}
void CTlchV7V8::setInfosCalculo(const std::string& partNumber) { Noter("CTlchV7V8::setInfosCalculo", {partNumber}); }
int CTlchV7V8::executeConnected(const std::string& vin) {
    Noter("CTlchV7V8::executeConnected", {vin});
    // The mode comes from the object's own isModeSimu, not straight from
    // StcSimu::ModeCommunication as in the services above. The result is passed on unreduced.
    m_oReponse = Echanger("TCHGT_CALC_DISTANCE_REFONTE_MMC", isModeSimu(), m_oEntetes);
    return m_oReponse.resultat;
}
// The local part needs no exchange: it notes the call and reports success. m_oReponse is left
// alone, so it still describes the last connected run, if there was one.
int CTlchV7V8::executeLocalPart1(const std::string& vin) {
    Noter("CTlchV7V8::executeLocalPart1", {vin});
    return 1;
}

CTlchFIAT::CTlchFIAT(const std::string& vehicle, const std::string& ecu, const std::string& family) {
    Noter("CTlchFIAT::CTlchFIAT", {vehicle, ecu, family});
}
void CTlchFIAT::setGraphicData(const std::string& title, const std::string& subtitle) {
    Noter("CTlchFIAT::setGraphicData", {title, subtitle});
    m_oEntetes = {title, subtitle};
}
void CTlchFIAT::setInfosCalculo(const std::string& iso, const std::string& refHard, const std::string& versionHard,
                                const std::string& refSoft, const std::string& versionSoft,
                                const std::string& homologation) {
    // As with the other download services, these references are noted and not stored.
    Noter("CTlchFIAT::setInfosCalculo", {iso, refHard, versionHard, refSoft, versionSoft, homologation});
}
int CTlchFIAT::executeConnected(const std::string& vin) {
    Noter("CTlchFIAT::executeConnected", {vin});
    // Same course as CTlchV7V8::executeConnected, under another service name, so the two can be
    // given different simulated answers.
    m_oReponse = Echanger("TCHGT_CALC_DISTANCE_REFONTE_FIAT", isModeSimu(), m_oEntetes);
    return m_oReponse.resultat;
}
// Reports success without contacting anything or changing the stored reply.
int CTlchFIAT::executeLocalPart1(const std::string& vin) {
    Noter("CTlchFIAT::executeLocalPart1", {vin});
    return 1;
}

// ---------------------------------------------------------------- MMC automatic coding

void CTlcdV7V8::setGraphicData(const std::string& title, const std::string& subtitle) {
    Noter("CTlcdV7V8::setGraphicData", {title, subtitle});
    m_oEntetes = {title, subtitle};
}
void CTlcdV7V8::setTransactionData(const std::string& internalName, const std::string& vin, const std::string& family,
                                   const std::string& ecu, const std::string& partNumber) {
    Noter("CTlcdV7V8::setTransactionData", {internalName, vin, family, ecu, partNumber});
}
int CTlcdV7V8::performTransaction() {
    Noter("CTlcdV7V8::performTransaction");
    m_oReponse = Echanger("TELECODAGE_AUTO_MMC", isModeSimu(), m_oEntetes);
    // The information text is kept only after a simulated success; any other outcome empties it,
    // so an old text cannot pass for the new answer.
    m_sInfos = isModeSimu() && m_oReponse.resultat == 1 ? StcSimu::Texte("INFOS") : std::string();
    return m_oReponse.resultat == 1 ? 1 : 0;
}
int CTlcdV7V8::performLocalTransactionPart1() {
    Noter("CTlcdV7V8::performLocalTransactionPart1");
    // Either the object's mode or the general communication mode is enough to read the text here,
    // whereas performTransaction looks at the object's mode alone. No reply is examined, and the
    // method returns 1 even when the text is empty.
    m_sInfos = isModeSimu() || StcSimu::ModeCommunication() ? StcSimu::Texte("INFOS") : std::string();
    return 1;
}

// ---------------------------------------------------------------- link settings

int UtilInternet::IsProvider() { return rt::EqualNoCase(TeleValeur("TELEC_AUTO", "CHOIX"), "FOURNISSEUR") ? 1 : 0; }

// The comparison ignores case, and a missing setting counts as not RNIS, which the settings screen
// then shows as "analogique".
int UtilInternet::IsRNIS() { return rt::EqualNoCase(TeleValeur("TELE_ASSISTANCE", "INTERFACE"), "RNIS") ? 1 : 0; }

void UtilInternet::getTypeOutil(std::string& type) { LoadSetupPath("TypeOutil=", "TESK2000", type); }

// Shows the current link settings without changing them, and returns the key that closed the box.
// The kind only selects the wording: 0 for a first configuration, any other value for a
// reconfiguration.
int UtilInternet::DisplayEcransConfigInternet(int kind, const std::string& title, const std::string& subtitle) {
    Noter("UtilInternet::DisplayEcransConfigInternet", {std::to_string(kind)});
    const std::string choix = TeleValeur("TELEC_AUTO", "CHOIX");
    std::vector<std::string> lignes;
    lignes.push_back(kind == 0 ? "Configuration de la liaison aux services à distance"
                               : "Reconfiguration de la liaison aux services à distance");
    lignes.push_back("Liaison : " + (choix.empty() ? std::string("(aucune)") : choix));
    // Only the two known choices have a section holding a number. For any other value, or none,
    // the pointer is null and the number line is left out: "routeur" reads NUMERO in
    // TELEC_AUTO_ROUTEUR, an empty choice shows "(aucune)" alone.
    const char* section = rt::EqualNoCase(choix, "FOURNISSEUR") ? "TELEC_AUTO_FOURNISSEUR"
                          : rt::EqualNoCase(choix, "ROUTEUR")   ? "TELEC_AUTO_ROUTEUR"
                                                                : nullptr;
    if (section) lignes.push_back("Numéro : " + TeleValeur(section, "NUMERO"));
    lignes.push_back("Ligne : " + std::string(IsRNIS() ? "RNIS" : "analogique"));
    lignes.push_back(IsConfigured() ? "La liaison est configurée." : "La liaison n'est pas configurée.");
    auto box = std::make_unique<TT2KBoxWindow>(ZORVANE_GlobalExternalData::gObj()->getMainWindow(), title, subtitle,
                                               lignes, "");
    box->affichagePrev(1);
    box->affichageValid(1);
    box->affichageRestart(__FILE__, __LINE__, 1, 0);
    return box->RunUntilKey({13, VK_F1, VK_F7});
}

int UtilInternet::DoMajDist(TWindow* parent, const std::string& title, const std::string& subtitle,
                            const std::string& client, const std::string& serial, int* key) {
    return MajDist("UtilInternet::DoMajDist", parent, title, subtitle, client, serial, key);
}

// Follows the same path as DoMajDist, including the MAJ_DISTANCE exchange and the box shown on
// failure; only the name noted in the trace differs.
int UtilInternet::DoNotMakeMajDist(TWindow* parent, const std::string& title, const std::string& subtitle,
                                   const std::string& client, const std::string& serial, int* key) {
    return MajDist("UtilInternet::DoNotMakeMajDist", parent, title, subtitle, client, serial, key);
}
