#pragma once
// The stack of context elements under the diagnosis context. It owns its elements and writes the
// new top element to the debug trace after every push and pop. It grows as far as the cells push,
// so that every pop of a step back matches the push of its cell; beyond 20 elements, a depth no
// usual tree reaches, each push says so in the trace.
#include "tree/ContexteEtat.h"

#include <vector>

class PileContexte {
public:
    // The depth beyond which a push is traced as unusual.
    static constexpr int kUsualDepth = 20;

    PileContexte() = default;
    // Copies of the source's elements, pushed from the bottom up with their types.
    PileContexte(const PileContexte& other);
    PileContexte& operator=(const PileContexte& other);
    ~PileContexte() { Flush(); }

    // Takes ownership of the element and puts it on top; 1.
    int Push(ContexteEtat* element);
    // Removes the top element and hands it to the caller; null when the stack is empty.
    ContexteEtat* Pop();
    // The top element, null when the stack is empty.
    ContexteEtat* Top() const { return m_Elements.empty() ? nullptr : m_Elements.back(); }
    int Count() const { return static_cast<int>(m_Elements.size()); }
    // Destroys every element.
    void Flush();

    // Writes the top element to the debug trace.
    void TraceContexte() const;

private:
    std::vector<ContexteEtat*> m_Elements; // owned, bottom first
};
