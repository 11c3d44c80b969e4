#pragma once

#include "database/assoc_list.h"
#include "devices/display.h"
#include "foundation/chunked_lists.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"
#include "foundation/lists.h"
#include "foundation/strings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The number of elements per layer number 0..255.
using C_layer_counts = std::array<int, 256>;
// Counts one element on the layer; a number outside 0..255 is no layer of the drawing.
inline void countOnLayer(C_layer_counts &counts, int layer)
{
    if (layer >= 0 && layer < int(counts.size()))
        ++counts[size_t(layer)];
}

// The base class of every drawing element. It holds what all elements share: the place in the
// owning group's member ring, an owned attached element, the relations to other elements, the
// tag string of named values, the flag byte and the name. Its virtual operations are the one
// interface through which the rest of the program treats elements alike; the defaults here are
// what an element class answers for an operation it does not override.

class C_address_map;
struct C_file_references;
class C_group;
class C_group_iterator;
class C_group_deep_iterator;
class C_instream;
class C_outstream;
class C_update_list;

using C_element_list = C_tlist<C_geometric>;
using C_point_list = C_tlist<C_point>;

// Flag bits of an element.
inline constexpr uint8_t flagVisible = 0x01;
inline constexpr uint8_t flagDefault = 0x02;
inline constexpr uint8_t flagLinked = 0x04;
inline constexpr uint8_t flagDisplay = 0x08;
inline constexpr uint8_t flagAuxiliary = 0x10;
inline constexpr uint8_t flagBusy = 0x20;

// What an element needs of the element store of the current drawing.
class C_element_store
{
public:
    virtual ~C_element_store() = default;

    virtual C_group *getRootGroup() = 0;
    virtual C_group *getHotGroup() = 0;
    virtual void removeOneFromTmpList(C_geometric *element) = 0;
    virtual int pushRecent(C_geometric *element) = 0;
    virtual void forgetRecent(C_geometric *element) = 0;
    virtual void replaceRecent(C_geometric *old, C_geometric *now) = 0;
    virtual void forgetErased(C_geometric *element) = 0;
    virtual int addReferencedElement(C_geometric *element) = 0;
    // Called last by the destructor of every element, after the calls above: the store drops
    // whatever else still points at the element.
    virtual void forgetDestroyed(C_geometric *) {}
    // True while the store deletes its whole element tree: what would remember an element goes
    // with the store, so a destroyed element does not make the calls above.
    virtual bool isDeletingTree() const { return false; }
};

// The store of the current drawing; null when there is none.
C_element_store *currentStore();
void setCurrentStore(C_element_store *store);

// Counts the changes to elements: every edit of one, in place or by taking it into or out of a
// group, moves the count on. Whoever keeps a copy of the drawing (the undo history) sees by an
// unmoved count that an input changed nothing, without writing the drawing out. Elements outside
// the drawing (previews, copies) move it too; that costs only a needless look.
uint64_t elementChangeCount();
// A change whose place is not known: the element store was told that something changed.
void noteElementChange();
// A change of the element, which notes the member of the outermost group the element lies in
// (for an element of the drawing, the member of the root group).
void noteElementChange(const C_geometric *element);

// The members noted since the changes were last forgotten, so that whoever keeps a copy of the
// drawing takes only them anew. Unknown when a change of no known place was noted or very many
// members changed; the members are then none.
struct C_element_changes
{
    std::unordered_set<const C_geometric *> members;
    bool unknown = false;
};
C_element_changes notedChanges();
// The member of the outermost group the element lies in, which a change of the element notes:
// for an element of the drawing, the member of the root group that holds it or is it.
const C_geometric *outermostMember(const C_geometric *element);
void forgetElementChanges();

// On while copies outside the drawing are deleted: partners are not told of removed relations,
// for the partners may be the drawing's own elements.
bool isQuietRemoval();

// Quiet removal for the life of the object; the state before comes back after it.
class C_quiet_removal_scope
{
public:
    C_quiet_removal_scope();
    ~C_quiet_removal_scope();
    C_quiet_removal_scope(const C_quiet_removal_scope &) = delete;
    C_quiet_removal_scope &operator=(const C_quiet_removal_scope &) = delete;

private:
    bool before;
};

