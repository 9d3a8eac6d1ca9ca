/*
 * Keeps the single simulated device of the process and answers uname from it, copying the system's
 * record into wider fields before a simulated model replaces the machine name.
 */
#include "platform/Device.h"

#include <algorithm>
#include <cstring>
#include <sys/utsname.h>

namespace platform {

Device& Device::currentDevice()
{
    static Device device;
    return device;
}

// Assigns over the same object, so references from currentDevice stay valid.
void Device::reset() { *this = Device(); }

template<size_t N, size_t M>
static void copyField(char (&to)[N], const char (&from)[M])
{
    // A full source field of M bytes still leaves at least one zero byte in `to` as its
    // terminator.
    static_assert(N > M);
    // The system's field may lack its NUL when full; the rest of `to` is already zero.
    std::memcpy(to, from, strnlen(from, M));
}

int uname(utsname* record)
{
    std::memset(record, 0, sizeof(*record));
    struct ::utsname system;
    int result = ::uname(&system);
    if (result == 0) {
        copyField(record->sysname, system.sysname);
        copyField(record->nodename, system.nodename);
        copyField(record->release, system.release);
        copyField(record->version, system.version);
        copyField(record->machine, system.machine);
    }
    const std::string& model = Device::currentDevice().simulatedModel();
    if (!model.empty()) {
        size_t length = std::min(model.size(), sizeof(record->machine) - 1);
        std::memset(record->machine, 0, sizeof(record->machine));
        std::memcpy(record->machine, model.data(), length);
        // A simulated model counts as success even when the system's call failed; the other fields
        // are then empty.
        return 0;
    }
    return result;
}

}
