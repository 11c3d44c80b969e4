#pragma once

// What every fuzz target shares: its own folders for the run, a shell that shows nothing, an
// error hook that turns an internal error into a finding with its location, a display that only
// counts what it is given, and small file helpers.

#include "devices/display.h"
#include "foundation/chunked_lists.h"
#include "foundation/error_hook.h"
#include "foundation/geometry.h"
#include "foundation/shell.h"
#include "support/drawing_files.h"

#include <sanitizer/common_interface_defs.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

namespace fs = std::filesystem;

// The folder of the run, made by setUpFolders.
inline fs::path &runFolder()
{
    static fs::path folder;
    return folder;
}

inline void removeRunFolder()
{
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(ignored), ignored);
    fs::remove_all(runFolder(), ignored);
}

// Makes a fresh folder below $TMPDIR (else /tmp) and points HOME, KVD_USERDIR and TMPDIR into it,
// as the test fixtures do. TOLVIX names the installation: the source tree, whose lib/ holds the
// real catalogue and line types, or with ownInstallation the run folder, whose lib/ the target
// fills itself. The folder goes when the process ends normally.
inline void setUpFolders(bool ownInstallation)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tolvix-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("tolvix fuzz: cannot make the run folder");
        std::abort();
    }
    runFolder() = pattern;
    const fs::path &root = runFolder();
    fs::create_directories(root / "home");
    fs::create_directories(root / "user");
    fs::create_directories(root / "lib");
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("KVD_USERDIR", (root / "user").c_str(), 1);
    setenv("TMPDIR", root.c_str(), 1);
    setenv("TOLVIX", ownInstallation ? root.c_str() : TOLVIX_FUZZ_SOURCE_DIR, 1);
    std::atexit(removeRunFolder);
}

// The settings object makes the user folder the current folder whenever it is built. libFuzzer
// reads the corpus and writes its findings by the paths it was given, which may be relative, so
// each input gives the folder back when it is done.
class C_current_folder_scope
{
public:
    C_current_folder_scope() : folder(fs::current_path()) {}
    ~C_current_folder_scope()
    {
        std::error_code ignored;
        fs::current_path(folder, ignored);
    }
    C_current_folder_scope(const C_current_folder_scope &) = delete;
    C_current_folder_scope &operator=(const C_current_folder_scope &) = delete;

private:
    fs::path folder;
};

inline void writeFile(const fs::path &path, const uint8_t *data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "tolvix fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}


// A broken promise of the code under test that no sanitizer sees: named, then a crash, so that
// the fuzzer keeps the input.
[[noreturn]] inline void finding(const char *what)
{
    std::fprintf(stderr, "tolvix fuzz: %s\n", what);
    std::abort();
}

// An internal error reached from the bytes of a file ends the real program, which a damaged
// file must never do. The hook names the location and the code with the stack where it was
// raised, then ends the run as a crash, so the fuzzer keeps the input (the default hook would
// look for a rescue save and leave with exit code 1).
[[noreturn]] inline void internalErrorFinding(const char *location, int code)
{
    std::fprintf(stderr, "tolvix fuzz: internal error in %s, code %d (%s)\n",
                 location ? location : "?", code, errorText(code));
    __sanitizer_print_stack_trace();
    std::abort();
}

inline void installErrorHook()
{
    setErrorHook(internalErrorFinding);
}

// Answers as the batch shell does, but shows no message: a fuzz run would print thousands.
class C_quiet_shell : public C_batch_shell
{
public:
    void showMessage(const char *, bool) override {}
    void showUntilKey(const char *, int, int, int, int) override {}
};

inline void installQuietShell()
{
    static C_quiet_shell quiet;
    setShell(&quiet);
}

// A display with a window and a resolution that counts the points it is given instead of
// keeping them: a drawing that never ends then shows as a timeout, not as the memory its record
// would take.
class C_counting_display : public C_display
{
public:
    C_counting_display(const C_box &window, double resolution)
        : window(window), step(resolution)
    {
    }

    uint64_t points = 0;

    void setColor(const C_pen_record &, T_drawmode) override {}
    void moveTo(const C_point &) override { ++points; }
    void lineTo(const C_point &) override { ++points; }
    void flush() override {}
    double resolution() override { return step; }
    C_box getWindow() override { return window; }
    double windowHeight() override { return window.max.y - window.min.y; }
    void fillPolygon(const C_mplist &outline, uint8_t, T_drawmode) override
    {
        points += static_cast<uint64_t>(outline.count());
    }

private:
    C_box window;
    double step;
};

// The sheet A3 across a screen of about 1700 pixels.
inline C_counting_display sheetDisplay()
{
    return C_counting_display(C_box(0, 0, 420, 297), 0.25);
}

} // namespace fuzz
