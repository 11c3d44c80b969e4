#include "drafting/dimensions/dimension_functions.h"

#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/element_lists.h"
#include "dimension/dimension.h"
#include "dimension/fit_table.h"
#include "dimension/tolerance_table.h"
#include "database/group.h"
#include "foundation/shell.h"
#include "foundation/system_function.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <string>

namespace {

constexpr int messageNothingSelected = 30;

// The check report: its file in this user's temporary folder, and where the text box shows it.
constexpr const char *reportName = "check_dims.txt";
constexpr int boxX = 105, boxY = 170, boxWidth = 800, lineHeight = 70;
// A report starts with its heading on line 2.
constexpr int16_t emptyReport = 2;

// The two reports: the NC faults (codes 0 and 1) and the dimensions attached to no element
// (codes 2 and 3). A report of more lines than the box shows names its file instead.
struct C_report_kind
{
    int heading, nothingFound, seeFile;
    int16_t mostLines;
    void (C_geometric::*report)(C_string &, int16_t &);
};
constexpr C_report_kind ncFaults{1189, 1190, 1191, 11, &C_geometric::reportNcDimension};
constexpr C_report_kind unattached{1195, 1196, 1197, 8, &C_geometric::listNcDimension};

C_string catalogueText(int number)
{
    return C_message(number).getText();
}

// Every member of the root group, oldest first, adds its lines to the report.
C_string composeReport(const C_report_kind &kind, int16_t &lines)
{
    C_string text = "\n";
    text += catalogueText(kind.heading);
    text += "\n\n";
    lines = emptyReport;
    C_group_iterator members(currentDatabase()->getRootGroup());
    while (C_geometric *member = members.next())
        (member->*kind.report)(text, lines);
    if (lines == emptyReport) {
        text += catalogueText(kind.nothingFound);
        text += "\n";
    }
    return text;
}

// The report in the long text box; a long one names its file.
void showReport(const C_report_kind &kind, C_string text, int16_t lines, const std::string &path)
{
    if (lines == emptyReport) {
        lines = emptyReport + 1;
    } else if (lines > kind.mostLines) {
        text = catalogueText(kind.heading);
        text += "\n\n";
        text += catalogueText(kind.seeFile);
        text += " ";
        text += path.c_str();
        text += "\n";
        lines = emptyReport + 1;
    }
    shell().showTextBox(text.c_str(), boxX, boxY, boxWidth, lineHeight * lines);
}

class D_dimension_flags : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int, const char *) override
    {
        C_tlist_iterator<C_geometric> selected(currentDatabase()->getTmpList());
        while (C_geometric *element = selected.next())
            if (element->type() == CDIMENSION::typeCode)
                element->adoptArrowType();
        return 0;
    }
};

class D_dimension_scale : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int which, const char *) override
    {
        const C_element_list &selection = currentDatabase()->getTmpList();
        if (selection.isEmpty()) {
            C_message(messageNothingSelected).show();
            return 0;
        }
        flashElements(selection);
        C_tlist_iterator<C_geometric> selected(selection);
        while (C_geometric *element = selected.next())
            element->adoptDimensionScale(which);
        return 0;
    }
};

// Code 0 shows the NC faults of the dimensions, 2 the dimensions attached to no element, each
// also written to check_dims.txt; codes 1 and 3 open that file in the text editor instead.
class D_dimension_check : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *) override
    {
        const C_report_kind &kind = code >= 2 ? unattached : ncFaults;
        int16_t lines = emptyReport;
        const C_string text = composeReport(kind, lines);
        const std::string path = std::string(tempFolder().c_str()) + "/" + reportName;
        text.saveFile(path.c_str());
        if (code == 0 || code == 2)
            showReport(kind, text, lines, path);
        else if (code == 1 || code == 3)
            runProgramNoWait(settings().getLinuxEditor().c_str(), {path});
        return 0;
    }
};

C_system_function *shareToleranceTable()
{
    return &toleranceTable();
}

C_system_function *shareFitTable()
{
    return &fitTable();
}

} // namespace

void registerDimensionFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(78, makeSystemFunction<D_dimension_flags>);
    registry.registerFunction(102, makeSystemFunction<D_dimension_scale>);
    registry.registerFunction(125, makeSystemFunction<D_dimension_check>);
    registry.registerShared(110, shareToleranceTable);
    registry.registerShared(111, shareFitTable);
}
