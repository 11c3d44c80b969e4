#pragma once

#include "database/drawing_header.h"
#include "database/element_sequence.h"
#include "database/geometric.h"
#include "database/group.h"
#include "database/text_gaps.h"
#include "devices/display.h"
#include "foundation/chunked_lists.h"
#include "foundation/geometry.h"
#include "foundation/lists.h"
#include "foundation/type_set.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class C_address_map;
class C_save_ids;
class C_instream;
class C_outstream;

// One pass of a plot: its elements, each drawn with the pass's pen (0: each in its own pens),
// the device flushed at the pass's end.
struct C_plot_pass
{
    int pen = 0;
    C_element_sequence elements;
};
// Takes a plot's passes in the order they are drawn.
using T_plot_walk = std::function<void(const std::vector<C_plot_pass> &passes)>;

// Draws the elements from to to of the pass on the device, flushing it when to is the pass's end.
void drawPlotPass(const C_plot_pass &pass, size_t from, size_t to, C_display &device);

// The element store of the current drawing. It owns the element tree (the root group), knows the
// hot group that receives new elements, keeps the selection list, the attached elements, a ring of
// the last inserted elements (to take back an insertion) and a ring of the last erased elements
// (to restore them), and the change flags. It drives the whole-drawing redraws and plotting.
//
// Drawing operations that name a display draw on it; the others draw on the main display. Where
// the display is null nothing is drawn.
class C_database : public C_element_store
{
public:
    static constexpr int ringSize = 30;

    C_database();
    // Empties the lists, deletes the erased elements (newest first), then the whole tree.
    ~C_database() override;
    C_database(const C_database &) = delete;
    C_database &operator=(const C_database &) = delete;

    // Accessors.
    C_group *getRootGroup() override { return rootGroup; }
    bool isDeletingTree() const override { return deletingTree; }
    C_group *getHotGroup() override { return hotGroup; }
    C_element_list &getTmpList() { return TmpList; }
    C_mglist &getReferenceList() { return referenceList; }
    bool isModified() const { return modified; }
    // Unmodified, the drawing is what its file holds.
    void setModified(uint8_t value)
    {
        modified = value;
        if (value == 0)
            ++fileMatches;
    }
    // Counts the times the drawing was found to be what its file holds: a save or an open ended,
    // or the drawing went back to its file's state.
    uint32_t getFileMatches() const { return fileMatches; }
    // The drawing changed, in elements that did not note it themselves: modified, also since the
    // last autosave.
    void markChanged();
    // As markChanged, for a change of the element (and of what is related to it) alone.
    void markChanged(const C_geometric *element);
    bool isChangedSinceAutosave() const { return changedSinceAutosave; }
    void setChangedSinceAutosave(bool changed) { changedSinceAutosave = changed ? 1 : 0; }
    C_drawing_header &getHeader() { return header; }
    // Each store made in the run has a number of its own: whoever keeps something of a drawing
    // tells it from a new one made later at the same address.
    uint64_t getSerial() const { return serial; }
    // The store holds another drawing now (a file opened into it): it takes a new number, as a
    // new store would, so that what was kept of the drawing before (the undo history) goes.
    void takeNewSerial();
    bool areGroupsOpen() const { return groupsOpen != 0; }
    void setGroupsOpen() { groupsOpen = 1; }
    void setGroupsClosed() { groupsOpen = 0; }
    // Whether a window selection since the selection was last emptied opened a group because
    // the groups are open: the selection then holds members of groups, not the groups.
    bool hasWholeGroupSelection() const { return groupOpenedBySelection != 0; }

    // Counting: the root counts itself, so an empty drawing answers 1.
    int countElements();
    int countOnLayer(short layer);
    // The elements on each layer, as countOnLayer counts them, in one walk over the drawing.
    C_layer_counts countPerLayer();

