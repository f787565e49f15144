#pragma once
// The font of the current dictionary: its Windows character set follows the language.
#include <string>

class Tesk2000Langue;

class Tesk2000Font {
public:
    Tesk2000Font() = default;
    // The font of a language.
    explicit Tesk2000Font(const Tesk2000Langue& langue);
    // The face of the language's font.
    const std::string& GetFaceName() const { return m_sFace; }

    // The character set of the current language's font (0, the Western set, for the languages
    // written in Windows-1252).
    static int GetCharSet();

private:
    std::string m_sFace = "Sans";
};
