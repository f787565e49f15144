#pragma once
// The associated-values dialog of the window library: the values an ECU captured with one fault,
// one line each with its label, value and unit, under the ECU's label and the fault's text. F1
// closes it, F8 asks its owner to print it; the dialog gives back the texts it was given. A fault
// with no value says so under its heading.
#include "forms/t2kwindow.h"
#include "winlib/VariableAssociee.h"

#include <string>
#include <vector>

class DialVariableAssocieeForm : public TT2KWindow {
public:
    DialVariableAssocieeForm(TWindow* parent, const std::string& title, const std::string& subtitle,
                             const std::string& libelleCalculateur, const std::string& libelleValeurs,
                             const std::string& texteDefaut, const std::vector<VariableAssociee>& variables);

    const std::string& GetLibelleCalculateur() const { return m_sLibelleCalculateur; }
    const std::string& GetLibelleValeurs() const { return m_sLibelleValeurs; }
    const std::string& GetTexteDefaut() const { return m_sTexteDefaut; }
    const std::vector<VariableAssociee>& GetVariables() const { return m_Variables; }
    // What stands in place of the values when the ECU gave none with the fault.
    static std::string TexteAucuneValeur();

    void PaintZonePrincipale(TDC& dc) override;

private:
    std::string m_sLibelleCalculateur;
    std::string m_sLibelleValeurs;
    std::string m_sTexteDefaut;
    std::vector<VariableAssociee> m_Variables;
};
