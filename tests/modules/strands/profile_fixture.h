#pragma once

#include "modules/strands/profile.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/test_drawing.h"

#include <filesystem>
#include <fstream>
#include <string>

// A fresh installation with an empty drawing, the strand messages and a profile library "alp":
// "straight" (kind 50, sizes 80, 100, 120; width 10, 12, 14) and "bend" (kind 50, sizes 80, 100,
// 120; width 10, radius 15). The profile object starts anew and is given back at its start.
class ProfileTest : public TempDrawingTest
{
protected:
    void SetUp() override
    {
        TempDrawingTest::SetUp();
        profile().reset();
        writeLib("messages_qt", "211\tinvalid value\n"
                                "292\tpoints coincide\n"
                                "419\tprofile unreadable\n"
                                "918\tsum %s of %s and %s\n"
                                "919\tnothing selected\n"
                                "921\tno strand piece\n"
                                "922\tno line in %s\n"
                                "923\tprofile %s not found\n"
                                "924\tprofile %s unreadable\n"
                                "958\tsubstitute\n"
                                "1490\tnot kept\n");
        writeProfile("straight", "#!NAME=FLAT\n"
                                 "#!STRANG=STRAND\n"
                                 "#!STRANG_ST=1 1 Strand\n"
                                 "# kind|size|width|designation\n"
                                 "50|80|10|Flat 80\n"
                                 "50|100|12|Flat 100\n"
                                 "50|120|14|Flat 120\n");
        writeProfile("bend", "#!NAME=FLAT_BEND\n"
                             "50|80|10|15|Bend %d - Flat 80\n"
                             "50|100|10|15|Bend %d - Flat 100\n"
                             "50|120|10|15|Bend %d - Flat 120\n");
    }
    void TearDown() override
    {
        profile().reset();
        TempDrawingTest::TearDown();
    }

    void writeProfile(const char *name, const std::string &text) const
    {
        std::filesystem::create_directories(root / "lib" / "alp");
        std::ofstream(root / "lib" / "alp" / name, std::ios::binary) << text;
    }

    // Both files of the library loaded, the requested size 100: straight width 12, bend width
    // 10 and radius 15 at scale 1:1.
    void loadLibrary()
    {
        ASSERT_EQ(profile().execute(200, "straight|bend"), 0);
        shell.messages.clear();
    }

    C_scripted_shell shell;
};
