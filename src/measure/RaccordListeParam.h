#pragma once
// The link between the measurement library's parameter list and the displayed-parameter records
// of the parameter windows: one record per usable parameter, in list order, refreshed by index
// after every measurement cycle.
#include "db/ListeParametres.h"
#include "measure/TParamIHM.h"

#include <memory>

class RaccordListeParam : public ListeParametres {
public:
    RaccordListeParam();
    ~RaccordListeParam() override;
    RaccordListeParam(const RaccordListeParam&) = delete;
    RaccordListeParam& operator=(const RaccordListeParam&) = delete;

    ListeParametres& getListeParametres() { return *this; }
    TTabParamIHM& getListeParamIHM() { return m_tabParamIHM; }

    // Builds the filter and the displayed records from the current list.
    void ConstruireParamIHM();
    // Copies the refreshed values into the displayed records; the list's size. Parameters beyond
    // the build are ignored, and nothing happens before a build.
    int RafraichirParamIHM();
    // Expands, in the list's own record, the label, unit and help sources, and the value of a
    // discrete text parameter.
    static void TraduireTextes(TParam& p);

private:
    TTabParamIHM m_tabParamIHM;
    std::unique_ptr<uint8_t[]> m_pbFiltre;
    int m_iTailleFiltre = 0;
};
