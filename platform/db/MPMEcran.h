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

    // The simulated mode's profile "MPMSIMU.INI" in the folder of the simulation files.
    static std::string FichierSimu();
    // The vehicle code that the simulated mode replaces, and the code it puts in its place (both
    // empty when the profile names none).
    static void CodesSimules(std::string& code, std::string& remplacement);
    // The values of "VALEURS=": the texts between the "|".
    static std::vector<std::string> DecouperValeurs(const std::string& texte);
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
// message loops end.
bool AttendrePeriodeMesure(uint32_t periodeMs);
