#pragma once
// The screen-forms library's record of a local RTX job that another program asks for: the
// vehicle, the reference table, the two EMF texts, the five ECU texts and the service pairs.
#include "framework/containers.h"

#include <string>
#include <utility>
#include <vector>

class DonneesRTX {
public:
    static constexpr int kNbEmf = 2;
    static constexpr int kNbEcu = 5;

    // 1 when the VIN screen is to be shown for a record without VIN (the library's choice; 1
    // unless changed).
    static int AfficherEcranVin();
    static void SetAfficherEcranVin(int on);

    // Writes the record to the debug stream.
    void DebugOut() const;
    // Appends the first and the second text of every service pair to the two lists, pair by pair.
    void GetService(TIArrayAsVector<std::string>& first, TIArrayAsVector<std::string>& second) const;

    std::string m_sVIN;
    std::string m_sTableReference;
    std::string m_sEMF[kNbEmf];
    std::string m_sECU[kNbEcu];
    std::vector<std::pair<std::string, std::string>> m_Services;
};
