/*
 * Identifies the software of an ECU, finds the matching download file, runs the download function
 * of the communication library and turns its outcome into a report and an acknowledgement code.
 * The bytes read from the ECU fill a CCalcData; its fields give the folder to search, and the file
 * name found there goes into the download parameter. The five status words decoded from a download
 * answer are what the report takes to choose its text. Nothing is kept here between calls; the
 * acknowledgement record lives in the CGestionSTC singleton. Most screens are created, waited on
 * and destroyed within one call, on the caller's thread.
 */
#include "download/TchgtCommun.h"

#include "base/CGestionSTC.h"
#include "base/DebugPrintf.h"
#include "cards/Answers.h"
#include "cards/IdCard.h"
#include "com/ComDllHandler.h"
#include "db/engine_db_tchgt.h"
#include "files/findfile.h"
#include "forms/dialogs.h"
#include "forms/teledialog.h"
#include "measure/TParamIHM.h"
#include "phrases/phrases.h"
#include "remote/farlink.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/fileutil.h"
#include "runtime/paths.h"
#include "runtime/setup.h"
#include "runtime/text.h"
#include "win/winsys.h"
#include "winlib/textwindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace TchgtCommun {

namespace {

// How often the supply screens test the +APC supply while nothing else happens.
constexpr UINT kScrutationApcMs = 250;

// The name only goes into the traces of extractCalcSoftInfo, so that they tell which of the two
// forms was running.
const char* NomClasse(Forme f) {
    return f == Forme::Standard ? "CAutomateTchgtCalc" : "CAutomateTchgtCalcRefonte_phase2";
}

// The digits are upper-case and padded to two, so 10 gives "0A". The callers join several results
// into numbers of a fixed length, which an unpadded byte would shorten.
std::string Hex2(uint8_t octet) {
    char s[3];
    std::snprintf(s, sizeof s, "%02X", static_cast<unsigned>(octet));
    return s;
}

// The run time's itoa in base 16: lower-case, no leading zeros, negative words as 32 bits.
std::string HexMot(int32_t mot) {
    // Eight digits and the closing zero are the longest result: -1 becomes "ffffffff" and 51
    // becomes "33".
    char s[9];
    std::snprintf(s, sizeof s, "%x", static_cast<uint32_t>(mot));
    return s;
}

// One information item of the ECU, size + 1 zeroed bytes; none on a failure. The read waits as
// every read of the vehicle does: the screen says so after a moment and F1 leaves it (a failure).
std::unique_ptr<uint8_t[]> LireInfoCalc(int32_t p_hCalc, T_COM_CalcInfo p_iItem, const char* p_sOperation,
                                        int& p_iTaille) {
    // The size is set to 0 before anything can fail, so a caller that gets no buffer gets no
    // length either.
    p_iTaille = 0;
    // With a null buffer and the size -1 the call delivers no bytes, only a handle. The wait on
    // that handle gives the size of the item, and GetResult then copies the bytes into a buffer
    // made to that size.
    const int32_t l_hInfo = g_ComDllHandler.CalcGetInfo(p_hCalc, p_iItem, nullptr, -1);
    T_CMStats l_Stats;
    int l_iTaille = 0;
    if (Attendre_Statut_Com(l_hInfo, l_Stats, &l_iTaille) == 0) {
        DebugPrintf("%s : Erreur de COM 1\n", p_sOperation);
        return nullptr;
    }
    if (l_iTaille < 0) l_iTaille = 0;
    // The additional byte is zeroed by make_unique and is not offered to GetResult as room, so a
    // text item ends with a zero whatever the ECU sent. It is not counted in p_iTaille. An empty
    // item gives a buffer of one byte and not null, which keeps null for failures alone.
    auto l_pBuffer = std::make_unique<uint8_t[]>(static_cast<size_t>(l_iTaille) + 1);
    if (!g_ComDllHandler.GetResult(l_hInfo, l_pBuffer.get(), l_iTaille)) {
        DebugPrintf("%s : Erreur de COM 2\n", p_sOperation);
        return nullptr;
    }
    p_iTaille = l_iTaille;
    return l_pBuffer;
}

// A text screen with the automaton's titles; keys given before it is shown.
std::unique_ptr<TStandardTextWindow> Ecran(const std::string& p_strTitre, const std::string& p_strSousTitre,
                                           const std::string& p_strEntete, const std::string& p_strMessage,
                                           const std::string& p_strInvite, bool p_bValider, bool p_bPrecedent) {
    auto w = std::make_unique<TStandardTextWindow>(nullptr, p_strTitre, p_strSousTitre, p_strEntete, p_strMessage,
                                                   p_strInvite, "");
    w->resetKeys();
    if (p_bValider) w->affichageValid(1);
    if (p_bPrecedent) w->affichagePrev(1);
    w->refreshKeys();
    w->ConfigureMessage(1, 1);
    return w;
}

// Creates and shows a screen that waits for a key; with `p_bFocus` it is drawn whole and given the
// keyboard.
bool Montrer(TT2KWindow& w, bool p_bFocus) {
    // When the creation fails nothing is on the screen and no key can come, so the callers answer
    // kToucheAucune without waiting.
    if (!w.Create()) return false;
    w.ShowWindow(SW_SHOW);
    w.UpdateWindow();
    if (p_bFocus) {
        w.Invalidate(true);
        w.SetFocus();
    }
    return true;
}

// One of the keys (any key when none is given).
std::function<bool(int)> Parmi(const std::vector<int>& p_Touches) {
    // The list is captured by reference, so the function returned must not outlive it. That holds
    // here because it is used within one wait, during which the caller's list still exists.
    return [&p_Touches](int k) {
        return p_Touches.empty() || std::find(p_Touches.begin(), p_Touches.end(), k) != p_Touches.end();
    };
}

// Destroys a screen unless it went already.
void Fermer(TT2KWindow& w) {
    // The life token is read first because a window can go away while its keys are waited for. The
    // handle covers the other case, a window that was never created and has nothing to destroy.
    if (*w.LifeToken() && w.GetHandle()) w.Destroy(0);
}

bool ApcPresent() {
    T_CMStats l_Stats;
    return g_ComDllHandler.Test_Tension_Plus_APC(&l_Stats);
}

// Shows the screen of a supply wait: while `attendre` holds and no key came, the supply is tested
// after each message (a timer of the wait keeps messages coming), the first time at once. Answers
// the key, 27 when the supply changed first. Each test is made inside the wait for the keys: a test
// that lasts is said on the screen, whose keys typed meanwhile answer it once the test ends.
int MontrerEtAttendreApc(TStandardTextWindow& w, bool (*attendre)()) {
    if (!Montrer(w, true)) return kToucheAucune;
    rt::win::WaitFor l_Attente;
    l_Attente.label = "+APC supply";
    l_Attente.tickMs = kScrutationApcMs;
    l_Attente.tick = [] { return true; };
    // The wait is over as soon as `attendre` answers false: with ApcPresent the screen leaves when
    // the supply goes, with ApcAbsent when it comes. The lambda copies a plain function pointer,
    // so it depends on no local variable.
    l_Attente.done = [attendre] { return !attendre(); };
    return AttendreTouche(w, std::move(l_Attente), [](int) { return true; });
}

bool ApcAbsent() { return !ApcPresent(); }

// Runs an ECU function without parameter: its answer, or none ("   Erreur1"/"   Erreur2" traced
// when asked).
enum class Appel { Ok, ErreurAttente, ErreurResultat };
Appel AppelerFonction(int32_t p_hCalc, const char* p_sFonction, std::string& p_strReponse) {
    const int32_t h = g_ComDllHandler.CalcExecFunc(p_hCalc, p_sFonction, nullptr, 0);
    T_CMStats l_Stats;
    int l_iTaille = 0;
    // An empty answer counts as a failed wait, so Ok guarantees at least one byte. testIgnition
    // and showTest_couper_remettre_contact rely on this when they read l_strReponse[0] without
    // testing the length.
    if (Attendre_Statut_Com(h, l_Stats, &l_iTaille) == 0 || l_iTaille <= 0) return Appel::ErreurAttente;
    std::string l_Buffer(static_cast<size_t>(l_iTaille) + 1, '\0');
    if (!g_ComDllHandler.GetResult(h, l_Buffer.data(), l_iTaille)) return Appel::ErreurResultat;
    // Cutting the string back to the size received drops the spare zero. Zero bytes inside the
    // answer stay, since the length comes from the library and not from a search for the end. The
    // caller's string is written only now, so a failure leaves it as it was.
    l_Buffer.resize(static_cast<size_t>(l_iTaille));
    p_strReponse = l_Buffer;
    return Appel::Ok;
}

// The same as a step of the screen shown (not one asked inside the wait for its keys): the screen
// says the wait from its start, with the read's way out.
Appel AppelerFonctionAnnoncee(int32_t p_hCalc, const char* p_sFonction, std::string& p_strReponse) {
    // This must stay a named variable: the announcement is tied to the life of the object, which
    // here covers the whole call below. An unnamed temporary would be destroyed before the ECU
    // function starts.
    const AttenteAnnoncee l_Annonce(false);
    return AppelerFonction(p_hCalc, p_sFonction, p_strReponse);
}

// A supply test made between two screens, not inside a supply screen's wait for its keys: the
// screen shown says its wait from its start.
bool ApcPresentEntreEcrans() {
    const AttenteAnnoncee l_Annonce(false);
    return ApcPresent();
}

} // namespace

