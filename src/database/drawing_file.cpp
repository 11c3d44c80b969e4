#include "database/drawing_file.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/layer_records.h"
#include "database/old_nc_dimensions.h"
#include "database/translator_file.h"
#include "foundation/error_hook.h"
#include "foundation/streams.h"
#include "platform/huge_pages.h"
#include "platform/worker_processes.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int recordMarker = static_cast<int>(0xCCCCCCCC);
constexpr uint8_t referenceRecord = 29;
constexpr uint8_t referenceEndRecord = 30;
constexpr int typeCoordinatePoint = 33;

constexpr int paddedStart = 2048;
constexpr int paddedEnd = 9;

constexpr int firstVersionWithReferences = 460;
constexpr int firstVersionOfTitleHeader = 400;

constexpr int messageReferenceUnreadable = 1400;
constexpr int messageReferenceCircular = 1401;
constexpr int messageMoreUnreadable = 1500;
constexpr int messageMoreCircular = 1501;
constexpr int messageReferencesLeftOut = 1503;

// Where a symbol drawing is looked for: the working folder, the user's, the administrator's,
// the installation's.
constexpr const char *symbolFolders = ".,~,!,$";
// The shortest element record: marker, type byte, id, an empty relation list, tag and name, and
// the flag byte. A file holds no more ids than records of this length. Beyond the bound (a file
// of more than 256 MB) the further ids are found by hashing.
constexpr long long shortestRecord = 16;
constexpr long long maxReservedIds = 1 << 24;

void writeRecordHead(C_outstream &out, uint8_t type)
{
    out.writeInt32(recordMarker);
    out.write(&type, 1, 0);
}

void writeCurveLine(C_outstream &out, const char *text)
{
    out.writeLine(text, 0);
}

// The ten lines before the curves; the first counts the characters of the texts that vary.
void storeCurveHeader(C_outstream &out, C_drawing_header &header)
{
    header.stampDate(0);
    const bool scaled = settings().getScaleOnStore() != 0;
    const char *title = scaled ? "Tolvix 3D TMP_2D_3D" : "Tolvix 3D CURVE";
    const int length = 9 + static_cast<int>(std::strlen(title)) + header.getVersion().length() +
                       header.getDate().length() + header.getCreationDate().length();
    char count[16];
    std::snprintf(count, sizeof count, "%d", length);
    writeCurveLine(out, count);
    writeCurveLine(out, "6");
    writeCurveLine(out, title);
    writeCurveLine(out, header.getVersion().c_str());
    writeCurveLine(out, "");
    writeCurveLine(out, header.getDate().c_str());
    writeCurveLine(out, header.getCreationDate().c_str());
    writeCurveLine(out, "");
    writeCurveLine(out, "D curve");
    writeCurveLine(out, scaled ? "T TMP_2D_3D" : "T CURVES");
}

// Visits the attached element of every element of the tree, in the order of the tree.
template <class Visit> void visitAttached(C_group &group, const Visit &visit)
{
    C_group_iterator members(&group);
    while (C_geometric *member = members.next()) {
        if (C_geometric *attached = member->getAttached())
            visit(attached);
        if (C_group *inner = member->asGroup())
            visitAttached(*inner, visit);
    }
}

// An invalid element writes no record: its head alone would name nothing.
void storeReferenceRecord(C_outstream &out, C_geometric *element)
{
    if (element && !element->isInvalid()) {
        writeRecordHead(out, referenceRecord);
        element->store(out);
    }
}

int shown(int message)
{
    C_message(message).show();
    return message;
}

// The message followed by the count.
void showCounted(int message, int count)
{
    C_message(1, message, 2, (" " + std::to_string(count)).c_str(), 0).show();
}

// A drawing that cannot be read: the message names the file, as the user may have named several.
int shownFor(const char *path, int message, const char *detail = "")
{
    C_message(2, path, 2, ":\n", 1, message, 2, detail, 0).showLong();
    return message;
}

