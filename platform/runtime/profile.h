#pragma once
// Profile (INI) files with the semantics of the Windows profile functions: sections and keys
// without regard to case, values trimmed of blanks (and of one pair of enclosing quotes), the
// default when the file, section or key is missing, values cut to the buffer size minus one.
// A write creates the file and the section, keeps every other line as it was, and goes through
// a temporary file renamed into place; control characters of the section, key and value are left
// out, so an entry stays on its line. A file that is there but cannot be read is not written
// (the write fails). Lines end with CR LF; readers accept LF too. A file is parsed once per change;
// one past a megabyte is taken as unreadable, and a write that would make one is refused.
#include "runtime/wintypes.h"

#include <optional>
#include <string>
#include <string_view>

// With a null section: the section names, each ended by NUL, the list ended by a second NUL.
// With a null key: the key names of the section, likewise.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
// A null key removes the section, a null value removes the key.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

namespace rt {
// The value as a string (no buffer limit); the default when missing.
std::string ProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::string_view fileName);
// A decimal number that a file of ours keeps: absent, not a plain decimal number or out of
// [min, max] all answer nothing.
std::optional<long long> ProfileNumber(std::string_view section, std::string_view key, long long min, long long max,
                                       std::string_view fileName);
std::optional<long long> ParseNumber(std::string_view text, long long min, long long max);
} // namespace rt
