#pragma once

#include <string>

namespace ads {

// What a load asks for. The house inventory serves every request alike, so it carries nothing.
class AdRequest {
public:
    static AdRequest request() { return {}; }
};

struct AdError {
    enum Code {
        InvalidRequest = 0, // no unit identifier, or a unit of the other kind
        NoFill = 1,         // no advertisement for this unit identifier
        InternalError = 2,  // the inventory or its artwork cannot be read
    };
    Code code { InternalError };
    std::string message;
};

}
