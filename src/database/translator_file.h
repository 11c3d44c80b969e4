#pragma once

#include "devices/plot_colours.h"
#include "foundation/geometry_records.h"
#include "foundation/strings.h"

#include <functional>
#include <utility>
#include <vector>

// The translator file: a neutral text file written for the external data translators, never read
// back. It holds a fixed header, one block per used layer and one record per element, group and
// filled area. A record opens with a line "@kind number" and goes on with value lines that begin
// with '#'. Every line ends with LF alone.
//
// The writer state lives for the whole process; the file commands reset it and set the options
// and the colour tables before the database writes the file.

class C_group;
class C_outstream;
class C_layer_table;
class C_plane;

struct C_translator_state
{
    int recordCounter = 1;  // number of the next record
    int userNumber = 0;     // number of the contour group being written, else 0
    int planeCounter = 0;   // filled areas written so far
    C_string planeId;       // id of the filled area being written
    bool contourOption = false;   // groups become contour groups, filled areas are written
    bool groupOption = false;     // group records are written
    bool auxiliaryOption = false; // auxiliary elements are written too
    // The screen and fill colour tables of the user interface; an index outside a table has the
    // components 0 0 0.
    std::vector<C_rgb> screenColours;
    std::vector<C_rgb> fillColours;
    // The font map of the option file: pairs of (external font name, own font name), at most
    // 256 of them.
    std::vector<std::pair<C_string, C_string>> fontMap;
};

C_translator_state &translatorState();
// The external font name that the first pair of the font map with the own font name gives;
// the empty text when no pair names it.
const char *translatorFontName(const C_string &ownFont);
// Record counter 1, plane counter and user number 0, empty plane id, options off, no colours.
void resetTranslatorState();

// The fixed header, from the settings' drawing area and drawing origin.
void writeTranslatorHeader(C_outstream &out);
// The same with another extent in place of the drawing area: the box of what the file holds.
void writeTranslatorHeader(C_outstream &out, const C_box &area);

// One empty line, then the block of every layer 0..254 marked as used, in increasing order; each
// block sets the record counter to its layer number + 1 and clears the used mark.
void writeTranslatorLayers(C_outstream &out, C_layer_table &table);

// The lines every element record begins with: kind word and record number (within a contour
// group "user.record"), layer name, layer number, visibility and colour. The colour number is
// the pen, and 1 for a dimension.
void writeTranslatorRecordHead(C_outstream &out, int typeCode, int layer, int pen);
// The name a record gives the layer: its name in the settings' layer table, "layerN" when it has
// none.
const char *translatorLayerName(int layer);
// The colour line of a record: the pen and the components of its screen colour, blue before
// green.
void writeTranslatorColourLine(C_outstream &out, int pen);

// A contour group: opens its "@user" record on the layer of its oldest member and makes it the
// current user; the members' records follow. endTranslatorUser closes it.
void beginTranslatorUser(C_outstream &out, int layer);
void endTranslatorUser();

// A plain group takes the next record number before its members are written...
int takeTranslatorRecordNumber();
// ...and after them, with the group option on, writes its "@group" record listing the record
// numbers of the members written. Without the option nothing is written.
void writeTranslatorGroup(C_outstream &out, int groupNumber, int layer,
                          const std::vector<int> &memberIds);
// The lines of such a record alone, whatever the group option: "@group", the layer lines and
// the member numbers. A spline writes its polyline as a group of line records this way.
void writeTranslatorGroupLines(C_outstream &out, int groupNumber, int layer,
                               const std::vector<int> &memberIds);
// An element written as several records: an empty line, the records that writeMembers writes,
// then the lines of the group record that lists them, whatever the group option.
void writeTranslatorRecordGroup(C_outstream &out, int layer,
                                const std::function<void()> &writeMembers);

// The records of a filled area (hatch, plane part, contour part and its curve pieces); nothing
// without the contour option.
void writeTranslatorPlane(C_outstream &out, C_plane &plane);

// What the record of a hatch is written from: its first family, whether it is a colour area,
// the generated segments of every family with their count, and the group of its boundary.
struct C_translator_hatch
{
    C_hatch_params family;
    bool colourArea = false;
    int segmentCount = 0;
    const std::vector<std::vector<C_line_geometry>> *lines = nullptr;
    C_group *boundary = nullptr;
};

// The hatch as a filled area: its plane record, its hatch part with the colour, line type, pen
// width and the end points of every segment, its plane part with the spacing and angle, and its
// contour part with the boundary's curve pieces.
void writeTranslatorHatch(C_outstream &out, const C_translator_hatch &hatch);
