#pragma once

#include <string>
#include <vector>

namespace platform {

// The app's own changes to the process environment, kept apart from the user's: a program the
// app starts (the browser) gets the environment the user started the app with.
//
// NOTE: setenv is not safe while another thread reads the environment (fontconfig does, on the
// font warm-up thread), so every change is made at start-up, before any thread starts.

// Sets `name` to `value` for this process unless the user has set it, and remembers that the
// app set it.
void setOwnEnvironmentDefault(const char* name, const char* value);

// The environment as "NAME=value" entries, without the variables the app set for itself.
std::vector<std::string> userEnvironment();

}
