#pragma once

#include "settings/paths.h"
#include "settings/settings.h"
#include "support/environment_guard.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

// A fixture with a fresh installation, home and user folder under one temporary root: TOLVIX,
// HOME, KVD_USERDIR and TMPDIR point into it, and the shared drawing state starts anew (the
// settings object is built on first use and makes the user folder the current folder). writeLib
// puts a data file into the installation's lib folder. The variables, the shared state and the
// current folder are given back afterwards, so further tests in the same process start clean.
class TempInstallation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "tolvix-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "lib");
        std::filesystem::create_directories(root / "home");
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("KVD_USERDIR", (root / "user").c_str(), 1);
        setenv("TOLVIX", root.c_str(), 1);
        setenv("TMPDIR", root.c_str(), 1);
        programState.emplace();
    }
    void TearDown() override
    {
        // The settings object made the user folder below root the current folder.
        programState.reset();
        environment.reset();
        std::filesystem::remove_all(root);
    }

    // The user starts the program in the user folder: it becomes the current folder.
    static void startInUserFolder()
    {
        initUserFolder();
        std::filesystem::current_path(userFolder().c_str());
    }

    void writeLib(const char *name, const char *text) const
    {
        std::ofstream(root / "lib" / name, std::ios::binary) << text;
    }

    std::filesystem::path root;

private:
    std::optional<EnvironmentGuard> environment{std::in_place,
                                                {"HOME", "KVD_USERDIR", "TOLVIX", "TMPDIR"}};
    std::optional<ProgramStateGuard> programState;
};
