#pragma once
// The fault-journal windows: a list of journal lines in the upper part, and under it a zone of
// labelled values that follow the line chosen in the list. TJDDWindow shows journals of the
// first layout, TJDDWindowPhase2 those of the second (its list is CJddListPhase2, which shows
// the visible events only). F8 writes the journal to an XML export file whose name the window
// builds at construction, and tells the technician where; the file is the technician's and stays
// when the window is destroyed. Both windows export one line per event of the journal, in the
// same vocabulary: status "0" for an appearance, "1" for a disappearance, with the event's
// mileage.
//
// The arrays handed to the windows stay their caller's and must outlive the window.
#include "forms/t2kwindow.h"

#include <cstdint>
#include <string>

class CJddListPhase2;
class TT2KListBox;

// The export file of a journal window: the folder of "PathXmlJdd=" (default "C:"), the date and
// time, the vehicle type and the VIN of the screen library's context (each made safe for a file
// name; one that the context does not hold is left out with its "_"), "_JDD.xml"; a name taken
// already gets a counter.
std::string JDD_NomFichierExport();

// What the journal windows of both layouts share: the two values of the left cells, the export
// file, the line count, the chosen line and the zone of values redrawn when it changes; F7 asks
// to go back to the start (a refusal drops the key), F8 exports a journal that has lines.
class TJDDWindowBase : public TT2KWindow {
public:
    bool Find(TEventInfo& info) override;
    void ToucheFonctionEvent(int key) override;

    // The chosen line; -1 when the journal has no line.
    int GetItemChoisi() const;
    void SetItemChoisi(int line) { m_iItemChoisi = line; }
    const std::string& GetFichierExport() const { return m_sFichierExport; }

protected:
    TJDDWindowBase(TWindow* parent, const std::string& title, const std::string& subtitle, const std::string& value0,
                   const std::string& value1, int lineCount);

    void RedessinerValeurs();
    // Writes the journal to the export file and tells the technician where.
    virtual void Exporter() = 0;

    std::string m_sValeur0;
    std::string m_sValeur1;
    std::string m_sFichierExport;
    int32_t m_nbLignes;
    TRect m_rListe;
    TRect m_rZone;
    int32_t m_iItemChoisi = 0;
};

class TJDDWindow : public TJDDWindowBase {
public:
    static constexpr int kListId = 217;
    static constexpr int kNbLibelles = 5;

    TJDDWindow(TWindow* parent, const std::string& title, const std::string& subtitle, const std::string* labels,
               const std::string& value0, const std::string& value1, int lineCount, const std::string* lineTexts,
               const std::string* row2Values, const std::string* row3Values, const std::string* row4Values);
    ~TJDDWindow() override;

    void SetupWindow() override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void PaintZonePrincipale(TDC& dc) override;

    // Chooses a line, selects it in the list and redraws the values.
    void ChangeItemChoisi(int line);
    // Draws the values that follow the chosen line.
    void UpdateValeursDefaut(TDC& dc);

    // The events of each line (the caller's arrays, one entry per line): the index of its
    // appearance and of its disappearance in the journal, -1 when the line has none. Without
    // them, a line is exported as a disappearance when its row-3 value holds a mileage, and as an
    // appearance when its row-2 value does or when it holds neither.
    void SetEvenements(const int* apparitions, const int* disparitions) {
        m_tabApparitions = apparitions;
        m_tabDisparitions = disparitions;
    }
    TT2KListBox* GetList() const { return m_pList; }
    const TRect& GetValueCell(int row) const { return m_rValeurs[row]; }
    const TRect& GetLabelCell(int row) const { return m_rLibelles[row]; }

protected:
    void ChildRemoved(TWindow* child) override;

private:
    void Exporter() override;

    std::string m_sLibelles[kNbLibelles];
    const std::string* m_tabTextes;
    const std::string* m_tabValeurs2;
    const std::string* m_tabValeurs3;
    const std::string* m_tabValeurs4;
    const int* m_tabApparitions = nullptr;
    const int* m_tabDisparitions = nullptr;
    TRect m_rLibelles[kNbLibelles];
    TRect m_rValeurs[kNbLibelles];
    TT2KListBox* m_pList = nullptr;
};

class TJDDWindowPhase2 : public TJDDWindowBase {
public:
    static constexpr int kListId = 217;
    static constexpr int kNbLignesGauche = 5;
    static constexpr int kNbLignesDroite = 7;

    // The labels: L0, L1, two labels not shown, L4; the two values; the events' texts,
    // mileages and states; L5 (the sort's title), L6; the event count; the per-event counters,
    // mileage ranges and pairing; L7 to L10, L2 and L3 (the appearance and disappearance
    // headings); the kinds and the visibility of the rows, which the list takes.
    TJDDWindowPhase2(TWindow* parent, const std::string& title, const std::string& subtitle, const std::string& l0,
                     const std::string& l1, const std::string& unused2, const std::string& unused3,
                     const std::string& l4, const std::string& value0, const std::string& value1, int lineCount,
                     const std::string* eventTexts, const uint32_t* eventKm, const std::string* eventStates,
                     const std::string& l5, const std::string& l6, int nbTotalEv, const int32_t* nbApparitions,
                     const int32_t* nbDisparitions, const uint32_t* kmMin, const uint32_t* kmMax,
                     const int32_t* appAssoc, const int32_t* dispAssoc, const std::string& l7, const std::string& l8,
                     const std::string& l9, const std::string& l10, const std::string& l2, const std::string& l3,
                     const int32_t* apparition, const int32_t* visible);
    ~TJDDWindowPhase2() override;

    void SetupWindow() override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void PaintZonePrincipale(TDC& dc) override;

    void ChangeItemChoisi(int line);
    void UpdateValeursDefaut(TDC& dc);

    CJddListPhase2* GetList() const { return m_pList; }
    int GetNbLignes() const { return m_nbLignes; }
    // The cells of the right panel (tests): appearance and disappearance columns of a row.
    const TRect& GetAppCell(int row) const { return m_rAppDroite[row]; }
    const TRect& GetDispCell(int row) const { return m_rDispDroite[row]; }

protected:
    void ChildRemoved(TWindow* child) override;

private:
    void Exporter() override;
    // The event of the chosen line; -1 when none.
    int EvenementChoisi() const;

    CJddListPhase2* m_pList = nullptr;
    std::string m_sL[11];
    const std::string* m_tabTextes;
    const uint32_t* m_tabKm;
    const std::string* m_tabEtats;
    const int32_t* m_tabNbApparitions;
    const int32_t* m_tabNbDisparitions;
    const uint32_t* m_tabKmMin;
    const uint32_t* m_tabKmMax;
    const int32_t* m_tabAppAssoc;
    const int32_t* m_tabDispAssoc;
    int32_t m_nbTotalEv;
    const int32_t* m_tabApparition;
    const int32_t* m_tabVisible;
    TRect m_rGauche;
    TRect m_rDroite;
    TRect m_rLibGauche[kNbLignesGauche];
    TRect m_rValGauche[kNbLignesGauche];
    TRect m_rLibDroite[kNbLignesDroite];
    TRect m_rAppDroite[kNbLignesDroite];
    TRect m_rDispDroite[kNbLignesDroite];
};
