#include "support/temp_installation.h"
#include "ui/tooltips.h"

#include <gtest/gtest.h>

using Tooltips = TempInstallation;

TEST_F(Tooltips, TheHelpTextIsChosenByFunctionAndCode)
{
    writeLib("help_20", "5\tLinie zeichnen\n");
    writeLib("help_3", "1\tMenue laden\n");
    writeLib("help_95", "2\tProfil\n");
    writeLib("help_others", "42\tFunktion 42\n110\tPassung einstellen\n");
    struct Case
    {
        int module;
        int command;
        const char *text;
        const char *tooltip;
    };
    const Case cases[] = {
        {20, 5, "x", "Linie zeichnen"},
        {3, 1, "bemassung", "Menue laden: bemassung"},
        {95, 150, "", "Profil"},
        {42, 7, "", "Funktion 42"},
        {110, 9, "h6", "Passung einstellen: h6"},
        {118, 4, "", "Sonderlinie 4: Liniendefinition editieren"},
        {20, 6, "", "?"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(entryTooltip(c.module, c.command, c.text).c_str(), c.tooltip) << c.module;
    EXPECT_EQ(entryTooltip(0, 1, "").data(), nullptr);
}
