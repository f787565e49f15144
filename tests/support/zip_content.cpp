/*
 * Opens the zip over the caller's bytes without copying them and reads one entry whole.
 */
#include "support/zip_content.h"

#include <zip.h>

std::string ZipContent(const std::string& bytes, const std::string& name) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        // A successful open hands the source to the archive; after a failed one it is still ours
        // to free.
        if (source) zip_source_free(source);
        return {};
    }
    std::string content;
    zip_stat_t stat;
    if (zip_stat(archive, name.c_str(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t* file = zip_fopen(archive, name.c_str(), 0)) {
            content.resize(stat.size);
            // A short read, or -1 on error, gives an empty string, not a partly filled one.
            if (zip_fread(file, content.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) content.clear();
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return content;
}
