#pragma once
// Request cards: who asks, who answers, the shared request and the owned answer.
#include <memory>
#include <ostream>

// Base of every request class. A request is shared by the cards and holders that took a
// reference to it; the last Release deletes it.
class GivenParam {
public:
    // The remote service that a branch, Internet-access or code-entry request is about.
    // "_SS_NET" marks the variant without Internet connection.
    enum Fonctionnalite {
        TELECODAGE_AUTO = 1,                          // automatic coding
        MAJ_DISTANCE = 2,                             // remote update
        TCHGT_CALC_DISTANCE = 3,                      // remote ECU download
        TCHGT_CALC_DISTANCE_REFONTE = 4,              // remote ECU download, reworked procedure
        TCHGT_CALC_DISTANCE_REFONTE_SS_NET = 5,       // the same without Internet
        GESTION_COMP = 6,                             // component-compatibility management
        GESTION_COMP_SS_NET = 7,                      // the same without Internet
        GESTION_COMP_PART2 = 8,                       // its second part
        GESTION_COMP_PART2_SS_NET = 9,                // the same without Internet
        SUREQUIPEMENT = 10,                           // over-equipment
        TCHGT_CALC_VIERGE = 11,                       // no remote service: download of a blank ECU
        TCHGT_CALC_DISTANCE_REFONTE_MMC = 12,         // remote ECU download for MMC ECUs
        TCHGT_CALC_DISTANCE_REFONTE_MMC_SS_NET = 13,  // the same without Internet
        TELECODAGE_AUTO_MMC = 14,                     // automatic coding of MMC ECUs
        TELECODAGE_AUTO_MMC_SS_NET = 15,              // the same without Internet
        TCHGT_CALC_DISTANCE_REFONTE_FIAT = 16,        // remote ECU download for FIAT ECUs
        TCHGT_CALC_DISTANCE_REFONTE_FIAT_SS_NET = 17, // the same without Internet
    };

    GivenParam() = default;
    // A copy is a new request that nobody shares yet.
    GivenParam(const GivenParam& other) : code(other.code) {}
    // Copies the code only; the holders of this request stay as they were.
    GivenParam& operator=(const GivenParam& other) {
        code = other.code;
        return *this;
    }
    virtual ~GivenParam() = default;

    // A new plain request (code -1), owned by the caller.
    virtual GivenParam* NewEmpty() const;
    // "Function called <code>\n".
    virtual void Print(std::ostream& os) const;

    // Takes one more reference to p (not null) and returns p.
    static GivenParam* AddRef(GivenParam* p);
    // Gives up one reference to p and deletes it with the last one. 0 when p is null, else 1.
    static int Release(GivenParam* p);

    int code = -1;
    int ref_count = 1;
};

// Second base of the communication requests that expect a generic answer: which generic answer
// class the communication manager builds from the raw result (IdCard::_STATUS ... _STRINGS).
class TypeCom {
public:
    int answer_type = 0;
};

// Base of every answer class.
class Status {
public:
    enum { _NO_ERROR = 1, _MISFUNCTION = -1 };

    Status() = default;
    Status(const Status&) = default;
    Status& operator=(const Status&) = default;
    virtual ~Status() = default;

    // New objects owned by the caller: a default answer, and a copy of this one.
    virtual Status* NewEmpty() const;
    virtual Status* Clone() const;
    // "OK Status\n".
    virtual void Print(std::ostream& os) const;

    int status_1 = _NO_ERROR;
    int status_2 = _NO_ERROR;
    int code = -1;
};

// One request card. The card holds one reference to its request and owns its answer: storing
// an answer answers the card.
class IdCard {
public:
    // Party numbers held in caller and addressee (-1: unset).
    enum Partie {
        ENGINE = 1,
        SCREEN = 2,
        COMMUNICATION = 3,
        MEASURING_TOOL = 5, // answered by the dispatcher with both status fields -2
        MDIAG = 6,
    };

