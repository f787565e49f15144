/*
 * Keeps an owning stack of heap-allocated context elements and reports its state to a debug
 * stream. Push and Pop frame each change with begin and end lines and dump the new top between
 * them, so the trace shows the stack as the change left it. Assignment empties the target, then
 * goes through Push for each copied element, so copying a stack is traced like a series of
 * ordinary pushes. Flush deletes what is left and writes nothing.
 */
#include "tree/PileContexte.h"

#include "runtime/debug.h"

#include <cassert>
#include <string>

namespace {
DebugStream& Flux() { return DebugStream::acqFlux("../../Import/Export/M_Debug"); }

// The rule line: 57 hyphens.
const std::string kRule = std::string(57, '-') + "\n";

// The label and the line end are written even for an empty list; null entries are skipped.
void TraceList(const char* label, const SetOfDescrs& list) {
    DebugStream& os = Flux();
    os << label;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        if (const std::string* s = list[i]) os << *s << " ";
    os << "\n";
}
} // namespace

// The element vector is already constructed, and empty, when the assignment runs, so its Flush has
// nothing to delete here.
PileContexte::PileContexte(const PileContexte& other) { *this = other; }

PileContexte& PileContexte::operator=(const PileContexte& other) {
    if (this == &other) return *this;
    Flush();
    for (const ContexteEtat* source : other.m_Elements) {
        auto* copy = new ContexteEtat(*source);
        // Sets the type explicitly, so the result does not rest on the copy constructor carrying
        // it over.
        copy->SetEltType(source->GetEltType());
        Push(copy);
    }
    return *this;
}

int PileContexte::Push(ContexteEtat* element) {
    assert(element && "an element to push");
    Flux() << "----- PileContexte::Push => Begin -----\n";
    m_Elements.push_back(element);
    // Counted after the insertion, so the message first comes with the 21st element. The push is
    // kept all the same.
    if (Count() > kUsualDepth)
        Flux() << "----- PileContexte::Push : pile au-delà de " << kUsualDepth << " éléments (" << Count() << ")\n";
    TraceContexte();
    Flux() << "----- PileContexte::Push => End -------\n";
    return 1;
}

ContexteEtat* PileContexte::Pop() {
    Flux() << "----- PileContexte::Pop => Begin -----\n";
    ContexteEtat* top = nullptr;
    if (!m_Elements.empty()) {
        top = m_Elements.back();
        m_Elements.pop_back();
    }
    // Shows the element now on top, not the one removed. After the last element is popped nothing
    // appears between the begin and end lines.
    TraceContexte();
    Flux() << "----- PileContexte::Pop => End -------\n";
    return top;
}

void PileContexte::Flush() {
    while (!m_Elements.empty()) {
        delete m_Elements.back();
        m_Elements.pop_back();
    }
}

void PileContexte::TraceContexte() const {
    const ContexteEtat* top = Top();
    // With an inactive stream none of the element's getters are called.
    if (!top || !DebugStream::IsActive()) return;
    DebugStream& os = Flux();
    os << "PileContexte::TraceContexte => Begin\n" << kRule;
    os << "----- EltTypeName : " << top->GetEltTypeName() << "\n" << kRule;
    os << "----- TypeCommercial : " << top->GetTypeCommercial() << "\n";
    os << "----- 16Voies : " << (top->Get16Voies() ? "OUI" : "NON") << "\n";
    os << "----- SerialNumber : " << static_cast<long>(top->GetSerialNumber().GetSerial()) << "\n";
    os << "----- DAMPresent : " << (top->IsDAMPresent() ? "OUI" : "NON") << "\n";
    TraceList("----- Min : ", top->GetMin());
    TraceList("----- Charge : ", top->GetCharge());
    TraceList("----- Flash : ", top->GetFlash());
    TraceList("----- Zi : ", top->GetZi());
    TraceList("----- Pvn : ", top->GetPvn());
    TraceList("----- ReprisePvn : ", top->GetReprisePvn());
    TraceList("----- Fonction : ", top->GetFonction());
    TraceList("----- IdentificationSystemes : ", top->GetIdentificationSystemes());
    TraceList("----- IdentificationOptions : ", top->GetIdentificationOptions());
    os << "----- IdentificationMoteur : " << top->GetIdentificationMoteur() << "\n";
    os << "----- NomInterne : " << top->GetNomInterne() << "\n";
    os << "----- Pays : " << top->GetPays() << "\n";
    os << "----- TlcdgAutoResult : " << top->GetTlcdgAutoResult() << "\n";
    os << "----- TlchgtResult : " << top->GetTlchgtResult() << "\n";
    os << kRule << "PileContexte::TraceContexte => End\n";
}