// Header, layer table and store, or the store alone where the store writes its own header.
bool writeDrawingParts(C_outstream &out, C_database &database, short keepCreationDate,
                       short dateBlock)
{
    const T_output_mode mode = settings().getOutputMode();
    if (isTranslatorOutputMode(mode))
        return database.store(out) != 0;
    C_drawing_header &header = database.getHeader();
    header.setFromSettings(settings());
    header.stampDate(keepCreationDate);
    if (mode == T_output_mode::curves)
        return database.store(out) != 0;
    if (!header.store(out, nullptr, dateBlock))
        return false;
    storeLayers(settings().getLayerTable(), out);
    return database.store(out) != 0;
}

// Writes into a temporary file beside the target and renames it over the target once every
// write succeeded. After a failure the target stays as it was, and so does the drawing's changed
// state, which the store clears once it has written everything into the stream.
T_save_result saveSafely(const char *target, C_database &database, short keepCreationDate,
                         short dateBlock)
{
    const bool padded = settings().getOutputMode() == T_output_mode::padded;
    const bool modified = database.isModified();
    const bool changedSinceAutosave = database.isChangedSinceAutosave();
    const T_save_result result = saveReplacing(
        target,
        [&](C_outstream &out) {
            return writeDrawingParts(out, database, keepCreationDate, dateBlock);
        },
        padded);
    if (result != T_save_result::saved) {
        database.setModified(modified);
        database.setChangedSinceAutosave(changedSinceAutosave);
    }
    return result;
}

// A failed write shows 822 (1664 beyond the file-size limit), a failed rename over the file
// 1725 with the system's reason (errno), and a writer that refused 1094. Answers 0 or the
// message shown.
int shownResult(T_save_result result)
{
    switch (result) {
    case T_save_result::saved:
        return 0;
    case T_save_result::writeFailed:
        return shown(messageWriteFailed);
    case T_save_result::beyondSizeLimit:
        return shown(messageBeyondSizeLimit);
    case T_save_result::notRenamed:
        return shown(messageWithSystemReason(messageNotRenamed, errno));
    default:
        return shown(messageCannotWrite);
    }
}

C_database &drawing(const char *location)
{
    C_database *database = currentDatabase();
    if (!database)
        fatalError(location, 6);
    return *database;
}

int refuseLegacyFile(const char *path)
{
    return shownFor(path, messageCannotRead,
                    ": das alte Dateiformat (vor Version 4) wird nicht gelesen");
}

T_legacy_file_reader legacyFileReader = nullptr;

// Reads a file of the old binary format into a store of its own and moves its members into the
// group, oldest first. False when there is no reader or it fails.
bool takeLegacyMembers(C_group &group, const char *path, C_layer_table *layers)
{
    if (!legacyFileReader)
        return false;
    C_layer_table ownLayers;
    C_database scratch;
    if (!legacyFileReader(scratch, path, nullptr, layers ? *layers : ownLayers, false))
        return false;
    while (C_geometric *member = scratch.getRootGroup()->takeFirst())
        member->link(&group);
    return true;
}

} // namespace

// ---- the element store's part of the file ----

int C_database::store(C_outstream &out)
{
    if (!storeElements(out))
        return 0;
    setModified(0);
    changedSinceAutosave = 0;
    return 1;
}

int C_database::storeElements(C_outstream &out, C_save_ids *keptIds,
                              const std::function<void(C_geometric *)> &stored)
{
    C_save_ids_scope ids(static_cast<uint32_t>(rootGroup->countElements()), keptIds);
    // A group's box only grows while its members are edited; reading makes it the box of the
    // members, and so must the save, or the drawing read back would save another box.
    rootGroup->uniteMemberBoxes();
    curveExportState() = C_curve_export_state();
    const T_output_mode mode = settings().getOutputMode();
    if (mode == T_output_mode::curves) {
        storeCurveHeader(out, header);
    } else if (mode == T_output_mode::padded) {
        out.writeInt32(paddedStart);
        if (!out.flush())
            return 0;
    } else if (isTranslatorOutputMode(mode)) {
        writeTranslatorHeader(out);
        storeLayers(settings().getLayerTable(), out);
    } else {
        storeReferenceList(out);
    }
    if (stored)
        stored(nullptr);
    rootGroup->storeMemberRecords(out, stored);
    if (mode == T_output_mode::padded) {
        out.writeInt32(paddedEnd);
        out.writeInt32(0);
    } else if (mode == T_output_mode::curves) {
        out.writeByte('E');
    }
    return 1;
}

