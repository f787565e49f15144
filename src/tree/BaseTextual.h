#pragma once
// The reading position shared by the SGML readers: the block being read, the line index in it,
// and the sentence flag of the cell text readers.
class SGMLTextMultiLine;

class BaseTextual {
public:
    BaseTextual() = default;
    virtual ~BaseTextual() = default;

    // Both return 1.
    int SetIndex(int index) {
        m_iIndex = index;
        return 1;
    }
    int SetBlock(SGMLTextMultiLine* block) {
        m_pBlock = block;
        return 1;
    }
    int GetIndex() const { return m_iIndex; }
    SGMLTextMultiLine* GetBlock() const { return m_pBlock; }

protected:
    int m_iSentence = 0;                   // used by the cell text readers only
    int m_iIndex = 0;                      // the current line of the block
    SGMLTextMultiLine* m_pBlock = nullptr; // borrowed
};
