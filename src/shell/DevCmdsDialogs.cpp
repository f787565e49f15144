// The developer menu's commands that open the screen library's dialogs, its parameter window
// and its generic dialog with test texts.
#include "shell/mirvanWindow.h"

#include "base/CModeRZ2000.h"
#include "forms/dialogs.h"
#include "forms/generic_dialog.h"
#include "forms/paramwindow.h"
#include "phrases/phrases.h"
#include "runtime/display.h"
#include "runtime/setup.h"
#include "win/modal_wait.h"

#include <cassert>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The pointer array has room for more entries than the refresh fills. The fill loop in
// OnZorvaneRtep does not check this bound, so kRtepItems must not exceed it.
constexpr int kRtepItemsMax = 50;
constexpr int kRtepItems = 24;
constexpr UINT kRtepDelayMs = 250;

// The display items of "Ouvrir RTEP" while its window is open.
InterfaceAffichage** g_ppRtepItems = nullptr;

std::string Phrase(long number) { return GetDicoPhrase(number); }

// Shows the text with wait dialogue 5 and waits, handling the messages, until the technician
// answers it (or the dialogue is gone, or the message loops end).
void AttendDialogue5(const std::string& text) {
    // The dialogue gets the address of this local and the wait reads it by reference, so the
    // dialogue is closed below before the function returns.
    int done = 0;
    const std::string caption = Phrase(62882);
    OuvreDialogue5(&done, caption.c_str(), text.c_str(), nullptr, nullptr);
    // There is nothing to wait for when the answer is already in or the dialogue did not open.
    if (!done && GetDialogue5()) {
        rt::win::WaitFor attente;
        attente.label = "wait dialogue 5";
        attente.done = [&done] { return done != 0 || !GetDialogue5(); };
        rt::win::ModalWait(attente);
    }
    // Reached on each way out of the wait, including a program quit, so the dialogue is never left
    // open behind the command.
    FermeDialogue5();
    ActiveMessage();
}

// Lets `ms` pass while the messages are handled; ends early when `stop` is set. False when the
// program quits first.
bool AttendDelai(UINT ms, const int& stop) {
    // A stop that is already set counts as success without a wait; the caller's loop condition
    // then ends the loop.
    if (stop) return true;
    rt::win::WaitFor attente;
    attente.label = "parameter window refresh";
    attente.deadlineMs = ms;
    attente.done = [&stop] { return stop != 0; };
    return rt::win::ModalWait(attente) != rt::win::WaitEnd::Quit;
}

// Clearing the vector leaves no deleted pointers behind, so OnZorvaneRtep can call this at the
// start of each pass and once more at the end. An empty vector is left as it is.
void DeleteItems(std::vector<InterfaceAffichage*>& items) {
    for (InterfaceAffichage* item : items)
        delete item;
    items.clear();
}

} // namespace

void mirvanWindow::OnZorvaneOuvreDialogue1() {
    OuvreDialogue1(Phrase(1500).c_str(), Phrase(111000).c_str());
    SourisNormale();
}

void mirvanWindow::OnZorvaneOuvreDialogue2() {
    OuvreDialogue2(Phrase(150).c_str(), Phrase(100000).c_str());
    SourisNormale();
}

// Counterpart of OnZorvaneOuvreDialogue2, which returns without closing its dialogue.
void mirvanWindow::OnZorvaneFermeDialogue2() {
    FermeDialogue2();
    SourisNormale();
}

void mirvanWindow::OnZorvaneOuvreDialogue4() {
    OuvreDialogue4(Phrase(45665).c_str(), Phrase(50000).c_str(), "000000.000", Phrase(120000).c_str(), "O");
    SourisNormale();
}

void mirvanWindow::OnZorvaneOuvreDialogue5() {
    // Bit 0 of the mode selects the name: mode 3 gives "RZ2000 Ri", mode 2 gives "RZ2000".
    const char* product = (CFacadeModeRZ2000().WhichMode() & 1) ? "RZ2000 Ri" : "RZ2000";
    CSentenceExpander text;
    text.setTextFormat(2);
    text.clearText();
    if (LEXA_GlobalExternalData::gObj()->getBidi()) {
        // Read from right to left: each line's mark comes first.
        text.concatFreeText(".");
        text.concatCode(1784);
        text.goToLine(1);
        text.concatFreeText(":");
        text.concatCode(1068);
        // In this branch the star is replaced in a separate step after the phrase is added; the
        // other branch passes the replacement along with the phrase number.
        text.replaceStar("");
        text.goToLine(1);
        text.concatFreeText(".");
        text.concatCode(66226);
        text.replaceStar(product);
    } else {
        text.concatCodeAndSymbol(1784, '.');
        text.goToLine(1);
        text.concatCodeStarAndSymbol(1068, "", ':');
        text.goToLine(1);
        text.concatCodeStarAndSymbol(66226, product, '.');
    }
    AttendDialogue5(text.getText());
}

// Builds two heading lines, two lines led by a dash and one in brackets, then waits through
// AttendDialogue5. "C001" takes the place of the star in phrase 7647.
void mirvanWindow::OnZorvaneOuvreDialogue51() {
    CSentenceExpander text;
    text.setTextFormat(2);
    text.clearText();
    text.concatCodeAndSymbol(1784, '.');
    text.goToLine(1);
    text.concatCodeStarAndSymbol(1068, "", ':');
    text.goToLine(1);
    text.concatFreeText("-");
    text.concatCodeStarAndSymbol(7647, "C001", '.');
    text.goToLine(1);
    text.concatFreeText("-");
    text.concatCodeAndSymbol(64316, '.');
    text.goToLine(1);
    text.concatFreeText("(");
    text.concatCode(64318);
    text.concatFreeText(").");
    text.goToLine(1);
    AttendDialogue5(text.getText());
}

