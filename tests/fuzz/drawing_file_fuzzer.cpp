// The drawing file: the input is opened as a drawing and drawn on the sheet, then drawn again
// with the whole drawing in view, saved, and the saved file opened and saved once more. Whatever
// the input held, the program's own file must read back to the same file. The input is also
// loaded as a group placed by a symbol factor, as the clipboard paste loads it, read into a group
// after its layer records, as inserting a drawing reads it, and as the symbol of a framed label. As after opening a drawing in the program, the fit table is made
// again from the drawing's fitted dimensions. A file of the old binary format is read by its own
// reader on both roads.

#include "dimension/fit_table.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/group.h"
#include "database/layer_records.h"
#include "drawing_reading.h"
#include "fuzz_support.h"
#include "settings/settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// A fresh program state: new settings, an empty current drawing.
class C_open_drawing
{
public:
    C_open_drawing()
    {
        resetSettings();
        database = std::make_unique<C_database>();
        setCurrentDatabase(database.get());
    }
    ~C_open_drawing()
    {
        setCurrentDatabase(nullptr);
        database.reset();
        resetSettings();
    }
    C_open_drawing(const C_open_drawing &) = delete;
    C_open_drawing &operator=(const C_open_drawing &) = delete;

    C_database &operator*() { return *database; }

private:
    std::unique_ptr<C_database> database;
};

// "Zoom all": the whole drawing in a window of about 2000 pixels, when its box is a real one.
void drawWholeDrawing(C_database &database)
{
    C_box box;
    database.getRootGroup()->getBox(box);
    const double extent = std::fmax(box.max.x - box.min.x, box.max.y - box.min.y);
    if (box.isEmpty() || !std::isfinite(extent) || !(extent > 0.0))
        return;
    fuzz::C_counting_display display(box, extent / 2000.0);
    database.getRootGroup()->draw(&display, 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpDrawingReading();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    const fuzz::fs::path input = fuzz::runFolder() / "input.kvd";
    const fuzz::fs::path saved = fuzz::runFolder() / "saved.kvd";
    const fuzz::fs::path again = fuzz::runFolder() / "again.kvd";
    fuzz::writeFile(input, data, size);

    {
        C_open_drawing drawing;
        auto group = std::make_unique<C_group>();
        C_group *loaded = group->loadDrawingFile(input.c_str(), &settings().getLayerTable(), 2.0,
                                                 C_point(1, 1));
        if (loaded && loaded != group.get())
            delete loaded;
    }
    {
        // The insert road: the element part read into a group after the header and layers.
        C_open_drawing drawing;
        int status = 0;
        C_instream in(input.c_str(), status);
        C_drawing_header header;
        const int version = status == 0 ? header.retrieve(in, 1) : 0;
        if (version > 0 && retrieveLayers(settings().getLayerTable(), in)) {
            C_group group;
            group.readDrawingStream(in, version, C_point(3, 4));
        }
    }
    {
        // The symbol of a framed label: the same file read as a group at its zero point.
        C_open_drawing drawing;
        const std::unique_ptr<C_group> symbol = loadSymbol(input.c_str());
        if (symbol)
            symbol->transform(C_matrix().setScale(2.0, 2.0));
    }
    {
        C_open_drawing drawing;
        fuzz::C_counting_display sheet = fuzz::sheetDisplay();
        if (loadDrawing(input.c_str(), &sheet) == messageCannotRead &&
            (*drawing).countElements() <= 1)
            return 0;
        fitTable().rescanDrawing();
        drawWholeDrawing(*drawing);
        if (saveDrawing(saved.c_str(), T_output_mode::drawing, 1, 0) != 0)
            fuzz::finding("the drawing read from the input cannot be saved");
    }
    {
        C_open_drawing drawing;
        fuzz::C_counting_display sheet = fuzz::sheetDisplay();
        if (loadDrawing(saved.c_str(), &sheet) != 0 || (*drawing).droppedByLastRead() != 0)
            fuzz::finding("a saved drawing does not read back whole");
        if (saveDrawing(again.c_str(), T_output_mode::drawing, 1, 0) != 0)
            fuzz::finding("a drawing read back cannot be saved again");
    }
    if (withoutDates(fileText(saved)) != withoutDates(fileText(again)))
        fuzz::finding("saving a drawing read back gives other bytes than the first save");
    return 0;
}
