#include "ui/tooltips.h"

#include "foundation/format_ring.h"
#include "settings/messages.h"

namespace {

struct C_tooltip_rule
{
    int module;
    int file;
};

// The help file of each module; the entry is the code B.
constexpr C_tooltip_rule tooltipRules[] = {
    {2, 23},  {3, 18},   {4, 4},    {5, 22},   {6, 19},   {10, 0},   {13, 2},   {16, 10},
    {17, 5},  {20, 1},   {22, 6},   {44, 26},  {50, 3},   {53, 7},   {55, 11},  {61, 24},
    {69, 12}, {84, 15},  {93, 20},  {95, 14},  {96, 13},  {97, 29},  {102, 28}, {104, 21},
    {105, 16}, {111, 27}, {115, 17}, {119, 8},  {122, 9},  {124, 25}, {125, 30},
};
constexpr int otherModulesFile = 31;
constexpr int lineTypeModule = 118;
constexpr int profileModule = 95;
constexpr int screwJointModule = 55;

// Module 95 keeps one help entry per class of codes.
int profileHelpEntry(int command)
{
    if (command == 602)
        return 6;
    if (command == 603)
        return 7;
    if (command <= 100)
        return 1;
    if (command <= 200)
        return 2;
    if (command <= 300)
        return 3;
    if (command <= 400)
        return 4;
    return 5;
}

// Whether the argument text follows the help text in the tooltip.
bool tooltipShowsText(int module, int command)
{
    return (module == 3 && command == 1) || (module == 13 && (command == 17 || command == 79)) ||
           module == 17 || module == 110;
}

// The screw joint's entries that choose a part or a view share their help text per code B.
bool tooltipShowsLabel(int module, int command)
{
    return module == screwJointModule && command >= 1 && command <= 5;
}

} // namespace

C_help_key helpKey(int module, int command)
{
    if (module == lineTypeModule)
        return {-1, command};
    for (const C_tooltip_rule &rule : tooltipRules) {
        if (rule.module != module)
            continue;
        return {rule.file, module == profileModule ? profileHelpEntry(command) : command};
    }
    return {otherModulesFile, module};
}

C_string entryTooltip(int module, int command, const char *text, const char *label)
{
    if (module == 0)
        return C_string();
    const C_help_key key = helpKey(module, command);
    if (key.file < 0)
        return ringSprintf("Sonderlinie %d: Liniendefinition editieren", command);
    C_string tooltip = C_help_msg(key.file, key.entry).getText();
    if (tooltipShowsLabel(module, command)) {
        C_string named = C_string(label ? label : "") + ": ";
        named += tooltip.c_str();
        tooltip = named;
    }
    if (tooltipShowsText(module, command)) {
        tooltip += ": ";
        tooltip += text;
    }
    return tooltip;
}
