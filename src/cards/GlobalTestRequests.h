#pragma once
// Requests to the result screens: the result of a fault reading, the global vehicle test and the
// global test of the new-vehicle preparation. They carry the whole result set, the keys to offer
// and the vehicle. The fault result prints the base line only.
#include "base/HtmlFile.h"
#include "base/ListString.h"
#include "base/SetOfKeyWithTools.h"
#include "base/VehicleTypes.h"
#include "cards/IdCard.h"
#include "cards/LectureZi.h"
#include "cards/TestGlobal.h"
#include "cards/cLectureDefauts.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Code 18: the result of a fault reading. The request always holds a description and a page of
// its own.
class ParamAffLectureDef : public GivenParam {
public:
    ParamAffLectureDef();
    ParamAffLectureDef(const ParamAffLectureDef& other);
    // Copies the other's description and page into this request's own objects.
    ParamAffLectureDef& operator=(const ParamAffLectureDef& other);

    ParamAffLectureDef* NewEmpty() const override { return new ParamAffLectureDef; }

    std::unique_ptr<cLectureDefauts> lecture; // what the cell asked for and what was read; never null
    SetOfKeyWithTools keys;
    std::unique_ptr<CHtmlFile> page; // the page of the fault result's HTML form; never null
};

// Code 16: the global vehicle test.
class ParamTestGlobal : public GivenParam {
public:
    // The families the test covers are the cell's: the request only points to them.
    explicit ParamTestGlobal(ListString* famillesTest);

    // A default request on the same families.
    ParamTestGlobal* NewEmpty() const override { return new ParamTestGlobal(familles_test); }
    // "Objet ParamTestGlobal", the vehicle, the socket, m_load_elements and m_famille_trouvee.
    void Print(std::ostream& os) const override;

    SetOfResultatsTestGlobal resultats; // one per ECU family tested
    SetOfKeyWithTools keys;
    TypeOfCar m_Car;          // serial number, commercial type, internal name
    ListString lignes;        // the text lines of the cell's global-test block
    std::string descripteurs; // shown in place of the form's second title when not empty
    std::string moteur;       // the context's engine identification, without outer blanks
    int m_b16Voies = 0;
    // Per result: 1 when its family is one of the context's families; empty when the context
    // holds none.
    std::vector<int> m_famille_trouvee;
    int m_load_elements = 0;             // 1: the screen reads the ECUs; 0: the results are given
    ListString* familles_test = nullptr; // borrowed
    Etat etat;                           // texts of the stop, not-recognised and error states
    int valeur_test = 0;                 // the line chosen in the previous answer
};

// Code 108: the global test of the new-vehicle preparation.
class ParamTestGlobalPVN : public GivenParam {
public:
    ParamTestGlobalPVN() { code = IdCard::_TESTGLOBALPVN; }

    ParamTestGlobalPVN* NewEmpty() const override { return new ParamTestGlobalPVN; }
    // As the global test's, without m_load_elements.
    void Print(std::ostream& os) const override;

    SetOfResultatsTestGlobal resultats;
    SetOfKeyWithTools keys;
    TypeOfCar m_Car;
    std::string moteur;
    int m_b16Voies = 0;
    std::vector<int> m_famille_trouvee; // as in the global test
};
