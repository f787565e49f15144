#pragma once
// The VIN codification table: the first three characters of a vehicle identification number
// (the maker) and the short code of the folder that holds that maker's files, read once from
// "codific.ini" in the installation root.
#include <cstdint>
#include <string>
#include <vector>

class Codification {
public:
    static constexpr int kMaxPairs = 150;

    Codification() = default;
    ~Codification() { Clear(); }

    // 1 when the file was read (even partly), 0 when it cannot be opened.
    int Load();
    void Clear();
    // The code of the first key equal to `key` (under the program-wide case switch), "" when none.
    // The table is loaded first when it is empty.
    std::string Lookup(const std::string& key);
    // 1 when `name` starts like a VIN whose maker is in the table; `code` receives the code.
    int CodeFromVIN(const std::string& name, std::string& code);
    // code\AB\CD\name for a VIN-like name (pairs 4-5 and 6-7 in capitals), "" otherwise.
    std::string FolderPath(const std::string& name);

    int32_t Count() const { return count; }

private:
    int32_t count = 0;
    std::vector<std::string> keys;
    std::vector<std::string> values;
};

extern Codification theCodification;
