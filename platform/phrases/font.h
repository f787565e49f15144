#pragma once
// The font of the current dictionary: its Windows character set follows the language.
class Tesk2000Font {
public:
    // The character set of the current language's font (0, the Western set, for the languages
    // written in Windows-1252).
    static int GetCharSet();
};
