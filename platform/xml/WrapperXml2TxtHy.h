#pragma once
// The XML-to-text converter: turns a session trace into readable text with the style sheet
// "TraceTXT.xsl" of its folder (parameter "langue": the tool language; phrase markup of the trace
// expanded from the dictionary of initDataDictionnary), and a measurement log (MpmXmlLogger48)
// into a CSV file. The
// header row holds the time and, for each channel, its label and unit expanded through the
// dictionary; then one row per sample time, in time order: the time and each channel's value
// at that time (empty when the channel has none). A value that lies in a text interval of its
// channel's axis is written as that text. Separator ";", numbers as the log holds them (C
// locale); a field holding ";", a quote, CR or LF is quoted with its quotes doubled. Rows end
// with CR LF; the file is Windows-1252 and written through a temporary file renamed into place.
//
// The initialisation calls are made in their order; each answers 1 on success, 0 on failure.
#include "phrases/phrases.h"

#include <map>
#include <string>

class WrapperXml2TxtHy {
public:
    // A converter working from the folder of its style sheets; null when the folder does not exist.
    static WrapperXml2TxtHy* CreerInstance(const std::string& folder);
    static void DetruireInstance(WrapperXml2TxtHy* instance);

    // Makes the work file a copy of the trace file when that exists; 1 when the work file exists.
    int prepareTraceFile(const std::string& traceFile, const std::string& workFile);
    int initDataModuleXML(const std::string& folder, const std::string& module);
    int initDataLanguage(const std::string& iso, const std::string& tool, int option);
    // The dictionary of that name: its file is `path` with "%LG%" replaced by `tool`.
    int initDataDictionnary(const std::string& name, const std::string& path, const std::string& base,
                            const std::string& tool);
    int initDataInitialisation(int option);
    int initDataOuverture(const std::string& source);
    int initDataProjection(const std::string& target, int format, int option);
    // Converts the source given to initDataOuverture into the target of initDataProjection.
    int convertFileWithXslSheetEx(const std::string& version, int type);

    // The CSV text of a log held in memory (UTF-8 XML); false when it is not a measurement log.
    static bool ConvertBytes(const std::string& xml, const CSentenceExpander::PhraseLookup& lookup, std::string& csv);
    // One CSV field, quoted when it must be.
    static std::string CsvField(const std::string& text);

private:
    explicit WrapperXml2TxtHy(std::string folder) : m_sFolder(std::move(folder)) {}
    bool LookUp(const std::string& dictionary, long number, std::string& text);

    bool ConvertTrace();

    std::string m_sFolder;
    std::string m_sTool = "FR";
    std::string m_sIso = "FR";
    std::string m_sDictionaryName;
    std::string m_sDictionaryFile;
    bool m_bDictionaryLoaded = false;
    std::map<long, std::string> m_Phrases;
    std::string m_sSource;
    std::string m_sTarget;
};
