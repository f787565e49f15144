#pragma once
// The decoder of encoded tree files. An encoded tree is a tree file compressed with gzip. It is
// decoded into a file of its own, in a private folder made for it under the installation root,
// so that no name is ever built from the tree's name and no two decodings meet.

#include <string>

// The longest text a tree file may hold, plain or decoded. The largest real trees hold a few
// megabytes; a longer text is refused before it is read whole, so that no file can make a load
// take more memory than a small multiple of this.
constexpr long long kMaxTreeTextLength = 64LL << 20;

// Decodes the encoded file at `encodedPath` (a Windows path text, as the path layer takes it)
// into a new file; `decodedPath` receives its real path, which the path layer opens as it is.
// 1 decoded; 0 when the file cannot be read, is not a whole gzip stream, or decodes to more than
// `maxLength` bytes (the decoding stops as soon as it passes them): nothing is then left behind
// and `decodedPath` is empty.
int DecodeFichier(const std::string& encodedPath, std::string& decodedPath, long long maxLength = kMaxTreeTextLength);

// Removes a file made by DecodeFichier and its private folder; an empty path does nothing.
void RemoveDecodedFile(const std::string& decodedPath);
