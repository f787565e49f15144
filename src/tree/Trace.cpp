/*
 * Appends text lines to a log file, and switches a trace marker between running and held. Each
 * append opens and closes the file itself, so no handle stays open between calls. A file that
 * cannot be opened loses the text but not the run: a debug message goes out and the call returns.
 */
#include "tree/Trace.h"

#include "base/DebugPrintf.h"
#include "base/ListString.h"
#include "runtime/fileutil.h"
#include "runtime/paths.h"
#include "runtime/setup.h"

#include <cstdio>

int g_bTraceDesactivee = 0;

namespace {
bool WriteLine(std::FILE* f, const std::string& line) {
    // The callers open the file in binary mode, so these two bytes are written as they are; text
    // mode on Windows would expand the LF and give CR CR LF.
    return std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fwrite("\r\n", 1, 2, f) == 2;
}
} // namespace

void Trace::AddLigne(const std::string& p_sLigne) {
    if (g_bTraceDesactivee == 1) return;
    std::FILE* f = rt::OpenFile(m_sFileName, "ab");
    if (!f) {
        DebugPrintf(" PB FICHIER Add ligne \n ");
        return;
    }
    WriteLine(f, p_sLigne);
    std::fclose(f);
}

void Trace::AddListe(const ListRawStrings& p_oListe) {
    if (g_bTraceDesactivee == 1) return;
    std::FILE* f = rt::OpenFile(m_sFileName, "ab");
    if (!f) {
        DebugPrintf(" PB FICHIER Add liste \n ");
        return;
    }
    for (int i = 0; i < p_oListe.GetItemsInContainer(); ++i) {
        const std::string* line = p_oListe[i];
        // A null entry becomes an empty line, which keeps one line per list item.
        WriteLine(f, line ? *line : std::string());
    }
    std::fclose(f);
}

void Trace::CleanFile() {
    std::FILE* f = rt::OpenFile(m_sFileName, "wb");
    if (!f) {
        DebugPrintf(" PB FICHIER CleanFile \n ");
        return;
    }
    std::fclose(f);
}

void Marqueur_Trace::DebutDesactiv() {
    if (m_bDesactiv != 1) return;
    // Opening tags are not counted: after two of them the state is still 2, and a single
    // FinDesactiv brings it back to 1.
    if (m_nEtat == 1) {
        m_nEtat = 2;
    } else if (m_nEtat == 2) {
        DebugPrintf("Avertissement : Multiples tags <desactiv>, comportement réactivation trace lors de la dernière "
                    "instance du dernier tag rencontrée\n");
    }
}

void Marqueur_Trace::FinDesactiv() {
    if (m_bDesactiv == 1 && m_nEtat == 2) m_nEtat = 1;
}

std::string GetVersionSoftVisu() {
    Path_File folders;
    const std::string file = Path_File::FILE_VERSION_HD;
    if (!ExisteFichierB(file)) return "";
    return GetStringInFile(file, "VSOFTVISU");
}
