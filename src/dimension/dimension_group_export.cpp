#include "dimension/dimension.h"

#include "database/group.h"
#include "database/plane.h"
#include "dimension/dimension_explode.h"
#include "dimension/dimension_strokes.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/palette.h"

#include <span>
#include <vector>

namespace {

// The strokes of an arrow end as lines of the group.
class C_group_strokes : public C_dimension_strokes
{
public:
    C_group_strokes(C_group &group, const C_attributes &attributes)
        : group(group), attributes(attributes)
    {
    }
    void moveTo(const C_point &p) override { at = p; }
    void lineTo(const C_point &p) override
    {
        addExploded(group, new CLINE(at, p), attributes);
        at = p;
    }
    // A filled arrowhead is one filled area bounded by its outline, in the fill colour that the
    // exchange formats give the colour number of the dimension's colour.
    bool fill(std::span<const C_point> outline) override
    {
        C_element_list edges;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            auto *edge = new CLINE(outline[i], outline[(i + 1) % outline.size()]);
            edge->setAttributes(attributes);
            edges.append(edge);
        }
        auto *area = new C_plane(edges);
        edges.deleteAll();
        area->setFillColor(fillColourOfNumber(attributes.colour + 1));
        area->setLayer(attributes.layer);
        area->link(&group);
        return true;
    }
    bool fillHasOutline() const override { return true; }

private:
    C_group &group;
    C_attributes attributes;
    C_point at;
};

void addLines(C_group &g, const std::vector<C_line_geometry> &lines,
              const C_attributes &attributes)
{
    for (const C_line_geometry &line : lines)
        addExploded(g, new CLINE(line.p1, line.p2), attributes);
}

} // namespace

void CDIMENSION::storeAsGroup(C_outstream &out)
{
    if (!isDrawable())
        return;
    C_group group;
    group.setName("N_dim");
    explode(group);
    group.store(out);
}

void CDIMENSION::explode(C_group &g)
{
    switch (kind()) {
    case 1:
        explodeAngle(g);
        break;
    case 8:
        explodeKind8(g);
        break;
    case 16:
        explodeKind16(g);
        break;
    case 64:
        explodeCoordinate(g);
        break;
    default:
        explodeLinear(g);
    }
}

C_attributes CDIMENSION::explodedLineAttributes() const
{
    C_attributes attributes = getAttributes();
    attributes.lineType = 0;
    attributes.pen = 1;
    return attributes;
}

CDIMENSION::C_arrow_end CDIMENSION::arrowEndsIn(C_group &g)
{
    return [this, &g](uint8_t arrow, C_point tip, double angle) {
        explodeArrow(g, arrow, tip, angle);
    };
}

// The arrows keep their size whatever the text height; a point is a ring of 12 chords.
void CDIMENSION::explodeArrow(C_group &g, uint8_t arrow, C_point tip, double angle)
{
    C_group_strokes strokes(g, explodedLineAttributes());
    arrowStrokes(strokes, arrow, tip, turnedArrowAngle(angle), 1.0, 12);
}

// ---- linear, radius, diameter and kind 8 ----

void CDIMENSION::explodeLinear(C_group &g)
{
    const double w = linearArrows(arrowEndsIn(g), true);
    explodeDimensionLine(g, w / 2);
    explodeText(g);
}

void CDIMENSION::explodeDimensionLine(C_group &g, double size)
{
    if (takesArcLengthLine())
        explodeArcLengthLine(g, size);
    else
        explodeStraightDimensionLine(g, size);
}

void CDIMENSION::explodeStraightDimensionLine(C_group &g, double size)
{
    addLines(g, straightLineStrokes(size, true), explodedLineAttributes());
}

void CDIMENSION::explodeArcLengthLine(C_group &g, double size)
{
    addExploded(g, new CARC(arcLengthArc(size)), explodedLineAttributes());
    if (!(record.sh & 1))
        explodeExtensionLine(g, 1, size);
    if (!(record.sh & 2))
        explodeExtensionLine(g, 2, size);
}

void CDIMENSION::explodeExtensionLine(C_group &g, short side, double size)
{
    const C_line_geometry line = extensionLine(side, size, true);
    addExploded(g, new CLINE(line.p1, line.p2), explodedLineAttributes());
}

void CDIMENSION::explodeKind8(C_group &g)
{
    kind8Arrows(arrowEndsIn(g));
    explodeKind8Lines(g, getTextWidth() / 2);
    explodeText(g);
}

void CDIMENSION::explodeKind8Lines(C_group &g, double size)
{
    addLines(g, kind8Strokes(size, true), explodedLineAttributes());
}

// ---- angles ----

// The marks and tolerances come after the arrows.
void CDIMENSION::explodeAngle(C_group &g)
{
    explodeAngleLine(g, getTextWidth() / 2);
    const C_text_params tp = explodeAngleText(g);
    angleArrows(arrowEndsIn(g));
    explodeTextMarks(g, tp, getTextWidth());
    explodeTolerances(g, tp, textBlock());
}

// An arc of radius 0 is left out.
void CDIMENSION::explodeAngleLine(C_group &g, double size)
{
    const C_attributes attributes = explodedLineAttributes();
    if (hasAngleArc() && record.lld != 0)
        addExploded(g, new CARC(drawnAngleArc(size)), attributes);
    addLines(g, angleLegs(), attributes);
}

void CDIMENSION::explodeKind16(C_group &g)
{
    explodeKind16Lines(g);
    explodeKind16Text(g);
    kind16Arrows(arrowEndsIn(g));
}

void CDIMENSION::explodeKind16Lines(C_group &g)
{
    const C_attributes attributes = explodedLineAttributes();
    addLines(g, kind16Legs(), attributes);
    addExploded(g, new CARC(kind16Arc(getTextWidth())), attributes);
}

// ---- kind 64 ----

// The marker takes the colour the screen draws it in; the text the draw colour of the
// dimension's own pen.
void CDIMENSION::explodeCoordinate(C_group &g)
{
    explodeText(g);
    C_attributes attributes = explodedLineAttributes();
    attributes.colour = piecePen(1, false).colour;
    addLines(g, coordinateCross(), attributes);
    addExploded(g, new CARC(coordinateCircle()), attributes);
}
