#pragma once
// The lists of stored files of the main window (measurement recordings, new-vehicle reports):
// shown and emptied the same way, whatever the list's class.
#include "forms/dialogs.h"
#include "runtime/wintypes.h"

#include <memory>
#include <string>
#include <vector>

// Creates and shows the list on its first line, with its keys, and gives it the focus.
template <class List> void ShowStoredList(List& list) {
    list.Create();
    list.ShowWindow(SW_SHOW);
    list.SetSelIndex(0);
    list.setTouches();
    list.UpdateWindow();
    list.SetFocus();
}

// Shows the list with nothing stored, after every file was deleted.
template <class List> void ShowEmptiedList(List& list) {
    list.ClearList();
    list.setTouches();
    list.Set_nb_item(1);
    list.SetItemNoItem();
    list.SetAucuneMemorisation();
    list.ShowWindow(SW_SHOW);
    list.SetSelIndex(0);
    list.Invalidate();
    list.SetFocus();
}

// Shows the list without the file at `selected` (deleted already), the next line selected. With
// `renew`, the list is cleared before it takes the files left, and shown again.
template <class List>
void ShowListWithout(List& list, std::vector<std::string>& files, int selected, bool renew) {
    files.erase(files.begin() + selected);
    if (renew) list.ClearList();
    list.initCRData(files);
    if (renew) list.ShowWindow(SW_SHOW);
    list.SetSelNextIndex(selected);
    list.setTouches();
    list.Invalidate();
    list.SetFocus();
}

// The questions are boxes whose key deletes: each takes no key pressed before it was drawn nor in
// its first moments (OuvreDialogue7).

// F5 of a stored list: after the question (the danger picture) is confirmed with the list still
// there, `deleteFile` deletes every file and the list shows itself emptied. False when the main
// window went away during the question (the screen returns at once).
template <class List, class Delete>
bool DeleteAllStored(List& list, const std::vector<std::string>& files, const std::string& question,
                     const char* details, const std::shared_ptr<const bool>& life,
                     const std::shared_ptr<const bool>& listLife, Delete deleteFile) {
    const int yes = OuvreDialogue7("", question.c_str(), details, "danger.bmp", nullptr);
    if (!*life) return false;
    if (!yes || !*listLife) return true;
    for (const std::string& file : files)
        deleteFile(file);
    ShowEmptiedList(list);
    return true;
}

// F6 of a stored list: the same question, naming the file at `selected` by its line of the list
// (under `details` when given), then the file deleted and the list shown without it
// (ShowListWithout). False when the main window went away during the question.
template <class List, class Delete>
bool DeleteOneStored(List& list, std::vector<std::string>& files, int selected, bool renew,
                     const std::string& question, const char* details, const std::shared_ptr<const bool>& life,
                     const std::shared_ptr<const bool>& listLife, Delete deleteFile) {
    std::string named = details ? details : "";
    const std::string& line = list.GetItem(selected);
    if (!line.empty()) named += (named.empty() ? "" : "\n") + line;
    const int yes = OuvreDialogue7("", question.c_str(), named.c_str(), "danger.bmp", nullptr);
    if (!*life) return false;
    if (!yes || !*listLife) return true;
    deleteFile(files[static_cast<size_t>(selected)]);
    ShowListWithout(list, files, selected, renew);
    return true;
}
