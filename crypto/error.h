// Vorlet — the exception type of the core.
// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace vorlet {

/** The general failure of the core; what() is the message shown to the user. */
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vorlet
