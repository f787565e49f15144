#pragma once
// The measurement-recording manager: the one object that carries a recording of measured
// parameters across the graph cells of a tree (selection, acquisition, restitution, list of
// recordings). It lives from its first use until freeInstance.
#include <string>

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

private:
    CGestionMPM() = default;

    static CGestionMPM* s_pInstance;
};
