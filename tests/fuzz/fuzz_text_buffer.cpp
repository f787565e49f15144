// Tree files and setup values are written by people: any bytes must split into lines, blocks,
// pieces and tokens without a crash.
#include "base/SGMLTextMultiLine.h"
#include "base/StringVector.h"
#include "base/Tokenizer.h"
#include "base/VoqBuffer.h"
#include "runtime/paths.h"
#include "fuzz_root.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::WriteFileAtomic("tree.s", text);
    VoqBuffer buffer;
    buffer.LoadFile("tree.s");
    SGMLTextMultiLine block;
    std::string type;
    while (char* line = buffer.GetNextLine()) {
        block.AddLine(__FILE__, __LINE__, line);
        TagToNodeType(line, type);
    }
    for (int i = 0; i < block.GetNbLines(); ++i)
        block.GetLineString(i);
    block.AnyLineStartsWith("<vide>");

    StringVector pieces;
    SplitString(text, pieces, ',', 1);
    CTokens tokens;
    CTokenizer("__").Tokenize(text, tokens);
    return 0;
}
