#include "aql_host/host_runner.h"

#include "aql/calls.h"
#include "aql/files.h"
#include "aql/runner.h"
#include "aql_host/host_functions.h"
#include "aql_host/host_points.h"
#include "aql_host/host_state.h"
#include "settings/settings.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// A shell, other programs, libraries, the environment, the working folder and changes to files
// and folders outside the file statement and bin_open, whose writes the write guard confines.
constexpr std::string_view refusedFunctions[] = {
    "system", "exec",    "load_library", "free_library", "dllcall", "putenv",
    "fremove", "rmdir",  "mkdir",        "fcopy",        "cd",
};

bool allowedFunction(const char *name)
{
    return std::find(std::begin(refusedFunctions), std::end(refusedFunctions), name) ==
           std::end(refusedFunctions);
}

fs::path &scratchFolder()
{
    static fs::path folder;
    return folder;
}

// Whether the path lies inside the scratch folder, after "..", "." and symbolic links of the
// part that exists are resolved.
bool insideScratchFolder(const std::string &path)
{
    if (scratchFolder().empty() || path.empty())
        return false;
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error)
        return false;
    const fs::path relative = resolved.lexically_relative(scratchFolder());
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// While it lives, the refused functions and the writes outside the scratch folder are errors.
class C_restriction
{
public:
    explicit C_restriction(const std::string &folder)
    {
        std::error_code error;
        scratchFolder() = folder.empty() ? fs::path() : fs::weakly_canonical(folder, error);
        if (error)
            scratchFolder().clear();
        previousCallGuard = aql_set_call_guard(allowedFunction);
        previousWriteGuard = aql_set_write_guard(insideScratchFolder);
    }
    ~C_restriction()
    {
        aql_set_write_guard(previousWriteGuard);
        aql_set_call_guard(previousCallGuard);
        scratchFolder().clear();
    }
    C_restriction(const C_restriction &) = delete;
    C_restriction &operator=(const C_restriction &) = delete;

private:
    aql_call_guard previousCallGuard = nullptr;
    aql_write_guard previousWriteGuard = nullptr;
};

// The target group and the scaling of text heights for the time of a run; the handles and the
// contours of the run end with it.
class C_host_run_scope
{
public:
    explicit C_host_run_scope(C_group &target) : scaleTextHeights(settings().getScaleTextHeights())
    {
        hostState().targetGroup = &target;
        settings().setScaleTextHeights(1);
    }
    ~C_host_run_scope()
    {
        settings().setScaleTextHeights(scaleTextHeights);
        endHostRun();
        hostState().targetGroup = nullptr;
    }
    C_host_run_scope(const C_host_run_scope &) = delete;
    C_host_run_scope &operator=(const C_host_run_scope &) = delete;

private:
    std::uint8_t scaleTextHeights;
};

} // namespace

int runHostProgram(const char *programFile, const aql_value &arguments, C_group &target,
                   const C_host_run_options &options)
{
    registerHostFunctions();
    std::optional<C_restriction> restriction;
    if (options.restricted)
        restriction.emplace(options.scratchFolder);
    DTPrescanWorlds(programFile);
    const C_host_run_scope scope(target);
    aql_runner runner(programFile);
    const int code = runner.interpreter().report.return_code;
    return code != 0 ? code : runner.run(arguments);
}
