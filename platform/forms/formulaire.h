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
    // The box is a field (rt::win::SetTakesTyping) while it is not read-only.
    void SetupWindow() override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    void EvChar(UINT key, UINT repeat, UINT flags);
    void EvKeyDown(UINT key, UINT repeat, UINT flags);
    void EvKeyUp(UINT key, UINT repeat, UINT flags);
    LRESULT EvSetReadOnly(WPARAM on, LPARAM);
    LRESULT EvTypingDropped(WPARAM, LPARAM);

private:
    bool ForForm(UINT key) const;

    std::string m_sText;
    size_t m_uCaret = 0;
    int m_iMaxLength;
    bool m_bReadOnly = false;
    std::unique_ptr<CValidator> m_pValidator;
};

// The list of the form's lines: label and value columns (values first in a right-to-left
// language), the current line highlighted; Up and Down move it. Lines beyond its height scroll
// into view with the current line, a bar on its right edge showing where the view lies.
class TEvFormulaireList : public TWindow {
public:
    TEvFormulaireList(TEvFormulaire* form, int id, const TRect& rect, bool valuesFirst = false);

    int GetCurrent() const { return m_iCurrent; }
    // Selects a line (kept within the lines; a line the form does not offer keeps the selection).
    void SetCurrent(int line);
    // Redraws a line after its value was taken.
    void ValidationChamp(int line);
    // Where a line's value lies, in the form's client coordinates.
    TRect GetRectValeur(int line) const;
    // The first line shown (the current line is always among those shown).
    int GetFirstShown() const;

    bool Find(TEventInfo& info) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    void EvKeyDown(UINT key, UINT repeat, UINT flags);

protected:
    TEvFormulaire* m_pForm;
    bool m_bValuesFirst;
    int m_iCurrent = 0;

private:
    TRect ListClient() const;
    int LinesShown() const;
    bool Scrolls() const;
    // Kept as the view last lay: it moves only as far as the current line needs.
    mutable int m_iFirst = 0;
};

// The list of the forms whose lines come and go: a line inserted before the selected one, or
// deleted, keeps the selection on the same line of the form.
class TEvFormulaireListSimple : public TEvFormulaireList {
public:
    using TEvFormulaireList::TEvFormulaireList;

    // A line was inserted at `line` into the form's arrays.
    void InsertString(int line);
    // The line at `line` was removed from the form's arrays.
    void DeleteString(int line);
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
    const std::string& GetAide(int line) const;
    const std::string& GetMasque(int line) const;
    // The label as the list shows it: a label held as phrase markup is expanded.
    std::string GetLibelleAffiche(int line) const;
    // The heading text drawn above the lines (the form's name when empty).
    void SetEntete(const std::string& text);
    const std::string& GetEntete() const { return m_sEntete; }
    // Whether the list may select the line (every line here).
    virtual bool EstSelectionnable(int line) const;
    int GetLigneCourante() const;
    const TEvFormulaireEdit* GetSaisie() const { return m_pSaisie; }
    const TEvFormulaireList* GetListe() const { return m_pListe; }
    // Where the list of lines goes, and where the entry box of the current line goes.
    TRect GetRectListe() const;
    TRect GetRectSaisie() const;

    // A word not taken in the entry box is said naming its line.
    std::string TypingFieldName(HWND field) const override;
    // Typed in the entry box: the line of a word not taken has been read.
    void TypedInField();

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

private:
    // The help zone laid out again for a line said, or for the help back.
    void SaidLineChanged() override { CreerAide(); }
};

// A form of the screen-forms library with a title and no flag of its own.
class TEvFormulaireTitre : public TEvFormulaire {
public:
    TEvFormulaireTitre(TWindow* parent, const std::string& caption, const std::string& title,
                       const std::string& subtitle);
};

// The kinds of lines of the extended forms.
enum eTypeParam { eParamEdit = 0, eParamTitre = 2, eParamCoche = 3 };

// The extended form: each line is an entry, a heading or a tick line ("x" when ticked, else
// ""). The form fills its lines (InitChamps) when its window is made; the space bar ticks and
// unticks the current tick line; headings are never selected. Execute ends on F1, F7, or Enter
// once isPassageEcranSuivantAutorise(13) agrees.
class TEvFormulaireEx : public TEvFormulaire {
public:
    TEvFormulaireEx(TWindow* parent, const std::string& caption, const std::string& title, const std::string& subtitle,
                    int flag);

    // 13, 112 or 118; the last key read when the message loops end first.
    virtual int Execute();
    // Whether `key` may end the form. Here: Enter, once the mandatory lines are filled and the
    // last Enter left its line as it was; the lines are then saved.
    virtual int isPassageEcranSuivantAutorise(int key);
    // Whether the mandatory lines hold a value. Here: every entry line.
    virtual int isChampsObligatoireRenseigne();

    // A label: the phrase followed by the character (no character for '\0').
    std::string BuildLabel(long phrase, char character);
    // Adds a line of a kind; answers its index, -1 beyond the 50 lines.
    int AddChamp(const std::string& label, const std::string& help, const std::string& value, const std::string& mask,
                 int type);
    int GetType(int line) const;
    int GetConfirmation() const { return m_bConfirmation; }

    bool EstSelectionnable(int line) const override;
    void CreerSaisie() override;
    // Enter: an entry line is taken (ValidationChamp) and the selection moves down when it is
    // valid; a valid Enter that left its line unchanged sets the confirmation flag.
    void ValidEvent() override;
    void ToucheFonctionEvent(int key) override;
    void FlecheHauteDownEvent(int repeat) override;
    void FlecheBasseDownEvent(int repeat) override;
    bool Find(TEventInfo& info) override;
    void SetupWindow() override;
    void EvKeyDownEx(UINT key, UINT repeat, UINT flags);

protected:
    using TEvFormulaire::AddChamp;
    // Ticks or unticks the current tick line.
    void BasculeCoche();

    int m_types_champs[kMaxChamps] = {};
    int m_bConfirmation = 0;
};
