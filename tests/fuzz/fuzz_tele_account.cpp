// tele.ini holds the mail account and the remote-service choice; it is edited by people and by
// the setup program: any bytes must read without a crash, and a write must keep each entry on
// its line.
#include "fuzz_options.h"

#include "remote/farlink.h"
#include "remote/mail.h"
#include "runtime/paths.h"
#include "runtime/profile.h"
#include "fuzz_root.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AddFuzzOptions(argc, argv, FuzzRoot() + "/tele.dict",
                   {"[TELEC_AUTO]", "CHOIX=", "FOURNISSEUR", "ROUTEUR", "[TELEC_AUTO_FOURNISSEUR]",
                    "[TELEC_AUTO_ROUTEUR]", "NUMERO=", "SERVEUR_SMTP=", "COMPTE_MAIL=", "COMPTE_MAIL_PASSWORD=", "\r\n",
                    "\""},
                   4096);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::SetInstallRoot(FuzzRoot());
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::WriteFileAtomic("setup.ini", "PathPreservedFiles=\r\n");
    rt::WriteFileAtomic("tele.ini", text);
    const MailAccount account = LoadMailAccount();
    IsPlainAddress(account.login);
    UtilInternet::IsConfigured();
    // A value written back, whatever it holds, reads back on one line.
    const std::string half = text.substr(0, text.size() / 2);
    if (WritePrivateProfileStringA("TELEC_AUTO_FOURNISSEUR", "COMPTE_MAIL", half.c_str(), "tele.ini")) {
        const std::string back = rt::ProfileString("TELEC_AUTO_FOURNISSEUR", "COMPTE_MAIL", "", "tele.ini");
        if (back.find_first_of("\r\n") != std::string::npos) std::abort(); // an entry split over two lines
    }
    return 0;
}
