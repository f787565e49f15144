// The intermediate report of a preparation interrupted for a road test, its resumption, and the
// summary blocks that the manager writes from its own state.
#include "base/DebugPrintf.h"
#include "base/ListString.h"
#include "files/xpath.h"
#include "phrases/phrases.h"
#include "pvn/CGestionPVN.h"
#include "pvn/CTracePVN.h"
#include "pvn/TagsCRPVN.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/paths.h"
#include "tree/Contexte.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Trace stream shared by the functions below. Where tracing needs extra text built, the code tests
// DebugStream::IsActive first.
DebugStream& Flux() { return DebugStream::acqFlux("cgestpvn"); }

void Trace(const char* p_pOperation) { Flux() << "CGestionPVN::" << p_pOperation << "\n"; }

// Size in characters of the buffer that LireInfoPVN reads into, and the bound put on the date text
// in IsTempCRPVNExist. One place is kept for the ending zero, so a text has at most 1023
// characters.
constexpr size_t kTailleInfo = 1024;

std::string Decimal(long p_lValue) { return std::to_string(p_lValue); }

// Writes six decimals, so 12.5 becomes "12.500000"; repriseTrace turns such text back into a
// number with strtof. The largest float takes 39 digits, the point and six decimals, so 64
// characters hold any value.
std::string Flottant(float p_fValue) {
    char l_sTexte[64];
    std::snprintf(l_sTexte, sizeof l_sTexte, "%f", static_cast<double>(p_fValue));
    return l_sTexte;
}

// substr throws when the start lies past the end of the text. The test gives an empty piece
// instead, so a short or absent date or hour read from a report cannot throw in repriseTrace.
std::string Piece(const std::string& p_sText, size_t p_iFrom, size_t p_iCount) {
    return p_iFrom < p_sText.size() ? p_sText.substr(p_iFrom, p_iCount) : std::string();
}

// Days since 1 March of year 0 of the proleptic Gregorian calendar (any fixed origin serves).
long NumeroJour(int p_iAnnee, int p_iMois, int p_iJour) {
    // The year is made to begin in March, so January and February belong to the year before and
    // the leap day comes last.
    const int y = p_iAnnee - (p_iMois <= 2 ? 1 : 0);
    // Division rounded down for negative years too, so that yoe below stays between 0 and 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Month counted from March: March gives 0, January 10, February 11.
    const int mp = (p_iMois + 9) % 12;
    // The fraction gives the days before the month. For 1 May, mp is 2, (153 * 2 + 2) / 5 is 61,
    // the 31 days of March and 30 of April, and doy is 61.
    const int doy = (153 * mp + 2) / 5 + p_iJour - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 Gregorian years have 146097 days. From 28/02/2024 (doe 8764) to 01/03/2024 (doe 8766),
    // both in era 5, the difference is 2, as 29 February lies between.
    return static_cast<long>(era) * 146097 + doe;
}

} // namespace

// Checks the form of the text first, then subtracts two day numbers. A date after today gives a
// negative age, and p_lJours is left untouched when the result is false.
bool AgeEnJours(const std::string& p_sDate, long& p_lJours) {
    // The length is tested first, so the fixed positions read here and below exist.
    if (p_sDate.size() != 10 || p_sDate[2] != '/' || p_sDate[5] != '/') return false;
    // atoi would accept blanks and signs; once these eight places are known to be digits, the
    // three numbers below are read whole.
    for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
        if (p_sDate[i] < '0' || p_sDate[i] > '9') return false;
    const int l_iJour = std::atoi(p_sDate.substr(0, 2).c_str());
    const int l_iMois = std::atoi(p_sDate.substr(3, 2).c_str());
    const int l_iAnnee = std::atoi(p_sDate.substr(6, 4).c_str());
    if (l_iJour < 1 || l_iJour > 31 || l_iMois < 1 || l_iMois > 12) return false;
    const std::time_t l_Maintenant = rt::WallTime();
    const std::tm* l_pAujourdhui = std::localtime(&l_Maintenant);
    if (!l_pAujourdhui) return false;
    // Both sides are calendar days, so neither the time of day nor a clock change counts. tm_year
    // starts at 1900 and tm_mon at 0, hence the two corrections.
    p_lJours = NumeroJour(l_pAujourdhui->tm_year + 1900, l_pAujourdhui->tm_mon + 1, l_pAujourdhui->tm_mday) -
               NumeroJour(l_iAnnee, l_iMois, l_iJour);
    return true;
}

