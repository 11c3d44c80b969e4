#include "database/database.h"
#include "database/group.h"
#include "devices/hpgl2_plotter.h"
#include "devices/hpgl_plotter.h"
#include "devices/plot_device.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "elements/line_types.h"
#include "exchange/clipboard_drawings.h"
#include "exchange/file_commands.h"
#include "exchange/pdf_plotter.h"
#include "exchange/plot_converters.h"
#include "exchange/raster_config.h"
#include "exchange/raster_output.h"
#include "controller/function_table.h"
#include "exchange/saving.h"
#include "exchange/temporary_file.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "settings/file_folders.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int messagePlotFileNotOpened = 60;
constexpr int messageFolderNotMade = 261;
// Message 1152 as a result: hp2xx is missing or failed.
constexpr int resultConversionFailed = 9152;
constexpr int messagePostscriptName = 1160;
constexpr int messagePostscriptFailed = 1161;
// The HP-GL device's plotter units: 0.024927418 mm each.
constexpr double hpglUnitsPerMm = 40.11646934311448;
constexpr double hpgl2UnitsPerMm = 40.0;
// The name of hp2xx's own file, before its six random letters.
constexpr char hp2xxFilePrefix[] = "hp2xx-";

struct C_raster_format
{
    const char *word;
    const char *file;
};

C_raster_format rasterFormat(T_output_mode format)
{
    switch (format) {
    case T_output_mode::jpg:
        return {"jpg", "jpg.cfg"};
    case T_output_mode::pdf:
        return {"pdf", "pdf.cfg"};
    case T_output_mode::eps:
        return {"eps", "eps.cfg"};
    default:
        return {"tiff", "tiff.cfg"};
    }
}

// Reads the user's configuration file of the format, copied from the installation when the
// user has none yet. False when it cannot be opened.
bool readConfigFile(const C_raster_format &format, T_raster_reading reading,
                    C_raster_config &config)
{
    const C_string path =
        userDefaultsFile(format.file, (std::string("$lib/tiff/") + format.file).c_str());
    C_string text;
    if (!text.loadFile(path.c_str()))
        return false;
    readRasterConfig(text.c_str(), format.word, reading, config);
    return true;
}

// A new empty file of a unique name from the pattern (ending in "XXXXXX"); empty when none
// can be made.
std::string uniqueFile(const char *pattern)
{
    std::string name = expandPath(pattern).c_str();
    const int descriptor = mkstemp(name.data());
    if (descriptor < 0)
        return {};
    close(descriptor);
    return name;
}

void removeFile(const std::string &path)
{
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove(path, ignored);
}

// The bytes replace the file, which stays as it was when they cannot all be written.
T_save_result replaceFile(const std::string &path, const std::string &bytes)
{
    const auto write = [&bytes](const char *written) {
        std::ofstream out(written, reservedFileMode);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return out.fail() ? T_save_result::writeFailed : T_save_result::saved;
    };
    return replaceWithWritten(path.c_str(), write, false);
}

// What stays set around one raster plot: the HP-GL/2 fill mode (setting 102) held at 0, so that
// areas go to the plot as hatch lines, the hatch conversion on, and the HP-GL/2 mode on; each
// comes back as it was.
class C_raster_plot_scope
{
public:
    C_raster_plot_scope() : fillMode(settings().getHpglFillMode()), hpgl2Before(hpgl2Mode())
    {
        settings().setHpglFillMode(0);
        setHatchConversion(1);
        setHpgl2Mode(1);
    }
    ~C_raster_plot_scope()
    {
        settings().setHpglFillMode(fillMode);
        setHatchConversion(0);
        setHpgl2Mode(hpgl2Before);
    }
    C_raster_plot_scope(const C_raster_plot_scope &) = delete;
    C_raster_plot_scope &operator=(const C_raster_plot_scope &) = delete;

private:
    int fillMode;
    short hpgl2Before;
};

C_plot_params plotParams(const C_box &window, const char *fileName, int &status)
{
    C_plot_params params;
    params.window = window;
    params.origin = window.min;
    params.scale = 1.0;
    params.fileName = fileName;
    status = 0;
    params.status = &status;
    params.flags = settings().getPlotFlags();
    return params;
}

