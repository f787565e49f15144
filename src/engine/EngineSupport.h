#pragma once
// What the engine's builders and reactions share inside src/engine.
#include "cards/IdCard.h"
#include "cards/List_IdCard.h"
#include "runtime/debug.h"
#include "tree/Tree.h"

#include <string>

class CSentenceExpander;
class Contexte;
class ListString;
class TCellContent;
class TypeOfCalculo;
class TypeOfCar;

namespace engine {

// Appends a card of the engine (caller 1) to the addressee with the request; the list owns the
// card. 1, or 0 when the list cannot grow (the card is then freed).
int AppendCard(List_IdCard* p_pList, GivenParam* p_pRequest, int p_iAddressee);

// A notification screen (code 32) with the message that answers at once, without waiting for a
// key, appended to the screens.
void AppendNotification(List_IdCard* p_pList, const std::string& p_sMessage);

// A phrase of the current dictionary followed by a symbol, in the coded form of the screens.
std::string PhraseAndSymbol(long p_lNumber, char p_cSymbol);

// Appends a line of the engine's own screen (a wait, a result) built of phrases: its text in the
// interface's language, and as its raw form the phrases themselves, so that the session trace
// prints the line in the trace's language.
void AddPhraseLine(ListString& p_Lines, const CSentenceExpander& p_Text);

// Whether reaching a cell of this content writes into the vehicle at once: a clearing, a coding,
// an actuator test on the ECU or an application function of a writing kind, an automatic coding, a
// remote download.
bool ContentWrites(const TCellContent& p_Content);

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

// The vehicle of a request to the communication manager, from the context: the commercial type
// and its 16-way socket flag, the serial number and the engine identification. Without context
// they are left as they are.
void TakeVehicle(Contexte* p_pContext, TypeOfCar& p_Car, int& p_b16Voies, std::string& p_sMoteur);

// After a global test, the ECU it identified for the ECU's family becomes its accurate type; the
// ECU is left as it is when no result names its family.
void TakeIdentifiedEcu(const Contexte* p_pContext, TypeOfCalculo& p_Calculo);

// The key that answered a screen card (the hit key of its answer), Key::_UNDEFINED when its answer
// carries none.
int KeyOf(const IdCard& p_Card);

// A decimal text as an integer: 0 for a text that is not a number (or is out of range).
int ToInt(const std::string& p_sText);

// The history of a cell, nearest first, each cell once: a history that loops (a malformed tree)
// ends after its cells have come once.
using History = PreviousCellsOf<TreeCell>;

} // namespace engine

// The " => Begin" / " => End" lines of a builder or reaction.
#define ENGINE_SCOPE(name) DEBUG_SCOPE(name)