void C_database::storeReferenceList(C_outstream &out)
{
    if (!isDrawingFormOutputMode(settings().getOutputMode()))
        return;
    // Only the attached elements of the drawing's elements: copies that a command holds outside
    // the drawing (a cut-out waiting to be placed) keep theirs in the list meanwhile, and a file
    // naming them would read back with elements that no one holds.
    std::unordered_set<const C_geometric *> held;
    visitAttached(*rootGroup, [&held](C_geometric *attached) { held.insert(attached); });
    for (int i = 0; i < referenceList.count(); ++i)
        if (held.contains(referenceList[i]))
            storeReferenceRecord(out, referenceList[i]);
    writeRecordHead(out, referenceEndRecord);
}

// The elements read here belong to no group: until the elements holding them take them in the
// resolution pass, the store keeps them (keepClaimedReferences).
int C_database::retrieveReferenceList(C_instream &in, C_address_map &map)
{
    int marker = 0;
    uint8_t type = 0;
    if (!in.readInt32(marker) || marker != recordMarker || !in.read(&type, 1, 0))
        return 0;
    if (type == referenceEndRecord)
        return 1;
    if (type != referenceRecord)
        return 0;
    for (;;) {
        const int next = scanToRecord(in);
        if (next < 0)
            return 0;
        if (next == referenceRecord)
            continue;
        if (next == referenceEndRecord)
            return 1;
        C_geometric *element = next == typeCoordinatePoint ? nullptr : createElement(next);
        if (!element)
            return 0;
        unclaimedReferences.emplace_back(element);
        if (!element->retrieve(in, map)) {
            map.noteDamage();
            return 0;
        }
        // What the element records leave out is dropped here too: no one may take it, and a save
        // would write its reference record without a body.
        if (isDroppedOnReading(element)) {
            map.retire(unclaimedReferences.back().release());
            unclaimedReferences.pop_back();
            map.noteDropped();
        }
    }
}

void C_database::keepClaimedReferences(C_group &loaded)
{
    if (unclaimedReferences.empty())
        return;
    std::unordered_set<const C_geometric *> attached;
    visitAttached(loaded, [&attached](C_geometric *element) { attached.insert(element); });
    for (std::unique_ptr<C_geometric> &element : unclaimedReferences)
        if (attached.contains(element.get()))
            addReferencedElement(element.release());
    unclaimedReferences.clear();
}

// Damage in the reference records leaves the position of the element records unknown, so the
// elements are read only after complete reference records.
int C_database::retrieve(C_instream &in, C_display *display)
{
    const int version = versionOf(header.getVersion());
    const int complete = retrieveMembers(in, *rootGroup, version);
    if (writesOldNcDimensions(version))
        fixOldNcDimensions(*rootGroup);
    if (display) {
        rootGroup->draw(display, 0);
        display->repaint();
    }
    modified = 1;
    return complete;
}

int C_database::retrieveMembers(C_instream &in, C_group &group, int version,
                                C_save_ids *keptIds)
{
    // The drawings that the elements read through their references count against the budget
    // of the outermost read.
    const C_nested_reading_scope nestedReading;
    const C_pages_prepared_ahead pagesReady;
    // A read puts many elements in at once: the change is noted as one of no known place, so
    // that each element read costs no note of its own and whoever keeps a copy of the drawing
    // takes it whole.
    noteElementChange();
    // An element may read a drawing of its own while this one is read: the references of the
    // outer read wait aside until its own resolution pass.
    std::vector<std::unique_ptr<C_geometric>> outerReferences = std::move(unclaimedReferences);
    unclaimedReferences.clear();
    C_address_map map;
    map.reserveKeys(
        static_cast<uint32_t>(std::min(in.fileLength() / shortestRecord + 1, maxReservedIds)));
    setReadVersion(version);
    bool complete = true;
    if (version >= firstVersionWithReferences)
        complete = retrieveReferenceList(in, map) == 1;
    if (complete)
        complete = readMembers(group, in, map) == 1;
    resolveReferences(group, map, version);
    if (keptIds)
        map.keepIds(*keptIds);
    keepClaimedReferences(group);
    unclaimedReferences = std::move(outerReferences);
    droppedOnReading = map.droppedCount();
    if (group.replaceFillets() > 0)
        group.uniteMemberBoxes();
    return complete ? 1 : 0;
}

