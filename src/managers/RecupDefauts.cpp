/*
 * Reads the faults held by an ECU and turns them into a StatusDoubleListe of CodeDefault objects.
 * CDirecteur_RecupDef picks an automaton for the reading type. Its execute runs a small state
 * machine that reads the codification, lets the automaton's RecupererDefautsDeLaCOM build the
 * list, then filters it. The standard and complete readings ask g_ComDllHandler for the faults one
 * by one, while the global-test and PVN readings decode one LECTDEF frame through
 * DecoderTrameLectDef. The codification must be known first, because it sets the record length and
 * the source of P-code, status and localisation.
 */
#include "managers/RecupDefauts.h"

#include "cards/Answers.h"
#include "cards/CalculoFlaws.h"
#include "cards/CodeDefault.h"
#include "com/ComDllHandler.h"
#include "com/LibelleDefaut.h"
#include "com/Transcodage.h"
#include "managers/COM_Manager_REEL.h"
#include "phrases/phrases.h"
#include "runtime/clock.h"
#include "runtime/debug.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Shared trace channel of this unit. The helpers and the automatons write to it, so a reading can
// be followed in one stream.
DebugStream& Trace() { return DebugStream::acqFlux("RecupDefauts"); }

// Items passed to CalcGetInfo through LireInfo. The first yields a text holding a number, the
// second a little-endian binary identifier, so the two results are parsed differently.
constexpr T_COM_CalcInfo kInfoCodification = 11;
constexpr T_COM_CalcInfo kInfoECUID = 7;
// The most faults an ECU can hold: the fault count of a fault-reading frame is a signed byte.
constexpr int kNbMaxDefauts = 127;
// The accurate type of the lists of the global-test and PVN reads.
constexpr const char* kTypeTrame = " A MODIFIER PAR LA SUITE 4/06/96";
// "No fault" phrase of the PVN answers.
constexpr long kPhraseAucunDefautPVN = 128150;

// True for the three codifications whose records carry a two-byte ECU code, a status byte and a
// localisation byte. Frame decoding, P-code transcoding and status handling all depend on this
// test, so a new codification of that kind must be added here as well as in the switches below.
bool EstCodificationCodeECU(eTypeCodifDef p_eCodif) {
    return p_eCodif == COD_OBD_CODEECU || p_eCodif == COD_QLM_CODEECU || p_eCodif == COD_HABITACLE_CODEECU;
}

// The pair "00" and "Z" is the marker for "no fault" that NouvelAucunDefaut builds. It is an
// ordinary list entry, so code that looks for real faults has to test for it.
bool EstAucunDefaut(const CodeDefault& p_Defaut) {
    return p_Defaut.GetCodeMethode() == "00" && p_Defaut.GetCaracterisation() == "Z";
}

// Starts an information query, waits for it and fetches its result (size + 1 zeroed bytes).
bool LireInfo(int p_hCalculo, T_COM_CalcInfo p_iItem, std::vector<unsigned char>& p_Resultat) {
    // Cleared first, so a query that fails before the fetch leaves no bytes of an earlier result.
    p_Resultat.clear();
    int32_t l_hInfo = g_ComDllHandler.CalcGetInfo(p_hCalculo, p_iItem, nullptr, -1);
    T_CMStats l_Stats;
    int l_iTaille = 0;
    // The size is known only once the query has completed, so the wait must come before the buffer
    // is allocated.
    if (Attendre_Statut_Com(l_hInfo, l_Stats, &l_iTaille) == 0) return false;
    l_iTaille = std::max(l_iTaille, 0);
    // The extra byte keeps the buffer non-empty even for a result of size 0. It is dropped again
    // by the resize below, so callers see the announced size.
    p_Resultat.assign(static_cast<size_t>(l_iTaille) + 1, 0);
    if (g_ComDllHandler.GetResult(l_hInfo, p_Resultat.data(), l_iTaille) == 0) return false;
    p_Resultat.resize(static_cast<size_t>(l_iTaille));
    return true;
}

// A text of at most n characters of a buffer, up to its first zero byte.
std::string Texte(const unsigned char* p_pOctets, size_t n) {
    // The bound is tested before the byte is read, so a fixed-width field without a terminating
    // zero is read no further than n. A field starting with zero gives an empty string.
    size_t l = 0;
    while (l < n && p_pOctets[l] != 0)
        ++l;
    return std::string(reinterpret_cast<const char*>(p_pOctets), l);
}

// Writes the frame in hexadecimal, 16 bytes to a line, the last line holding the remainder.
void TraceTrame(const std::vector<unsigned char>& p_Trame) {
    DebugStream& trace = Trace();
    // Sixteen bytes at three characters make 48, plus the terminating zero: 49 of the 50 places
    // are used at most.
    char l_sLigne[16 * 3 + 2];
    for (size_t i = 0; i < p_Trame.size(); i += 16) {
        size_t l_iPos = 0;
        for (size_t j = i; j < std::min(i + 16, p_Trame.size()); ++j)
            l_iPos +=
                static_cast<size_t>(std::snprintf(l_sLigne + l_iPos, sizeof l_sLigne - l_iPos, "%02X ", p_Trame[j]));
        trace << l_sLigne << "\n";
    }
}

