#pragma once

#include "database/geometric.h"
#include "foundation/geometry.h"

#include <functional>
#include <memory>
#include <vector>

// A group owns a ring of member elements; the drawing itself is the root group of the element
// store. The members are chained through their pre and next fields: first is the newest member,
// next leads to the next older one and pre to the next newer one, so the pre of first is the
// oldest. Iteration runs oldest first. Most element operations are passed on to the members.

// Walks the members of one group, oldest first. After answering null it is back at its start.
// It keeps no copy of the ring: whoever takes members out while walking collects them first.
class C_group_iterator
{
public:
    explicit C_group_iterator(const C_group *group) : group(group) {}

    C_geometric *next();

private:
    C_geometric *current = nullptr;
    const C_group *group;
};

// Walks every element below a group that is not a plain group, depth first, each level oldest
// first. Hatches, filled areas and parts-list entries are answered whole.
// Whether the element writes a record of its own into the drawing file: an invalid element does
// not, nor a plain group without a valid element below it.
bool writesRecord(C_geometric *element);
// The id by which a record names another element while ids are given: 0 for none, and for an
// element that writes no record, which a reader could not find again.
int referenceIdOf(C_geometric *element);

class C_group_deep_iterator
{
public:
    explicit C_group_deep_iterator(const C_group *group) : levels{C_group_iterator(group)} {}

    C_geometric *next();

private:
    std::vector<C_group_iterator> levels; // the innermost group last
};

class C_database;
class C_layer_table;

// The order in which contours are sorted, outer ones last: 0 when either element is null, when
// their display boxes are equal or do not overlap; -1 when the first box lies inside the second
// (borders included), else 1.
int compareContourNesting(C_geometric *const *first, C_geometric *const *second);
// Whether what the element draws (getDrawnBox) overlaps the region.
bool boxMeetsRegion(C_geometric *element, const C_box &region);

// The factors that the placing of a loaded group multiplies into the sizes of its dimensions and
// of its texts. The clipboard paste sets them for the time of its load, so that a symbol factor
// may leave those sizes alone; at all other times both are 1.0.
struct C_paste_scale_factors
{
    double dimension = 1.0;
    double text = 1.0;
};
C_paste_scale_factors &pasteScaleFactors();

// Set when a group left members on layers that are not saved out of what it wrote; the file
// commands clear it before a write and report it after one.
bool skippedMembersOnWrite();
// How many invalid members (isInvalid: the next read would drop them) the groups left out of
// what they wrote since the last clear.
int invalidMembersOnWrite();
// Clears both.
void clearSkippedMembers();

class C_group : public C_geometric
{
public:
    static constexpr int typeCode = 15;

    C_group() = default;
    // The plain copy: a copy of every member, in the source's order.
    explicit C_group(const C_group &source);
    // The copy with an address map: (source -> copy) and the same for every member below.
    C_group(C_group &source, C_address_map &map);
    // The copy of what lies on one layer: members on the layer are copied with the map, plain
    // groups not on it by this copy of themselves (linked even when empty), the rest left out.
    C_group(C_group &source, C_address_map &map, int layer);
    // Takes each listed element out of its group and links it here; the list is left as it was.
    explicit C_group(const C_element_list &elements);
    // Members with the display flag move to the parent of a linked group; all others are
    // destroyed.
    ~C_group() override;

    // The ring.
    C_geometric *getFirst() const { return first; }
    // Right after linking e, setFirst(e->getNext()) turns e from the newest into the oldest
    // member, so that it comes first in iteration.
    void setFirst(C_geometric *element)
    {
        noteChange();
        first = element;
    }
    // Unlinks and answers the oldest member; null when the group is empty.
    C_geometric *takeFirst();
    virtual bool isEmpty() const { return first == nullptr; }

    // The box as stored, without the repair of getBox.
    C_box getStoredBox() const { return box; }
    void addMemberBox(C_box memberBox);

    // Record numbers of the members written by the last translator-file export.
    std::vector<int> &getMemberIds()
    {
        noteChange();
        return memberIds;
    }

    // No element other than plain groups anywhere below (also an empty group).
    bool holdsOnlyGroups();
    // The named plain groups below this one go to the store's erased ring. The imported title
    // block ("XX_HEAD") and the frame of the product-data link ("CDB_Rahmen"): at each level
    // the first group of the name, groups met before it searched first. The parts-list
    // profiles ("XX_PROFILE_STL"): every one, each reported with the line "gefunden" on
    // standard output. Answers how many were erased.
    int eraseTitleBlock(C_database &database);
    int eraseFrame(C_database &database);
    int eraseProfiles(C_database &database);
    // The plain groups of the name below this one; with firstOnly, the search of a level stops
    // at its first group of the name.
    void findNamedGroups(const char *name, bool firstOnly, C_element_list &out);
    // The first plain group of the name the search below this one meets; null when none.
    C_group *firstNamedGroup(const char *name);

