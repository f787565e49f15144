#pragma once
// The text and message screens of the window library.
#include "forms/dialogs.h"
#include "forms/t2kwindow.h"
#include "framework/containers.h"

#include <string>
#include <vector>

// A screen that shows a heading, a message, a prompt and a last text, one under the other;
// each may be empty and may hold phrase markup, expanded when shown.
class TStandardTextWindow : public TT2KWindow {
public:
    TStandardTextWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                        const std::string& heading, const std::string& message, const std::string& prompt,
                        const std::string& lastText);
    // The list form: the lines, one under the other, in place of the message.
    TStandardTextWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                        const std::string& heading, const TIArrayAsVector<std::string>& lines,
                        const std::string& prompt, const std::string& lastText);

    // How the texts are laid out: centred (first value 1) and framed (second value 1).
    void ConfigureMessage(int centred, int framed);
    // Replaces the texts of the window.
    void SetText(const std::string& heading, const std::string& message, const std::string& prompt, int centred,
                 int framed);
    // Repaints the main zone now.
    void RePaintZonePrincipale();

    const std::string& GetHeading() const { return m_sHeading; }
    const std::string& GetMessage() const { return m_sMessage; }
    const std::string& GetPrompt() const { return m_sPrompt; }
    const std::vector<std::string>& GetLines() const { return m_Lines; }

    void PaintZonePrincipale(TDC& dc) override;

private:
    std::string m_sHeading;
    std::string m_sMessage;
    std::string m_sPrompt;
    std::string m_sLast;
    std::vector<std::string> m_Lines;
    int m_bCentred = 0;
    int m_bFramed = 0;
};

// A text screen that also shows a web address: the heading, the message, the prompt, then the
// address, underlined, as the last text.
class TEvUrlTextWindow : public TStandardTextWindow {
public:
    TEvUrlTextWindow(TWindow* parent, const std::string& title, const std::string& subtitle, const std::string& text1,
                     const std::string& text2, const std::string& url, const std::string& text4);

    // The address as given (phrase markup, expanded when shown).
    const std::string& GetUrl() const { return m_sUrl; }

private:
    std::string m_sUrl;
};

// A screen that shows a heading, a list of two columns (labels and values), and a last text.
class TStandardListWindow : public TT2KWindow {
public:
    TStandardListWindow(TWindow* parent, const std::string& title, const std::string& subtitle,
                        const std::string& heading, const std::vector<std::string>& labels,
                        const std::vector<std::string>& values, const std::string& lastText);

    // How the texts are laid out: centred (first value 1) and framed (second value 1).
    void ConfigureMessage(int centred, int framed);
    const std::vector<std::string>& GetLabels() const { return m_Labels; }
    const std::vector<std::string>& GetValues() const { return m_Values; }

    void PaintZonePrincipale(TDC& dc) override;

private:
    std::string m_sHeading;
    std::vector<std::string> m_Labels;
    std::vector<std::string> m_Values;
    std::string m_sLast;
    int m_bCentred = 0;
    int m_bFramed = 0;
};

// A modal box over the parent: title, subtitle, heading, message and help text, a picture,
// and the keys of a layout (see eTouchesDispo). Answers the key pressed (114 is F3), or 27 when
// the message loops end first. The value is not used here. A box of choices acts (it takes no
// key in its first moments, TT2KWindow::SetKeysAct); one that Enter alone closes only tells
// something, unless it is `guarded` (its Enter sends, writes or deletes).
int MessageBoxT2K(TWindow* parent, const std::string& title, const std::string& subtitle, const std::string& heading,
                  const std::string& message, const std::string& help, eTouchesDispo layout, const std::string& picture,
                  int value, bool guarded = false);
