#pragma once
// The coding-screen interface of the new-vehicle preparation: one instance at a time, and the
// names of the seven types of context it is given (0 country, 1 ECU, 2 parameters, 3 VIN,
// 4 OPR number, 5 engine type, 6 mileage).
#include <optional>
#include <string>

class CApiIhmTlcdPVN {
public:
    static constexpr int kNbContextes = 7;

    // Makes the instance when there is none; non-zero when one exists afterwards.
    static int CreateInstance();
    // The instance, null when none.
    static CApiIhmTlcdPVN* GetInstance();
    // Deletes the instance; harmless when there is none.
    static void DeleteInstance();

    // Copies the key naming the context type `index` (0 to 6) into buffer, NUL-ended (a buffer of
    // at least 32 bytes); non-zero on success, 0 for another index or no buffer.
    int GetContextKey(int index, char* buffer);

    // The text of the context item `index` (0 to 6) as the coding screen holds it, NUL-ended and
    // cut to the buffer; non-zero on success, 0 (buffer untouched) for another index, an item
    // never given or no buffer.
    int readContext(int index, char* buffer, int size) const;
    // Gives the coding screen the text of a context item; 0 for another index.
    int writeContext(int index, const std::string& text);
    // Hands the coding screen a context item found by the program (the ECUs of the new-vehicle
    // global test for item 1); as writeContext.
    int insertContext(int index, const std::string& text) { return writeContext(index, text); }

private:
    CApiIhmTlcdPVN() = default;

    std::optional<std::string> m_Contextes[kNbContextes];
};
