/*
 * Starts an application function with its quantity name emptied of the default "UNDEFINED".
 */
#include "base/UsualDisplay.h"

ExecFuncAppli::ExecFuncAppli(int kind) : kind(kind) { param.text.clear(); }