// A symbol of 0 means none: Phrase(2143) is the phrase alone, Phrase(2143, '.') the same phrase
// followed by the full stop.
std::string Phrase(long p_lNumero, char p_cSymbole) {
    CSentenceExpander e;
    e.setTextFormat(2);
    if (p_cSymbole)
        e.concatCodeAndSymbol(p_lNumero, p_cSymbole);
    else
        e.concatCode(p_lNumero);
    return e.getText();
}

// --- Waiting on the screens ---

int AttendreTouche(TT2KWindow& p_Ecran, rt::win::WaitFor p_Attente, const std::function<bool(int)>& p_Fin) {
    // The screen is closed on both paths, whether a key came or the window had no handle to wait
    // on. The caller still owns the object but cannot count on its window afterwards;
    // kToucheAucune is the answer when no wait took place.
    int l_iTouche = kToucheAucune;
    if (p_Ecran.GetHandle()) l_iTouche = p_Ecran.WaitKey(p_Fin, std::move(p_Attente));
    Fermer(p_Ecran);
    return l_iTouche;
}

int AttendreTouche(TT2KWindow& p_Ecran, const char* p_sNom, const std::vector<int>& p_Touches) {
    rt::win::WaitFor l_Attente;
    l_Attente.label = p_sNom;
    return AttendreTouche(p_Ecran, std::move(l_Attente), Parmi(p_Touches));
}

int MontrerEtAttendre(TT2KWindow& p_Ecran, rt::win::WaitFor p_Attente, const std::vector<int>& p_Touches,
                      bool p_bFocus) {
    if (!Montrer(p_Ecran, p_bFocus)) return kToucheAucune;
    return AttendreTouche(p_Ecran, std::move(p_Attente), Parmi(p_Touches));
}

int MontrerEtAttendre(TT2KWindow& p_Ecran, const char* p_sNom, const std::vector<int>& p_Touches, bool p_bFocus) {
    rt::win::WaitFor l_Attente;
    l_Attente.label = p_sNom;
    return MontrerEtAttendre(p_Ecran, std::move(l_Attente), p_Touches, p_bFocus);
}

// Written as an argument of MontrerEtAttendre, this runs before the window is created, so
// SetKeysAct has acted on the screen by the time it is shown. The wait returned carries only its
// label; the caller may still add a timer or a condition.
rt::win::WaitFor AttenteGardee(TT2KWindow& p_Ecran, const char* p_sNom) {
    p_Ecran.SetKeysAct();
    rt::win::WaitFor l_Attente;
    l_Attente.label = p_sNom;
    return l_Attente;
}

void Decompter(TT2KWindow& p_Ecran, const char* p_sNom, int p_iSecondes, const std::function<void(int)>& p_Afficher) {
    if (!p_Ecran.GetHandle()) return;
    rt::win::WaitFor l_Attente;
    l_Attente.label = p_sNom;
    l_Attente.window = p_Ecran.GetHandle();
    l_Attente.alive = p_Ecran.LifeToken();
    l_Attente.tickMs = 1000;
    // From 3 seconds the ticks show 2, then 1, and the third one ends the wait by answering false,
    // so 0 is not displayed. A start of 0 or 1 still lasts one tick of a second. The references to
    // the counter and to the display function are valid because ModalWait returns before this
    // function does.
    l_Attente.tick = [&p_iSecondes, &p_Afficher] {
        if (p_iSecondes < 2) return false;
        p_Afficher(--p_iSecondes);
        return true;
    };
    rt::win::ModalWait(l_Attente);
}

// --- Software identity and download file ---

ZiFlash LireZiFlash(int32_t p_hCalc, const std::string& p_strFamille) {
    const AttenteAnnoncee l_Annonce(false);
    std::unique_ptr<Status> l_pReponse(
        Execute_Fonction_Com(p_hCalc, p_strFamille, "LECTUREZIFLASH", IdCard::_STRINGS, nullptr, 0));
    if (!l_pReponse) return ZiFlash::SansReponse;
    const auto* l_pTextes = dynamic_cast<const StatusStrings*>(l_pReponse.get());
    // Each test protects the next one: the class of the answer, its status, the number of strings,
    // the pointer, then the text. Only the exact text "SUITE" gives Suite. Another text, an error
    // status or another class of answer gives Autre, and SansReponse is kept for the case where no
    // answer object came back.
    if (l_pTextes && l_pTextes->status_1 == Status::_NO_ERROR && l_pTextes->strings.GetItemsInContainer() > 0 &&
        l_pTextes->strings[0] && *l_pTextes->strings[0] == "SUITE")
        return ZiFlash::Suite;
    return ZiFlash::Autre;
}

