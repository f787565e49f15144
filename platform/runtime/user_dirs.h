#pragma once
// The user's folders as the desktop names them (xdg-user-dirs): the desktop folder of a French
// session is "~/Bureau", written in ~/.config/user-dirs.dirs, not "~/Desktop".
#include <string>

namespace rt {

// The folder of the user's desktop: $XDG_DESKTOP_DIR when the session exports it, else the
// XDG_DESKTOP_DIR of the user's dirs file ($XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/.config/user-dirs.dirs), else ~/Desktop. Without a home, "." stands for it.
std::string UserDesktopFolder();

// The value of XDG_<name>_DIR in the text of a user-dirs.dirs file, read as xdg-user-dirs and
// GLib read it: lines `XDG_<name>_DIR="$HOME/folder"` or `XDG_<name>_DIR="/folder"`, a backslash
// taking the character after it as it is, the last line of the name deciding, the slash at the end
// left out. "$HOME" becomes `home`. Empty when the text names no such folder (other values, such
// as a path relative to nothing, are passed over as they are there).
std::string UserDirFromFile(const std::string& content, const std::string& name, const std::string& home);

} // namespace rt
