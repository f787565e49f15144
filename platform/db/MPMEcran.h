#pragma once
// The measurement library's ECU and screen of parameters: a screen is prepared for an ECU, loads
// its parameters from the parameter database into a list, and each measurement cycle refreshes
// the list's values. A screen loaded without preparation is the simulated mode's: its values come
// in turn from the profile "MPMSIMU.INI", one cycle every period.
#include "db/ListeParametres.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct FDB_PARAM;

// "MPMSIMU.INI" in the folder of the setup key "PathFichSimu=": the measurement library's
// simulated measurement, a profile file read at each call.
//
//     [MPM]                          [REGIME]
//     ECRAN=MESUREPARAMETRES_MOTEUR  VALEURS=780|812
//     PERIODE=250
//     CODE_VEHICULE=ZK
//     CODE_REMPLACEMENT=ZKB
class MPMSIMU_File {
public:
    MPMSIMU_File();

    const std::string& Chemin() const { return m_sChemin; }
    // The screen that a screen loaded without preparation shows; empty when none is named.
    std::string Ecran() const;
    // The period of a simulated cycle in milliseconds: 500 when absent or outside 1 to 60000.
    uint32_t Periode() const;
    // The values of a parameter ("VALEURS=" of its section), in turn one a cycle.
    std::vector<std::string> Valeurs(const std::string& identifiant) const;
    // The vehicle code that the simulated mode replaces, and the code it puts in its place (both
    // empty when the profile names none).
    void CodesSimules(std::string& code, std::string& remplacement) const;
    // The values of "VALEURS=": the texts between the "|", trimmed; none for a blank text.
    static std::vector<std::string> DecouperValeurs(const std::string& texte);

private:
    std::string m_sChemin;
};

class MpEcu {
public:
    virtual ~MpEcu() = default;
    // One measurement cycle over the list: 1 when the values were read.
    virtual int rafraichirValeurs(ListeParametres& liste);
};

class MPMEcran : public MpEcu {
public:
    explicit MPMEcran(int idEcran = -1) : m_iIdEcran(idEcran) {}

    // Prepares the measurement of the screen of that name; false when there is no such screen.
    virtual bool preparerMesures(const std::string& nomEcran);
    // Loads the prepared screen's parameters into the list and gives its title source; without a
    // prepared screen, the simulated mode's screen. False when there is none.
    virtual bool chargerEcran(std::string& titre, ListeParametres& liste);
    int rafraichirValeurs(ListeParametres& liste) override;
    // The screen that the simulated mode shows, named by the measurement asked: that screen when
    // the parameter database has it, else the profile's screen.
    void simulerEcran(const std::string& nomEcran) { m_strEcranSimule = nomEcran; }
    int getIdEcran() const { return m_iIdEcran; }
    // The screen's refresh setting: '0' for a screen without automatic refresh.
    char GetRefresh() const { return m_cRefresh; }

    // The vehicle's answer to one real measurement cycle: the identifiers joined by "|" go to the
    // ECU function of the measurement; its answer holds "identifier=value" lines. False when the
    // ECU did not answer.
    using LectureReelle = std::function<bool(const std::string& identifiants, std::string& reponse)>;
    static void setLectureReelle(LectureReelle lecture) { s_Lecture = std::move(lecture); }
    // One real measurement cycle through the reading set; false without one or without an answer.
    static bool LireValeursReelles(const std::string& identifiants, std::string& reponse) {
        return s_Lecture && s_Lecture(identifiants, reponse);
    }
    // Puts the values of an answer in the list: a parameter the answer does not name reads "???".
    static void AppliquerReponse(ListeParametres& liste, const std::string& reponse);

    // One real measurement cycle over the list: its values from the vehicle's answer; 0 when the
    // vehicle did not answer.
    static int RafraichirValeursReelles(ListeParametres& liste);
    // The parameter of the list that a definition of the parameter database describes, without
    // a value yet.
    static TParam Parametre(const FDB_PARAM& definition);

    // The simulated mode's profile "MPMSIMU.INI" (MPMSIMU_File).
    static std::string FichierSimu() { return MPMSIMU_File().Chemin(); }
    static void CodesSimules(std::string& code, std::string& remplacement) {
        MPMSIMU_File().CodesSimules(code, remplacement);
    }
    static std::vector<std::string> DecouperValeurs(const std::string& texte) {
        return MPMSIMU_File::DecouperValeurs(texte);
    }
    // The value of a simulated cycle for one parameter: its values in turn, "???" when it has none;
    // for a discrete parameter the text of the interval that holds the number, when there is one.
    static void ValeurSimulee(TParam& p, const std::vector<std::string>& valeurs, uint32_t cycle);

protected:
    int m_iIdEcran;
    char m_cRefresh = '1';
    std::string m_strNomEcran;
    std::string m_strEcranSimule;
    bool m_bPrepare = false;
    bool m_bSimule = false;
    uint32_t m_uPeriode = 500;
    uint32_t m_uCycle = 0;
    std::vector<std::vector<std::string>> m_ValeursSimulees;
    static inline LectureReelle s_Lecture;
};

// Lets a measurement period pass on the platform loop, dispatching messages; false when the
// message loops end. The period is kept on the clock whatever wait runs inside it.
bool AttendrePeriodeMesure(uint32_t periodeMs);