std::unique_ptr<char[]> getProtName(int32_t p_hCalc) {
    int l_iTaille = 0;
    std::unique_ptr<uint8_t[]> l_pBuffer = LireInfoCalc(p_hCalc, 4, "getProtName", l_iTaille);
    if (!l_pBuffer) return nullptr;
    auto l_pNom = std::make_unique<char[]>(static_cast<size_t>(l_iTaille) + 1);
    // The copy takes one byte more than the size of the item: the zero that LireInfoCalc placed
    // after it. Without that byte the name would have no end for the trace below and for the
    // comparison in extractCalcSoftInfo.
    std::memcpy(l_pNom.get(), l_pBuffer.get(), static_cast<size_t>(l_iTaille) + 1);
    DebugPrintf("getProtName : %s\n", l_pNom.get());
    return l_pNom;
}

std::unique_ptr<uint8_t[]> getBufferInterface(int32_t p_hCalc, int& p_iTaille) {
    std::unique_ptr<uint8_t[]> l_pBuffer = LireInfoCalc(p_hCalc, 5, "getBufferInterface", p_iTaille);
    if (l_pBuffer) DebugPrintf("getBufferInterface : %d octets\n", p_iTaille);
    return l_pBuffer;
}

// The highest index that DecoderBufferInterface reads without a further test, plus one. It is 30
// for the standard form and 33 for the reworked one, and four less outside layout A, which makes
// 31 and 34 bytes with layout A, 27 and 30 without. Decoding a later byte there means raising the
// number here, as this is the only guard of those reads.
int OctetsNecessaires(bool p_bLayoutA, Forme p_eForme) {
    const int l_iDernier = p_eForme == Forme::Standard ? 30 : 33;
    return (p_bLayoutA ? l_iDernier : l_iDernier - 4) + 1;
}

bool DecoderBufferInterface(const uint8_t* p_pBuffer, int p_iTaille, bool p_bLayoutA, Forme p_eForme,
                            CCalcData& p_Data) {
    if (!p_pBuffer || p_iTaille < OctetsNecessaires(p_bLayoutA, p_eForme)) return false;
    // The indexes below are those of layout A. In the other layout the same fields sit four bytes
    // earlier, so b(14) reads byte 10. The size was tested before any setter runs, so a buffer
    // that is too short leaves p_Data unchanged.
    const int o = p_bLayoutA ? 0 : -4;
    auto b = [&](int i) { return p_pBuffer[i + o]; };
    char s[16];
    p_Data.setFournisseur(Hex2(b(14)));
    p_Data.setSysteme(Hex2(b(15)));
    p_Data.setApplication(Hex2(b(19)));
    p_Data.setVersion(Hex2(b(20)));
    // The edition is two bytes in the order of the buffer: 0x01 and 0x2A give "012A".
    p_Data.setEdition(Hex2(b(21)) + Hex2(b(22)));
    p_Data.setSite(Hex2(b(26)));
    p_Data.setNbTchgt(b(30));
    if (p_eForme == Forme::Refonte) {
        // The date bytes are printed as decimal values, unlike the hexadecimal fields around them:
        // 0x12, 0x05 and 0x03 give "18/05/03".
        std::snprintf(s, sizeof s, "%02d/%02d/%02d", b(23), b(24), b(25));
        p_Data.setDate(s);
        p_Data.setSignature(Hex2(b(27)) + Hex2(b(28)) + Hex2(b(29)));
        std::string l_strRef = "96" + Hex2(b(31)) + Hex2(b(32)) + Hex2(b(33)) + "80";
        static const char kMarqueur[] = "$REFSOFT$";
        constexpr int kLgMarqueur = sizeof kMarqueur - 1;
        // The reference is normally "96", three bytes in hexadecimal and "80". When layout A
        // carries the marker in bytes 34 to 42, the five bytes after it, 43 to 47, are the whole
        // reference and replace the first one. The size asked for is 9 + 45 = 54 bytes, which
        // covers both the marker and those five bytes; a shorter buffer keeps the first form.
        if (p_bLayoutA && p_iTaille >= kLgMarqueur + 45 && std::memcmp(p_pBuffer + 34, kMarqueur, kLgMarqueur) == 0) {
            l_strRef.clear();
            for (int i = 43; i <= 47; ++i)
                l_strRef += Hex2(p_pBuffer[i]);
        }
        p_Data.setRefSoft(l_strRef);
    }
    return true;
}

bool extractCalcSoftInfo(int32_t p_hCalc, CCalcData& p_Data, Forme p_eForme) {
    const char* l_sClasse = NomClasse(p_eForme);
    DebugPrintf("%s::extractCalcSoftInfo handle %d\n", l_sClasse, static_cast<int>(p_hCalc));
    p_Data.dumpStruct();
    // The two reads are one step of the screen: its wait is said from the first.
    const AttenteAnnoncee l_Annonce(false);
    std::unique_ptr<char[]> l_pNom = getProtName(p_hCalc);
    if (!l_pNom) {
        DebugPrintf("%s::extractCalcSoftInfo: Erreur getProtName\n", l_sClasse);
        return false;
    }
    // The protocol name decides where the fields are, and the match is exact, capitals included.
    // Every other name is read with the shift of four bytes. A protocol of layout A that is not
    // listed here would raise no error with a long enough buffer: its fields would simply come
    // from the wrong bytes.
    const bool l_bLayoutA = std::strcmp(l_pNom.get(), "QLM2000") == 0 || std::strcmp(l_pNom.get(), "DIAGONCAN") == 0;
    l_pNom.reset();
    int l_iTaille = 0;
    std::unique_ptr<uint8_t[]> l_pBuffer = getBufferInterface(p_hCalc, l_iTaille);
    if (!l_pBuffer) {
        DebugPrintf("%s::extractCalcSoftInfo: Erreur getBufferInterface\n", l_sClasse);
        return false;
    }
    if (!DecoderBufferInterface(l_pBuffer.get(), l_iTaille, l_bLayoutA, p_eForme, p_Data)) {
        DebugPrintf("%s::extractCalcSoftInfo: buffer d'interface trop court (%d octets, %d attendus)\n", l_sClasse,
                    l_iTaille, OctetsNecessaires(l_bLayoutA, p_eForme));
        return false;
    }
    p_Data.dumpStruct();
    return true;
}

