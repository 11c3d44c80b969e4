#pragma once

#include "foundation/geometry.h"
#include "foundation/strings.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class C_geometric;
class C_instream;
class C_group;

// One part of a screw joint (a bolt, a washer, a nut) as its two files in "$lib/screw" describe
// it: "<name>.var" holds the sizes and, for each size, a record of numbers; "<name>.doit" holds a
// drawing macro with one section per view. The part reads the record of its nominal size into
// its variables, runs the macro's computations and makes its drawing statements into lines and
// arcs at drawing size. Elements so made wait in the drawn list until they are grouped; the
// groups of the joint wait in the placed list until the joint goes into the drawing. The part
// owns both until then.
//
// The numbers stay from one part to the next: a washer's macro sees the bolt's variables where
// its own record leaves them unset.
inline constexpr int screwVariableCount = 100;
inline constexpr int screwListCapacity = 50;

// What a part is in the joint: placed on the head side, on the nut side, or the bolt, whose file
// is read before the other parts (its record) and drawn after them (its length known).
enum T_screw_kind : short { headSide = 1, nutSide = 2, boltRecord = 3, boltDrawing = 4 };

class C_screw_part
{
public:
    C_screw_part();
    // Deletes what was drawn or placed and never went into the drawing.
    ~C_screw_part();
    C_screw_part(const C_screw_part &) = delete;
    C_screw_part &operator=(const C_screw_part &) = delete;

    // The macro files.

    // Reads the sizes of the first line (at most 49); mode 3 (a bolt) also the second line,
    // which must hold as many numbers (message 480 and -1 otherwise, the sizes kept). 1 when
    // read, -1 when the file is missing.
    short readSizeList(short mode);
    // Reads the record of the nominal size: its pitch (a pitch of 0 keeps the previous one), its
    // values and its variables V[1] ... 1 when read (no record of the size changes nothing), -1
    // when the file or a header line is missing, -2 when the matching record is cut short, -3
    // when another record is.
    short readVar();
    // Runs the section of the current view: its computation blocks and drawing statements up to
    // "ENDE". 0 when done (also when the file has no section for the view), -1 when the file is
    // missing, a computation fails or a line is neither a statement nor the end.
    short readDoit();
    // One computation "T NAME A OP [B [C [D]]]". 0 when done; -1 for a missing T or NAME, an
    // unknown name or operator, an operator's missing operands or an index out of range, -2
    // for a missing A, -3 for a missing OP.
    short compute(std::string_view statement);
    // The drawing statements "L a b c d pen type", "K a b c d e f pen type" (an arc through
    // three points) and "M a b c d e f pen type" (an arc about the centre (e, f)), with the
    // statement letter first. 0 when drawn; negative when a word is missing, an index is out of
    // range or the points give no element.
    short drawLine(std::string_view statement);
    short drawArc3(std::string_view statement);
    short drawArc(std::string_view statement);
    // V[|i|], negated for a negative i (a mirrored coordinate); -1 when |i| is 100 or more.
    short getValue(int i, double &out) const;
    // The catalogue label of the part's name: "Zylinderschraube ISO 4762" for
    // "schraubeISO4762...", the name itself when no label fits.
    C_string catalogueName() const;

    // The joint (screw_joint.cpp).

