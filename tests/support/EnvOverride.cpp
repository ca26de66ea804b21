/*
 * Keeps m_saved empty for a variable that was not set, distinct from one set to an empty string,
 * so that destruction unsets it again.
 */
#include "tests/support/EnvOverride.h"

#include <cstdlib>

EnvOverride::EnvOverride(const char* name, const char* value) : m_name(name) {
    // Copied at once, since setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) m_saved = old;
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

EnvOverride::~EnvOverride() {
    if (m_saved)
        setenv(m_name.c_str(), m_saved->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}
