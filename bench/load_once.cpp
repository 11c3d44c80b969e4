// One load, one creation or one save in a fresh process, as a user meets them: the heap is cold
// and every page the drawing takes is new. The program does one job per run and prints what it
// measured as "name value" lines; bench/run_load_once runs it several times and prints medians.
//
//   load_once write FILE COUNT   writes a drawing of COUNT lines and arcs in groups of 100
//   load_once load FILE          opens FILE: the time to a complete drawing, the memory added
//   load_once create COUNT       builds COUNT lines and arcs in code, then saves them
//   load_once pdf FILE           opens FILE, then writes the whole drawing as a PDF file: the
//                                time of each and the peak memory of the process

#include "bench_drawing.h"

#include "database/drawing_file.h"
#include "database/group.h"
#include "elements/element_classes.h"
#include "exchange/file_commands.h"
#include "settings/settings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

using C_clock = std::chrono::steady_clock;

double millisecondsSince(C_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(C_clock::now() - start).count();
}

// The resident memory of the process in bytes.
long residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// The elements below the root that are not plain groups.
int countDrawnElements(C_database &database)
{
    int count = 0;
    C_group_deep_iterator elements(database.getRootGroup());
    while (elements.next())
        ++count;
    return count;
}

void printFigure(const char *name, double value)
{
    std::printf("%s %.3f\n", name, value);
}

int writeDrawing(const char *path, int count)
{
    C_current_drawing drawing;
    fillDrawing(drawing.database, count);
    // The drawing's sheet holds all of it, so an output of the drawing area plots every element.
    C_box extent;
    drawing.database.getRootGroup()->recomputeBox();
    drawing.database.getRootGroup()->getBox(extent);
    settings().setDrawingArea(extent);
    return saveDrawing(path, T_output_mode::drawing, 0, 0) == 0 ? 0 : 1;
}

int loadOnce(const char *path)
{
    C_current_drawing drawing;
    const long before = residentBytes();
    const C_clock::time_point start = C_clock::now();
    if (loadDrawing(path, nullptr) != 0)
        return 1;
    const double milliseconds = millisecondsSince(start);
    const long added = residentBytes() - before;
    const int elements = countDrawnElements(drawing.database);
    printFigure("load_ms", milliseconds);
    printFigure("load_bytes_per_element", elements ? static_cast<double>(added) / elements : 0.0);
    printFigure("elements", elements);
    return 0;
}

int createOnce(const C_temp_root &root, int count)
{
    C_current_drawing drawing;
    const long before = residentBytes();
    C_clock::time_point start = C_clock::now();
    fillDrawing(drawing.database, count);
    printFigure("create_ms", millisecondsSince(start));
    printFigure("create_bytes_per_element", static_cast<double>(residentBytes() - before) / count);
    const std::string path = root.file("create.kvd");
    start = C_clock::now();
    if (saveDrawing(path.c_str(), T_output_mode::drawing, 0, 0) != 0)
        return 1;
    printFigure("save_ms", millisecondsSince(start));
    return 0;
}

// The highest resident memory of the process so far, in megabytes.
double peakMegabytes()
{
    double peak = 0.0;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %lf", &peak) == 1)
                break;
        std::fclose(status);
    }
    return peak / 1024.0;
}

int pdfOnce(const C_temp_root &root, const char *path)
{
    C_current_drawing drawing;
    C_clock::time_point start = C_clock::now();
    if (loadDrawing(path, nullptr) != 0)
        return 1;
    printFigure("pdf_load_ms", millisecondsSince(start));
    C_box extent;
    drawing.database.getRootGroup()->getBox(extent);
    settings().setDrawingArea(extent);
    C_filecommands commands(nullptr);
    start = C_clock::now();
    if (commands.rasterOutput().write(root.file("drawing.pdf").c_str(), T_output_mode::pdf) != 0)
        return 1;
    printFigure("pdf_write_ms", millisecondsSince(start));
    printFigure("pdf_peak_mb", peakMegabytes());
    return 0;
}

int usage()
{
    std::fputs("usage: load_once write FILE COUNT | load FILE | create COUNT | pdf FILE\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string job = argc > 1 ? argv[1] : "";
    if (!((job == "write" && argc == 4) || (job == "load" && argc == 3) ||
          (job == "create" && argc == 3) || (job == "pdf" && argc == 3)))
        return usage();
    // A file name is made absolute before the settings change the current folder.
    const std::string argument =
        job == "create" ? argv[2] : std::filesystem::absolute(argv[2]).string();
    registerGeometricElements();
    C_temp_root root;
    if (job == "write")
        return writeDrawing(argument.c_str(), std::atoi(argv[3]));
    if (job == "load")
        return loadOnce(argument.c_str());
    if (job == "pdf")
        return pdfOnce(root, argument.c_str());
    return createOnce(root, std::atoi(argument.c_str()));
}
