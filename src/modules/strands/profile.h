#pragma once

#include "foundation/geometry.h"
#include "foundation/strings.h"
#include "foundation/system_function.h"

#include <optional>
#include <string_view>

class C_geometric;
class C_group;
class C_system_function_registry;

// Profiles and strands. A strand is a run of bar or tube material drawn as a chain of straight
// pieces and bends; each piece is a group holding the closed outline of the material at its
// width. The material comes from two profile files of the profile library "alp": a
// straight-profile file (width and designation of straight pieces) and a bend-profile file
// (width, bend radius and designation of bends).
//
// A profile file is text. Lines "#!KEY=value" set the name of the file's record (NAME=), the
// strand group's name and tag (STRANG=, STRANG_ST=), the fill colour (COLOR=), the current pen
// (PEN=, 0..15) and the writing layer (LAYER=, 0..199); they are read when the file is loaded.
// Other lines beginning with '#' are comments. Data lines hold fields split at '|' (several in a
// row count as one): "kind|size|width|designation" for straight pieces, "kind|size|width|radius|
// designation" for bends, widths and radii in millimetres at full size. A bend's designation
// takes the bend angle in whole degrees at its "%d".

// The data of straight pieces or of bends, in drawing units at the scale of the last read.
struct C_profile_record
{
    double width = 10.0;
    C_string name;
    C_string designation;
    double radius = 0.0;  // bends only
};

// Which of the two profile files a line or a record belongs to.
enum class T_profile_file
{
    straight,
    bend
};

// One data line of a profile file, numbers as the file gives them.
struct C_profile_line
{
    int kind = 0;
    int size = 0;
    double width = 0.0;
    double radius = 0.0;
    C_string designation;
};

// The data line read from one line of text; none for a header line, a comment, a line with too
// few fields, or a line whose width (and a bend's radius) cannot make a piece: not above 0,
// beyond a kilometre or not a number, or a bend radius not above half the width, which would
// turn the inner side of the bend inside out.
std::optional<C_profile_line> readProfileLine(std::string_view line, T_profile_file file);

// Whether a data line of this size serves the requested size: size 0 always, a positive size
// when it is at least the requested one, a negative size only when it is the requested one.
bool profileSizeMatches(int lineSize, int requested);

// The first data line of the text of the requested kind whose size serves the requested size.
std::optional<C_profile_line> chooseProfileLine(std::string_view text, T_profile_file file,
                                                int kind, int size);

// A bend designation with the bend angle in whole degrees in the place of its first "%d"; and
// the designation with its first "%d - " left out, as the substitute-size note shows it. Any
// other '%' stays as it stands.
C_string bendDesignation(const C_string &format, int degrees);
C_string designationWithoutAngle(const C_string &format);

// The profile object, system function 95. It keeps the loaded profile data and the strand
// options, checks and refreshes the data before every build, snaps strand directions to its
// angle steps and builds the strand pieces (strand_geometry.cpp).
//
// Codes: 0 the centre line off, on or toggled ("0", "1", "2"); 1..99 the requested size and
// 100..199 the requested kind (both files read again at the next build); 200..299 loads the
// straight file, or with "straight|bend" both; 300..399 loads the bend file; 400..499 the
// number of angle steps per half turn; 600 and 602 switch the strand group and the filled
// areas ("0", "1"); 603 groups the selection as a
// strand. Answers 0, 1 for a failed load, 211 for a number of angle steps outside 1..3600.
class C_profile : public C_system_function
{
public:
    C_profile() { reset(); }
    // Back to the start values: no files, size 100, kind 50, 12 angle steps, the strand group
    // on, no centre line and no filled areas.
    void reset();

    int execute(int code, const char *text) override;
    // The codes 0 to 599 of execute.
    int setParameter(int code, const char *text);

    // Loads the straight / bend file found by name along "~lib/alp,!lib/alp,$lib/alp": its
    // header lines take effect and its data are read at the next check. 0, or 1 with message
    // 923 (not found: no file is loaded then) or 924 (not readable).
    int loadProfile(const char *name);
    int loadSecondProfile(const char *name);

    // Makes sure the straight / bend data are valid for the current drawing scale: 0, or -1
    // when they are not (message 1532 when no file is loaded, 419 when it cannot be read). A
    // preview check of data known invalid answers at once without a message; a real build
    // reads the file again.
    int checkStraight(int preview);
    int checkProfile(int preview);

