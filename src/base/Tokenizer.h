#pragma once
// Cuts a text into tokens at every occurrence of a separator text. The tokens go into a CTokens,
// which holds at most MAX_TOKENS of them; a token that finds no room is not stored, and the
// CTokens remembers that it was cut short.
#include <string>
#include <vector>

class CTokens {
public:
    static constexpr int MAX_TOKENS = 11;

    CTokens();
    CTokens(const CTokens& other);
    CTokens& operator=(const CTokens& other);
    ~CTokens() = default;

    // Appends a token: 1, or 0 when the CTokens is full (the token is then lost).
    int Add(const std::string& token);
    int GetNumberOfTokens() const;
    // Token i, 0 <= i < count; an empty string for any other index.
    std::string GetToken(int i) const;
    // 1 when a token was lost for want of room.
    int IsTruncated() const { return m_bTruncated ? 1 : 0; }

private:
    std::vector<std::string> m_Tokens;
    int m_nCount = 0;
    bool m_bTruncated = false;
};

class CTokenizer {
public:
    explicit CTokenizer(const std::string& separator);
    CTokenizer(const CTokenizer& other);
    CTokenizer& operator=(const CTokenizer& other);
    ~CTokenizer() = default;

    // Appends the non-empty pieces of `text` between separators to `tokens`; 1 when every piece
    // found room, 0 when some were lost.
    int Tokenize(const std::string& text, CTokens& tokens) const;

private:
    std::string m_sSeparator;
};