void makeUlpFilePath(const CCalcData& p_Data, std::string& p_strDossier) {
    // The fields hold hexadecimal text while the folders are named in decimal on at least three
    // digits: "0A" gives "010" and "FF" gives "255". Text that does not start with a hexadecimal
    // digit gives "000". The ceiling of 999999 keeps the conversion to int within range.
    auto l_Decimal = [](const std::string& hex) {
        char s[16];
        const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
        std::snprintf(s, sizeof s, "%03d", static_cast<int>(v > 999999 ? 999999 : v));
        return std::string(s);
    };
    rt::UpperInPlace(p_strDossier);
    // The levels are appended straight to the folder received, so it must already end with a
    // backslash, as the two default paths of RechercheFichierRefonte do. The result ends with one
    // too, ready for a file name or a search pattern.
    p_strDossier += "FOUR_" + l_Decimal(p_Data.getFournisseur()) + "\\SYST_" + l_Decimal(p_Data.getSysteme()) +
                    "\\APLI_" + l_Decimal(p_Data.getApplication()) + "\\VERS_" + l_Decimal(p_Data.getVersion()) + "\\";
}

const char* MotifFichier(const CCalcData& p_Data) {
    return p_Data.getTelechargeabilite() == CCalcData::CALC_TCHGEABLE_CAL ? "*.cal" : "*.ulp";
}

int RechercheFichierRefonte(CCalcData& p_Data, const std::string& p_strVehicule, const std::string& p_strCalculateur) {
    // A file name that is already known is only checked, not searched again. The answer is 0 when
    // one file is retained, 4 when the folder holds several and 10 when there is none. The second
    // folder is tried only if the first has no match, so an ambiguity in the first is final.
    if (!p_Data.getFileName().empty()) {
        DebugPrintf("Fichier connu, verification existence\n");
        if (ExisteFichierB(p_Data.getFileName()) == 1) return 0;
        DebugPrintf("validFileExistence: Fichier absent !!!\n");
        return 10;
    }
    const std::string l_strMotif = MotifFichier(p_Data);
    std::string l_strDossier1;
    LoadSetupPath("PathFichierTelechargeable=", "C:\\CDTELE\\CALCULO\\", l_strDossier1);
    makeUlpFilePath(p_Data, l_strDossier1);
    DebugPrintf("Recherche1\n");
    FileSearch l_Recherche;
    std::string l_strNom;
    if (l_Recherche.First(l_strDossier1 + l_strMotif, l_strNom)) {
        p_Data.setFileName(l_strDossier1 + l_strNom);
        std::string l_strSuivant;
        // The name is stored before a second match is looked for, so with the answer 4 p_Data
        // already holds the first file found. For vehicle "H5" with ECU "DAE" several files are
        // accepted and the first one is used. This exception applies to the first folder only.
        if (l_Recherche.Next(l_strSuivant) && !(p_strVehicule == "H5" && p_strCalculateur == "DAE")) return 4;
        return 0;
    }
    std::string l_strDossier2;
    LoadSetupPath("PathFichierTelechargeableCD=", "M:\\CALCULO\\", l_strDossier2);
    makeUlpFilePath(p_Data, l_strDossier2);
    DebugPrintf("Recherche2\n");
    if (!l_Recherche.First(l_strDossier2 + l_strMotif, l_strNom)) return 10;
    p_Data.setFileName(l_strDossier2 + l_strNom);
    std::string l_strSuivant;
    if (l_Recherche.Next(l_strSuivant)) return 4;
    return 0;
}

int ExtraireLigneS1(const std::string& p_strLigne, std::string& p_strFSAV, std::string& p_strEdition,
                    std::string& p_strRefSoft) {
    // The fields are cut from the end of the line, whose last two characters are left out. An
    // "S110" line ends with 8 characters of FSAV, 4 of edition, 6 of reference and those 2, that
    // is 20. An "S10D" line has no reference, so it ends with 8 + 4 + 2 = 14 and gets the fixed
    // "96FFFFFF80". The length tests come before any substr, and the three outputs stay unchanged
    // when the answer is 0.
    const std::string l_strDebut = rt::Upper(p_strLigne.substr(0, 4));
    const size_t n = p_strLigne.size();
    if (l_strDebut == "S110") {
        if (n < 21) {
            DebugPrintf("   extract_FSAVE_Refsoft_To_File: Erreur chaine trop courte pour extraire\n");
            return 0;
        }
        p_strFSAV = p_strLigne.substr(n - 20, 8);
        p_strEdition = p_strLigne.substr(n - 12, 4);
        p_strRefSoft = "96" + p_strLigne.substr(n - 8, 6) + "80";
    } else if (l_strDebut == "S10D") {
        if (n < 15) {
            DebugPrintf("   extract_FSAVE_Refsoft_To_File: Erreur chaine trop courte pour extraire\n");
            return 0;
        }
        p_strFSAV = p_strLigne.substr(n - 14, 8);
        p_strEdition = p_strLigne.substr(n - 6, 4);
        p_strRefSoft = "96FFFFFF80";
    } else {
        DebugPrintf("   extract_FSAVE_Refsoft_To_File: Erreur longueur Trame S1\n");
        return 0;
    }
    DebugPrintf("   FSAV : %s\n   Edition : %s\n   RefSoft : %s\n", p_strFSAV.c_str(), p_strEdition.c_str(),
                p_strRefSoft.c_str());
    return 1;
}

int extract_FSAVE_Refsoft_To_File(const std::string& p_strFichier, std::string& p_strFSAV, std::string& p_strEdition,
                                  std::string& p_strRefSoft) {
    std::string l_strContenu;
    // A file that cannot be read is handled as an empty one: the line stays empty, matches neither
    // prefix in ExtraireLigneS1 and gives 0, as does a file with a single line.
    if (!rt::ReadWholeFile(p_strFichier, l_strContenu)) l_strContenu.clear();
    // The second line, without its line end.
    std::string l_strLigne;
    const size_t l_uFin1 = l_strContenu.find('\n');
    if (l_uFin1 != std::string::npos) {
        const size_t l_uFin2 = l_strContenu.find('\n', l_uFin1 + 1);
        l_strLigne =
            l_strContenu.substr(l_uFin1 + 1, l_uFin2 == std::string::npos ? std::string::npos : l_uFin2 - l_uFin1 - 1);
        // The fields are counted from the end of the line, so a carriage return left there would
        // move each of them by one character.
        if (!l_strLigne.empty() && l_strLigne.back() == '\r') l_strLigne.pop_back();
    }
    return ExtraireLigneS1(l_strLigne, p_strFSAV, p_strEdition, p_strRefSoft);
}

// --- Download ---

std::string ParametreFichier(const CCalcData& p_Data) {
    // The three markers are always present and in the same order; only what follows them changes.
    // For a blank ECU of type 1 with the file C:\X.ULP the result is
    // "$EST_VIERGE$OUI$CHEMIN_ULP$C:\X.ULP$CHEMIN_CAL$". Type 2 puts the path after the last
    // marker instead, and a type outside 1 to 3 leaves both paths empty.
    const int l_iType = p_Data.getTelechargeabilite();
    std::string l_strParam = "$EST_VIERGE$";
    l_strParam += p_Data.isCalcVierge() ? "OUI" : "NON";
    l_strParam += "$CHEMIN_ULP$";
    if (l_iType == 1 || l_iType == 3) l_strParam += p_Data.getFileName();
    l_strParam += "$CHEMIN_CAL$";
    if (l_iType == 2) l_strParam += p_Data.getFileName();
    return l_strParam;
}

