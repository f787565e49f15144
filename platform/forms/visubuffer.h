#pragma once
// The saved-screen slots of the screen library: five slots in which a screen can be stored and
// later shown or printed again. Slot n (1 to 5) keeps a parameter screen in the files
// "mesupara.mt<n>" (its description) and "mesupara.pt<n>" (its values) of the PATH_CBDPARAM
// folder; which slots are used, and by what, is kept in "mesupara.ini" beside them.
#include "framework/dc.h"
#include "framework/geometry.h"

#include <string>
#include <vector>

class TEvVisuBufferTEP {
public:
    static constexpr int kNbBuffers = 5;

    TEvVisuBufferTEP();

    // The first slot that holds nothing (1 to 5); 0 when all are used.
    int GetFirstFreeBuffer(int& slot) const;
    // The two files of a slot (params file, data file), as full path texts; 0 for no such slot.
    int ChargerNomsSauveEcran(std::string& fichierParam, std::string& fichierDonnees, int slot) const;
    // Records that the slot of that index (0 to 4) now holds a parameter screen, with the date,
    // the time, the vehicle, the engine type and the ECU of the tool context.
    int SaveGeneralData(int index);
    // Whether the slot (1 to 5) holds a parameter screen.
    bool EstMPM(int slot) const;
    bool EstUtilise(int slot) const;
    bool EstLibre(int slot) const { return !EstUtilise(slot); }
    // What a used slot recorded ("" for a free slot).
    std::string GetDateBuffer(int slot) const;
    std::string GetHeureBuffer(int slot) const;
    std::string GetVehiculeBuffer(int slot) const;
    std::string GetTypeMotBuffer(int slot) const;
    std::string GetNomCalBuffer(int slot) const;
    int EffaceBuffer(int slot) { return EffacerBuffer(slot); }
    // The text lines of a used slot's two files, in order (empty for a free slot).
    std::vector<std::string> StoredLines(int slot) const;
    // Frees a slot (1 to 5) and removes its files.
    int EffacerBuffer(int slot);
    // Draws the five slots as small boxes, filled when used, ending at `point` (starting there
    // for right-to-left languages), their bottom on its y; answers the width they take.
    int DessineFenetreBufferSansTouche(TDC& dc, const TPoint& point, int rightToLeft = 0) const;

    // The file of the slot states.
    static std::string FichierEtats();

private:
    std::string Etat(int slot) const;
    std::string Info(const char* name, int slot) const;
};

class TWindow;
// Prints the stored texts of a slot that does not hold a parameter screen (its two files, line
// by line); non-zero when something was printed.
int PrintBuffer(TWindow* parent, int slot);
