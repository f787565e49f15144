/*
 * Collects faults as UnDefaut records, has InfosDefauts fill in their labels, then puts a status
 * phrase in front of them. The records stay in m_Defauts throughout, so the index used to read a
 * label is the order of insertion. AddDefaut calls come first, then one lookup, then the reads;
 * m_eTypeCodif must be set before GetLibelleDefaut, which chooses the query from it.
 */
#include "cards/LibelleGPC.h"

#include "base/DebugPrintf.h"
#include "cards/CodeDefault.h"

namespace {
// The prefix of a label by the fault's localisation (type) and status; null for none.
const char* PrefixeStatut(int type, int statut) {
    if (type == E_LOC_DISTANT) {
        if (statut == E_STATUT_PERMANENT) return "@P82546-THESAU@T.@\\+";
        if (statut == E_STATUT_FUGITIF) return "@P82547-THESAU@T.@\\+";
    } else if (type == E_LOC_LOCAL) {
        if (statut == E_STATUT_PERMANENT) return "@P8921-THESAU@T.@\\+";
        if (statut == E_STATUT_FUGITIF) return "@P10069-THESAU@T.@\\+";
    }
    return nullptr;
}
} // namespace

void LibelleGPC::AddDefaut(CodeDefault* p_pDefaut) {
    // A null fault adds no record, so the next fault takes the index it would have had.
    if (!p_pDefaut) return;
    UnDefaut defaut;
    defaut.setPCode(p_pDefaut->GetUndecoredPcode());
    defaut.setCodeMethode(p_pDefaut->GetCodeMethode() + p_pDefaut->GetCaracterisation());
    defaut.setStatut(p_pDefaut->Getstatut());
    defaut.setType(p_pDefaut->GetLocalisation());
    DebugPrintf("LibelleGPC::AddDefaut PCode = %s, Code = %s, Statut = %d, Type = %d\n", defaut.getPCode().c_str(),
                defaut.getCodeMethode().c_str(), defaut.getStatut(), defaut.getType());
    m_Defauts.push_back(defaut);
}

int LibelleGPC::GetLibelleDefaut(int p_iIdCalculateur) {
    bool ok;
    if (m_eTypeCodif == COD_OBD_CODEECU || m_eTypeCodif == COD_QLM_CODEECU || m_eTypeCodif == COD_HABITACLE_CODEECU)
        ok = m_InfosDefauts.GetInfosDefautsAvecPCode(p_iIdCalculateur, m_Defauts, true);
    else
        ok = m_InfosDefauts.GetInfosDefautsAvecCodeMethode(p_iIdCalculateur, m_Defauts, false);
    if (!ok) return 0;
    AjoutePrefixesStatut();
    return 1;
}

int LibelleGPC::GetLibelleDefautHabitacle() {
    if (!m_InfosDefauts.GetInfosDefautsHabitacle(m_Defauts)) return 0;
    AjoutePrefixesStatut();
    return 1;
}

void LibelleGPC::AjoutePrefixesStatut() {
    for (UnDefaut& defaut : m_Defauts) {
        // A record without a label stays empty; otherwise its prefix alone would pass for a label.
        if (defaut.getLibelle().empty()) continue;
        // A localisation or status outside the four known pairs leaves the label without a prefix.
        if (const char* prefixe = PrefixeStatut(defaut.getType(), defaut.getStatut()))
            defaut.setLibelle(prefixe + defaut.getLibelle());
    }
}

std::string LibelleGPC::GetLibelle(int p_iIndex) const {
    // The negative test must precede the conversion to size_t, which would turn -1 into a huge
    // index.
    if (p_iIndex < 0 || p_iIndex >= static_cast<int>(m_Defauts.size())) return "";
    return m_Defauts[static_cast<size_t>(p_iIndex)].getLibelle();
}

std::string LibelleGPC::GetDefaut(int p_iIndex) const {
    DebugPrintf("LibelleGPC::GetDefaut %d\n", p_iIndex);
    if (p_iIndex < 0 || p_iIndex >= static_cast<int>(m_Defauts.size())) return "";
    return m_Defauts[static_cast<size_t>(p_iIndex)].getCodeMethode();
}
