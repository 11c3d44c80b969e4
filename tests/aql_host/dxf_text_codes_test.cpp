/*
 * Runs tables of coded DXF strings through dxfTextCharacters and mtextLines, which must agree on
 * the shared codes, and through mtextLines alone for paragraph formatting.
 */
#include "dxf_text_codes.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Codes shared by single-line and paragraph texts; the characters are Windows-1252 bytes.
TEST(DxfTextCodes, ControlCodesBecomeTheirCharacters)
{
    const struct
    {
        const char *dxf;
        // Literals are split after a hex escape, since "\xD820" would take the digits into the
        // escape.
        std::string text;
    } cases[] = {
        {"%%c20 %%C20", "\xD8" "20 \xD8" "20"},
        {"90%%d 90%%D", "90\xB0 90\xB0"},
        {"%%p0,1 %%P0,1", "\xB1" "0,1 \xB1" "0,1"},
        {"50%%% %%%%c", "50% %%c"},
        {"%%uTitel%%u %%OStrich", "Titel Strich"},
        {"\\U+00D8 \\U+00b0 \\U+20AC", "\xD8 \xB0 \x80"},
        {"\\U+4E2D \\U+0007", "? ?"},
        // Not a code: kept as written.
        {"%%x 100% %% \\U+12 \\U+GGGG a\\b", "%%x 100% %% \\U+12 \\U+GGGG a\\b"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dxfTextCharacters(c.dxf), c.text) << c.dxf;
        // No row holds \P, so exactly one line must come back.
        EXPECT_EQ(mtextLines(c.dxf), Lines{c.text}) << c.dxf;
    }
}

// A stacked fraction is set off by a space after a digit, 1\S1/2; giving "1 1/2", while a signed
// tolerance joins on: "20+0,1 -0,2".
TEST(DxfTextCodes, ParagraphTextsKeepOnlyTheirTextInLines)
{
    const struct
    {
        const char *dxf;
        // A closing \P leaves an empty last line; a text of codes alone still gives one empty
        // line.
        Lines lines;
    } cases[] = {
        {"Zeile 1\\PZeile 2\\P", {"Zeile 1", "Zeile 2", ""}},
        {"{\\fArial|b0|i0|c0|p34;Welle}\\P{\\H2.5x;\\W0.8;\\C1;\\T1.1;\\Q15;\\A1;rot}",
         {"Welle", "rot"}},
        {"\\LLinie\\l \\OUeber\\o \\KWeg\\k", {"Linie Ueber Weg"}},
        {"a\\~b \\\\ \\{x\\}", {"a b \\ {x}"}},
        {"\\pxi-3,l3;Punkt", {"Punkt"}},
        {"20\\S+0,1^-0,2; 1\\S1/2; 3\\S3#4;", {"20+0,1 -0,2 1 1/2 3 3/4"}},
        {"{\\C1;%%c}10 \\U+00B1", {"\xD8" "10 \xB1"}},
        // A code cut by the end of the text and an unknown code.
        {"\\H2.5", {""}},
        {"x\\", {"x\\"}},
        {"\\Xa", {"\\Xa"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mtextLines(c.dxf), c.lines) << c.dxf;
}

} // namespace
