#pragma once
// The phrase library's language objects, made again after a change of dictionary.
#include <string>

class GestlangFactory {
public:
    // Forgets the loaded dictionaries and the current language.
    static void deleteGestlangGlobalObjects();
    // Sets the current language from "Dico=THESAU<xx>.DBZ" of the file "dico.txt" in `folder`,
    // else from the setup key "Langue=".
    static void buildGestlangGlobalObjects(const std::string& folder);
};
