// The session-trace writers of the remote services, ECU downloads, coding and ECU identity.
// Lists read by a count that is longer than the list give empty texts and 0 for the entries
// that are missing.
#include "cards/Answers.h"
#include "cards/DownloadRequests.h"
#include "cards/RemoteRequests.h"
#include "cards/ServiceAnswers.h"
#include "cards/VehicleAnswers.h"
#include "dispatch/TraceCards.h"
#include "dispatch/VOQ_Manager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The cast is checked at run time, so a request of another type, or none at all, gives null.
// Callers therefore test the result in an if and skip the request entries. The card itself is
// dereferenced and must not be null.
template <class T> const T* RequestAs(const IdCard* p_pCard) { return dynamic_cast<const T*>(p_pCard->request); }

// Returns by value, because a missing entry has no element to refer to and T() is made on the
// spot. With a list of two entries and a count of three, index 2 takes this path. Writers can then
// store one entry per code in each round, which keeps parallel lists in step.
template <class T> T EntryAt(const std::vector<T>& p_List, int p_iIndex) {
    if (p_iIndex < 0 || static_cast<size_t>(p_iIndex) >= p_List.size()) return T();
    return p_List[static_cast<size_t>(p_iIndex)];
}

unsigned long Serial(const TypeOfCar& p_Car) {
    // Going through uint32_t first keeps a negative number from being sign-extended where unsigned
    // long has 64 bits: a SerialNumber of -1 becomes 4294967295 on either width.
    return static_cast<unsigned long>(static_cast<uint32_t>(p_Car.SerialNumber));
}

// (3, 66) to (3, 70): supplier, system, application, version, edition.
void StoreSoftware(CTraceManager& p_Trace, const CCalcSoftData& p_Soft) {
    p_Trace.TStore(3, 66, p_Soft.getFournisseur());
    p_Trace.TStore(3, 67, p_Soft.getSysteme());
    p_Trace.TStore(3, 68, p_Soft.getApplication());
    p_Trace.TStore(3, 69, p_Soft.getVersion());
    p_Trace.TStore(3, 70, p_Soft.getEdition());
}

// The ECU data of a download.
void StoreCalcData(CTraceManager& p_Trace, const CCalcData& p_Data) {
    // The entries go out in the order of these calls, which is not the order of the codes: 105
    // comes after 109, and 75 follows the software block 66 to 70.
    p_Trace.TStore(3, 19, p_Data.getNom());
    p_Trace.TStore(3, 13, p_Data.getNomFamille());
    p_Trace.TStore(3, 102, p_Data.getIEA());
    p_Trace.TStore(3, 103, p_Data.getTranslatedLibelle());
    p_Trace.TStore(3, 104, p_Data.getRefHard());
    // The count is passed on as the getter returns it, while traceCalcGetInfo stores the same
    // count under code 101 as hexadecimal text.
    p_Trace.TStore(3, 101, p_Data.getNbTchgt());
    p_Trace.TStore(3, 106, p_Data.getEtatCom());
    p_Trace.TStore(3, 107, static_cast<int>(p_Data.getTelechargeabilite()));
    p_Trace.TStore(3, 108, p_Data.isCalcVierge());
    p_Trace.TStore(3, 109, p_Data.isCalcLie());
    p_Trace.TStore(3, 105, p_Data.getRefSoft());
    StoreSoftware(p_Trace, p_Data);
    p_Trace.TStore(3, 75, p_Data.getFileName());
}

} // namespace

