#pragma once
// The process answers the embedded engine's loads of ICU libraries that are not installed at once
// (icu_libraries.cpp): the engine tries every ICU version by name, and has no setting for it.

namespace rt::db {

// True for a library name the engine tries ("libicuuc.so.N", "libicui18n.so.N", no folder) that
// no folder of the loader holds, when the loader's folders hold some ICU library.
bool IsMissingIcuLibrary(const char* file);

} // namespace rt::db
