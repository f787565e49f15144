#pragma once
// The tags of the new-vehicle report. An element id is the index of its tag in g_tabTagsCRPVN;
// only the ids cross to the report library, which names each element with the tag of its id.
#include <cstdint>

inline constexpr int kNbTagsCRPVN = 67;
extern const char* const g_tabTagsCRPVN[kNbTagsCRPVN];
extern const char* const g_pathInfosGeneralesCRPVN[2];
extern const char* const g_pathIdentificationCRPVN[2];

// The ids the report manager and the preparation screens write themselves.
enum TagCRPVN : int32_t {
    TAG_CR_PVN = 0,
    TAG_IDENTIFICATION = 1,
    TAG_TESTGLOBAL = 2,
    TAG_DOMMAGES = 4,
    TAG_NOMPREPARATEUR = 9,
    TAG_PRENOMPREPARATEUR = 10,
    TAG_VEHICULE = 7,
    TAG_CODEVIN = 8,
    TAG_DATE = 12,
    TAG_HEURE = 13,
    TAG_CODE_DOMMAGE = 21,
    TAG_VERSIONCD = 27,
    TAG_XML_INFOSGENERALES = 28,
    TAG_APPLICATION = 29,
    TAG_FORMATSORTIE = 30,
    TAG_TYPEFICHIER = 31,
    TAG_VERSION = 32,
    TAG_INFOS_PVN = 40,
    TAG_BATTERIE = 41,
    TAG_AGE_VEHICULE = 42,
    TAG_HYDROMETRIE = 43,
    TAG_ETAT_CHARGE = 46,
    TAG_TENSION = 47,
    TAG_DIVERS = 48,
    TAG_NUMERO_OPR = 49,
    TAG_MODERNISATION = 50,
    TAG_CODE_PAGE = 51,
    TAG_ETAT_CHARGE_BATTERIE = 52,
    TAG_ECB_TENSION_BATTERIE = 54,
    TAG_ECB_PHRASE = 55,
    TAG_ECB_SYNTHESE = 56,
    TAG_PVN_COMPLETE = 57,
    TAG_PC_PHRASE = 58,
    TAG_PC_SYNTHESE = 59,
    TAG_CAMPAGNE_MODERNISATION = 60,
    TAG_CM_PHRASE = 61,
    TAG_CM_SYNTHESE = 62,
    TAG_ECB_B_RSLT = 64,
    TAG_ECB_T_CODE = 65,
};
