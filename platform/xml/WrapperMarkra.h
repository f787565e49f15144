#pragma once
// The XML library behind the XML-to-HTML conversion: it reads a report written as XML, applies
// the style sheet of its kind from its folder and writes the page in the technician's language,
// expanding the phrase codes of the report through the dictionary it was given.
//
// Every operation answers 1 on success and 0 on failure; the record's code is 0 on success and
// negative on failure, its message says why.
#include "xml/transform.h"

#include <cstdint>
#include <map>
#include <string>

struct MarkraCodeRetour {
    int32_t code = 0;
    std::string message;
};

// What the library learnt of the file it opened.
struct MarkraInfoFichier {
    std::string fichier;     // the XML file
    std::string feuille;     // the style sheet chosen for it, empty when none
};

class WrapperMarkra {
public:
    // An instance working on the style sheets of `folder`; null when the folder does not exist.
    static WrapperMarkra* CreerInstanceMarkra(const std::string& folder);
    static void DetruireInstanceMarkra(WrapperMarkra* instance);

    int Init();
    int Close();
    // Keeps the ISO and tool language codes; the style sheets get them as "iso" and "langue".
    int SetLanguage(const std::string& iso, const std::string& tool, int option, MarkraCodeRetour& record);
    // Keeps the dictionary of that name: its file is `path` with "%LG%" replaced by `tool`.
    int AddDico(const std::string& name, const std::string& path, const std::string& base, const std::string& tool,
                MarkraCodeRetour& record);
    int InitialisationXML(int option, MarkraCodeRetour& record);
    // Parses the XML file and chooses its style sheet.
    int OuvertureTraductionXML(const std::string& xml, MarkraInfoFichier& info, MarkraCodeRetour& record);
    // Writes the page of the opened file; then the phrases it expanded go to the translation file
    // <folder>"Work\XML_TMP_TRADSOURCE.TRD."<tool language>.
    int ProjectionXML(const std::string& html, int format, int mode, MarkraCodeRetour& record);

    // The translation file of the tool language.
    std::string TranslationFile() const;

private:
    explicit WrapperMarkra(std::string folder) : m_sFolder(std::move(folder)) {}
    bool LookUp(const std::string& dictionary, long number, std::string& text);
    void WriteTranslation(const std::vector<xmlconv::ExpandedPhrase>& phrases) const;

    struct Dictionary {
        std::string file;
        bool loaded = false;
        std::map<long, std::string> phrases;
    };

    std::string m_sFolder;
    std::string m_sIso = "FR";
    std::string m_sTool = "FR";
    std::map<std::string, Dictionary> m_Dictionaries; // by upper-case name
    xmlconv::Document m_Document;
    std::string m_sSheet;
};
