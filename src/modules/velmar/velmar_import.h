#pragma once

#include "foundation/geometry.h"
#include "foundation/strings.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class C_geometric;
template <class T> class C_tlist;
using C_element_list = C_tlist<C_geometric>;
class C_group;
class C_velmar_import;

// Symbols from the outside CAD system VELMAR arrive as its text exchange file: keyword lines
// ("@LINE", "@CIRC", ...) with nine numbers in fixed columns, each followed by its data lines,
// up to "@ENDE". The import reads the file into records sorted into groups by their group
// number; the records draw themselves as a rubber band at the cursor and, placed, become
// drawing elements in groups, named and tagged from the file's attribute records.

// The tag through which the link commands find a placed symbol: "XXXX" and the symbol's
// identifier.
inline constexpr const char *velmarTagName = "VELMAR_TAG";
inline constexpr const char *velmarTagPrefix = "XXXX";

// The lines of the exchange file, counted from 1 as they are read.
class C_velmar_lines
{
public:
    explicit C_velmar_lines(std::istream &in) : in(in) {}
    // The next line without its line end; false at the end of the file.
    bool next(std::string &line);
    int count() const { return lineCount; }

private:
    std::istream &in;
    int lineCount = 0;
};

// The nine numbers of a keyword line. A field whose columns hold no number keeps the value of the
// previous keyword line; these are the values before the first.
struct C_velmar_header
{
    int16_t valueA = 0;
    int16_t style = 3;          // line-style code, its low 8 bits count
    int16_t valueC = 0;
    int16_t colour = 1;         // colour of the built elements, its low 8 bits count
    int16_t valueE = 1;
    int16_t valueF = 0;
    int32_t groupNumber = 0;    // the group the record belongs to
    int32_t entityNumber = 0;   // the record's number, named by hatch boundaries
    int16_t valueI = 0;

    // Fills the fields from their columns (6-11, 12-14, 15, 16-19, 20-23, 24-25, 26-35, 36-45,
    // 46); columns past the end of the line count as blank.
    void parseColumns(const std::string &line);
};

// Where records are put: the point multiplied by the placement factor (1 over the drawing scale),
// then transformed by the matrix, or without one moved by the placement point.
struct C_velmar_placement
{
    C_point at;
    const C_matrix *matrix = nullptr;
    double factor = 1.0;

    C_point place(const C_point &p) const;
};

// One record of the file: the numbers of its keyword line and its data.
class VM_Entitie
{
public:
    explicit VM_Entitie(const C_velmar_header &header) : header(header) {}
    virtual ~VM_Entitie() = default;

    // Draws the record as part of the rubber band; most records draw nothing.
    virtual void drawEcho(const C_velmar_placement &placement);
    // A new element of the record, in the current attributes it sets; null for records that build
    // none (a damaged record builds none either).
    virtual C_geometric *makeGeom(const C_velmar_placement &placement);
    // Creates the record's elements in the target group.
    virtual void out(const C_velmar_placement &placement, C_group *target,
                     C_velmar_import &import);
    // Reads the record's data lines.
    virtual void readData(C_velmar_lines &lines);

    const C_velmar_header header;

protected:
    // Sets the settings' current colour, line type and pen from the record.
    void applyAttributes() const;
    // A data line of two numbers (a point or a pair); false, with the values left, when it does
    // not hold two finite numbers or the file has ended.
    bool readPair(C_velmar_lines &lines, double &first, double &second);
    bool readPoint(C_velmar_lines &lines, C_point &p) { return readPair(lines, p.x, p.y); }
    bool readValue(C_velmar_lines &lines, double &value);

    // Cleared when a data line did not hold its numbers; the record then builds nothing.
    bool whole = true;
};

// A record that becomes one element: built, linked into the target group and drawn.
class VM_Element : public VM_Entitie
{
public:
    using VM_Entitie::VM_Entitie;
    void out(const C_velmar_placement &placement, C_group *target,
             C_velmar_import &import) override;
};