// The request and the answer are tested separately, so a card with no matching answer still gets
// its opening, its request entries and its end. The other writers follow the same pattern. The
// pair of codes given to TraceCardBegin must be repeated in TraceCardEnd.
void VOQ_Manager::traceAccesInternet(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 31, 112);
    if (const auto* l_pParam = RequestAs<ParamInternet>(p_pCard)) {
        m_pTrace->TStore(3, 64, l_pParam->fonctionnalite);
        m_pTrace->TStore(3, 50, l_pParam->vin);
        m_pTrace->TStore(3, 12, l_pParam->famille_calculo);
        m_pTrace->TStore(3, 19, l_pParam->type_calculo);
        m_pTrace->TStore(3, 6, l_pParam->designation_vehicule);
        m_pTrace->TStore(3, 66, l_pParam->m_sFour);
        m_pTrace->TStore(3, 67, l_pParam->m_sSyst);
        m_pTrace->TStore(3, 68, l_pParam->m_sApli);
        m_pTrace->TStore(3, 69, l_pParam->m_sVers);
        m_pTrace->TStore(3, 70, l_pParam->m_sEdit);
        m_pTrace->TStore(3, 71, l_pParam->NbFamilles);
        m_pTrace->TStore(3, 72, l_pParam->gdc_keep_steps);
        // The request's count drives the loop, not the lengths of the lists. Each round writes the
        // ten codes 77 to 86 for one family, with gaps filled by EntryAt, so a family's entries
        // stay together. A count of zero or less writes none.
        for (int i = 0; i < l_pParam->NbFamilles; ++i) {
            m_pTrace->TStore(3, 77, EntryAt(l_pParam->FourListe, i));
            m_pTrace->TStore(3, 78, EntryAt(l_pParam->SystListe, i));
            m_pTrace->TStore(3, 79, EntryAt(l_pParam->ApliListe, i));
            m_pTrace->TStore(3, 80, EntryAt(l_pParam->VersListe, i));
            m_pTrace->TStore(3, 81, EntryAt(l_pParam->EditListe, i));
            m_pTrace->TStore(3, 82, EntryAt(l_pParam->RHListe, i));
            m_pTrace->TStore(3, 83, EntryAt(l_pParam->RSListe, i));
            m_pTrace->TStore(3, 84, EntryAt(l_pParam->CalcNameListe, i));
            m_pTrace->TStore(3, 85, static_cast<int>(EntryAt(l_pParam->CalcStatusListe, i)));
            m_pTrace->TStore(3, 86, EntryAt(l_pParam->FamilleListe, i));
        }
    }
    if (const auto* l_pAnswer = AnswerAs<StatusInternet>(p_pCard)) {
        m_pTrace->TStore(3, 73, l_pAnswer->ok);
        m_pTrace->TStore(3, 74, l_pAnswer->code_erreur);
        m_pTrace->TStore(3, 26, l_pAnswer->trame);
        m_pTrace->TStore(3, 75, l_pAnswer->fichier_ulp);
        m_pTrace->TStore(3, 76, l_pAnswer->type_tchgt);
        // The names of the downloaded data files: SWIL1, SWIL2, CODE, the coding file (KON) and
        // the index file (IDX), as the answer's texts hold them.
        static const struct {
            // The trace code and the position in infos are paired by hand because they do not run
            // in step: code 159 takes position 0 and code 177 takes position 5. Position 4 is not
            // written here.
            int code;
            size_t info;
        } l_Files[] = {{156, 1}, {157, 2}, {158, 3}, {159, 0}, {177, 5}};
        // The positions are used without a bounds check, unlike the lists read through EntryAt, so
        // infos must hold at least six texts.
        for (const auto& f : l_Files)
            m_pTrace->TStore(3, f.code, l_pAnswer->infos[f.info]);
        for (const std::string& l_sFamille : l_pAnswer->familles)
            m_pTrace->TStore(3, 91, l_sFamille);
        // The list chemins sets the number of rows. With three paths and two labels, the third row
        // has an empty text under 93; labels beyond the last path are not written.
        for (size_t i = 0; i < l_pAnswer->chemins.size(); ++i) {
            const int l_iIndex = static_cast<int>(i);
            m_pTrace->TStore(3, 92, l_pAnswer->chemins[i]);
            m_pTrace->TStore(3, 93, EntryAt(l_pAnswer->libelles, l_iIndex));
            m_pTrace->TStore(3, 94, static_cast<int>(EntryAt(l_pAnswer->telechargeables, l_iIndex)));
        }
    }
    TraceCardEnd(31, 112);
}

void VOQ_Manager::traceCalcGetInfo(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 35, 116);
    if (const auto* l_pAnswer = AnswerAs<StatusCalcGetInfo>(p_pCard)) {
        const CCalcData& l_Data = l_pAnswer->calc_data;
        StoreSoftware(*m_pTrace, l_Data);
        char l_sBuffer[32];
        // Lower-case hexadecimal without a prefix: 26 is written as 1a. The cast to unsigned
        // matches what %x expects, and the eight digits of a 32-bit value fit easily in the
        // buffer.
        std::snprintf(l_sBuffer, sizeof l_sBuffer, "%x", static_cast<unsigned>(l_Data.getNbTchgt()));
        m_pTrace->TStore(3, 101, static_cast<const char*>(l_sBuffer));
        m_pTrace->TStore(3, 104, l_Data.getRefHard());
        m_pTrace->TStore(3, 105, l_Data.getRefSoft());
    }
    TraceCardEnd(35, 116);
}

