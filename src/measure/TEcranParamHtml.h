#pragma once
// The main zone of the HTML parameter window: an HTML page (the live page of the recording
// manager) into which every measured value is pushed by a page script, a help zone below it, and
// on every value refresh one sample per parameter for the recording manager and the screen text
// for the main window's session trace.
#include "framework/dc.h"
#include "framework/gdi.h"
#include "framework/geometry.h"
#include "measure/TEcranParam.h"
#include "measure/TParamIHM.h"
#include "winlib/webvu.h"

#include <cstdint>
#include <string>

class TEcranParamHtml {
public:
    TEcranParamHtml(const std::string& titreFenetre, const std::string& sousTitreFenetre);
    // Deletes the live page and its companion XML file of the recording manager.
    virtual ~TEcranParamHtml();
    TEcranParamHtml(const TEcranParamHtml&) = delete;
    TEcranParamHtml& operator=(const TEcranParamHtml&) = delete;

    void initParametres(const TTabParamIHM& params);
    void setTitre(const std::string& titre, int idEcran, const std::string& codeTitre);
    void InitGeometrie(TDC& dc, const TRect& zone);
    // Expands the help message's source and draws it in the help zone.
    void ShowHelpMessage(TDC& dc, const std::string& source);
    // Makes the HTML control in the window and shows the live page; 1 when the live page was built.
    int ShowHtmlZone(TDC& dc, HWND fenetre);
    // Takes the values of one measurement cycle (at most as many records as at initParametres),
    // pushes them into the page and hands them to the recording manager; 1 when the window must
    // repaint (a value changed, or the first refresh).
    int MajValeurs(const TTabParamIHM& params);

    const TTabParamIHM& getParams() const { return m_tabParam; }
    int getNbParam() const { return m_nNbParam; }
    const std::string& getAide() const { return m_strAide; }
    const TRect& getRectZone() const { return m_rectZone; }
    const TRect& getRectAide() const { return m_rectAide; }
    const TRect& getRectHtml() const { return m_rectHtml; }
    WrapperCtrlHtml& getCtrlHtml() { return m_oCtrlHtml; }
    // The screen text of the last refresh that asked for a repaint, for the session trace.
    const std::string& getTexteTrace() const { return m_oTexteTrace.Texte(); }
    TexteTraceEcran& TexteTrace() { return m_oTexteTrace; }

private:
    TTabParamIHM m_tabParam;
    int32_t m_nNbParam = 0;
    std::string m_strTitreFenetre;
    std::string m_strSousTitreFenetre;
    int32_t m_lIdEcran = 0;
    std::string m_strTitre;
    std::string m_strCodeTitre;
    TFont m_fontAide;
    TRect m_rectZone;
    TRect m_rectAide;
    TRect m_rectHtml;
    int32_t m_nHauteurLigneAide = 1;
    int32_t m_bPremiereMaj = 0;
    WrapperCtrlHtml m_oCtrlHtml;
    std::string m_strAide;
    TexteTraceEcran m_oTexteTrace;
};

// A text as a JavaScript string literal's content between single quotes: backslashes, quotes,
// line ends and other control characters are escaped, and "</" cannot close a script element.
std::string EchapperTexteJavaScript(const std::string& texte);
