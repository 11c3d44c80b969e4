#pragma once

#include "foundation/streams.h"
#include "settings/output_mode.h"

#include <memory>
#include <string>
#include <vector>

// Saving and loading a whole drawing file of the current drawing. The element store writes and
// reads the element part itself (C_database::store and C_database::retrieve, with the reference
// records of the attached elements); the roads here put the header, the layer table and the
// store together, and show the messages.
//
// Every save writes a new file beside the target and renames it over the target only when every
// write succeeded, so a failed save leaves the previous file as it was.

class C_database;
class C_display;
class C_geometric;
class C_drawing_header;
class C_group;
class C_layer_table;
class C_matrix;
class C_point;
class C_save_ids;

// Messages of the roads.
inline constexpr int messageCannotRead = 1093;      // cannot be opened, not a drawing, damaged
inline constexpr int messageLayersDamaged = 93;
inline constexpr int messageCannotWrite = 1094;     // cannot be created, or a writer refused
inline constexpr int messageWriteFailed = 822;      // a write failed; nothing was saved
inline constexpr int messageBeyondSizeLimit = 1664; // the file would pass the file-size limit
inline constexpr int messageNotRenamed = 1725;      // the rename over the file failed; the reason
inline constexpr int messageElementsDropped = 1491; // invalid elements left out by a read
inline constexpr int messageInvalidNotSaved = 1493; // invalid elements left out by a save
inline constexpr int messageBudgetSpent = 1502;     // references read more than an open may

// The reader of drawing files of the old binary format (versions 200 to 399), with the element
// classes on a floor above this one: the program sets it at its start. loadDrawing and
// C_group::loadDrawingFile read such files through it, and refuse them while none is set. The
// reader answers 0 when the file cannot be read, legacyFileRead when it was read whole and
// legacyFileReadInPart when it ends inside an element record: what came before stays read, and
// loadDrawing says that the file is damaged, as it does for a cut file of the current format.
inline constexpr int legacyFileRead = 1;
inline constexpr int legacyFileReadInPart = 2;
using T_legacy_file_reader = int (*)(C_database &database, const char *path, C_display *display,
                                     C_layer_table &layers, bool apply);
void setLegacyFileReader(T_legacy_file_reader reader);

// Saves the current drawing to path in the output mode (set for the duration and restored):
// output modes 5 and 9 to 11 write the element store only, the others the header, the layer
// table and the store. keepCreationDate keeps the creation date the header holds; dateBlock
// asks for the date block of the header. Answers 0, or the number of the message shown. Invalid
// elements, which no save writes, are counted in message 1493 after a save.
int saveDrawing(const char *path, T_output_mode outputMode, short keepCreationDate,
                short dateBlock);
// Message 1493 with the count of the invalid elements that the writes since clearSkippedMembers
// left out, when they left out any.
void showInvalidMembersLeftOut();
// The same write without a message, for callers that report the failure themselves.
T_save_result writeDrawingFile(const char *path, T_output_mode outputMode, short keepCreationDate,
                               short dateBlock);

// Writes a whole copy of the current drawing in the native mode: the drawing is named headerName
// and every layer is editable for the duration of the write, so that elements of inactive layers
// are kept too; the name, the layer states and the change flag of the save stay as they were.
// Answers 0, or the number of the message shown.
int saveWholeCopy(const char *path, const char *headerName);
T_save_result writeWholeCopy(const char *path, const char *headerName);

// Writes the group as a drawing file of its own in the native mode: a copy of the current
// drawing's header with the name, the part number "NONE_NR", the sheet format and scale of the
// settings and the origin given, then the layer table, the attached elements of the group's
// members and the group's record. The current drawing, its header included, stays as it was.
T_save_result writeGroupDrawing(const char *path, C_group &group, const char *name,
                                const C_point &origin);
// The export of a group: as writeGroupDrawing, in the output mode (the native mode, or the mode
// of the drawing file a converter reads), the header's dates stamped and the group its preview.
// Overwriting an existing file keeps the creation date of the file replaced when it has one.
T_save_result writeGroupExport(const char *path, C_group &group, const char *name,
                               const C_point &origin, T_output_mode outputMode, bool overwriting);

// Writes the autosave file as a whole copy named "Autosave", only when the drawing changed since
// the last save or autosave. Answers 0, or the number of the message shown.
int autosaveDrawing(const char *path);

// The drawing's elements as a native save writes them after its header and layer table: those of
// every layer, the attached elements' records first. The change flags stay as they were. Invalid
// elements, which no save writes, are left out. The stream is flushed. With a kept numbering
// (see readDrawingState) the elements keep their ids from one writing to the next, so that
// taking an element out or putting one in changes no record but its neighbours'.
// Where the members' records lie in the bytes writeDrawingState wrote (the layout, when one is
// given): after the reference records, the record of each member of the root group ends where
// its entry says (the record of a member not written is empty).
struct C_state_layout
{
    struct C_member
    {
        C_geometric *element;
        size_t end;
        // The member, or an element below it, has an attached element, whose record is among
        // the reference records.
        bool holdsAttached;
    };
    size_t membersStart = 0;
    std::vector<C_member> members;
};
void writeDrawingState(C_database &database, C_outstream &out, C_save_ids *keptIds = nullptr,
                       C_state_layout *layout = nullptr);