    // Request codes, and the answer types 101 to 105 of TypeCom.
    enum {
        _DISPLAYTREETITLE = 1,
        _DISPLAYBIGTITLE = 2,
        _DISPLAYMENU = 3,
        _DISPLAYUSUALCELLS = 4,
        _ENDSOFTWARE = 5,
        _SAISIE = 6,
        _LECTUREZI = 7,
        _LECTUREDEF = 8,
        _EFFDEF = 9,
        _CONTEXTEITEM = 11,
        _LECTPAR = 12,
        _TESTACT = 13,
        _LECTUREZIFLASH = 14,
        _TESTGLOBAL = 16,
        _AFFLECTUREDEF = 18,
        _AFFMEMOTEP = 19,
        _MEMOTRACE = 20,
        _EVOLPRINTTRACE = 21,
        _CHOIX_PAYS = 22,
        _TRACE_LANGUE = 23,
        _VARIABLE_ASSOCIEE = 24,
        _HTML_FILE = 25,
        _ZAVUZEV_ATTENTE = 30,
        _IFC_NOTIFICATION = 31,
        _ZAVUZEV_SYMPTOMES = 33,
        _ZAVUZEV_FAMILLE_TROUVEE = 34,
        _RESET_MDIAG = 35,
        _FINIHM_ZAVUZEV = 36,
        _CHGT_VEHICULE = 37,
        _FERMER_CALCULO = 38,
        _LANCE_ZAVUZEV = 39,
        _ETAT_SYMPTOME_ZAVUZEV = 40,
        _FIN_ARBRE_ZAVUZEV = 41,
        _IDENTIFICATION = 42,
        _OPTIONS_AUXILIAIRES = 43,
        _LANCE_INET = 44,
        _SAISIECODESPR = 45,
        _TELECODAGEPR = 46,
        _TELECODAGECONFIG = 47,
        _LIRE_JDD = 48,
        _AFFICHER_JDD = 49,
        _ECRAN_BRANCHEMENT = 50,
        _ACCES_INTERNET = 51,
        _LANCER_TCHGTCALC = 52,
        _CALCGETINFO = 53,
        _SAISIEINFO_ID_PDV = 54,
        _SAISIEINFO_ID_CLIENT = 55,
        _LANCER_GEST_COMP = 56,
        _LANCER_TCHGTCALC_MULTIPLE = 57,
        _DEMANDE_ASSISTANCE = 58,
        _FICHE_QUALITE = 59,
        _LANCER_MAJNOMINTERNE_COM = 60,
        _TCHGT_FILEDOWNLOAD = 61,
        _TCHGT_CALC = 62,
        _GETREFHARD_SOFT = 63,
        _SESSION_VCI = 64,
        _LANCE_PVN = 65,
        _LANCE_TELECODAGE = 66,
        _LANCER_TCHGTCALC_FIAT = 67,
        _CALCGETINFO_FIAT = 68,
        _TESTER_BATTERIE = 69,
        _CALCGETINFO_MMC = 70,
        _LANCER_TCHGTCALC_MMC = 71,
        _TELECODAGEPR_MMC = 72,
        _GETREFHARD_SOFT_MMC = 73,
        _STATUS = 101,
        _LISTE = 102,
        _DOUBLELISTE = 103,
        _FLOAT = 104,
        _STRINGS = 105,
        _LANCE_MPM_GRAPHIQUES = 106,
        _EXEC_FUNC_APPLI = 107,
        _TESTGLOBALPVN = 108,
        _PVN_CONTACT = 109,
    };

    IdCard() = default;
    // Shares the request, clones the answer, keeps traced.
    IdCard(const IdCard& other);
    // Shares the request and clones the answer of other; traced stays as it was.
    IdCard& operator=(const IdCard& other);
    virtual ~IdCard();

    // Same caller and same addressee; request and answer are not compared.
    bool operator==(const IdCard& other) const { return caller == other.caller && addressee == other.addressee; }
    bool operator!=(const IdCard& other) const { return !(*this == other); }

    virtual void Print(std::ostream& os) const;

    int caller = -1;
    int addressee = -1;
    int traced = 0;
    int spare = 0;
    // One reference of the card; released when the card lets go of it.
    GivenParam* request = nullptr;
    std::unique_ptr<Status> answer;
};
