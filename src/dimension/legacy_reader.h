#pragma once

class C_database;
class C_display;
class C_layer_table;

// Reads a drawing file of the old binary format (versions 200 to 399) into the drawing: the
// 2048-byte header block, origin and scale, the layer names, then one element record after the
// other, each a 60-byte header and the element's data. Every record of a known kind becomes an
// element of the drawing; hatch boundaries and groups are rebuilt. Reading stops at the first
// record of an unknown kind (message 92 and a dump of its header on standard output), after
// 30000 records (message 477) and where the file ends; what was read so far stays.
//
// With apply set and the drawing empty, the file's sheet size, origin and scale become the
// settings' values, the display shows the drawing area and the elements are drawn as they are
// read. Answers 0, with nothing changed, when the file cannot be opened or its header, layer
// names or table are cut short or out of bounds; legacyFileReadInPart when the file ends inside
// an element record; else legacyFileRead (database/drawing_file.h).
int readLegacyFile(C_database &database, const char *path, C_display *display,
                   C_layer_table &layers, bool apply);
