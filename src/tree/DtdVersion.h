#pragma once
// The generation of the document type definition that the tree files follow: 0 the old one
// ("4.14 (OLD)"), 1 the final one ("5.00 (NEW)"), 2 both. The cell readers refuse the tags that
// do not belong to it.
#include <string>

// "DtdVersion=" of the setup, read at every call: "DTD_FINALE" 1, "DTD_MIXTE" 2, anything else 0.
int GetDtdVersion();

// The modal "DTD ERROR" box naming a tag refused under the version.
void ShowDtdTagError(const std::string& p_sTag, int p_iVersion);

// Writes a warning to the debugger output when an actuator test names a function of the
// learning, purge or coding families ("APP", "PURGE", "TLCD", "TELECO").
void WarnTestActionneurDtd(const std::string& p_sFunction);
