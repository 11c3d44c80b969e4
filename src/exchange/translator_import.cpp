#include "exchange/translator_import.h"

#include "aql/values.h"
#include "aql_host/host_runner.h"
#include "aql_host/host_state.h"
#include "platform/folders.h"
#include "platform/programs.h"
#include "exchange/dxf_converter.h"
#include "settings/cp1252.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int messageCannotTranslate = 1093;
constexpr int messageTranslatorFailed = 1094;
// The option tables hold this many entries; further lines are left out.
constexpr std::size_t maxOptionEntries = 256;

const char *switchOf(T_output_mode outputMode)
{
    switch (outputMode) {
    case T_output_mode::dwgTranslator:
        return "-dwgin";
    case T_output_mode::igesTranslator:
        return "-igesin";
    default:
        return "-dxfin";
    }
}

const char *optionFileOf(T_output_mode outputMode, T_translator_user user)
{
    if (user == T_translator_user::group || outputMode == T_output_mode::dwgTranslator)
        return "dwgin.cfg";
    return outputMode == T_output_mode::igesTranslator ? "igesin_neu.cfg" : "dxfin_neu.cfg";
}

// The key without one of the prefixes the user accepts; empty when it has none of them.
std::string withoutPrefix(const std::string &key, T_translator_user user)
{
    for (const char *prefix : {"DWGIN_", "TRANIN_", "TRAN_"}) {
        if (user == T_translator_user::group && std::string(prefix) == "TRAN_")
            continue;
        if (key.starts_with(prefix))
            return key.substr(std::string(prefix).size());
    }
    return "";
}

// A number of the line; the value stays when the line has none.
void readNumber(std::istringstream &words, double &value)
{
    double number = 0;
    if (words >> number)
        value = number;
}

bool isNo(const std::string &word)
{
    return word == "Nein" || word == "nein" || word == "No" || word == "no";
}

// The temporary files of a run: the program P and the cleaned DXF copy D beside it.
class C_translator_files
{
public:
    C_translator_files()
    {
        std::string pattern = std::string(expandPath("~").c_str()) + "/~dwg-XXXXXX";
        const int descriptor = mkstemp(pattern.data());
        if (descriptor >= 0)
            close(descriptor);
        copy = pattern;
        program = pattern + ".aql";
    }
    ~C_translator_files()
    {
        std::remove(program.c_str());
        std::remove(copy.c_str());
    }
    C_translator_files(const C_translator_files &) = delete;
    C_translator_files &operator=(const C_translator_files &) = delete;

    std::string program;
    std::string copy;
};

bool isDxfName(const std::string &source)
{
    std::string lower = source;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find(".dxf");
    return at != std::string::npos && at + 4 == lower.size();
}

// DWG files begin with their version: "AC" and a digit ("AC1015"), or "MC0.0" for the oldest.
bool isDwgFile(const std::string &source)
{
    char head[5] = {};
    std::ifstream(source, std::ios::binary).read(head, sizeof head);
    return (head[0] == 'A' && head[1] == 'C' && std::isdigit(static_cast<unsigned char>(head[2]))) ||
           std::string(head, sizeof head) == "MC0.0";
}

// The copy of a DXF file that the translator reads: every byte 0xB1 becomes 0x7F, every line
// ends with LF. A line that is UTF-8, as the texts of files from AC1021 on are, keeps its bytes:
// 0xB1 there is part of a character (the plus-minus sign among them), and replacing it broke the
// whole text, which then arrived undecoded.
void writeCleanedCopy(const std::string &source, const std::string &copy)
{
    std::ifstream in(source, std::ios::binary);
    std::ofstream out(copy, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!isUtf8(line.c_str()))
            for (char &c : line)
                if (static_cast<unsigned char>(c) == 0xB1)
                    c = 0x7F;
        out << line << '\n';
    }
}

// Started by name: the program searches its own folder after the folders of PATH.
const char *const translatorProgram = "datatrans";

int translate(T_output_mode outputMode, const std::string &source, const C_translator_files &files,
              const C_string &options)
{
    const C_string working = currentFolder();
    enterFolder(installationFolderLocation());
    const int status =
        runProgramWait(translatorProgram,
                       {switchOf(outputMode), "-plus", source, files.program, options.c_str()});
    enterFolder(working);
    return status;
}

void readOptionFile(const C_string &path, T_translator_user user)
{
    std::ifstream in(path.c_str());
    std::istringstream none;
    readImportOptions(in ? static_cast<std::istream &>(in) : none, user);
}