void VOQ_Manager::traceCalcGetInfoFiat(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 47, 126);
    if (const auto* l_pAnswer = AnswerAs<StatusCalcGetInfo>(p_pCard)) {
        const CCalcData& d = l_pAnswer->calc_data;
        // The table holds pointers to the fields, so no text is copied. The position in it decides
        // the trace code, starting at 127: LOGICIEL, the fourth, gets 130 and DATE_PROG, the
        // ninth, gets 135. A field inserted in the middle would shift the codes of those after it.
        const std::string* l_Texts[] = {&d.NUM_HOMOLOG, &d.REF_FIAT,         &d.VERSION_REF_FIAT,
                                        &d.LOGICIEL,    &d.VERSION_LOGICIEL, &d.CODE_HOMOLOG,
                                        &d.CODE_ISO,    &d.CODE_OUTIL,       &d.DATE_PROG};
        int l_iCode = 127;
        for (const std::string* l_pText : l_Texts)
            m_pTrace->TStore(3, l_iCode++, *l_pText);
    }
    TraceCardEnd(47, 126);
}

// The opening entries are written by hand here instead of by TraceCardBegin. The codes 50 and 135
// must stay the same as those given to TraceCardEnd below.
void VOQ_Manager::traceCalcGetInfoMMC(IdCard* p_pCard) {
    // Caller and addressee only: the status fields are not written.
    m_pTrace->TStore(1, 50, "DEBUT");
    m_pTrace->TStore(2, 135, "DEBUT");
    m_pTrace->TStore(2, 1, p_pCard->caller);
    m_pTrace->TStore(2, 2, p_pCard->addressee);
    if (const auto* l_pAnswer = AnswerAs<StatusCalcGetInfo>(p_pCard)) {
        const CCalcData& d = l_pAnswer->calc_data;
        m_pTrace->TStore(3, 160, d.PART_NUMBER);
        m_pTrace->TStore(3, 161, d.DATE_REPROG);
        m_pTrace->TStore(3, 162, d.NB_MAX_TLCH);
        m_pTrace->TStore(3, 163, d.NB_TLCH);
        m_pTrace->TStore(3, 164, d.SIGNATURE);
        m_pTrace->TStore(3, 165, d.CODE_FOURNISSEUR);
        // The two references keep the codes 105 and 104 that traceCalcGetInfo uses, but are read
        // from the fields REFSOFT and REFHARD instead of the getters.
        m_pTrace->TStore(3, 105, d.REFSOFT);
        m_pTrace->TStore(3, 104, d.REFHARD);
        m_pTrace->TStore(3, 166, d.VINORIGINAL);
        m_pTrace->TStore(3, 167, d.VINCOURANT);
        m_pTrace->TStore(3, 168, d.VERSION_CALCULO);
        m_pTrace->TStore(3, 169, d.VERSION_DIAG);
        m_pTrace->TStore(3, 170, d.VERSION_SOFT_MAJ);
        m_pTrace->TStore(3, 171, d.VERSION_SOFT_MID);
        m_pTrace->TStore(3, 172, d.VERSION_SOFT_MIN);
        m_pTrace->TStore(3, 173, d.SOFTACTIF);
    }
    TraceCardEnd(50, 135);
}

namespace {
// The download request block of requests 52, 67 and 71, and the result of the download.
void StoreDownload(CTraceManager& p_Trace, const IdCard* p_pCard) {
    if (const auto* l_pParam = RequestAs<ParamTelechargementCalc>(p_pCard)) {
        p_Trace.TStore(3, 9, Serial(l_pParam->m_Car));
        p_Trace.TStore(3, 8, l_pParam->m_Car.NameOf);
        p_Trace.TStore(3, 52, l_pParam->m_b16Voies);
        p_Trace.TStore(3, 12, l_pParam->m_Calculo.Familly);
        p_Trace.TStore(3, 19, l_pParam->m_Calculo.AccurateType);
        p_Trace.TStore(3, 20, l_pParam->m_Calculo.TypeMoteur);
        p_Trace.TStore(3, 13, l_pParam->FamillyCalculo);
        p_Trace.TStore(3, 47, l_pParam->balise);
    }
    // The result is the answer's value itself, stored under code 73, where traceAccesInternet and
    // traceTchgtFileDownload store their ok field.
    if (const auto* l_pAnswer = AnswerAs<StatusFloat>(p_pCard)) p_Trace.TStore(3, 73, l_pAnswer->value);
}
} // namespace

