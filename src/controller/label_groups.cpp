#include "controller/label_groups.h"

#include "annotation/text.h"
#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "foundation/system_function.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int messageLabelText = 516;
constexpr int messageSymbolText = 517;
constexpr int messageNoSymbol = 249;
constexpr int messageSymbolFile = 220;
// The smallest cell height: labels stay readable with a small dimension text.
constexpr double minimumCellHeight = 7.0;
constexpr int framePen = 2;

C_string labelFileName;
C_string labelText;
C_string labelSymbolText;
int labelAlignment = 0;
std::unique_ptr<C_group> pendingLabelGroup;

void dropPendingLabel()
{
    if (pendingLabelGroup && placementCopy() == pendingLabelGroup.get())
        setPlacementCopy(nullptr);
    pendingLabelGroup.reset();
}

// One text of the label and the cell it stands in.
struct C_label_cell
{
    double x = 0.0;
    double width = 0.0;
    C_text_params text;
};

C_text_params styledText(const C_string &text)
{
    C_text_params params = *settings().getDimTextParams();
    params.text = text;
    params.countLines();
    return params;
}

// Asks the texts of the kind: the symbol's text first.
void askTexts(int kind)
{
    if (kind == 2 || kind == 3)
        C_message(messageSymbolText).askText(labelSymbolText);
    if (kind == 1 || kind == 3)
        C_message(messageLabelText).askText(labelText);
}

// The text cells from left to right after the symbol cell, if any; W answers the whole width.
std::vector<C_label_cell> textCells(int kind, double h, double &width)
{
    std::vector<const C_string *> texts;
    if (kind == 2 || kind == 3)
        texts.push_back(&labelSymbolText);
    if (kind == 1 || kind == 3)
        texts.push_back(&labelText);
    width = kind == 1 ? 0.0 : h;
    std::vector<C_label_cell> cells;
    for (const C_string *text : texts) {
        C_label_cell cell;
        cell.text = styledText(*text);
        cell.x = width;
        cell.width = std::max(static_cast<double>(cell.text.blockWidth()), h);
        width += cell.width;
        cells.push_back(std::move(cell));
    }
    return cells;
}

// The point of the label that becomes the origin.
C_point alignmentOffset(double width, double h)
{
    switch (labelAlignment) {
    case 1:
        return {width / 2, 0.0};
    case 2:
        return {width, h / 2};
    case 3:
        return {width / 2, h};
    default:
        return {0.0, h / 2};
    }
}

// The text centred in its cell by the style's character measures: n characters take n character
// widths and n - 1 gaps of the character advance. The line length counts the visible characters
// only, so the width is not taken one character short, which pushed the text out of its frame.
void addText(C_group &label, const C_label_cell &cell, double h, const C_point &offset)
{
    C_text_params params = cell.text;
    const double ht = params.height;
    const double n = params.longestLine;
    const double written = 0.7 * ht * params.widthFactor * (n + (n - 1) * params.charAdvance);
    const double l = params.lineAdvance;
    params.position = C_point(cell.x, 0.0) - offset +
                      C_point((cell.width - written) / 2, (h - (l + 1) * ht) / 2 - (l / 2) * ht);
    auto *text = new C_text(params);
    text->setPen(ht > 0.25 ? 2 : 1);
    text->setLineType(0);
    text->link(&label);
}

void addFrameLine(C_group &label, const C_point &from, const C_point &to)
{
    auto *line = new CLINE(from, to);
    line->setPen(framePen);
    line->setLineType(0);
    line->link(&label);
}

// The outline of the whole label and a line at each cell boundary.
void addFrame(C_group &label, const std::vector<double> &boundaries, double width, double h,
              const C_point &offset)
{
    const C_point low = -offset, high = C_point(width, h) - offset;
    addFrameLine(label, low, C_point(high.x, low.y));
    addFrameLine(label, C_point(low.x, high.y), high);
    addFrameLine(label, low, C_point(low.x, high.y));
    for (double x : boundaries)
        addFrameLine(label, C_point(x, 0.0) - offset, C_point(x, h) - offset);
    addFrameLine(label, C_point(high.x, low.y), high);
}

class D_label_file : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *text) override
    {
        if (code == 0)
            labelFileName = text;
        else if (code == 1)
            C_message(messageSymbolFile).askText(labelFileName);
        return 0;
    }
};

class D_label_alignment : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int code, const char *) override
    {
        if (code >= 0 && code <= 3)
            labelAlignment = code;
        return 0;
    }
};

} // namespace

void buildLabel(int kind)
{
    dropPendingLabel();
    const double h =
        std::max(static_cast<double>(settings().getDimTextParams()->blockHeight()), minimumCellHeight);
    askTexts(kind);

    std::unique_ptr<C_group> label;
    if (kind == 1) {
        label = std::make_unique<C_group>();
    } else {
        label = loadSymbol(labelFileName.c_str());
        if (!label) {
            C_message(messageNoSymbol).show();
            return;
        }
    }

    double width = 0.0;
    const std::vector<C_label_cell> cells = textCells(kind, h, width);
    const C_point offset = alignmentOffset(width, h);
    if (kind != 1) {
        C_matrix toSymbolCell;
        toSymbolCell.setTranslation(C_point(h / 2, h / 2) - offset);
        label->transform(toSymbolCell);
    }
    std::vector<double> boundaries;
    for (const C_label_cell &cell : cells) {
        addText(*label, cell, h, offset);
        if (cell.x > 0.0)
            boundaries.push_back(cell.x);
    }
    addFrame(*label, boundaries, width, h, offset);
    auto *marker = new C_point_marker(C_point(0.0, h / 2) - offset, 0, 0.0, C_string(), 0);
    marker->setPen(framePen);
    marker->setLineType(0);
    marker->link(label.get());

    const double factor = settings().getSymbolFactor();
    C_matrix scaling;
    scaling.setScale(factor, factor);
    label->transform(scaling);
    label->recomputeBox();
    pendingLabelGroup = std::move(label);
    setPlacementCopy(pendingLabelGroup.get());
}

C_group *pendingLabel()
{
    return pendingLabelGroup.get();
}

int getLabelAlignment()
{
    return labelAlignment;
}

void resetLabelGroups()
{
    dropPendingLabel();
    labelFileName = C_string();
    labelText = C_string();
    labelSymbolText = C_string();
    labelAlignment = 0;
}

void registerLabelFunctions(C_system_function_registry &registry)
{
    registry.registerFunction(23, makeSystemFunction<D_label_file>);
    registry.registerFunction(104, makeSystemFunction<D_label_alignment>);
}
