/*
 * Splits the text in one pass; a field is stored when its separator is reached, a row when CR LF
 * is.
 */
#include "support/csv.h"

bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& rows) {
    rows.clear();
    std::vector<std::string> row;
    std::string field;
    size_t i = 0;
    while (i < text.size()) {
        // A quote opens a quoted field just at the field's start; after other characters it is
        // ordinary text.
        if (text[i] == '"' && field.empty()) {
            ++i;
            for (;;) {
                if (i >= text.size()) return false;
                if (text[i] == '"') {
                    // Inside quotes two quotes stand for one: "a""b" gives a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            if (i < text.size() && text[i] != ';' && text[i] != '\r') return false;
            continue;
        }
        if (text[i] == ';') {
            row.push_back(field);
            field.clear();
            ++i;
        } else if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
            row.push_back(field);
            field.clear();
            rows.push_back(row);
            row.clear();
            i += 2;
        } else if (text[i] == '\n') {
            return false;
        } else {
            field += text[i++];
        }
    }
    // Text left over, as "c" in "a CR LF c", means an unfinished row; empty text is valid.
    return row.empty() && field.empty();
}
