/*
 * Checks the INI-file calls of the runtime (GetPrivateProfileStringA, GetPrivateProfileIntA,
 * WritePrivateProfileStringA, rt::ProfileString and rt::ProfileNumber) against real files on disk.
 * A test prepares a file through the installation or plain POSIX calls, then names the same file
 * to the calls with a path relative to the installation root, often with backslashes. Results are
 * judged by the returned text or number, and after writes also by the exact bytes left on disk.
 * The later tests turn to what surrounds the parsing: a cache that must notice outside changes, a
 * size bound on files, and number parsing at its limits.
 */
#include "runtime/profile.h"

#include "support/installation.h"

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The buffer starts full of 'X', so a call that wrote no terminator, or returned a count other
// than the text's length, fails the comparison below. The text is cut at the first NUL, so lists
// of names, which hold several, are read without this helper.
std::string Read(const char* section, const char* key, const char* def, const char* file, DWORD size = 256) {
    std::string buf(size, 'X');
    DWORD n = GetPrivateProfileStringA(section, key, def, buf.data(), size, file);
    EXPECT_EQ(n, std::string(buf.c_str()).size());
    return std::string(buf.c_str());
}

class ProfileTest : public InstallationTest {
protected:
    void SetUp() override {
        // Line endings are mixed on purpose: CRLF up to [Mail], bare LF after it.
        // WriteKeepsTheRestOfTheFile relies on this mix, and other tests on the padded, quoted and
        // empty values, so a change here alters their expected bytes.
        inst.WriteFile("cfg/tele.ini", "; comment\r\n[Routeur]\r\n  Adresse =  10.0.0.1  \r\nPort=8080\r\n"
                                       "\r\n[Mail]\nServeur=\"smtp.garage.fr\"\nVide=\n[Nombres]\nNeg=-12\nHex=0x1F\nMot=abc\n");
    }
};

TEST_F(ProfileTest, ReadsWithWindowsSemantics) {
    struct Case {
        const char *section, *key, *def, *expected;
    } cases[] = {
        {"Routeur", "Adresse", "d", "10.0.0.1"},         // blanks trimmed around key and value
        {"ROUTEUR", "adresse", "d", "10.0.0.1"},         // sections and keys without case
        {"Mail", "Serveur", "d", "smtp.garage.fr"},      // one pair of quotes removed
        {"Mail", "Vide", "d", ""},                       // present but empty is not missing
        {"Mail", "Absent", "defaut", "defaut"},          // missing key
        {"Absente", "Port", "defaut  ", "defaut"},       // missing section, default's trailing blanks cut
        {"Routeur", "Port", nullptr, "8080"},
        {"Routeur", "Absent", nullptr, ""},              // null default reads as empty
    };
    // The path is given with a backslash and in capitals while the file on disk is cfg/tele.ini,
    // so each case also checks that the file is found without regard to case.
    for (const Case& c : cases) EXPECT_EQ(Read(c.section, c.key, c.def, "cfg\\TELE.INI"), c.expected) << c.key;
    EXPECT_EQ(Read("Routeur", "Port", "d", "cfg\\missing.ini"), "d");
}

TEST_F(ProfileTest, CutsValuesToTheBufferSizeMinusOne) {
    EXPECT_EQ(Read("Routeur", "Adresse", "", "cfg\\tele.ini", 5), "10.0");
    EXPECT_EQ(Read("Routeur", "Adresse", "", "cfg\\tele.ini", 1), "");
}

TEST_F(ProfileTest, ListsSectionsAndKeys) {
    char buf[128];
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buf, sizeof buf, "cfg\\tele.ini");
    // A null section lists the section names, each followed by its NUL: 8 + 5 + 8 = 21 bytes. The
    // closing extra NUL is not in the count. The explicit length is needed, since a string built
    // from the literal alone would stop at the first NUL.
    EXPECT_EQ(std::string(buf, n), std::string("Routeur\0Mail\0Nombres\0", 21));
    n = GetPrivateProfileStringA("mail", nullptr, "", buf, sizeof buf, "cfg\\tele.ini");
    EXPECT_EQ(std::string(buf, n), std::string("Serveur\0Vide\0", 13));
}

