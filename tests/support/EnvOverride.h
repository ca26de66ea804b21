#pragma once
// Sets (or unsets) an environment variable for the object's lifetime and puts
// the old value back afterwards.

#include <optional>
#include <string>

class EnvOverride {
public:
    EnvOverride(const char* name, const char* value);  // value null: unset
    ~EnvOverride();
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_saved;
};