// The page size option "-w <mm>" scales the PDF page to that width.
double scaledWidthOf(const C_raster_config &config)
{
    const std::vector<std::string> words = wordsOf(config.sizeOption);
    return words.size() > 1 && words[0] == "-w" ? std::max(0.0, std::atof(words[1].c_str()))
                                                : 0.0;
}

// A pass of a plot is drawn in pieces of this many elements, each on a PDF device of its own.
constexpr size_t elementsPerPiece = 4096;

// Lines and arcs of the plain line types draw from their own data alone; other elements may
// change what is shared while they draw (the settings, line type patterns, fonts, their fills).
bool drawsAlone(C_geometric *element)
{
    const int type = element->type();
    return (type == CLINE::typeCode || type == CARC::typeCode) &&
           !isLibraryLineType(static_cast<C_attr_geometric *>(element)->getLineType());
}

// One piece of a pass: elements from to to.
struct C_pass_piece
{
    const C_plot_pass *pass;
    size_t from;
    size_t to;
};

std::vector<C_pass_piece> piecesOf(const std::vector<C_plot_pass> &passes)
{
    std::vector<C_pass_piece> pieces;
    for (const C_plot_pass &pass : passes) {
        const size_t count = pass.elements.size();
        for (size_t from = 0; from < count || from == 0; from += elementsPerPiece)
            pieces.push_back({&pass, from, std::min(count, from + elementsPerPiece)});
    }
    return pieces;
}

// The passes drawn onto the page in pieces, each piece on a PDF device of its own.
void drawInPieces(C_page_pieces &page, const std::vector<C_plot_pass> &passes,
                  const C_box &window)
{
    const std::vector<C_pass_piece> pieces = piecesOf(passes);
    const auto alone = [&pieces](size_t i) {
        const C_pass_piece &piece = pieces[i];
        C_element_sequence::C_reader elements(piece.pass->elements, piece.from);
        for (size_t e = piece.from; e < piece.to; ++e)
            if (!drawsAlone(elements.next()))
                return false;
        return true;
    };
    page.draw(pieces.size(), alone, [&](size_t i, C_plot_sink &sink) {
        int status = 0;
        C_pdf_plotter device(plotParams(window, "", status), sink);
        drawPlotPass(*pieces[i].pass, pieces[i].from, pieces[i].to, device);
    });
}

// The PDF of the plot, drawn onto the page by the PDF device as the HP-GL/2 device would plot
// it, each pass in pieces, those of lines and arcs on all cores. The page is written beside the
// target and replaces it only when whole, so a failure keeps an earlier PDF of the name. Answers
// 0, or the cause of the failure (outputNotWritten).
template <typename T_plot>
int plotToPdfFile(const C_string &outputPath, const C_box &window, const C_raster_config &config,
                  bool colourForm, const T_plot &plot)
{
    C_pdf_options options;
    options.unitsPerMm = hpgl2UnitsPerMm;
    options.pageWidth = window.max.x - window.min.x;
    options.pageHeight = window.max.y - window.min.y;
    options.scaledWidth = scaledWidthOf(config);
    options.colourString = colourForm ? config.colourString : hp2xxStandardColours;
    options.sizeString = config.sizeString;
    const auto writePage = [&](const char *path) {
        std::ofstream out(path, reservedFileMode);
        if (!out)
            return T_save_result::notCreated;
        const C_raster_plot_scope scope;
        plotPiecesToPdf(
            [&](C_page_pieces &page) {
                plot([&](const std::vector<C_plot_pass> &passes) {
                    drawInPieces(page, passes, window);
                });
            },
            options, out);
        out.close();
        return out.fail() ? T_save_result::writeFailed : T_save_result::saved;
    };
    const T_save_result result = replaceWithWritten(outputPath.c_str(), writePage, false);
    return result == T_save_result::saved ? 0 : outputNotWritten(result, errno);
}

// What hp2xx says of a failure: its standard error and the lines of its log that name an error.
// It ends with status 0 after a failed write of a TIFF, so the log is the only sign of one.
std::string hp2xxErrors(const std::string &log, const std::string &errors)
{
    std::string said = errors;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.find("error") != std::string::npos || lower.find("too large") != std::string::npos)
            said += line + "\n";
    }
    return said;
}