    // Insertion and removal. Each marks the drawing changed.
    // Links the element into the hot group as its newest member; answers the recent-ring slot.
    int add(C_geometric *element);
    // Takes the element out of the drawing without deleting it.
    void remove(C_geometric *element);
    // Takes the element out of the selection; when it is part of the drawing, then as remove,
    // and the erased ring owns it. A chained, baseline or driving dimension cannot come back
    // without the dimension it follows: the store keeps it out of the ring until its erased
    // elements are purged. The caller has drawn it erased.
    void erase(C_geometric *element);
    // Every element goes, as when the store is deleted: the store is empty as a new one, but for
    // its header, its change flags and whether its groups are open.
    void removeAllElements();
    // The selection, the ring of recent elements and the erased ring emptied (the erased
    // elements deleted) and the root group the hot group, as removeAllElements leaves them;
    // the elements stay.
    void emptyWorkingLists();
    // Whether the element is a member of the root group or of a group inside it.
    bool liesInDrawing(const C_geometric *element) const;
    // Draws the element erased on the main canvas and erases it from the drawing as erase does,
    // then draws again what lies in its place: the erasing took their lines away with it.
    void eraseShown(C_geometric *element);
    void undoLastInsert();
    void restoreLastErased();
    // The same for this element, when the erased ring holds it; false (nothing done) when not.
    bool restoreErased(C_geometric *element);
    // Deletes every element of the erased ring, and the erased dimensions kept out of it.
    void purgeErased();
    bool isErased(C_geometric *element) const;
    void forgetErased(C_geometric *element) override;
    int pushRecent(C_geometric *element) override;
    void forgetRecent(C_geometric *element) override;
    void replaceRecent(C_geometric *old, C_geometric *now) override;
    // Answers the new count; a null element is ignored (0).
    int addReferencedElement(C_geometric *element) override;
    // Sets every entry holding the element to null; answers the count of entries.
    int removeReferenced(C_geometric *element);
    // The element is being destroyed: it leaves the reference list, an erased element whose
    // group it was names no group, so that restoring it never follows a dead pointer, and a
    // destroyed hot group leaves the root group hot.
    void forgetDestroyed(C_geometric *element) override;

    // Hot group.
    // The group must be linked into a group (picked groups always are).
    void group_hot(C_group *group);
    void resetHotGroup();
    void hotGroupUp();
    // The group of the element nearest to the point becomes the hot group and flashes.
    void pickHotGroup(const C_point &p);
    // Deletes a group other than the root with all its members.
    void deleteGroup(C_group *group);

    // The selection list.
    void addToTmpList(C_geometric *element);
    // As addToTmpList for each element in their order, the selection looked through once for all
    // of them: selecting a whole drawing does not walk the selection for each element.
    void addToTmpList(const std::vector<C_geometric *> &elements);
    void removeOneFromTmpList(C_geometric *element) override;
    void removeFromTmpList(const C_element_list &list);
    void clearTmpList();
    void blinkTmpList();
    void blinkList(const C_element_list &list);
    void groupTmpList();
    // The listed curve pieces, ordered into one chain, become a new group named "3D_GROUP" in
    // the hot group, the newest insertion; it is the new selection. Elements of a group named
    // "3D_GROUP_STORED" stay where they are. A selection holding anything but curve pieces, or
    // nothing outside such groups, is left as it is.
    void makeGroupFromTmpList();
    void moveTmpListToRoot();
    void setLayerOfTmpList(uint8_t layer);
    void eraseTmpList(C_display *display);
    void eraseTmpListTexts(C_display *display);
    void eraseTmpListDimensions(C_display *display);
    void eraseTmpListPlanes(C_display *display);

    // Drawing and output.
    void redrawAll(C_display *display);
    void redrawHotGroup(C_display *display);
    // The origin marker and every drawable member over what the display shows already.
    void drawAllMembers(C_display *display);
    void redrawRegion(C_display *display, const C_box &region);
    void plotWindow(C_display *device, const C_point &corner1, const C_point &corner2);
    // Plots nothing when there is no placement copy.
    void plotPlacementWindow(C_display *device, const C_point &corner1, const C_point &corner2);
    // The same plots handed to walk as their passes instead, for a caller that draws them
    // itself (in pieces, on several devices); the passes hold only during the call.
    void plotWindowPasses(const T_plot_walk &walk, const C_point &corner1, const C_point &corner2);
    void plotPlacementPasses(const T_plot_walk &walk, const C_point &corner1,
                             const C_point &corner2);

    // Layer operations on the members of the root group.
    // Adds a copy of every element on layer from, moved to layer to and with the display flag;
    // a plain group with elements on layer from gives a group of copies of those elements.
    // Relations among the copied elements join the copies.
    void copyLayer(int from, int to);
    void moveLayer(int from, int to);
    void eraseLayer(int layer);
    // Every element that is a copy of an earlier element of its type (group members included,
    // in drawing order) goes to the layer; the first of each set of copies stays where it is.
    void moveDuplicatesToLayer(int layer);
    void objectToLayerAll(uint8_t typeCode, int layer);
    void applyAutoLayerAll();