bool TelechargementVierge(const std::string& p_strFonction) {
    return p_strFonction == "VIERGE" || p_strFonction == "TELECH_ECU_VIERGE";
}

Reponse Telecharger(int32_t p_hCalc, const std::string& p_strFonction, const std::string& p_strParametre,
                    std::vector<uint8_t>& p_Reponse) {
    // The guard comes before any call to the ECU and lives until the function returns, so it spans
    // the write, the wait and the reading of the answer. When it does not permit the write,
    // Refusee is returned and nothing has been sent.
    const EcritureVehicule l_Ecriture(p_strFonction.c_str());
    if (!l_Ecriture.Permise()) return Reponse::Refusee;
    // The screen says the write from its start, and offers no key.
    const AttenteAnnoncee l_Annonce(true);
    int32_t h = 0;
    // Both blank-ECU names lead to the same ECU function, and only that one receives the
    // parameter. For another function p_strParametre is ignored and an empty one is passed.
    if (TelechargementVierge(p_strFonction))
        h = g_ComDllHandler.CalcExecFunc(p_hCalc, "TELECH_ECU_VIERGE", p_strParametre.data(),
                                         static_cast<int>(p_strParametre.size()));
    else
        h = g_ComDllHandler.CalcExecFunc(p_hCalc, p_strFonction.c_str(), "", 0);
    T_CMStats l_Stats;
    int l_iTaille = 0;
    if (Attendre_Statut_Com(h, l_Stats, &l_iTaille) == 0 || l_iTaille < 0) {
        DebugPrintf("   Erreur1\nErreur attente ou taille de résultat négatif\n");
        return Reponse::Echec;
    }
    // No bytes at all is an outcome of its own, apart from a failure, and p_Reponse is then left
    // as the caller gave it. Its content is to be used only with Lue.
    if (l_iTaille == 0) return Reponse::Vide;
    p_Reponse.assign(static_cast<size_t>(l_iTaille) + 1, 0);
    if (!g_ComDllHandler.GetResult(h, p_Reponse.data(), l_iTaille)) {
        DebugPrintf("   Erreur2\nErreur GetResult handle null\n");
        return Reponse::Echec;
    }
    p_Reponse.resize(static_cast<size_t>(l_iTaille));
    return Reponse::Lue;
}

bool MotsStatutReponse(const std::vector<uint8_t>& p_Reponse, int32_t p_tabMots[5]) {
    // Five words of two bytes need 10 bytes, and LireMotsStatut does not check the length itself.
    // With false the caller's words are unchanged.
    if (p_Reponse.size() < 10) {
        DebugPrintf("Erreur longueur du buffer résultat invalide\n");
        return false;
    }
    LireMotsStatut(p_Reponse.data(), p_tabMots);
    DebugPrintf("Téléchargement KO, un octet non nul\n");
    return true;
}

// --- Screens and ignition ---

void AjouterLigneTexte(const std::string& p_strLibelle, const std::string& p_strAide, const std::string& p_strUnite,
                       const std::string& p_strValeur, std::vector<TParamIHM>& p_Lignes) {
    TParamIHM l_Param;
    l_Param.m_strLibelle = p_strLibelle;
    l_Param.m_strAideParam = p_strAide;
    l_Param.m_strUnite = p_strUnite;
    l_Param.m_strValeur = p_strValeur;
    l_Param.m_bIsString = 1;
    // The limits span the whole finite range of a float, so they exclude no finite value. lowest()
    // is needed for the lower one because min() is the smallest positive normal float, not the
    // most negative number.
    l_Param.m_fMin = std::numeric_limits<float>::lowest();
    l_Param.m_fMax = std::numeric_limits<float>::max();
    p_Lignes.push_back(l_Param);
}

void saisieDateSignature(CEvInterfaceTelechargement& p_Donnees) {
    p_Donnees.titre = Phrase(53965);
    p_Donnees.libelleJour = Phrase(46883);
    p_Donnees.libelleMois = Phrase(46875);
    p_Donnees.libelleAnnee = Phrase(46873);
    p_Donnees.libelleSignature = Phrase(53958);
    OuvrirDialogueTele(&p_Donnees);
    ActiveMessage();
}

bool confirmationDateSignature(const std::string& p_strTitre, const std::string& p_strSousTitre,
                               const CEvInterfaceTelechargement& p_Donnees) {
    CSentenceExpander e;
    e.setTextFormat(2);
    e.concatFreeText(std::to_string(p_Donnees.jour) + " / " + std::to_string(p_Donnees.mois) + " / " +
                     std::to_string(p_Donnees.annee));
    e.goToLine(1);
    e.concatFreeText(std::to_string(p_Donnees.signature));
    auto w = Ecran(p_strTitre, p_strSousTitre, Phrase(53965, '.'), e.getText(), Phrase(78759, '.'), true, true);
    // Enter goes on to the ignition's cut and the download.
    return MontrerEtAttendre(*w, AttenteGardee(*w, "date and signature confirmation")) == kToucheF1;
}

void FormaterDateSignature(int p_iJour, int p_iMois, int p_iAnnee, unsigned long p_ulSignature, std::string& p_strDate,
                           std::string& p_strSignature) {
    char s[32];
    // The day, month and year take two digits each, with no separator: 5 March 2004 gives
    // "050304", since 2004 - 1900 = 104 and 104 % 100 = 4. The remainders keep each part at two
    // digits.
    std::snprintf(s, sizeof s, "%02u%02u%02u", static_cast<unsigned>(p_iJour) % 100u,
                  static_cast<unsigned>(p_iMois) % 100u, static_cast<unsigned>(p_iAnnee - 1900) % 100u);
    p_strDate = s;
    // The signature is padded to six digits, so 1234 becomes "001234"; a longer number is kept
    // whole.
    std::snprintf(s, sizeof s, "%06lu", p_ulSignature);
    p_strSignature = s;
}

void showSignatureScreen(const std::string& p_strTitre, const std::string& p_strSousTitre, std::string& p_strDate,
                         std::string& p_strSignature) {
    CEvInterfaceTelechargement l_Donnees;
    // F1 on the confirmation screen returns to the entry dialog, and any other outcome accepts the
    // values. l_Donnees is declared outside the loop, so what was typed is still in it when the
    // dialog opens again. The two texts are formatted only once the values are accepted.
    do {
        saisieDateSignature(l_Donnees);
    } while (confirmationDateSignature(p_strTitre, p_strSousTitre, l_Donnees));
    FormaterDateSignature(l_Donnees.jour, l_Donnees.mois, l_Donnees.annee, l_Donnees.signature, p_strDate,
                          p_strSignature);
}

