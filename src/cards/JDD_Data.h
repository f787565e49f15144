#pragma once
// The fault journal (JDD) of an ECU: the faults it has seen, each with the mileage at which it
// appeared or disappeared and up to eight values captured at that moment. `JDD_Data` holds
// the contents of one journal file; it is filled once by the journal reader, then copied.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// One associated value: its type byte and 4 value bytes holding the value in the width of its
// type (a byte, an unsigned 16-bit or 32-bit integer, or a float), little-endian from the first
// byte, unused bytes 0.
struct JDD_VarAss {
    uint8_t m_type = 0;
    std::array<uint8_t, 4> m_valeur{};
};

// One fault of the journal.
struct JDD_Defaut {
    static constexpr int kMaxVarAss = 8;

    JDD_Defaut();

    char m_codedef[5];       // fault code (three characters, or four hexadecimal digits), NUL-terminated
    char m_groupe;           // always 'A'
    std::string m_textes;    // the fault's text
    std::string m_fam;       // family code
    int m_apparition;        // 1 appearance of the fault, 0 disappearance
    uint32_t m_kmapparition; // mileage at the event; 4294967295 unknown
    uint8_t m_nbva;          // number of values kept in m_tVarAss, at most 8
    std::array<JDD_VarAss, kMaxVarAss> m_tVarAss;
    char m_code_UCE[3];   // two-character ECU code, NUL-terminated; empty in the first layout
    uint8_t m_typedefaut; // fault-type byte of the second layout; 0 in the first
    // The event's place among the records of the journal file it was read from, from 0; -1 when
    // not known. The journal's screens reorder their copy of the events: the place still names it.
    int32_t m_iRang = -1;
};

class JDD_Data {
public:
    // Unknown total mileage, and unknown full flag.
    static constexpr uint32_t kKmInconnu = 0xFFFFFFFFu;
    static constexpr uint8_t kPleinInconnu = 255;

    // An empty journal: no faults, every number 0, phase 1.
    JDD_Data() = default;
    JDD_Data(const JDD_Data& other);
    JDD_Data& operator=(const JDD_Data& other);

    // Drops this journal's faults (m_nbdefauts := 0) and takes the full flag, the total mileage
    // and the phase of the other.
    void CopierEntete(const JDD_Data& other);

    uint8_t m_jddplein = 0;   // 0 not full, 255 unknown, any other value full
    uint32_t m_kmtotal = 0;   // total mileage of the vehicle; 4294967295 unknown
    uint32_t m_nbdefauts = 0; // number of faults of the journal
    // The faults: the first m_nbdefauts entries are the journal's. The array may be longer
    // than the count (a filtered copy is made into an array as long as its source); a count
    // above the array's length is never read past the array.
    std::vector<JDD_Defaut> m_pDefauts;
    int m_iPhase = 1; // the vehicle's journal phase: 0 second layout, any other value first layout
};

// Text dumps for the debug trace, one item a line.
std::ostream& operator<<(std::ostream& os, const JDD_VarAss& va);
std::ostream& operator<<(std::ostream& os, const JDD_Defaut& d);
std::ostream& operator<<(std::ostream& os, const JDD_Data& jdd);

// The text of a typed value: types 1, 2 and 3 the unsigned 8-, 16- or 32-bit value (little-endian),
// type 4 the float; any other type has no text.
std::string FormatTypedValue(const JDD_VarAss& va);

// The four values a first-layout event froze, as its context page shows them, into cellules[0]
// to cellules[3]: the battery voltage, the key's state, the outside and the coolant temperatures;
// "---" for a state or a temperature the ECU did not know. The words come from the dictionary
// named (the current language's when empty); a right-to-left language puts the units first.
void JDD_ValeursContexte(const JDD_Defaut& d, std::string* cellules, bool droiteAGauche,
                         const std::string& dictionnaire = std::string());
