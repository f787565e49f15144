/*
 * Converts an XML file to an HTML page through a WrapperMarkra instance that the object creates,
 * sets up and destroys. The constructor runs the set-up in order: instance, Init, language,
 * dictionary, InitialisationXML. A conversion then opens the XML and projects it to the name kept
 * by setHTMLFile, which must therefore be called first. Without an instance the object can still
 * be used, but conversions return 0.
 */
#include "base/CXmlToHtml.h"

#include "base/DebugPrintf.h"
#include "base/LangConverter.h"
#include "phrases/phrases.h"
#include "runtime/setup.h"
#include "xml/WrapperMarkra.h"

namespace {
// The language of the dictionary name ("THESAUFR" gives "FR").
std::string ToolLanguage() {
    // A name shorter than 8 characters gives an empty language, which is not a right-to-left one
    // and so goes on unchanged.
    const std::string name = LEXA_GlobalExternalData::gObj()->getLangue()->GetNomThesau();
    return name.size() >= 8 ? name.substr(6, 2) : std::string();
}

bool WrittenRightToLeft(const std::string& langue) { return langue == "AR" || langue == "FA" || langue == "HE"; }
} // namespace

std::string CXmlToHtml::LangueCourante() {
    std::string langue = ToolLanguage();
    if (WrittenRightToLeft(langue)) langue = "FR";
    return langue;
}

CXmlToHtml::CXmlToHtml(int langue, int init) {
    DebugPrintf("CXmlToHtml::CXmlToHtml\n");
    std::string folder;
    LoadSetupVar("PathXML=", "", folder);
    m_pWrapperXML = WrapperMarkra::CreerInstanceMarkra(folder);
    DebugPrintf("CreerInstanceMarkra: %d\n", m_pWrapperXML ? 1 : 0);
    // The pointer stays null here, and the conversion and the destructor both test it.
    if (!m_pWrapperXML) return;

    std::string l_sLangueCourante = ToolLanguage();
    DebugPrintf("l_sLangueCourante: %s\n", l_sLangueCourante.c_str());
    if (WrittenRightToLeft(l_sLangueCourante)) {
        l_sLangueCourante = "FR";
        DebugPrintf("l_sLangueCourante: %s\n", l_sLangueCourante.c_str());
    }
    // Init is called inside the arguments of the trace: removing this line would also remove the
    // initialisation.
    DebugPrintf("Chargement Module XML : %d\n", m_pWrapperXML->Init());

    MarkraCodeRetour l_oCodeRetour;
    int result = m_pWrapperXML->SetLanguage(LangConverter::getISOLanguage(l_sLangueCourante), l_sLangueCourante,
                                            langue, l_oCodeRetour);
    DebugPrintf("SetLanguage : %d\n", result);

    std::string dico;
    LoadSetupVar("PathDico=", "", dico);
    dico += "\\";
    // The %LG% mark is passed on as it stands; the language goes to AddDico as a separate
    // argument.
    dico += "THESAU%LG%.DBZ";
    result = m_pWrapperXML->AddDico("THESAU", dico, "APV", l_sLangueCourante, l_oCodeRetour);
    DebugPrintf("AddDico : %d\n", result);

    result = m_pWrapperXML->InitialisationXML(init, l_oCodeRetour);
    DebugPrintf("InitialisationXML: %d\n", result);
}

CXmlToHtml::~CXmlToHtml() {
    DebugPrintf("CXmlToHtml::~CXmlToHtml\n");
    if (!m_pWrapperXML) return;
    // The instance is closed while it still exists, then handed back to the class that created it.
    m_pWrapperXML->Close();
    WrapperMarkra::DetruireInstanceMarkra(m_pWrapperXML);
    m_pWrapperXML = nullptr;
}

void CXmlToHtml::setHTMLFile(const std::string& file) {
    DebugPrintf("CXmlToHtml::setHTMLFile\n");
    m_sHTMLFile = file;
}

int CXmlToHtml::convertXMLFile(const std::string& xml) {
    DebugPrintf("CXmlToHtml::convertXMLFile\n");
    std::string langue;
    return convertXMLFileEx(xml, langue);
}

int CXmlToHtml::convertXMLFileEx(const std::string& xml, std::string& langue) {
    DebugPrintf("CXmlToHtml::convertXMLFileEx\n");
    // Set before the instance is tested, so the caller receives the language even when the
    // conversion returns 0.
    langue = LangueCourante();
    if (!m_pWrapperXML) return 0;

    MarkraInfoFichier l_oInfo;
    MarkraCodeRetour l_oCodeRetour;
    int result = m_pWrapperXML->OuvertureTraductionXML(xml, l_oInfo, l_oCodeRetour);
    DebugPrintf("OuvertureTraductionXML: %d\n", result);
    DebugPrintf("p_sXMLFileName: %s\n", xml.c_str());
    DebugPrintf("l_oCodeRetour: %d\n", static_cast<int>(l_oCodeRetour.code));

    // The result of the opening is only traced; the value returned to the caller is that of the
    // projection.
    result = m_pWrapperXML->ProjectionXML(m_sHTMLFile, 11, 1, l_oCodeRetour);
    DebugPrintf("ProjectionXML: %d\n", result);
    DebugPrintf("l_oCodeRetour: %d\n", static_cast<int>(l_oCodeRetour.code));
    return result;
}
