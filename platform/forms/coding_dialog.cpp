/*
 * Turns the calls of a coding session into operation records that the main window carries out
 * during a synchronous send, and gives the instance direct access to the context texts in
 * Rt16ContexteGlobal. Callers name the lines while the records carry indexes, so the list of names
 * kept here must stay in step with the window: it changes only after the main window has answered
 * success. Lines are added after the window is created, since a successful creation or destruction
 * empties the list.
 */
#include "forms/coding_dialog.h"

#include "db/runkit.h"
#include "forms/globaldata.h"
#include "framework/window.h"
#include "win/winuser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CApiIhmTlcdPVN>& Instance() {
    static std::unique_ptr<CApiIhmTlcdPVN> instance;
    return instance;
}

// Indexed by context type, so the order is part of the interface: type 3 gives "VIN". The same
// strings are the keys in the store and the parameter text of the context records.
constexpr const char* kCles[CApiIhmTlcdPVN::kNbContextes] = {"PAYS", "CALCULATEUR", "PARAMETRES", "VIN",
                                                             "OPR",  "TYPE_MOTEUR", "KM"};

// The names of the lines of the coding window, in the order they were added (a line's index is
// its place here), and the line selected last.
struct WindowLines {
    std::vector<std::string> names;
    int selected = -1;
};

WindowLines& Lines() {
    static WindowLines lines;
    return lines;
}

// Answers -1 for a null or unknown name, which the callers turn into a 0 without sending anything.
int IndexOf(const char* name) {
    if (!name) return -1;
    const auto& names = Lines().names;
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

bool ValidType(int type) { return type >= 0 && type < CApiIhmTlcdPVN::kNbContextes; }

IhmTelePvnRecord Record(uint32_t operation, int32_t index = 0, const char* text = nullptr,
                        const char* value = nullptr) {
    IhmTelePvnRecord record;
    record.operation = operation;
    record.index = index;
    SetIhmTelePvnText(record.szParam, text ? text : "");
    SetIhmTelePvnText(record.szValue, value ? value : "");
    return record;
}

} // namespace

std::string IhmTelePvnText(const char (&field)[IhmTelePvnRecord::kTextSize]) {
    return std::string(field, strnlen(field, IhmTelePvnRecord::kTextSize));
}

void SetIhmTelePvnText(char (&field)[IhmTelePvnRecord::kTextSize], const std::string& text) {
    // Clearing the whole field first leaves nothing of a longer former text behind a shorter new
    // one.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
}

int CApiIhmTlcdPVN::CreateInstance() {
    // The constructor is private, so std::make_unique could not reach it.
    if (!Instance()) Instance().reset(new CApiIhmTlcdPVN());
    return 1;
}

CApiIhmTlcdPVN* CApiIhmTlcdPVN::GetInstance() { return Instance().get(); }

void CApiIhmTlcdPVN::DeleteInstance() {
    // The store outlives the instance, so the items must be removed explicitly before the reset.
    if (Instance()) Instance()->removeAllContext();
    Instance().reset();
}

int CApiIhmTlcdPVN::GetContextKey(int index, char* buffer) {
    if (!buffer || !ValidType(index)) return 0;
    // The longest keys have 11 characters, so at most 12 bytes are written; a new key must stay
    // within the 32 bytes asked of the caller.
    std::strcpy(buffer, kCles[index]);
    return 1;
}

int CApiIhmTlcdPVN::readContext(int index, char* buffer, int size) const {
    if (!buffer || size <= 0 || !ValidType(index)) return 0;
    std::unique_ptr<char[]> value;
    long length = 0;
    if (!Rt16ContexteGlobal().ObtenirInfo(kCles[index], value, length)) return 0;
    // One byte is kept for the final zero: a 17-character value read with size 8 gives its first 7
    // characters.
    const size_t n = std::min(static_cast<size_t>(length), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, value.get(), n);
    buffer[n] = '\0';
    return 1;
}

int CApiIhmTlcdPVN::writeContext(int index, const std::string& text) {
    if (!ValidType(index)) return 0;
    Rt16ContexteGlobal store;
    // The former item is removed before the new one is added, which makes the write a replacement.
    store.SupprimerInfo(kCles[index]);
    store.AjouterInfo(kCles[index], text.data(), static_cast<long>(text.size()));
    return 1;
}