// The three download writers share StoreDownload and differ at most in their pair of codes, so a
// change to the stored fields reaches all of them.
void VOQ_Manager::traceLancerTchgtCalc(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 36, 117);
    StoreDownload(*m_pTrace, p_pCard);
    TraceCardEnd(36, 117);
}

void VOQ_Manager::traceLancerTchgtCalcFiat(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 46, 125);
    StoreDownload(*m_pTrace, p_pCard);
    TraceCardEnd(46, 125);
}

// The pair of codes is the one traceLancerTchgtCalc uses, so these codes do not tell the two kinds
// of download apart.
void VOQ_Manager::traceLancerTchgtCalcMMC(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 36, 117);
    StoreDownload(*m_pTrace, p_pCard);
    TraceCardEnd(36, 117);
}

void VOQ_Manager::traceLancerGestComp(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 37, 118);
    if (const auto* l_pParam = RequestAs<ParamGestionComp>(p_pCard)) {
        m_pTrace->TStore(3, 8, l_pParam->m_Car.NameOf);
        m_pTrace->TStore(3, 52, l_pParam->m_b16Voies);
        m_pTrace->TStore(3, 9, Serial(l_pParam->m_Car));
        m_pTrace->TStore(3, 20, l_pParam->m_Calculo.TypeMoteur);
        m_pTrace->TStore(3, 12, l_pParam->m_Calculo.Familly);
        m_pTrace->TStore(3, 19, l_pParam->m_Calculo.AccurateType);
        m_pTrace->TStore(3, 65, l_pParam->avec_internet);
        m_pTrace->TStore(3, 71, l_pParam->m_iNbFamilles);
        for (int i = 0; i < l_pParam->m_iNbFamilles; ++i)
            m_pTrace->TStore(3, 86, EntryAt(l_pParam->familles, i));
    }
    if (const auto* l_pAnswer = AnswerAs<StatusGestionComp>(p_pCard)) {
        // The rows of the answer's table: as many as its longest column.
        size_t l_iRows = l_pAnswer->codes.size();
        // Taking the longest column keeps entries that go beyond the codes. With three codes and a
        // column of five texts, five rows are written, and the last two have 0 under 85.
        for (const std::vector<std::string>& l_Col : l_pAnswer->colonnes)
            l_iRows = std::max(l_iRows, l_Col.size());
        for (size_t i = 0; i < l_iRows; ++i) {
            const int l_iIndex = static_cast<int>(i);
            // Column c goes under code 77 + c, so column 0 is 77 and column 7 is 84. A ninth
            // column would fall on 85, which holds the row's code. The answer must have at least
            // NB_COLONNES columns, since only the row index is checked.
            for (int c = 0; c < StatusGestionComp::NB_COLONNES; ++c)
                m_pTrace->TStore(3, 77 + c, EntryAt(l_pAnswer->colonnes[static_cast<size_t>(c)], l_iIndex));
            m_pTrace->TStore(3, 85, static_cast<int>(EntryAt(l_pAnswer->codes, l_iIndex)));
        }
        m_pTrace->TStore(3, 72, l_pAnswer->multiple);
    }
    TraceCardEnd(37, 118);
}

