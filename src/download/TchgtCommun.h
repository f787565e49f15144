#pragma once
// What the ECU download automata share: the ECU's software identity read through the
// communication library, the download file's folder, search and S-record identity, the date and
// signature entry, the ignition screens and waits, and the report with its acknowledgement.
// Each automaton calls these with its own title, subtitle and state numbers.
// A step that works with the vehicle between two screens (a read, a question to the ECU, a supply
// test, the download's write) is said on the screen shown from its start (AttenteAnnoncee), however
// quick its exchanges: a read with its way out alone, a write with no key.
#include "remote/CCalcData.h"
#include "win/modal_wait.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSentenceExpander;

class TParamIHM;
class TStandardTextWindow;
class TT2KWindow;
struct CEvInterfaceTelechargement;

namespace TchgtCommun {

// Which automaton an operation serves: the standard one, or the reworked one (identity with date,
// signature and software reference; its own report table).
enum class Forme { Standard, Refonte };

// Key codes read on the screens.
constexpr int kToucheAucune = 27;
constexpr int kToucheEntree = 13;
constexpr int kToucheF1 = 112;
constexpr int kToucheF3 = 114;
constexpr int kToucheF4 = 115;
constexpr int kToucheF7 = 118;
constexpr int kToucheF8 = 119;

// A phrase of the dictionary in the screens' text format, with its symbol when one is given.
std::string Phrase(long p_lNumero, char p_cSymbole = 0);

// --- A procedure that the program's end cut after its write ---

// The steps of a download or coding that follow its write, as a mask of what was left undone.
enum EtapeCoupee : unsigned {
    ETAPE_CONTACT = 1,            // the ignition switched off and on again, with its countdown
    ETAPE_RELECTURE = 2,          // the ECU read again after the write, its identity before and after
    ETAPE_RAPPORT = 4,            // the report
    ETAPE_NOUVELLE_TENTATIVE = 8, // the new attempt a failed write offers
};
// The text that says a download cut after its write, done (`p_bEcrit`) or failed, with the steps
// left undone and, after a write done, what the technician has to do in their place; in that
// dictionary (empty: the interface's language).
std::string TexteTelechargementInterrompu(bool p_bEcrit, unsigned p_uEtapes, const std::string& p_sDico = "");
// Says it (AnnoncerProcedureInterrompue): on the end's box, on the standard error, in the traces.
void DireTelechargementInterrompu(bool p_bEcrit, unsigned p_uEtapes);
// The same for a coding cut after its write.
void DireTelecodageInterrompu(bool p_bCode, unsigned p_uEtapes);

// --- Waiting on the screens (the one wait of the window system) ---

// Waits on a shown screen until it reports a key that `p_Fin` takes (it sees every key reported),
// then destroys the screen unless it went already. Answers that key; 27 when the program quit, the
// screen went, or `p_Attente` ended the wait first (its label names the wait in the descriptions
// of the running loops).
int AttendreTouche(TT2KWindow& p_Ecran, rt::win::WaitFor p_Attente, const std::function<bool(int)>& p_Fin);
// The same for one of the keys (any key when none is given).
int AttendreTouche(TT2KWindow& p_Ecran, const char* p_sNom, const std::vector<int>& p_Touches = {});
// Creates and shows a screen whose keys are set (with `p_bFocus` drawn whole and given the
// keyboard), then waits for one of the keys as above; 27 when the screen cannot be made.
int MontrerEtAttendre(TT2KWindow& p_Ecran, rt::win::WaitFor p_Attente, const std::vector<int>& p_Touches = {},
                      bool p_bFocus = true);
int MontrerEtAttendre(TT2KWindow& p_Ecran, const char* p_sNom, const std::vector<int>& p_Touches = {},
                      bool p_bFocus = true);
// The wait of a question whose key leads to a write into the ECU (a download, a coding, the
// ignition's cut): the screen is marked as one whose keys act (TT2KWindow::SetKeysAct), before it
// shows, so that no key of its first moments answers it.
rt::win::WaitFor AttenteGardee(TT2KWindow& p_Ecran, const char* p_sNom);
// Counts down on a shown screen: each second, while more than one second is left, one less is
// given to `p_Afficher`; the wait ends the second after, or when the screen goes. The screen
// stays the caller's.
void Decompter(TT2KWindow& p_Ecran, const char* p_sNom, int p_iSecondes, const std::function<void(int)>& p_Afficher);

// --- Software identity and download file ---

// The read of the flash identification zone ("LECTUREZIFLASH"): no answer at all, an answer whose
// first status is the success and whose first text is "SUITE", or any other answer.
enum class ZiFlash { SansReponse, Suite, Autre };
ZiFlash LireZiFlash(int32_t p_hCalc, const std::string& p_strFamille);

// The ECU's protocol name; none on a communication failure.
std::unique_ptr<char[]> getProtName(int32_t p_hCalc);
// The ECU's interface buffer and its size; none on a communication failure.
std::unique_ptr<uint8_t[]> getBufferInterface(int32_t p_hCalc, int& p_iTaille);

// The last byte each layout reads (layout A for "QLM2000" and "DIAGONCAN").
int OctetsNecessaires(bool p_bLayoutA, Forme p_eForme);
// Writes the identity of a buffer into the ECU data; false (data untouched) when the buffer is
// shorter than its layout needs.
bool DecoderBufferInterface(const uint8_t* p_pBuffer, int p_iTaille, bool p_bLayoutA, Forme p_eForme,
                            CCalcData& p_Data);
// Protocol name and buffer read, then decoded; false on a failure (traced under the class name).
bool extractCalcSoftInfo(int32_t p_hCalc, CCalcData& p_Data, Forme p_eForme);

// Upper-cases the folder and appends "FOUR_nnn\SYST_nnn\APLI_nnn\VERS_nnn\".
void makeUlpFilePath(const CCalcData& p_Data, std::string& p_strDossier);
// "*.cal" for a calibration download (kind 2), else "*.ulp".
const char* MotifFichier(const CCalcData& p_Data);
// The reworked search: 0 when the ECU data hold the file, else the result 4 (several files) or 10
// (none).
int RechercheFichierRefonte(CCalcData& p_Data, const std::string& p_strVehicule, const std::string& p_strCalculateur);

// The identity written in a download file's second line: 1 and the three texts, or 0 with the
// outputs unchanged.
int extract_FSAVE_Refsoft_To_File(const std::string& p_strFichier, std::string& p_strFSAV, std::string& p_strEdition,
                                  std::string& p_strRefSoft);
// The same on the second line itself.
int ExtraireLigneS1(const std::string& p_strLigne, std::string& p_strFSAV, std::string& p_strEdition,
                    std::string& p_strRefSoft);

// --- Download ---

// The start of a download's parameter text: the ECU's blank state and the file in the field of its
// kind ("$EST_VIERGE$...$CHEMIN_ULP$...$CHEMIN_CAL$...").
std::string ParametreFichier(const CCalcData& p_Data);
// Whether the download function asks for a blank download ("VIERGE" or "TELECH_ECU_VIERGE").
bool TelechargementVierge(const std::string& p_strFonction);
// How a download function answered: a failure (the wait, a negative size or the read; traced),
// nothing, or an answer; or it was not started, the program ending (nothing written).
enum class Reponse { Echec, Vide, Lue, Refusee };
// Runs the download: "TELECH_ECU_VIERGE" with the parameter text for a blank download, else the
// named function without parameter; waits for its end and reads its answer (size + 1 bytes).
// Once the program is ending nothing is started: refused.
Reponse Telecharger(int32_t p_hCalc, const std::string& p_strFonction, const std::string& p_strParametre,
                    std::vector<uint8_t>& p_Reponse);
// The five status words of a failed blank download's answer (traced); false (traced) when the
// answer is shorter than 10 bytes.
bool MotsStatutReponse(const std::vector<uint8_t>& p_Reponse, int32_t p_tabMots[5]);

// --- Screens and ignition ---

// One row of an identification screen: a text value without limits.
void AjouterLigneTexte(const std::string& p_strLibelle, const std::string& p_strAide, const std::string& p_strUnite,
                       const std::string& p_strValeur, std::vector<TParamIHM>& p_Lignes);
// The entry dialog of the date and signature; reads the four numbers.
void saisieDateSignature(CEvInterfaceTelechargement& p_Donnees);
// Shows what was entered; true when the technician asked to enter it again (F1).
bool confirmationDateSignature(const std::string& p_strTitre, const std::string& p_strSousTitre,
                               const CEvInterfaceTelechargement& p_Donnees);
// Entry and confirmation until accepted; gives the date text DDMMYY and the signature text.
void showSignatureScreen(const std::string& p_strTitre, const std::string& p_strSousTitre, std::string& p_strDate,
                         std::string& p_strSignature);
void FormaterDateSignature(int p_iJour, int p_iMois, int p_iAnnee, unsigned long p_ulSignature, std::string& p_strDate,
                           std::string& p_strSignature);

// Asks the ECU whether the ignition must be cut: its first answer byte, -1 on a failure.
int testIgnition(int32_t p_hCalc);
// While the +APC supply is present, asks for it to be cut; answers the key that ended the screen
// (27 when the supply went, or when none was shown).
int showTestApcScreen(const std::string& p_strTitre, const std::string& p_strSousTitre);
// While the +APC supply is absent, asks for it back; answers the key as above.
int showTestApc2Screen(const std::string& p_strTitre, const std::string& p_strSousTitre);
// Whether the ignition-switched (+APC) supply is present.
bool TensionApcPresente();
// A supply screen with the message phrase (symbol ".") under heading phrase 53965. and the keys
// asked for. With `p_bTantQueAbsent` it closes by itself once the supply is back, else at the
// first key. Answers the key (27 when the supply came back first, or the loops ended).
int showEcranApc(const std::string& p_strTitre, const std::string& p_strSousTitre, long p_lPhrase, bool p_bValider,
                 bool p_bPrecedent, bool p_bTantQueAbsent);
// The ignition off-and-on cycle that the ECU may ask for ("AFFICH_COUP_APC"): true when the run
// goes on (cycle done or skipped), false when the answer could not be fetched. The last key read
// goes to p_iTouche.
bool showTest_couper_remettre_contact(int32_t p_hCalc, const std::string& p_strTitre, const std::string& p_strSousTitre,
                                      int& p_iTouche);
// A message until Enter or F7; answers that key (27 when the loops ended first).
int showEcranMessage(const std::string& p_strTitre, const std::string& p_strSousTitre, const std::string& p_strMessage);
// A countdown of that many seconds.
void showEcranAttente(const std::string& p_strTitre, const std::string& p_strSousTitre, int p_iSecondes,
                      const std::string& p_strEntete);
// "mm:ss" of the seconds in phrase 102302.
std::string BuildTempoMessage(unsigned p_uSecondes);
// The seconds of "TLCH_TIMEOUT=" (default 150); a negative value counts as 0.
int DelaiCoupureContact();
// Waits that long while the messages are handled.
void attendreDelai(int p_iMillisecondes);
// The waiting window kept behind the reworked automata's screens; the caller owns it.
std::unique_ptr<TStandardTextWindow> CreerFenetreAttente(const std::string& p_strTitre,
                                                         const std::string& p_strSousTitre);

// --- Report and acknowledgement ---

// The five status words of a download answer: 16 bits each, little endian, signed (p_pOctets holds
// at least 10 bytes).
void LireMotsStatut(const uint8_t* p_pOctets, int32_t p_tabMots[5]);
// Writes the acknowledgement record of the remote-services link (made when missing); the code is
// cut to five characters and the text to its field.
void EcrireAck(const std::string& p_strCode, char p_cType, const std::string& p_strTexte);
// The body of the report for a result and the status words; writes the acknowledgement while the
// link's extended perimeter is set. In the reworked form some failures set the attempt counter
// to 3 (p_piTentatives may be null in the standard form).
std::string CorpsRapport(Forme p_eForme, int p_iResultat, const int32_t p_tabMots[5], int* p_piTentatives);
// Appends to a report's text the failure of a test of the ECU: phrase 53945 and a colon, then on
// the next line phrase 124234 naming the test, and a full stop.
void TexteTestEchoue(CSentenceExpander& p_Texte, const char* p_sTest);
// Shows the report and waits for a key; answers it.
int AfficherRapport(const std::string& p_strTitre, const std::string& p_strSousTitre, const std::string& p_strCorps);

} // namespace TchgtCommun