// A fault filled from a frame record, with its P-codes, status and localisation.
CodeDefault* DefautDeLEnregistrement(const EnregistrementLectDef& p_Enr, int p_iIndex, eTypeCodifDef p_eCodif) {
    // The new fault belongs to the caller. p_iIndex is the rank of the record in the frame,
    // starting at 0.
    auto* l_pDefaut = new CodeDefault;
    std::string l_sPCode, l_sUndecored;
    // Status and localisation are set after SetValues, which is given an undefined status. In the
    // other codifications the record has no ECU code, so the P-code stays empty and the status
    // undefined.
    if (EstCodificationCodeECU(p_eCodif)) {
        CAutomateRecupererDefautsDeLaCOM::Transcoder_CodeECU_PCode(p_Enr.m_sCodeECU, l_sPCode, l_sUndecored, p_eCodif);
        l_pDefaut->SetValues(p_Enr.m_sCodeMethode, p_Enr.m_sCaracterisation, l_sPCode, p_iIndex, 0, l_sUndecored, "",
                             E_STATUT_INDEFINI);
        CAutomateRecupererDefautsDeLaCOM::SetStatus(p_Enr.m_iStatut, *l_pDefaut, p_eCodif);
        CAutomateRecupererDefautsDeLaCOM::SetLocalisation(p_Enr.m_iLocalisation, *l_pDefaut, p_eCodif);
    } else {
        l_pDefaut->SetValues(p_Enr.m_sCodeMethode, p_Enr.m_sCaracterisation, "", p_iIndex, 0, "", "",
                             E_STATUT_INDEFINI);
    }
    return l_pDefaut;
}

} // namespace

// Frame layout: a count N, a length K of associated variables, then N records of 3 + K bytes, or 7
// + K with an ECU code. The return value is the announced N, which can exceed the number of
// records stored when the frame is short. A null frame or one under two bytes returns 0.
int DecoderTrameLectDef(const unsigned char* p_pTrame, size_t p_iTaille, eTypeCodifDef p_eCodif,
                        std::vector<EnregistrementLectDef>& p_Enregistrements) {
    p_Enregistrements.clear();
    if (!p_pTrame || p_iTaille < 2) return 0;
    // Both header bytes are signed: 0x05 is 5 faults, while 0xFF is -1 and is returned as it
    // stands with no record decoded.
    const int l_iN = static_cast<int8_t>(p_pTrame[0]);
    const int l_iK = static_cast<int8_t>(p_pTrame[1]);
    if (l_iN <= 0) return l_iN;
    // A negative K would make the record length meaningless once converted to size_t, so decoding
    // stops before that computation.
    if (l_iK < 0) {
        Trace().Format("Trame LECTDEF: %d octets de variables associees, aucun enregistrement lu\n", l_iK);
        return l_iN;
    }
    const bool l_bCodeECU = EstCodificationCodeECU(p_eCodif);
    // With K = 4 a record takes 7 bytes, or 11 with an ECU code. Two plain records then start at
    // offsets 2 and 9 and need a frame of 16 bytes.
    const size_t l_iTailleEnr = static_cast<size_t>(l_iK) + (l_bCodeECU ? 7 : 3);
    size_t l_iPos = 2;
    for (int i = 0; i < l_iN; ++i, l_iPos += l_iTailleEnr) {
        // The unsigned subtraction cannot wrap: the frame has at least two bytes, and l_iPos
        // advances only after a whole record was found to fit. An incomplete last record is left
        // out and the ones before it are kept.
        if (p_iTaille - l_iPos < l_iTailleEnr) {
            Trace().Format("Trame LECTDEF: %d enregistrements annonces, %d dans la trame de %zu octets\n", l_iN, i,
                           p_iTaille);
            break;
        }
        const unsigned char* r = p_pTrame + l_iPos;
        EnregistrementLectDef l_Enr;
        l_Enr.m_sCodeMethode = Texte(r, 2);
        l_Enr.m_sCaracterisation = Texte(r + 2, 1);
        if (l_bCodeECU) {
            // The ECU part follows the variables, so its offset moves with K: with K = 4 it begins
            // at byte 7 of the record. The variables themselves are skipped.
            const unsigned char* e = r + 3 + l_iK;
            char l_sCode[5];
            // Two bytes give four upper-case hexadecimal digits and a zero, which fills l_sCode
            // exactly: 0x01 and 0x2A become "012A".
            std::snprintf(l_sCode, sizeof l_sCode, "%02X%02X", e[0], e[1]);
            l_Enr.m_sCodeECU = l_sCode;
            l_Enr.m_iStatut = e[2];
            l_Enr.m_iLocalisation = e[3];
        }
        p_Enregistrements.push_back(l_Enr);
    }
    return l_iN;
}

// ---------------------------------------------------------------------------------------------

CAutomateRecupererDefautsDeLaCOM::CAutomateRecupererDefautsDeLaCOM(uint8_t p_bSuppressionInconnus)
    : m_bSuppressionInconnus(p_bSuppressionInconnus) {}

// The automaton owns its LibelleDefaut. execute deletes the previous one before making another, so
// the object can run several readings.
CAutomateRecupererDefautsDeLaCOM::~CAutomateRecupererDefautsDeLaCOM() { delete m_pLibelle; }

