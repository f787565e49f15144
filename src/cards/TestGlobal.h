#pragma once
// The global test and the vehicle identification of a cell. The global test reads, family by
// family, the identification zone and the faults of every ECU of the vehicle: TestGlobal is the
// "<testglobal" block of a cell (texts, dialogue states, the families the tree adds or hides, an
// optional system-diagnosis function) with the results of its last run, one ResultatTestGlobal
// per family. Identification is the "<identification" block of a vehicle-identification cell
// with the engine, systems and options the user chose.
#include "base/ListString.h"
#include "base/VehicleTypes.h"
#include "cards/LectureZi.h"
#include "framework/containers.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The result of one ECU family.
class ResultatTestGlobal {
public:
    ResultatTestGlobal() = default;
    // Shown, neither present nor recognised; the last free text empty.
    ResultatTestGlobal(const std::string& famille, const std::string& calculateur, const std::string& libelle,
                       const std::string& libelle_brut, const std::string& code_zi, const std::string& zi,
                       const std::string& defaut_local, const std::string& complement,
                       const std::string& defaut_distant, const std::string& image, int32_t erreur_zi);
    ResultatTestGlobal(const ResultatTestGlobal&) = default;
    ResultatTestGlobal& operator=(const ResultatTestGlobal&) = default;

    // The "SYNTHESE COMMUNICATION" block of the family, to the debug stream.
    void TraceSynthese() const;

    std::string famille;      // the ECU family code
    std::string libelle_brut; // the family label as the engine database gives it
    std::string libelle;      // the expanded label
    std::string code_zi;      // printed between quotes after the zone
    std::string zi;           // the identification-zone reading of the family
    // The same line as the phrases and texts it is made of (the trace's markup, "$PH$<n>"...),
    // which the session trace keeps to print it in the trace's language; empty when the line
    // holds no phrase.
    std::string zi_phrases;
    std::string defaut_local;
    std::string complement; // kept with the result, never printed
    std::string defaut_distant;
    std::string calculateur; // the ECU found for the family
    ListString defauts;      // the fault lines of the family
    ConfigZi config_zi;
    std::string image;     // the family's picture file
    int32_t erreur_zi = 0; // 1 when the zone reading failed
    std::string texte;
    int32_t affiche = 1; // 0 when a dynamic family hides the family
    int32_t present = 0; // the ECU is on the vehicle
    int32_t laisse = 0;  // 1 when the technician left the family's reading: it was not read
    int32_t reconnu = 0; // the ECU was recognised
};

// The results of a global test, one per family; the set owns them.
class SetOfResultatsTestGlobal : public TIArrayAsVector<ResultatTestGlobal> {
public:
    SetOfResultatsTestGlobal() : TIArrayAsVector<ResultatTestGlobal>(2, 0, 256) {}
    SetOfResultatsTestGlobal(const SetOfResultatsTestGlobal& other) : SetOfResultatsTestGlobal() { *this = other; }
    // Deletes every result and appends a copy of each result of the other set, in order.
    SetOfResultatsTestGlobal& operator=(const SetOfResultatsTestGlobal& other);
    virtual ~SetOfResultatsTestGlobal() = default;

    // Appends the result (owned); 0 when the storage cannot grow.
    int Add(ResultatTestGlobal* result) { return TIArrayAsVector<ResultatTestGlobal>::Add(result); }
};

// A family that the tree adds to the global test ("<tgfamille"), or hides.
class DynaFamille {
public:
    // Hidden only when asked and the family has no context.
    DynaFamille(const std::string& famille, const std::string& fichier, const std::vector<std::string>& contextes,
                int cacher);
    DynaFamille(const DynaFamille&) = default;
    DynaFamille& operator=(const DynaFamille&) = default;

    std::string famille;                // "nomfamille"
    std::string fichier;                // "nomfic": the tree of the family
    std::vector<std::string> contextes; // the "<famcontexte" names
    int32_t cachee = 0;                 // the family is hidden
};

// The system-diagnosis (ZAVUZEV) function of a global test ("<fonction").
class TestGlobalFonction {
public:
    enum { ZAVUZEV_DISPONIBLE = 0, ZAVUZEV_NON_DISPONIBLE = 1, ZAVUZEV_ERREUR_COM = 2 };

    TestGlobalFonction(const std::string& fichier, const ListString& titre, const ListString& descripteurs);
    TestGlobalFonction(const TestGlobalFonction&) = default;
    TestGlobalFonction& operator=(const TestGlobalFonction&) = default;
    virtual ~TestGlobalFonction() = default;

    virtual void Print(std::ostream& os) const;

    std::string fichier; // the "<touchezavuzev" file
    ListString titre;
    ListString descripteurs;
    int32_t etat_zavuzev = ZAVUZEV_NON_DISPONIBLE;
};

// The global test of a cell.
class TestGlobal {
public:
    TestGlobal() = default;
    // Everything but the function and the test families.
    TestGlobal(const TestGlobal& other);
    TestGlobal& operator=(const TestGlobal&) = delete;
    virtual ~TestGlobal() = default;

    virtual void Print(std::ostream& os) const;

    ListString texte;                                // the "<par" blocks
    Etat etat;                                       // the "<etat" block
    SetOfResultatsTestGlobal resultats;              // of the last run
    TIArrayAsVector<DynaFamille> familles{2, 0, 32}; // owned, in file order
    int32_t zi_pushed = 0;                           // the engine pushed a zone element for this test
    std::unique_ptr<TestGlobalFonction> fonction;    // null without "<fonction"
    ListString familles_test;                        // the families the test covers
    int32_t valeur_test = 0;                         // the line chosen in the previous answer
    ListString complement;                           // copied with the test
};

// The vehicle identification of a cell, and what the user chose.
class Identification {
public:
    Identification(const ListString& texte, const ListString& noms_options, const ListString& textes_options);
    // Every list and the engine.
    Identification(const Identification&) = default;
    Identification& operator=(const Identification&) = default;
    virtual ~Identification() = default;

    void SetMoteurEtOptions(const std::string& moteur, const ListString& systemes, const ListString& options);
    void GetMoteurEtOptions(std::string& moteur, ListString& systemes, ListString& options) const;

    virtual void Print(std::ostream& os) const;

    ListString texte;          // the "<par" lines
    ListString noms_options;   // one "<descr" per "<optionaux"
    ListString textes_options; // the matching "<par" text of each option
    std::string moteur;        // the engine type chosen
    ListString systemes;       // the systems chosen
    ListString options;        // the options chosen
    ListString options_choisies;
};
