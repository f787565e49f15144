/*
 * Answers from the global context's independence flag, where any non-zero value counts.
 */
#include "forms/network.h"

#include "forms/globaldata.h"

bool IsCDIndependant() { return ZORVANE_GlobalExternalData::gObj()->getContext()->GetIndependant() != 0; }
