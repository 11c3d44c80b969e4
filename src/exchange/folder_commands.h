#pragma once

class C_filecommands;

// The small file commands: deleting a drawing or another file, making, changing and removing the
// base folder, the backup folders of the automatic copies, the archive scripts and the file
// browser. They work on the names and folders of fileFolders() (settings/file_folders.h) and
// answer 0 or the result code of their failure.

// The drawing of drawingPath, or the file of auxFilePath, after the question; a drawing that was
// the quick-save target leaves the names.
int deleteFile();
int deleteAuxFile();
// The base folder made, entered, or removed when it is empty.
int makeBaseFolder();
int changeBaseFolder();
int removeBaseFolder();
// The archive scripts "tar_out", "tar_append" and "tar_in" of the medium (0 or 1) on the chosen
// folder.
int archiveOut(short medium);
int archiveAppend(short medium);
int restoreArchive(short medium);
// The questions whether saves write DXF or plot-file copies: "yes" switches them on and asks
// for their folder, "no" switches them off.
int switchDxfBackup();
int switchPlotBackup();
// The desktop's file browser on the working folder, in the PDM client's output mode only.
int startFileBrowser();
// Shows the working folder in the text-input dialog; the answer is not used. Answers 0.
int showWorkingFolder();

// The front-ends that first ask for the folder through the file commands' questions.
int askMakeFolder(C_filecommands &files);
int askArchive(C_filecommands &files, short medium, bool append);
