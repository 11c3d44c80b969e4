#pragma once

#include "foundation/chunked_lists.h"
#include "foundation/geometry.h"

#include <cstdint>
#include <functional>
#include <vector>

class C_address_map;
class C_asm_data;
class C_geometric;
using C_element_list = C_tlist<C_geometric>;

// The kinds of transformation the current transformation remembers.
enum T_transform_kind : int16_t
{
    transformNone = 0,
    transformMove = 1,       // move, with an optional turn, in place
    transformCopy = 2,       // one copy
    transformRotate = 3,     // rotation about a centre in place
    transformMultiCopy = 4,  // copyCount chained copies
    transformMirrorCopy = 5, // a mirrored copy (applied with transformBy)
    transformMirror = 6,     // mirror in place (applied with transformBy)
};

// The last transformation that a transforming step carried out: its kind, its matrix and, for
// multiple copies, the number of copies. The repeat functions apply it again. A step stores it
// only once it has done its work, kind, matrix and count together, so that a step that ends
// early (a rotation by 0, a cancelled question) leaves the transformation before it whole.
class C_transform_params
{
public:
    void setKind(int16_t k) { kind = k; }
    int16_t getKind() const { return kind; }
    void setMatrix(const C_matrix &m) { matrix = m; }
    C_matrix getMatrix() const { return matrix; }
    void setFlag(int count) { copyCount = count; }
    int getFlag() const { return copyCount; }

private:
    int16_t kind = transformNone;
    C_matrix matrix;
    int copyCount = 0;
};

// The program's current transformation.
C_transform_params &transformParams();
// Stores the kind and the matrix as the current transformation; the count stays.
void setCurrentTransform(int16_t kind, const C_matrix &m);

// ---- The matrices of the transforming steps.

// Carried from base to target and turned about the base towards the direction point: the angle
// from the target to the direction point, 0 when the two coincide.
C_matrix moveWithTurn(const C_point &base, const C_point &target, const C_point &direction);
// Carried from base to target and turned about the base by the angle.
C_matrix moveAndTurn(const C_point &base, const C_point &target, double angle);
// The point that ends a rotation: the latest point, or for the mouse buttons the cursor,
// projected onto the rotated axes about the centre when the coordinate system is rotated.
C_point rotationEnd(C_asm_data *data, C_point cursor, int inputCode);
// The mirror about the line geometry of the element (the identity for an axis of no length).
C_matrix mirrorAbout(C_geometric *axis);
// The angle per copy (message 339) and the number of copies (message 340, again after message
// 211 while negative, and after a no to message 1487 when above 1000) of a row of copies; false
// when either question was cancelled.
bool askCopyRow(double &angle, int &count);
// Whether a count of new elements may go ahead: a count above 1000 is a typing slip more often
// than a wish, so the question (yes or no) is asked first; up to 1000 it goes ahead at once.
bool confirmedCount(int count, int question);

// ---- The shared sequences of the steps.
//
// Each first tries its matrix on copies outside the drawing: when the drawing cannot keep an
// image (isKeepable: a line whose ends a far carry puts on one number, an element beyond the
// drawing's coordinates), message 1490 says so and nothing changes; the sequence answers no
// element (an empty list, false or null).

// The selection transformed in place: its elements on editable layers are erased, transformed
// and drawn again and their dependants follow. A selected element not yet in the drawing joins
// the hot group. The move steps leave hatches for the dependants to draw. Answers the changed
// elements.
C_mglist transformSelection(const C_matrix &m, bool moveRedraw);
// The selection copied: the copies, made through one address map so that relations among the
// sources hold among the copies, become the selection. With mirror the copies take the matrix
// by transformBy; with toWriteLayer they go to the writing layer when the insert-layer mode
// asks for it. sources gets the former selection; answers the copies added to the drawing.
// A fillet copied without its partners goes in as its plain arc, in these copies of the
// selection and in those of one element below.
C_mglist copySelection(const C_matrix &m, bool mirror, bool toWriteLayer, C_mglist &sources);
// Generation after generation of copies of the selection, each generation the image of the
// one before; the sources stay selected in their order. toWriteLayer as for copySelection.
// Answers all copies.
C_mglist multiCopySelection(const C_matrix &m, int count, bool toWriteLayer);
// Whether an in-place edit draws the changed element at once. A dimension that measures one of
// the changed elements is left to the update of the dependants, which draws it where it ends
// up: drawn at once, it would leave its passing place on the canvas. With chained, so is a
// dimension chained to another dimension (nc bit 0x01 with one of the chain bits 0x46), which
// follows the update of that one.
bool drawnAtOnce(C_geometric *element, const std::vector<C_geometric *> &changed,
                 bool chained);
// The listed elements on editable layers erased, each changed by the edit and drawn again under
// the dimension rule of drawnAtOnce, with their dependants. Answers the changed elements.
C_mglist changeListed(const C_element_list &list, const std::function<void(C_geometric *)> &edit);
// The same for the selection.
C_mglist changeSelection(const std::function<void(C_geometric *)> &edit);
// The selection mirrored in place: the elements on editable layers, with their dependants.
C_mglist mirrorSelection(const C_matrix &m);

// The element, when it lies on an editable layer, erased, changed by the edit and drawn again,
// with its dependants; answers whether it was.
bool changeElement(C_geometric *element, const std::function<void(C_geometric *)> &edit);
// The element transformed in place (mirrored with mirror) with its dependants, when it lies on
// an editable layer; answers whether it did.
bool transformElement(C_geometric *element, const C_matrix &m, bool mirror);
// A copy of the element, through the map, added to the drawing, transformed and drawn; null
// when the element makes no copy. With toWriteLayer it goes to the writing layer when the
// insert-layer mode asks for it.
C_geometric *copyElement(C_geometric *element, const C_matrix &m, C_address_map &map,
                         bool mirror, bool toWriteLayer);
// count copies, each the image of the one before; answers them.
C_mglist copyChain(C_geometric *element, const C_matrix &m, int count, bool toWriteLayer);

// The mapping into the current axonometric plane (out of it with inverse) about point 1, with
// point 1 carried to point 0.
C_matrix axoMapping(C_asm_data *data, bool inverse);
// Each element, on an editable layer, replaced in its group by its image under the mapping
// matrix, which takes over its relations; the elements replaced are destroyed. While they make
// their images and are drawn, axoCopyMode tells the direction. An element that
// makes no image stays as it is, and message 1486 says that it could not be mapped. Answers the
// images and the elements that stayed, in the order given.
std::vector<C_geometric *> replaceByImages(const std::vector<C_geometric *> &elements,
                                           const C_matrix &m, bool inverse);
