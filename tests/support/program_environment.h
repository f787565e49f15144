#pragma once
// The environment of a test program, set once by the program itself before anything else of it
// runs (program_environment.cpp): UTC and the C locale; a home of its own (HOME and the XDG
// folders, the runtime folder among them) and a temporary folder (TMPDIR) in a folder of the
// program's own inside the temporary folder, removed at its end however it ends; no display, no session bus, none of the desktop's settings that
// change GTK's drawing or input (GDK_SCALE, GDK_DPI_SCALE, GTK_THEME...); and first on PATH,
// stand-ins for the programs of the desktop that an installation may start (the browser openers
// and browsers, lp), each of which notes its call and ends at once. No test may reach one of
// them: a test that starts such a program gives its own (the demo installation's opener,
// support/installation.h), and the program fails at its end, naming the calls, when a stand-in
// was called.
#include <string>

namespace test_environment {

// The program's own folder (its home, runtime folder and stand-ins are in it).
std::string Folder();
// Whether this process made the folder, and removes it at its end: false in a process that the
// test program started of itself, which shares its parent's.
bool OwnsFolder();
// What the stand-ins noted so far, a line a call: the program's name and its arguments.
std::string StandInCalls();
// Forgets the calls noted so far (a test that makes one on purpose).
void ForgetStandInCalls();

} // namespace test_environment
