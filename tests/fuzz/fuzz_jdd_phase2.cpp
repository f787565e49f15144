// A phase-2 fault journal comes from the ECU: any events, any count. The three sorts, the
// pairing and the rows of the simplified screens must stay within the journal's count and its
// array and leave every pairing index inside the events. The first byte gives the count beyond
// (or below) the array, the second the mode; then 12 bytes an event: five code bytes, the kind,
// the mileage (little-endian) and two bytes that pick the family.
#include "cards/JDD_Data.h"
#include "screens/AutomateJDDPhase2.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kEvent = 12;
const char* const kFamilies[] = {"", "INJ", "ABS", "inj", "BMF"};

JDD_Data Build(const uint8_t* data, size_t size) {
    JDD_Data j;
    for (size_t at = 2; at + kEvent <= size && j.m_pDefauts.size() < 256; at += kEvent) {
        const uint8_t* e = data + at;
        JDD_Defaut d;
        std::memcpy(d.m_codedef, e, 5);
        d.m_apparition = e[5] % 3 == 2 ? -1 : e[5] % 2;
        d.m_kmapparition = static_cast<uint32_t>(e[6]) | static_cast<uint32_t>(e[7]) << 8 |
                           static_cast<uint32_t>(e[8]) << 16 | static_cast<uint32_t>(e[9]) << 24;
        d.m_fam = kFamilies[e[10] % 5];
        d.m_textes = std::string(reinterpret_cast<const char*>(e), kEvent);
        j.m_pDefauts.push_back(d);
    }
    j.m_nbdefauts = static_cast<uint32_t>(j.m_pDefauts.size()) + (data[0] & 0x0F) - 4;
    if (data[0] & 0x80) j.m_nbdefauts = 0xFFFFFFFFu;
    return j;
}

void Check(const AutomateJDDPhase2& a) {
    const int n = a.m_nbEvenements;
    for (int i = 0; i < n; ++i) {
        const int app = a.m_tabAppAssoc[static_cast<size_t>(i)];
        const int disp = a.m_tabDispAssoc[static_cast<size_t>(i)];
        if (app < -1 || app >= n || disp < -1 || disp >= n) std::abort();
    }
    if (a.JDD2_GetNbPaires(1) > n || a.JDD2_GetNbPaires(2) > n) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int mode = data[1] % 3;
    for (int tri = 0; tri < 3; ++tri) {
        JDD_Data j = Build(data, size);
        const size_t array = j.m_pDefauts.size();
        AutomateJDDPhase2 a(nullptr, nullptr, "");
        if (tri == 0) a.JDD2_TriParFamille(&j);
        if (tri == 1) a.JDD2_TriParKm(&j);
        if (tri == 2) a.JDD2_TriParEvnt(&j);
        if (j.m_pDefauts.size() != array) std::abort();
        a.JDD2_Appariement(&j, mode);
        a.JDD2_VisibiliteSimplifie1(&j, mode);
        Check(a);
        if (a.m_nbEvenements > 0) a.JDD2_VisibiliteSimplifie2(&j, a.m_tabCodes[0]);
        Check(a);
        // A second sort on the sorted journal, as when the technician changes the sort.
        a.JDD2_TriParEvnt(&j);
        a.JDD2_TriParKm(&j);
        a.JDD2_Appariement(&j, mode);
        a.JDD2_VisibiliteSimplifie1(&j, mode);
        Check(a);
    }
    return 0;
}
