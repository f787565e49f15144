// Tree files are written by people: any bytes must load as a tree (or fail to) without a crash,
// a read past the text or a hang, and every cell of what was read must take its content, its
// keys and the engine's moves forward and back. The first byte chooses a plain or an encoded
// (gzip) file.
#include "base/File_Sgml.h"
#include "base/SetOfKeyWithTools.h"
#include "runtime/paths.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
std::string Root() {
    static std::string root = [] {
        char tmpl[] = "/tmp/rz2000-fuzz-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        return std::string(made ? made : "/tmp");
    }();
    return root;
}

void Expect(bool condition) {
    if (!condition) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(Root());
    if (size == 0) return 0;
    const bool encoded = data[0] & 1;
    rt::WriteFileAtomic("tree.S", std::string(reinterpret_cast<const char*>(data + 1), size - 1));

    File_Sgml file;
    file.path = "tree.S";
    file.plain = encoded ? 0 : 1;
    Tree tree;
    tree.Kind = 1 + data[0] % 7;
    const int result = LoadSgmlTree(nullptr, &file, &tree);
    Expect(result == 0 || result == 1);
    for (const std::string& name : rt::ListFolder(""))
        Expect(name.rfind(".decode-", 0) != 0); // no decoded file is left behind

    Contexte context;
    tree.SearchFirstCell(&context);
    for (int b = 0; b < tree.Boxes.GetItemsInContainer(); ++b) {
        for (int c = 0; c < tree.Boxes[b]->Cells.GetItemsInContainer(); ++c) {
            TreeCell* cell = tree.Boxes[b]->Cells[c];
            cell->LoadContent(&context, nullptr, cell->Type_Of_Cell == PrimitivCell::CteTypeRES);
            SetOfKeyWithTools keys;
            keys.SetKeysForNode(cell);
            for (const char* answer : {"YES", "NO"}) {
                TreeCell* slot = cell;
                if (TreeCell* next = tree.NextCell(slot, &context, answer)) {
                    slot = next;
                    if (Tree* owner = next->Owner_Tree) owner->FormerCell(slot, &context, 0);
                }
            }
            TreeCell* slot = cell;
            tree.GotoCell(cell->Position.column, cell->Position.line, slot, &context);
            slot = cell;
            tree.FormerCell(slot, &context, b % 2);
        }
    }
    return 0;
}
