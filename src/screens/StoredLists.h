#pragma once
// The lists of stored files of the main window (measurement recordings, new-vehicle reports):
// shown and emptied the same way, whatever the list's class.
#include "runtime/wintypes.h"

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
