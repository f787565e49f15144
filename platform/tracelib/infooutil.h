#pragma once
// The tool-information record of the session-trace library: values of the workstation kept in
// "InfoTool.xml" of the PATH_NAME folder, a UTF-8 XML document of our own:
//     <?xml version="1.0" encoding="UTF-8"?>
//     <InfoTool><IdPC>the identifier</IdPC></InfoTool>
#include <string>

class InfoOutilXML {
public:
    // The file's Windows path.
    static std::string Chemin();
    // Writes the PC identifier (Windows-1252) into the file, in place of the former one; 1 when
    // written, 0 when the file cannot be written. Characters XML cannot carry are left out.
    int setValue(const std::string& idPC);
};