void VOQ_Manager::traceLancerTchgtCalcMultiple(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 38, 119);
    if (const auto* l_pParam = RequestAs<ParamTelechargementCalcMultiple>(p_pCard)) {
        m_pTrace->TStore(3, 8, l_pParam->m_Car.NameOf);
        m_pTrace->TStore(3, 52, l_pParam->m_b16Voies);
        m_pTrace->TStore(3, 9, Serial(l_pParam->m_Car));
        m_pTrace->TStore(3, 47, l_pParam->balise);
        m_pTrace->TStore(3, 71, l_pParam->nb_familles);
        // Codes 92 and 93 hold libelles and refs_hard here, but chemins and libelles in
        // traceAccesInternet. Their meaning depends on the record they stand in.
        for (int i = 0; i < l_pParam->nb_familles; ++i) {
            m_pTrace->TStore(3, 86, EntryAt(l_pParam->familles, i));
            m_pTrace->TStore(3, 84, EntryAt(l_pParam->noms, i));
            m_pTrace->TStore(3, 93, EntryAt(l_pParam->refs_hard, i));
            m_pTrace->TStore(3, 85, static_cast<int>(EntryAt(l_pParam->etats, i)));
            m_pTrace->TStore(3, 94, static_cast<int>(EntryAt(l_pParam->telechargeables, i)));
            m_pTrace->TStore(3, 92, EntryAt(l_pParam->libelles, i));
        }
    }
    // The results are written by the answer's own length, not by nb_familles, and carry no family
    // name. Position in the list is the only link to the families above. Widening to int keeps the
    // sign of a negative result.
    if (const auto* l_pAnswer = AnswerAs<StatusTchgtCalcMultiple>(p_pCard))
        for (int16_t l_iResultat : l_pAnswer->resultats)
            m_pTrace->TStore(3, 96, static_cast<int>(l_iResultat));
    TraceCardEnd(38, 119);
}

void VOQ_Manager::traceTchgtFileDownload(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 41, 122);
    // Kept outside the if because the answer block below tests it again.
    const auto* l_pParam = RequestAs<ParamTchgtFileDownload>(p_pCard);
    if (l_pParam) {
        m_pTrace->TStore(3, 9, Serial(l_pParam->m_Car));
        m_pTrace->TStore(3, 8, l_pParam->m_Car.NameOf);
    }
    if (const auto* l_pAnswer = AnswerAs<StatusTchgtFileDownload>(p_pCard)) {
        // The ECU data comes from the answer but is written only when the request also has the
        // expected type. The two result entries that follow depend on the answer alone.
        if (l_pParam) StoreCalcData(*m_pTrace, l_pAnswer->calc_data);
        m_pTrace->TStore(3, 73, l_pAnswer->ok);
        m_pTrace->TStore(3, 74, l_pAnswer->resultat);
    }
    TraceCardEnd(41, 122);
}

void VOQ_Manager::traceTchgtCalc(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 39, 120);
    if (const auto* l_pParam = RequestAs<ParamTchgtCalc>(p_pCard)) {
        m_pTrace->TStore(3, 9, Serial(l_pParam->m_Car));
        m_pTrace->TStore(3, 8, l_pParam->m_Car.NameOf);
        // Here the ECU data is part of the request, so it is traced even when no answer of the
        // expected type is present.
        StoreCalcData(*m_pTrace, l_pParam->calc_data);
        m_pTrace->TStore(3, 47, l_pParam->balise);
    }
    if (const auto* l_pAnswer = AnswerAs<StatusTchgtCalc>(p_pCard)) {
        m_pTrace->TStore(3, 74, l_pAnswer->resultat);
        m_pTrace->TStore(3, 26, l_pAnswer->mots_statut);
    }
    TraceCardEnd(39, 120);
}

void VOQ_Manager::traceGetRefHardSoft(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 40, 121);
    if (const auto* l_pParam = RequestAs<ParamGetRefHard_Soft>(p_pCard)) {
        m_pTrace->TStore(3, 104, l_pParam->m_sRefHard);
        m_pTrace->TStore(3, 105, l_pParam->m_sRefSoft);
    }
    // The request supplies the two references, and the answer adds the software identity under
    // codes 66 to 70.
    if (const auto* l_pAnswer = AnswerAs<StatusGetRefHard_Soft>(p_pCard))
        StoreSoftware(*m_pTrace, l_pAnswer->calc_data);
    TraceCardEnd(40, 121);
}

// Just the request's fields are stored between the opening and the end; this writer does not read
// the answer.
void VOQ_Manager::traceGetRefHardSoftMMC(IdCard* p_pCard) {
    TraceCardBegin(p_pCard, 51, 136);
    if (const auto* l_pParam = RequestAs<ParamGetRefHard_Soft_MMC>(p_pCard)) {
        m_pTrace->TStore(3, 50, l_pParam->vin_calculo);
        m_pTrace->TStore(3, 160, l_pParam->part_number);
        m_pTrace->TStore(3, 104, l_pParam->m_sRefHard);
        m_pTrace->TStore(3, 105, l_pParam->m_sRefSoft);
    }
    TraceCardEnd(51, 136);
}