// BuildPathFileCR works from the members, so the mode and the VIN are lent to it for one call and
// the result is taken from m_sFileCR. The three members are then put back, so asking for the name
// does not disturb the report in progress.
std::string CGestionPVN::getTempCRPVNFileName(const std::string& p_sVIN) {
    Trace("getTempCRPVNFileName");
    const int l_iMode = m_iModePVN;
    const std::string l_sVIN = m_sVIN;
    const std::string l_sFileCR = m_sFileCR;
    m_iModePVN = PVN_INTERMEDIAIRE;
    m_sVIN = p_sVIN;
    BuildPathFileCR();
    std::string l_sPath = m_sFileCR;
    m_iModePVN = l_iMode;
    m_sVIN = l_sVIN;
    m_sFileCR = l_sFileCR;
    return l_sPath;
}

// Tells whether a report can be offered for resumption, and deletes a stale one on the way, so the
// call is not a pure query.
int CGestionPVN::IsTempCRPVNExist(const std::string& p_sVIN) {
    Trace("IsTempCRPVNExist");
    const std::string l_sPath = getTempCRPVNFileName(p_sVIN);
    Flux() << "p_strVIN = " << p_sVIN << "\n";
    // The one file of the VIN, never a pattern.
    _CGATHA32_clearFiles();
    _CGATHA32_find(l_sPath);
    if (_CGATHA32_getNbFiles() != 1) return 0;
    std::string l_sDate = _CGATHA32_XPathGetString(l_sPath, "/CR_PVN/IDENTIFICATION/Date/text()");
    // A text this long is not a ten-character date either way; cutting it only bounds it, and it
    // still ends in the unreadable case below.
    if (l_sDate.size() >= kTailleInfo) l_sDate.resize(kTailleInfo - 1);
    long l_lAge = 0;
    // Only a report whose date reads and is past the 30 days is stale. One whose date cannot be
    // read (missing, damaged, cut short) is not known to be stale: it is offered for resumption,
    // which takes it in or keeps it and tells.
    if (!AgeEnJours(l_sDate, l_lAge)) {
        Flux() << "CGestionPVN::IsTempCRPVNExist: date unreadable, report kept: " << l_sPath << "\n";
        return 1;
    }
    // A report of exactly 30 days is kept and one of 31 is deleted. A date in the future gives a
    // negative age and is kept.
    if (l_lAge > 30) {
        rt::RemoveFile(l_sPath);
        return 0;
    }
    return 1;
}

// Adds the manager's own state to the open report, then finishes it under the intermediate mode.
// repriseTrace reads these elements back by the same tags, so a value added here needs its reading
// there. The battery and miscellaneous blocks are nested in TAG_INFOS_PVN, so their ends must come
// before its own.
void CGestionPVN::finishTraceTempCR(Contexte* p_pContextes) {
    Trace("finishTraceTempCR");
    const int l_iMode = m_iModePVN;
    const std::string l_sFileCR = m_sFileCR;
    m_pTracePVN->start(TAG_INFOS_PVN);
    m_pTracePVN->start(TAG_BATTERIE);
    m_pTracePVN->store(TAG_HYDROMETRIE, Decimal(m_stBatterie.iHydrometrie));
    m_pTracePVN->store(TAG_ETAT_CHARGE, Decimal(m_stBatterie.iEtatCharge));
    m_pTracePVN->store(TAG_TENSION, Flottant(m_stBatterie.fTension));
    m_pTracePVN->store(TAG_ECB_B_RSLT, Decimal(m_stBatterie.iBRslt));
    m_pTracePVN->store(TAG_ECB_T_CODE, m_stBatterie.sCodeMesure);
    m_pTracePVN->end(TAG_BATTERIE);
    m_pTracePVN->start(TAG_DIVERS);
    // Project vehicles have neither age nor OPR number, so the two elements are left out. On
    // resumption an absent element reads as empty text, which gives age 0 and an empty number.
    if (!IsVehiculeProjetPVN(m_sVehicleInternalName)) {
        Flux() << "CGestionPVN::finishTraceTempCR: age " << m_lAgeVehicule << ", OPR " << m_sNumeroOPR << "\n";
        m_pTracePVN->store(TAG_AGE_VEHICULE, Decimal(m_lAgeVehicule));
        m_pTracePVN->store(TAG_NUMERO_OPR, m_sNumeroOPR);
    }
    m_pTracePVN->store(TAG_MODERNISATION, Decimal(m_iModernisation));
    m_pTracePVN->store(TAG_CODE_PAGE, Decimal(getCodePage()));
    m_pTracePVN->end(TAG_DIVERS);
    m_pTracePVN->end(TAG_INFOS_PVN);
    // The mode is changed only once the state is written, and must be set before finishTrace so
    // that the report is finished as an intermediate one. The mode and file name of the
    // interrupted preparation come back at the end.
    m_iModePVN = PVN_INTERMEDIAIRE;
    finishTrace();
    UpdateContexteReprise(p_pContextes, 1);
    m_iModePVN = l_iMode;
    m_sFileCR = l_sFileCR;
}

