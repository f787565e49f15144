// A stored new-vehicle report comes back from the disk as any bytes: restoring it into the
// report in progress and reading every element must not crash nor overrun the reader's buffer, and
// the report written from it must be well-formed XML in every code page.
#include "pvn/TagsCRPVN.h"
#include "report/report.h"
#include "runtime/paths.h"
#include "fuzz_root.h"

#include <libxml/parser.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    rt::WriteFileAtomic("stored.xml", std::string(reinterpret_cast<const char*>(data), size));
    const rt::report::EntryPoints* w = rt::report::LoadReportWriter(g_tabTagsCRPVN, kNbTagsCRPVN);
    w->open(0);
    w->start(28);
    w->store(31, "15", 2);
    w->end(28);
    w->restore("stored.xml");
    for (int32_t id = -1; id <= kNbTagsCRPVN; ++id) {
        char buffer[1024 + 1];
        std::memset(buffer, 0, sizeof buffer);
        buffer[1024] = 'X';
        w->getInfosPVN(id, buffer);
        if (buffer[1024] != 'X' || std::strlen(buffer) > 1023) std::abort();
    }
    w->insert(1, 37, "1");
    w->store(6, "FR", 2);
    // Whatever bytes the restored texts hold, the report written is well-formed in every code page.
    for (int32_t codePage : {1252, 874, 932, 936, 950, 1253, 1255}) {
        w->finish("out.xml", 7, codePage);
        std::string written;
        if (!rt::ReadWholeFile("out.xml", written)) std::abort();
        xmlDoc* doc = xmlReadMemory(written.data(), static_cast<int>(written.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (!doc) std::abort();
        xmlFreeDoc(doc);
    }
    w->cancel();
    rt::report::UnloadReportWriter();
    return 0;
}