// hp2xx ends with status 0 and says nothing when it could not write an EPS to its end; a whole
// one ends with the line "%%EOF".
bool endsLikeWholePostscript(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    constexpr std::streamoff tail = 16;
    if (!in || size < 5)
        return false;
    in.seekg(std::max<std::streamoff>(0, size - tail));
    std::string end(static_cast<size_t>(std::min(size, tail)), '\0');
    in.read(end.data(), static_cast<std::streamsize>(end.size()));
    while (!end.empty() && (end.back() == '\n' || end.back() == '\r'))
        end.pop_back();
    return end.ends_with("%%EOF");
}

// hp2xx converts the plot into the file at path. What it says of a failure goes to standard error
// and, in the window, beside the prompt, under the failure's message.
T_save_result convertWithHp2xx(std::vector<std::string> arguments, const std::string &log)
{
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
    const std::string program = arguments.front();
    arguments.erase(arguments.begin());
    const C_program_run run = runProgramCollectingErrors(program.c_str(), arguments);
    std::string said = hp2xxErrors(log, run.errors);
    if (run.exitCode == 0 && said.empty())
        return T_save_result::saved;
    if (said.empty()) {
        std::fprintf(stderr, "hp2xx: exit status %d\n", run.exitCode);
    } else {
        std::fprintf(stderr, "hp2xx: %s", said.c_str());
        C_message(2, said.c_str(), 0).showNote();
    }
    return T_save_result::refused;
}

// hp2xx's own files (its log, the file it writes) go to the user's temporary folder.
std::string hp2xxFolder()
{
    const C_string temporary = tempFolder();
    return (temporary.length() > 0 ? temporary : userFolder()).c_str();
}

// hp2xx runs in the folder, so that it may be given names relative to it.
T_save_result convertInFolder(const std::string &folder, const std::vector<std::string> &arguments,
                              const std::string &log)
{
    const C_string working = currentFolder();
    enterFolder(folder.c_str());
    const T_save_result result = convertWithHp2xx(arguments, log);
    enterFolder(working);
    return result;
}

// The converted file's bytes go into the file at path. A title given replaces the name hp2xx
// wrote into the "%%Title:" line among the comments that open an EPS.
T_save_result copyConverted(const std::string &converted, const char *path,
                            const std::string &title)
{
    std::ifstream in(converted, std::ios::binary);
    std::ofstream out(path, reservedFileMode);
    if (!in || !out)
        return T_save_result::writeFailed;
    std::string line;
    while (!title.empty() && in.peek() == '%' && std::getline(in, line))
        out << (line.starts_with("%%Title:") ? "%%Title: " + title : line) << '\n';
    if (in.peek() != std::ifstream::traits_type::eof())
        out << in.rdbuf();
    out.close();
    if (!out.fail())
        return T_save_result::saved;
    return errno == EFBIG ? T_save_result::beyondSizeLimit : T_save_result::writeFailed;
}

// A plot file as long as the process may make files was cut there: the write past the
// file-size limit failed, and hp2xx would blame the cut plot.
bool reachesFileSizeLimit(const std::string &path)
{
    rlimit limit{};
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return !error && getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           size >= limit.rlim_cur;
}

// The target's file name as an EPS title: one line, whatever the name holds.
std::string titleOf(const C_string &outputPath)
{
    std::string title = std::filesystem::path(outputPath.c_str()).filename().string();
    std::replace_if(title.begin(), title.end(), [](char c) { return c == '\n' || c == '\r'; },
                    ' ');
    return title;
}

