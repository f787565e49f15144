#pragma once
// The system-diagnosis (ZAVUZEV) module: the addressee 6 of the cards. It answers the engine's
// reset and end-of-tree requests, answers the launch and symptom-state requests "not available",
// and reacts to the answers of the ZAVUZEV screens. Its base holds the MDiag database, in which
// the engine looks up the code of an ECU family.
#include "db/sql_tables.h"

#include <string>

class IdCard;
class Key;
class List_IdCard;

class MDiagBasedeDonnees {
public:
    // The database "MDIAG.FDB" in the folder PATH_BD_MDIAG.
    MDiagBasedeDonnees();
    MDiagBasedeDonnees(const MDiagBasedeDonnees&) = delete;
    MDiagBasedeDonnees& operator=(const MDiagBasedeDonnees&) = delete;
    ~MDiagBasedeDonnees();

    // The code of the ECU family of that name; empty for an unknown family or a failed query.
    std::string NomFamilleGetCode(const std::string& p_sNomFamille);

protected:
    CDatabase_48F m_oBaseMDiag;
};

class ModuleMDiag : public MDiagBasedeDonnees {
public:
    ModuleMDiag() = default;

    // Takes the ZAVUZEV settings and keeps none of them. 0.
    int Init(int p_nNominInit, int p_nTimeoutInit, int p_nNominStep, int p_nTimeoutStep, int p_nMaxNbIterations,
             int p_bAfficherCodes);
    // One ZAVUZEV step over the card list: 1, or a negative code of the reaction that failed.
    int Treat(List_IdCard* p_pList);

    int Reaction_ResetMDiag(List_IdCard* p_pList);
    int Reaction_LanceZAVUZEV(List_IdCard* p_pList);
    int Reaction_EtatSymptomeZAVUZEV(List_IdCard* p_pList);
    int Reaction_FinArbreZAVUZEV(List_IdCard* p_pList);
    int Reaction_Attente(List_IdCard* p_pList);
    int Reaction_Notification(List_IdCard* p_pList);
    int Reaction_ListeSymptomes(List_IdCard* p_pList);
    int Reaction_FamilleTrouvee(List_IdCard* p_pList);

    // Answers the card with a StatusZAVUZEV: no symptom tree, ZAVUZEV available when the flag
    // is 0, the next-cell value and a copy of the key. 1.
    int Action_FinOperation(IdCard* p_pCard, int p_bFlag, int p_iNext, const Key& p_oKey);
};