    // Whether the size list, read afresh, holds the size; the size list is shown when not, and
    // a part without its size file is named (message 1533).
    bool offersSize(double size);
    // Whether a size of the list, read afresh, fits a hole of the diameter as a bolt's must;
    // the size list is shown when none does, and a missing size file is named likewise.
    bool fitsHole(double holeDiameter);
    // Whether the bolt, at the size it takes for the hole (parameter 0), comes in the length;
    // its length list is shown when not.
    bool offersLength(double boltLength);
    // A washer or nut of the nominal size: its record and macro, then its group placed. -1 when
    // the size is not listed (the size list shown) or the macro fails.
    short drawSimplePart(short kind);
    // The bolt. Kind 3 takes the largest listed size that fits the hole and saves its record;
    // kind 4 chooses the length, asks the blind-hole depths, draws and places the bolt. -1 or
    // -2 on failure, as the steps report them.
    short drawBolt(short kind);
    // Groups the drawn elements under the part's label and places the group for the view.
    short makePartGroup(short kind, bool longLabel);
    // The first admissible saved length, or the requested one when admissible; -1 when none is.
    short chooseLength();
    // Asks the thread and hole depths of a blind hole; 0 at once for a through hole.
    short askBlindHoleDepths(double size, double length, double pitch);
    // The tapped hole of a blind-hole joint, from the hole symbol's files: its mouth on the
    // underside of the clamped parts, the lines the screwed-in bolt covers left out. 0 at once
    // for a through hole; -1 when the hole symbol lacks the bolt's size (its size list shown)
    // or its macro fails.
    short drawBlindHole();
    // The bolt group made fit the view: the parts shown in a top view, or the bolt's lines
    // inside the clamped parts removed in a side view.
    short finishBolt();
    // The confirmed joint rotated into place and added to the drawing.
    short insertJoint();
    // Deletes the drawn and placed elements (a joint that failed).
    void discardAll();
    // Forgets the placed groups, which now belong to the drawing.
    void releasePlaced();

    // "1 1" and the label after its first word: the parts-list text of a label.
    static C_string partsListText(const C_string &label);

    void setCatalogueName(const C_string &catalogue) { name = catalogue; }
    void setInsertion(const C_point &point, double rotation);
    double getNominalSize() const { return nominalSize; }
    void setNominalSize(double size) { nominalSize = size; }
    double getLength() const { return length; }
    void setLength(double value) { length = value; }
    double getThreadLength() const { return threadLength; }
    double getPitch() const { return pitch; }
    int getSizeCount() const { return sizeCount; }
    double getSize(int i) const { return sizes.at(i); }
    int getRecordValueCount() const { return recordValueCount; }
    double getRecordValue(int i) const { return recordValues.at(i); }
    const std::vector<C_geometric *> &drawnElements() const { return drawn; }
    const std::vector<C_group *> &placedParts() const { return placed; }

private:
    C_string filePath(const char *extension) const;
    // The part's file of the extension, open for reading; null when it cannot be opened.
    std::unique_ptr<C_instream> openFile(const char *extension) const;
    // One drawn element: made at drawing size, pen and line type from the statement's last two
    // words, appended to the drawn list.
    void addDrawn(C_geometric *element, int pen, int lineType);
    bool pointOf(int xIndex, int yIndex, C_point &out) const;
    bool namedValue(std::string_view name, double &out) const;
    short threadLengthRule(int target, int a, int b, int c);
    void saveBoltRecord();
    void restoreBoltRecord();
    // The size list read in mode 0; false after message 1533 when the part has no size file.
    bool readSizes();
    bool listsSize(double size) const;
    // The index of the largest listed size that fits the hole; -1 when none does.
    int sizeForHole(double holeDiameter) const;
    void showSizeList() const;
    void showLengthList(double value) const;
    bool confirmSize() const;
    void placeGroup(C_group *group, short kind);
    void addCentreLines(C_group *joint) const;
    // The catalogue label with the nominal size, and with the length too for the bolt.
    C_string partLabel(bool withLength) const;
    C_group *makeGroupOf(std::vector<C_geometric *> &elements, const C_string &label);
    // The elements in a group of the name, with no parts-list text.
    static C_group *groupOf(std::vector<C_geometric *> &elements, const C_string &label);
    short selectTopViewParts(C_group *bolt);
    void removeWithin(std::vector<C_geometric *> &elements, const C_box &area);

    double recordKey = 0.0;
    std::array<double, screwListCapacity> recordValues{};
    std::array<double, screwVariableCount> variables{};
    int recordValueCount = 0;
    int variableCount = 0;
    double nominalSize = 0.0;
    double length = 0.0;
    double threadLength = 0.0;
    double pitch = 0.0;
    std::array<double, screwListCapacity> savedLengths{};
    std::array<double, screwListCapacity> savedVariables{};
    int savedLengthCount = 0;
    int savedVariableCount = 0;
    std::array<double, screwListCapacity> sizes{};
    std::array<double, screwListCapacity> secondList{};
    int sizeCount = 0;
    C_string name;
    std::vector<C_geometric *> drawn;
    std::vector<C_group *> placed;
    C_point insertion;
    double rotation = 0.0;
    C_string boltLabel;
};
