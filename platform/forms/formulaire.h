#pragma once
// Entry forms of the screen library: up to 50 lines, each with a label, a help text, a value and
// a mask (its length caps the input); the list of lines, the entry box of the current line and
// the checker of what is typed.
#include "forms/t2kwindow.h"

#include <memory>
#include <string>

class TEvFormulaire;

// Checks a typed text. Type 1 checks it against the mask, letter by letter ('n' a digit, 'a' a
// letter, 'x' a letter or a digit, any other mask letter any character; no longer than the mask);
// type 0 accepts any text.
class CValidator {
public:
    CValidator(int type, const std::string& mask, const std::string& thesaurus);
    int GetType() const { return m_iType; }
    const std::string& GetMask() const { return m_sMask; }
    bool IsValid(const std::string& text) const;

private:
    int m_iType;
    std::string m_sMask;
    std::string m_sThesaurus;
};

// The entry box: typed characters go in (when the checker accepts them); the form's keys
// (function keys, Enter, Up and Down, Left and Right when read-only) go on to the form.
class TEvFormulaireEdit : public TWindow {
public:
    TEvFormulaireEdit(TWindow* parent, int id, const std::string& text, const TRect& rect, int maxLength, int flag);

    void SetText(const std::string& text, int maxLength);
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_sText; }
    int GetText(char* buffer, int size) const;
    int GetMaxLength() const { return m_iMaxLength; }
    void SetReadOnly(bool on);
    bool IsReadOnly() const { return m_bReadOnly; }
    // The box owns its checker.
    void setValidator(CValidator* validator) { m_pValidator.reset(validator); }
    const CValidator* getValidator() const { return m_pValidator.get(); }

    bool Find(TEventInfo& info) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    void EvChar(UINT key, UINT repeat, UINT flags);
    void EvKeyDown(UINT key, UINT repeat, UINT flags);
    void EvKeyUp(UINT key, UINT repeat, UINT flags);
    LRESULT EvSetReadOnly(WPARAM on, LPARAM);

private:
    bool ForForm(UINT key) const;

    std::string m_sText;
    size_t m_uCaret = 0;
    int m_iMaxLength;
    bool m_bReadOnly = false;
    std::unique_ptr<CValidator> m_pValidator;
};

// The list of the form's lines: label and value columns (values first in a right-to-left
// language), the current line highlighted; Up and Down move it.
class TEvFormulaireList : public TWindow {
public:
    TEvFormulaireList(TEvFormulaire* form, int id, const TRect& rect, bool valuesFirst = false);

    int GetCurrent() const { return m_iCurrent; }
    void SetCurrent(int line);
    // Redraws a line after its value was taken.
    void ValidationChamp(int line);
    // Where a line's value lies, in the form's client coordinates.
    TRect GetRectValeur(int line) const;

    bool Find(TEventInfo& info) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    void EvKeyDown(UINT key, UINT repeat, UINT flags);

private:
    TEvFormulaire* m_pForm;
    bool m_bValuesFirst;
    int m_iCurrent = 0;
};

class TEvFormulaire : public TT2KWindow {
public:
    static constexpr int kMaxChamps = 50;
    static constexpr int kListId = 201;

    TEvFormulaire(TWindow* parent, const std::string& caption, const std::string& title, const std::string& subtitle,
                  int flag);
    ~TEvFormulaire() override;

    // --- The form's operations, in this order ---
    // Builds the lines.
    virtual void InitChamps();
    // Takes the entry box's text into a line; non-zero when it is valid.
    virtual int ValidationChamp(int line);
    // Writes the changed lines where they belong.
    virtual void SauvegarderChamps();
    // Opens the entry box on the current line.
    virtual void CreerSaisie();
    virtual void PrintFormulaire();

    // Redraws the help zone with the current line's help text.
    void CreerAide();
    void CreerAide(TDC& dc);

    // Adds a line; answers its index, -1 beyond the 50 lines.
    int AddChamp(const std::string& label, const std::string& help, const std::string& value, const std::string& mask);
    int GetNbChamps() const { return m_nb_champs; }
    const std::string& GetLibelle(int line) const;
    const std::string& GetValeur(int line) const;
    const std::string& GetNomFormulaire() const { return m_sNomFormulaire; }
    int GetLigneCourante() const;
    // Where the list of lines goes, and where the entry box of the current line goes.
    TRect GetRectListe() const;
    TRect GetRectSaisie() const;

    bool Find(TEventInfo& info) override;
    void EvSetFocus(HWND lostFocus);
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    void PaintZonePrincipale(TDC& dc) override;

protected:
    std::string m_noms_champs[kMaxChamps];
    std::string m_aides_champs[kMaxChamps];
    std::string m_valeurs_champs[kMaxChamps];
    std::string m_masques_champs[kMaxChamps];
    int m_champs_modifies[kMaxChamps] = {};
    int m_nb_champs = 0;
    std::string m_sEntete;
    int m_bModifie = 0;
    int m_iChoixCourant = -1;
    std::string m_sSaisie;
    TEvFormulaireEdit* m_pSaisie = nullptr;
    TEvFormulaireList* m_pListe = nullptr;
    std::string m_sNomFormulaire;
    int m_iFlag;
};
