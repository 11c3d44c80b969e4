#include "export_drawing.h"

#include "annotation/annotation_classes.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "dimension/dimension_classes.h"
#include "elements/element_classes.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "settings/settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

// Whether the drawing file was written for an export: every mode but the native one gives the
// header the version text "5.A D", while a drawing the user saved carries the program's version.
bool writtenForExport(const char *drawingFile)
{
    int status = 0;
    C_instream in(drawingFile, status);
    C_drawing_header header;
    return status == 0 && header.retrieve(in, 1) == versionOf("5.A D");
}

// Reads the drawing file into the current drawing with the output mode set for the time of the
// read; true when it was read.
bool readInMode(const char *drawingFile, T_output_mode outputMode)
{
    const C_output_mode_scope mode(outputMode);
    return loadDrawing(drawingFile, nullptr) == 0;
}

// A file in the temporary folder for the time of one conversion.
class C_scratch_file
{
public:
    C_scratch_file()
    {
        const C_string folder = tempFolder();
        if (folder.length() > 0)
            path = makeUniqueFile((folder + "/export-XXXXXX").c_str()).c_str();
    }
    ~C_scratch_file()
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
    C_scratch_file(const C_scratch_file &) = delete;
    C_scratch_file &operator=(const C_scratch_file &) = delete;

    std::string path;
};

} // namespace

C_export_drawing::C_export_drawing(const char *drawingFile, T_output_mode outputMode)
    : previous(currentDatabase())
{
    registerGeometricElements();
    registerAnnotationElements();
    registerDimensionElements();
    setCurrentDatabase(&database);
    loaded = writtenForExport(drawingFile) ? readInMode(drawingFile, outputMode)
                                           : readSavedDrawing(drawingFile, outputMode);
}

// A saved drawing holds the whole records, where the export's file holds the short ones and
// has some elements broken into pieces: it is read as the program opens it, written as the
// program writes it for the export, and that file is read.
bool C_export_drawing::readSavedDrawing(const char *drawingFile, T_output_mode outputMode)
{
    const C_scratch_file forExport;
    bool written = false;
    {
        C_database saved;
        setCurrentDatabase(&saved);
        if (readInMode(drawingFile, T_output_mode::drawing)) {
            written = !forExport.path.empty() &&
                      writeDrawingFile(forExport.path.c_str(), outputMode, 1, 0) ==
                          T_save_result::saved;
            copyFailure = written ? 0 : errno;
        }
        setCurrentDatabase(&database);
    }
    return written && readInMode(forExport.path.c_str(), outputMode);
}

C_export_drawing::~C_export_drawing()
{
    setCurrentDatabase(previous);
}

std::vector<C_point> bezierControlPoints(const C_spline_curve &curve)
{
    const int segments = curve.segmentCount();
    if (segments < 1)
        return {};
    std::vector<C_point> controls{curve.points[0]};
    for (int i = 0; i < segments; ++i) {
        const C_point &p0 = curve.points[3 * i], &t0 = curve.points[3 * i + 1];
        const C_point &t1 = curve.points[3 * i + 2], &p1 = curve.points[3 * i + 3];
        controls.insert(controls.end(), {p0 + t0 / 3, p1 - t1 / 3, p1});
    }
    return controls;
}

C_ellipse_geometry majorAxisFirst(const C_ellipse_geometry &ellipse)
{
    C_ellipse_geometry result = ellipse;
    result.a = std::abs(ellipse.a);
    result.b = std::abs(ellipse.b);
    if (result.b <= result.a)
        return result;
    std::swap(result.a, result.b);
    result.ang = ellipse.ang + std::numbers::pi / 2;
    result.start = ellipse.start - std::numbers::pi / 2;
    return result;
}