// Runs one complete reading and hands the answer to the caller. State 1 reads the codification, 2
// reads and filters the faults, 3 builds a failure answer, and other values end the loop. The
// result can be null, when the automaton obtained no frame.
StatusDoubleListe* CAutomateRecupererDefautsDeLaCOM::execute(int p_hCalculo, int p_iIdCalculo,
                                                             const std::string& p_sNomInterne,
                                                             const std::string& p_sFamille,
                                                             const std::string& p_sNomCalculo,
                                                             const std::string& p_sTypeMoteur) {
    Trace() << "CAutomateRecupererDefautsDeLaCOM::execute => Begin\n";
    // The system type, filter and label source are set before the loop because the automatons use
    // them while building the list, not just afterwards.
    m_iTypeSysteme = COM_Manager_REEL::DeterminerTypeLectDef(p_sNomInterne, p_sFamille);
    m_iIdCalculo = p_iIdCalculo;
    m_Filtrage.Initialiser(p_sFamille, p_sNomInterne);
    delete m_pLibelle;
    m_pLibelle = new LibelleDefaut(p_sNomInterne, p_sNomCalculo, p_sTypeMoteur);

    StatusDoubleListe* l_pReponse = nullptr;
    eTypeCodifDef l_eCodif = COD_INDEFINI;
    int l_iEtat = 1;
    while (l_iEtat != 0) {
        switch (l_iEtat) {
        case 1:
            l_iEtat = doTypeDeCodification(p_hCalculo, l_eCodif);
            break;
        case 2:
            l_iEtat = RecupererCodesDefauts(p_hCalculo, p_sFamille, p_sNomCalculo, l_eCodif, l_pReponse);
            break;
        case 3:
            // Any earlier answer is replaced by an empty one with both statuses at misfunction, so
            // an unreadable codification differs from the null returned when no frame came.
            delete l_pReponse;
            l_pReponse = new StatusDoubleListe;
            l_pReponse->status_1 = l_pReponse->status_2 = Status::_MISFUNCTION;
            l_iEtat = 0;
            break;
        default:
            l_iEtat = 0;
            break;
        }
    }
    Trace() << "CAutomateRecupererDefautsDeLaCOM::execute => End\n";
    return l_pReponse;
}

// Parses the codification number from text: leading spaces, an optional sign, then digits up to
// the first other character. Returns false when the query fails. A text without digits is still a
// success, with the number at -1.
bool CAutomateRecupererDefautsDeLaCOM::getCodifDefautName(int p_hCalculo, int& p_iNumero) {
    std::vector<unsigned char> l_Resultat;
    p_iNumero = -1;
    if (!LireInfo(p_hCalculo, kInfoCodification, l_Resultat)) return false;
    std::string l_sTexte = Texte(l_Resultat.data(), l_Resultat.size());
    size_t l_iPos = 0;
    while (l_iPos < l_sTexte.size() && l_sTexte[l_iPos] == ' ')
        ++l_iPos;
    // True for either sign, despite the name. It makes the parser step over the sign, and l_bMoins
    // alone decides whether the value is negated.
    bool l_bNegatif = l_iPos < l_sTexte.size() && (l_sTexte[l_iPos] == '-' || l_sTexte[l_iPos] == '+');
    bool l_bMoins = l_bNegatif && l_sTexte[l_iPos] == '-';
    if (l_bNegatif) ++l_iPos;
    long l_iValeur = 0;
    bool l_bChiffre = false;
    // The bound on the value stops the loop before the number can overflow: a long run of digits
    // is cut after a value of 100000 or more is reached, so the result never passes 999999.
    while (l_iPos < l_sTexte.size() && l_sTexte[l_iPos] >= '0' && l_sTexte[l_iPos] <= '9' && l_iValeur < 100000) {
        l_iValeur = l_iValeur * 10 + (l_sTexte[l_iPos++] - '0');
        l_bChiffre = true;
    }
    p_iNumero = !l_bChiffre ? -1 : static_cast<int>(l_bMoins ? -l_iValeur : l_iValeur);
    Trace().Format("getCodifDefautName: '%s' => %d\n", l_sTexte.c_str(), p_iNumero);
    return true;
}

// Maps the ECU's number to a codification. Numbers without a case, such as 1 or the -1 of an
// unreadable text, give COD_INDEFINI, with which the reading still goes on.
eTypeCodifDef CAutomateRecupererDefautsDeLaCOM::CodificationDuNumero(int p_iNumero) {
    switch (p_iNumero) {
    case 0:
        return COD_OBD;
    case 2:
        return COD_QLM;
    case 3:
        return COD_PASDECODIFICATION;
    case 4:
        return COD_HABITACLE;
    case 5:
        return COD_ADRESSABLE;
    case 10:
        return COD_OBD_CODEECU;
    case 11:
        return COD_HABITACLE_CODEECU;
    case 12:
        return COD_QLM_CODEECU;
    default:
        return COD_INDEFINI;
    }
}

// Returns the next state for execute: 3 when the query failed, 2 otherwise, even if the
// codification is undefined. For example the text " 10" gives 10, hence COD_OBD_CODEECU and state
// 2.
int CAutomateRecupererDefautsDeLaCOM::doTypeDeCodification(int p_hCalculo, eTypeCodifDef& p_eCodif) {
    int l_iNumero = -1;
    if (!getCodifDefautName(p_hCalculo, l_iNumero)) {
        Trace() << "doTypeDeCodification: codification illisible\n";
        return 3;
    }
    p_eCodif = CodificationDuNumero(l_iNumero);
    Trace().Format("doTypeDeCodification: %s\n", getNomTypeCodifDef(p_eCodif).c_str());
    return 2;
}

