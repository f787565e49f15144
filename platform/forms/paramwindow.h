#pragma once
// The screen library's parameter window: a window over the main window showing display items
// (a label and a value each) that its owner refreshes while the window is open; F1 closes it.
#include "forms/dialogs.h"

#include <string>
#include <vector>

// One display item of the parameter window. Kind 2 is a line of a label and a value.
class InterfaceAffichage {
public:
    InterfaceAffichage(int kind, std::string label, std::string value)
        : m_iType(kind), m_sLibelle(std::move(label)), m_sValeur(std::move(value)) {}
    int GetType() const { return m_iType; }
    const std::string& GetLibelle() const { return m_sLibelle; }
    const std::string& GetValeur() const { return m_sValeur; }

private:
    int m_iType;
    std::string m_sLibelle;
    std::string m_sValeur;
};

class TFenetreParamLib : public TT2KBoxWindow {
public:
    TFenetreParamLib(TWindow* parent, const std::string& file, int* closed);
    const std::string& GetFile() const { return m_sFile; }
    // The lines shown: "label value", one per item.
    void SetItems(InterfaceAffichage* const* items, int count);
    void ToucheFonctionEvent(int key) override;

private:
    std::string m_sFile;
    int* m_pClosed;
};

// Opens the single parameter window for a parameter description file; *closed is set to 1 when
// the technician leaves it (F1). When the file cannot be read the window is not opened, *closed
// is set to 1 at once and 0 is answered; 1 otherwise.
int OuvrirFenetreParam(const char* file, int* closed);
// Shows these items (null items are skipped); nothing when the window is not open.
void UpdateFenetreParam(InterfaceAffichage* const* items, int count);
// Closes the window (nothing when it is not open).
void FermerFenetreParam();
// The window while it is open (null otherwise).
TFenetreParamLib* GetFenetreParam();
