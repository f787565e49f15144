#pragma once
// The simulation files of the simulated communication manager, all in the folder of the setup key
// "PathFichSimu=", each with its one reader here:
// - config.com (COM_File): the ECU-level answers;
// - simtg.ini (SimTG_File): the vehicle-level answers;
// - TCHGT.INI (TCHGT_File): the download, ECU-information, coding and compatibility answers.
// The maker libraries' stand-ins read their own simulation files themselves, below this layer:
// MPMSIMU.INI the measurement library (MPMSIMU_File, db/MPMEcran.h), simmid.ini the battery
// tester, the section "STC" of TCHGT.INI the remote services.
//
// config.com, the simulated manager's ECU-level answers: identification zones, flash zones,
// faults and the fault-clearing result of each ECU family, written as a sequence of words.
//
//     Famille= BSI LectureZi= Vehicule= ZK Calculateur= BSIQ204 DescripteursBrenvik= 12
//     LectureDef= 21x5 22xA Effacement= 1 LectureZIFLASH= 9655
//
// Words are separated by white space (line ends carry no meaning) and every test on a word is
// a case-sensitive substring test. Each reader starts again at the beginning of the file, so
// several readers may share one COM_File in turn. A missing file is not an error: the readers
// answer empty (status fields 1, clearing value 0).
#include "cards/Answers.h"
#include "cards/VehicleAnswers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class COM_File {
public:
    // The key words of config.com, in the order of the table.
    enum MotCle {
        FAMILLE,
        LECTURE_ZI,
        VEHICULE,
        MOTORISATION,
        CALCULATEUR,
        DESCRIPTEURS_BRENVIK,
        VARIANTES_OPTIONS,
        DEFAUTS_DISTANTS,
        LECTURE_DEF,
        PARAMETRE,
        EFFACEMENT,
        LECTURE_ZI_FLASH,
        NB_MOTS_CLES
    };
    static const char* const MotsCles[NB_MOTS_CLES];

    // Opens config.com (a path of the setup's form); a file that cannot be read leaves the
    // stream not good.
    explicit COM_File(const std::string& p_sChemin);
    COM_File(const COM_File&) = delete;
    COM_File& operator=(const COM_File&) = delete;

    bool good() const { return m_bBon; }

    // Identification zone: every family when the text contains "TOUS", else the one family.
    std::unique_ptr<StatusListe> LireZi(const std::string& p_sFamille);
    std::unique_ptr<StatusListe> LireZiFamille(const std::string& p_sFamille);
    std::unique_ptr<StatusListe> LireZiTous();
    // The flash identification zone of one family: one line at most.
    std::unique_ptr<StatusStrings> LireZiFlash(const std::string& p_sFamille);
    // Faults: every family when the text contains "TOUS", else the one family.
    std::unique_ptr<StatusDoubleListe> LireDef(const std::string& p_sFamille);
    std::unique_ptr<StatusDoubleListe> LireDefFamille(const std::string& p_sFamille);
    std::unique_ptr<StatusDoubleListe> LireDefTous();
    // The fault-clearing result of one family, 0 when absent.
    std::unique_ptr<StatusStatus> LireEffacement(const std::string& p_sFamille);
    // The canned associated variables of a fault (the file is not read): 2 entries below fault
    // index 2, 5 at index 2, all 8 above.
    std::unique_ptr<StatusVariableAssociee> VariablesAssociees(int p_iIndexDefaut);

    // The two halves of a fault word at its first "x": method code and characterisation.
    static std::string AvantX(const std::string& p_sMot);
    static std::string ApresX(const std::string& p_sMot);

private:
    void Rembobiner() { m_nPos = 0; }
    // The next word; false at the end of the file.
    bool LireMot(std::string& p_sMot);
    // Reads words up to one that contains p_sTexte (left in p_sMot); false at the end of the file.
    bool ChercherMot(const std::string& p_sTexte, std::string& p_sMot);
    // Rewinds, then reads words up to one that contains the family text (left in p_sMot); false
    // when the stream is not good or the file ends first.
    bool ChercherFamille(const std::string& p_sFamille, std::string& p_sMot);
    // Reads the faults that follow the next "LectureDef=" into a new fault list of the family:
    // 1 read, 0 no fault ("Effacement=" at once), -1 the file ends first (nothing kept). The
    // associated-variables flag of a fault is set when its index modulo 2 equals p_iParite.
    int LireDefauts(const std::string& p_sFamille, int p_iParite, std::unique_ptr<CalculoFlaws>& p_pListe);

    std::string m_sContenu;
    size_t m_nPos = 0;
    bool m_bBon = false;
};

// The path of a simulation file: the folder of the setup key "PathFichSimu=" (the empty text when
// absent) followed directly by the file name.
std::string CheminFichierSimu(const char* p_sNom);

// simtg.ini: lines "key=value", no sections. The file is opened again at every lookup.
class SimTG_File {
public:
    explicit SimTG_File(std::string p_sChemin) : m_sChemin(std::move(p_sChemin)) {}

    // The value of the first line that begins with the key (case-sensitive): what follows its
    // first "="; empty when no line matches or the file cannot be read. A line without "=" is
    // skipped; a line longer than 1023 characters ends the search; the CR of a CR LF line is
    // not part of the value.
    std::string Valeur(const std::string& p_sCle) const;

private:
    std::string m_sChemin;
};

// TCHGT.INI: a profile file, read by section and key with the profile functions at every read;
// a missing file, section or key gives the default.
class TCHGT_File {
public:
    explicit TCHGT_File(std::string p_sChemin) : m_sChemin(std::move(p_sChemin)) {}

    // A text key read into a buffer of p_uiTaille characters: the value keeps at most
    // p_uiTaille - 1 of them.
    std::string Texte(const char* p_sSection, const std::string& p_sCle, const char* p_sDefaut,
                      unsigned p_uiTaille) const;
    // A decimal key, 0 when absent.
    unsigned Entier(const char* p_sSection, const char* p_sCle) const;
    // A hexadecimal text key (see Hexa).
    uint32_t TexteHexa(const char* p_sSection, const std::string& p_sCle, const char* p_sDefaut,
                       unsigned p_uiTaille) const {
        return Hexa(Texte(p_sSection, p_sCle, p_sDefaut, p_uiTaille));
    }
    // The leading hexadecimal digits of a text (an "0x" prefix accepted), 0 when none; 32 bits.
    static uint32_t Hexa(const std::string& p_sTexte);

private:
    std::string m_sChemin;
};
