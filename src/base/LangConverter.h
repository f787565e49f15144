#pragma once
// Language codes of the tool and their ISO codes; Windows character sets and their code pages.
#include <string>

class LangConverter {
public:
    // The ISO code of a tool language code ("GB" gives "EN"); any unknown code gives "FR".
    static std::string getISOLanguage(const std::string& code);
    // The code page of a Windows character set (238 gives 1250); any other gives 1252.
    static int getCodePage(int charset);
};