// The settings switches that the run holds: text heights and dimensions scale with the worlds,
// and for the load no dimension goes to the root group.
class C_import_switches
{
public:
    explicit C_import_switches(T_translator_user user)
        : scaleTextHeights(settings().getScaleTextHeights()),
          scaleDimensions(settings().getScaleDimensions()),
          dimensionsToRoot(settings().getDimensionsToRoot())
    {
        settings().setScaleTextHeights(1);
        settings().setScaleDimensions(1);
        if (user == T_translator_user::load)
            settings().setDimensionsToRoot(0);
    }
    ~C_import_switches()
    {
        settings().setScaleTextHeights(scaleTextHeights);
        settings().setScaleDimensions(scaleDimensions);
        settings().setDimensionsToRoot(dimensionsToRoot);
    }
    C_import_switches(const C_import_switches &) = delete;
    C_import_switches &operator=(const C_import_switches &) = delete;

private:
    std::uint8_t scaleTextHeights;
    std::uint8_t scaleDimensions;
    int dimensionsToRoot;
};

// The argument the import program receives: {"arg_1", 1001}.
aql_value argumentGroup()
{
    aql_value name, number, arguments;
    name.set_string("arg_1");
    number.set_integer(1001);
    arguments.set_group();
    arguments.group().append(name);
    arguments.group().append(number);
    return arguments;
}

} // namespace

bool isTranslatorAvailable()
{
    return isOnSearchPath(translatorProgram);
}

void readImportOptions(std::istream &in, T_translator_user user)
{
    C_host_state &state = hostState();
    state.fontMap.clear();
    state.fontFactors.clear();
    state.othersFactor = 1.0;
    state.dimensionHeightFactor = 1.0;
    if (user == T_translator_user::load)
        state.splineOption = false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, first;
        words >> key;
        const std::string name = withoutPrefix(key, user);
        if (name == "Tolvix_Font") {
            std::string second;
            if (words >> first >> second && state.fontMap.size() < maxOptionEntries)
                state.fontMap.push_back({first, second});
        } else if (name == "Tolvix_fontfac") {
            double factor = 1.0;
            if (words >> first >> factor && state.fontFactors.size() < maxOptionEntries)
                state.fontFactors.push_back({first, factor});
        } else if (name == "Tolvix_fontfac_others") {
            readNumber(words, state.othersFactor);
        } else if (name == "Tolvix_dimheight_fac") {
            readNumber(words, state.dimensionHeightFactor);
        } else if (name == "SPLINE" && user == T_translator_user::load && words >> first) {
            state.splineOption = isNo(first);
        }
    }
}

// The DXF translator writes its import program as host calls, one a line: they run one by one,
// so the program is never held whole as a tree and a drawing of any size arrives. False at the
// first line that is no such call.
bool runStatementLines(const std::string &program, C_group &target)
{
    std::ifstream in(program, std::ios::binary);
    C_host_statements statements(target);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && !statements.run(line))
            return false;
    return true;
}

// The translator's program into the target: the DXF one line by line, the others in the aql
// runner, restricted as the program of an imported drawing. Answers the runner's return code,
// -2 for a program that cannot be read.
int runImportProgram(T_output_mode outputMode, const std::string &program, C_group &target)
{
    if (outputMode == T_output_mode::dwgTranslator || outputMode == T_output_mode::dxfTranslator)
        return runStatementLines(program, target) ? 0 : -2;
    C_host_run_options restricted;
    restricted.restricted = true;
    return runHostProgram(program.c_str(), argumentGroup(), target, restricted);
}

int runTranslatorImport(T_output_mode outputMode, const C_string &source, C_group &target,
                        T_translator_user user)
{
    if (outputMode == T_output_mode::dwgTranslator && isDwgFile(source.c_str()))
        return resultDwgUnavailable;
    const C_translator_files files;
    std::string translated = source.c_str();
    if (isDxfName(translated)) {
        writeCleanedCopy(translated, files.copy);
        translated = files.copy;
    }
    C_string options;
    findInFolders(" datatranslator", optionFileOf(outputMode, user), options);
    const int status = translate(outputMode, translated, files, options);
    if (status != 0 && status != dxfReadInPart && status != dxfBeyondBounds &&
        status != dxfElementsLeftOut)
        return user == T_translator_user::load ? messageCannotTranslate : messageTranslatorFailed;
    readOptionFile(options, user);
    const C_import_switches switches(user);
    const int code = runImportProgram(outputMode, files.program, target);
    if (code == -2 || code == -3)
        return messageCannotTranslate;
    tellDxfReadInPart(status, source);
    return 0;
}