int testIgnition(int32_t p_hCalc) {
    std::string l_strReponse;
    switch (AppelerFonctionAnnoncee(p_hCalc, "COUPERCONTACT", l_strReponse)) {
    case Appel::ErreurAttente:
        DebugPrintf("   Erreur1\n");
        return -1;
    case Appel::ErreurResultat:
        DebugPrintf("   Erreur2\n");
        return -1;
    case Appel::Ok:
        break;
    }
    // Going through uint8_t keeps the byte between 0 and 255. A plain char may be signed, and a
    // byte of 0xFF would then become -1, the value that reports a failed exchange.
    const int l_iOctet = static_cast<uint8_t>(l_strReponse[0]);
    if (l_iOctet == 1)
        DebugPrintf("   Go to Test APC\n");
    else if (l_iOctet == 2)
        DebugPrintf("   Go to Telechargement\n");
    else
        DebugPrintf("   Autre; sortie KO\n");
    return l_iOctet;
}

int showTestApcScreen(const std::string& p_strTitre, const std::string& p_strSousTitre) {
    // This screen waits for the supply to go, and showTestApc2Screen for it to come. When the
    // state is already the one wanted, each returns kToucheAucune without showing anything, so
    // that value must not be taken for a key.
    if (!ApcPresentEntreEcrans()) return kToucheAucune;
    auto w = Ecran(p_strTitre, p_strSousTitre, Phrase(53965, '.'), Phrase(2143, '.'), "", false, true);
    return MontrerEtAttendreApc(*w, &ApcPresent);
}

int showTestApc2Screen(const std::string& p_strTitre, const std::string& p_strSousTitre) {
    if (ApcPresentEntreEcrans()) {
        DebugPrintf("Contact présent\n");
        return kToucheAucune;
    }
    DebugPrintf("Pas de contact\n");
    auto w = Ecran(p_strTitre, p_strSousTitre, Phrase(53965, '.'), Phrase(122229, '.'), "", true, false);
    return MontrerEtAttendreApc(*w, &ApcAbsent);
}

bool TensionApcPresente() { return ApcPresentEntreEcrans(); }

int showEcranApc(const std::string& p_strTitre, const std::string& p_strSousTitre, long p_lPhrase, bool p_bValider,
                 bool p_bPrecedent, bool p_bTantQueAbsent) {
    auto w =
        Ecran(p_strTitre, p_strSousTitre, Phrase(53965, '.'), Phrase(p_lPhrase, '.'), "", p_bValider, p_bPrecedent);
    if (p_bTantQueAbsent) return MontrerEtAttendreApc(*w, &ApcAbsent);
    // Enter goes on to the ignition's cut and the download.
    return MontrerEtAttendre(*w, AttenteGardee(*w, "+APC supply message"));
}

int DelaiCoupureContact() {
    std::string l_strValeur;
    // The duration is in seconds, 150 when the setup has no entry. Text that is not a number is
    // read as 0, negative values become 0 and the maximum is one day, 86400 seconds.
    LoadSetupPath("TLCH_TIMEOUT=", "150", l_strValeur);
    const long l_lSecondes = std::atol(l_strValeur.c_str());
    if (l_lSecondes < 0) return 0;
    return l_lSecondes > 86400 ? 86400 : static_cast<int>(l_lSecondes);
}

bool showTest_couper_remettre_contact(int32_t p_hCalc, const std::string& p_strTitre, const std::string& p_strSousTitre,
                                      int& p_iTouche) {
    std::string l_strReponse;
    // The ECU decides whether the ignition has to be cut: only a first byte of 1 leads to the
    // screens. A failed wait also answers true, as if nothing had been asked, and false is kept
    // for a result that cannot be read. On all these early returns p_iTouche is untouched.
    switch (AppelerFonctionAnnoncee(p_hCalc, "AFFICH_COUP_APC", l_strReponse)) {
    case Appel::ErreurAttente:
        DebugPrintf("   Erreur de COM\n");
        return true;
    case Appel::ErreurResultat:
        DebugPrintf("   Erreur: Handle = 0\n");
        return false;
    case Appel::Ok:
        break;
    }
    if (static_cast<uint8_t>(l_strReponse[0]) != 1) {
        DebugPrintf("   Sortie Transparente\n");
        return true;
    }
    DebugPrintf("   AFFICHE COUPER/TEMPO/REMETTRE CONTACT\n");
    // The order is that of the operation: cut the ignition, let the delay run, switch it on again.
    // The key of the second message replaces that of the first, so the caller sees only the last
    // one.
    p_iTouche = showEcranMessage(p_strTitre, p_strSousTitre, Phrase(2143));
    showEcranAttente(p_strTitre, p_strSousTitre, DelaiCoupureContact(), "");
    p_iTouche = showEcranMessage(p_strTitre, p_strSousTitre, Phrase(17929));
    return true;
}

int showEcranMessage(const std::string& p_strTitre, const std::string& p_strSousTitre,
                     const std::string& p_strMessage) {
    auto w = std::make_unique<TStandardTextWindow>(nullptr, p_strTitre, p_strSousTitre, "", "", "", "");
    w->SetText("", p_strMessage, "", 1, 1);
    w->resetKeys();
    w->affichageValid(1);
    w->affichageRestart(__FILE__, __LINE__, 1, 0);
    int l_iTouche = kToucheAucune;
    if (!Montrer(*w, true)) return l_iTouche;
    rt::win::WaitFor l_Attente;
    l_Attente.label = "message screen";
    // The last key reported counts, also one that does not end the screen.
    AttendreTouche(*w, std::move(l_Attente), [&l_iTouche, &w](int k) {
        l_iTouche = k;
        if (k == kToucheF8) w->SetFocus();
        return k == kToucheF7 || k == kToucheEntree;
    });
    return l_iTouche;
}

std::string BuildTempoMessage(unsigned p_uSecondes) {
    char s[32];
    // Minutes and seconds on two digits at least: 150 gives "02:30". There is no hour part, so
    // 3600 gives "60:00". The text takes the place of the star in the phrase.
    std::snprintf(s, sizeof s, "%02u:%02u", p_uSecondes / 60u, p_uSecondes % 60u);
    CSentenceExpander e;
    e.setTextFormat(2);
    e.concatCode(102302);
    e.replaceStar(s);
    return e.getText();
}

void showEcranAttente(const std::string& p_strTitre, const std::string& p_strSousTitre, int p_iSecondes,
                      const std::string& p_strEntete) {
    unsigned l_uReste = static_cast<unsigned>(p_iSecondes < 0 ? 0 : p_iSecondes);
    // The heading is expanded once, before the countdown, because each tick sets the whole text
    // again and needs it in its final form. If the window cannot be created the function returns
    // at once, without letting the delay run.
    const std::string l_strEntete = p_strEntete.empty() ? p_strEntete : CSentenceExpander::Expand(p_strEntete);
    auto w = std::make_unique<TStandardTextWindow>(nullptr, p_strTitre, p_strSousTitre, l_strEntete,
                                                   BuildTempoMessage(l_uReste), "", "");
    w->ConfigureMessage(1, 1);
    if (w->Create()) {
        w->ShowWindow(SW_SHOW);
        w->UpdateWindow();
        w->SetFocus();
        Decompter(*w, "countdown", static_cast<int>(l_uReste), [&](int l_iReste) {
            w->SetText(l_strEntete, BuildTempoMessage(static_cast<unsigned>(l_iReste)), "", 1, 1);
            w->RePaintZonePrincipale();
        });
    }
    Fermer(*w);
}

