#pragma once
// The gzip form of a text, as encoded tree files are stored.
#include <string>

std::string GzipText(const std::string& text);
