#pragma once
// One parameter as a screen shows it: its label, value, unit and help, the limits that colour
// the value, the phrase sources of those texts, and the colours of its row. It writes itself as
// one text line (the export line) and reads itself back from it, and measures and draws itself
// as one row of a parameter screen.
#include "db/ValeurDiscrete.h"
#include "framework/color.h"
#include "framework/dc.h"
#include "framework/gdi.h"
#include "framework/geometry.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class TParamIHM {
public:
    TParamIHM();
    TParamIHM(const TParamIHM& other);
    // Copies everything but the line count, which the target keeps.
    TParamIHM& operator=(const TParamIHM& other);
    bool operator==(const TParamIHM& other) const;

    void InitParam();
    // Empties the texts and the identifier, removes the limits, zeroes time and number.
    void ResetParam();

    // Writes the export line and one newline.
    void ExportParam(std::ostream& out) const;
    // Appends the marker and one field to an export line being built.
    static void AddExportParam(std::string& line, int32_t value);
    static void AddExportParam(std::string& line, long value);
    static void AddExportParam(std::string& line, float value);
    static void AddExportParam(std::string& line, unsigned char value);
    static void AddExportParam(std::string& line, const std::string& value);
    // Reads an export line (without its end); 1 when read or empty, 0 when malformed (the record
    // is then unchanged).
    int ImportParam(const std::string& line);
    // 0: each newline becomes "<CRLF>"; 1: each "<CRLF>" becomes a newline.
    static std::string ConvertirCRLF(int versRetourLigne, const std::string& texte);

    // The number of text lines the row needs in these columns.
    int CalculerNbLignes(TDC& dc, const TRect& rectLibelle, const TRect& rectValeur, int largeurUnite, int hauteurMin,
                         const TFont& font) const;
    // Draws the row from `y` when it ends above `basY`; sets m_bVisible; returns m_iNbLignes.
    int Dessiner(TDC& dc, int y, const TRect& rectLibelle, const TRect& rectValeur, int basY, int largeurUnite,
                 const TFont& font, int selectionne, int index);

    int32_t m_bVisible;
    std::string m_strLibelle;
    std::string m_strCodeLibelle;
    std::string m_strCodeValeur;
    std::string m_strCodeUnite;
    std::string m_strCodeAide;
    std::string m_strValeur;
    float m_fMin;
    float m_fMax;
    int32_t m_iTemps;
    float m_fValeur;
    std::vector<ValeurDiscrete> m_tabValeursDiscretes;
    std::string m_strUnite;
    std::string m_strAideParam;
    std::string m_strFormat;
    int32_t m_bDiscval;
    int32_t m_bIsString;
    long m_lInfoParam;
    int32_t m_iNumBd;
    std::string m_strIdentifiant;
    uint8_t m_cCodeErreur;
    int32_t m_iNbLignes;
    TColor m_colTexte;
    TColor m_colTexteSelection;
    TColor m_colFondImpair;
    TColor m_colFondPair;
    TColor m_colFondSelection;
};

// The rows of a parameter screen, in display order.
using TTabParamIHM = std::vector<TParamIHM>;
