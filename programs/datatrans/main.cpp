// datatrans: the translator of the drawing import and export. "datatrans -dxfin -plus
// SOURCE PROGRAM [OPTIONS]" writes the aql import program of the DXF file SOURCE to
// PROGRAM, "datatrans -igesin -plus SOURCE PROGRAM [OPTIONS]" that of the IGES file SOURCE
// (its named points are left out, with a warning); "datatrans -dxfout -acadRELEASE TARGET
// SOURCE [OPTIONS]" writes the translator file SOURCE as the DXF file TARGET (always of
// release 2000; the option file is the program's business); "datatrans -igesout TARGET
// SOURCE [OPTIONS]" writes it as the IGES file TARGET, as igesout writes a drawing. Status 0
// when it did, 1 when the source could not be read or translated or the target not written,
// 2 for a translation this build does not have (writing DWG) or a wrong command line, 4 when
// the IGES file was written without entities, as the drawing holds no curve or point. A
// binary DXF drawing is refused at once; a source that ends before its end mark is
// translated as far as it goes, with a warning and status 5, and one whose blocks nest too
// deep or that holds too many elements as far as the bounds go, with a warning and status 6;
// one translated whole without elements the program cannot make (a circle without radius, a
// text without height), or with characters of its texts that the program's fonts have not,
// which stand as '?', ends with their count (and the characters' names) on standard error and
// status 7. Another option in
// place of the translation, or a translation without its files, ends with the usage on standard
// error and status 2.
// It answers to the name dwgconv as well, and ends itself after a bound of processor time.

#include "dxf_translation.h"
#include "translator_reading.h"

#include "database/group.h"
#include "dxf_export.h"
#include "iges_export.h"
#include "iges_import.h"
#include "iges_program.h"
#include "platform/command_line.h"
#include "platform/programs.h"
#include "settings/layer_table.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr C_usage usage = {
    "datatrans",
    "Usage: datatrans -dxfin|-dwgin|-igesin -plus SOURCE PROGRAM [OPTIONS]\n"
    "       datatrans -dxfout -acadRELEASE TARGET.dxf SOURCE [OPTIONS]\n"
    "       datatrans -igesout TARGET.igs SOURCE [OPTIONS]\n"
    "       datatrans --help|--version\n"
    "Writes the aql import program of the DXF or IGES file SOURCE to PROGRAM, or the translator\n"
    "file SOURCE of tolvix as a DXF or IGES file (DWG is neither read nor written). Exit status 0\n"
    "when it did, 1 when the source could not be read or the target not written, 2 for a wrong\n"
    "command line or DWG, 4 when the IGES file holds no entity, 5 when only the part before a\n"
    "cut was read, 6 when only the part within the bounds was read, 7 when elements the program\n"
    "cannot make were left out or characters its fonts have not stand as '?'.\n"};

bool isTranslation(std::string_view mode)
{
    for (const std::string_view known : {"-dxfin", "-dwgin", "-igesin", "-dxfout", "-dwgout", "-igesout"})
        if (mode == known)
            return true;
    return false;
}