// Fetches the list through the automaton's own RecupererDefautsDeLaCOM, then cleans it. It returns
// 4, which ends the state machine, in each case, so success or failure must be read from the
// answer and not from the state.
int CAutomateRecupererDefautsDeLaCOM::RecupererCodesDefauts(int p_hCalculo, const std::string& p_sFamille,
                                                            const std::string& p_sNomCalculo, eTypeCodifDef p_eCodif,
                                                            StatusDoubleListe*& p_pReponse) {
    delete p_pReponse;
    p_pReponse = RecupererDefautsDeLaCOM(p_hCalculo, p_sFamille, p_sNomCalculo, p_eCodif);
    // A failure answer carries no list, so it leaves here unfiltered with its statuses intact.
    // This test also protects the access to defauts[0] below.
    if (!p_pReponse || p_pReponse->defauts.GetItemsInContainer() == 0) return 4;
    if (m_iTypeSysteme == 0 || m_iTypeSysteme == 1) FiltrerDefauts(p_pReponse);
    if (m_bSuppressionInconnus == 1) {
        CalculoFlaws& l_Liste = *p_pReponse->defauts[0];
        // Walks from the end because Detach shifts the following entries down: going backwards,
        // the indexes still to visit do not change. Faults marked "ZZ" and "Y" are the ones
        // removed.
        for (int i = l_Liste.GetItemsInContainer() - 1; i >= 0; --i) {
            const CodeDefault* d = l_Liste[i];
            if (d->GetCodeMethode() == "ZZ" && d->GetCaracterisation() == "Y") l_Liste.Detach(i, TShouldDelete::Delete);
        }
    }
    return 4;
}

// Keeps the faults whose P-code the filter returns as applicable. Returns 0 when there is no list
// or the filter fails, and 1 when the list has no fault to check. A failed filter removes nothing.
int CAutomateRecupererDefautsDeLaCOM::FiltrerDefauts(StatusDoubleListe* p_pReponse) {
    if (!p_pReponse || p_pReponse->defauts.GetItemsInContainer() == 0) return 0;
    CalculoFlaws& l_Liste = *p_pReponse->defauts[0];
    std::vector<std::string> l_Codes;
    for (int i = 0; i < l_Liste.GetItemsInContainer(); ++i)
        l_Codes.push_back(l_Liste[i]->GetPcode());
    int l_iRes = 1;
    if (!l_Codes.empty()) {
        std::vector<std::string> l_Applicables, l_Remplacements;
        if (m_iTypeSysteme == 0)
            l_iRes = m_Filtrage.FiltrerDefautSystHote({}, l_Codes, l_Applicables);
        else
            l_iRes = m_Filtrage.FiltrerDefautSystCentralise(l_Codes, l_Applicables, l_Remplacements);
        if (l_iRes != 0) {
            for (int i = 0; i < l_Liste.GetItemsInContainer();) {
                CodeDefault* d = l_Liste[i];
                // Looked up by P-code and not by rank, as the applicable list may be shorter than
                // the original. Faults sharing a P-code match the same entry and so receive the
                // same replacement.
                auto it = std::find(l_Applicables.begin(), l_Applicables.end(), d->GetPcode());
                if (it == l_Applicables.end()) {
                    l_Liste.Detach(i, TShouldDelete::Delete);
                    // The index stays put after a removal, because the next fault has moved into
                    // this place.
                    continue;
                }
                // Replacements are read at the same rank as the applicable codes. A replacement
                // "12X" gives method code "12" and characterisation "X"; one of two characters
                // gives an empty characterisation.
                size_t l_iPos = static_cast<size_t>(it - l_Applicables.begin());
                // A code without replacement keeps its own method code.
                if (m_iTypeSysteme == 1 && l_iPos < l_Remplacements.size() && !l_Remplacements[l_iPos].empty()) {
                    const std::string& r = l_Remplacements[l_iPos];
                    d->SetCodeMethode(r.substr(0, 2));
                    d->SetCaracterisation(r.size() > 2 ? r.substr(2) : std::string());
                }
                ++i;
            }
        } else {
            Trace() << "FiltrerDefauts: filtrage en echec, liste gardee\n";
        }
    }
    // The list leaves with at least one entry: when the filter rejects everything, the "no fault"
    // marker stands in.
    if (l_Liste.GetItemsInContainer() == 0) l_Liste.Add(NouvelAucunDefaut());
    return l_iRes;
}

int CAutomateRecupererDefautsDeLaCOM::LireECUID(int p_hCalculo) {
    std::vector<unsigned char> l_Resultat;
    if (!LireInfo(p_hCalculo, kInfoECUID, l_Resultat)) return 0;
    // The last byte of the result is not part of the value, and at most four bytes are used. The
    // bytes 34 12 00 therefore give 0x1234, and an empty or one-byte result gives 0.
    size_t l_iNb = l_Resultat.empty() ? 0 : std::min<size_t>(l_Resultat.size() - 1, 4);
    uint32_t l_iId = 0;
    for (size_t i = 0; i < l_iNb; ++i)
        l_iId |= static_cast<uint32_t>(l_Resultat[i]) << (8 * i);
    return static_cast<int>(l_iId);
}

// The identifier passed to execute takes precedence, and the ECU is queried only when it is 0. The
// value is stored in the list as well as returned, and 0 means that none was obtained.
int CAutomateRecupererDefautsDeLaCOM::RecupererECUID(int p_hCalculo, CalculoFlaws& p_Liste) {
    int l_iId = m_iIdCalculo != 0 ? m_iIdCalculo : LireECUID(p_hCalculo);
    Trace().Format("RecupererECUID: %d\n", l_iId);
    p_Liste.SetIdCalculateur(l_iId);
    return l_iId;
}

