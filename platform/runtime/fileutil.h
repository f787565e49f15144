#pragma once
// Small file utilities of the screen-forms library.
#include <string>

// 1 when the file exists.
int ExisteFichierB(const std::string& path);
// Creates a missing folder (and the folders above it); non-zero when the folder exists then.
int CheckDir(const std::string& path);
// The value of "key=value" in a text file (the first such line, key without regard to case,
// value trimmed); empty when the file or the key is missing.
std::string GetStringInFile(const std::string& path, const std::string& key);
// The volume label of a drive ("C:\" or "C"). Volumes have no labels here: the label of C: is the
// setup value "LabelVolumeC=" (empty by default), every other drive has none.
std::string GetLabel(const std::string& drive);
