#pragma once
// The fault-journal logger: collects the lines of a fault journal between calls and writes them
// as one XML document (UTF-8). One instance serves the whole process, from the first
// createInstance to destroyInstance.
//
// Texts given to push are in the code page given to init; each is converted to UTF-8 once, when
// it is pushed, and the writer escapes it.
#include <string>
#include <vector>

class XmlJddLogger48 {
public:
    // The process-wide instance, made on the first call.
    static XmlJddLogger48* createInstance();
    // Forgets the instance and what it collected.
    static void destroyInstance();

    // Starts a new journal whose texts are in a Windows code page (1252, 1250, 1256 ...); a code
    // page that cannot be converted is read as 1252.
    void init(int codePage);
    // One line of the journal: its status ("0" / "1" or empty), its mileage text and its label.
    void push(const std::string& status, const std::string& mileage, const std::string& label);
    // Writes the journal to a file (through a temporary file renamed into place; the folder is
    // made when missing). 1 when the file was written.
    int toXml(const std::string& file);

    // The lines pushed since init (tests).
    size_t LineCount() const { return m_Lines.size(); }
    int CodePage() const { return m_iCodePage; }

private:
    XmlJddLogger48() = default;
    std::string ToUtf8(const std::string& text) const;

    struct Line {
        std::string status, mileage, label; // UTF-8
    };
    std::vector<Line> m_Lines;
    int m_iCodePage = 1252;
};