// The buffer starts zeroed because CTracePVN::getInfosPVN leaves it untouched when the library
// entry is not bound; the result is then an empty string. The last character is forced to zero so
// the conversion to a string stops inside the buffer.
std::string CGestionPVN::LireInfoPVN(int p_iId) {
    char l_sBuffer[kTailleInfo] = {};
    m_pTracePVN->getInfosPVN(p_iId, l_sBuffer);
    l_sBuffer[kTailleInfo - 1] = '\0';
    return l_sBuffer;
}

// Ends the wait after a road test, whether the preparer resumes or not. With m_bReprisePVN set,
// the stored report is restored and the members are refilled from it; otherwise it is only
// deleted. In both cases the context loses its resumption descriptor.
void CGestionPVN::repriseTrace(const std::string& p_sVIN, Contexte* p_pContextes) {
    Trace("repriseTrace");
    // Taken before the members are refilled, since the same path serves for the restoring, the
    // message and the deletion.
    const std::string l_sPath = getTempCRPVNFileName(p_sVIN);
    bool l_bGarder = false;
    if (m_bReprisePVN) {
        // The stored report is removed only once it is in the report in progress: one that
        // could not be read stays, and the technician is told.
        l_bGarder = m_iModePVN == PVN_AUCUN || !m_pTracePVN->restoreTrace(l_sPath);
        if (l_bGarder) {
            Flux() << "CGestionPVN::repriseTrace: intermediate report not restored: " << l_sPath << "\n";
            MessageBoxA(nullptr,
                        ("Le rapport intermédiaire n'a pas pu être repris ; il est conservé : " + l_sPath).c_str(),
                        "Erreur", MB_OK);
        }
        m_stBatterie.iHydrometrie = std::atoi(LireInfoPVN(TAG_HYDROMETRIE).c_str());
        m_stBatterie.iEtatCharge = std::atoi(LireInfoPVN(TAG_ETAT_CHARGE).c_str());
        m_stBatterie.fTension = std::strtof(LireInfoPVN(TAG_TENSION).c_str(), nullptr);
        m_stBatterie.iBRslt = std::atoi(LireInfoPVN(TAG_ECB_B_RSLT).c_str());
        m_stBatterie.sCodeMesure = LireInfoPVN(TAG_ECB_T_CODE);
        m_lAgeVehicule = std::atoi(LireInfoPVN(TAG_AGE_VEHICULE).c_str());
        m_sNumeroOPR = LireInfoPVN(TAG_NUMERO_OPR);
        m_iModernisation = std::atoi(LireInfoPVN(TAG_MODERNISATION).c_str());
        LireInfoPVN(TAG_CODE_PAGE);
        m_sNomPreparateur = LireInfoPVN(TAG_NOMPREPARATEUR);
        m_sPrenomPreparateur = LireInfoPVN(TAG_PRENOMPREPARATEUR);
        m_sVehicule = LireInfoPVN(TAG_VEHICULE);
        m_sVIN = LireInfoPVN(TAG_CODEVIN);
        const std::string l_sHeure = LireInfoPVN(TAG_HEURE);
        const std::string l_sDate = LireInfoPVN(TAG_DATE);
        m_sVersion = LireInfoPVN(TAG_VERSIONCD);
        if (DebugStream::IsActive()) {
            char l_sLigne[256];
            OutputDebugStringA("Batterie restauree\n");
            std::snprintf(l_sLigne, sizeof l_sLigne, "iHydrometrie = %d\niEtatCharge = %d\nfTension = %f\n",
                          m_stBatterie.iHydrometrie, m_stBatterie.iEtatCharge,
                          static_cast<double>(m_stBatterie.fTension));
            OutputDebugStringA(l_sLigne);
            std::snprintf(l_sLigne, sizeof l_sLigne, "iBRslt = %d\n", m_stBatterie.iBRslt);
            OutputDebugStringA(l_sLigne);
            OutputDebugStringA(("sCodeMesure = " + m_stBatterie.sCodeMesure + "\n").c_str());
            OutputDebugStringA("****************************************\n");
        }
        // The separators are dropped: "14:35" becomes "1435".
        m_sHeure = Piece(l_sHeure, 0, 2) + Piece(l_sHeure, 3, 2);
        // The date is turned from day first to year first: "25/03/2024" becomes "20240325". It is
        // cut from the local copy, as the member takes the new form.
        m_sDate = Piece(l_sDate, 6, 4) + Piece(l_sDate, 3, 2) + Piece(l_sDate, 0, 2);
    }
    UpdateContexteReprise(p_pContextes, 0);
    // l_bGarder is still false when no resumption was asked, so a declined report is deleted here
    // too.
    if (!l_bGarder) rt::RemoveFile(l_sPath);
}

