// The user's desktop folder as the desktop names it: the session's XDG_DESKTOP_DIR, else the
// user's dirs file (xdg-user-dirs), else ~/Desktop.
#include "runtime/user_dirs.h"

#include "support/installation.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets (or, with nullopt, removes) environment variables for one test, and gives them back.
class Environment {
public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // no longer hold it after setenv or unsetenv. Each call adds an entry, even for a name already
    // set.
    void Set(const char* name, const std::optional<std::string>& value) {
        const char* before = std::getenv(name);
        m_Before.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~Environment() {
        // Undoing runs from last to first because one name may be set twice. XDG_DESKTOP_DIR is
        // removed and later exported below: its second entry says "absent" and its first holds the
        // session's value, so the first must be put back last.
        for (auto it = m_Before.rbegin(); it != m_Before.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    // nullopt stands for a variable that did not exist, which is kept apart from one that existed
    // with an empty value.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Before;
};

// The home is passed as an argument, so these cases don't depend on the environment. A trailing
// slash is dropped from the result: "$HOME/" gives "/home/marc", and "/srv/atelier/Bureau/" gives
// "/srv/atelier/Bureau".
TEST(UserDirsTest, TheDirsFileIsReadAsTheDesktopReadsIt) {
    struct Case {
        const char* what;
        std::string content;
        // Empty when the content gives no usable desktop folder, as with a commented line, an
        // unquoted value or a relative path.
        std::string folder;
    } cases[] = {
        {"a French desktop", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "/home/marc/Bureau"},
        {"the file as xdg-user-dirs-update writes it",
         "# This file is written by xdg-user-dirs-update\n# If you want to change or add directories, just edit\n"
         "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n",
         "/home/marc/Bureau"},
        {"an absolute folder", "XDG_DESKTOP_DIR=\"/srv/atelier/Bureau/\"\n", "/srv/atelier/Bureau"},
        {"spaces around, escapes, CR LF", "  XDG_DESKTOP_DIR =  \"$HOME/Mon \\\"Bureau\\\"\"\r\n",
         "/home/marc/Mon \"Bureau\""},
        {"the home itself", "XDG_DESKTOP_DIR=\"$HOME/\"\n", "/home/marc"},
        {"the last line decides", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
         "/home/marc/Schreibtisch"},
        {"a line put out of use", "#XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", ""},
        {"another folder only", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", ""},
        {"a path relative to nothing", "XDG_DESKTOP_DIR=\"Bureau\"\n", ""},
        {"no quotes", "XDG_DESKTOP_DIR=$HOME/Bureau\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::UserDirFromFile(c.content, "DESKTOP", "/home/marc"), c.folder) << c.what;
}

// Without a desktop folder exported by the session, the user's dirs file decides (under
// $XDG_CONFIG_HOME when set), and ~/Desktop is only the last resort.
TEST(UserDirsTest, TheUsersDirsFileDecidesTheDesktopFolder) {
    TestInstallation inst;
    const std::string home = inst.Root() + "/home";
    // Declared after inst, so it is destroyed first: the variables are restored before the
    // installation they point into goes away.
    Environment env;
    env.Set("HOME", home);
    // Both variables are removed so that the session running the tests cannot decide the result.
    env.Set("XDG_DESKTOP_DIR", std::nullopt);
    env.Set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(rt::UserDesktopFolder(), home + "/Desktop") << "no dirs file";

    inst.WriteFile("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    EXPECT_EQ(rt::UserDesktopFolder(), home + "/Bureau");

    // The file under home/.config stays in place, so getting Escritorio rather than Bureau shows
    // that $XDG_CONFIG_HOME is preferred to it.
    inst.WriteFile("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n");
    env.Set("XDG_CONFIG_HOME", inst.Root() + "/config");
    EXPECT_EQ(rt::UserDesktopFolder(), home + "/Escritorio");

    // Both dirs files still exist here, so the exported folder has to win over them.
    env.Set("XDG_DESKTOP_DIR", inst.Root() + "/exported");
    EXPECT_EQ(rt::UserDesktopFolder(), inst.Root() + "/exported") << "the session's own";
}

} // namespace