// PDF straight onto the page; the other formats plotted through the HP-GL/2 device into a
// temporary plot file that hp2xx converts. hp2xx aborts on an output path of 100 characters or
// more, and titles an EPS with the name it writes: it writes a file of a short name in its own
// folder, whose bytes then go beside the target, which they replace only when hp2xx succeeded
// and all were written. Answers 0, or the cause of the failure: 60, 1152
// (resultConversionFailed) or outputNotWritten, 1664 for a plot file cut at the file-size
// limit.
template <typename T_plot>
int plotAndConvert(const C_string &outputPath, T_output_mode format, const C_box &window,
                   const C_raster_config &config, bool colourForm, const T_plot &plot)
{
    if (format == T_output_mode::pdf)
        return plotToPdfFile(outputPath, window, config, colourForm, plot);
    const C_raster_format words = rasterFormat(format);
    int status = 0;
    const std::string plotFile = uniqueFile("~tiff-XXXXXX");
    {
        const C_raster_plot_scope scope;
        auto device =
            std::make_unique<C_hpgl2plotter>(plotParams(window, plotFile.c_str(), status));
        if (plotFile.empty() || status != 0) {
            device.reset();
            removeFile(plotFile);
            return messagePlotFileNotOpened;
        }
        plot([&device](const std::vector<C_plot_pass> &passes) {
            for (const C_plot_pass &pass : passes)
                drawPlotPass(pass, 0, pass.elements.size(), *device);
        });
    }
    if (reachesFileSizeLimit(plotFile)) {
        removeFile(plotFile);
        return outputNotWritten(T_save_result::beyondSizeLimit, EFBIG);
    }
    const std::string folder = hp2xxFolder();
    // The files of conversions killed while hp2xx ran go first.
    removeStaleTemporaryFiles(folder, hp2xxFilePrefix);
    const std::string log = folder + "/tifflog.txt";
    bool converterFailed = false;
    const auto convert = [&](const char *path) {
        const C_temporary_file converted((folder + "/" + hp2xxFilePrefix + "XXXXXX").c_str());
        if (converted.path.empty())
            return T_save_result::notCreated;
        const std::string shortName = std::filesystem::path(converted.path).filename().string();
        T_save_result result = convertInFolder(
            folder, hp2xxArguments(words.word, config, colourForm, log, shortName, plotFile), log);
        if (result == T_save_result::saved && format == T_output_mode::eps &&
            !endsLikeWholePostscript(converted.path.c_str())) {
            std::fprintf(stderr, "hp2xx: %s ends before its %%%%EOF\n", outputPath.c_str());
            result = T_save_result::refused;
        }
        converterFailed = result != T_save_result::saved;
        if (converterFailed)
            return result;
        return copyConverted(converted.path, path,
                             format == T_output_mode::eps ? titleOf(outputPath) : "");
    };
    const T_save_result result = replaceWithWritten(outputPath.c_str(), convert, false);
    const int reason = errno;   // the replacement's, not the clean-up's
    removeFile(plotFile);
    if (result == T_save_result::saved)
        return 0;
    return converterFailed ? resultConversionFailed : outputNotWritten(result, reason);
}

} // namespace

std::vector<std::string> hp2xxArguments(const char *formatWord, const C_raster_config &config,
                                        bool colourForm, const std::string &logFile,
                                        const std::string &outputPath, const std::string &plot)
{
    std::vector<std::string> arguments{"hp2xx", "-m", formatWord};
    for (const std::string &option : {config.sizeOption, config.tiffOption})
        for (std::string &word : wordsOf(option))
            arguments.push_back(std::move(word));
    arguments.push_back("-N");
    arguments.push_back("-c" + (colourForm ? config.colourString : hp2xxStandardColours));
    arguments.push_back("-p");
    arguments.push_back(config.sizeString);
    for (const std::string &word : {std::string("-l"), logFile, std::string("-f"), outputPath,
                                    plot})
        arguments.push_back(word);
    return arguments;
}

int C_raster_output::write(const C_string &outputPath, T_output_mode format)
{
    const bool areaSet = !(exportArea.min == exportArea.max);
    const C_box window = areaSet ? exportArea : *settings().getDrawingArea();

    // The pen table is on while the configuration file is read; "pen_set old" turns it off.
    setExportPenMapping(true);
    clearExportPens();
    C_raster_config config;
    if (!readConfigFile(rasterFormat(format), T_raster_reading::drawing, config)) {
        setExportPenMapping(false);
        return messagePlotFileNotOpened;
    }
    for (int pen = 1; pen <= 32; ++pen)
        setExportPen(pen, config.penTable[static_cast<size_t>(pen - 1)]);
    if (config.penSetOld)
        setExportPenMapping(false);

    const auto plot = [&](const T_plot_walk &walk) {
        // The info file goes on the sheet's lower right corner; it stays as the paste group.
        if (settings().getInfoFileSwitch())
            if (C_group *info = pasteGroup.loadInfoFile(C_point(window.max.x, window.min.y)))
                walk({C_plot_pass{0, {info}}});
        if (C_database *database = currentDatabase())
            database->plotWindowPasses(walk, window.min, window.max);
    };
    const int result = plotAndConvert(outputPath, format, window, config, config.penSetOld, plot);
    setExportPenMapping(false);
    exportArea = C_box(0, 0, 0, 0);
    return result;
}

