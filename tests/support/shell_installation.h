#pragma once

#include "support/temp_installation.h"
#include "ui/dialogs.h"

#include <cstdlib>

// A fresh installation whose catalogue and data come from the source tree, for the shell's
// dialogs and windows; the override cursors they push go with the test.
class ShellInstallation : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
    }
    void TearDown() override
    {
        clearOverrideCursors();
        TempInstallation::TearDown();
    }
};
