#pragma once
// What the engine's builders and reactions share inside src/engine.
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "runtime/debug.h"

#include <string>

class ListString;
class TreeCell;

namespace engine {

// Appends a card of the engine (caller 1) to the addressee with the request; the list owns the
// card. 1, or 0 when the list cannot grow (the card is then freed).
int AppendCard(List_IdCard* p_pList, GivenParam* p_pRequest, int p_iAddressee);

// The engine's texts in the debug stream.
void DebugText(const std::string& p_sText);

// The lines of the list joined with "_" between them.
std::string JoinLines(const ListString& p_Lines);

// The comment lines of a cell: an empty list gets the default phrase (78759) as its line, and an
// empty first line is replaced by it.
ListString WithDefaultText(const ListString& p_Lines);

// Ends the program from a screen answer: a session trace being recorded is ended, then the quit
// message is posted (the engine builds nothing more afterwards).
void EndProgram();

// The prompt of every PR-code entry (raw data of the sentence expander): phrase 125102 without
// its star, then phrase 78759 on the next line.
std::string PrPrompt();

// Releases the link to the remote services and whatever the screens left in it.
void ReleaseRemoteLink();

// Deletes a file fetched by the remote services, only when it lies in the download folder
// ("PathFichierTelechargeable=") or one of its subfolders; any other path is left alone and the
// refusal goes to the debug stream. 1 when a file was deleted, else 0.
int DeleteFetchedFile(const std::string& p_sPath);

// A decimal text as an integer: 0 for a text that is not a number (or is out of range).
int ToInt(const std::string& p_sText);

// The history of a cell, nearest first, each cell once: a history that loops (a malformed tree)
// ends after its cells have come once.
class History {
public:
    explicit History(TreeCell* p_pStart) : m_pAhead(p_pStart), m_pBehind(p_pStart) {}
    TreeCell* Next();

private:
    TreeCell* m_pAhead;
    TreeCell* m_pBehind;
    long m_nSteps = 0;
    bool m_bLooped = false;
};

} // namespace engine

// The " => Begin" / " => End" lines of a builder or reaction.
#define ENGINE_SCOPE(name) DEBUG_SCOPE(name)