void CApiIhmTlcdPVN::removeAllContext() {
    Rt16ContexteGlobal store;
    for (const char* cle : kCles)
        store.SupprimerInfo(cle);
}

int ApiIhmTlcdPVN_send(IhmTelePvnRecord& record) {
    TWindow* main = ZORVANE_GlobalExternalData::gObj()->getMainWindow();
    if (!main || !main->GetHandle()) return 0;
    // Cleared first, so that a message that nobody handles reads as a refusal. SendMessageA
    // returns once the window procedure is done, which is why the record can live on the caller's
    // stack.
    record.result = 0;
    ::SendMessageA(main->GetHandle(), WM_DISPLAY_IHM_TELE_PVN, 0, reinterpret_cast<LPARAM>(&record));
    return record.result ? 1 : 0;
}

int ApiIhmTlcdPVN_createWindow(const char* title) {
    IhmTelePvnRecord record = Record(CApiIhmTlcdPVN::eIHM_PVN_Create, 0, title);
    const int done = ApiIhmTlcdPVN_send(record);
    // A refused creation leaves the names alone: they still describe the window that is already
    // open.
    if (done) Lines() = WindowLines();
    return done;
}

int ApiIhmTlcdPVN_destroyWindow() {
    IhmTelePvnRecord record = Record(CApiIhmTlcdPVN::eIHM_PVN_Delete);
    const int done = ApiIhmTlcdPVN_send(record);
    if (done) Lines() = WindowLines();
    return done;
}

int ApiIhmTlcdPVN_addItem(const char* name, const char* label) {
    // A second line of the same name could not be reached, as IndexOf stops at the first match.
    // The index sent is the next free place: with two lines present, the third goes out as 2.
    if (!name || !*name || IndexOf(name) >= 0) return 0;
    IhmTelePvnRecord record =
        Record(CApiIhmTlcdPVN::eIHM_PVN_AddItem, static_cast<int32_t>(Lines().names.size()), label);
    const int done = ApiIhmTlcdPVN_send(record);
    if (done) Lines().names.push_back(name);
    return done;
}

int ApiIhmTlcdPVN_updateItem(const char* name, const char* value) {
    const int index = IndexOf(name);
    if (index < 0) return 0;
    IhmTelePvnRecord record = Record(CApiIhmTlcdPVN::eIHM_PVN_UpdateItem, index, nullptr, value);
    return ApiIhmTlcdPVN_send(record);
}

int ApiIhmTlcdPVN_selectItem(const char* name) {
    const int index = IndexOf(name);
    if (index < 0) return 0;
    IhmTelePvnRecord record = Record(CApiIhmTlcdPVN::eIHM_PVN_SelectItem, index);
    const int done = ApiIhmTlcdPVN_send(record);
    if (done) Lines().selected = index;
    return done;
}

int ApiIhmTlcdPVN_displayHelp(const char* text) {
    // The index is -1 while no line has been selected since the window was opened.
    IhmTelePvnRecord record = Record(CApiIhmTlcdPVN::eIHM_PVN_DisplayHelp, Lines().selected, text);
    return ApiIhmTlcdPVN_send(record);
}

int ApiIhmTlcdPVN_insertContext(int type, const char* value) {
    if (!ValidType(type)) return 0;
    IhmTelePvnRecord record = Record(CApiIhmTlcdPVN::eIHM_PVN_InsertContext, 0, kCles[type], value);
    return ApiIhmTlcdPVN_send(record);
}

int ApiIhmTlcdPVN_readContext(int type, char* buffer, int size) {
    if (!ValidType(type) || !buffer || size <= 0) return 0;
    IhmTelePvnRecord record = Record(CApiIhmTlcdPVN::eIHM_PVN_ReadContext, 0, kCles[type]);
    if (!ApiIhmTlcdPVN_send(record)) return 0;
    const std::string value = IhmTelePvnText(record.szValue);
    // Unlike the member readContext, this refuses rather than cuts: a 17-character value needs a
    // size of at least 18, and on refusal the buffer is untouched.
    if (value.size() >= static_cast<size_t>(size)) return 0;
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return 1;
}

int ApiIhmTlcdPVN_removeContext(int type) {
    if (!ValidType(type)) return 0;
    IhmTelePvnRecord record = Record(CApiIhmTlcdPVN::eIHM_PVN_RemoveContext, 0, kCles[type]);
    return ApiIhmTlcdPVN_send(record);
}
