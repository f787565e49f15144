#pragma once
// The name of a dictionary file of one language: "THESAU", two capital letters, ".DBZ". A name
// that comes from outside (the launcher, a language list) is used to build paths only when it
// has this form.
#include <string_view>

bool IsDictionaryFileName(std::string_view name);
