#pragma once
// The window library's code entry: a prompt, a field of at most N characters taken from a set
// of admitted characters, and a captioned picture on each side. The entered code is handed out
// once Enter has been pressed on a non-empty field.
#include "forms/t2kwindow.h"

#include <string>

class TT2KSaisieCodesWindow : public TT2KWindow {
public:
    // `heading` and `prompt` are shown above the field, `label` before it; `admitted` lists the
    // characters the field takes (all when empty). The field takes at most `length` characters,
    // and at most `maxLength` when that is positive; Enter gives the code once the field holds
    // at least `minLength` characters (one at least). The last value means nothing here.
    TT2KSaisieCodesWindow(TWindow* parent, const std::string& title, const std::string& subtitle, int length,
                          const std::string& heading, const std::string& prompt, const std::string& label,
                          const std::string& admitted, int minLength, int maxLength, int option);

    void setLeftBitmap(const std::string& picture, const std::string& caption);
    void setRightBitmap(const std::string& picture, const std::string& caption);

    // The code entered: empty until Enter is pressed on a non-empty field.
    const std::string& getCode() const { return m_sCode; }
    // The field as typed so far.
    const std::string& getField() const { return m_sField; }

    bool Find(TEventInfo& info) override;
    // The window is its own field (rt::win::SetTakesTyping).
    void SetupWindow() override;
    void EvChar(UINT key, UINT repeat, UINT flags);
    void ValidEvent() override;
    void PaintZonePrincipale(TDC& dc) override;

private:
    int m_iLength;
    int m_iMinLength;
    std::string m_sHeading, m_sPrompt, m_sLabel, m_sAdmitted;
    std::string m_sLeftPicture, m_sLeftCaption, m_sRightPicture, m_sRightCaption;
    std::string m_sField;
    std::string m_sCode;
};