TEST_F(ProfileTest, ReadsIntegers) {
    EXPECT_EQ(GetPrivateProfileIntA("Routeur", "Port", 1, "cfg\\tele.ini"), 8080u);
    // The call returns an unsigned value, so -12 comes back as its 32-bit pattern and needs the
    // cast to compare as negative.
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("Nombres", "Neg", 1, "cfg\\tele.ini")), -12);
    EXPECT_EQ(GetPrivateProfileIntA("Nombres", "Hex", 1, "cfg\\tele.ini"), 31u);
    // A key that is present but holds no number gives 0. The default, 7 here, is for a missing key
    // or a missing file, as the next two lines show.
    EXPECT_EQ(GetPrivateProfileIntA("Nombres", "Mot", 7, "cfg\\tele.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileIntA("Nombres", "Absent", 7, "cfg\\tele.ini"), 7u);
    EXPECT_EQ(GetPrivateProfileIntA("Nombres", "Absent", 7, "cfg\\nothere.ini"), 7u);
}

TEST_F(ProfileTest, WriteKeepsTheRestOfTheFile) {
    ASSERT_TRUE(WritePrivateProfileStringA("routeur", "PORT", "9090", "cfg\\tele.ini"));
    // A new key goes after the last entry of its section and before the blank line that separates
    // it from the next one, not after that blank line.
    ASSERT_TRUE(WritePrivateProfileStringA("Routeur", "Proxy", "oui", "cfg\\tele.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("Nouvelle", "Cle", "valeur", "cfg\\tele.ini"));
    // The replaced line takes the caller's spelling, PORT, while the header keeps the file's own,
    // [Routeur]. Untouched lines keep their blanks and quotes, but the bare LF endings of the
    // fixture come out as CRLF.
    EXPECT_EQ(inst.ReadFile("cfg/tele.ini"),
              "; comment\r\n[Routeur]\r\n  Adresse =  10.0.0.1  \r\nPORT=9090\r\nProxy=oui\r\n\r\n[Mail]\r\n"
              "Serveur=\"smtp.garage.fr\"\r\nVide=\r\n[Nombres]\r\nNeg=-12\r\nHex=0x1F\r\nMot=abc\r\n"
              "[Nouvelle]\r\nCle=valeur\r\n");
    EXPECT_EQ(Read("Routeur", "Port", "", "cfg\\tele.ini"), "9090");
}

TEST_F(ProfileTest, WriteCreatesTheFileAndRemovesKeysAndSections) {
    ASSERT_TRUE(WritePrivateProfileStringA("Window", "X", "10", "SVGDATA.INI"));
    ASSERT_TRUE(WritePrivateProfileStringA("Window", "Y", "20", "SVGDATA.INI"));
    EXPECT_EQ(inst.ReadFile("SVGDATA.INI"), "[Window]\r\nX=10\r\nY=20\r\n");
    // A null value removes the key; a null key, further down, removes the whole section with its
    // header.
    ASSERT_TRUE(WritePrivateProfileStringA("Window", "X", nullptr, "SVGDATA.INI"));
    EXPECT_EQ(inst.ReadFile("SVGDATA.INI"), "[Window]\r\nY=20\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("Window", nullptr, nullptr, "SVGDATA.INI"));
    EXPECT_EQ(inst.ReadFile("SVGDATA.INI"), "");
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "V", "nofolder\\x.ini"));
}

// A list of names ends with two NULs, and when it does not fit the answer is the size less 2. With
// size 7, "abcd" and its NUL take 5 bytes and the two ends the rest, so the answer is 5. In
// section Sec, 9 bytes hold "k1", "key2" and both ends exactly, giving 7, and "z" is left out.
TEST_F(ProfileTest, ListsNamesIntoABufferTheyFillExactly) {
    inst.WriteFile("names.ini", "[abcd]\r\n[x]\r\n[Sec]\r\nk1=1\r\nkey2=2\r\nz=3\r\n");
    struct Case {
        const char* section;
        DWORD size;
        std::string expected;
        DWORD answer;
    } cases[] = {
        {nullptr, 6, std::string("abcd\0\0", 6), 4},    // "abcd" ends at the last byte but one
        {nullptr, 7, std::string("abcd\0\0\0", 7), 5},  // no room for a byte of "x"
        {nullptr, 8, std::string("abcd\0x\0\0", 8), 6}, // "x" and both ends
        {"Sec", 4, std::string("k1\0\0", 4), 2},        // "k1" fills it; "key2" finds no room
        {"Sec", 9, std::string("k1\0key2\0\0", 9), 7},  {"Sec", 2, std::string("\0\0", 2), 0},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // The marker bytes show whether the call writes beyond c.size; the buffer is larger than
        // the biggest size in the table so that there is a tail to look at.
        std::memset(buffer, '#', sizeof buffer);
        const DWORD n = GetPrivateProfileStringA(c.section, nullptr, "", buffer, c.size, "names.ini");
        EXPECT_EQ(n, c.answer) << c.size;
        EXPECT_EQ(std::string(buffer, c.size), c.expected) << c.size;
        // Nothing past the caller's buffer.
        EXPECT_EQ(std::string(buffer + c.size, sizeof buffer - c.size), std::string(sizeof buffer - c.size, '#'));
    }
}

TEST_F(ProfileTest, DoesNotReplaceAFileItCannotRead) {
    // A folder in the place of the file, and a file far larger than any of ours.
    std::filesystem::create_directories(inst.Root() + "/cfg/folder.ini");
    // The key stands in the first bytes, ahead of a 2 MiB comment line. Reading "none" below
    // therefore shows that a file past the bound is refused whole, not read as far as it goes.
    const std::string big = "[Mail]\r\nServeur=smtp\r\n" + std::string(2 << 20, ';') + "\r\n";
    inst.WriteFile("cfg/big.ini", big);
    for (const char* file : {"cfg\\folder.ini", "cfg\\big.ini"}) {
        // The write has to fail here: taking an unreadable file for an empty one would replace its
        // content with the single new key.
        EXPECT_FALSE(WritePrivateProfileStringA("Mail", "Compte", "garage", file)) << file;
        EXPECT_EQ(Read("Mail", "Serveur", "none", file), "none") << file;
    }
    EXPECT_EQ(inst.ReadFile("cfg/big.ini"), big);
    EXPECT_TRUE(std::filesystem::is_directory(inst.Root() + "/cfg/folder.ini"));
    EXPECT_FALSE(WritePrivateProfileStringA("Mail", "Compte", "garage", ""));
}

TEST_F(ProfileTest, WritesControlCharactersOfNoEntry) {
    // Control characters are dropped before writing, so the value stays on one line as
    // "a[Autre]b=c". Written as given, its line breaks would start a section Autre with a key b,
    // which the read of Autre below rules out. Section and key names are treated alike: "Cl\ne"
    // becomes "Cle".
    ASSERT_TRUE(WritePrivateProfileStringA("Mail", "Compte", "a\r\n[Autre]\r\nb=c\t\x7F", "cfg\\tele.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("Sec\r\n", "Cl\ne", "v", "new.ini"));
    EXPECT_EQ(Read("Mail", "Compte", "", "cfg\\tele.ini"), "a[Autre]b=c");
    EXPECT_EQ(Read("Autre", "b", "none", "cfg\\tele.ini"), "none");
    EXPECT_EQ(inst.ReadFile("new.ini"), "[Sec]\r\nCle=v\r\n");
}

TEST_F(ProfileTest, KeepsTheModeOfTheFile) {
    const std::string path = inst.Root() + "/cfg/tele.ini";
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("Mail", "MotDePasse", "secret", "cfg\\tele.ini"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask removes the file-type bits of st_mode and leaves the permissions. A writer that
    // puts a new file in place of the old one must carry 0600 over, or the stored password could
    // become readable to others.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(ProfileTest, ParsesAFileOncePerChange) {
    const std::string path = inst.Root() + "/once.ini";
    auto writeAged = [&](const std::string& content, time_t when) {
        // The stream is a temporary, closed at the end of this statement. It has to be closed
        // before utimensat, because a later flush would move the modification time again.
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc) << content;
        struct timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    writeAged("[S]\r\nK=one\r\n", 1000000000);
    EXPECT_EQ(Read("S", "K", "", "once.ini"), "one");
    // Rewritten with the same size and its modification time put back: still a change.
    writeAged("[S]\r\nK=two\r\n", 1000000000);
    EXPECT_EQ(Read("S", "K", "", "once.ini"), "two");
    // Any change is seen.
    writeAged("[S]\r\nK=three\r\n", 1000000000);
    EXPECT_EQ(Read("S", "K", "", "once.ini"), "three");
    // "four!" is as long as "three", so the size gives no hint here; the modification time moves
    // by 500 seconds instead.
    writeAged("[S]\r\nK=four!\r\n", 1000000500);
    EXPECT_EQ(Read("S", "K", "", "once.ini"), "four!");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "five!", "once.ini"));
    EXPECT_EQ(Read("S", "K", "", "once.ini"), "five!");
    // A file changed a moment ago is read again, since it may change within the same time stamp.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[S]\r\nK=sixsix\r\n";
    // "sixsix" and "sevens" have equal length and are written one right after the other, so size
    // and modification time may both match between the two reads.
    EXPECT_EQ(Read("S", "K", "", "once.ini"), "sixsix");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[S]\r\nK=sevens\r\n";
    EXPECT_EQ(Read("S", "K", "", "once.ini"), "sevens");
}

// A file the cache took must be read again after any change, whatever stamps it shows: put back
// as cp -p, tar and rsync -t put them, or on a file system that hands the same inode back.
TEST_F(ProfileTest, SeesEveryChangeThatKeepsTheSizeAndTheModificationTime) {
    const std::string path = inst.Root() + "/kept.ini";
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    // The extra flags select how the file is changed: O_TRUNC empties it first, O_EXCL insists
    // that it does not exist yet, and 0 writes over the old bytes. The lambda returns nothing, as
    // the ASSERT macros require.
    const auto write = [](const std::string& file, const std::string& content, int flags) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | flags, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
        ::close(fd);
    };
    struct Case {
        const char* how;
        std::function<void(const std::string&)> change;
    };
    const Case cases[] = {
        {"rewritten in place",
         [&](const std::string& content) {
             write(path, content, O_TRUNC);
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
         }},
        {"overwritten without truncation",
         [&](const std::string& content) {
             // Without truncation this gives a well-formed file only because each content has the
             // same length, 13 bytes; a shorter one would leave the tail of the old text behind.
             write(path, content, 0);
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
         }},
        {"re-created",
         [&](const std::string& content) {
             ASSERT_EQ(::unlink(path.c_str()), 0);
             write(path, content, O_EXCL);
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
         }},
        {"replaced by rename",
         [&](const std::string& content) {
             const std::string aside = path + ".new";
             write(aside, content, O_TRUNC);
             // The old stamps are set before the rename, so the path passes in one step to another
             // inode that already shows the expected size and time.
             ASSERT_EQ(::utimensat(AT_FDCWD, aside.c_str(), old, 0), 0);
             ASSERT_EQ(::rename(aside.c_str(), path.c_str()), 0);
         }},
        {"mode changed", [&](const std::string& content) {
             write(path, content, O_TRUNC);
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
             ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
         }}};
    for (const Case& c : cases) {
        write(path, "[S]\r\nK=aaaa\r\n", O_TRUNC);
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
        EXPECT_EQ(Read("S", "K", "", "kept.ini"), "aaaa") << c.how;
        // Each read may leave its value cached, and the next change must displace it. Three rounds
        // check this for a file that was just re-read, not only for the first content.
        for (const char* value : {"bbbb", "cccc", "dddd"}) {
            c.change(std::string("[S]\r\nK=") + value + "\r\n");
            EXPECT_EQ(Read("S", "K", "", "kept.ini"), value) << c.how;
        }
    }
}

// A write that would take a file past the size the readers take is refused: the file stays as it
// was, every key of it still reads, and the next sound write is taken.
TEST_F(ProfileTest, RefusesAWriteThatTakesTheFilePastItsBound) {
    const std::string big(600 * 1024, 'v');
    // 600 KiB is accepted. Each write tried below would add 700 KiB while this value stays, some
    // 1300 KiB in total, which is past the bound.
    ASSERT_TRUE(WritePrivateProfileStringA("Gros", "Un", big.c_str(), "cfg\\tele.ini"));
    const std::string before = inst.ReadFile("cfg/tele.ini");
    struct Case {
        const char* section;
        const char* key;
    } cases[] = {{"Gros", "Deux"}, {"Gros", "Un2"}, {"Neuve", "Cle"}, {"Routeur", "Port"}};
    const std::string bigger(700 * 1024, 'w');
    for (const Case& c : cases) {
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, bigger.c_str(), "cfg\\tele.ini")) << c.key;
        EXPECT_EQ(inst.ReadFile("cfg/tele.ini"), before) << c.key;
        EXPECT_EQ(Read("Routeur", "Port", "", "cfg\\tele.ini"), "8080") << c.key;
    }
    EXPECT_TRUE(WritePrivateProfileStringA("Routeur", "Port", "9090", "cfg\\tele.ini"));
    EXPECT_EQ(Read("Routeur", "Port", "", "cfg\\tele.ini"), "9090");
    // rt::ProfileString takes no caller's buffer, so the full 614400 characters can be measured
    // without a cut.
    EXPECT_EQ(rt::ProfileString("Gros", "Un", "", "cfg\\tele.ini").size(), big.size());
}

