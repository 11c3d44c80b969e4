/*
 * Writes small help files into a temporary installation and checks, row by row, which tooltip
 * entryTooltip builds from them and from an entry's own text and label.
 */
#include "support/temp_installation.h"
#include "ui/tooltips.h"

#include <gtest/gtest.h>

using Tooltips = TempInstallation;

TEST_F(Tooltips, TheHelpTextIsChosenByFunctionAndCode)
{
    writeLib("help_20", "5\tLinie zeichnen\n");
    writeLib("help_3", "1\tMenue laden\n");
    writeLib("help_95", "2\tProfil\n");
    // Lines here are keyed by the module number, not the command: module 42 with command 7 finds
    // "Funktion 42".
    writeLib("help_others", "42\tFunktion 42\n110\tPassung einstellen\n");
    // The escape \xe4 stops before the h, which is no hex digit, so it stays one byte.
    writeLib("help_55", "3\tSchraube der Verschraubung w\xe4hlen\n8\tVerschraubung zeichnen\n");
    struct Case
    {
        int module;
        int command;
        const char *text;
        const char *label;
        const char *tooltip;
    };
    // Module 20 has a help line for command 5 only, so command 6, with text and label empty,
    // expects "?".
    const Case cases[] = {
        {20, 5, "x", "Linie", "Linie zeichnen"},
        {3, 1, "bemassung", "Bemassung", "Menue laden: bemassung"},
        {95, 150, "", "Profil", "Profil"},
        {42, 7, "", "", "Funktion 42"},
        {110, 9, "h6", "h6", "Passung einstellen: h6"},
        {118, 4, "", "", "Sonderlinie 4: Liniendefinition editieren"},
        {20, 6, "", "", "?"},
        // The parts of a screw joint share a help text per code: the label names each one.
        {55, 3, "schraubeISO4014", "Sechskantschraube ISO 4014",
         "Sechskantschraube ISO 4014: Schraube der Verschraubung w\xe4hlen"},
        {55, 8, "", "Verschraubung setzen", "Verschraubung zeichnen"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(entryTooltip(c.module, c.command, c.text, c.label).c_str(), c.tooltip)
            << c.module;
    // Stricter than an empty text: the data pointer itself must be null.
    EXPECT_EQ(entryTooltip(0, 1, "", "").data(), nullptr);
}
