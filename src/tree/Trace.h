#pragma once
// TRACE.TXT, the engine's plain text log of a diagnosis, and the trace markers of a cell.
// Every write opens the file, appends and closes it, so several writers on one name add to the
// same file in call order. Lines end with CR LF.
#include <string>

class ListRawStrings;

// While set, no writer appends anything (CleanFile still empties the log).
extern int g_bTraceDesactivee;

class Trace {
public:
    explicit Trace(const std::string& p_sFileName) : m_sFileName(p_sFileName) {}
    // Touches no file: the log is emptied by CleanFile only.
    virtual ~Trace() = default;

    void AddLigne(const std::string& p_sLigne);
    void AddListe(const ListRawStrings& p_oListe);
    void CleanFile();
    std::string GetFileName() const { return m_sFileName; }

    static void Desactiver() { g_bTraceDesactivee = 1; }
    static void Reactiver() { g_bTraceDesactivee = 0; }

private:
    std::string m_sFileName;
};

class Marqueur_Trace {
public:
    Marqueur_Trace() = default;
    virtual ~Marqueur_Trace() = default;

    void DebutDesactiv();
    void FinDesactiv();

    int m_bTrace = 0;
    int m_nEtat = 0; // 0 FIN, 1 DEBUT, 2 DEBUT held by "<desactiv"
    int m_bMemoris = 0;
    int m_bImprim = 0;
    int m_bLangue = 0;
    int m_bDesactiv = 0;
};

// The software version written into the header of TRACE.TXT; empty without a version file.
std::string GetVersionSoftVisu();
