#pragma once
// The identification form of a new-vehicle report: the preparer names the vehicle and himself.
// Two layouts, fixed by the report mode when the form is built: the PVN layout (vehicle, VIN,
// preparer's surname, first name, site, OPR number) and the DCU layout (vehicle, VIN, mileage,
// technician, site). Once completed, the form hands its lines to the report, keeps the preparer's
// identity in infopvn.ini and, in the PVN layout, the vehicle's age in days.
#include "forms/formulaire.h"

#include <memory>
#include <string>

class TEvSaisieIdPVN : public TEvFormulaire {
public:
    // Lines of the PVN layout.
    enum { ePVN_Vehicule = 0, ePVN_VIN, ePVN_NomPreparateur, ePVN_PrenomPreparateur, ePVN_Site, ePVN_NumeroOPR };
    // Lines of the DCU layout.
    enum { eDCU_Vehicule = 0, eDCU_VIN, eDCU_Kilometrage, eDCU_Technicien, eDCU_Site };

    TEvSaisieIdPVN(TWindow* parent, const std::string& title, const std::string& subtitle,
                   const std::string& vehicleType, const std::string& vin, const std::string& km);
    ~TEvSaisieIdPVN() override;

    // Shows the form and waits: 13 once completed and saved, 112 or 118; the last key read when
    // the message loops end first.
    int Execute();

    void InitChamps() override;
    int ValidationChamp(int line) override;
    void SauvegarderChamps() override;
    void CreerSaisie() override;
    void PrintFormulaire() override;

    void ToucheFonctionEvent(int key) override;
    void ValidEvent() override;
    void OtherKeyDownEvent(UINT key, UINT repeat, UINT flags) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void FlecheDroiteDownEvent(int repeat) override;
    void FlecheGaucheDownEvent(int repeat) override;
    void SetupWindow() override;

    void InitChampsPVN();
    void InitChampsDCU();
    void SauvegarderChampsPVN();
    void SauvegarderChampsDCU();
    // The vehicle's age in days: the whole calendar days from 8 November 1976 to today, less the
    // OPR number (its leading digits; none count as 0).
    long ComputeDateMES(const std::string& opr);
    // The same, untraced: below zero for a date of entry into service after today.
    long AgeSelonOPR(const std::string& opr);
    // Enter on the last line, every line filled and the last Enter confirmed it.
    int IsSaisieTerminee(int key);
    // Every line holds its value.
    bool IsComplete() const;
    static void RemplacerCaractere(std::string& text, char from, char to);

    // What the form holds, for the callers and the tests.
    int IsDCU() const { return m_bDCU; }
    int GetDerniereLigne() const { return m_iDerniereLigne; }
    int IsLectureSeule(int line) const;
    const std::string& GetKm() const { return m_sKm; }
    static int GetConfirmation() { return s_bConfirmation; }

private:
    std::string FichierInfoPVN() const;
    // The same file, its folder made when missing: for writing.
    std::string FichierInfoPVNEcrit() const;
    // The value line `line` takes from the text typed in its box, as Enter keeps it.
    std::string ValeurSaisie(int line, const std::string& text) const;
    std::string SaisieEnCours() const;
    // Keeps what was typed on the current line before the cursor moves.
    void GardeSaisie();
    // The project vehicles have no OPR number and no age.
    bool EstVehiculeProjet();
    // An OPR number typed on its line whose date of entry into service is after today gives no
    // age: it is refused as an empty line is, a box says why, and the line keeps no such number.
    // False when the text is not refused.
    bool RefuseNumeroOPR(int line, const std::string& text);
    // The read-only marks of `count` lines, all read-only to begin with.
    void DebutLignes(int count);
    // The vehicle and VIN lines, the first two of both layouts; the VIN line is typed when the
    // form was given none.
    void AjouteVehiculeVIN(const std::string& help, const std::string& vehicule, const std::string& vin);

    std::string m_sTypeVehicule;
    std::string m_sVIN;
    std::string m_sKm;
    int m_bDCU = 0;
    int m_iDerniereLigne = 0;
    bool m_bOPRRefuse = false; // the last validation refused the OPR number
    std::unique_ptr<int[]> m_pLectureSeule;
    // Shared by every identification form: only one is on show at a time.
    static int s_bConfirmation;
};
