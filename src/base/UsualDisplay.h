#pragma once
// What a screen is to show: the content of an ordinary cell screen (UsualDisplay), a menu of
// items (MenuDisplay, EltDisplay), and the application function a cell describes
// (ExecFuncAppli).
#include "base/ListString.h"
#include "base/Value.h"
#include "base/VehicleTypes.h"
#include "cards/LectPar.h"

#include <cstdint>
#include <string>

// An application function of a cell: manual telecoding, learning or a specific operation.
class ExecFuncAppli {
public:
    // Empty texts and test; the parameter's quantity name is empty until the reader sets it.
    explicit ExecFuncAppli(int kind);
    ExecFuncAppli(const ExecFuncAppli&) = default;
    ExecFuncAppli& operator=(const ExecFuncAppli&) = default;

    TypeOfCalculo calculo;      // the ECU the function addresses
    Param param;                // its quantity name is the function to run
    ListString texts;           // shown with the function
    int32_t kind = 0;           // 1 manual telecoding, 2 learning, 3 specific operation
    std::string operation_type; // the "type" of an "<operationspecifique"
    TestFromDoc test;           // checks the function's result
    int32_t has_test = 0;
};
