#pragma once
// The launcher's information: the diagnostic desktop starts the program with one list of
// comma-separated items, each a label ending in "=" followed by its value
// ("ppsVehArchi=A1,shtLangue=FR"). CInfo holds the values of a fixed set of labels;
// CInfoBurDiag is the list of a launch from the desktop, with its ten labels, the translation of
// the vehicle and language codes through the desktop tables and the switch of the dictionary.
#include <string>
#include <vector>

// One item: its label (with the "=") and its value.
class C_El_LigneDeCommande {
public:
    C_El_LigneDeCommande() = default;
    C_El_LigneDeCommande(std::string libelle, std::string valeur = "")
        : m_sLibelle(std::move(libelle)), m_sValeur(std::move(valeur)) {}
    virtual ~C_El_LigneDeCommande() = default;
    C_El_LigneDeCommande(const C_El_LigneDeCommande&) = default;
    C_El_LigneDeCommande& operator=(const C_El_LigneDeCommande&) = default;

    bool operator==(const C_El_LigneDeCommande& other) const {
        return m_sLibelle == other.m_sLibelle && m_sValeur == other.m_sValeur;
    }

    std::string m_sLibelle;
    std::string m_sValeur;
};

class CInfo {
public:
    CInfo();
    CInfo(const CInfo& other);
    CInfo& operator=(const CInfo& other);
    virtual ~CInfo() = default;

    // Same items (labels and values, in order) and same empty flag.
    bool operator==(const CInfo& other) const;

    // Reads a launcher list: an empty one only sets the empty flag; any other clears it and is
    // read by Extract.
    CInfo& operator<<(const std::string& liste);
    // Writes the items back as a list (Build).
    CInfo& operator>>(std::string& out);

    // Fills the values from a list: items are cut at ",", blanks before an item are dropped,
    // the label is the text up to its first "=" and must equal a known label exactly, the value
    // is the rest (trailing blanks kept). The first item of a label wins; a known label without
    // an item gets an empty value. Answers the number of known labels.
    virtual unsigned Extract(const std::string& liste);
    // "label1value1, label2value2 ..."; answers the number of items.
    virtual unsigned Build(std::string& out);
    // Adds the known labels (only the constructor of a derived class calls it).
    virtual void SetLibelleList() = 0;
    // Sets the value of every item of that label; answers the number of items.
    virtual unsigned setValue(const std::string& libelle, const std::string& valeur);

    // The value of the label; empty when the label is not known.
    std::string getValue(const std::string& libelle) const;
    // Writes the items to the debug stream; answers their number.
    unsigned dumpStruct() const;

    size_t GetCount() const { return m_Items.size(); }

protected:
    void AddLibelle(const std::string& libelle) { m_Items.emplace_back(libelle); }

    std::vector<C_El_LigneDeCommande> m_Items;
    int m_bVide = 1;
};

class CInfoBurDiag : public CInfo {
public:
    CInfoBurDiag();
    CInfoBurDiag(const CInfoBurDiag&) = default;
    CInfoBurDiag& operator=(const CInfoBurDiag&) = default;
    ~CInfoBurDiag() override = default;

    // CInfo::Extract, then the desktop's vehicle and language codes translated through the
    // engine database, "shtLangueRZO=" made the launcher's "shtLangue=", and the dictionary
    // switched (maj_langue).
    unsigned Extract(const std::string& liste) override;
    void SetLibelleList() override;

    // True when the last list read was not empty: the program was started by the desktop.
    bool isAppelViaBureau() const { return m_bVide != 1; }
    // The language code exactly as the launcher gave it.
    const std::string& getLangueOrigine() const { return m_sLangueOrigine; }
    // Makes the dictionary named by "shtLangue=" the program's: "dico.txt" and "commveh.ini" of
    // the program folder, the phrase library's language and the fonts. Only a dictionary file
    // name of the usual form whose file exists is taken; anything else changes nothing.
    void maj_langue();

private:
    std::string m_sLangueOrigine;
};
