// The phrase of an opener's failure, handed down to the window system (win/children.h), which
// tells the failure: no installed program can open the address or the document, and what is
// missing.
#include "phrases/phrases.h"
#include "win/children.h"

namespace {

std::string OpenerFailureText(const std::string& target) {
    return OurPhrase(998780,
                     "Aucun programme installé ne peut ouvrir * : il manque un navigateur web (pour une adresse) ou "
                     "le programme qui ouvre ce type de document.",
                     target);
}

[[maybe_unused]] const bool g_OpenerFailureText = (rt::win::SetOpenerFailureText(&OpenerFailureText), true);

} // namespace

// Every program of the platform holds this file, and so the text handed down
// (platform/CMakeLists.txt).
extern "C" void rz_link_phrases_opener_failure() {}
