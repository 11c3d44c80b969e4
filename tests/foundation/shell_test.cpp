#include "foundation/shell.h"

#include "support/environment_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A batch run's messages reach the terminal in its encoding: under a UTF-8 locale the program's
// Windows-1252 texts are written as UTF-8, while a text in UTF-8 already (a file name) stays as
// it is; under any other locale every byte goes out as it was. A locale that the machine does not
// have is known by its name.
TEST(BatchShell, MessagesAreWrittenInTheEncodingOfTheLocale)
{
    const EnvironmentGuard guard{"LC_ALL"};
    struct Case
    {
        const char *locale;
        const char *text;
        const char *shown;
    };
    const Case cases[] = {
        {"C.UTF-8", "Ung\xFCltige Elemente: 1", "Ung\xC3\xBCltige Elemente: 1"},
        {"C.UTF-8", "\x80 5, Ma\xDF \xD8" "20", "\xE2\x82\xAC 5, Ma\xC3\x9F \xC3\x98" "20"},
        {"C.UTF-8", "/home/J\xC3\xB6rg/teil.dxf", "/home/J\xC3\xB6rg/teil.dxf"},
        {"C.UTF-8", "plain", "plain"},
        {"de_DE.utf8@unbekannt", "Ung\xFCltige Elemente: 1", "Ung\xC3\xBCltige Elemente: 1"},
        {"C", "Ung\xFCltige Elemente: 1", "Ung\xFCltige Elemente: 1"},
    };
    for (const Case &c : cases) {
        setenv("LC_ALL", c.locale, 1);
        testing::internal::CaptureStderr();
        shell().showMessage(c.text, false);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.shown) + "\n")
            << c.locale << " " << c.text;
    }
}

} // namespace
