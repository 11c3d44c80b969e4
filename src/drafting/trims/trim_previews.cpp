/*
 * Shows at the cursor how the picked element would look when trimmed there. Each call trims a
 * temporary copy from the pick point to the cursor, stores the resulting geometry and draws it
 * with the element's own pen. The element itself stays unchanged and is held in picked until
 * another one takes its place or the preview ends, when release settles its mark or draws it
 * again.
 */
#include "drafting/trims/trim_previews.h"

#include "inputs/feedbacks.h"
#include "inputs/flash_steps.h"
#include "inputs/input_checks.h"
#include "drafting/trims/trim_steps.h"
#include "annotation/text.h"
#include "controller/asm_data.h"
#include "database/attr_geometric.h"
#include "database/database.h"
#include "database/type_codes.h"
#include "devices/surface_state.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/line.h"

C_trim_feedback::~C_trim_feedback()
{
    release();
    surfaceState().newEcho = 0;
}

void C_trim_feedback::feedback(C_asm_data *data, C_point cursor, unsigned char mode)
{
    C_geometric *element = data->newElementIterator()->next();
    if (!isElement(element) || data->getPointCount() == 0)
        return;
    keep(element);
    const C_point pick = *data->getPoint(0);
    const C_pen_record pen = penRecordOf(static_cast<C_attr_geometric *>(element)->getAttributes());
    C_display *display = mainDisplay();
    switch (element->type()) {
    case typeLine: {
        CLINE trimmed(static_cast<CLINE *>(element)->getGeometry());
        trimmed.trimTo(pick, cursor);
        line = trimmed.getGeometry();
        // startPreview stands left of the && so that it runs even when there is no display to draw
        // on.
        if (startPreview(mode) && display)
            display->segment(line, pen, 2);
        break;
    }
    case typeArc:
    case typeAxisCircle: {
        CARC trimmed(static_cast<CARC *>(element)->getGeometry());
        trimmed.trimTo(pick, cursor);
        arc = trimmed.getGeometry();
        if (startPreview(mode) && display)
            display->arc(arc, pen, 2);
        break;
    }
    case typeEllipse:
    case typeAxisEllipse: {
        CELLIPSE trimmed(static_cast<CELLIPSE *>(element)->getGeometry());
        trimmed.trimTo(pick, cursor);
        ellipse = trimmed.getGeometry();
        if (startPreview(mode) && display)
            display->ellipse(ellipse, pen, 2);
        break;
    }
    case typeText:
    case typeFieldText: {
        C_text trimmed(static_cast<C_text *>(element)->getParams());
        trimmed.trimTo(pick, cursor);
        text = trimmed.getParams();
        if (startPreview(mode) && display)
            display->text(text, pen, 2);
        break;
    }
    default:
        break;
    }
}

// Called on each feedback, so an element already held returns at once; otherwise the former one is
// released before the new one is set.
void C_trim_feedback::keep(C_geometric *element)
{
    if (picked.get() == element)
        return;
    release();
    picked.set(element);
}

void C_trim_feedback::release()
{
    C_geometric *element = picked.get();
    if (!element)
        return;
    // The element is held in a local pointer, as picked is emptied first. One named trimmedMark
    // only loses that name; any other is drawn again, provided the drawing still contains it.
    picked.set(nullptr);
    C_database *drawing = currentDatabase();
    if (element->getName() == trimmedMark)
        element->setName(C_string(""));
    else if (C_display *display = mainDisplay();
             display && drawing && drawing->liesInDrawing(element))
        drawCurve(element, display, 0);
}