// The direction of the axonometric mapping under way while elements make their images: into
// the current plane, out of it, or none. Elements whose image depends on the direction read it.
enum T_axo_copy_mode : int16_t
{
    axoCopyNone = 0,
    axoCopyInto = 1,
    axoCopyOutOf = 2,
};
T_axo_copy_mode axoCopyMode();

// The direction for the life of the object; none again after it.
class C_axo_copy_scope
{
public:
    explicit C_axo_copy_scope(T_axo_copy_mode mode);
    ~C_axo_copy_scope();
    C_axo_copy_scope(const C_axo_copy_scope &) = delete;
    C_axo_copy_scope &operator=(const C_axo_copy_scope &) = delete;
};

// How an element is lost to the floors above that keep element pointers from one step to the
// next: it leaves the drawing (it lives on outside it, in the ring of erased elements or with
// whoever took it out) or its destruction begins.
enum class T_element_loss
{
    leftDrawing,
    destroyed,
};
using T_loss_observer = void (*)(C_geometric *element, T_element_loss loss);
// Every observer added is told of every loss, whatever store is current (or none), and drops
// the element there; one added twice is told once.
void addLossObserver(T_loss_observer observer);
void tellLoss(C_geometric *element, T_element_loss loss);

class C_geometric
{
public:
    // Flags from the settings' default element flags.
    C_geometric();
    // The plain copy: same group (not linked) and flags without the linked bit; no relations,
    // tag, name or attached element.
    explicit C_geometric(const C_geometric &other);
    C_geometric &operator=(const C_geometric &) = delete;
    // Drops the relations (unless in bulk deletion) and makes the element store forget the
    // element in every list it keeps. The owner unlinks the element first.
    virtual ~C_geometric();
    // The copy with an address map: relations (still with the source's partners until they are
    // resolved through the map), tag and name copied; the source's attached element is copied and
    // handed to the current store's reference list; (source -> copy) is entered into the map.
    C_geometric(C_geometric &source, C_address_map &map);

    // Elements take their memory from blocks of huge pages: a large drawing is mostly its
    // elements, and its first load is then not held up by the kernel handing out small pages.
    // The pieces are aligned to 8 bytes, which is all that an element's members need.
    static void *operator new(std::size_t size);
    static void *operator new(std::size_t size, const std::nothrow_t &) noexcept;
    static void operator delete(void *element, std::size_t size) noexcept;

    // Member ring of the owning group.
    void link(C_group *group);
    // As link, to stand right after earlier, a member of the group, in the order the group
    // keeps its members (and writes them); null makes it the oldest member.
    void linkAfter(C_group *group, C_geometric *earlier);
    void unlink();
    void swapRingPosition(C_geometric *other);
    bool isLinked() const { return flags & flagLinked; }
    C_group *getGroup() const { return group; }
    // 1 for a member of the drawing's root group, 2 for a member of such a group and so on, at
    // most 100; 0 for an element in no group.
    int getGroupLevel() const;
    // Widens the box of the owning group, when there is one, by this element.
    void growGroupBox();
    // A boundary element of a hatch that moved makes the hatch lay its lines and areas anew.
    void refreshOwningHatch();
    // For an unlinked element whose former group is destroyed: it names no group any more.
    void forgetGroup() { group = nullptr; }
    C_geometric *getNext() const { return next; }
    C_geometric *getPre() const { return pre; }

    C_geometric *getAttached() const
    {
        const C_extras *own = extras();
        return own ? own->attached.get() : nullptr;
    }
    void setAttached(std::unique_ptr<C_geometric> element);
    // Hands the attached element over to the caller; the element keeps none.
    std::unique_ptr<C_geometric> takeAttached();

    // The element this one was copied with an address map from, until clearOrigin.
    C_geometric *getSymbolicPointer() const
    {
        const C_extras *own = extras();
        return own ? own->symbolicPointer : nullptr;
    }
    void setSymbolicPointer(C_geometric *element);

    // Relations. The list to change is made on first use; looking at it makes nothing.
    C_assoc_list &getRelations()
    {
        noteChange();
        return ownExtras().relations;
    }
    const C_assoc_list &getRelations() const;
    void relate(int16_t code, C_geometric *partner,
                std::shared_ptr<C_relation_data> data = nullptr);
    bool hasRelation(int16_t code) const;