void attendreDelai(int p_iMillisecondes) {
    rt::win::WaitFor l_Attente;
    l_Attente.label = "download delay";
    // A delay of 0 still lets the messages waiting be handled once the timer has ticked.
    l_Attente.deadlineMs = static_cast<UINT>(p_iMillisecondes < 1 ? 1 : p_iMillisecondes);
    rt::win::ModalWait(l_Attente);
}

std::unique_ptr<TStandardTextWindow> CreerFenetreAttente(const std::string& p_strTitre,
                                                         const std::string& p_strSousTitre) {
    CSentenceExpander e;
    e.setTextFormat(2);
    e.goToLine(1);
    e.concatCodeAndSymbol(82504, '.');
    auto w = std::make_unique<TStandardTextWindow>(nullptr, p_strTitre, p_strSousTitre, "", e.getText(), "", "");
    w->ConfigureMessage(1, 1);
    // The window is returned without waiting on it, and even when its creation failed, so the
    // result is never null but may have no handle. The caller owns it and decides when it goes.
    if (w->Create()) {
        w->ShowWindow(SW_SHOW);
        w->UpdateWindow();
        w->Invalidate(true);
        w->SetFocus();
    }
    return w;
}

// --- Report and acknowledgement ---

void EcrireAck(const std::string& p_strCode, char p_cType, const std::string& p_strTexte) {
    CGestionSTC* l_pStc = CGestionSTC::getInstance();
    // The record is allocated at the first use and handed to the link through its raw pointer;
    // later calls fill the same record again. The code is cut to five characters.
    if (!l_pStc->m_pAckInfo) l_pStc->m_pAckInfo = new T_ACK_INFO{};
    RemplirAckInfo(*l_pStc->m_pAckInfo, p_strCode.substr(0, 5), p_cType, p_strTexte);
}

void TexteTestEchoue(CSentenceExpander& p_Texte, const char* p_sTest) {
    p_Texte.concatCodeAndSymbol(53945, ':');
    p_Texte.goToLine(1);
    p_Texte.concatCode(124234);
    p_Texte.replaceStar(p_sTest);
    p_Texte.concatFreeText(".");
}

std::string CorpsRapport(Forme p_eForme, int p_iResultat, const int32_t p_tabMots[5], int* p_piTentatives) {
    const bool l_bStd = p_eForme == Forme::Standard;
    const bool l_bAck = CGestionSTC::getInstance()->isPerimetreEtendu() != 0;
    // The record starts as "CHFFF" with type 'E', and a branch that knows better overwrites it;
    // one that writes nothing leaves that code. This line also guarantees that the record exists
    // before l_AckCode reads its type and comment. Result 14 of the reworked form is the
    // exception, and its branch does not touch the acknowledgement.
    if (l_bAck && (l_bStd || p_iResultat != 14)) EcrireAck("CHFFF", 'E', "");
    auto l_Ack = [&](const std::string& code, char type, const std::string& texte) {
        if (l_bAck) EcrireAck(code, type, texte);
    };
    // The code field of the record, when the link has one.
    auto l_AckCode = [&](const std::string& code) {
        if (!l_bAck) return;
        T_ACK_INFO* a = CGestionSTC::getInstance()->m_pAckInfo;
        EcrireAck(code, a->statut, a->commentaire);
    };
    CSentenceExpander e;
    e.setTextFormat(2);
    auto l_Echec = [&](long phrase) {
        e.concatCodeAndSymbol(53945, ':');
        e.goToLine(1);
        e.concatCodeAndSymbol(phrase, '.');
    };
    // The standard result codes, moved to the reworked numbering (they differ from 3 up).
    const int r = l_bStd && p_iResultat >= 3 && p_iResultat <= 9 ? p_iResultat + 2 : p_iResultat;
    const bool l_bInconnu = l_bStd && (p_iResultat == 2 || p_iResultat > 9 || p_iResultat < 1);
    if (l_bInconnu) {
        e.concatCodeAndSymbol(115868, '.');
        return e.getText();
    }
    switch (r) {
    case 1:
        e.concatCodeAndSymbol(115831, '.');
        l_Ack("00000", 'I', "");
        break;
    case 4:
        e.concatCodeAndSymbol(53947, '.');
        e.goToLine(1);
        e.concatCodeAndSymbol(125104, '.');
        l_Ack("CH108", 'I', "");
        break;
    case 5:
        l_Echec(120201);
        l_AckCode("CH101");
        break;
    case 6:
        l_Echec(115142);
        break;
    case 7:
        l_Echec(70056);
        break;
    case 8:
        l_Echec(53920);
        break;
    case 9:
        l_Echec(120202);
        break;
    case 10:
        l_Echec(110780);
        break;
    case 11: {
        e.concatCodeAndSymbol(115868, '.');
        e.goToLine(2);
        // The status words are read in this case only. The first one selects the branch and the
        // order of the tests matters: the last test on 255 takes what the three more precise ones
        // before it left over. A first word that matches nothing keeps the general text and the
        // default acknowledgement.
        const int32_t w0 = p_tabMots[0], w1 = p_tabMots[1], w2 = p_tabMots[2], w3 = p_tabMots[3], w4 = p_tabMots[4];
        BdD_CodeErreurApplicatif l_oBdD;
        // The error text is an addition: when the database does not open, the report is built
        // without it. It is closed only if it was opened.
        const bool l_bBase = l_oBdD.open("") != 0;
        auto l_TexteBase = [&](const std::string& code) {
            std::string texte;
            if (l_bBase && l_oBdD.getPhraseCodeErreur(code, texte)) e << texte;
        };
        if (w0 == -1) {
            e.concatCodeAndSymbol(53954, '.');
            l_AckCode("CH001");
        } else if (w0 == 16) {
            e.concatCodeAndSymbol(105575, ':');
            e.concatFreeText(std::to_string(w4) + ".");
            e.goToLine(2);
            l_TexteBase(std::to_string(w4));
            char s[16];
            // The report shows the error in decimal while the acknowledgement has it in
            // hexadecimal: 26 is displayed as "26." and sent as "CH11A". The value 8 gives
            // "CH108", which the reworked form sends with type 'W' instead of the type already in
            // the record.
            std::snprintf(s, sizeof s, "CH1%02X", static_cast<unsigned>(w4));
            const std::string l_strCode = std::string(s).substr(0, 5);
            if (!l_bStd && l_strCode == "CH108")
                l_Ack(l_strCode, 'W', "");
            else
                l_AckCode(l_strCode);
            if (p_piTentatives) *p_piTentatives = 3;
        } else if (w0 == 255 && w1 == 127) {
            if (l_bStd)
                e.concatFreeText("#Réponse négative: ");
            else
                e.concatCodeAndSymbol(120203, ':');
            e.concatFreeText(HexMot(w3) + ".");
            // The comment holds both words in hexadecimal: 39 and 51 give "27 ; 33", while the
            // report shows only the second.
            l_Ack("CH002", 'E', HexMot(w2) + " ; " + HexMot(w3));
        } else if (w0 == 255 && w1 == 82) {
            e.concatCodeAndSymbol(108707, ':');
            e.concatFreeText(HexMot(w2) + ".");
            l_Ack("CH003", 'E', HexMot(w1) + " ; " + HexMot(w2) + " ; " + HexMot(w3));
        } else if (w0 == 255 && w1 == -1) {
            e.concatCodeAndSymbol(108707, ':');
            e.concatFreeText(HexMot(w3) + ".");
            l_Ack(l_bStd ? "CH003" : "CH004", 'E', HexMot(w2) + " ; " + HexMot(w3));
        } else if (w0 == 255) {
            l_TexteBase("255");
            if (p_piTentatives) *p_piTentatives = 3;
        }
        if (l_bBase) l_oBdD.close();
        break;
    }
    case 13:
        TexteTestEchoue(e, "EST SECURITAIRE");
        break;
    case 14:
        if (!l_bStd) {
            e.concatCodeAndSymbol(53945, '.');
            break;
        }
        [[fallthrough]];
    default:
        e.concatCodeAndSymbol(115868, '.');
        break;
    }
    return e.getText();
}

