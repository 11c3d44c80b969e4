/*
 * Draws what a pipe command would make if the next point were given at the cursor, leaving the
 * drawing and the collected input as they are. The feedbacks stop when startPreview refuses, then
 * work out their points with the functions the pipe steps use. As the cursor stands for the point
 * still to come, point 0 here is point 1 in the step that follows, and the two must be changed
 * together.
 */
#include "drafting/pipes_nc/pipe_previews.h"

#include "drafting/pipes_nc/pipe_steps.h"
#include "controller/asm_data.h"
#include "elements/arc.h"
#include "elements/construct_helper.h"
#include "elements/line.h"
#include "inputs/feedbacks.h"

#include <numbers>

namespace {

// Every element made is drawn and deleted.
void drawPipe(C_element_list &made)
{
    C_display *display = mainDisplay();
    C_pen_record pen = currentPen();
    // The list gives up one element each round, so the element is deleted here, also when there is
    // no display or when it is neither a line nor an arc and so is not drawn.
    while (C_geometric *element = made.get()) {
        if (auto *line = dynamic_cast<CLINE *>(element); line && display) {
            pen.lineType = line->getLineType();
            display->segment(line->getGeometry(), pen, 2);
        } else if (auto *arc = dynamic_cast<CARC *>(element); arc && display) {
            pen.lineType = arc->getLineType();
            display->arc(arc->getGeometry(), pen, 2);
        }
        delete element;
    }
}

void drawRun(const C_point &start, const C_point &end)
{
    C_element_list made;
    constructHelper().makeSideParallels(start, end, made);
    drawPipe(made);
}

void drawChain(C_asm_data *data, const C_point &cursor, bool mitre)
{
    const C_point p1 = *data->getPoint(1), p0 = *data->getPoint(0);
    // A mitred chain continues the kept element from its end near the newer point, a bend chain
    // near the older one; pipeChainStep makes the same choice with indexes one higher.
    C_pipe_corner corner = pipeCorner(data->getKeptElement(), mitre ? p0 : p1, p1, p0, cursor);
    C_element_list made;
    makeCornerPiece(corner, mitre, made);
    drawPipe(made);
    // makeCornerPiece has moved b and c on, so this run begins where the corner piece stops and
    // has to be drawn after that call.
    drawRun(corner.b, corner.c);
}

} // namespace

void C_pipe_run_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_point p0 = *data->getPoint(0);
    if (C_geometric *previous = data->getKeptElement()) {
        const C_pipe_start from = pipeContinuation(previous, p0);
        drawRun(from.start, alongPipe(from, cursor));
    } else {
        drawRun(p0, straightened(p0, cursor));
    }
}

void C_pipe_cross_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    const C_point p0 = *data->getPoint(0);
    // With the cursor at angle 0 from p0 and a half width of 5, v is (0, -5), and the line runs
    // from (0, -5) to (0, 5) about p0.
    const C_point v =
        C_point().setPolar({0, 0}, pipeHalfWidth(), p0.angleTo(cursor) - std::numbers::pi / 2);
    drawSegment(C_line_geometry(p0 + v, p0 - v), currentPen());
}

void C_pipe_arc_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (!startPreview(mode))
        return;
    C_pipe_start from;
    if (C_geometric *previous = data->getKeptElement()) {
        from = pipeContinuation(previous, *data->getPoint(0));
    } else {
        from.start = *data->getPoint(1);
        from.direction = from.start.angleTo(*data->getPoint(0));
    }
    // Making the bend uses up the construction angle; it belongs to the bend the step makes.
    C_construct_helper &helper = constructHelper();
    const double angle = helper.getAngle();
    C_element_list made;
    helper.makeBend(from.direction, from.start, cursor, made);
    helper.setAngle(angle);
    drawPipe(made);
}

void C_pipe_element_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (startPreview(mode))
        drawChain(data, cursor, false);
}

void C_pipe_line_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    if (startPreview(mode))
        drawChain(data, cursor, true);
}
