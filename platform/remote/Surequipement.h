#pragma once
// The server-services library's over-equipment record writer (equipment added to a vehicle,
// kept by the maker's remote services per VIN and equipment code). No server is reached from
// here: a record goes to the basket of pending uploads, as a file of its own.
#include "remote/ServerError.h"

#include <optional>
#include <string>

class Surequipement {
public:
    // The operation named in the errors of this writer.
    static constexpr const char* OPERATION = "SUREQUIPEMENT";
    // The error code of a record that could not be put in the basket.
    static constexpr const char* ERREUR_PANIER = "MSE001";

    // Puts the record of the VIN and equipment code in the basket: 1 and "no error", or 0 and an
    // error of level 'E' when the basket cannot take it.
    int Ecrire_Enreg(const std::string& vin, const std::string& lcdv);
    const ServerError& getErrorInfo() const { return m_oErreur; }

    // Tests: every writer answers this outcome and records nothing, until reset.
    static void ForceOutcome(std::optional<ServerError> outcome);

private:
    ServerError m_oErreur;
};
