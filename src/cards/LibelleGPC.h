#pragma once
// Fault labels from the GPC fault-label base, for a batch of faults: add the faults, query once,
// then read the labels by index, in the order the faults were added.
#include "cards/LibelleAbsolu.h"
#include "db/fault_db.h"

#include <string>
#include <vector>

class CodeDefault;

class LibelleGPC {
public:
    LibelleGPC() = default;
    virtual ~LibelleGPC() = default;

    // Adds the fault to the query: its undecorated PCode, its method code followed by its
    // characterisation, its status and its localisation.
    void AddDefaut(CodeDefault* p_pDefaut);
    // Looks the labels up among the faults of that ECU: by PCode for the codifications that
    // carry the ECU's code (COD_*_CODEECU), else by method code. 1 when the query succeeded,
    // 0 otherwise (the labels are then left empty).
    int GetLibelleDefaut(int p_iIdCalculateur);
    // The same among the passenger-compartment faults (absolute labels, by PCode).
    int GetLibelleDefautHabitacle();
    // The label of record i, behind the prefix of its status and localisation; "" past the end.
    std::string GetLibelle(int p_iIndex) const;
    // The method code of record i as the base holds it; "" past the end.
    std::string GetDefaut(int p_iIndex) const;

    // The codification of the ECU, set before a lookup.
    eTypeCodifDef m_eTypeCodif = COD_INDEFINI;

private:
    // Puts in front of every label found the phrase of its status and localisation.
    void AjoutePrefixesStatut();

    InfosDefauts m_InfosDefauts;
    std::vector<UnDefaut> m_Defauts;
};