    // The target with its direction from the base snapped to the angle steps about the
    // coordinate rotation, its distance from the base kept; unchanged while the coordinate
    // system is not rotated.
    C_point snapAngle(C_point base, C_point target) const;
    // The angle in whole angle steps, the nearest multiple of pi / angleSteps with halves
    // rounded away from zero, within -angleSteps..angleSteps.
    int roundSteps(double angle) const;
    // The angle snapped to whole steps for a click (1001, 1002) or a preview (0) while the
    // coordinate system is rotated; else unchanged.
    double roundAngleByCode(short inputCode, double angle) const;
    // After a bend built by an input (code not 0) in a rotated coordinate system, the rotation
    // follows the new running direction.
    void followDirection(short inputCode, double direction) const;
    // The empty group that collects the pieces of a strand when that option is on, with the
    // strand's name and tag; else null.
    C_group *newStrandGroup() const;

    // The builders of strand pieces. Each checks its profile first and builds nothing (null)
    // when it is invalid. A preview (flag set, or input code 0) gets no tags and no name, and an
    // invalid profile gives no message. The caller owns the piece.
    //
    // A straight piece from A to B.
    C_group *buildStraight(C_point a, C_point b, int preview);
    // A bend about the centre from the start angle over the sweep; out becomes the end of its
    // centre line.
    C_group *buildBendSegment(C_point centre, double start, double sweep, C_point &out,
                              int preview);
    // The bend at corner b of the leg from p, toward t, its turn in whole angle steps. p becomes
    // the bend's start, t its end, angle the running direction after it minus a quarter turn.
    C_group *buildBend(C_point &p, C_point b, C_point &t, int preview, double &angle);
    // The bend that leaves b tangent to a->b and turns toward t, in whole angle steps; t becomes
    // its end. buildTangentBend first moves t to where a line from t touches the bend circle.
    C_group *buildTangentBendAt(C_point a, C_point b, C_point &t, int preview, double &angle);
    C_group *buildTangentBend(C_point a, C_point b, C_point &t, int preview, double &angle);
    // The corner bend of a point chain, snapped by input code (0: preview); p and t as in
    // buildBend. A bend of no sweep is none: p and t become the corner.
    C_group *buildChain(C_point &p, C_point b, C_point &t, short inputCode);
    // The bend leaving b tangent to a->b toward t, its turn snapped by input code only (0:
    // preview); none for a turn of 0. buildArcBend first moves t to the tangent point.
    C_group *buildArcBend(C_point a, C_point b, C_point &t, short inputCode);
    C_group *buildArcBendAt(C_point a, C_point b, C_point &t, short inputCode);
    // The point one bend radius before b on a->b, or a when they lie no further apart.
    C_point shortenToRadius(C_point a, C_point b) const;
    // The filled area of a piece's outline when that option is on (copies of its lines and
    // arcs, the centre line left out); else, or for a piece without outline, null.
    C_geometric *makeFillArea(C_group *piece) const;

    // The header lines of a file's text read into the record of that file, as a load does.
    void readHeaderLines(std::string_view text, T_profile_file file);

    const C_profile_record &getStraightRecord() const { return straightRecord; }
    const C_profile_record &getBendRecord() const { return bendRecord; }
    int getStraightState() const { return straightSource.state; }
    int getBendState() const { return bendSource.state; }
    int getProfileSize() const { return profileSize; }
    int getProfileKind() const { return profileKind; }
    int getAngleSteps() const { return angleSteps; }
    short getCentreLineOn() const { return centreLineOn; }
    int getOptions() const { return options; }
    const C_string &getStrandName() const { return strandName; }
    const C_string &getStrandTag() const { return strandTag; }

private:
    // What one of the two files is: its path, state, the drawing scale of its last read and
    // its record.
    struct C_profile_source
    {
        C_string path;
        int state = 1;  // 1 to be read, 0 valid, -1 invalid
        double cachedScale = 0.0;
    };

    int load(const char *name, T_profile_file file);
    int check(T_profile_file file, int preview);
    void markForReading();
    void showSelectionStrandLengths();
    void groupSelectionAsStrand();

    short centreLineOn;
    C_profile_source straightSource;
    C_profile_source bendSource;
    int profileSize;
    int profileKind;
    int angleSteps;  // per half turn, 1..3600
    C_profile_record bendRecord;
    C_profile_record straightRecord;
    C_string strandName;
    C_string strandTag;
    int options;  // bit 0: pieces collected in a strand group; bit 1: filled areas
};

// The profile object of the running program.
C_profile &profile();

// Puts the filled area into the piece as its oldest member; nothing when either is null.
void insertFillArea(C_group *piece, C_geometric *area);

void registerProfile(C_system_function_registry &registry);
