/*
 * Splits texts into a fixed store of token slots. A CTokenizer keeps just its separator; Tokenize
 * passes the pieces to CTokens::Add, which alone enforces the limit and records a loss. Results
 * are appended, so a CTokens used for two texts holds the tokens of both, under one shared limit.
 */
#include "base/Tokenizer.h"

#include "base/DebugPrintf.h"

CTokens::CTokens() : m_Tokens(MAX_TOKENS) { DebugPrintf("---------------CTokens::CTokens---------------\n"); }

CTokens::CTokens(const CTokens& other) : m_Tokens(MAX_TOKENS) {
    DebugPrintf("---------------CTokens::CTokens(const CTokens& p_oOther)---------------\n");
    for (int i = 0; i < other.m_nCount; ++i)
        Add(other.m_Tokens[static_cast<size_t>(i)]);
    // Copied by hand, since Add cannot run out of room here and would leave the flag false.
    m_bTruncated = other.m_bTruncated;
}

CTokens& CTokens::operator=(const CTokens& other) {
    DebugPrintf("---------------CTokens& CTokens::operator=---------------\n");
    if (this == &other) return *this;
    // The old strings stay in their slots until overwritten; the count alone says which slots are
    // valid.
    m_nCount = 0;
    for (int i = 0; i < other.m_nCount; ++i)
        Add(other.m_Tokens[static_cast<size_t>(i)]);
    m_bTruncated = other.m_bTruncated;
    return *this;
}

int CTokens::Add(const std::string& token) {
    if (m_nCount >= MAX_TOKENS) {
        m_bTruncated = true;
        DebugPrintf("CTokens::Add : plus de place pour '%s' (%d jetons au plus)\n", token.c_str(), MAX_TOKENS);
        return 0;
    }
    m_Tokens[static_cast<size_t>(m_nCount++)] = token;
    return 1;
}

int CTokens::GetNumberOfTokens() const {
    DebugPrintf("%s%d\n\n", "CTokens::GetNumberOfTokens() : ", m_nCount);
    return m_nCount;
}

std::string CTokens::GetToken(int i) const {
    if (i < 0 || i >= m_nCount) return std::string();
    return m_Tokens[static_cast<size_t>(i)];
}

CTokenizer::CTokenizer(const std::string& separator) : m_sSeparator(separator) {
    DebugPrintf("---------------CTokenizer::CTokenizer---------------\n");
}

CTokenizer::CTokenizer(const CTokenizer& other) : m_sSeparator(other.m_sSeparator) {
    DebugPrintf("---------------CTokenizer::CTokenizer(const CTokenizer& p_oOther)---------------\n");
}

CTokenizer& CTokenizer::operator=(const CTokenizer& other) {
    DebugPrintf("---------------CTokenizer& CTokenizer::operator=---------------\n");
    if (this != &other) m_sSeparator = other.m_sSeparator;
    return *this;
}

int CTokenizer::Tokenize(const std::string& text, CTokens& tokens) const {
    DebugPrintf("---------------CTokenizer::Tokenize---------------\n");
    DebugPrintf("string: %s\n", text.c_str());
    int complete = 1;
    size_t start = 0;
    // An empty separator would match at start without moving it on, and the loop would not end;
    // the whole text is then one token.
    if (!m_sSeparator.empty()) {
        for (size_t b = text.find(m_sSeparator); b != std::string::npos; b = text.find(m_sSeparator, start)) {
            // With separator ";" the text "a;;b" gives "a" at b = 1, then b = start = 2 adds
            // nothing, and the tail "b" is added after the loop.
            if (b > start && !tokens.Add(text.substr(start, b - start))) complete = 0;
            start = b + m_sSeparator.size();
        }
    }
    if (start < text.size() && !tokens.Add(text.substr(start))) complete = 0;
    return complete;
}
