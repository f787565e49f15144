#pragma once
// SGML lines for reader tests: blocks whose lines live as long as they do (as a tree's lines live
// in its file buffer), readers standing on such a block, and what the error output receives.
#include "base/SGMLTextMultiLine.h"
#include "base/TEOutput.h"
#include "support/strings.h"

#include <initializer_list>
#include <string>

inline Strings Cat(std::initializer_list<Strings> parts) {
    Strings all;
    for (const Strings& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class SgmlBlock {
public:
    explicit SgmlBlock(const Strings& lines) : m_Lines(lines) {
        for (std::string& line : m_Lines)
            m_Block.AddLine(__FILE__, __LINE__, line.data());
    }
    SgmlBlock(const SgmlBlock&) = delete;
    SgmlBlock& operator=(const SgmlBlock&) = delete;

    SGMLTextMultiLine* get() { return &m_Block; }
    int size() const { return m_Block.GetNbLines(); }

private:
    Strings m_Lines;
    SGMLTextMultiLine m_Block;
};

// A reader of type R standing on the first line of its own block.
template <class R> class ReaderOn {
public:
    explicit ReaderOn(const Strings& lines) : m_Block(lines) {
        r.SetBlock(m_Block.get());
        r.SetIndex(0);
    }
    int Count() const { return m_Block.size(); }
    bool AtEnd() const { return r.GetIndex() == Count(); }

    R r;

private:
    SgmlBlock m_Block;
};

// What the error output receives while the capture lives.
class ErrorCapture {
public:
    ErrorCapture() { g_pTEOutputSink = new Sink(text); }
    ~ErrorCapture() {
        delete g_pTEOutputSink;
        g_pTEOutputSink = nullptr;
    }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::string text;

private:
    class Sink : public TEOutput {
    public:
        explicit Sink(std::string& text) : m_Text(text) {}
        int Write(const std::string& text) override {
            m_Text += text;
            return 1;
        }
        void Print(const std::string& text) override { m_Text += text; }

    private:
        std::string& m_Text;
    };
    // The sink goes with the last other output: this one keeps it alive beside the readers.
    const TEOutput m_Keep;
};
