#include "drafting/pipes_nc/nc_top_steps.h"

#include "inputs/flash_steps.h"
#include "controller/asm_data.h"
#include "devices/nctop_list.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "foundation/numeric.h"
#include "settings/messages.h"

#include <memory>

namespace {

constexpr int messageNotConnected = 574;
// Half a turn for each half of a full circle, a hair short of pi as the machines expect it.
constexpr double halfCircleSpan = 3.1415;

using T_piece = std::unique_ptr<C_nctop_geometric>;

C_attributes pathLook(uint8_t lineType)
{
    C_attributes look;
    look.colour = 2;
    look.lineType = lineType;
    look.pen = 3;
    return look;
}

// Adds the piece to the path and shows it; message 574 when the path refuses it. True when added.
bool addToPath(T_piece piece, uint8_t lineType)
{
    piece->setAttributes(pathLook(lineType));
    C_nctop_geometric *added = piece.get();
    if (!nctopList().insert(piece)) {
        C_message(messageNotConnected).show();
        return false;
    }
    drawNctopPiece(*added, mainDisplay());
    return true;
}

// A piece made from a drawing element, which keeps the element's look.
bool addElementPiece(T_piece piece, const C_attr_geometric &element)
{
    piece->setSavedAttributes(element.getAttributes());
    return addToPath(std::move(piece), 0);
}

// A half arc of the circle from the path's end point, turning by span.
bool addHalfCircle(const CARC &circle, double span)
{
    const C_arc_geometry &g = circle.getGeometry();
    const double start = lineAngle(g.cp, nctopList().getEndPoint());
    return addElementPiece(std::make_unique<C_nctop_arc>(C_arc_geometry(g.cp, g.rad, start, span)),
                           circle);
}

// Two half arcs from the path's end point round the circle: clockwise when the click lies left
// of the way from the end point to the centre, so that the first half passes the clicked side.
void addFullCircle(const CARC &circle, const C_point &click)
{
    const C_point end = nctopList().getEndPoint();
    const C_point centre = circle.getGeometry().cp;
    const bool clickOnTheLeft = (centre - end).cross(click - end) > 0.0;
    const double span = clickOnTheLeft ? -halfCircleSpan : halfCircleSpan;
    if (addHalfCircle(circle, span))
        addHalfCircle(circle, span);
}

} // namespace

short A_nc_start_point::DoIt(C_asm_data *data, C_point, int)
{
    const C_point start = *data->getPoint(0);
    nctopList().setReferencePoint(start);
    nctopList().setEndPoint(start);
    addToPath(std::make_unique<C_nctop_point>(start), 0);
    return 0;
}

short A_nc_add_element::DoIt(C_asm_data *data, C_point, int)
{
    C_geometric *element = data->takeElement();
    if (!element)
        return 0;
    flashOnCanvas(element);
    // Tangent lines are lines too; fillets are arcs.
    if (const auto *line = dynamic_cast<const CLINE *>(element)) {
        addElementPiece(std::make_unique<C_nctop_line>(line->getGeometry()), *line);
        return 0;
    }
    const auto *arc = dynamic_cast<const CARC *>(element);
    if (!arc)
        return 0;
    if (arc->isFullCircle())
        addFullCircle(*arc, *data->getPoint(0));
    else
        addElementPiece(std::make_unique<C_nctop_arc>(arc->getGeometry()), *arc);
    return 0;
}

short A_nc_line_to_point::DoIt(C_asm_data *data, C_point, int)
{
    const C_line_geometry move(nctopList().getEndPoint(), *data->getPoint(0));
    addToPath(std::make_unique<C_nctop_move>(move), 1);
    return 0;
}