// Picks the transcoding strategy from the codification, sets the ECU code, runs it, then reads
// both texts. For a codification without ECU code the two output strings are left as they came.
void CAutomateRecupererDefautsDeLaCOM::Transcoder_CodeECU_PCode(const std::string& p_sCodeECU, std::string& p_sPCode,
                                                                std::string& p_sUndecoredPCode,
                                                                eTypeCodifDef p_eCodif) {
    Transcodeur_PCode l_Transcodeur;
    switch (p_eCodif) {
    case COD_OBD_CODEECU:
        l_Transcodeur.setStrategie(new TranscodageOBD);
        break;
    case COD_QLM_CODEECU:
        l_Transcodeur.setStrategie(new TranscodageQLM);
        break;
    case COD_HABITACLE_CODEECU:
        l_Transcodeur.setStrategie(new TranscodageHabitacle);
        break;
    default:
        return;
    }
    l_Transcodeur.setCodeECU(p_sCodeECU);
    l_Transcodeur.Transcoder();
    p_sPCode = l_Transcodeur.getPCode();
    p_sUndecoredPCode = l_Transcodeur.getUndecoredPCode();
}

// Translates the raw status byte: 1 is permanent, 2 fugitive, anything else undefined. In
// codifications without that byte the fault's current status is left alone.
void CAutomateRecupererDefautsDeLaCOM::SetStatus(int p_iOctet, CodeDefault& p_Defaut, eTypeCodifDef p_eCodif) {
    if (!EstCodificationCodeECU(p_eCodif)) return;
    p_Defaut.SetStatut(p_iOctet == 1 ? E_STATUT_PERMANENT : p_iOctet == 2 ? E_STATUT_FUGITIF : E_STATUT_INDEFINI);
}

// Same scheme as SetStatus: 1 is local, 2 distant, another value undefined, and nothing changes
// without an ECU code.
void CAutomateRecupererDefautsDeLaCOM::SetLocalisation(int p_iOctet, CodeDefault& p_Defaut, eTypeCodifDef p_eCodif) {
    if (!EstCodificationCodeECU(p_eCodif)) return;
    p_Defaut.SetLocalisation(p_iOctet == 1 ? E_LOC_LOCAL : p_iOctet == 2 ? E_LOC_DISTANT : E_LOC_INDEFINI);
}

// Chooses how the status is extracted for the PVN reading. An undefined codification is handled
// like OBD and QLM, and COD_HABITACLE_CODEECU shares the strategy of COD_HABITACLE instead of the
// ECU one. COD_PASDECODIFICATION has no strategy, so the fault keeps its status.
void CAutomateRecupererDefautsDeLaCOM::Recup_StatutDef(CodeDefault& p_Defaut, eTypeCodifDef p_eCodif, int p_iStatut) {
    ExtracteurStatutDef l_Extracteur;
    switch (p_eCodif) {
    case COD_INDEFINI:
    case COD_OBD:
    case COD_QLM:
        l_Extracteur.setStrategie(new Extraction_OBD_QLM);
        break;
    case COD_HABITACLE:
    case COD_HABITACLE_CODEECU:
        l_Extracteur.setStrategie(new Extraction_Habitacle);
        break;
    case COD_ADRESSABLE:
        l_Extracteur.setStrategie(new Extraction_Adressable);
        break;
    case COD_OBD_CODEECU:
    case COD_QLM_CODEECU:
        l_Extracteur.setStrategie(new Extraction_OBD_QLM_ECU);
        break;
    default:
        return;
    }
    l_Extracteur.ExtraireStatut(p_Defaut, p_iStatut);
}

// Builds the "00" / "Z" marker recognised by EstAucunDefaut. The caller takes ownership, usually
// by adding it to a list.
CodeDefault* CAutomateRecupererDefautsDeLaCOM::NouvelAucunDefaut() {
    auto* l_pDefaut = new CodeDefault;
    l_pDefaut->SetValues("00", "Z", "", 0, 0, "", "", E_STATUT_INDEFINI);
    return l_pDefaut;
}

// Executes LECTDEF and returns its frame in p_Trame, or false with an empty frame. p_iMarge adds
// zero bytes after the result, and p_bTailleAvecMarge decides whether they count in the size
// requested and returned. For 20 bytes, the global test gets a frame of 21 and the PVN reading,
// with a margin of 200, one of 220.
bool CAutomateRecupererDefautsDeLaCOM::LireTrame(int p_hCalculo, int p_iMarge, bool p_bTailleAvecMarge,
                                                 std::vector<unsigned char>& p_Trame) {
    p_Trame.clear();
    int32_t l_hExec = g_ComDllHandler.CalcExecFunc(p_hCalculo, "LECTDEF", nullptr, 0);
    T_CMStats l_Stats;
    int l_iTaille = 0;
    // An empty result counts as a failure too, so a frame that reaches the decoder comes from at
    // least one byte announced by the ECU.
    if (Attendre_Statut_Com(l_hExec, l_Stats, &l_iTaille) == 0 || l_iTaille <= 0) {
        Trace() << "LECTDEF: pas de trame\n";
        return false;
    }
    const size_t l_iTotal = static_cast<size_t>(l_iTaille) + static_cast<size_t>(p_iMarge);
    p_Trame.assign(l_iTotal, 0);
    const int l_iDemande = p_bTailleAvecMarge ? static_cast<int>(l_iTotal) : l_iTaille;
    if (g_ComDllHandler.GetResult(l_hExec, p_Trame.data(), l_iDemande) == 0) {
        Trace() << "LECTDEF: resultat illisible\n";
        p_Trame.clear();
        return false;
    }
    // The global-test frame is the result itself and its terminating zero; the PVN frame the
    // whole buffer.
    if (!p_bTailleAvecMarge) p_Trame.resize(static_cast<size_t>(l_iTaille) + 1);
    TraceTrame(p_Trame);
    return true;
}