void mirvanWindow::OnZorvaneOuvreDialogue6() {
    OuvreDialogue6("lion.bmp", Phrase(64316).c_str(), Phrase(64318).c_str());
    SourisNormale();
}

void mirvanWindow::OnZorvaneOuvreDialogue7() {
    OuvreDialogue7("", Phrase(64316).c_str(), nullptr, nullptr, nullptr);
    SourisNormale();
}

void mirvanWindow::OnZorvaneOuvreDialogue8() {
    OuvreDialogue8(Phrase(64316).c_str(), Phrase(6512).c_str(), Phrase(6316).c_str(), Phrase(6431).c_str());
    SourisNormale();
}

void mirvanWindow::OnZorvaneSaisieDigit() {
    const std::string result = OuvreSaisieDigit("12345abcde", 4, 44760);
    MessageBoxA(GetHandle(), result.c_str(), "Resultat", 0);
    SourisNormale();
}

// Cuts the path at its second last backslash and appends the fixed file path. With PATH_NAME
// "C:\APP\BIN\", the last backslash is at 10 and the one before it at 6, so the result starts with
// "C:\APP\rtep".
std::string mirvanWindow::RtepFile() {
    Path_File folders;
    const std::string& name = Path_File::PATH_NAME;
    const size_t last = name.rfind('\\');
    // A backslash at position 0 needs its own test: last - 1 would wrap round to the largest
    // size_t and the search would find the same backslash again.
    const size_t cut = (last == std::string::npos || last == 0) ? std::string::npos : name.rfind('\\', last - 1);
    // Without a folder above the application folder's own name, the file lies under the
    // installation root.
    if (cut == std::string::npos) return "rtep\\caa\\Numcal\\caa0_m5_.mep";
    return name.substr(0, cut) + "\\rtep\\caa\\Numcal\\caa0_m5_.mep";
}

// Null until the first pass of OnZorvaneRtep has allocated the array, and null again once that
// command has ended.
InterfaceAffichage** mirvanWindow::RtepItems() { return g_ppRtepItems; }

// Refreshes the parameter window every kRtepDelayMs until the window sets `closed`, disappears, or
// the program quits. The vector owns the items; the global array only lends their pointers to the
// window.
void mirvanWindow::OnZorvaneRtep() {
    const std::string file = RtepFile();
    int closed = 0;
    OuvrirFenetreParam(file.c_str(), &closed);
    std::vector<InterfaceAffichage*> items;
    int pass = 0;
    // The items are rebuilt once per delay while the window is open.
    while (!closed && GetFenetreParam()) {
        ++pass;
        DeleteItems(items);
        for (int i = 0; i < kRtepItems; ++i) {
            char label[32];
            char value[48];
            // The pass number in the value makes each refresh visible: on pass 3, item 5 has the
            // label "champ5G" and the value "champ5D=3".
            std::snprintf(label, sizeof label, "champ%dG", i);
            std::snprintf(value, sizeof value, "champ%dD=%d", i, pass);
            items.push_back(new InterfaceAffichage(2, label, value));
        }
        // Allocated on the first pass and reused afterwards. The trailing parentheses zero the
        // array, so the slots from 24 to 49 stay null.
        if (!g_ppRtepItems) g_ppRtepItems = new InterfaceAffichage*[kRtepItemsMax]();
        for (int i = 0; i < kRtepItems; ++i)
            g_ppRtepItems[i] = items[static_cast<size_t>(i)];
        UpdateFenetreParam(g_ppRtepItems, kRtepItems);
        // False means that the program quits. A window closed during the delay returns true and is
        // caught by the loop condition instead.
        if (!AttendDelai(kRtepDelayMs, closed)) break;
    }
    // The window closes first, because it was given the array and the items that are freed after
    // it.
    FermerFenetreParam();
    delete[] g_ppRtepItems;
    g_ppRtepItems = nullptr;
    DeleteItems(items);
}

void mirvanWindow::OnZorvaneDialGeneric() {
    CDescParamGeneric* pParam = AlloueCDescParamGeneric();
    assert(pParam != NULL);
    // The assert disappears in a build with NDEBUG, so this test is what stops a null descriptor
    // there.
    if (!pParam) return;
    InitCDescParamGeneric(pParam);
    pParam->m_pTitre.reset(AlloueCGenericItem(Phrase(88503).c_str(), 3, 1, 0, 0, 1));
    pParam->m_Items.emplace_back(AlloueCGenericItem(Phrase(88504).c_str(), 3, 1, 0, 0, 0));
    pParam->m_Touches[2] = {3, Phrase(473)};
    pParam->m_Touches[3] = {3, Phrase(14053)};
    pParam->m_iTouchesDroite = 12;
    int key = 0;
    // Keys 3, 4, 7 and 8 end the dialogue, and so does its disappearance; another key value keeps
    // the wait going. The same test skips the wait when the answer is already there.
    auto fini = [&key] { return key == 3 || key == 4 || key == 7 || key == 8 || !GetDialogueGeneric(); };
    if (OuvrirDialogueGeneric(pParam, &key, 20, 20, 22, 22, 16, 16) && !fini()) {
        rt::win::WaitFor attente;
        attente.label = "generic dialog";
        attente.done = fini;
        rt::win::ModalWait(attente);
    }
    // Also runs when the dialogue failed to open. The descriptor was passed to the dialogue, so it
    // is destroyed only after the dialogue is closed.
    FermerDialogueGeneric();
    DetruitCDescParamGeneric(pParam);
}
