// Tree files are written by people: any bytes must load as a tree (or fail to) without a crash,
// a read past the text or a hang, and every cell of what was read must take its content, its
// keys and the engine's moves forward and back. The first byte chooses a plain or an encoded
// (gzip) file.
//
// The input is the tree "menu0009" of a small installation that also holds a linked tree
// ("menu0002") and a sub-tree ("menu0003", which calls "menu0009" again), so that the links,
// calls and returns that the input names are loaded and walked too; a walk driven by the last
// bytes of the input then moves through them as the engine would.
#include "base/Dictionnaire.h"
#include "base/File_Sgml.h"
#include "base/SetOfKeyWithTools.h"
#include "display/headless/headless_display.h"
#include "fuzz_options.h"
#include "fuzz_root.h"
#include "runtime/display.h"
#include "runtime/paths.h"
#include "tree/Contexte.h"
#include "tree/Tree.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// The installation: its setup and the trees the input may name.
void Install() {
    static bool done = false;
    if (done) return;
    done = true;
    rt::SetInstallRoot(FuzzRoot());
    rt::CreateDirectories("DATA\\MENU\\00");
    rt::CreateDirectories("DATA\\TEP");
    rt::WriteFileAtomic("setup.ini", "PATH_TEP=DATA\\TEP\\\nPATH_MENU=DATA\\MENU\\\nPATH_NAME=DATA\\NAME\\\n");
    rt::WriteFileAtomic("DATA/MENU/00/menu0002.S",
                        Lines({"<arbdiag numfich=menu0002>", "<cel>", "<debut poslig=1 poscol=1 destl=1 destc=2>",
                               "</debut>", "<act poslig=1 poscol=2 destl=1 destc=3>", "<par>", "<phrase code=3>",
                               "</phrase>", "</par>", "</act>", "<result poslig=1 poscol=3>", "</result>", "</cel>"}));
    rt::WriteFileAtomic("DATA/MENU/00/menu0003.S",
                        Lines({"<arbdiag numfich=menu0003>", "<cel>", "<debut poslig=1 poscol=1 destl=1 destc=2>",
                               "</debut>", "<sarbre poslig=1 poscol=2 numfich=menu0009 destl=1 destc=3>", "</sarbre>",
                               "<result poslig=1 poscol=3>", "</result>", "</cel>"}));
}

// Phrases with and without placeholders.
class FuzzDico : public TDictionnaire {
public:
    std::string GetPhrase(long number) override {
        static const char* const phrases[] = {"", "*", "the * is * ", "check the fuse"};
        return phrases[static_cast<unsigned long>(number) % 4];
    }
};

