#pragma once
// Turns an XML report of the system into an HTML page in the technician's language, through the
// XML library (style sheets of "PathXML=", phrases of the dictionary of "PathDico=").
// Use: build on the stack with (1, 0), setHTMLFile, convertXMLFile, then show the page.
#include <string>

class WrapperMarkra;

class CXmlToHtml {
public:
    CXmlToHtml(int langue, int init);
    ~CXmlToHtml();
    CXmlToHtml(const CXmlToHtml&) = delete;
    CXmlToHtml& operator=(const CXmlToHtml&) = delete;

    void setHTMLFile(const std::string& file);
    // Non-zero when the page was written.
    int convertXMLFile(const std::string& xml);
    // The same, also giving the tool language of the page.
    int convertXMLFileEx(const std::string& xml, std::string& langue);

    // The tool language of the converter: that of the dictionary, "AR", "FA" and "HE" giving "FR".
    static std::string LangueCourante();

private:
    WrapperMarkra* m_pWrapperXML = nullptr;
    std::string m_sHTMLFile;
};
