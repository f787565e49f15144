#pragma once
// The base of the step automata of the battery tests: a numbered state, a loop that shows the
// current state's screen and moves on the key pressed, and the screens they share (a text
// screen, a two-column list, a countdown pause). Every screen runs its own local loop and is
// gone when the call returns; the keys are those of the screen library (27 none yet, 13 Enter,
// 112 F1, 118 F7).
#include <functional>
#include <string>
#include <vector>

class TWindow;

class CEvAutomatePVN {
public:
    CEvAutomatePVN(TWindow* parent, const std::string& title, const std::string& subtitle);
    virtual ~CEvAutomatePVN();

    // Runs the states; answers 13, 112 or 118.
    virtual int Execute() = 0;
    // Moves on after F1 (or Enter): the key becomes 27 to go on, or stays the final key.
    virtual void UpdatePrevStep(int& key) = 0;
    virtual void UpdateNextStep(int& key) = 0;

    // A text screen of a phrase (F1, F7 and Enter).
    int DisplayWindow(long phrase);
    int DisplayWindow(const std::string& text);
    // A text screen: message flags (bit 0 centred, bit 1 framed), key mask (bit 0 F1, bit 6 F7, bits 1
    // to 5 and 7 bind F2 to F6 and F8 to the next key labels of the list), the Enter key.
    int DisplayWindowEx(const std::string& text, const std::string& second, int messageFlags, int keyMask, bool enter,
                        const std::vector<int>& keyLabels = {});
    // A list of labels and values; Enter and F7 only.
    int DisplayWindowList(const std::vector<std::string>& labels, const std::vector<std::string>& values);
    // A countdown of `seconds`; 13 when it runs out (at once for 0), 112 or 118 when left before.
    int DisplayPause(unsigned int seconds);
    // The countdown text: phrase 135880 with "MM:SS" for its star.
    std::string BuildTempoMessage(unsigned int seconds);
    // One session with the battery tester, the texts on screen (F4 and F7 end the wait): 13 when the
    // result came (transfer 1, its B RSLT value and T CODE text), else 112 with 0, -1 and "";
    // 27 when the screen cannot be built.
    int DisplayWindowSpecific(const std::string& text, const std::string& second, int& transfert, int& bRslt,
                              std::string& tCode);

protected:
    // The loop of the states: `screen` shows the current state's screen and answers its key; Enter
    // moves on through UpdateNextStep, 112 back through UpdatePrevStep. Ends on 13, 112 or 118, or
    // once the program quits (every screen would answer at once: the test ends rather than show
    // them again).
    int RunSteps(const std::function<int()>& screen);

    TWindow* m_pParent;
    std::string m_sTitre;
    std::string m_sSSTitre;
};
