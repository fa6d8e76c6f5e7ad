// The failure the printer command library throws, carrying a text for the error log.
#pragma once

#include <stdexcept>

namespace nubo {

class NuboException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace nubo