// Does nothing without the road test option or without a context. Otherwise the option descriptor
// is put in the list, with "reprise_pvn" beside it only while an intermediate report waits:
// finishTraceTempCR passes 1 and repriseTrace passes 0.
void CGestionPVN::UpdateContexteReprise(Contexte* p_pContextes, int p_bReprise) {
    Trace("UpdateContexteReprise");
    if (!IsTestRoutierActive() || !p_pContextes) return;
    ListString l_Liste;
    l_Liste.Add(std::string("opt_test_routier_pvn"));
    // The pop must come before the push; the other way round it would take away the list just
    // pushed.
    p_pContextes->PopReprisePvnDescrs();
    if (p_bReprise) l_Liste.Add(std::string("reprise_pvn"));
    p_pContextes->PushReprisePvnDescrs(l_Liste);
}

// Any value other than 0 in m_iModernisation gives NOK and a phrase reference. For 0 the phrase is
// still stored, empty, so the block has the same two elements in both cases.
void CGestionPVN::setCRCampagneModernisation() {
    Trace("setCRCampagneModernisation");
    m_pTracePVN->start(TAG_CAMPAGNE_MODERNISATION);
    if (m_iModernisation != 0) {
        m_pTracePVN->store(TAG_CM_PHRASE, "@P139262-THESAU");
        m_pTracePVN->store(TAG_CM_SYNTHESE, "NOK");
    } else {
        m_pTracePVN->store(TAG_CM_PHRASE, "");
        m_pTracePVN->store(TAG_CM_SYNTHESE, "OK");
    }
    m_pTracePVN->end(TAG_CAMPAGNE_MODERNISATION);
}

// Rates the vehicle age in three bands with inclusive upper bounds: 180 days is OK, 181 and 365
// are NOK with the first phrase, and 366 is NOK with the second.
void CGestionPVN::setCRPVNComplete() {
    Trace("setCRPVNComplete");
    m_pTracePVN->start(TAG_PVN_COMPLETE);
    // Tested before the age, because these vehicles have none: an age left at 0 would otherwise be
    // rated OK.
    if (IsVehiculeProjetPVN(m_sVehicleInternalName)) {
        m_pTracePVN->store(TAG_PC_PHRASE, "");
        m_pTracePVN->store(TAG_PC_SYNTHESE, "");
    } else if (m_lAgeVehicule <= 180) {
        m_pTracePVN->store(TAG_PC_PHRASE, "");
        m_pTracePVN->store(TAG_PC_SYNTHESE, "OK");
    } else if (m_lAgeVehicule <= 365) {
        m_pTracePVN->store(TAG_PC_PHRASE, "@P135911-THESAU");
        m_pTracePVN->store(TAG_PC_SYNTHESE, "NOK");
    } else {
        m_pTracePVN->store(TAG_PC_PHRASE, "@P135912-THESAU");
        m_pTracePVN->store(TAG_PC_SYNTHESE, "NOK");
    }
    m_pTracePVN->end(TAG_PVN_COMPLETE);
}

