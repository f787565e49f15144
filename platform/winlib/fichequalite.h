#pragma once
// Quality sheets of the window library. A sheet is an XML file of ours, "fiche" + n + ".xml"
// (n from 1) in the folder of the setup path "PathFichQualite=": its date, vehicle, VIN, ECU,
// author, text, whether it was sent, whether it was changed after it was sent, whether it is
// marked to be sent, and whether a send of it went to a server that never confirmed it.
// "NbMemorisations" of section "FicheQualite" of "fichqual.ini" (program folder) counts the
// numbers given so far.
#include "forms/formulaire.h"
#include "forms/selection.h"

#include <string>

class CSetPrintElement;

class InfoFicheQualite {
public:
    // Sheet number `numero`, read from its file when it exists; otherwise a new sheet with the
    // vehicle, the VIN and the text given.
    InfoFicheQualite(int numero, const std::string& vehicule, const std::string& vin, const std::string& texte);

    // The sheet folder and the file of a number (a Windows path text).
    static std::string Dossier();
    static std::string Fichier(int numero);
    // "NbMemorisations" of "fichqual.ini", and its raise.
    // A count that is not a decimal number between 0 and the most sheets kept reads as 0.
    static int NbMemorisations();
    static void SetNbMemorisations(int count);
    // The highest number of a sheet file in the folder; 0 when there is none.
    static int PlusGrandNumeroEnregistre();

    // True when the file was there and read.
    bool Existe() const { return m_bLue; }
    // Writes the file (through a temporary file); false when it cannot be written.
    bool Ecrire() const;
    // Writes the file of a new sheet; false when a file of that number is already there.
    bool Creer() const;

    int GetNumero() const { return m_iNumero; }
    const std::string& GetDate() const { return m_sDate; }
    const std::string& GetVehicule() const { return m_sVehicule; }
    const std::string& GetVIN() const { return m_sVIN; }
    const std::string& GetCalculateur() const { return m_sCalculateur; }
    const std::string& GetFiche_etablie_par() const { return m_sAuteur; }
    const std::string& GetTexte() const { return m_sTexte; }
    bool GetEnvoyee() const { return m_bEnvoyee; }
    // The sheet went, then its text was changed: the text stored has not gone yet.
    bool GetModifiee() const { return m_bModifiee; }
    bool GetMarquee() const { return m_bMarquee; }
    // A send of the sheet went whole to the server, which never confirmed it: the server may hold
    // it, and a new send may make it arrive twice.
    bool GetNonConfirmee() const { return m_bNonConfirmee; }

    void SetNumero(int numero) { m_iNumero = numero; }
    void SetDate(const std::string& v) { m_sDate = v; }
    void SetVehicule(const std::string& v) { m_sVehicule = v; }
    void SetVIN(const std::string& v) { m_sVIN = v; }
    void SetCalculateur(const std::string& v) { m_sCalculateur = v; }
    void SetFiche_etablie_par(const std::string& v) { m_sAuteur = v; }
    void SetTexte(const std::string& v) { m_sTexte = v; }
    // A sheet sent goes with its text as it stands: nothing changed is left unsent.
    void SetEnvoyee(bool on) {
        m_bEnvoyee = on;
        if (on) m_bModifiee = false;
    }
    void SetModifiee(bool on) { m_bModifiee = on; }
    void SetMarquee(bool on) { m_bMarquee = on; }
    void SetNonConfirmee(bool on) { m_bNonConfirmee = on; }

    // A text as the file keeps it: control characters become blanks, the bytes that
    // Windows-1252 leaves undefined "?".
    static std::string TexteEnregistrable(const std::string& text);

    // Whether the texts a technician writes (author, ECU, vehicle, VIN, description) are those of
    // `other`, as the file keeps them.
    bool MemesTextes(const InfoFicheQualite& other) const;

    // The sheet as plain text lines (the mail body and the print).
    std::string Texte() const;
    // Fills a print set with the sheet.
    void Print(CSetPrintElement& set) const;

private:
    bool Lire();
    bool Contenu(std::string& text) const;

    int m_iNumero;
    bool m_bLue = false;
    std::string m_sDate, m_sVehicule, m_sVIN, m_sCalculateur, m_sAuteur, m_sTexte;
    bool m_bEnvoyee = false;
    bool m_bModifiee = false;
    bool m_bMarquee = false;
    bool m_bNonConfirmee = false;
};

// The question before a sheet that went already goes again (F3 sends it, F4 does not).
std::string QuestionRenvoiFiche(int numero);

// What the list's line and the form's heading say of a sheet's sending: "Envoyée", "Modifiée
// après envoi" (its text changed since, not yet sent), or "" for a sheet that never went.
std::string EtatEnvoiFiche(const InfoFicheQualite& fiche);

// The list of the stored sheets: one line per number, the sent ones marked. F2 sends, F5 and F6
// erase (all, the selected one), F8 prints, Enter opens.
class TEvMemoFicheQualite : public TT2KSelectionMemoWindow {
public:
    TEvMemoFicheQualite(TWindow* parent, const std::string& title, const std::string& subtitle);

    // Sheet i + 1 was sent.
    bool GetFicheQualiteEnvoyer(int index) const;
    // Marks sheet i + 1 to be sent (in its file), and its line.
    void SetMarquer(int index);
    // Takes the sending mark off sheet i + 1 (when its file exists), and off its line.
    void SetNonMarquer(int index);
    // Empties a line.
    void ClearItem(int index);

    void SetupWindow() override;
};

// The sheet form: author, ECU, vehicle, VIN and text; the date is the day's. Enter stores the
// sheet and answers 13, F2 stores it and answers 113 (a sheet that went keeps that mark when
// nothing was changed; changed, it is stored as a text still to be sent), F1 answers 112 and F7
// 118 without storing; F8 prints. A sheet without text is not stored: a box says which line is empty, and the form
// stays. A sheet number of -1 is a new sheet: it gets the number after the
// larger of NbMemorisations and the highest sheet on the disc, which is left in the number given.
// The texts are those of the interface's language.
class TEvSaisieFicheQualite : public TEvFormulaire {
public:
    // A new sheet starts with the vehicle, the VIN (`texte`) and the ECU (`calculateur`) given.
    TEvSaisieFicheQualite(TWindow* parent, const std::string& title, const std::string& subtitle, int& numero,
                          const std::string& vehicule, const std::string& chassis, const std::string& texte,
                          const std::string& calculateur = "");

    // Its Enter sends the sheet. A sheet that went already is asked about first (F3 sends it
    // again, F4 stays on the form); otherwise, unless the caller asks a question before the send
    // (`guarded` false), the form takes no key pressed before it was drawn nor in its first moments.
    int Execute(bool guarded = true);

    void InitChamps() override;
    void SetupWindow() override;
    void ToucheFonctionEvent(int key) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;

private:
    // Takes the line being typed and writes the sheet; false when it could not be written.
    bool Memoriser();
    // The label of the line that a sheet cannot go without when it is empty ("": none).
    std::string LigneVideRequise() const;
    // The sheet with the lines' values.
    InfoFicheQualite FicheDesLignes() const;

    int& m_rNumero;
    InfoFicheQualite m_Fiche;
    std::string m_sChassis;
    bool m_bEcrite = false;
};
