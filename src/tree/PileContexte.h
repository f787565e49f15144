#pragma once
// The stack of context elements under the diagnosis context. It holds at most 20 elements, owns
// them, and writes the new top element to the debug trace after every push and pop.
#include "tree/ContexteEtat.h"

#include <array>

class PileContexte {
public:
    static constexpr int kCapacity = 20;

    PileContexte() = default;
    // Copies of the source's elements, pushed from the bottom up with their types.
    PileContexte(const PileContexte& other);
    PileContexte& operator=(const PileContexte& other);
    ~PileContexte() { Flush(); }

    // Takes ownership of the element and puts it on top; 1. A full stack refuses it: the element
    // is destroyed, a trace line says so, the stack stays as it was, and the result is 0.
    int Push(ContexteEtat* element);
    // Removes the top element and hands it to the caller; null when the stack is empty.
    ContexteEtat* Pop();
    // The top element, null when the stack is empty.
    ContexteEtat* Top() const { return m_nCount > 0 ? m_Elements[m_nCount - 1] : nullptr; }
    int Count() const { return m_nCount; }
    // Destroys every element.
    void Flush();

    // Writes the top element to the debug trace.
    void TraceContexte() const;

private:
    std::array<ContexteEtat*, kCapacity> m_Elements{};
    int m_nCount = 0;
};
