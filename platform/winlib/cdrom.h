#pragma once
// The window library's check that a file of the data CD-ROM can be reached.
#include <string>

// 1 when the file of the data CD-ROM can be used, 0 when the disc must be inserted first. The
// data CD-ROM's folders are ordinary folders of the installation here: the check always passes.
// With `cdFlag` 1 the original asked for the disc interactively; there is nothing to ask for.
int VerifyFileOnCDROM(const std::string& path, int cdFlag);
