#pragma once
// The language screen of the window library: the dictionaries of the dictionary folder (files
// "THESAU??.DBZ"), one line each with the language's name and the file's name. Up and Down move
// the selection; F1 leaves, Enter confirms.
// Given a list that already holds names, it is the country screen: one line per country of the
// list, and the language (of the same dictionaries) shown in the right header, changed with
// Left and Right.
#include "forms/selection.h"
#include "framework/containers.h"

#include <string>
#include <vector>

class TEvTraceLangue : public TT2KSelectionMemoWindow {
public:
    // `preselected` is a dictionary name with or without its extension ("THESAUGB"); empty: the
    // dictionary of the current language. `list` receives the file names, in the order shown.
    TEvTraceLangue(TWindow* parent, const std::string& preselected, TIArrayAsVector<std::string>& list,
                   const std::string& title, const std::string& subtitle);

    // The file name of the selected dictionary ("THESAUGB.DBZ"); empty when none is listed.
    std::string GetLangueSelectionnee() const;
    // The country screen: the selected country of the list; empty on the language screen.
    std::string GetPaysSelectionne() const;
    bool IsChoixPays() const { return m_bPays; }

    void SetupWindow() override;
    void FlecheDroiteDownEvent(int repeat) override;
    void FlecheGaucheDownEvent(int repeat) override;

private:
    void ShowLangue();

    TIArrayAsVector<std::string>& m_List;
    bool m_bPays = false;
    // The country screen's dictionaries and the one chosen.
    std::vector<std::string> m_Langues;
    int m_iLangue = 0;
};

// The name of a country of a tree's country list ("PAYSFR": "France"), as the engine database's
// countries name it in the current language; the code itself ("FR") for a country it does not name.
std::string CountryNameOf(const std::string& pays);

// The name of the language of a dictionary file ("THESAUGB.DBZ": "English"); the two letters
// themselves for a language this table does not know.
std::string LanguageNameOfDictionary(const std::string& fileName);
