#pragma once
// The web library starts each of its processes (the web processes, the network process) and then
// waits on the main loop for the new process to tell who it is, over a socket of their own. A
// process that ends before it has told (killed as it starts, crashed at once, refused by the
// system) leaves that socket closed, and the library then ends the whole program on a fatal error
// that no handler can turn back. The display keeps a copy of the new process's end of that socket
// until the library has read the answer: a process lost as it starts then leaves the library
// waiting for it, never closed, and the pages it was to load are given up here, as pages whose
// web process ended.
//
// This works by standing in for GLib's g_subprocess_launcher_spawnv, which the web library calls
// to start its processes (the program's own definition comes first for the libraries it loads);
// it hands every call on to GLib's own.
#include <string>

namespace gtkdisplay {

// Called on the main loop each time a process of the web library ended before it told who it is,
// with the name of its program (WebKitWebProcess, WebKitNetworkProcess).
using WebStartLost = void (*)(const char* name);

// Sets what is called when a process of the web library is lost as it starts (on the main thread,
// before the first page is asked for).
void WatchWebStarts(WebStartLost onLost);

// For the tests: while set, each process of that program (WebKitWebProcess, WebKitNetworkProcess)
// that the library starts is a program that ends at once without a word, as one killed the moment
// it appears; an empty name ends none.
void EndWebLibraryProcessesAsTheyStart(const std::string& program);

// How many processes of the web library were lost as they started since the program began.
int WebStartsLost();

} // namespace gtkdisplay
