#pragma once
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
#include <memory>
#include <string>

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
    // Reads the faults that follow the next "LectureDef=" into a new fault list of the family:
    // 1 read, 0 no fault ("Effacement=" at once), -1 the file ends first (nothing kept). The
    // associated-variables flag of a fault is set when its index modulo 2 equals p_iParite.
    int LireDefauts(const std::string& p_sFamille, int p_iParite, std::unique_ptr<CalculoFlaws>& p_pListe);

    std::string m_sContenu;
    size_t m_nPos = 0;
    bool m_bBon = false;
};
