#pragma once
// The new-vehicle report writer, built in. It offers its operations as a table of entry points:
// the binding takes the table (each load counts, each unload frees one); no library is opened.
//
// The report is one XML document: one element per tag, leaf values as text, the name given to a
// named element in its attribute "name". Texts are the program's 8-bit bytes; the document keeps
// them byte for byte and finish declares the Windows code page they are in.
#include <cstdint>

namespace rt::report {

struct EntryPoints {
    // Starts a new, empty report whose root is the tag of id 0.
    void (*open)(int32_t flag);
    // Writes the report to the path (a Windows path text, `length` characters) in the code page,
    // through a temporary file renamed into place.
    void (*finish)(const char* path, int16_t length, int32_t codePage);
    // Drops the report in progress.
    void (*cancel)();
    // Opens element id inside the element opened last.
    void (*start)(int32_t id);
    // The same, with the name in the attribute "name".
    void (*startName)(int32_t id, const char* name, int16_t length);
    // Adds element id with the text under the last written element of id parent.
    void (*insert)(int32_t parent, int32_t id, const char* text);
    // Writes leaf element id with the value inside the element opened last.
    void (*store)(int32_t id, const char* value, int16_t length);
    // Closes the innermost open element of id (and those opened inside it).
    void (*end)(int32_t id);
    // Keeps the header block of the report in progress and appends the other blocks of the
    // stored report at the path.
    void (*restore)(const char* path);
    // Copies the text of element id into the 1024-byte buffer, NUL-terminated (at most 1023
    // bytes): its first occurrence inside INFOS_PVN, else its first in document order.
    void (*getInfosPVN)(int32_t id, char* buffer);
    // Copies the page at the path to the user's desktop folder (rt::UserDesktopFolder).
    void (*copyHtml2Desktop)(const char* path);
    // Ours: 1 when the last finish wrote its file, 0 when it failed.
    int (*lastFinishWritten)();
    // Ours: 1 when the last restore read the stored report, 0 when it could not (missing,
    // damaged, not a report).
    int (*lastRestoreRead)();
    // Ours: copies the text of element id number `index` (0 the first, in document order) among
    // those inside elements of id parent into the 1024-byte buffer, NUL-terminated; 1 when there
    // is one, else 0 and the buffer empty.
    int (*getText)(int32_t parent, int32_t id, int32_t index, char* buffer);
    // Ours: removes the blocks of id that stand under the root and are not open, so that a block
    // written anew takes the place of the one the report held.
    void (*remove)(int32_t id);
};

// The writer's table; `tags` names the element ids (tags[0] is the root). Counts one load.
const EntryPoints* LoadReportWriter(const char* const* tags, int count);
// Frees one load; the last one drops the report in progress.
void UnloadReportWriter();
// Tests: the number of loads held.
int ReportWriterLoads();

} // namespace rt::report
