#pragma once

#include "database/group.h"
#include "database/type_codes.h"
#include "elements/point_element.h"
#include "foundation/strings.h"

#include <memory>

class C_address_map;
class C_instream;
class C_outstream;

// A drawing reference: another drawing file placed into this one as one unit. The referenced
// drawing is read from its file into a group the reference owns, turned by the angle about its
// zero point and moved to the insertion point. Only the reference itself is stored; the drawing
// is read again from its file whenever the reference is read. For picking, boxes and dimensions
// the reference is its insertion point. The second name is the path of a linked document.
//
// Two kinds exist with the same data and behaviour, told apart by their type codes only.
class C_drawing_ref : public C_point_element
{
public:
    static constexpr int typeCode = typeDrawingRef;

    // The element reader's start: at the origin, no names, no drawing, symbol factor 1.
    C_drawing_ref();
    // The drawing, when given, is copied; the given one stays the caller's.
    C_drawing_ref(const C_point &insertion, double angle, const C_string &fileName,
                  C_group *drawing, const C_string &secondName, double symbolFactor);
    C_drawing_ref(const C_drawing_ref &other);
    C_drawing_ref(C_drawing_ref &source, C_address_map &map);
    ~C_drawing_ref() override;

    double getAngle() const { return angle; }
    const C_string &getFileName() const { return fileName; }
    const C_string &getSecondName() const { return secondName; }
    void setSecondName(const C_string &name)
    {
        noteChange();
        secondName = name;
    }
    double getSymbolFactor() const { return symbolFactor; }
    // Null when no drawing could be read.
    C_group *getDrawing() const { return drawing.get(); }

    // Reads the file anew, scaled by the symbol factor, and places it at the insertion point and
    // angle. A file that cannot be read, or that is being read already (a drawing that refers to
    // itself, directly or through others), leaves the reference without a drawing and says so.
    void loadDrawing();

    // Nothing in output modes 2, 3, 5, 6 and 9 to 11; else the record: insertion point, angle,
    // file name, symbol factor, second name.
    void store(C_outstream &out) override;
    // A record cut short is damage. A drawing whose file cannot be read is no damage: the
    // reference stays, without a drawing.
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    // An insertion point, angle or symbol factor that is no finite number.
    bool isInvalid() override;
    // The same insertion point, angle, symbol factor, names and line type; the colour, pen and
    // layer do not count.
    bool isaCopyOf(C_geometric *other) override;
    // The referenced drawing, each element in its own pen; nothing without a drawing.
    void draw(C_display *display, T_drawmode mode) override;
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    // What is drawn: the referenced drawing with the insertion point, so that a redraw of part
    // of the view does not leave out a drawing whose insertion point lies outside that part.
    void getBoxForDisplay(C_box &box) override;
    // The drawing's elements may draw in every pen pass.
    int plotPen() override;
    void objectToLayer(int typeCode, int layer) override;
    // The drawing's elements change layer; the reference itself stays where it is.
    void moveLayer(int from, int to) override;

    // The insertion point and the drawing follow the matrix; the angle takes its rotation.
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    void stretchInWindow(C_box window, C_point displacement) override;
    void movePoint(const C_point_list &polygon, C_point displacement) override;

    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

private:
    void takeDrawingCopy(C_group &source, C_address_map &map);
    bool readRecord(C_instream &in);
    // The insertion point follows the matrix, the angle takes its rotation.
    void placeInsertion(const C_matrix &m);

    double angle = 0.0;
    C_string fileName;
    std::unique_ptr<C_group> drawing;
    C_string secondName;
    double symbolFactor = 1.0;
};

// The second kind of drawing reference.
class C_drawing_ref2 : public C_drawing_ref
{
public:
    static constexpr int typeCode = typeDrawingRef2;

    using C_drawing_ref::C_drawing_ref;
    C_drawing_ref2(const C_drawing_ref2 &other) : C_drawing_ref(other) {}
    C_drawing_ref2(C_drawing_ref2 &source, C_address_map &map) : C_drawing_ref(source, map) {}

    int type() override { return typeCode; }
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;
};

// Enters both kinds of drawing reference into the element factory.
void registerDrawingRefElements();
