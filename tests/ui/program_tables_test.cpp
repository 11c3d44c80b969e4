#include "inputs/command_registry.h"
#include "controller/automaton.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "foundation/system_function.h"
#include "support/program_tables.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

// Every system-function number and every command number of the program's vocabulary, walked
// through the tables the program starts with: each has what the vocabulary gives it, or is one
// of the empty, withdrawn or at-once numbers named here.

namespace {

// The class of each system function, by number.
const std::pair<int, const char *> functionClasses[] = {
    {1, "D_quit"},
    {2, "D_window"},
    {3, "D_menu_select"},
    {4, "D_group_hierarchy"},
    {5, "D_grid"},
    {6, "D_sheet_format"},
    {7, "D_plot_file"},
    {8, "D_save_defaults"},
    {9, "D_reload_defaults"},
    {10, "C_defaults"},
    {11, "D_font_editor"},
    {12, "D_main_frame_flag"},
    {13, "C_filecommands"},
    {14, "D_menu_editor"},
    {15, "D_plotter_script"},
    {16, "D_selection_command"},
    {17, "D_program_start"},
    {18, "D_system"},
    {19, "D_document_viewer"},
    {20, "D_command_launcher"},
    {21, "D_redraw"},
    {22, "D_apply_attributes"},
    {23, "D_label_file"},
    {30, "D_blink_selection"},
    {31, "D_clear_selection"},
    {32, "D_delete_selection"},
    {43, "D_new_drawing"},
    {44, "D_delete_kind"},
    {49, "D_info"},
    {50, "C_layer_module"},
    {51, "D_cursor"},
    {52, "D_remove_plotter"},
    {53, "C_math_module"},
    {54, "D_group_transfer"},
    {55, "D_screw_options"},
    {56, "D_screw_menu"},
    {60, "D_restore_deleted"},
    {61, "D_hardcopy"},
    {62, "D_hardcopy_file"},
    {63, "D_digitizer"},
    {64, "D_delete_last"},
    {65, "D_resize_command"},
    {67, "D_group_mode"},
    {68, "D_unavailable"},
    {69, "D_coordinate_table"},
    {70, "D_no_operation"},
    {71, "D_undo"},
    {72, "D_nc_top_draw"},
    {73, "D_nc_top_undo"},
    {74, "D_nc_top_write"},
    {75, "D_nc_top_text"},
    {76, "D_drilling_data"},
    {77, "D_z_depth"},
    {78, "D_dimension_flags"},
    {84, "D_axonometry"},
    {85, "D_construct_factor"},
    {86, "D_construct_switch"},
    {87, "D_construct_switch2"},
    {88, "C_shatch_module"},
    {92, "D_fill_color"},
    {93, "D_large_format_plot"},
    {95, "C_profile"},
    {96, "D_var_text_file"},
    {97, "D_var_text_mode"},
    {99, "D_selection_or_command"},
    {100, "D_transform_selection"},
    {101, "D_show_views"},
    {102, "D_dimension_scale"},
    {104, "D_label_alignment"},
    {105, "D_sheet_metal_link"},
    {106, "D_give_tolerance"},
    {107, "D_no_operation"},
    {109, "D_zoom_drawing"},
    {110, "C_tolerance_table"},
    {111, "C_fit_table"},
    {113, "D_select_all"},
    {114, "D_no_operation"},
    {115, "D_no_operation"},
    {116, "D_zoom_actual_size"},
    {117, "D_views_command"},
    {118, "D_line_style_file"},
    {119, "D_no_operation"},
    {120, "D_reference_file"},
    {121, "D_text_editor_choice"},
    {122, "D_pdm_link"},
    {123, "D_reference2_file"},
    {124, "D_parts_list"},
    {125, "D_dimension_check"},
    {126, "D_fit_drawing"},
    {127, "D_round_scales"},
    {128, "D_delete_selected_texts"},
    {129, "D_delete_selected_dimensions"},
    {130, "D_title_block_dialog"},
    {132, "D_title_block_file"},
    {133, "D_delete_selected_areas"},
    {134, "D_title_block_dialog_DXR"},
    {135, "D_pdm_info"},
    {136, "D_font_spec"},
    {137, "D_dimensions_to_root"},
    {138, "D_redo"},
};

// The numbers without a function: calling them answers message 49. The table of classes names
// no function for 131 either.
const std::pair<int, int> emptyFunctionNumbers[] = {
    {0, 0},   {24, 29}, {33, 42},   {45, 48},   {57, 59},   {66, 66},   {79, 83},   {89, 91},
    {94, 94}, {98, 98}, {103, 103}, {108, 108}, {112, 112}, {131, 131}, {139, 139},
};


// Commands whose factory starts no automaton: the withdrawn ones show message 699, the others
// act at once (78 and 79 while no further view is open) or start nothing (229; 112 and 113 while
// no label symbol file is named).
const int withdrawnCommands[] = {153, 155, 156, 157};
const int commandsActingAtOnce[] = {78, 79, 112, 113, 229};

template <class List> bool holds(const List &list, int number)
{
    for (int entry : list)
        if (entry == number)
            return true;
    return false;
}

// The text listed for the number, null when none is.
template <size_t count>
const char *textFor(const std::pair<int, const char *> (&entries)[count], int number)
{
    for (const auto &[entry, text] : entries)
        if (entry == number)
            return text;
    return nullptr;
}

bool isEmptyFunctionNumber(int number)
{
    for (const auto &[first, last] : emptyFunctionNumbers)
        if (number >= first && number <= last)
            return true;
    return false;
}

// The name of the object's class without its namespaces.
std::string classNameOf(const C_system_function &function)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(typeid(function).name(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 ? demangled.get() : typeid(function).name();
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

class ProgramTablesTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "49\tkeine Funktion\n699\tzurueckgezogen\n");
        registerProgramTables();
    }
};

TEST_F(ProgramTablesTest, EverySystemFunctionNumberHasItsClassOrIsAnEmptyOne)
{
    const auto table = systemFunctionRegistry().build(nullptr);
    for (int number = 0; number < systemFunctionCount; ++number) {
        SCOPED_TRACE(number);
        const C_system_function *function = table[size_t(number)].function;
        const char *name = textFor(functionClasses, number);
        if (function) {
            ASSERT_NE(name, nullptr) << "a function at a number without one";
            EXPECT_EQ(classNameOf(*function), name);
        } else {
            EXPECT_TRUE(isEmptyFunctionNumber(number)) << name;
            EXPECT_EQ(name, nullptr);
        }
    }
}

TEST_F(ProgramTablesTest, EveryCommandNumberStartsItsCommandOrIsWithdrawnOrActsAtOnce)
{
    C_scripted_shell shell;
    // The commands that ask as they start: the fillet radius, the chamfer, the offset distance,
    // the NC path file, the cross grid and the pipe width.
    for (int question = 0; question < 40; ++question)
        shell.answer("5");
    C_database database;
    setCurrentDatabase(&database);
    for (int number = 0; number < commandCount; ++number) {
        SCOPED_TRACE(number);
        shell.messages.clear();
        ASSERT_TRUE(commandRegistry().hasFactory(number)) << "a number that starts nothing";
        const bool withdrawn = holds(withdrawnCommands, number);
        const std::unique_ptr<c_asm> automaton(commandRegistry().create(number));
        EXPECT_EQ(automaton == nullptr, withdrawn || holds(commandsActingAtOnce, number));
        if (withdrawn) {
            EXPECT_EQ(shell.messages, std::vector<std::string>{"zurueckgezogen"});
        }
    }
    setCurrentDatabase(nullptr);
}

} // namespace