int rasterOutputPasteGroup(const C_string &outputPath, T_output_mode format)
{
    C_geometric *group = placementCopy();
    C_database *database = currentDatabase();
    if (!group || !database)
        return 0;
    group->recomputeBox();
    C_box box;
    group->getBox(box);
    const double dx = (box.max.x - box.min.x) / 10;
    const double dy = (box.max.y - box.min.y) / 10;
    const C_box window(box.min.x - dx, box.min.y - dy, box.max.x + dx, box.max.y + dy);

    C_raster_config config;
    readConfigFile(rasterFormat(format), T_raster_reading::pasteGroup, config);
    return plotAndConvert(outputPath, format, window, config, true, [&](const T_plot_walk &walk) {
        database->plotPlacementPasses(walk, window.min, window.max);
    });
}

void C_raster_output::setExportArea(const C_box &window, short kind)
{
    exportArea = window;
    static constexpr T_output_mode modes[] = {T_output_mode::tiff, T_output_mode::jpg,
                                              T_output_mode::pdf, T_output_mode::eps};
    if (kind >= 1 && kind <= 4)
        settings().setOutputMode(modes[kind - 1]);
}

// ---- PostScript ----

std::string postscriptFileName(const std::string &name)
{
    size_t separator = name.rfind('/');
    if (separator == std::string::npos)
        separator = name.rfind('\\');
    return (separator == std::string::npos ? name : name.substr(separator)) + ".ps";
}

int postscriptOutput()
{
    C_database *database = currentDatabase();
    if (!database || database->countElements() <= 1)
        return 0;
    C_string name = fileFolders().quickSaveName;
    if (name.length() == 0 && C_message(messagePostscriptName).inputText(name) == 2)
        return 0;
    C_string folder = settings().getPostscriptFolder();
    if (folder.length() == 0)
        folder = userFolder();
    std::error_code error;
    std::filesystem::create_directories(folder.c_str(), error);
    if (!std::filesystem::is_directory(folder.c_str(), error))
        return messageFolderNotMade;
    const std::string outputPath =
        std::string(folder.c_str()) + "/" + postscriptFileName(name.c_str());

    // Texts go to the plot as strokes, so that the page shows them in the drawing's fonts.
    const C_box window = *settings().getDrawingArea();
    const int textMode = settings().getHpglTextMode();
    settings().setHpglTextMode(0);
    std::string plot;
    {
        int status = 0;
        C_hpglplotter device(plotParams(window, "", status),
                             [&plot](std::string_view piece) { plot += piece; });
        database->plotWindow(&device, window.min, window.max);
    }
    settings().setHpglTextMode(textMode);

    C_geometric *root = database->getRootGroup();
    root->recomputeBox();
    C_box extent;
    root->getBox(extent);
    const double width = extent.max.x - extent.min.x;
    const double height = extent.max.y - extent.min.y;
    if (width == 0.0 || height == 0.0) {
        C_message(messagePostscriptFailed).show();
        return 0;
    }
    // A folder of that name stays, and an earlier file of the name stays when the page fails.
    const std::string page =
        hpglToPostscript(plot, hpglUnitsPerMm, postscriptPage(width, height));
    const T_save_result written = replaceFile(outputPath, page);
    if (written != T_save_result::saved)
        C_message(1, messagePostscriptFailed, 2, "\n", 1,
                  messageOfResult(outputNotWritten(written, errno)), 0)
            .show();
    return 0;
}

void registerRasterWriters()
{
    for (const T_output_mode mode :
         {T_output_mode::tiff, T_output_mode::jpg, T_output_mode::pdf, T_output_mode::eps}) {
        setExportWriter(exportOf(mode), [mode](const C_string &target) {
            C_filecommands *commands = fileCommands();
            return commands ? commands->rasterOutput().write(target, mode)
                            : 1000 + messageExportUnavailable;
        });
    }
}
