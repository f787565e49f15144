// A fault-journal file comes from the communication driver or from a stored session trace: any
// bytes, in either layout, must read without reading past the file. The first byte picks the
// layout, the rest is the file.
#include "managers/LireFichierJDD.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // An exact-size copy, so that any read beyond the file is seen.
    std::vector<uint8_t> fichier(data + 1, data + size);
    std::FILE* f = fmemopen(fichier.data(), fichier.size(), "rb");
    if (!f) return 0;
    JDD_Data jdd;
    jdd.m_iPhase = data[0] & 1;
    LireJournalJDD(f, jdd, [](const std::string& code) { return code == "01" ? std::string("BMF") : std::string(); });
    std::fclose(f);
    // The dump and the copy of a short journal (a long one only slows the run down).
    if (jdd.m_nbdefauts <= 64) {
        std::ostringstream dump;
        dump << jdd;
        JDD_Data copie;
        copie = jdd;
    }
    return 0;
}
