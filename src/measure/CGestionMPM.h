#pragma once
// The measurement-recording manager: the one object that carries a recording of measured
// parameters across the graph cells of a tree (selection, acquisition, restitution, list of
// recordings). It lives from its first use until freeInstance.
#include <string>
#include <vector>

class CGestionMPM {
public:
    // The single manager, created on the first call.
    static CGestionMPM* getInstance();
    // Deletes the single manager; nothing when there is none. The next getInstance makes a new one.
    static void freeInstance();

    virtual ~CGestionMPM() = default;
    CGestionMPM(const CGestionMPM&) = delete;
    CGestionMPM& operator=(const CGestionMPM&) = delete;

    // The HTML page of the last graph built, "about:blank" when there is none. The action engine
    // hands it to the screen that shows the recording.
    std::string m_strFichierHtml{"about:blank"};

    // The names of the parameters chosen for recording, in order.
    const std::vector<std::string>& getListeParamsSelectionnes() const { return m_ParamsSelectionnes; }
    std::vector<std::string> m_ParamsSelectionnes;
    // The number of values stored on channel 0 of the current recording.
    int getNbValeursStockees() const { return m_iNbValeursStockees; }
    int m_iNbValeursStockees = 0;

private:
    CGestionMPM() = default;

    static CGestionMPM* s_pInstance;
};
