#pragma once
// File utilities: a program-wide list of found files, and XPath reads of a tree file (SGML, read
// leniently as HTML without implied html or body, so that paths start at its root element).
#include <cstddef>
#include <string>

// The largest file that an XPath read takes (here and in gatha.h): far above any tree, report or
// recording of ours, low enough that a parse, which holds many times the file's size, stays in
// bounded memory. A larger file reads as empty and is named in the debug trace.
inline constexpr size_t kMaxXPathFileBytes = size_t{16} << 20;

// Empties the list of found files.
void _CGATHA32_clearFiles();
// Adds the file to the list when it exists; the number of files added.
int _CGATHA32_find(const std::string& chemin);
int _CGATHA32_getNbFiles();
// Makes the node that the path selects in the file the current node: afterwards a path that
// starts with "/par" is read from it ("/par/phrase[1]/@code"). 1 when it selects a node, else 0
// (no current node).
int _CGATHA32_XPathSetNode(const std::string& chemin, const std::string& xpath);
// The value of the path in the file: a text, a number (count()) or the text of the first node it
// selects; empty when there is none. Paths starting with "/par" read from the current node.
std::string _CGATHA32_XPathGetString(const std::string& chemin, const std::string& xpath);

namespace rt::files {
// Reads a whole file for an XPath read, within kMaxXPathFileBytes. False when it cannot be read;
// a file past the bound is not read, and the debug trace says so.
bool ReadXPathFile(const std::string& path, std::string& content);
} // namespace rt::files