int AfficherRapport(const std::string& p_strTitre, const std::string& p_strSousTitre, const std::string& p_strCorps) {
    auto w = std::make_unique<TStandardTextWindow>(nullptr, p_strTitre, p_strSousTitre, Phrase(53965), "", "", "");
    w->SetText(Phrase(53965), p_strCorps, "", 1, 1);
    w->resetKeys();
    w->affichageValid(1);
    return MontrerEtAttendre(*w, "download report");
}

void LireMotsStatut(const uint8_t* p_pOctets, int32_t p_tabMots[5]) {
    for (int i = 0; i < 5; ++i) {
        // The low byte comes first. The word then goes through int16_t so that it keeps its sign:
        // FF FF gives -1, which CorpsRapport tests for, while FF 00 gives 255. The caller must
        // supply at least 10 bytes.
        const uint16_t l_uMot = static_cast<uint16_t>(p_pOctets[2 * i] | (p_pOctets[2 * i + 1] << 8));
        p_tabMots[i] = static_cast<int16_t>(l_uMot);
    }
}

namespace {
// The steps of the mask, in their order, joined, in that dictionary (empty: the interface's).
std::string EtapesCoupees(unsigned p_uEtapes, const std::string& p_sDico) {
    static const struct {
        unsigned etape;
        long numero;
        const char* francais;
    } kEtapes[] = {
        {ETAPE_CONTACT, 999762, "coupure et remise du contact"},
        {ETAPE_RELECTURE, 999763, "relecture du calculateur"},
        {ETAPE_RAPPORT, 999764, "compte rendu"},
        {ETAPE_NOUVELLE_TENTATIVE, 999765, "nouvelle tentative"},
    };
    std::string l_strEtapes;
    // The table fixes the order of the steps whatever the mask looks like, and the separator is
    // added only from the second step on. An empty mask gives an empty text. A new step needs a
    // bit of its own and a row here to be named.
    for (const auto& e : kEtapes) {
        if ((p_uEtapes & e.etape) == 0) continue;
        if (!l_strEtapes.empty()) l_strEtapes += ", ";
        l_strEtapes += PhraseDansDico(p_sDico, e.numero, e.francais);
    }
    return l_strEtapes;
}

std::string TexteTelecodageInterrompu(bool p_bCode, unsigned p_uEtapes, const std::string& p_sDico) {
    const std::string l_strEtapes = EtapesCoupees(p_uEtapes, p_sDico);
    return p_bCode
               ? PhraseDansDico(p_sDico, 999768,
                                "Télécodage interrompu : le calculateur a été codé, mais la fin du programme a coupé "
                                "la suite de la procédure (*).",
                                l_strEtapes)
               : PhraseDansDico(p_sDico, 999769,
                                "Télécodage interrompu : le codage du calculateur a échoué et la fin du programme a "
                                "coupé la suite de la procédure (*).",
                                l_strEtapes);
}
} // namespace

std::string TexteTelechargementInterrompu(bool p_bEcrit, unsigned p_uEtapes, const std::string& p_sDico) {
    const std::string l_strEtapes = EtapesCoupees(p_uEtapes, p_sDico);
    // After a failed write the text itself says that the ECU may need programming again, so the
    // advice on checking its identification is left to the other case.
    if (!p_bEcrit)
        return PhraseDansDico(
            p_sDico, 999761,
            "Téléchargement interrompu : l'écriture dans le calculateur a échoué et la fin du programme "
            "a coupé la suite de la procédure (*). Le calculateur peut être à reprogrammer.",
            l_strEtapes);
    std::string l_strTexte = PhraseDansDico(
        p_sDico, 999760,
        "Téléchargement interrompu : le calculateur a été écrit, mais la fin du programme a coupé la suite de la "
        "procédure (*).",
        l_strEtapes);
    // At most one piece of advice is added. The ignition comes first because its sentence also
    // asks for the identification check, so with both steps cut the second sentence would only
    // repeat it. If neither was cut, the text stays as it is.
    if (p_uEtapes & ETAPE_CONTACT)
        l_strTexte +=
            " " + PhraseDansDico(p_sDico, 999766,
                                 "Coupez puis remettez le contact et contrôlez l'identification du calculateur.");
    else if (p_uEtapes & ETAPE_RELECTURE)
        l_strTexte += " " + PhraseDansDico(p_sDico, 999767, "Contrôlez l'identification du calculateur.");
    return l_strTexte;
}

void DireTelechargementInterrompu(bool p_bEcrit, unsigned p_uEtapes) {
    DebugPrintf("Telechargement interrompu par la fin du programme apres son ecriture (%s), etapes %u\n",
                p_bEcrit ? "faite" : "echouee", p_uEtapes);
    // Said in the interface's language, recorded in the trace's.
    AnnoncerProcedureInterrompue(TexteTelechargementInterrompu(p_bEcrit, p_uEtapes),
                                 TexteTelechargementInterrompu(p_bEcrit, p_uEtapes, DictionnaireTrace()));
}

void DireTelecodageInterrompu(bool p_bCode, unsigned p_uEtapes) {
    DebugPrintf("Telecodage interrompu par la fin du programme apres son ecriture (%s), etapes %u\n",
                p_bCode ? "faite" : "echouee", p_uEtapes);
    // The empty dictionary name selects the interface's language for the text shown, and the
    // second text is built from the same arguments in the language of the trace, so both name the
    // same steps.
    AnnoncerProcedureInterrompue(TexteTelecodageInterrompu(p_bCode, p_uEtapes, ""),
                                 TexteTelecodageInterrompu(p_bCode, p_uEtapes, DictionnaireTrace()));
}

} // namespace TchgtCommun
