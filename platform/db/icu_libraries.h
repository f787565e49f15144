#pragma once
// The embedded engine's loads of ICU libraries that are not installed are answered at once
// (icu_libraries.cpp): the engine tries every ICU version by name, and has no setting for it.
// Only the engine's own loads are: every other library's dlopen is the loader's.

namespace rt::db {

// True for a library name the engine tries ("libicuuc.so.N", "libicui18n.so.N", no folder) that
// no folder of the loader holds, when the loader's folders hold some ICU library.
bool IsMissingIcuLibrary(const char* file);

// Takes over the dlopen imports of the engine's client library (and, from then on, of the
// plug-ins it loads by path): called before the engine starts; again, it does nothing more.
void AnswerEngineIcuLoads();

// The number of the engine's loads answered at once so far.
int EngineIcuLoadsAnswered();

} // namespace rt::db
