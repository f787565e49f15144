#pragma once
// The coding-screen interface of the new-vehicle preparation: one instance at a time, the names
// of the seven types of context it is given (0 country, 1 ECU, 2 parameters, 3 VIN, 4 OPR number,
// 5 engine type, 6 mileage), and the functions through which a coding session drives its window
// and its context. Each function fills an operation record and sends it to the program's main
// window as message 0x7EC; the main window performs it and writes the result into the record.
// Context values are kept in the tool context of the process (Rt16ContexteGlobal) under the keys
// of GetContextKey, so that these functions, the instance and the main window see one store.
#include <cstddef>
#include <cstdint>
#include <string>

// The message that carries an operation record to the main window.
constexpr unsigned WM_DISPLAY_IHM_TELE_PVN = 0x7EC;

// The operation record of message 0x7EC (little-endian, no padding). Its two texts are read with
// at most their 1024 bytes: a full field has no terminating zero.
struct IhmTelePvnRecord {
    static constexpr size_t kTextSize = 1024;
    uint32_t operation = 0;
    int32_t index = 0;
    char szParam[kTextSize] = {};
    char szValue[kTextSize] = {};
    uint32_t result = 0;
};
static_assert(sizeof(IhmTelePvnRecord) == 2060, "the record of 0x7EC is 2060 bytes");
static_assert(offsetof(IhmTelePvnRecord, operation) == 0);
static_assert(offsetof(IhmTelePvnRecord, index) == 4);
static_assert(offsetof(IhmTelePvnRecord, szParam) == 8);
static_assert(offsetof(IhmTelePvnRecord, szValue) == 1032);
static_assert(offsetof(IhmTelePvnRecord, result) == 2056);

// A text field of the record, up to its first zero or its 1024 bytes.
std::string IhmTelePvnText(const char (&field)[IhmTelePvnRecord::kTextSize]);
// Copies a text into a field: zero-filled, cut to 1024 bytes (no terminating zero then).
void SetIhmTelePvnText(char (&field)[IhmTelePvnRecord::kTextSize], const std::string& text);

class CApiIhmTlcdPVN {
public:
    static constexpr int kNbContextes = 7;

    enum eOperation : uint32_t {
        eIHM_PVN_Create = 1,
        eIHM_PVN_Delete = 2,
        eIHM_PVN_AddItem = 3,
        eIHM_PVN_UpdateItem = 4,
        eIHM_PVN_SelectItem = 5,
        eIHM_PVN_DisplayHelp = 6,
        eIHM_PVN_InsertContext = 7,
        eIHM_PVN_ReadContext = 8,
        eIHM_PVN_RemoveContext = 9,
    };

    // Makes the instance when there is none; non-zero when one exists afterwards.
    static int CreateInstance();
    // The instance, null when none.
    static CApiIhmTlcdPVN* GetInstance();
    // Deletes the instance and forgets the context items it was given; harmless when there is none.
    static void DeleteInstance();

    // Copies the key naming the context type `index` (0 to 6) into buffer, NUL-ended (a buffer of
    // at least 32 bytes); non-zero on success, 0 for another index or no buffer.
    int GetContextKey(int index, char* buffer);

    // The text of the context item `index` (0 to 6), NUL-ended and cut to the buffer; non-zero on
    // success, 0 (buffer untouched) for another index, an item never given or no buffer.
    int readContext(int index, char* buffer, int size) const;
    // Gives the coding screen the text of a context item, in place of the one it had; 0 for
    // another index.
    int writeContext(int index, const std::string& text);
    // The same, as the new-vehicle preparation opens its coding context.
    int insertContext(int index, const std::string& text) { return writeContext(index, text); }
    // Forgets every context item given.
    void removeAllContext();

private:
    CApiIhmTlcdPVN() = default;
};

// --- The functions of a coding session: 1 when done, 0 when not ---
// Sends one record to the main window (none: 0) and answers its result.
int ApiIhmTlcdPVN_send(IhmTelePvnRecord& record);
// Opens the coding window with a title (phrase markup allowed); 0 when one is open already.
int ApiIhmTlcdPVN_createWindow(const char* title);
// Closes the coding window; 0 when none is open.
int ApiIhmTlcdPVN_destroyWindow();
// Adds a line named `name` (the name the other calls give) with its label.
int ApiIhmTlcdPVN_addItem(const char* name, const char* label);
// Sets the value of the line named `name`; 0 when no line has that name.
int ApiIhmTlcdPVN_updateItem(const char* name, const char* value);
// Selects the line named `name`; 0 when no line has that name.
int ApiIhmTlcdPVN_selectItem(const char* name);
// Shows a help text, on the line selected last.
int ApiIhmTlcdPVN_displayHelp(const char* text);
// The context item of a type (0 to 6): stored in place of the former one, read into a buffer of
// `size` bytes (NUL-ended; 0 when the value does not fit), removed.
int ApiIhmTlcdPVN_insertContext(int type, const char* value);
int ApiIhmTlcdPVN_readContext(int type, char* buffer, int size);
int ApiIhmTlcdPVN_removeContext(int type);
