#pragma once
// The launch mode of a test: a launcher list stored as the program entry stores it, read
// without the desktop tables and without changing the dictionary; an empty list leaves portal
// mode off.
#include <string>

void StoreLauncherList(const std::string& list);
