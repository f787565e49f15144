#pragma once
// The server-services library's error record: what the maker's server answered to the last
// exchange of a record writer.
#include <string>

class ServerError {
public:
    ServerError() { RAZ(); }

    // Back to "no error".
    void RAZ() {
        errorCode = "000000";
        iDefErrorCode = 0;
        errorLevel = ' ';
        idOperation.clear();
    }

    // The server's error code; "000000" means no error, empty means the error is given by number.
    std::string errorCode;
    // The error number, read when errorCode is empty.
    int iDefErrorCode;
    // 'E' error, 'W' warning, anything else no message.
    char errorLevel;
    // The operation that failed.
    std::string idOperation;
};
