#pragma once
// Fault labels: the label of a fault comes from the fault-reading menu of the ECU (a tree file
// in which each method code has its phrases) or from the fault database. LibelleDefaut finds
// the menu once per read and picks, for each fault, one of four label strategies.
#include "cards/LibelleAbsolu.h"

#include <string>

class CodeDefault;

class StrategieDExtractionLibelle {
public:
    virtual ~StrategieDExtractionLibelle() = default;
    virtual void ExtraireLibelle(const std::string& p_sMenu, CodeDefault& p_Defaut) = 0;
};

// From the menu, by method code and characterisation.
class Extraction_Standard : public StrategieDExtractionLibelle {
public:
    void ExtraireLibelle(const std::string& p_sMenu, CodeDefault& p_Defaut) override;
};

// From the menu, by the last three characters of the P-code, followed by the absolute phrases.
class Extraction_HabitacleCAN : public StrategieDExtractionLibelle {
public:
    void ExtraireLibelle(const std::string& p_sMenu, CodeDefault& p_Defaut) override;
};

// From the fault database, among the faults of the ECU.
class Extraction_GPC2 : public StrategieDExtractionLibelle {
public:
    Extraction_GPC2(int p_iIdCalculateur, eTypeCodifDef p_eCodif)
        : m_iIdCalculateur(p_iIdCalculateur), m_eCodif(p_eCodif) {}
    void ExtraireLibelle(const std::string& p_sMenu, CodeDefault& p_Defaut) override;

private:
    int m_iIdCalculateur;
    eTypeCodifDef m_eCodif;
};

// From the fault database, among the passenger-compartment faults.
class Extraction_GPC2_HabitacleCAN : public StrategieDExtractionLibelle {
public:
    void ExtraireLibelle(const std::string& p_sMenu, CodeDefault& p_Defaut) override;
};

class ExtracteurLibelleDef {
public:
    ExtracteurLibelleDef() = default;
    ~ExtracteurLibelleDef() { delete m_pStrategie; }
    ExtracteurLibelleDef(const ExtracteurLibelleDef&) = delete;
    ExtracteurLibelleDef& operator=(const ExtracteurLibelleDef&) = delete;

    // Takes the strategy over (the one held before is deleted).
    void setStrategie(StrategieDExtractionLibelle* p_pStrategie);
    // Nothing happens without a strategy.
    void ExtraireLibelle(const std::string& p_sMenu, CodeDefault& p_Defaut);

private:
    StrategieDExtractionLibelle* m_pStrategie = nullptr;
};

class LibelleDefaut {
public:
    // Finds the fault-reading menu of the vehicle (internal name), ECU and engine type in the
    // engine database; without a menu file, or with one that says so, labels come from the
    // fault database.
    LibelleDefaut(const std::string& p_sNomInterne, const std::string& p_sNomCalculo, const std::string& p_sTypeMoteur);

    // Sets the fault's label type, its label and, when none is found, its unlisted mark.
    void getLibelle(eTypeCodifDef p_eCodif, CodeDefault& p_Defaut, int p_iIdCalculateur);
    // The file path of a logical menu name; empty when it cannot be opened.
    static std::string getFullName(const std::string& p_sNomMenu);

    const std::string& getMenu() const { return m_sMenu; }
    // 1 when the labels come from the fault database.
    int isGPC() const { return m_bGPC; }

private:
    std::string m_sMenu;
    int m_bGPC = 0;
};