    // 1 when the element is a member of this group or of a plain group below it.
    int contains(const C_geometric *element);
    // How many lists sortByType fills.
    static constexpr int typeListCount = 22;
    // Appends every element below the group, plain groups opened, to the list of its type (lines,
    // arcs, axis circles, ellipses, axis ellipses, dimensions, fillets, tangent-line records,
    // texts, hatches, second hatches, splines, construction lines, point markers, variable
    // dimensions, coordinate-table points, variable texts, filled areas, position numbers,
    // coordinate points, drawing references of both kinds); elements of other types go nowhere.
    void sortByType(C_mglist lists[typeListCount]);
    // Over the plain groups below named name, except skip (groups of another name are searched):
    // counts each and adds the number of its "ST.LAENGE" tag (0 when absent) to sum.
    void sumStrandLengths(const C_string &name, const C_group *skip, int &count, double &sum);
    // Draws the drawable members whose box meets the region; plain groups are not drawn whole
    // but opened with the same region.
    void drawInRegion(C_display *display, T_drawmode mode, const C_box &region);
    // The tail of every group-type record in the drawing file: the box, the member records and
    // the group end record.
    void storeMembers(C_outstream &out);
    // The records of the members that pass the member filter (an editable layer, a plain group,
    // or the setting to save inactive layers), oldest first. In the translator file a member
    // that is auxiliary is written only with the auxiliary option, and each written member's
    // record number is collected in memberIds. Stored, when given, is called after each member,
    // whether it was written or not.
    void storeMemberRecords(C_outstream &out,
                            const std::function<void(C_geometric *)> &stored = nullptr);
    // The record of one member, as storeMemberRecords writes it.
    void storeMemberRecord(C_outstream &out, C_geometric *member);
    // Reads the box (repaired when out of range) and the member records. False when the box is
    // cut short; damage among the members is noted in the map, keeping the members read.
    bool restoreMembers(C_instream &in, C_address_map &map);

    // After a load: every fillet of this group and of the groups and planes below it that has lost
    // a partner or a line partner's untrimmed copy, or every fillet with the setting to replace
    // them on, becomes a plain arc. Answers how many were replaced. A fillet whose file names
    // partners outside the drawing is one of them: its partners are gone once the load ends.
    int replaceFillets();
    // Makes each box the union of its members' boxes, the groups below first, as linking the
    // members on reading made them: an arc that replaced a fillet after reading has a box of its
    // own, a box kept while members moved inward is too large, and a save must write what
    // reading the file back gives. What a save leaves out and reading drops adds nothing: an
    // invalid element, a group without an element below it. Answers whether anything did.
    bool uniteMemberBoxes();

    // The members taken as a closed contour: 1 when the point lies inside it (an odd number of
    // crossings with a ray to above the box), else 0.
    int containsPoint(const C_point &q);
    // 1 when the element lies inside the contour; an element that touches the contour counts as
    // inside when a point of it near the contour does.
    int containsElement(C_geometric *element);

    // The transform used to place a loaded drawing: each editable member takes it.
    void transformScaled(C_matrix m, double scale, short textFlag) override;
    // Reads the drawing file at path into this empty group and places it: a point q of the file
    // lands at position + s (q - the file's origin), where s is scale times the file's scale
    // number over the drawing's; the element scales are divided by that ratio. The file's layer
    // records go into layers, when given, by its merge mode. Answers the group that holds the
    // drawing: this one, or its only member when that is a plain group (taken out; the caller
    // then deletes this one). A group without a name is named after the file. Null when the file
    // cannot be opened, is no drawing file of version 400 or later, its layer records are
    // damaged, or no element was read.
    C_group *loadDrawingFile(const char *path, C_layer_table *layers, double scale,
                             const C_point &position);
    // Reads the element part of a drawing stream, positioned after its layer records, into this
    // empty group and moves it by position. Answers this group; null for a version of 0 or
    // below and when the records are damaged (what was read stays in the group). Versions below
    // 400 hold no element part here: the group stays empty.
    C_group *readDrawingStream(C_instream &in, int version, const C_point &position);
    virtual void intersectMembers(C_geometric *other, C_point_list &hits, C_point_list &misses,
                                  int &hitCount, int &missCount);