// After "0x" come hexadecimal digits only; a sign there ends the number, and nothing overflows.
TEST_F(ProfileTest, ReadsHexadecimalIntegersWithoutASecondSign) {
    struct Case {
        const char* text;
        UINT value;
    } cases[] = {
        {"-0x-8000000000000000", 0u}, {"0x-8000000000000000", 0u},  {"-0x+1", 0u},
        {"0x-1", 0u},                 {"0xFFFFFFFF", 0xFFFFFFFFu}, {"-0x10", static_cast<UINT>(-16)},
        {"0x1Fz", 31u},
    };
    for (const Case& c : cases) {
        inst.WriteFile("hex.ini", std::string("[N]\r\nX=") + c.text + "\r\n");
        // The default, 7, is none of the expected values. A 0 therefore means that the text was
        // parsed and gave no digits, as in "0x-1", while "0x1Fz" stops at the z and gives 31.
        EXPECT_EQ(GetPrivateProfileIntA("N", "X", 7, "hex.ini"), c.value) << c.text;
    }
    // Past 32 bits, whatever the value, nothing overflows.
    for (const char* text : {"-0x8000000000000000", "0x7fffffffffffffffffff", "-9223372036854775808",
                             "-99999999999999999999999"}) {
        // The result is deliberately dropped: these values are beyond 32 bits, and the loop fixes
        // no answer for them, only that parsing them is carried through.
        inst.WriteFile("hex.ini", std::string("[N]\r\nX=") + text + "\r\n");
        (void)GetPrivateProfileIntA("N", "X", 7, "hex.ini");
    }
}

TEST_F(ProfileTest, ReadsNumbersOfOurFilesWithinTheirRange) {
    // Unlike GetPrivateProfileIntA, rt::ProfileNumber accepts a value as a whole or not at all:
    // "12ab" gives no number rather than 12. The "huge" entry has 20 digits, too many for a long
    // long.
    inst.WriteFile("n.ini",
                   "[N]\r\nok=42\r\nneg=-1\r\nmax=2147483647\r\nword=12ab\r\nempty=\r\nhuge=99999999999999999999\r\n");
    struct Case {
        const char* key;
        std::optional<long long> expected;
    } cases[] = {{"ok", 42},
                 {"neg", std::nullopt},
                 {"max", std::nullopt},
                 {"word", std::nullopt},
                 {"empty", std::nullopt},
                 {"huge", std::nullopt},
                 {"absent", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(rt::ProfileNumber("N", c.key, 0, 100000, "n.ini"), c.expected) << c.key;
    // The same -1 that was refused for 0 to 100000 is returned here, so the refusal came from the
    // range and not from the sign.
    EXPECT_EQ(rt::ProfileNumber("N", "neg", -5, 5, "n.ini"), -1);
}

} // namespace