    // Tags: named values; an empty name lists all of them as "name=value" + 0x06.
    void setTag(const C_string &name, const C_string &value);
    C_string getTag(const C_string &name) const;

    void setName(const C_string &text);
    const C_string &getName() const;
    const char *getNameText() const { return getName().c_str(); }

    // The element changed: a linked one moves the element change count. One that is no member
    // of a group (a preview, a copy being made) is no part of the drawing until it is linked.
    void noteChange() const
    {
        if (isLinked())
            noteElementChange(this);
    }

    uint8_t getFlags() const { return flags; }
    void setVisible()
    {
        noteChange();
        flags |= flagVisible;
    }
    void clearVisible()
    {
        noteChange();
        flags &= ~flagVisible;
    }
    void setAuxiliary()
    {
        noteChange();
        flags |= flagAuxiliary;
    }
    void clearAuxiliary()
    {
        noteChange();
        flags &= ~flagAuxiliary;
    }
    void setDisplayFlag(bool on);
    bool hasDisplayFlag() const { return flags & flagDisplay; }
    bool isBusy() const { return flags & flagBusy; }

    // Group levels up to the root group of the current store (1 for a member of the root).
    int groupDepth() const;
    bool isInsideHotGroup() const;

    // Window test against a closed polygon: 1 inside, 0 outside, -1 crossing the border (or 1
    // with the crossing-selection switch on). The crossing points found are appended to hits
    // and counted in count; they belong to the caller.
    int classifyAgainstPolygon(const C_point_list &polygon, C_point_list &hits, int &count);

    // Comparisons for sorted element lists: -2 when a pointer is null, 0 when equal, 1 when the
    // second is the lower, else -1.
    static int compareAddresses(C_geometric *const &a, C_geometric *const &b);
    static int compareAddressValues(const uintptr_t &a, const uintptr_t &b);

    // The common header of an element record in the drawing file. The ids of the element, its
    // attached element and its partners come from the numbering of the running save.
    void storeHeader(C_outstream &out, int typeCode);
    // Reads the header from the id on (the record's marker and type byte are read by the caller)
    // and enters (id -> this) into the map; the ids of partners and of the attached element wait
    // for remapReferences or clearOrigin. False when the header is damaged or cut short; the
    // fields read before stay.
    bool retrieveHeader(C_instream &in, C_address_map &map);

