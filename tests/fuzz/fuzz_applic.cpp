// Applicability blocks are written by people: any lines must load as an "<appl" block, copy,
// print and evaluate against a context without a crash, and a block that does not load never
// applies.
#include "base/Applic.h"
#include "base/SGMLTextMultiLine.h"
#include "fuzz_root.h"
#include "runtime/paths.h"
#include "tree/ApplicLoader.h"
#include "tree/Contexte.h"

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>
#include <unistd.h>

namespace {

// A context that holds a serial number and a few descriptors.
Contexte& Context() {
    static Contexte* context = [] {
        auto* c = new Contexte;
        c->PushCommercialNum(SerialNumber(150));
        SetOfDescrs descrs;
        descrs.Add("ABS");
        descrs.Add("X");
        c->PushMineDescrs(descrs);
        return c;
    }();
    return *context;
}

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    std::string text(reinterpret_cast<const char*>(data), size);
    // Lines end at CR or LF, as the tree buffer cuts them.
    SGMLTextMultiLine block;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
        if (i < text.size()) text[i] = '\0';
        block.AddLine(__FILE__, __LINE__, text.data() + start);
        start = i + 1;
    }

    Contexte& context = Context();
    const int evaluated = ApplicEvaluator().Evaluate(&block, &context);

    Applic applic;
    ApplicLoader loader;
    const int loaded = loader.Load(&block, &applic);
    if (loaded < 0 && evaluated != -1) std::abort();
    if (loaded > 0 && evaluated != applic.IsSatisfiedBy(&context)) std::abort();

    const Applic copy(applic);
    if (copy.IsSatisfiedBy(&context) != applic.IsSatisfiedBy(&context)) std::abort();
    NullBuffer nothing;
    std::ostream os(&nothing);
    copy.Print(os);
    SetOfDescrs first;
    copy.GetFirstStrings(first);
    return 0;
}
