#include "platform/Device.h"

#include <cstring>

namespace platform {

Device& Device::currentDevice()
{
    static Device device;
    return device;
}

void Device::reset() { *this = Device(); }

int uname(struct utsname* record)
{
    int result = ::uname(record);
    if (result != 0)
        std::memset(record, 0, sizeof(*record));
    const std::string& model = Device::currentDevice().simulatedModel();
    if (!model.empty()) {
        std::memset(record->machine, 0, sizeof(record->machine));
        std::strncpy(record->machine, model.c_str(), sizeof(record->machine) - 1);
        return 0;
    }
    return result;
}

}
