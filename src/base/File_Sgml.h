#pragma once
// The files of the tree engine. A diagnostic tree is named logically ("menu0000", "tepXYZ",
// "more12", "dia...", a VIN-like name); File_Sgml turns that name into the path of its ".S" file
// in the folders of the setup and opens it for reading. The other classes are plain openers under
// the default folder PATH_NAME.
//
// Logical names come from tree attributes: a name holding a separator, "..", a drive or an
// absolute part is refused, as is a name too short for the folders read out of it.
#include "base/TEOutput.h"
#include "runtime/setup.h"

#include <fstream>
#include <string>

// folder + a relative Windows path ("PEU\AB\CD\VF3ABCDEFG") whose every part is a plain name;
// false (out untouched) when a part is empty, "." or "..", or holds a drive or a slash.
bool JoinPlainPath(std::string& out, const std::string& folder, const std::string& relative);

class VOQ_In_File : public std::ifstream, public TEOutput, public Path_File {
public:
    VOQ_In_File() = default;
    ~VOQ_In_File() override = default;

    // Keeps the logical name; opens nothing. Returns 1.
    virtual int Open(const std::string& p_sName);

    // The Windows path text of the opened file.
    std::string path;
    // The logical name.
    std::string name;
};

class VOQ_Out_File : public std::ofstream, public TEOutput, public Path_File {
public:
    VOQ_Out_File() = default;
    ~VOQ_Out_File() override = default;

    // Opens nothing: 0.
    virtual int Open(const std::string& p_sName);

    std::string name;
};

class File_Sgml : public VOQ_In_File {
public:
    File_Sgml() = default;
    // Closes an open file and says so to the error output ("Close file" and the path).
    ~File_Sgml() override;

    // Opens the tree of that logical name: 1 opened, 0 failed. The CD flag goes to the data
    // CD-ROM check. After a success: the stream reads the file, `path` is its path, `name` the
    // logical name without its "tep" prefix, `plain` 0 for a "tep" (encoded) tree and 1 otherwise.
    // The program-wide case switch is case-sensitive when it returns.
    int Open(const std::string& p_sName, int p_iCD);
    int Open(const std::string& p_sName) override { return Open(p_sName, 0); }

    // Cuts `text` at the first character of SEPARATOR_CALC into at most four folder levels
    // ("a\b\"); the text after the last cut is not a folder. 1 when at least one level was found
    // and every level is a plain folder name; otherwise 0 and `folders` is empty.
    int FoldersFromName(const std::string& text, std::string& folders);

    // 1 plain text, 0 stored encoded.
    int plain = 1;
};

class File_Dbf : public VOQ_In_File {
public:
    // PATH_NAME + name + ".DBF" for reading.
    int Open(const std::string& p_sName) override;
};

class File_In : public VOQ_In_File {
public:
    // PATH_NAME + name for reading.
    int Open(const std::string& p_sName) override;
};

class File_Error : public VOQ_Out_File {
public:
    // PATH_NAME + name + ".ERR" for writing.
    int Open(const std::string& p_sName) override;
};
