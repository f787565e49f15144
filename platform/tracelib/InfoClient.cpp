/*
 * Fills a customer record from the heading texts of a parsed trace file, taking eleven consecutive
 * codes by their offset from TRH_CLIENT.
 */
#include "tracelib/InfoClient.h"

#include "runtime/paths.h"
#include "tracelib/tracelib.h"

InfoClient::InfoClient(const std::string& p_sTraceFile) {
    std::string content;
    if (p_sTraceFile.empty() || !rt::ReadWholeFile(p_sTraceFile, content)) return;
    rt::tracelib::TraceFile trace;
    rt::tracelib::ParseTrace(content, trace);
    auto text = [&trace](int i) {
        auto it = trace.heading.find(TRH_CLIENT + i);
        return it == trace.heading.end() ? std::string() : it->second;
    };
    // Only a text of exactly one digit counts: "1" gives 1, while an absent text, "12" or "x"
    // gives 0.
    auto number = [&text](int i) {
        const std::string v = text(i);
        return v.size() == 1 && v[0] >= '0' && v[0] <= '9' ? v[0] - '0' : 0;
    };
    m_sLastName = text(0);
    m_sFirstName = text(1);
    m_sNomInterlocuteur = text(2);
    m_iSecurite = number(3);
    m_iPanne = number(4);
    // Offset 5 is heading code 45; a code the trace lacks gives an empty text.
    m_sConstatation = text(5);
    m_sDiagnosticCause = text(6);
    m_sRemedeIntervention = text(7);
    m_iResultat = number(8);
    m_sRemarque = text(9);
    m_sDateDebGarantie = text(10);
}
