#pragma once
// The second parameter window: parameter rows under a header zone that shows a free text, with a
// help box on F5 and without saving. The main window shows the frozen context values of a
// fault-journal entry in it.
#include "measure/TFenetreParamBase.h"

#include <string>

class TFenetreBis : public TFenetreLignesParam<TEcranParam2> {
public:
    TFenetreBis(TWindow* parent, const TTabParamIHM& params, const std::string& titre, const std::string& sousTitre);
    ~TFenetreBis() override;

    void setTexteEntete(const std::string& texte) { m_strTexteEntete = texte; }
    void setAide(const std::string& aide1, const std::string& aide2) {
        m_strAide1 = aide1;
        m_strAide2 = aide2;
    }
    void setTitre(const std::string& titre, int idEcran);

protected:
    void DessineZoneHaute(TDC& dc, bool premiere) override;
    // F5: the help box, that ends the window like Enter.
    void AutreTouche(int key) override;

private:
    std::string m_strAide2;
    std::string m_strAide1;
    std::string m_strTexteEntete;
};