// ---------------------------------------------------------------------------------------------

StatusDoubleListe* CAutomate_Standard::RecupererDefautsDeLaCOM(int p_hCalculo, const std::string& p_sFamille,
                                                               const std::string& p_sNomCalculo,
                                                               eTypeCodifDef p_eCodif) {
    auto l_pReponse = std::make_unique<StatusDoubleListe>();
    // Gives up the answer with both statuses at misfunction. The list is attached at the very end,
    // so a failure part-way returns no partial list: the unique_ptr destroys it.
    auto echec = [&l_pReponse]() {
        l_pReponse->status_1 = l_pReponse->status_2 = Status::_MISFUNCTION;
        return l_pReponse.release();
    };
    g_ComDllHandler.Initialise();
    int l_iNb = 0;
    if (!g_ComDllHandler.Donne_Nb_Defauts(&l_iNb)) return echec();
    // A count no ECU can hold is not a count: the read has failed.
    if (l_iNb < 0 || l_iNb > kNbMaxDefauts) {
        Trace().Format("CAutomate_Standard: nombre de defauts %d hors limites\n", l_iNb);
        return echec();
    }
    auto l_pListe = std::make_unique<CalculoFlaws>();
    l_pListe->Familly = p_sFamille;
    l_pListe->AccurateType = p_sNomCalculo;
    l_pListe->SetTypeCodification(p_eCodif);
    // Obtained before the loop because getLibelle needs it for each fault. A zero value is judged
    // after the loop and then fails the whole reading.
    int l_iId = RecupererECUID(p_hCalculo, *l_pListe);
    for (int i = 0; i < l_iNb; ++i) {
        uint64_t l_iT0 = rt::NowMs();
        // This flag is stored in the fault by SetValues and is what CAutomate_Complete::fillVA
        // tests before asking for variables.
        int l_bVA = g_ComDllHandler.Defaut_Possede_VA(i) ? 1 : 0;
        char l_Defaut[5] = {};
        // One byte more than requested, zeroed, keeps the text terminated. The first two
        // characters are the method code and the third the characterisation.
        if (!g_ComDllHandler.Donne_Defaut(l_Defaut, i, 4)) return echec();
        std::string l_sPCode, l_sUndecored;
        uint8_t l_iStatut = 0, l_iLocalisation = 0;
        if (EstCodificationCodeECU(p_eCodif)) {
            char l_Code[6] = {};
            char l_Statut[3] = {};
            char l_Loc[3] = {};
            if (!g_ComDllHandler.Donne_CodeDefaut(l_Code, i, 5) ||
                !g_ComDllHandler.Donne_StatutDefaut(l_Statut, i, 2) ||
                !g_ComDllHandler.Donne_LocalisationDefaut(l_Loc, i, 2))
                return echec();
            // Taken as a raw byte value, not as a digit character: SetStatus and SetLocalisation
            // compare it with 1 and 2.
            l_iStatut = static_cast<uint8_t>(l_Statut[0]);
            l_iLocalisation = static_cast<uint8_t>(l_Loc[0]);
            Transcoder_CodeECU_PCode(Texte(reinterpret_cast<unsigned char*>(l_Code), 5), l_sPCode, l_sUndecored,
                                     p_eCodif);
        }
        auto* l_pDefaut = new CodeDefault;
        const auto* o = reinterpret_cast<const unsigned char*>(l_Defaut);
        l_pDefaut->SetValues(Texte(o, 2), Texte(o + 2, 1), l_sPCode, i, l_bVA, l_sUndecored, "", E_STATUT_INDEFINI);
        l_pListe->Add(l_pDefaut);
        // These steps need the fault's index and codes, so they come after SetValues. fillVA and
        // getLibelle are the points where the complete reading adds its variables and labels.
        fillVA(*l_pDefaut);
        SetStatus(l_iStatut, *l_pDefaut, p_eCodif);
        SetLocalisation(l_iLocalisation, *l_pDefaut, p_eCodif);
        getLibelle(p_eCodif, *l_pDefaut, l_iId);
        l_pDefaut->SetTempsExecution(static_cast<int>(rt::NowMs() - l_iT0));
    }
    if (l_iId == 0) {
        Trace() << "CAutomate_Standard: identifiant calculateur nul\n";
        return echec();
    }
    l_pListe->SetIdCalculateur(l_iId);
    l_pReponse->defauts.Add(l_pListe.release());
    return l_pReponse.release();
}

void CAutomate_Complete::fillVA(CodeDefault& p_Defaut) {
    if (p_Defaut.IsVariablesAssociees() == 0) return;
    int l_iNb = 0;
    if (!g_ComDllHandler.Donne_Nb_VA(&l_iNb, p_Defaut.GetIndex())) return;
    // A count no ECU can announce is a failed read: no variables.
    if (l_iNb < 0 || l_iNb > ComDllHandler::kNbMaxVariablesAnnoncees) {
        Trace().Format("CAutomate_Complete: nombre de variables associees %d hors limites\n", l_iNb);
        return;
    }
    // The fault keeps its first variables: once it is full, nothing more is asked.
    for (int k = 0; k < l_iNb && p_Defaut.GetVariablesAssociees().GetItemsInContainer() < Def::MAX_VARIABLES_ASSOCIEES;
         ++k) {
        // 256 characters are requested for each text, so the zeroed 257th keeps it terminated. A
        // variable that cannot be read is skipped without using one of the fault's places, and the
        // next one is tried.
        char l_Valeur[257] = {}, l_Libelle[257] = {}, l_Unite[257] = {};
        if (!g_ComDllHandler.Donne_VA(l_Valeur, l_Libelle, l_Unite, p_Defaut.GetIndex(), k, 256)) continue;
        p_Defaut.AddVA(l_Libelle, l_Valeur, l_Unite);
    }
}

