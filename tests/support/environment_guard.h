#pragma once

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Remembers environment variables and gives them their old values back (or unsets them) when it
// goes, so a test that points them at its own folders leaves the next test a clean start.
class EnvironmentGuard
{
public:
    explicit EnvironmentGuard(std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            const char *value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~EnvironmentGuard()
    {
        for (const auto &[name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// Programs started from here take the full stack of every allocation: the converters that use
// OpenCASCADE keep its table of settings until they end, which the leak check of a sanitizer
// build tells from a leak only by the full stacks. The caller guards ASAN_OPTIONS.
inline void unwindAllocationsFully()
{
    const char *options = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS",
           ((options ? std::string(options) : "") + ":fast_unwind_on_malloc=0").c_str(), 1);
}
