#pragma once

// Makes the file commands' writePlotFile the writer of the plot-file copy of a save.
void registerPlotFileWriter();