class VM_Line : public VM_Element
{
public:
    using VM_Element::VM_Element;
    void drawEcho(const C_velmar_placement &placement) override;
    C_geometric *makeGeom(const C_velmar_placement &placement) override;
    void readData(C_velmar_lines &lines) override;

    C_point start, end;
};

// An arc from the start to the end point counter-clockwise; a negative radius exchanges the two
// points once, when the arc is first drawn or built.
class VM_Arc : public VM_Element
{
public:
    using VM_Element::VM_Element;
    void drawEcho(const C_velmar_placement &placement) override;
    C_geometric *makeGeom(const C_velmar_placement &placement) override;
    void readData(C_velmar_lines &lines) override;
    void normalise();

    C_point start, end, centre;
    double radius = 0.0;
};

class VM_Circle : public VM_Element
{
public:
    using VM_Element::VM_Element;
    void drawEcho(const C_velmar_placement &placement) override;
    C_geometric *makeGeom(const C_velmar_placement &placement) override;
    void readData(C_velmar_lines &lines) override;

    C_point centre;
    double radius = 0.0;
};

// A full ellipse, its rotation in radians.
class VM_Ellipse : public VM_Entitie
{
public:
    using VM_Entitie::VM_Entitie;
    C_geometric *makeGeom(const C_velmar_placement &placement) override;
    void out(const C_velmar_placement &placement, C_group *target,
             C_velmar_import &import) override;
    void readData(C_velmar_lines &lines) override;

    C_point centre;
    double a = 0.0, b = 0.0, rotation = 0.0;
};

// An elliptic arc, its rotation in degrees.
class VM_EllipticArc : public VM_Element
{
public:
    using VM_Element::VM_Element;
    C_geometric *makeGeom(const C_velmar_placement &placement) override;
    void readData(C_velmar_lines &lines) override;

    C_point start, end, centre;
    double a = 0.0, b = 0.0, rotation = 0.0;
};

// Points and reference points are read and build nothing.
class VM_Point : public VM_Entitie
{
public:
    using VM_Entitie::VM_Entitie;
    C_geometric *makeGeom(const C_velmar_placement &placement) override;
    void readData(C_velmar_lines &lines) override;

    C_point point;
};

class VM_RefPoint : public VM_Entitie
{
public:
    using VM_Entitie::VM_Entitie;
    C_geometric *makeGeom(const C_velmar_placement &placement) override;
    void readData(C_velmar_lines &lines) override;

    C_point point;
    double value = 0.0;
};

class VM_Text : public VM_Element
{
public:
    using VM_Element::VM_Element;
    C_geometric *makeGeom(const C_velmar_placement &placement) override;
    void readData(C_velmar_lines &lines) override;

    C_point position;
    double angle = 0.0, height = 0.0;
    std::string text;
};

// A hatch over the records the indices name by their entity numbers; the angle in radians.
class VM_Hatch : public VM_Entitie
{
public:
    using VM_Entitie::VM_Entitie;
    C_geometric *makeGeom(const C_velmar_placement &placement) override;
    void out(const C_velmar_placement &placement, C_group *target,
             C_velmar_import &import) override;
    void readData(C_velmar_lines &lines) override;

    double angle = 0.0, distance = 0.0;
    std::vector<int> indices;

protected:
    // Reads the pair that is not used and the pair of angle (degrees) and line distance.
    void readHatchLines(C_velmar_lines &lines);
    // Appends count indices of ceil(count / 4) index lines, at most up to limit indices in all;
    // answers how many it appended.
    int readIndexLines(C_velmar_lines &lines, int count, size_t limit);
};

// A hatch whose indices come contour by contour; kept as one list.
class VM_HatchWithIslands : public VM_Hatch
{
public:
    using VM_Hatch::VM_Hatch;
    C_geometric *makeGeom(const C_velmar_placement &placement) override;
    void readData(C_velmar_lines &lines) override;