    // Relations and change propagation.
    virtual void updateRelated(C_update_list &list);
    virtual bool updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data);
    virtual bool updateFromPartnerForward(int16_t code, C_geometric *partner,
                                          C_relation_data *data, int context);
    virtual bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *data);
    virtual void dropRelations(C_geometric *who);
    virtual void relationRemoved(int16_t code, C_geometric *partner, C_relation_data *data);
    // An element that replaces itself (a fillet turned into an arc) tells those measuring it;
    // only a dimension follows. A null new element takes the reference away (a one-sided
    // relation dropped after a load).
    virtual void replaceReference(int16_t code, C_geometric *oldElement, C_geometric *newElement,
                                  C_relation_data *data);
    virtual void setBusy();
    virtual void clearBusy();

    // Tangency record of lines and arcs for the tangent-circle constructions.
    virtual void curveCoefficients(double &a, C_point &b, double &c, double &d, int sign);
    virtual void refresh();
    virtual void collectRelated(C_element_list &sources, C_element_list &copies, C_geometric *copy);
    // Nothing here: only groups carry the "DB" tag that this looks for.
    virtual void flashIfDbTag(const char *id);
    virtual void setAxisValue(double value);
    virtual double getAxisValue();

    // Attributes.
    virtual void setPen(int pen);
    virtual void setColor(int colour);
    virtual void setLineType(int lineType);
    virtual void assignLineType(int lineType);
    virtual void assignPen(int pen);
    virtual double getScale();
    virtual void setScale(double scale);

    // Text and dimension styles.
    virtual void adoptDimensionScale(int which);
    virtual void reportNcDimension(C_string &report, int16_t &lines);
    virtual void listNcDimension(C_string &report, int16_t &lines);
    virtual void adoptTextFont();
    virtual void adoptDimensionFont();
    virtual void adoptTextHeight();
    virtual void adoptTextAngle();
    virtual void adoptWidthFactor();
    virtual void adoptLineSpacing();
    virtual void adoptCharSpacing();
    virtual void adoptSlant();
    virtual void adoptTextOption();
    virtual void adoptTextStyle();
    virtual void adoptHatchStyle();
    virtual void adoptDimensionTextHeight();
    virtual void adoptDimensionOption();
    virtual void adoptArrowType();
    virtual void setDimensionValue(double value);
    // Field texts enter themselves into the table of size entries at their field number; a
    // number outside the table is skipped.
    virtual void registerField(C_geometric **table, int size);
    virtual void moveToRootGroup();
    virtual void syncWithFillet(C_geometric *fillet);
    // Fillets: whether both partners are there, each line partner with its untrimmed copy; and
    // the plain element that takes the fillet's (or a variable dimension's) place once it lets
    // go of its partners (null here).
    virtual bool hasReferenceCopies();
    virtual C_geometric *detachPartners();
    virtual C_string writeTextForm(const C_point &offset);
    // Resolves what the element still names by an old identity, the partners of a copy (its
    // source's partners) or the partner ids read from a file, through the map; an entry whose
    // partner the map does not know is dropped. Then the origin is forgotten.
    virtual void clearOrigin(C_address_map &map);
    // As clearOrigin; a linked element read from a file also takes its attached element from the
    // map: an element of the reference records that no other element has taken.
    virtual void remapReferences(C_address_map &map);
    // The element record; here only the common header, with the base class's type code.
    virtual void store(C_outstream &out);
    // Reads the record after its type byte; false when it is damaged.
    virtual bool retrieve(C_instream &in, C_address_map &map);
    virtual void collect(C_mglist &list);
    // The bisector of this line and another one, selected by the pick points; 0 on success.
    virtual int split_angle(C_geometric *other, C_line_geometry &bisector,
                            const C_point &pickThis, const C_point &pickOther);
    virtual int type();
    // The element as a group of any kind (a plain group, a plane, a hatch boundary), else null;
    // cheaper than a dynamic cast in the walks over every element of a large drawing.
    virtual C_group *asGroup() { return nullptr; }

    // Geometric queries.
    // The box of the element's own text that lines crossing it leave free (a dimension's value
    // text with its tolerances); false for an element without one.
    virtual bool getTextGap(C_box &) { return false; }
    virtual void getBoxForDisplay(C_box &box);
    // The box of everything the element draws on the screen, which the canvas draws again when
    // the element changes and which decides whether a redraw of a region draws it: the display
    // box, and what the picture adds beyond it.
    virtual void getDrawnBox(C_box &box) { getBoxForDisplay(box); }
    virtual void getBox(C_box &box);
    virtual double distance(const C_point &p);
    virtual double distanceSquared(const C_point &p);
    virtual void nearestPoint(C_point &out, const C_point &p);
    virtual void nearestPoint2(C_point &out, const C_point &p);
    // Arcs answer whether they run a whole turn.
    virtual bool isFullCircle() const { return false; }
    virtual double distance2(const C_point &p);
    virtual double lot(C_point p);
    virtual void lotPoint(C_point &out, C_point p);
    virtual void significantPoint(C_point &out);
    virtual void significantPoint2(C_point &out);
    virtual void *getDataPoi();
    virtual bool insideSection(C_point p);
    virtual uint8_t whichPoint(C_point p);
    virtual void getOppositePoint(C_point &out, const C_point &p);
    virtual void getDirPoint(C_point &out, const C_point &end);
    // The end-point test form: whether the point is one of the element's ends.
    virtual bool getOppositePoint(const C_point &p);
    virtual void getLeftPoint(C_point &out, const C_point &p);
    // True for the kinds that answer getLeftPoint: curves and texts.
    virtual bool hasLeftPoint() const { return false; }
    virtual double getLength();
    virtual void reverse();
    virtual void insidePolygon(const C_point_list &polygon, C_point_list &inside);
    virtual bool isaCopyOf(C_geometric *other);
    virtual bool isInvalid();
    virtual bool getPosFilenamePoint(C_point &position, double &value);
    // The number of the coordinate table that lists the element; 0 when none does.
    virtual int getTableNumber() const { return 0; }
    virtual C_geometric *findAtPoint(C_point p);
    virtual bool hasDbTag();
    virtual void releaseParts();
    virtual void putInList();
    virtual void putOutList();
    virtual bool isInList();

    // Drawing.
    virtual void draw(C_display *display, T_drawmode mode);
    virtual void drawPen(C_display *display, T_drawmode mode, int pen);
    // The one pen pass in which drawPen draws anything: the element's pen, or -1 when it may
    // draw in several. A plot sorts the elements into its pen passes by it.
    virtual int plotPen();
    // A colour-area hatch: its filled areas cannot be cut at a plot window, so a plot takes it
    // whole. False for every other element.
    virtual bool isColourArea() const;
    // Groups answer the number of their elements on the layer.
    virtual int liesOnLayer(int layer);
    // Adds the element to the count of every layer as liesOnLayer answers for it, in one walk
    // in place of one per layer.
    virtual void countOnLayers(C_layer_counts &counts);
    virtual int countElements();
    virtual void growBox(C_geometric *element);
    virtual void recomputeBox();
    virtual void print();

    // Intersections: new heap points into hits (on both curves) and misses (on the carriers
    // only); the counts receive the numbers added.
    virtual void intersectWith(C_geometric *other, C_point_list &hits, C_point_list &misses,
                               int &hitCount, int &missCount);
    virtual void intersectWith2(C_geometric *other, C_point_list &hits, C_point_list &misses,
                                int &hitCount, int &missCount);
    virtual void intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                               int &hitCount, int &missCount);
    virtual void intersectPointList(const C_point_list &points, C_point_list &hits,
                                    C_point_list &misses, int &hitCount, int &missCount);
    virtual void printPrivate();
    // Shows the element erased for a second, then draws it again.
    virtual void flash(C_display *display);
    virtual int tangente(C_geometric *line);

    // Pieces and constructions.
    virtual void appendCopy(C_mglist &cutters, C_mglist &pieces);
    // Cuts the element at the contour's elements and sorts the new pieces: those the closed
    // contour encloses go into inside, the rest into outside. The pieces are the caller's.
    virtual void splitByContour(C_group *contour, C_mglist &inside, C_mglist &outside);
    virtual void appendPieces(C_element_list &cutters, C_element_list &pieces);
    virtual void appendPiecesAt(C_geometric *cutter, C_element_list &pieces);
    // The tangent from p that touches on the side of pick; 0 on success, 1 on failure.
    virtual int arcFit(C_line_geometry &tangent, C_point p, C_point pick);
    virtual void dimension(C_dim_record &record, C_point pick, int flag);
    virtual void modifyDim(C_dim_record &record, C_point pick, double side);
    // The parallel on the side of the point at the settings' offset distance; null when none.
    virtual C_geometric *compute_parallele(C_point side);
    // The parallel that continues an offset chain: the reference segment and the offset vector
    // come from the previous element, the point is the chain's reference point; all three are
    // advanced for the next element. Null when the element makes none.
    virtual C_geometric *parallelAlong(C_line_geometry &reference, C_point &offset,
                                       C_point &point);
    virtual void appendCopy2(C_geometric *cutter, C_element_list &pieces);
    virtual void divideNParts(int n, C_element_list &parts);
    virtual void liesInside(C_geometric *contour);

    // Visibility and layers.
    virtual bool isVisible();
    virtual bool isDrawable();
    virtual bool isOnEditableLayer();
    virtual bool isAuxiliary();
    virtual void objectToLayer(int typeCode, int layer);
    virtual void moveLayer(int from, int to);
    virtual void setLayer(int layer);
    virtual void setLayerToWriteLayer();
    virtual void markLayerUsed();
    virtual void applyAutoLayer();
    virtual int getLayer();
    virtual bool isOnLayer(int layer);
    virtual void setFillColor(int colour);

    // Transformations.
    virtual void transformBy(const C_matrix &m);
    virtual void transform(C_matrix m);
    virtual void transform2(C_matrix m, double scale);
    // The transform of a drawing placed into another: texts move by the matrix and take the scale
    // as their size factor; every other element takes transform2.
    virtual void transformScaled(C_matrix m, double scale, short textFlag);
    virtual void multiplyScale(double factor);
    virtual void rescale1(C_point p, double scale);
    virtual void rescale2(C_point p, double scale);
    virtual void rescale3(C_point p, double factor);
    virtual void rescaleRounded();
    virtual C_geometric *transformedCopy(const C_matrix &m);
    virtual C_geometric *transformedCopyBy(const C_matrix &m, C_element_list &sources,
                                           C_element_list &copies);
    virtual C_geometric *transformedCopy2(const C_matrix &m);
    virtual C_geometric *transformedCopy2By(const C_matrix &m, C_element_list &sources,
                                            C_element_list &copies);
    virtual C_geometric *copy();
    // The copy with an address map; null for an element that cannot be copied.
    virtual C_geometric *copyWithMap(C_address_map &map);

    // Editing.
    virtual void stretchInWindow(C_box window, C_point displacement);
    // The stretch by a closed polygon: what lies inside it moves by the displacement, as
    // stretchInWindow does for a window.
    virtual void movePoint(const C_point_list &polygon, C_point displacement);
    virtual void trimTo(C_point pick, C_point target);
    virtual void changeLength(const C_point &p, double length, int atStart, int atEnd);
    virtual int trimEndTo(C_geometric *other, int end);
    virtual void nameProbe();

