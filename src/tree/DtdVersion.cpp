/*
 * Finds out which document type the tree files follow and reports what does not fit it. The
 * message box holds the caller until the user closes it, whereas the actuator warning lets the
 * program run on.
 */
#include "tree/DtdVersion.h"

#include "runtime/debug.h"
#include "runtime/display.h"
#include "runtime/setup.h"
#include "runtime/text.h"

int GetDtdVersion() {
    std::string value;
    // "OLD" equals neither name tested below, so it ends in 0.
    LoadSetupPath("DtdVersion=", "OLD", value);
    if (rt::Equal(value, "DTD_FINALE")) return 1;
    if (rt::Equal(value, "DTD_MIXTE")) return 2;
    return 0;
}

void ShowDtdTagError(const std::string& p_sTag, int p_iVersion) {
    const char* name = p_iVersion == 0 ? "4.14 (OLD)" : p_iVersion == 1 ? "5.00 (NEW)" : "INCONNUE ???";
    std::string text = "La balise : ";
    text += p_sTag;
    text += "\n";
    text += "n'est pas compatible avec \n";
    text += "la DTD : ";
    text += name;
    MessageBoxA(nullptr, text.c_str(), "DTD ERROR", MB_ICONWARNING | MB_OK);
}

// These are prefix tests: "TLCDG" matches through "TLCD", while "AP" or an empty text matches
// nothing and returns without output.
void WarnTestActionneurDtd(const std::string& p_sFunction) {
    // The coding family is compared on its first six letters, "TELECO".
    const bool suspect = p_sFunction.compare(0, 3, "APP") == 0 || p_sFunction.compare(0, 5, "PURGE") == 0 ||
                         p_sFunction.compare(0, 4, "TLCD") == 0 || p_sFunction.compare(0, 6, "TELECO") == 0;
    if (!suspect) return;
    std::string text = "\nWARNING : DTD\nFonction : ";
    text += p_sFunction;
    text += "\n";
    text += "Possible mauvaise utilisation de la balise <testactionneur>\n\n";
    OutputDebugStringA(text.c_str());
}
