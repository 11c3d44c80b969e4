#include "aql_host/drawing_program.h"

#include "annotation/annotation_classes.h"
#include "dimension/dimension_classes.h"
#include "aql/runner.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "elements/element_classes.h"
#include "platform/folders.h"
#include "settings/settings.h"

namespace {

// The current drawing for the time of the run; the drawing that was current before comes back.
class C_current_drawing_scope
{
public:
    C_current_drawing_scope() : previous(currentDatabase()) { setCurrentDatabase(&database); }
    ~C_current_drawing_scope() { setCurrentDatabase(previous); }
    C_current_drawing_scope(const C_current_drawing_scope &) = delete;
    C_current_drawing_scope &operator=(const C_current_drawing_scope &) = delete;

    C_database *previous;
    C_database database;
};

// Saves the drawing with the drawing area that covers its elements and the box; the settings
// get their drawing area back afterwards.
int saveCoveringItsElements(const char *path, C_group &root, const C_box &box)
{
    const C_box kept = *settings().getDrawingArea();
    C_box area;
    root.getBoxForDisplay(area);
    area.extend(box);
    if (!area.isEmpty())
        settings().setDrawingArea(area);
    const int result = saveDrawing(path, T_output_mode::drawing, 1, 0);
    settings().setDrawingArea(kept);
    return result;
}

// The element classes a drawing's elements may be of.
void registerElementClasses()
{
    registerGeometricElements();
    registerAnnotationElements();
    registerDimensionElements();
}

} // namespace

int runProgramOnDrawing(const C_drawing_program &run, int count, const char *const *words,
                        int &code)
{
    registerElementClasses();
    C_current_drawing_scope drawing;
    if (run.drawing && loadDrawing(run.drawing, nullptr) != 0)
        return drawingNotOpened;
    code = runHostProgram(run.program, aql_word_group(count, words),
                          *drawing.database.getRootGroup(), run.options);
    if (!run.save)
        return 0;
    if (code < 0 && !run.saveAfterError)
        return notSavedAfterError;
    // A file the user made read-only is not replaced, as the window's save keeps it.
    if (isReadOnlyFile(run.save))
        return drawingReadOnly;
    if ((run.area ? saveCoveringItsElements(run.save, *drawing.database.getRootGroup(), *run.area)
                  : saveDrawing(run.save, T_output_mode::drawing, 1, 0)) != 0)
        return drawingNotSaved;
    return 0;
}

int writeNewDrawing(const char *target,
                    const std::function<std::optional<C_box>(C_group &root)> &work)
{
    registerElementClasses();
    C_current_drawing_scope drawing;
    C_group &root = *drawing.database.getRootGroup();
    const std::optional<C_box> box = work(root);
    if (box && saveCoveringItsElements(target, root, *box) != 0)
        return drawingNotSaved;
    return 0;
}