// The records of the root group's members given, one after another, as writeDrawingState writes
// them; the entry of each is appended to the layout, its end counted from the stream's start.
void writeStateMembers(C_database &database, const std::vector<C_geometric *> &members,
                       C_outstream &out, C_save_ids &keptIds, C_state_layout &layout);
// Reads elements written by writeDrawingState into the database's root group, where they become
// the newest members. False when the bytes end inside a record. Each element read keeps its id
// in the numbering when it is not null, so that writing them again writes the same bytes.
bool readDrawingState(C_database &database, C_instream &in, C_save_ids *keptIds = nullptr);
// Reads member records as writeStateMembers wrote them, without the reference records before
// them, into the group (which may lie outside the drawing), where they become its newest members
// in their order; each keeps its id in the numbering. A dimension stays where its record stands.
// False when the bytes end inside a record.
bool readStateMembers(C_database &database, const std::string &records, C_group &group,
                      C_save_ids &keptIds);

// Whether the file begins as a drawing file does (it may still be damaged further on); false for
// any other file and for one that cannot be read.
bool looksLikeDrawingFile(const char *path);

// An opened drawing brings its origin, scale and sheet format into the settings.
void applyHeaderToSettings(const C_drawing_header &header);

// Opens the drawing file into the current store (normally empty): the header goes into the
// store's header, and the file's origin, scale and sheet format into the settings; then the
// layer table and the elements, drawn on the display when one is given. A damaged or truncated
// file keeps what was read before the damage. Answers 0, or the number of the message shown
// in the long box after the file's path. A file read whole whose invalid elements were left out
// answers 0 too, after message 1491 with their count.
int loadDrawing(const char *path, C_display *display);

// How a drawing read into another drawing ended.
enum class T_nested_load
{
    loaded,
    unreadable, // missing, not a plain file, not a drawing, damaged or empty
    circular,   // being read already, or nested too deep
    overBudget, // the read around it has read as much through references as it may
};

// A drawing file read as a new group while another drawing is read (a drawing placed into
// another one): scaled by the factor, its zero point at (0, 0), its layer records into the
// settings' layer table. The version of the file read around it is kept for the rest of that
// file. Only a plain file is read: a name from a damaged drawing may name a device or a pipe,
// which would block the read. A file that is being read already (the opened drawing included)
// is not read again, nor one nested more than 16 deep, so a drawing that holds itself, directly
// or through others, ends. Nor is any file read once the budget of the read around it is spent.
// The group is null unless the result is loaded.
std::unique_ptr<C_group> loadNestedDrawing(const char *path, double scale, T_nested_load &result);

// What one read of a drawing may read through its references, whatever their nesting: a drawing
// that places another one several times, which places others again, multiplies the work with
// each level. No real drawing comes near it.
struct C_nested_budget
{
    int drawings = 5000;          // drawing files read
    long long elements = 2000000; // elements those files brought
};
// The budget of every read; tests lower it.
C_nested_budget &nestedBudget();

// One read of a drawing together with the drawings its references read. Scopes nest, and the
// outermost one keeps the count, so every drawing read below one open counts against one budget.
// When the outermost one ends, it shows one message for each way references stayed without a
// drawing, with their count. A trial read, which only checks the file, reads no referenced
// drawing and shows nothing.
class C_nested_reading_scope
{
public:
    enum class T_kind
    {
        reading,
        trial,
    };
    explicit C_nested_reading_scope(T_kind kind = T_kind::reading);
    ~C_nested_reading_scope();
    C_nested_reading_scope(const C_nested_reading_scope &) = delete;
    C_nested_reading_scope &operator=(const C_nested_reading_scope &) = delete;

private:
    bool outermost;
};

// A reference whose file cannot be read, or is being read already: counted into the messages of
// the read going on, or shown at once when no read is going on.
void noteReferenceWithoutDrawing(T_nested_load result, const char *path);

// How many references the last read, trial reads aside, left without a drawing because its
// budget was spent.
int referencesBeyondLastBudget();

// A symbol drawing read as a new group, its file found in the working folder, then the user's,
// the administrator's and the installation's folder: the file's zero point becomes the group's
// origin and every member takes the drawing's scale. Its layer records go into the settings'
// layer table. Null when the file is missing or unreadable, or older than the titled form.
std::unique_ptr<C_group> loadSymbol(const char *name);
// The same with the file's layer records read into the table given, so that a drawing placed as
// part of another leaves the drawing's own layer names and states as they are.
std::unique_ptr<C_group> loadSymbol(const char *name, C_layer_table &layers);
// Places a group read from a file by the matrix, on every layer whatever its state: its texts
// take the scale as their size factor and every element scale is divided by the ratio.
void placeOnAllLayers(C_group &group, const C_matrix &m, double scale, double ratio);

// Message 1491 with the count of the elements that the database's last read left out as
// invalid, when it left out any.
void showDroppedElements(const C_database &database);
