/*
 * Picks the current language from the dictionary name in dico.txt, or from the setup key when the
 * name has another form.
 */
#include "phrases/gestlang.h"

#include "phrases/phrases.h"
#include "runtime/fileutil.h"
#include "runtime/setup.h"
#include "runtime/text.h"

void GestlangFactory::deleteGestlangGlobalObjects() { rt::ResetPhrases(); }

void GestlangFactory::buildGestlangGlobalObjects(const std::string& folder) {
    // The folder is joined as is, so it must end with its separator.
    const std::string dico = rt::Upper(GetStringInFile(folder + "dico.txt", "Dico"));
    // "THESAU" + two letters + ".DBZ": the two letters are the language.
    const bool named = dico.size() == 12 && dico.compare(0, 6, "THESAU") == 0 && dico.compare(8, 4, ".DBZ") == 0;
    std::string code;
    if (named) code = dico.substr(6, 2);
    else LoadSetupVar("Langue=", "FR", code);
    LEXA_GlobalExternalData::gObj()->setLangue(code);
}
