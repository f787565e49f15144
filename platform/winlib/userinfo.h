#pragma once
// The workshop user's details (point of sale), kept in "INFOPDV.INI" of the folder PATH_NAME,
// section "INFOPDV": keys "CodeClient", "Pays", "Langue", "RaisonSociale", "Adresse",
// "ComplementAdresse", "Ville", "Contact", "Telephone", "Fax", "Email", "IdPC",
// "VersionFirmware", "NiveauVersion". Missing keys read empty.
#include <string>

class C_InfosUtilisateurVORI {
public:
    // The language in which the details are asked (kept; the details are the same).
    explicit C_InfosUtilisateurVORI(std::string langue = "");

    // Reads the file; false when it is missing (the details are then empty).
    bool Charger();
    // Writes the details back (the file is made when missing); false when it cannot be written.
    bool Enregistrer() const;

    const std::string& getLangueDemandee() const { return m_sLangueDemandee; }

    std::string CodeClient, Pays, Langue, RaisonSociale, Adresse, ComplementAdresse, Ville, Contact, Telephone, Fax,
        Email, IdPC, VersionFirmware, NiveauVersion;

    // The file's path (PATH_NAME + "INFOPDV.INI").
    static std::string FilePath();

private:
    std::string m_sLangueDemandee;
};
