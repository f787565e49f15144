#pragma once
// The language screen of the window library: the dictionaries of the dictionary folder (files
// "THESAU??.DBZ"), one line each with the language's name and the file's name. Up and Down move
// the selection; F1 leaves, Enter confirms.
#include "framework/containers.h"
#include "winlib/selection.h"

#include <string>

class TEvTraceLangue : public TT2KSelectionMemoWindow {
public:
    // `preselected` is a dictionary name with or without its extension ("THESAUGB"); empty: the
    // dictionary of the current language. `list` receives the file names, in the order shown.
    TEvTraceLangue(TWindow* parent, const std::string& preselected, TIArrayAsVector<std::string>& list,
                   const std::string& title, const std::string& subtitle);

    // The file name of the selected dictionary ("THESAUGB.DBZ"); empty when none is listed.
    std::string GetLangueSelectionnee() const;

    void SetupWindow() override;

private:
    TIArrayAsVector<std::string>& m_List;
};

// The name of the language of a dictionary file ("THESAUGB.DBZ": "English"); the two letters
// themselves for a language this table does not know.
std::string LanguageNameOfDictionary(const std::string& fileName);
