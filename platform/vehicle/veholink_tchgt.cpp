/*
 * Reads ECU identities and runs downloads through one shared path: Executer starts a driver
 * function on the context's ECU, waits for it and fetches its bytes, then Textes or Mots decodes
 * them. An identity is stored once its whole answer has been decoded. A download keeps its codes
 * and a finished flag, which GetStatutTelech turns into a result afterwards. For the MMC download,
 * the parameter text is built up by the Ajouter calls before executer() sends it.
 */
#include "vehicle/veholink_tchgt.h"

#include "runtime/debug.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// Runs a function on the ECU of the context and waits for its end (the setup's "TimeoutCom="
// seconds at most). True with the answer's bytes; false on any failure.
bool Executer(const char* fonction, const std::string& parametres, std::string& reponse) {
    DebugStream& trace = DebugStream::acqFlux("Veholink");
    // Cleared before the first check, so a failure to start or to end leaves no bytes of an
    // earlier answer.
    reponse.clear();
    const InfosCalculateur& ecu = InfosCalculateur::Courant();
    if (ecu.getHandleCalculateur() == 0) {
        trace.Format("%s : pas de calculateur\n", fonction);
        return false;
    }
    const int32_t h = DllComDynamique::CalcExecFunc(ecu.getHandleCalculateur(), fonction, parametres.data(),
                                                    static_cast<int>(parametres.size()));
    if (h == 0) {
        trace.Format("%s : fonction non lancee\n", fonction);
        return false;
    }
    T_COM_State etat = 1;
    T_CMStats stats;
    int taille = 0;
    if (!AttendreFinFonction(h, fonction, etat, stats, taille)) return false;
    if (etat == 0 || stats.general != 0 || taille < 0) {
        trace.Format("%s : erreur general=%u com=%u\n", fonction, stats.general, stats.com);
        return false;
    }
    // At most 65536 bytes are fetched, whatever size the driver announces. A size of 0 skips
    // GetResult and counts as a success with an empty answer, which the decoders then refuse.
    reponse.assign(static_cast<size_t>(std::min(taille, 1 << 16)), '\0');
    if (!reponse.empty() && !DllComDynamique::GetResult(h, reponse.data(), static_cast<int>(reponse.size()))) {
        trace.Format("%s : resultat illisible\n", fonction);
        return false;
    }
    return true;
}

// The zero-ended texts of an answer; false when it holds fewer than `nombre`.
bool Textes(const std::string& reponse, size_t nombre, std::vector<std::string>& textes) {
    textes.clear();
    std::string_view reste(reponse);
    // Each text must have its own closing zero: "AB\0\0C" with nombre 3 gives "AB" and "", then
    // fails because "C" is not ended. Bytes after the last wanted text are ignored.
    while (textes.size() < nombre) {
        const size_t fin = reste.find('\0');
        if (fin == std::string_view::npos) return false;
        textes.emplace_back(reste.substr(0, fin));
        reste.remove_prefix(fin + 1);
    }
    return true;
}

// Five little-endian signed 16-bit words; false when the answer is shorter.
bool Mots(const std::string& reponse, S_CodesErreur& codes) {
    if (reponse.size() < 10) return false;
    int32_t mots[5];
    // The bytes pass through uint8_t so that a negative char does not spread its sign into the
    // other half; the cast to int16_t then gives the word its sign: 0xFE 0xFF becomes -2.
    for (int i = 0; i < 5; ++i)
        mots[i] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(reponse[2 * i])) |
                                       static_cast<uint16_t>(static_cast<uint8_t>(reponse[2 * i + 1])) << 8);
    codes = {mots[0], mots[1], mots[2], mots[3], mots[4]};
    return true;
}

// Text that does not start with a number gives 0, so an empty field does not make the identity
// fail.
int32_t Nombre(const std::string& texte) { return static_cast<int32_t>(std::strtol(texte.c_str(), nullptr, 10)); }

// Appends one group: "CODE", "a.bin" and "12" add "$CODE$a.bin$CLE$12". Nothing escapes a "$"
// inside the values.
void AjouterFichier(std::string& parametres, const char* balise, const std::string& fichier, const std::string& cle) {
    parametres += std::string("$") + balise + "$" + fichier + "$CLE$" + cle;
}

} // namespace

