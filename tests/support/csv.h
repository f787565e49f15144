#pragma once
// A reader of the CSV files the program writes (";" separator, quoted fields with doubled quotes,
// CR LF rows), for the tests.
#include <string>
#include <vector>

// The rows of the text; false when a row does not end with CR LF or a quote is left open.
bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& rows);