// Rates the battery from one of two sources. State 1 means no tester result, so the rating comes
// from the hydrometer reading or, when that is 4, from the voltage; in the other states it follows
// iEtatCharge itself. The tester's code and result are blanked in the first case and written in
// the second.
void CGestionPVN::setCREtatChargeBatterie() {
    Trace("setCREtatChargeBatterie");
    const stBatterie& b = m_stBatterie;
    m_pTracePVN->start(TAG_ETAT_CHARGE_BATTERIE);
    if (b.iEtatCharge == 1) {
        if (b.iHydrometrie == 4) {
            m_pTracePVN->store(TAG_ECB_TENSION_BATTERIE, Flottant(b.fTension));
            DebugPrintf("Tension = %f\n", static_cast<double>(b.fTension));
            DebugPrintf("Etat de charge = %d\n", b.iEtatCharge);
            // Battery charge mode changes only the phrase; the OK or NOK of each voltage band is
            // the same in both modes.
            const bool l_bCharge = m_iModePVN == PVN_CHARGE_BATTERIE;
            // The bounds are floats like the measured value, so a reading of 12.4f is OK. 12.2
            // falls in the middle band, and exactly 12.0 in the lowest.
            if (b.fTension >= 12.4f) {
                m_pTracePVN->store(TAG_ECB_PHRASE, l_bCharge ? "@P106585-THESAU" : "@P140623-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "OK");
            } else if (b.fTension > 12.0f) {
                m_pTracePVN->store(TAG_ECB_PHRASE, l_bCharge ? "@P145776-THESAU" : "@P135915-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
            } else {
                m_pTracePVN->store(TAG_ECB_PHRASE, l_bCharge ? "@P145777-THESAU" : "@P135914-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
            }
        } else {
            m_pTracePVN->store(TAG_ECB_TENSION_BATTERIE, "");
            // Readings 1, 2 and 3 use the same phrases as states 2, 3 and 4 below: good, to be
            // charged, bad.
            switch (b.iHydrometrie) {
            case 1:
                m_pTracePVN->store(TAG_ECB_PHRASE, "@P140623-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "OK");
                break;
            case 3:
                m_pTracePVN->store(TAG_ECB_PHRASE, "@P135914-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
                break;
            case 2:
                m_pTracePVN->store(TAG_ECB_PHRASE, "@P135915-THESAU");
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
                break;
            // Another reading, such as 0 for none, is NOK without a phrase.
            default:
                m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
                break;
            }
        }
        m_pTracePVN->store(TAG_ECB_B_RSLT, "");
        m_pTracePVN->store(TAG_ECB_T_CODE, "");
    } else {
        // A voltage measured by the voltage test, which rated the charge, is kept with its rating.
        m_pTracePVN->store(TAG_ECB_TENSION_BATTERIE, b.fTension != 0.0f ? Flottant(b.fTension) : "");
        switch (b.iEtatCharge) {
        case 2:
            m_pTracePVN->store(TAG_ECB_PHRASE, "@P140623-THESAU");
            m_pTracePVN->store(TAG_ECB_SYNTHESE, "OK");
            break;
        case 3:
            m_pTracePVN->store(TAG_ECB_PHRASE, "@P135915-THESAU");
            m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
            break;
        case 4:
            m_pTracePVN->store(TAG_ECB_PHRASE, "@P135914-THESAU");
            m_pTracePVN->store(TAG_ECB_SYNTHESE, "NOK");
            break;
        // State 0 has no rating, so neither phrase nor summary is stored.
        default:
            break;
        }
        m_pTracePVN->store(TAG_ECB_B_RSLT, Decimal(b.iBRslt));
        m_pTracePVN->store(TAG_ECB_T_CODE, b.sCodeMesure);
    }
    m_pTracePVN->end(TAG_ETAT_CHARGE_BATTERIE);
}

// Builds one text holding the distance in kilometres and in miles, and has its phrase references
// expanded. The kilometres go in as received, while the miles come from their numeric value: a
// text that does not start with a number gives 0 miles.
std::string CGestionPVN::getKmMilesData(const std::string& p_sKm) {
    Trace("getKmMilesData");
    const long l_lKm = std::strtol(p_sKm.c_str(), nullptr, 10);
    // The cast drops the fraction: 100000 km gives 62150.4, written as 62150.
    const long l_lMiles = static_cast<long>(static_cast<double>(l_lKm) * 0.62150403977625854566);
    const std::string l_sTexte =
        "@P24901-THESAU@\\*" + p_sKm + "@\\+@T-@\\+@P28494-THESAU@\\*" + std::to_string(l_lMiles);
    Flux() << "getKmMilesData: " << l_sTexte << "\n";
    // The member's own distance is converted for the trace only; the returned text depends on
    // p_sKm alone.
    const long l_lMoi = std::strtol(m_sKm.c_str(), nullptr, 10);
    Flux() << "m_sKm = " << m_sKm << " (" << static_cast<long>(static_cast<double>(l_lMoi) * 0.62150403977625854566)
           << ")\n";
    return CSentenceExpander::Expand(l_sTexte);
}