    // Element operations.
    void updateRelated(C_update_list &list) override;
    bool updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data) override;
    bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *data) override;
    void dropRelations(C_geometric *who) override;
    void setBusy() override;
    void clearBusy() override;
    void refresh() override;
    // Flashes on the main display when the group's own "DB" tag begins with the id; then
    // forwards.
    void flashIfDbTag(const char *id) override;
    // Flashes every member that is a group of either kind (type codes 15 and 25).
    void flashSubgroups(C_display *display);
    void setPen(int pen) override;
    void setColor(int colour) override;
    void setLineType(int lineType) override;
    void setScale(double scale) override;
    void adoptDimensionScale(int which) override;
    void adoptTextFont() override;
    void adoptDimensionFont() override;
    void adoptTextHeight() override;
    void adoptTextAngle() override;
    void adoptWidthFactor() override;
    void adoptLineSpacing() override;
    void adoptCharSpacing() override;
    void adoptSlant() override;
    void adoptTextOption() override;
    void adoptTextStyle() override;
    void adoptHatchStyle() override;
    void adoptDimensionTextHeight() override;
    void adoptDimensionOption() override;
    void adoptArrowType() override;
    void setDimensionValue(double value) override;
    void registerField(C_geometric **table, int size) override;
    void moveToRootGroup() override;
    C_string writeTextForm(const C_point &offset) override;
    void clearOrigin(C_address_map &map) override;
    void remapReferences(C_address_map &map) override;
    // Nothing for a group holding only groups; else the form of the settings' output mode.
    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    void collect(C_mglist &list) override;
    int type() override { return typeCode; }
    C_group *asGroup() override { return this; }

    void getBoxForDisplay(C_box &out) override;
    void getBox(C_box &out) override;
    // The box kept up to date from the members' boxes (getBox): the display box would walk all
    // the members each time.
    void getDrawnBox(C_box &out) override { getBox(out); }
    double distance(const C_point &p) override;
    double distanceSquared(const C_point &p) override;
    void nearestPoint(C_point &out, const C_point &p) override;
    void nearestPoint2(C_point &out, const C_point &p) override;
    double distance2(const C_point &p) override;
    void significantPoint(C_point &out) override;
    void significantPoint2(C_point &out) override;
    // The other element must be a group.
    bool isaCopyOf(C_geometric *other) override;
    C_geometric *findAtPoint(C_point p) override;
    // The position of the first member that knows where the file name belongs.
    bool getPosFilenamePoint(C_point &position, double &value) override;
    bool hasDbTag() override;
    void putInList() override;
    void putOutList() override;

    void draw(C_display *display, T_drawmode mode) override;
    void drawPen(C_display *display, T_drawmode mode, int pen) override;
    int liesOnLayer(int layer) override;
    void countOnLayers(C_layer_counts &counts) override;
    int countElements() override;
    void growBox(C_geometric *element) override;
    void recomputeBox() override;
    void print() override;

    void intersectWith(C_geometric *other, C_point_list &hits, C_point_list &misses,
                       int &hitCount, int &missCount) override;
    void intersections(C_geometric *other, C_point_list &hits, C_point_list &misses,
                       int &hitCount, int &missCount) override;
    void intersectPointList(const C_point_list &points, C_point_list &hits, C_point_list &misses,
                            int &hitCount, int &missCount) override;
    void liesInside(C_geometric *contour) override;
    // Every element below the group, plain groups opened, splits itself by the contour.
    void splitByContour(C_group *contour, C_mglist &inside, C_mglist &outside) override;

    bool isOnEditableLayer() override;
    void objectToLayer(int typeCode, int layer) override;
    void moveLayer(int from, int to) override;
    void setLayer(int layer) override;
    void setLayerToWriteLayer() override;
    void markLayerUsed() override;
    void applyAutoLayer() override;
    void setFillColor(int colour) override;

    void transformBy(const C_matrix &m) override;
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    void multiplyScale(double factor) override;
    void rescale1(C_point p, double scale) override;
    void rescale2(C_point p, double scale) override;
    void rescale3(C_point p, double factor) override;
    void rescaleRounded() override;
    C_geometric *transformedCopyBy(const C_matrix &m, C_element_list &sources,
                                   C_element_list &copies) override;
    C_geometric *transformedCopy2By(const C_matrix &m, C_element_list &sources,
                                    C_element_list &copies) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;

    void stretchInWindow(C_box window, C_point displacement) override;
    void movePoint(const C_point_list &polygon, C_point displacement) override;
    void nameProbe() override;

private:
    // Which members a transform reaches, and whether the group widens its box by each member
    // itself or leaves that to the members' own reports.
    enum class T_members { editable, all };
    enum class T_box_growth { reportedByMembers, alsoByGroup };

    template <class F> void transformMembers(T_members which, T_box_growth growth, F apply);
    C_group *parentGroup() const;
    void repairBox();
    void storeCurveGroup(C_outstream &out);
    void storePaddedGroup(C_outstream &out);
    void storeMembersInsideCurve(C_outstream &out);
    void storeTranslatorGroup(C_outstream &out);

    C_geometric *first = nullptr;
    C_box box;
    bool boxPropagationSuspended = false;
    std::vector<int> memberIds;
};

// Deletes the group, a copy outside the drawing, leaving the relations of the drawing's elements
// alone.
void deleteQuietly(std::unique_ptr<C_group> &group);