std::optional<std::string> readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool writeFile(const char *path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

// The elements and layers of the translator file source; false, said, when it cannot be read.
bool readTranslatorSource(const char *source, C_group &elements, C_layer_table &layers)
{
    const std::optional<std::string> file = readFile(source);
    if (!file) {
        std::cerr << "datatrans: cannot read " << source << "\n";
        return false;
    }
    if (!readTranslatorFile(*file, elements, layers)) {
        std::cerr << "datatrans: " << source << " is not a translator file of Tolvix\n";
        return false;
    }
    return true;
}

// The translator file source as the DXF file target.
int writeDxfOf(const char *source, const char *target)
{
    C_group elements;
    C_layer_table layers;
    if (!readTranslatorSource(source, elements, layers))
        return 1;
    if (!writeDxf(elements, layers, target)) {
        std::cerr << "datatrans: cannot write " << target << "\n";
        return 1;
    }
    return 0;
}

// The translator file source as the IGES file target.
int writeIgesOf(const char *source, const char *target)
{
    C_group elements;
    C_layer_table layers;
    if (!readTranslatorSource(source, elements, layers))
        return 1;
    switch (writeIgesFile(elements, target)) {
    case T_iges_export_result::written:
        return 0;
    case T_iges_export_result::writtenEmpty:
        std::cerr << "datatrans: nothing to export: the drawing holds no curve or point (texts "
                     "are not written); "
                  << target << " holds no entity\n";
        return 4;
    default:
        std::cerr << "datatrans: cannot write " << target << "\n";
        return 1;
    }
}

// The aql import program of the IGES file source, written to program.
int translateIgesOf(const char *source, const char *program)
{
    const std::optional<std::vector<std::unique_ptr<C_geometric>>> elements =
        readIgesElements(source);
    if (!elements) {
        std::cerr << "datatrans: " << source << " is not a readable IGES file\n";
        return 1;
    }
    const C_iges_program translated = igesImportProgram(*elements);
    if (!writeFile(program, translated.text)) {
        std::cerr << "datatrans: cannot write " << program << "\n";
        return 1;
    }
    if (translated.pointsLeftOut > 0)
        std::cerr << "datatrans: the named points of " << source
                  << " are left out, as the import makes none: " << translated.pointsLeftOut
                  << "\n";
    return 0;
}

// The import program of the DXF drawing source (read from the file named) into the file program.
int writeImportProgram(const char *name, const std::string &source, const char *program)
{
    const T_dxf_form form = dxfForm(source);
    if (form == T_dxf_form::binary) {
        std::cerr << "datatrans: " << name
                  << " is a binary DXF drawing; only DXF drawings in text form are read\n";
        return 1;
    }
    std::ofstream out(program, std::ios::binary);
    long leftOut = 0;
    T_missing_characters missing;
    const T_dxf_translation translation =
        translateDxf(source, [&out](std::string_view statements) { out << statements; }, {},
                     nullptr, &leftOut, &missing);
    if (translation == T_dxf_translation::notDxf) {
        out.close();
        std::remove(program);
        std::cerr << "datatrans: " << name
                  << " is not a readable DXF drawing (this build reads no DWG)\n";
        return 1;
    }
    if (!out.flush()) {
        std::cerr << "datatrans: cannot write " << program << "\n";
        return 1;
    }
    showLeftOutElements(name, leftOut);
    showMissingCharacters(name, missing);
    if (translation == T_dxf_translation::inPart) {
        std::cerr << "datatrans: " << name
                  << " nests its blocks too deep or holds too many elements: only the part "
                     "within the bounds was read\n";
        return 6;
    }
    if (form == T_dxf_form::cutShort) {
        std::cerr << "datatrans: " << name
                  << " ends before its end mark: only the part before the cut was read\n";
        return 5;
    }
    return leftOut > 0 || !missing.empty() ? 7 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (const int answered = answerHelpOrVersion(usage, argc, argv); answered >= 0)
        return answered;
    if (argc > 1 && isOption(argv[1]) && !isTranslation(argv[1]))
        return refuseOption(usage, argv[1]);
    limitProcessorTime(converterSeconds);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "-dwgout") {
        std::cerr << "datatrans: DWG is not written here: this build has no library for it, "
                     "nothing was written\n";
        return 2;
    }
    if (argc >= 5 && mode == "-dxfout")
        return writeDxfOf(argv[4], argv[3]);
    if (argc >= 4 && mode == "-igesout")
        return writeIgesOf(argv[3], argv[2]);
    if (argc >= 5 && mode == "-igesin")
        return translateIgesOf(argv[3], argv[4]);
    if (argc < 5 || (mode != "-dxfin" && mode != "-dwgin")) {
        printUsageError(usage);
        return 2;
    }
    const std::optional<std::string> source = readFile(argv[3]);
    if (!source) {
        std::cerr << "datatrans: cannot read " << argv[3] << "\n";
        return 1;
    }
    return writeImportProgram(argv[3], *source, argv[4]);
}