bool CmdComInterfaceCalculateurFiat::LireInfos() {
    std::string reponse;
    std::vector<std::string> t;
    // The answer must hold nine texts before m_Infos is touched; on failure the earlier identity
    // stays.
    if (!Executer(m_sFonction, "", reponse) || !Textes(reponse, 9, t)) return false;
    m_Infos = {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]};
    return true;
}

bool CmdComInterfaceCalculateurMMC::LireInfos() {
    std::string reponse;
    std::vector<std::string> t;
    // Fifteen texts: twelve kept as they are, then three converted from decimal.
    if (!Executer("LECTURE_INFOS_MMC", "", reponse) || !Textes(reponse, 15, t)) return false;
    InfosTelechargementMMC& i = m_Infos;
    i.vinOriginal = t[0];
    i.vinCourant = t[1];
    i.refHard = t[2];
    i.partNumber = t[3];
    i.dateReprog = t[4];
    i.versionCalculo = t[5];
    i.codeFournisseur = t[6];
    i.versionDiag = t[7];
    i.versionSoftMaj = t[8];
    i.versionSoftMid = t[9];
    i.versionSoftMin = t[10];
    i.signature = t[11];
    i.softActif = static_cast<int8_t>(Nombre(t[12]));
    i.nbTelechargements = Nombre(t[13]);
    i.nbMaxTelechargements = Nombre(t[14]);
    return true;
}

// Copies the bytes by length, so zeros inside them are kept; a null pointer or a size of 0 or less
// gives an empty buffer.
void ExFncTelechargement::associerParametres(const char* donnees, int taille) {
    m_sParametres.assign(donnees ? donnees : "", donnees && taille > 0 ? static_cast<size_t>(taille) : 0);
}

int ExFncTelechargement::execute() {
    std::string reponse;
    m_Codes = {};
    // Mots runs after a successful Executer, so an answer under 10 bytes also counts as not
    // finished.
    m_bTermine = Executer("TELECHARGEMENT", m_sParametres, reponse) && Mots(reponse, m_Codes);
    // -1 in I0 and I1 marks a download without usable words, which keeps it apart from an ECU
    // answering zeros.
    if (!m_bTermine) m_Codes = {-1, -1, 0, 0, 0};
    return m_bTermine ? 1 : 0;
}

int ExFncTelechargement::GetStatutTelech(S_CodesErreur& codes) const {
    codes = m_Codes;
    // I0 alone decides once the download has finished. Before any run the codes are all 0, yet the
    // result is 1 because m_bTermine is still false.
    return m_bTermine && m_Codes.I0 == 0 ? 0 : 1;
}

void ExFncTelechargementMMC::AjouterFichierSwil1(const std::string& fichier, const std::string& cle) {
    AjouterFichier(m_sParametres, "SWIL1", fichier, cle);
}
void ExFncTelechargementMMC::AjouterFichierSwil2(const std::string& fichier, const std::string& cle) {
    AjouterFichier(m_sParametres, "SWIL2", fichier, cle);
}
void ExFncTelechargementMMC::AjouterFichierCode(const std::string& fichier, const std::string& cle) {
    AjouterFichier(m_sParametres, "CODE", fichier, cle);
}
// Extends the same text as the files, so the order of the calls is the order the driver receives.
void ExFncTelechargementMMC::AjouterDateSignature(const std::string& date, const std::string& signature,
                                                  const std::string& version) {
    m_sParametres += "$DATE$" + date + "$SIGNATURE$" + signature + "$VERSION$" + version;
}

// Leaves m_sParametres as it is: a second run sends the same text, and further Ajouter calls add
// to it.
int ExFncTelechargementMMC::executer() {
    std::string reponse;
    m_Codes = {};
    m_bTermine = Executer("TELECHARGEMENT_MMC", m_sParametres, reponse) && Mots(reponse, m_Codes);
    if (!m_bTermine) m_Codes = {-1, -1, 0, 0, 0};
    return m_bTermine ? 1 : 0;
}

int ExFncTelechargementMMC::GetStatutTelech(S_CodesErreur& codes) const {
    codes = m_Codes;
    return m_bTermine && m_Codes.I0 == 0 ? 0 : 1;
}