void Expect(bool condition) {
    if (!condition) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AddFuzzOptions(argc, argv, FuzzRoot() + "/tree.dict",
                   {"<arbdiag numfich=menu0009>",
                    "<!DOCTYPE arbdiag>",
                    "<cel>",
                    "</cel>",
                    "<appl>",
                    "</appl>",
                    "<tarb>",
                    "</tarb>",
                    "<fonct>",
                    "</fonct>",
                    "<partdiag>",
                    "</partdiag>",
                    "<pour>",
                    "</pour>",
                    "<descr>NON_MUX",
                    "<descr>",
                    "</descr>",
                    "<sauf>",
                    "</sauf>",
                    "<periode>",
                    "</periode>",
                    "<deb>",
                    "</deb>",
                    "<fin>",
                    "</fin>",
                    "<debut ",
                    "</debut>",
                    "<act ",
                    "</act>",
                    "<test ",
                    "</test>",
                    "<result ",
                    "</result>",
                    "<lien ",
                    "</lien>",
                    "<sarbre ",
                    "</sarbre>",
                    "<mlien ",
                    "</mlien>",
                    "<titrearbre ",
                    "</titrearbre>",
                    "<vide>",
                    "<par>",
                    "</par>",
                    "<phrase code=1>",
                    "</phrase>",
                    "<param>",
                    "</param>",
                    "<textlibr>",
                    "</textlibr>",
                    "<sep>",
                    "</sep>",
                    "<lis>",
                    "</lis>",
                    "<aide nomfich=",
                    "</aide>",
                    "poslig=1 ",
                    "poscol=2 ",
                    "destl=1 ",
                    "destc=3 ",
                    "destouil=",
                    "destouic=",
                    "destnonl=",
                    "destnonc=",
                    "numfich=menu0002",
                    "numfich=menu0003",
                    "numfich=menu0009",
                    "numfich=tepmenu0009",
                    ">",
                    "\r\n"},
                   64 * 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Install();
    // The boxes of the cells that cannot be read (and of the tags the version refuses) go to a
    // display that keeps those of one input only.
    static HeadlessDisplay display;
    rt::SetDisplayBackend(&display);
    display.Clear();
    if (size == 0) return 0;
    const bool encoded = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    rt::WriteFileAtomic("DATA/MENU/00/menu0009.S", text);
    rt::WriteFileAtomic("DATA/TEP/menu0009.S", text);
    rt::RemoveFile("TRACE.TXT"); // the links and calls of the previous input wrote to it

    Tree caller;
    std::unique_ptr<Tree> tree(caller.BuildTree(encoded ? "tepmenu0009" : "menu0009", 0));
    for (const std::string& name : rt::ListFolder(""))
        Expect(name.rfind(".decode-", 0) != 0); // no decoded file is left behind
    if (!tree) return 0;
    tree->Kind = 1 + data[0] % 7;

    FuzzDico dictionnaire;
    TDictionnaire* dico = &dictionnaire;
    {
        Contexte context;
        tree->SearchFirstCell(&context);
        int visited = 0;
        for (int b = 0; b < tree->Boxes.GetItemsInContainer() && visited < 200; ++b) {
            for (int c = 0; c < tree->Boxes[b]->Cells.GetItemsInContainer() && visited < 200; ++c, ++visited) {
                TreeCell* cell = tree->Boxes[b]->Cells[c];
                cell->LoadContent(&context, &dico, cell->Type_Of_Cell == PrimitivCell::CteTypeRES);
                SetOfKeyWithTools keys;
                keys.SetKeysForNode(cell);
                for (const char* answer : {"YES", "NO"}) {
                    TreeCell* slot = cell;
                    if (TreeCell* next = tree->NextCell(slot, &context, answer)) {
                        slot = next;
                        if (Tree* owner = next->Owner_Tree) owner->FormerCell(slot, &context, 0);
                    }
                }
                TreeCell* slot = cell;
                tree->GotoCell(cell->Position.column, cell->Position.line, slot, &context);
                slot = cell;
                tree->FormerCell(slot, &context, b % 2);
            }
        }
    }

    // The engine's walk: each step reads the current cell, then goes on, returns or steps back as
    // a byte from the end of the input says; the slot always holds a cell that is still loaded.
    Contexte context;
    TreeCell* current = tree->SearchFirstCell(&context);
    for (size_t step = 0; current && step < 32; ++step) {
        const uint8_t choice = data[size - 1 - step % size];
        Tree* owner = current->Owner_Tree;
        Expect(owner != nullptr);
        current->LoadContent(&context, &dico, current->Type_Of_Cell == PrimitivCell::CteTypeRES);
        TreeCell* next = nullptr;
        switch (choice % 5) {
        case 0:
            next = owner->NextCell(current, &context, "YES");
            break;
        case 1:
            next = owner->NextCell(current, &context, "NO");
            break;
        case 2:
            next = owner->NextCellReturn(current, &context);
            break;
        case 3:
            next = owner->GotoCell(choice >> 4, (choice >> 3) & 1, current, &context);
            break;
        default:
            next = owner->FormerCell(current, &context, (choice >> 3) & 1);
            break;
        }
        if (next) current = next;
    }
    // All the way back: the context returns to its base element.
    for (int step = 0; current && current->Previous_Cell && step < 64; ++step) {
        TreeCell* back = current->Owner_Tree->FormerCell(current, &context, 1);
        if (!back) break;
        current = back;
    }
    Expect(context.GetDepth() >= 1);
    return 0;
}