    // The drawing file. store writes the element part in the settings' output mode (the
    // reference records in the drawing-file modes, the members of the root group, the closing
    // bytes of the export modes) and clears both change flags; it answers 0 only when the first
    // flush of output mode 6 fails. retrieve reads the reference records and the elements that
    // follow the layer records into the root group, resolves their references, draws them on the
    // display when one is given and sets modified; it answers 0 when the file was damaged or cut
    // short (the elements read before stay), else 1.
    int store(C_outstream &out);
    // The same without the change flags: what a save would write. The elements are numbered
    // by the kept numbering when it is not null, else afresh. Stored, when given, is called with
    // null where the records of the root group's members begin, then after each member.
    int storeElements(C_outstream &out, C_save_ids *keptIds = nullptr,
                      const std::function<void(C_geometric *)> &stored = nullptr);
    int retrieve(C_instream &in, C_display *display);
    // Reads the reference records and the element records of a file of the version into the
    // group and resolves their references, as retrieve does for the root group; the group may
    // lie outside the drawing. 0 when the records were damaged or cut short, else 1. Each
    // element read keeps its id in the numbering when it is not null.
    int retrieveMembers(C_instream &in, C_group &group, int version,
                        C_save_ids *keptIds = nullptr);
    // How many elements the last retrieve or retrieveMembers read whole and left out as invalid
    // (isDroppedOnReading): a load says so, since the drawing then lacks what the file held.
    int droppedByLastRead() const { return droppedOnReading; }
    // The attached elements: each non-null entry of the reference list as a reference record,
    // then the end record (output modes 1 to 4 only).
    void storeReferenceList(C_outstream &out);
    // Reads reference records up to their end record; the elements read are known only to the
    // map until the elements holding them are resolved. 1 at the end record, 0 when the records
    // are damaged or cut short.
    int retrieveReferenceList(C_instream &in, C_address_map &map);

    // Selection and picking
    // The queries walk the members of a group oldest first, visible members only, and test boxes
    // before any exact geometry. depth bounds the descent into nested groups: 0 stays at the
    // group's own level. Plain groups are also opened while the groups are open (setGroupsOpen).
    // The selections answer the number of elements appended to the output.
    // Elements inside the window or meeting its border; members whose box only meets the window
    // are put to the outline test.
    int selectInsideWindow(const C_box &window, C_element_list &out, int depth, C_group *group,
                           const C_type_set &types);
    int selectInsideWindowArray(const C_box &window, C_mglist &out, int depth, C_group *group,
                                const C_type_set &types);
    // Elements with the display flag whose box meets the window.
    int selectMeetingWindow(const C_box &window, C_element_list &out, int depth, C_group *group,
                            const C_type_set &types);
    int selectMeetingWindowArray(const C_box &window, C_mglist &out, int depth, C_group *group,
                                 const C_type_set &types);
    // Dimensions with the display flag whose box meets the window, but for later members of a
    // baseline group or chain (nc bit 1).
    int selectDimensionsMeetingWindow(const C_box &window, C_element_list &out, int depth,
                                      C_group *group);
    // The window selection of the commands: elements whose display box lies inside the window,
    // with the crossing switch also those that cut its border. A group named "pmt" is not opened
    // by open groups; an opening because the groups are open sets groupOpenedBySelection.
    int selectByWindow(const C_box &window, C_element_list &out, int depth, C_group *group,
                       const C_type_set &types);
    // As selectByWindow, inside only, leaving groupOpenedBySelection alone.
    int selectByWindowArray(const C_box &window, C_mglist &out, int depth, C_group *group,
                            const C_type_set &types);
    // As selectByWindow, with every group opened while the groups are open; of the
    // coordinate-table points only those of the current table.
    int selectForCoordinateTable(const C_box &window, C_element_list &out, int depth,
                                 C_group *group, const C_type_set &types);
    // Elements inside the polygon or meeting its border. The polygon is closed when its last
    // point does not repeat the first.
    int selectInPolygon(const C_point_list &polygon, C_element_list &out, int depth,
                        C_group *group, const C_type_set &types);
    int selectInPolygonArray(const C_point_list &polygon, C_mglist &out, int depth,
                             C_group *group, const C_type_set &types);
    // Elements inside the polygon, with the crossing switch also those that cut its border.
    int selectInsidePolygon(const C_point_list &polygon, C_element_list &out, int depth,
                            C_group *group, const C_type_set &types);
    // The element nearest to the point among those whose box meets the pick box; null when
    // none. At equal distances the first collected wins unless a later one is on an editable
    // layer and the first is not.
    C_geometric *pick(const C_point &p, int depth, C_group *group, const C_type_set &types);
    // As pick with the candidates' distances measured by the function (a squared distance).
    using T_pick_distance = double (*)(C_geometric *candidate, const C_point &p);
    C_geometric *pick(const C_point &p, int depth, C_group *group, const C_type_set &types,
                      T_pick_distance distance);
    // As pick at depth 0. While the groups are open that pick goes into every group and so finds
    // no group itself; when it finds nothing, the members of group are then taken whole, so that
    // a command that names or tags a group finds it under the point either way.
    C_geometric *pickGroupLike(const C_point &p, C_group *group, const C_type_set &types);
    // The same over the dimensions that are no later member of a group or chain (nc bit 1).
    C_geometric *pickDimension(const C_point &p, int depth, C_group *group);
    // The nearest element of each set (with equal sets the nearest and the second nearest);
    // answers how many were found. A found element a brings its scale into the settings.
    int pickTwo(const C_point &p, int depth, C_group *group, const C_type_set &typesA,
                const C_type_set &typesB, C_geometric *&a, C_geometric *&b);
    // Snaps p to the nearest element point (1), to an intersection of two elements (1, or 2
    // when their scales differ; an intersection counts with twice its squared distance) or to
    // the drawing origin (3, element null); 0 leaves p unchanged when nothing is in range.
    // While arcPreference is on, a full circle wins over an arc at the same distance.
    int pickNearestPoint(C_point &p, C_geometric *&element, int depth, C_group *group,
                         const C_type_set &types);
    // The text gaps (widened by their margin) of the shown dimensions that meet the area.
    std::vector<C_box> textGapsMeeting(const C_box &area) { return textGaps.meeting(*this, area); }

private:
    // Modified, also since the last autosave, by an element taken in or out, which noted it.
    void markModified();
    // After the resolution pass of a load: the elements read from the reference records that an
    // element below the group that received the load took as its attached element join the
    // reference list, which the save writes, in the order of the file, so that the next save
    // writes them in the order they were read; the others are destroyed.
    void keepClaimedReferences(C_group &loaded);
    bool liesInTree(C_group *group);
    // The selection, the attached and the erased elements emptied and the tree deleted.
    void deleteTree();
    // As erase, for an element out of the selection already.
    void eraseUnselected(C_geometric *element);
    bool holdsHotGroup(C_geometric *element);
    // An element out of the erased ring goes back into the drawing: into the group, or the root
    // group when it is gone or no longer in the drawing.
    void putBack(C_geometric *element, C_group *group);
    // Adds the drawn box of each element it erases (getDrawnBox, all that erasing it drew over)
    // to `erased`.
    int eraseListed(C_display *display, bool (*matches)(C_geometric *), bool clearFill,
                    C_box &erased);
    // Draws again what lies in the area of the erased elements, and the few pixels a wide pen
    // reaches beyond it: drawing them erased took the lines of the others there away.
    void redrawErasedArea(C_display *display, const C_box &erased);
    void plotSubject(C_geometric *subject, const T_plot_walk &walk, const C_point &corner1,
                     const C_point &corner2);