    std::vector<int> contourCounts;
};

class VM_Attribute : public VM_Entitie
{
public:
    using VM_Entitie::VM_Entitie;
    C_geometric *makeGeom(const C_velmar_placement &placement) override;
    void readData(C_velmar_lines &lines) override;

    std::string text;
};

// Names the group it belongs to (or the outer group of a single symbol).
class VM_AttrName : public VM_Attribute
{
public:
    using VM_Attribute::VM_Attribute;
    void out(const C_velmar_placement &placement, C_group *target,
             C_velmar_import &import) override;
};

// Gives the group its identifier: tags "ST" and VELMAR_TAG.
class VM_AttrTag : public VM_Attribute
{
public:
    using VM_Attribute::VM_Attribute;
    void out(const C_velmar_placement &placement, C_group *target,
             C_velmar_import &import) override;
};

class VM_AttrSkipped : public VM_Attribute
{
public:
    using VM_Attribute::VM_Attribute;
};

// The records of one group number, in file order.
class VM_Group
{
public:
    explicit VM_Group(int32_t groupNumber) : groupNumber(groupNumber) {}

    void drawEcho(const C_velmar_placement &placement);
    // A new group below the parent (added to the drawing when the parent is its hot group)
    // holding the records' elements; deleted again when it stays empty.
    void out(const C_velmar_placement &placement, C_group *parent, C_velmar_import &import);

    const int32_t groupNumber;
    std::vector<std::unique_ptr<VM_Entitie>> records;
};

class C_velmar_import
{
public:
    // Opens and reads the exchange file; when it cannot be opened, shows the path and message
    // 1014 and stays not loaded.
    static std::unique_ptr<C_velmar_import> read(const char *path);
    // Reads the file's lines to "@ENDE" or the end of the file; answers 0.
    int parse(std::istream &in);

    bool isLoaded() const { return loaded; }
    const std::vector<std::unique_ptr<VM_Group>> &getGroups() const { return groups; }
    int getOuterGroupNumber() const { return outerGroupNumber; }
    int getAttrNameCount() const { return attrNameCount; }
    int getAttrTagCount() const { return attrTagCount; }
    C_group *getOuterGroup() const { return outerGroup; }
    bool isSingleEntity() const { return singleEntity; }

    // The rubber band: every record at the placement point, or transformed by the matrix.
    void placeRecords(const C_point &at, const C_matrix *matrix);
    // Creates the elements in the drawing, with the current attributes kept.
    void insert(const C_point &at, const C_matrix *matrix);

    // Appends to the list the elements of every record of the file numbered index, in group and
    // file order.
    void buildRecordsNamed(int index, const C_velmar_placement &placement, C_element_list &out);

private:
    VM_Group &findGroup(int32_t groupNumber);
    // The record of the keyword, null for a keyword that is no record.
    std::unique_ptr<VM_Entitie> makeRecord(const std::string &keyword,
                                           const C_velmar_header &header);
    C_velmar_placement placementAt(const C_point &at, const C_matrix *matrix) const;

    std::vector<std::unique_ptr<VM_Group>> groups;
    std::unordered_map<int32_t, VM_Group *> groupIndex;
    int outerGroupNumber = 0;
    int attrNameCount = 0;
    int attrTagCount = 0;
    C_group *outerGroup = nullptr;
    bool singleEntity = false;
    bool loaded = false;
};

// The line type and pen of a line-style code (its low 8 bits): the thin and thick pens are the
// settings' VELMAR pens. A code outside the table gives line type 0 and the thick pen, after
// message 1013 naming the record and the code.
void velmarLineStyle(int style, int &lineType, int &pen, int entityNumber);

// Shows an error code of the link or the import: -11 to -1 as messages 1025 to 1015 (-9 shows
// nothing); any other code as the line "Velmar Fehler Nr. <code>" on standard output and
// message 1026.
void velmarShowError(int code);
