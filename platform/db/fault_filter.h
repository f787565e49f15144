#pragma once
// The fault filter of the fault database: which P-codes apply on a vehicle for an ECU family,
// each with an optional replacement code. A vehicle whose table holds rows for the family "BMF"
// is a host system.
#include <string>
#include <vector>

class FiltrageDefauts {
public:
    FiltrageDefauts() = default;
    virtual ~FiltrageDefauts() = default;

    // Reads the rows of the family on the vehicle (its internal name). 1 read, 0 when the
    // database could not be read (the filters then fail).
    int Initialiser(const std::string& famille, const std::string& nomInterne);
    // 1 when the vehicle given to Initialiser is a host system, else 0. The centralised families
    // of the setup are given for the library's use; the table alone decides here.
    int EstSystemHote(const std::vector<std::string>& famillesCentralisees);
    // The codes of `codes` that apply, in their order, appended to `applicables`. 1 done, 0 failed.
    int FiltrerDefautSystHote(const std::vector<std::string>& exclus, const std::vector<std::string>& codes,
                              std::vector<std::string>& applicables);
    // The same, with the replacement code of each applicable code at the same position in
    // `remplacements` (empty when it has none).
    int FiltrerDefautSystCentralise(const std::vector<std::string>& codes, std::vector<std::string>& applicables,
                                    std::vector<std::string>& remplacements);

private:
    struct Ligne {
        std::string pcode;
        std::string remplacement;
    };
    bool m_bLu = false;
    bool m_bHote = false;
    std::vector<Ligne> m_Lignes;
};