    C_drawing_header header;
    uint64_t serial;
    uint8_t modified = 0;
    uint8_t changedSinceAutosave = 0;
    uint32_t fileMatches = 0;
    uint8_t groupsOpen = 1;
    uint8_t groupOpenedBySelection = 0;
    bool deletingTree = false;
    C_group *rootGroup;
    C_group *hotGroup;
    C_element_list TmpList;
    C_mglist referenceList{100};
    std::vector<std::unique_ptr<C_geometric>> unclaimedReferences;   // read, not yet taken
    int droppedOnReading = 0;
    std::array<C_geometric *, ringSize> recentRing{};
    std::array<C_geometric *, ringSize> erasedRing{};
    std::vector<std::unique_ptr<C_geometric>> erasedForGood;
    int32_t recentIndex = 0;
    int32_t erasedIndex = 0;
    C_text_gap_index textGaps;
};

// The store of the current drawing; null when there is none. Installing it also makes it the
// element store the elements talk to.
C_database *currentDatabase();
void setCurrentDatabase(C_database *database);

// The drawing the program works on, owned here. The program makes the first one; a new drawing
// replaces it: the one made before is deleted with its whole element tree, then a new empty one
// becomes current. dropCurrentDatabase deletes it at the end of the run; then no drawing is
// current.
C_database &replaceCurrentDatabase();
void dropCurrentDatabase();
// Forgets the current drawing without deleting it, for a process that ends right after: a large
// drawing takes longer to delete element by element than the rest of the process's end, and its
// memory goes back with the process. It stays current until the next drawing replaces it.
void abandonCurrentDatabase();

// The element or group that the copy-and-place commands carry between their steps; null when
// there is none. Its owner is the command that set it.
C_geometric *placementCopy();
void setPlacementCopy(C_geometric *copy);

// The pattern element of the second hatch kind, owned here; null until one is taken. A new
// pattern deletes the one before; null deletes it.
C_geometric *shatchPattern();
void setShatchPattern(std::unique_ptr<C_geometric> pattern);

// On while a coordinate-table point snaps to the circle it lists: a full circle then wins over an
// arc or circle that is not one and lies at the same distance.
extern int16_t arcPreference;