void CAutomate_Complete::getLibelle(eTypeCodifDef p_eCodif, CodeDefault& p_Defaut, int p_iIdCalculo) {
    if (m_pLibelle) m_pLibelle->getLibelle(p_eCodif, p_Defaut, p_iIdCalculo);
}

// ---------------------------------------------------------------------------------------------

StatusDoubleListe* CAutomate_TG::RecupererDefautsDeLaCOM(int p_hCalculo, const std::string& p_sFamille,
                                                         const std::string& p_sNomCalculo, eTypeCodifDef p_eCodif) {
    Trace().Format("CAutomate_TG: %s / %s\n", p_sFamille.c_str(), p_sNomCalculo.c_str());
    std::vector<unsigned char> l_Trame;
    // Without a frame the answer is null, unlike the standard reading, which returns a misfunction
    // answer.
    if (!LireTrame(p_hCalculo, 1, false, l_Trame)) return nullptr;
    StatusDoubleListe* l_pReponse = InterpretationDatasTrame(p_eCodif, p_sFamille, l_Trame);
    // A fault found is named by the ECU's identifier, by which the global test's screen looks its
    // label up as the complete reading does; an identifier the ECU does not give stays 0.
    CalculoFlaws& l_Liste = *l_pReponse->defauts[0];
    if (l_Liste.GetItemsInContainer() > 0 && !EstAucunDefaut(*l_Liste[0])) RecupererECUID(p_hCalculo, l_Liste);
    return l_pReponse;
}

// Walks the records in frame order and stops at the first relevant fault, so the list holds
// exactly one entry: that fault, or the "no fault" marker when none qualifies.
StatusDoubleListe* CAutomate_TG::InterpretationDatasTrame(eTypeCodifDef p_eCodif, const std::string& p_sFamille,
                                                          const std::vector<unsigned char>& p_Trame) {
    auto* l_pReponse = new StatusDoubleListe;
    auto* l_pListe = new CalculoFlaws;
    l_pListe->Familly = p_sFamille;
    l_pListe->AccurateType = kTypeTrame;
    l_pListe->SetTypeCodification(p_eCodif);
    std::vector<EnregistrementLectDef> l_Enr;
    DecoderTrameLectDef(p_Trame.data(), p_Trame.size(), p_eCodif, l_Enr);
    CodeDefault* l_pRetenu = nullptr;
    for (size_t i = 0; i < l_Enr.size() && !l_pRetenu; ++i) {
        std::unique_ptr<CodeDefault> l_pDefaut(DefautDeLEnregistrement(l_Enr[i], static_cast<int>(i), p_eCodif));
        bool l_bPertinent;
        if (m_iTypeSysteme == 0 || m_iTypeSysteme == 1) {
            // The filter gets a single P-code, and a non-empty applicable list means the fault
            // counts. For system type 0 it is consulted only if the fault is not listed
            // (IsNonRepertorie is 1); otherwise the list stays empty and the fault is passed over.
            std::vector<std::string> l_Codes{l_pDefaut->GetPcode()}, l_Applicables, l_Remplacements;
            if (m_iTypeSysteme == 1)
                m_Filtrage.FiltrerDefautSystCentralise(l_Codes, l_Applicables, l_Remplacements);
            else if (l_pDefaut->IsNonRepertorie() == 1)
                m_Filtrage.FiltrerDefautSystHote({}, l_Codes, l_Applicables);
            l_bPertinent = !l_Applicables.empty();
        } else {
            // For other system types a "ZZ" fault is relevant only when IsNonRepertorie is
            // non-zero. Any other method code is accepted directly.
            l_bPertinent = l_pDefaut->GetCodeMethode() != "ZZ" || l_pDefaut->IsNonRepertorie() != 0;
        }
        // release passes the kept fault on to the list. A rejected one is destroyed by its
        // unique_ptr at the end of the turn.
        if (l_bPertinent) l_pRetenu = l_pDefaut.release();
    }
    l_pListe->Add(l_pRetenu ? l_pRetenu : NouvelAucunDefaut());
    l_pReponse->defauts.Add(l_pListe);
    return l_pReponse;
}

// ---------------------------------------------------------------------------------------------

StatusDoubleListe* CAutomate_PVN::RecupererDefautsDeLaCOM(int p_hCalculo, const std::string& p_sFamille,
                                                          const std::string& p_sNomCalculo, eTypeCodifDef p_eCodif) {
    Trace().Format("CAutomate_PVN: %s / %s\n", p_sFamille.c_str(), p_sNomCalculo.c_str());
    std::vector<unsigned char> l_Trame;
    if (!LireTrame(p_hCalculo, 200, true, l_Trame)) return nullptr;
    return InterpretationDatasTrame(p_eCodif, p_sFamille, l_Trame, p_hCalculo);
}