private:
    friend class C_group;
    friend class C_group_iterator;
    friend class C_group_deep_iterator;

    void putInRingAfter(C_group *group, C_geometric *earlier);
    void stepBehind(C_geometric *successor);
    void exchangeRingLinks(C_geometric *other);
    C_geometric *copyTransformed(const C_matrix &m);
    void dropAllRelations();
    void dropRelationsWith(C_geometric *who);

    // What few elements have, kept in a table beside the elements: the many elements without any
    // of it hold only the bit that says so.
    struct C_extras
    {
        C_geometric *symbolicPointer = nullptr;
        // Shared by many elements: all that a program places in one world carry its listing.
        std::shared_ptr<const C_string> tag;
        C_string name;
        C_assoc_list relations;
        std::unique_ptr<C_geometric> attached;
    };

    using T_extras_table = std::unordered_map<const C_geometric *, std::unique_ptr<C_extras>>;
    static T_extras_table &extrasTable();
    // Null for the many elements without extras, found by their bit without a look into the
    // table.
    C_extras *extras() const { return hasExtras ? extrasInTable() : nullptr; }
    C_extras *extrasInTable() const;
    // Made on first use.
    C_extras &ownExtras();
    C_extras &adoptExtras(std::unique_ptr<C_extras> made);
    // The extras go; an element whose extras hold nothing any more drops them too.
    void dropExtras();
    void dropEmptyExtras();
    const C_string &getTagText() const;
    // The tag goes to a shared number when it may and has one, else into the extras.
    void holdTag(std::shared_ptr<const C_string> text, bool shareable);
    bool readExtrasString(C_instream &in, C_string C_extras::*field);
    bool readTag(C_instream &in);
    void writeRelations(C_outstream &out);
    bool readAttachedId(C_instream &in, C_file_references &references);
    bool readRelations(C_instream &in, C_file_references &references);
    void resolveFileRelations(const C_file_references &references, const C_address_map &map);
    void takeAttachedFromMap(uint32_t id, C_address_map &map);

    C_geometric *pre = nullptr;
    C_geometric *next = nullptr;
    C_group *group = nullptr;
    // The bytes come last: a derived class places its own small fields right after them.
    uint8_t flags;
    // Read from a drawing file and not resolved yet: the map keeps the file ids it names.
    bool awaitingFileIds : 1 = false;
    // The element has an entry in the table of extras.
    bool hasExtras : 1 = false;
    // The number of the element's tag among the shared ones; 0 when the tag, if it has one,
    // lies in its extras.
    uint8_t tagNumber : 6 = 0;
};

// Destroys every element the list points to and sets its entry to null; the count stays.
void deleteElements(C_mglist &list);

// Whether the element's box holds four finite numbers: a construction from numbers far beyond
// the drawing's can overflow into infinite or NaN geometry, which no drawing keeps.
bool hasFiniteBox(C_geometric &element);

// Draws the element on the canvas, the main display, in the mode (0 draws, 1 erases); nothing
// without a canvas.
void drawOnCanvas(C_geometric *element, T_drawmode mode = 0);

// A linked fillet gives its place in its group, and in the store's ring of recent elements, to
// the plain arc it detaches into, and is destroyed; answers the arc. An unlinked one belongs to
// whoever holds it and is left alone (null).
C_geometric *replaceFillet(C_geometric *fillet);
