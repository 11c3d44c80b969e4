#pragma once

#include "foundation/streams.h"
#include "foundation/strings.h"
#include "settings/output_mode.h"

#include <functional>
#include <string>

// What the save commands need beside the drawing file itself: the writers of the other formats,
// the lock files of write-protected drawings and the window title of the saved drawing.

// The formats a save hands to a writer of its own: those of the output modes that write no
// drawing file, and the automatic copies of a native save.
enum class T_export
{
    dxf = static_cast<int>(T_output_mode::dxf),
    iges = static_cast<int>(T_output_mode::iges),
    titleBlock = static_cast<int>(T_output_mode::titleBlock),
    dwgTranslator = static_cast<int>(T_output_mode::dwgTranslator),
    dxfTranslator = static_cast<int>(T_output_mode::dxfTranslator),
    igesTranslator = static_cast<int>(T_output_mode::igesTranslator),
    tiff = static_cast<int>(T_output_mode::tiff),
    jpg = static_cast<int>(T_output_mode::jpg),
    pdf = static_cast<int>(T_output_mode::pdf),
    eps = static_cast<int>(T_output_mode::eps),
    dxfCopy = 100,
    dwgCopy = 101,
    // The plot file: the writer adds the extension of the plotter configuration.
    plotFile = 102,
};

// The format a save in the output mode hands to its writer.
constexpr T_export exportOf(T_output_mode mode)
{
    return static_cast<T_export>(mode);
}

// Writes the current drawing in the format to the target; answers a file command's result code.
using T_export_writer = std::function<int(const C_string &target)>;

// Installs the writer of a format; an empty writer takes it out again.
void setExportWriter(T_export format, T_export_writer writer);
// Takes every writer out again, as at the start of the process.
void clearExportWriters();
// Runs the writer of the format. A format without a writer writes nothing and answers
// messageExportUnavailable under the drawing's name (file-name code 1).
int runExport(T_export format, const C_string &target);

inline constexpr int messageExportUnavailable = 997;

// The message that says why a file was not written: a failed write (a full disk) 822; a write
// past the file-size limit 1664; no file beside the target (no permission, no folder) 1660; a
// target that cannot be replaced (a folder of the name) 1661; a rename over the target that
// failed 1725 with the system's text of error, the errno the replacement left
// (messageWithSystemReason).
int reasonNotWritten(T_save_result result, int error);
// The result of an output that was not written, naming its cause (reasonNotWritten) as a result
// that names the message alone (above 9000: the message 8000 below).
int outputNotWritten(T_save_result result, int error);

