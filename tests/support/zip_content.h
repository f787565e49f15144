#pragma once
// One file of a zip held in memory, as a mail's attachment or a zipped trace arrives.
#include <string>

// The content of the file `name` of the zip `bytes`, empty when the zip does not hold it.
std::string ZipContent(const std::string& bytes, const std::string& name);
