/*
 * Keeps a process-wide list of the variable names that the app itself put into the environment,
 * and leaves those names out when it copies the environment for another program.
 */
#include "platform/ProcessEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform {

static std::vector<std::string>& ownNames()
{
    static std::vector<std::string> names;
    return names;
}

void setOwnEnvironmentDefault(const char* name, const char* value)
{
    if (std::getenv(name))
        return;
    // A name is remembered only once setenv has succeeded, so a variable the user set still
    // reaches child programs.
    if (setenv(name, value, 0) == 0 && std::find(ownNames().begin(), ownNames().end(), name) == ownNames().end())
        ownNames().emplace_back(name);
}

std::vector<std::string> userEnvironment()
{
    std::vector<std::string> entries;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        std::string name(*e, eq ? static_cast<size_t>(eq - *e) : std::strlen(*e));
        if (std::find(ownNames().begin(), ownNames().end(), name) == ownNames().end())
            entries.emplace_back(*e);
    }
    return entries;
}

}
