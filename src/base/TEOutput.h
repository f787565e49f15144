#pragma once
// The error output: the tree-file access, the tree engine and the SGML readers report load
// errors and progress through a TEOutput. Every TEOutput forwards to one process-wide sink;
// the program installs none, so the texts go nowhere unless a sink is put in g_pTEOutputSink.
#include <fstream>
#include <string>

class SGMLTextMultiLine;

class TEOutput {
public:
    TEOutput();
    TEOutput(const TEOutput&) : TEOutput() {}
    TEOutput& operator=(const TEOutput&) { return *this; }

    // The sink's result; 0 when there is no sink.
    virtual int Write(const std::string& text);
    virtual void Print(const std::string& text);
    virtual void WriteInt(int value);
    virtual void WriteReal(float value);
    // When the last TEOutput other than the installed sink dies, the sink is deleted with it.
    virtual ~TEOutput();
};

// The installed sink (owned through the count below) and the number of live TEOutput objects.
extern TEOutput* g_pTEOutputSink;
extern int g_nTEOutputCount;

// Sink to the debugger output (OutputDebugStringA).
class TWEOutput : public TEOutput {
public:
    int Write(const std::string& text) override;
    void Print(const std::string& text) override;
    void WriteInt(int value) override;
    void WriteReal(float value) override;
    ~TWEOutput() override;
};

// Sink to "ERROR.DAT", opened for each output at its end. The first live TEOutput of this kind
// starts the file empty.
class TFEOutput : public TEOutput {
public:
    TFEOutput();
    int Write(const std::string& text) override;
    void Print(const std::string& text) override;
    void WriteInt(int value) override;
    void WriteReal(float value) override;
    ~TFEOutput() override;

private:
    int Append(const std::string& text);

    std::ofstream m_File;
    std::string m_sFileName;
};

// Sink to "ERROR.DAT", emptied and opened once at construction.
class TFWEOutput : public TEOutput {
public:
    TFWEOutput();
    int Write(const std::string& text) override;
    void Print(const std::string& text) override;
    void WriteInt(int value) override;
    void WriteReal(float value) override;
    ~TFWEOutput() override;

private:
    int Put(const std::string& text);

    std::ofstream m_File;
    std::string m_sFileName;
};

// The error output of the SGML tag readers, with their check of a tag's position.
class CheckError : public TEOutput {
public:
    // 1 when line `index` of the block begins with `tag`; otherwise writes
    // "DTD Mauvaise position d'un :" with the tag and a line feed, and returns 0.
    int CheckTag(const SGMLTextMultiLine& block, int index, const char* tag);
};
