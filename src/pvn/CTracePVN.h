#pragma once
// The binding to the report library: eleven entry points, bound at init from the library's table
// and forgotten at close. Each forwarding operation calls its entry point only when it is bound.
#include <cstdint>
#include <string>
#include <vector>

namespace rt::report {
struct EntryPoints;
}

class CTracePVN {
public:
    static CTracePVN* getInstance();
    static void releaseInstance();
    // Tests: the number of users of the instance (0 when there is none).
    static uint32_t getUserCount();
    // Tests: the table that the next init binds in place of the library's (nullptr: the library's).
    static void setLibraryForTests(const rt::report::EntryPoints* p_pTable);

    void init();
    void close();
    void openTrace(int32_t p_lFlag);
    void finishTrace(const std::string& p_sPath, int32_t p_lCodePage);
    void cancelTrace();
    void start(int32_t p_lId);
    void start(int32_t p_lId, const std::string& p_sName);
    void insert(int32_t p_lParent, int32_t p_lId, const std::string& p_sText);
    void store(int32_t p_lId, const std::string& p_sText);
    void end(int32_t p_lId);
    // True when the stored report was read into the report in progress.
    bool restoreTrace(const std::string& p_sPath);
    // p_pBuffer: 1024 bytes, zeroed by the caller.
    void getInfosPVN(int32_t p_lId, char* p_pBuffer);
    void copyHtml2Desktop(const char* p_pPath);

    // Whether the last finish of the library wrote its file (true when the library cannot tell).
    bool lastFinishWritten();
    // The texts of the elements p_lId inside elements p_lParent of the report in progress, in
    // order (none when the library cannot tell).
    std::vector<std::string> getTexts(int32_t p_lParent, int32_t p_lId);
    // Removes the report's closed blocks p_lId, before the block is written anew.
    void remove(int32_t p_lId);

private:
    CTracePVN() = default;
    ~CTracePVN() = default;
};
