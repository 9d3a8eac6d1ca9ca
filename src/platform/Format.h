#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace platform {

// printf-style formatting through the C library, so -0.0 and nan print as it prints them.
[[gnu::format(printf, 1, 2)]] inline std::string stringWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (length > 0) {
        out.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return out;
}

}
