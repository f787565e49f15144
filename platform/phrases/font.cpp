#include "phrases/font.h"

#include "phrases/phrases.h"

#include <cstring>

namespace {
struct LanguageCharset {
    const char* code;
    int charset;
};
constexpr LanguageCharset kCharsets[] = {
    {"AR", 178}, {"FA", 178}, {"HE", 177}, {"RU", 204}, {"GR", 161}, {"TU", 162}, {"PL", 238},
    {"HG", 238}, {"TC", 238}, {"CR", 238}, {"SL", 238}, {"JA", 128}, {"CH", 134}, {"TH", 222},
};
} // namespace

// One face serves every language: DejaVu Sans carries the Latin, Greek, Cyrillic, Arabic and
// Hebrew letters.
Tesk2000Font::Tesk2000Font(const Tesk2000Langue&) : m_sFace("DejaVu Sans") {}

int Tesk2000Font::GetCharSet() {
    const std::string& code = LEXA_GlobalExternalData::gObj()->getLangue()->GetCode();
    for (const LanguageCharset& l : kCharsets) {
        if (code == l.code) return l.charset;
    }
    return 0;
}
