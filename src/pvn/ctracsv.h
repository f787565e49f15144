#pragma once
// The Midtronics CSV trace: one line per battery test (VIN, battery state phrase, tester's test
// code) appended to numbered CSV files in the folder of "PathTraceMidtronics=". A new file is
// started when the current one would grow beyond the size limit. The current file's number, the
// limit and the files' base name are kept in Tracemid.ini at the installation root.
#include <string>

class CTraceCSVMidtronics {
public:
    CTraceCSVMidtronics();
    ~CTraceCSVMidtronics();

    // Appends one record; failures only reach the debug trace.
    void store(std::string field1, std::string field2, std::string field3);

    // A CSV field: as it is, or quoted when it holds ';', '"', CR or LF.
    static std::string Field(const std::string& text);

private:
    void loadPath();
    void loadLastSaved();
    void loadMaxSize();
    void loadBaseName();
    void loadTraceFile();
    std::string NomFichier(long number) const;

    int m_bActive = 0;
    std::string m_sIniPath;
    std::string m_sIniFile;
    long m_lLastSaved = 0;
    bool m_bLastSavedFound = false;
    long m_lMaxSize = 0;
    std::string m_sPathTrace;
    std::string m_sLigne;
    std::string m_sBaseName;
    std::string m_sFichierTrace;
};
