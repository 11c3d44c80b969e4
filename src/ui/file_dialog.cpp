/*
 * Asks the user for a file or a folder with Qt's dialogs and turns the choice into a selector
 * answer. A folder selection takes its own path, where mode and file kind play no part; a file
 * selection gets its name filter and default extension from the kind. Paths are converted from
 * code page 1252 on the way in and back to it on the way out, and a cancelled dialog leaves the
 * answer as it was constructed.
 */
#include "ui/file_dialog.h"

#include "surfaces/qt_strings.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

QString nameFilter(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("Zeichnungen (*.kvd *.sym);;Alle Dateien (*)");
    case 1:
        return QStringLiteral("Symbole (*.sym *.kvd);;Alle Dateien (*)");
    case 2:
        return QStringLiteral("DXF (*.dxf);;Alle Dateien (*)");
    case 5:
        return QStringLiteral("IGES (*.igs);;Alle Dateien (*)");
    case 6:
        return QStringLiteral("DWG (*.dwg);;Alle Dateien (*)");
    case 7:
        return QStringLiteral("Tabellen (*.xls *.xlsx *.ods *.csv *.txt);;Alle Dateien (*)");
    case 8:
        return QStringLiteral("Dokumente (*.doc *.docx *.odt *.rtf *.txt);;Alle Dateien (*)");
    case 9:
        return QStringLiteral("TIFF (*.tif);;Alle Dateien (*)");
    case 11:
        return QStringLiteral("JPG (*.jpg);;Alle Dateien (*)");
    case 12:
        return QStringLiteral("PDF (*.pdf);;Alle Dateien (*)");
    case 14:
        return QStringLiteral("EPS (*.eps);;Alle Dateien (*)");
    default:
        return QStringLiteral("Alle Dateien (*)");
    }
}

// The extension a name typed without one gets, so that "plan" finds and writes plan.kvd.
QString defaultSuffix(int kind)
{
    // Kinds 7 and 8, whose filters list several document formats, have no case here, so a name
    // typed without an extension stays as typed; the same holds for every kind that nameFilter
    // does not know.
    switch (kind) {
    case 0:
        return QStringLiteral("kvd");
    case 1:
        return QStringLiteral("sym");
    case 2:
        return QStringLiteral("dxf");
    case 5:
        return QStringLiteral("igs");
    case 6:
        return QStringLiteral("dwg");
    case 9:
        return QStringLiteral("tif");
    case 11:
        return QStringLiteral("jpg");
    case 12:
        return QStringLiteral("pdf");
    case 14:
        return QStringLiteral("eps");
    default:
        return QString();
    }
}

// A folder chosen in the dialog, or empty. A new folder is named like a file to be written:
// the dialog shows the folders and takes a name that does not exist yet.
QString chosenFolder(QWidget *parent, const QString &start, T_selection selection)
{
    if (selection == T_selection::folder)
        return QFileDialog::getExistingDirectory(parent, QString(), start);
    QFileDialog dialog(parent, QStringLiteral("Ordner anlegen"), start);
    // Save mode together with AnyFile lets the dialog accept a name that does not exist yet, which
    // getExistingDirectory would not. Only the path is returned; no folder is created here.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Neuer Ordner:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Anlegen"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

C_selector_answer C_dialog_file_selector::select(int mode, const C_string &startFolder, int kind,
                                                 T_selection selection)
{
    const QString start = fromCp1252(startFolder.c_str());
    C_selector_answer answer;
    if (selection != T_selection::file) {
        const QString folder = chosenFolder(parent, start, selection);
        if (!folder.isEmpty()) {
            answer.exitCode = 1;
            answer.folder = toCp1252(folder);
        }
        return answer;
    }
    QFileDialog dialog(parent, QString(), start, nameFilter(kind));
    // Mode 0 must accept a name that is not yet on disk; any other mode insists on an existing
    // file.
    dialog.setAcceptMode(mode == 0 ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == 0 ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix(kind));
    // The file commands ask before they replace a file, with their own question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    const QString file = dialog.selectedFiles().first();
    answer.exitCode = 1;
    // The folder goes without the file name while the file keeps its whole path: "plan" typed in
    // /work for kind 0 gives the folder /work and the file /work/plan.kvd.
    answer.folder = toCp1252(QFileInfo(file).absolutePath());
    answer.file = toCp1252(file);
    return answer;
}
