#pragma once
// The file utilities' way of starting another program: the program with its parameters split
// into arguments (blanks separate, double quotes group), never through a shell.

// Starts `program` (searched in PATH when it is a bare name; a Windows path otherwise) with the
// arguments of `parameters`; the show command means nothing here. Answers the process id, or 0
// when the program cannot be started. Does not wait for it.
unsigned CGATHA32_ShellExecute(const char* program, const char* parameters, int show);
