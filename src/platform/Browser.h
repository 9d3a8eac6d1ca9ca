#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Runs a command given as an argument vector (no shell) without waiting for it to finish.
// Returns whether it started.
using CommandRunner = std::function<bool(const std::vector<std::string>& argv)>;

// Opens an http or https address in the desktop's browser with xdg-open. Anything else is
// refused, and so is an address that does not start the command. Returns whether it started.
bool openURL(const std::string& address);

// Replaces how openURL starts its command and returns the previous runner; a null runner
// restores the real one. Tests use it so that no browser ever starts.
CommandRunner setCommandRunner(CommandRunner);

// The real runner: the command is started in a process of its own that this one never has to
// wait for, so no child is left behind as a zombie. It gets the user's environment, without the
// variables the app set for itself.
bool spawnDetached(const std::vector<std::string>& argv);

}
