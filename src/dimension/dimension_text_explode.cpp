#include "dimension/dimension.h"

#include "annotation/text.h"
#include "database/group.h"
#include "dimension/dimension_explode.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"

C_attributes CDIMENSION::textBlock() const
{
    C_attributes block = getAttributes();
    block.lineType = 0;
    block.pen = static_cast<uint8_t>(textPen());
    if (kind() == 64) {
        // A coordinate dimension's text takes the colour the dimension is drawn in.
        C_pen_record pen = penRecordOf(getAttributes());
        chooseColor(pen);
        block.colour = pen.colour;
    }
    return block;
}

void CDIMENSION::explodeText(C_group &g)
{
    // The group has no line for the value in the second unit.
    const C_placed_text placed = layoutText(0);
    const C_text_params &tp = placed.tp;
    const C_attributes block = textBlock();
    if (kind() == 64) {
        addExploded(g, new C_text(tp), block);
        return;
    }
    // Whether a chained text left its line is told by its side alone. The leaders keep the
    // dimension's own pen and line type.
    C_line_geometry leader;
    if (chainLeader(tp, placed.width, true, settings().getDimStyle()->height, leader))
        addExploded(g, new CLINE(leader), getAttributes());
    if (hasFrame())
        explodeFrame(g, placed.frameCorner, tp.angle, placed.width, placed.boxHeight);
    if (!(placed.leaderStart == placed.leaderEnd))
        addExploded(g, new CLINE(placed.leaderStart, placed.leaderEnd), getAttributes());
    addExploded(g, new C_text(tp), block);
    if ((record.nc & 5) == 4)
        addExploded(g, new C_text(baselineZeroLabel(tp)), block);
    explodeTextMarks(g, tp, placed.markWidth);
    explodeTolerances(g, tp, block);
}

void CDIMENSION::explodeTextMarks(C_group &g, C_text_params tp, double width)
{
    const C_text_mark mark = textMark(tp, width);
    if (mark.stroke)
        addExploded(g, new CLINE(mark.line), textBlock());
    else if (mark.symbol)
        addExploded(g, new CARC(mark.arc), textBlock());
}

void CDIMENSION::explodeTolerances(C_group &g, C_text_params tp, C_attributes block)
{
    block.pen = 1;
    for (const C_text_params &tolerance : toleranceTexts(tp))
        addExploded(g, new C_text(tolerance), block);
}

C_text_params CDIMENSION::explodeAngleText(C_group &g)
{
    C_text_params tp = angleTextParams();
    const double w = getTextWidth();
    placeAngleValueText(tp, w);
    if (hasFrame()) {
        const C_point corner = enterFrame(tp);
        explodeFrame(g, corner, tp.angle, w, 2 * record.height);
    }
    const C_attributes block = textBlock();
    addExploded(g, new C_text(tp), block);
    if ((record.nc & 0x41) == 0x40)
        addExploded(g, new C_text(drivingZeroLabel(tp)), block);
    return tp;
}

void CDIMENSION::explodeKind16Text(C_group &g)
{
    // The value with its symbol, unit word and suffix, where the screen shows the bare value.
    C_text_params tp = dimensionTextParams();
    composeDisplayText(tp.text, 0);
    tp.longestLine = static_cast<int16_t>(tp.text.length());
    tp.lineCount = 1;
    placeKind16Text(tp, getTextWidth());
    const C_attributes block = textBlock();
    addExploded(g, new C_text(tp), block);
    explodeTolerances(g, tp, block);
}