// Builds the PVN "no fault" entry with a fugitive status. The label is requested first, and the
// fixed phrase is set afterwards if the fault still has the marker codes, so the phrase prevails
// in that case.
CodeDefault* CAutomate_PVN::AucunDefautPVN(eTypeCodifDef p_eCodif, int p_iIdCalculo) {
    CodeDefault* l_pDefaut = NouvelAucunDefaut();
    l_pDefaut->SetStatut(E_STATUT_FUGITIF);
    if (m_pLibelle) m_pLibelle->getLibelle(p_eCodif, *l_pDefaut, p_iIdCalculo);
    if (EstAucunDefaut(*l_pDefaut)) {
        CSentenceExpander l_Phrase;
        l_Phrase.setTextFormat(2);
        l_Phrase.concatCodeAndSymbol(kPhraseAucunDefautPVN, '.', "THESAU");
        l_pDefaut->SetLibelle(l_Phrase.getRawData());
    }
    return l_pDefaut;
}

StatusDoubleListe* CAutomate_PVN::InterpretationDatasTrame(eTypeCodifDef p_eCodif, const std::string& p_sFamille,
                                                           const std::vector<unsigned char>& p_Trame, int p_hCalculo) {
    auto l_pReponse = std::make_unique<StatusDoubleListe>();
    auto l_pListe = std::make_unique<CalculoFlaws>();
    l_pListe->Familly = p_sFamille;
    l_pListe->AccurateType = kTypeTrame;
    l_pListe->SetTypeCodification(p_eCodif);
    // The identifier is sought only if isGPC returns 1, and there a zero makes the reading fail.
    // In other cases no query is made and the list's own identifier is used as it is.
    if (m_pLibelle && m_pLibelle->isGPC() == 1 && RecupererECUID(p_hCalculo, *l_pListe) == 0) {
        Trace() << "CAutomate_PVN: identifiant calculateur nul\n";
        l_pReponse->status_1 = l_pReponse->status_2 = Status::_MISFUNCTION;
        return l_pReponse.release();
    }
    const int l_iId = l_pListe->GetIdCalculateur();
    std::vector<EnregistrementLectDef> l_Enr;
    const int l_iN = DecoderTrameLectDef(p_Trame.data(), p_Trame.size(), p_eCodif, l_Enr);
    const bool l_bCodeECU = EstCodificationCodeECU(p_eCodif);
    for (size_t i = 0; i < l_Enr.size(); ++i) {
        std::unique_ptr<CodeDefault> l_pDefaut(DefautDeLEnregistrement(l_Enr[i], static_cast<int>(i), p_eCodif));
        if (m_pLibelle) m_pLibelle->getLibelle(p_eCodif, *l_pDefaut, l_iId);
        // With an ECU code, the status already set from the frame is passed to the extraction;
        // otherwise 0 is. The label comes before this because the test below relies on the label
        // type.
        Recup_StatutDef(*l_pDefaut, p_eCodif, l_bCodeECU ? l_pDefaut->Getstatut() : 0);
        // A fault is kept if its status is permanent and it is also identifiable: a method code
        // other than "ZZ", a non-listed fault, an absolute label, or system type 1.
        bool l_bGarde = l_pDefaut->Getstatut() == E_STATUT_PERMANENT &&
                        (l_pDefaut->GetCodeMethode() != "ZZ" || l_pDefaut->IsNonRepertorie() != 0 ||
                         l_pDefaut->GetTypeLibelle() == LIBELLE_DEF_ABSOLU || m_iTypeSysteme == 1);
        if (!l_bGarde) continue;
        if (EstAucunDefaut(*l_pDefaut)) {
            CSentenceExpander l_Phrase;
            l_Phrase.setTextFormat(2);
            l_Phrase.concatCodeAndSymbol(kPhraseAucunDefautPVN, '.', "THESAU");
            l_pDefaut->SetLibelle(l_Phrase.getRawData());
            // Set after the test above, which requires a permanent status: changing it earlier
            // would drop the "no fault" entry from the list.
            l_pDefaut->SetStatut(E_STATUT_FUGITIF);
        }
        l_pListe->Add(l_pDefaut.release());
    }
    // Covers a frame announcing no fault as well as one whose faults were all rejected, so a
    // successful PVN answer has at least one entry.
    if (l_iN == 0 || l_pListe->GetItemsInContainer() == 0) l_pListe->Add(AucunDefautPVN(p_eCodif, l_iId));
    l_pReponse->defauts.Add(l_pListe.release());
    return l_pReponse.release();
}

// ---------------------------------------------------------------------------------------------

CDirecteur_RecupDef::CDirecteur_RecupDef(int p_iTypeLecture) {
    // Type 0 is treated as the standard reading. An unknown type is traced and creates no
    // automaton.
    switch (p_iTypeLecture) {
    case 0:
    case LECT_DEF_STANDARD:
        Trace() << "CDirecteur_RecupDef: LECT_DEF_STANDARD\n";
        m_pAutomate = new CAutomate_Standard;
        break;
    case LECT_DEF_COMPLETE:
        Trace() << "CDirecteur_RecupDef: LECT_DEF_COMPLETE\n";
        m_pAutomate = new CAutomate_Complete;
        break;
    case LECT_DEF_TG:
        Trace() << "CDirecteur_RecupDef: LECT_DEF_TG\n";
        m_pAutomate = new CAutomate_TG;
        break;
    case LECT_DEF_PVN:
        Trace() << "CDirecteur_RecupDef: LECT_DEF_PVN\n";
        m_pAutomate = new CAutomate_PVN;
        break;
    default:
        Trace().Format("CDirecteur_RecupDef: type de lecture %d inconnu\n", p_iTypeLecture);
        break;
    }
}
