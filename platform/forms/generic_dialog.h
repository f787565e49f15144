#pragma once
// The screen library's generic dialog: a window described by a descriptor (a title item, text
// items and the keys of its bar), opened without waiting; each key of the bar it offers writes
// its number (1 for F1 ... 12 for F12) into the owner's key variable.
#include "forms/dialogs.h"

#include <memory>
#include <string>
#include <vector>

// One item of a generic dialog: a text, its kind (3: a text), its number of lines, its place
// (column and line, 0 for the next free place) and whether it is the dialog's title.
class CGenericItem {
public:
    CGenericItem(std::string text, int type, int lines, int x, int y, int title)
        : m_sTexte(std::move(text)), m_iType(type), m_iNbLignes(lines), m_iX(x), m_iY(y), m_bTitre(title) {}
    std::string m_sTexte;
    int m_iType;
    int m_iNbLignes;
    int m_iX;
    int m_iY;
    int m_bTitre;
};

struct CDescParamGeneric {
    static constexpr int kNbTouches = 12;
    // A key of the bar: type 0 not offered, any other type offered with its label.
    struct Touche {
        int m_iType = 0;
        std::string m_sLibelle;
    };
    std::unique_ptr<CGenericItem> m_pTitre;
    std::vector<std::unique_ptr<CGenericItem>> m_Items;
    Touche m_Touches[kNbTouches];
    // The keys of the right-hand side of the bar (the library's layouts); kept for the owner.
    int m_iTouchesDroite = 0;
};

CDescParamGeneric* AlloueCDescParamGeneric();
// Puts the descriptor back to no title, no item and no key.
void InitCDescParamGeneric(CDescParamGeneric* desc);
CGenericItem* AlloueCGenericItem(const char* text, int type, int lines, int x, int y, int title);
// Frees the descriptor and its items (nothing for null).
void DetruitCDescParamGeneric(CDescParamGeneric* desc);

// Opens the single generic dialog over the main window for the descriptor (which must outlive
// it): margins of the screen in percent (left, top, right, bottom), the title's and the items'
// font heights. *key is set to 0, then to the number of each offered key pressed. 0 when the
// dialog cannot open (no descriptor).
int OuvrirDialogueGeneric(const CDescParamGeneric* desc, int* key, int left, int top, int right, int bottom,
                          int titleFont, int textFont);
void FermerDialogueGeneric();
// The dialog's window while it is open (null otherwise).
TT2KBoxWindow* GetDialogueGeneric();