// ---- a drawing file read into a group ----

namespace {

// The ratio of the file's scale number to the drawing's; 1.0 when either is no usable number.
double scaleRatio(const C_drawing_header &file)
{
    const double ratio = file.getScale() / settings().getScale();
    return std::isfinite(ratio) && ratio > 0.0 ? ratio : 1.0;
}

// The file's name without its folders.
C_string lastPathPart(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return C_string(slash ? slash + 1 : path);
}

// The only member when it is a plain group, taken out of the group.
C_group *onlyPlainGroup(C_group &group)
{
    C_group_iterator members(&group);
    C_geometric *only = members.next();
    if (!only || members.next() || only->type() != C_group::typeCode)
        return nullptr;
    return static_cast<C_group *>(group.takeFirst());
}

// Every layer counts as editable while the work changes the members; the states are given back
// exactly as they were.
template <class Work> void onAllLayers(Work work)
{
    C_layer_table &layers = settings().getLayerTable();
    C_layer_table states;
    layers.copyStatesTo(states);
    layers.unlockAll();
    work();
    states.copyStatesTo(layers);
}

// The layer records, when a table is given, and the element records of a file of the titled
// form into the group. The layer records are read by the version of the current drawing: an
// empty one takes the file's. False when the layer records are damaged.
bool readTitledMembers(C_instream &in, const C_drawing_header &header, int version,
                       C_group &group, C_layer_table *layers)
{
    C_database &database = drawing("readTitledMembers");
    if (database.countElements() <= 1)
        database.getHeader().setVersion(header.getVersion());
    if (layers && !retrieveLayers(*layers, in))
        return false;
    database.retrieveMembers(in, group, version);
    return true;
}

// Drawings nested deeper than this are not read: a chain of files that each place the next one
// several times grows the work with every level.
constexpr size_t maxNestedDrawings = 16;

// The drawing files being read right now, by their full names, the opened drawing first.
std::vector<std::string> &drawingsBeingRead()
{
    static std::vector<std::string> reading;
    return reading;
}

// One name for one file, however a drawing spells its path.
std::string fullName(const char *path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    return error ? std::string(path) : full.string();
}

// Keeps the file in the list of drawings being read while it is read.
class C_reading_scope
{
public:
    explicit C_reading_scope(const std::string &name) { drawingsBeingRead().push_back(name); }
    ~C_reading_scope() { drawingsBeingRead().pop_back(); }
    C_reading_scope(const C_reading_scope &) = delete;
    C_reading_scope &operator=(const C_reading_scope &) = delete;
};

bool isBeingRead(const std::string &name)
{
    const std::vector<std::string> &reading = drawingsBeingRead();
    return std::find(reading.begin(), reading.end(), name) != reading.end();
}

bool isPlainFile(const char *path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// References left without a drawing for one cause: how many, and the file of the first.
struct C_reference_failures
{
    int count = 0;
    std::string first;
};

// What the references of one open have read, and what they left without a drawing.
struct C_nested_tally
{
    int scopes = 0;
    bool trial = false;
    int drawings = 0;
    long long elements = 0;
    int beyondBudget = 0;
    C_reference_failures unreadable;
    C_reference_failures circular;
};

C_nested_tally &nestedTally()
{
    static C_nested_tally tally;
    return tally;
}

int lastBeyondBudget = 0;

bool budgetSpent(const C_nested_tally &tally)
{
    const C_nested_budget &budget = nestedBudget();
    return tally.trial || tally.drawings >= budget.drawings || tally.elements >= budget.elements;
}

// The message naming the first reference's file, followed by the count of the others.
void showFailures(const C_reference_failures &failures, int message, int othersMessage)
{
    if (failures.count == 0)
        return;
    if (failures.count == 1) {
        C_message(1, message, 2, " ", 2, failures.first.c_str(), 0).show();
        return;
    }
    const std::string others = " " + std::to_string(failures.count - 1);
    C_message(1, message, 2, " ", 2, failures.first.c_str(), 2, "\n", 1, othersMessage, 2,
              others.c_str(), 0)
        .show();
}

C_reference_failures &failuresOf(C_nested_tally &tally, T_nested_load result)
{
    return result == T_nested_load::circular ? tally.circular : tally.unreadable;
}

void showTally(const C_nested_tally &tally)
{
    showFailures(tally.unreadable, messageReferenceUnreadable, messageMoreUnreadable);
    showFailures(tally.circular, messageReferenceCircular, messageMoreCircular);
    if (tally.beyondBudget > 0) {
        const std::string count = " " + std::to_string(tally.beyondBudget);
        C_message(1, messageBudgetSpent, 2, "\n", 1, messageReferencesLeftOut, 2, count.c_str(), 0)
            .show();
    }
}

} // namespace

C_nested_budget &nestedBudget()
{
    static C_nested_budget budget;
    return budget;
}

C_nested_reading_scope::C_nested_reading_scope(T_kind kind)
    : outermost(nestedTally().scopes == 0)
{
    C_nested_tally &tally = nestedTally();
    if (outermost) {
        tally = C_nested_tally{};
        tally.trial = kind == T_kind::trial;
    }
    ++tally.scopes;
}

C_nested_reading_scope::~C_nested_reading_scope()
{
    C_nested_tally &tally = nestedTally();
    --tally.scopes;
    if (!outermost || tally.trial)
        return;
    lastBeyondBudget = tally.beyondBudget;
    showTally(tally);
}

void noteReferenceWithoutDrawing(T_nested_load result, const char *path)
{
    C_nested_tally &tally = nestedTally();
    if (tally.scopes == 0) {
        C_nested_tally alone;
        failuresOf(alone, result) = {1, path};
        showTally(alone);
        return;
    }
    C_reference_failures &failures = failuresOf(tally, result);
    if (++failures.count == 1)
        failures.first = path;
}

int referencesBeyondLastBudget()
{
    return lastBeyondBudget;
}

void placeOnAllLayers(C_group &group, const C_matrix &m, double scale, double ratio)
{
    onAllLayers([&] {
        group.transformScaled(m, scale, 1);
        group.multiplyScale(1.0 / ratio);
    });
}

C_group *C_group::loadDrawingFile(const char *path, C_layer_table *layers, double scale,
                                  const C_point &position)
{
    startElementCount();
    int status = 0;
    C_instream in(path, status);
    if (status != 0)
        return nullptr;
    C_drawing_header header;
    const int version = header.retrieve(in, 1);
    if (version <= 0)
        return nullptr;
    if (version < firstVersionOfTitleHeader) {
        if (!takeLegacyMembers(*this, path, layers))
            return nullptr;
    } else if (!readTitledMembers(in, header, version, *this, layers)) {
        return nullptr;
    }
    if (isEmpty())
        return nullptr;
    C_group *loaded = onlyPlainGroup(*this);
    if (!loaded)
        loaded = this;
    if (loaded->getName().length() == 0)
        loaded->setName(lastPathPart(path));
    const double ratio = scaleRatio(header);
    const double s = scale * ratio;
    C_matrix toPosition, scaling, fromOrigin;
    toPosition.setTranslation(position);
    scaling.setScale(s, s);
    fromOrigin.setTranslation(-header.getOrigin());
    placeOnAllLayers(*loaded, toPosition * scaling * fromOrigin, s, ratio);
    return loaded;
}

C_group *C_group::readDrawingStream(C_instream &in, int version, const C_point &position)
{
    startElementCount();
    setReadVersion(version);
    if (version <= 0)
        return nullptr;
    if (version >= firstVersionOfTitleHeader &&
        drawing("readDrawingStream").retrieveMembers(in, *this, version) != 1)
        return nullptr;
    if (position.x != 0.0 || position.y != 0.0) {
        C_matrix toPosition;
        toPosition.setTranslation(position);
        placeOnAllLayers(*this, toPosition, 1.0, 1.0);
    }
    if (writesOldNcDimensions(version))
        fixOldNcDimensions(*this);
    return this;
}

std::unique_ptr<C_group> loadSymbol(const char *name)
{
    return loadSymbol(name, settings().getLayerTable());
}

std::unique_ptr<C_group> loadSymbol(const char *name, C_layer_table &layers)
{
    C_string path;
    if (!name || !searchPath(name, symbolFolders, path))
        return nullptr;
    int status = 0;
    C_instream in(path.c_str(), status);
    if (status != 0)
        return nullptr;
    C_drawing_header header;
    const int version = header.retrieve(in, 1);
    if (version < firstVersionOfTitleHeader)
        return nullptr;
    auto group = std::make_unique<C_group>();
    if (!readTitledMembers(in, header, version, *group, &layers))
        return nullptr;
    C_matrix fromOrigin;
    fromOrigin.setTranslation(-header.getOrigin());
    onAllLayers([&] {
        group->transform(fromOrigin);
        group->setScale(settings().getScale());
    });
    return group;
}

std::unique_ptr<C_group> loadNestedDrawing(const char *path, double scale, T_nested_load &result)
{
    C_nested_tally &tally = nestedTally();
    if (tally.scopes > 0 && budgetSpent(tally)) {
        ++tally.beyondBudget;
        result = T_nested_load::overBudget;
        return nullptr;
    }
    result = T_nested_load::unreadable;
    if (!path || !isPlainFile(path))
        return nullptr;
    const std::string name = fullName(path);
    if (isBeingRead(name) || drawingsBeingRead().size() > maxNestedDrawings) {
        result = T_nested_load::circular;
        return nullptr;
    }
    const C_reading_scope reading(name);
    ++tally.drawings;
    const int version = readVersion();
    auto group = std::make_unique<C_group>();
    C_group *loaded =
        group->loadDrawingFile(path, &settings().getLayerTable(), scale, C_point());
    setReadVersion(version);
    if (!loaded)
        return nullptr;
    tally.elements += loaded->countElements();
    result = T_nested_load::loaded;
    if (loaded != group.get())
        return std::unique_ptr<C_group>(loaded);
    return group;
}

// ---- the roads ----

void setLegacyFileReader(T_legacy_file_reader reader)
{
    legacyFileReader = reader;
}

void applyHeaderToSettings(const C_drawing_header &header)
{
    C_defaults &defaults = settings();
    defaults.setOriginPoint(header.getOrigin());
    defaults.setScale(header.getScale());
    const int size = header.getSheetSize();
    if (size == -1)
        defaults.setDrawingArea(header.getFreeFormat());
    else
        defaults.setSheetFormat(static_cast<int16_t>(size));
}

T_save_result writeDrawingFile(const char *path, T_output_mode outputMode, short keepCreationDate,
                               short dateBlock)
{
    C_database &database = drawing("writeDrawingFile");
    const C_output_mode_scope mode(outputMode);
    return saveSafely(path, database, keepCreationDate, dateBlock);
}

int saveDrawing(const char *path, T_output_mode outputMode, short keepCreationDate,
                short dateBlock)
{
    clearSkippedMembers();
    const int shown = shownResult(writeDrawingFile(path, outputMode, keepCreationDate, dateBlock));
    if (shown == 0)
        showInvalidMembersLeftOut();
    return shown;
}

void showInvalidMembersLeftOut()
{
    if (const int count = invalidMembersOnWrite())
        showCounted(messageInvalidNotSaved, count);
}

T_save_result writeWholeCopy(const char *path, const char *headerName)
{
    C_database &database = drawing("writeWholeCopy");
    const bool wasModified = database.isModified();
    C_drawing_header &header = database.getHeader();
    const C_string name = header.getName();
    header.setName(headerName);
    C_layer_table &layers = settings().getLayerTable();
    C_layer_table states;
    layers.copyStatesTo(states);
    for (int layer = 0; layer < C_layer_table::drawingLayerCount; ++layer)
        layers.setEditable(layer);
    const T_save_result result = writeDrawingFile(path, T_output_mode::drawing, 1, 0);
    states.copyStatesTo(layers);
    header.setName(name);
    database.setModified(wasModified);
    return result;
}

int saveWholeCopy(const char *path, const char *headerName)
{
    return shownResult(writeWholeCopy(path, headerName));
}

namespace {

// Writes the group as a drawing file of its own in the output mode: the header, the layer table,
// the attached elements of the group's members and the group's record. The header may show the
// group as its preview.
T_save_result writeGroupFile(const char *path, C_group &group, C_drawing_header &header,
                             T_output_mode mode, C_group *preview)
{
    const C_output_mode_scope scope(mode);
    return saveReplacing(path, [&](C_outstream &out) {
        if (!header.store(out, preview, 0))
            return false;
        storeLayers(settings().getLayerTable(), out);
        // The group's own attached elements: the drawing's reference list also names elements
        // the group does not hold, whose records would name no element of this file.
        const C_save_ids_scope ids(static_cast<uint32_t>(group.countElements()));
        visitAttached(group, [&out](C_geometric *element) { storeReferenceRecord(out, element); });
        writeRecordHead(out, referenceEndRecord);
        group.store(out);
        return true;
    });
}

// A copy of the drawing's header with the name, the part number "NONE_NR", the sheet format and
// scale of the settings and the origin.
C_drawing_header groupHeader(const char *name, const C_point &origin)
{
    C_drawing_header header = drawing("writeGroupDrawing").getHeader();
    header.setName(name);
    header.setPartNumber("NONE_NR");
    header.setFromSettings(settings());
    header.setOrigin(origin);
    return header;
}

} // namespace

T_save_result writeGroupDrawing(const char *path, C_group &group, const char *name,
                                const C_point &origin)
{
    C_drawing_header header = groupHeader(name, origin);
    return writeGroupFile(path, group, header, T_output_mode::drawing, nullptr);
}

T_save_result writeGroupExport(const char *path, C_group &group, const char *name,
                               const C_point &origin, T_output_mode outputMode, bool overwriting)
{
    C_drawing_header header = groupHeader(name, origin);
    if (overwriting) {
        int status = 0;
        C_instream old(path, status);
        if (status == 0)
            header.readCreationDate(old);
    }
    header.stampDate(overwriting ? 1 : 0);
    return writeGroupFile(path, group, header, outputMode, &group);
}

int autosaveDrawing(const char *path)
{
    if (!drawing("autosaveDrawing").isChangedSinceAutosave())
        return 0;
    return saveWholeCopy(path, "Autosave");
}

namespace {

// The work writes as a native save of every layer does; the settings come back after it.
template <class Work> void asStateWrite(Work work)
{
    const C_output_mode_scope scope(T_output_mode::drawing);
    C_defaults &s = settings();
    const int saveInactiveLayers = s.getSaveInactiveLayers();
    s.setSaveInactiveLayers(1);
    // Nothing is written while an earlier failure of a file stream is pending.
    clearStreamWriteError();
    work();
    s.setSaveInactiveLayers(saveInactiveLayers);
}

// Whether the store's reference list names an element: the reference records name only those,
// so while it names none, no member holds an attached element that matters.
bool listsReferences(C_database &database)
{
    const C_mglist &references = database.getReferenceList();
    for (int i = 0; i < references.count(); ++i)
        if (references[i])
            return true;
    return false;
}

// Whether the member or an element below it has an attached element.
bool holdsAttached(C_geometric &member)
{
    bool holds = member.getAttached() != nullptr;
    if (C_group *group = member.asGroup())
        visitAttached(*group, [&holds](C_geometric *) { holds = true; });
    return holds;
}

} // namespace

void writeDrawingState(C_database &database, C_outstream &out, C_save_ids *keptIds,
                       C_state_layout *layout)
{
    asStateWrite([&] {
        if (!layout) {
            database.storeElements(out, keptIds);
        } else {
            layout->members.clear();
            const bool listed = listsReferences(database);
            database.storeElements(out, keptIds, [&](C_geometric *member) {
                if (member)
                    layout->members.push_back(
                        {member, out.position(), listed && holdsAttached(*member)});
                else
                    layout->membersStart = out.position();
            });
        }
        out.flush();
    });
}

// A group's box only grows while its members are edited: as storeElements does for every group,
// each group written takes the box of its members.
void writeStateMembers(C_database &database, const std::vector<C_geometric *> &members,
                       C_outstream &out, C_save_ids &keptIds, C_state_layout &layout)
{
    asStateWrite([&] {
        const C_save_ids_scope ids(0, &keptIds);
        const bool listed = listsReferences(database);
        for (C_geometric *member : members) {
            if (C_group *group = member->asGroup())
                group->uniteMemberBoxes();
            database.getRootGroup()->storeMemberRecord(out, member);
            layout.members.push_back({member, out.position(), listed && holdsAttached(*member)});
        }
        out.flush();
    });
}

bool readDrawingState(C_database &database, C_instream &in, C_save_ids *keptIds)
{
    const int version = versionOf(C_drawing_header().getVersion());
    return database.retrieveMembers(in, *database.getRootGroup(), version, keptIds) == 1;
}

bool readStateMembers(C_database &database, const std::string &records, C_group &group,
                      C_save_ids &keptIds)
{
    std::string stream;
    {
        C_outstream out(stream);
        writeRecordHead(out, referenceEndRecord);
        out.flush();
    }
    stream += records;
    C_instream in(stream);
    // A dimension goes where its record stands, as written, not to the root group.
    C_defaults &s = settings();
    const int dimensionsToRoot = s.getDimensionsToRoot();
    s.setDimensionsToRoot(0);
    const int version = versionOf(C_drawing_header().getVersion());
    const bool complete = database.retrieveMembers(in, group, version, &keptIds) == 1;
    s.setDimensionsToRoot(dimensionsToRoot);
    return complete;
}

int loadDrawing(const char *path, C_display *display)
{
    C_database &database = drawing("loadDrawing");
    const C_reading_scope reading(fullName(path));
    int status = 0;
    C_instream in(path, status);
    if (status != 0)
        return shownFor(path, messageCannotRead);
    C_drawing_header &header = database.getHeader();
    const int version = header.retrieve(in, 1);
    if (version <= 0)
        return shownFor(path, messageCannotRead);
    applyHeaderToSettings(header);
    if (version < firstVersionOfTitleHeader) {
        if (!legacyFileReader)
            return refuseLegacyFile(path);
        if (legacyFileReader(database, path, display, settings().getLayerTable(), true) !=
            legacyFileRead)
            return shownFor(path, messageCannotRead);
        return 0;
    }
    if (usableProcessors() > 1)
        in.readAhead();
    if (!retrieveLayers(settings().getLayerTable(), in))
        return shownFor(path, messageLayersDamaged);
    const int complete = database.retrieve(in, display);
    database.setModified(0);
    if (!complete)
        return shownFor(path, messageCannotRead);
    showDroppedElements(database);
    return 0;
}

void showDroppedElements(const C_database &database)
{
    if (const int dropped = database.droppedByLastRead())
        showCounted(messageElementsDropped, dropped);
}

bool looksLikeDrawingFile(const char *path)
{
    unsigned char start[C_drawing_header::startLength];
    std::ifstream in(path, std::ios::binary);
    return in.read(reinterpret_cast<char *>(start), sizeof start) &&
           C_drawing_header::beginsHeader(start);
}
