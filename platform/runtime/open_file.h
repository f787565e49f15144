#pragma once
// Opening a file that must be a regular one (as rt::OpenFile does): without waiting, so that a
// named pipe with no writer or a device is refused at once instead of holding the program, and
// with anything that is not a regular file refused before it is read. A file made here takes the
// usual mode under the umask of the moment.
#include <fstream>
#include <string_view>

namespace rt {

// Opens the stream on the regular file of that Windows path, in the mode given (binary or text);
// false, with the stream failed, for anything else.
bool OpenForReading(std::ifstream& stream, std::string_view winPath, std::ios::openmode mode = std::ios::binary);
// Opens the stream for writing on the regular file of that Windows path, made when missing, in
// the mode given (std::ios::app appends, else the file is emptied); false, with the stream
// failed, for anything else (a named pipe or a device put in the file's place is never waited on).
bool OpenForWriting(std::ofstream& stream, std::string_view winPath, std::ios::openmode mode = std::ios::binary);
// The descriptor of the regular file opened with the open(2) flags, close-on-exec, or -1.
int OpenRegularFile(std::string_view winPath, int flags);
// The same for a path of this system, taken as it stands.
int OpenRegularRealFile(const std::string& path, int flags);

} // namespace rt
