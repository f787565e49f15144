// The HTML fault report as the technician reads it: each ECU's heading, and each fault's row of
// code, label, status and localisation, as texts of the page (UTF-8), tags and layout blanks
// removed.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace faultreport {

// A text of the page without its tags, its runs of blanks made one blank, trimmed.
inline std::string PlainText(const std::string& html) {
    const std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The ECUs' headings, in order ("INJ (NRC16)").
inline std::vector<std::string> Headings(const std::string& page) {
    std::vector<std::string> headings;
    const std::regex heading("<h2>([\\s\\S]*?)</h2>");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), heading); it != std::sregex_iterator(); ++it)
        headings.push_back(PlainText((*it)[1].str()));
    return headings;
}

// The page's heading: the report's title, "" when the page has none.
inline std::string Title(const std::string& page) {
    std::smatch found;
    if (!std::regex_search(page, found, std::regex("<h1>([\\s\\S]*?)</h1>"))) return "";
    return PlainText(found[1].str());
}

// The title the report's XML holds, "" when it holds none.
inline std::string XmlTitle(const std::string& xml) {
    std::smatch found;
    if (!std::regex_search(xml, found, std::regex("<XML_title>([\\s\\S]*?)</XML_title>"))) return "";
    return PlainText(found[1].str());
}

// Each fault's row: its cells joined with " | ".
inline std::vector<std::string> Rows(const std::string& page) {
    std::vector<std::string> rows;
    const std::regex row("<tr class=\"defaut\"[^>]*>([\\s\\S]*?)</tr>");
    const std::regex cell("<td>([\\s\\S]*?)</td>");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it) {
        const std::string inside = (*it)[1].str();
        std::string line;
        for (auto c = std::sregex_iterator(inside.begin(), inside.end(), cell); c != std::sregex_iterator(); ++c)
            line += (line.empty() ? "" : " | ") + PlainText((*c)[1].str());
        rows.push_back(line);
    }
    return rows;
}

} // namespace faultreport
