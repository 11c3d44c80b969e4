/*
 * Keeps the profile chosen for drawing strands, read from two text files, one for straight pieces
 * and one for bends. Menu codes set kind, size and angle step or load a file; they only mark the
 * data as unread, and the check methods later pick the matching line and store its sizes divided
 * by the drawing scale. The angle methods snap directions to the chosen step, and the group
 * methods give strands their name and tag. A single shared object holds all this, so the menu and
 * the callers of profile() work on the same choice.
 */
#include "modules/strands/profile.h"

#include "controller/system_function_registry.h"
#include "database/database.h"
#include "database/group.h"
#include "elements/strand_pieces.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/view_hooks.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using std::numbers::pi;

namespace {

constexpr const char *profileFolders = "~lib/alp,!lib/alp,$lib/alp";
constexpr int messageUnreadableAtCheck = 419;
constexpr int messageNoMatchingLine = 922;
constexpr int messageNotFound = 923;
constexpr int messageUnreadableAtLoad = 924;
constexpr int messageSubstituteSize = 958;
constexpr int messageInvalidValue = 211;
constexpr int messageNoProfileLoaded = 1532;
constexpr int messageEmptySelection = 919;
constexpr int messageNoStrandPiece = 921;
// Stands as the designation once a file could not be read at a check, so that the text of an
// earlier profile does not live on.
constexpr const char *invalidDesignation = "ungueltig";
// No bar is wider or bent wider than a kilometre; beyond it a number of a file is damage.
constexpr double maxProfileMillimetres = 1e6;
// More steps than this would not be told apart on any screen; the bound keeps the step
// arithmetic within int.
constexpr int maxAngleSteps = 3600;
// The menu entries that show a pen taken from a file and a rotation that followed a bend.
constexpr int settingsFunction = 10;
constexpr int commandFunction = 20;
constexpr int rotateCoordinatesCommand = 53;
constexpr const char *entryStateValue = "arg";

// The catalogue text, cut to 100 characters, with the name in the place of its "%s".
void showWithName(int number, const char *name)
{
    C_string format;
    format.assignPart(100, C_message(number).getText());
    const C_string text = substituteTexts(format.c_str(), {name});
    C_text_message(text.c_str()).show();
}

std::string_view withoutLineEnd(std::string_view line)
{
    // Both characters are stripped, so files with either kind of line end read alike.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// The lines of a text, each without its line end.
std::vector<std::string_view> linesOf(std::string_view text)
{
    // The views point into the given text, which must outlive them.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(withoutLineEnd(text.substr(0, end)));
        if (end == std::string_view::npos)
            break;
        // A text that ends with a line end gives no extra empty line: "a\nb\n" yields a and b.
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The fields of a data line: the parts between '|', empty parts left out.
std::vector<std::string> fieldsOf(std::string_view line)
{
    std::vector<std::string> fields;
    while (!line.empty()) {
        const size_t bar = line.find('|');
        // A bar at position 0 means an empty part. "|50|100||12|" gives 50, 100 and 12, so an
        // empty column does not hold its place and the later fields move up.
        if (bar != 0)
            fields.emplace_back(line.substr(0, bar));
        if (bar == std::string_view::npos)
            break;
        line.remove_prefix(bar + 1);
    }
    return fields;
}

bool readFile(const char *path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

C_string textOf(std::string_view view)
{
    // A view need not end with a null character, so the text goes through a std::string first.
    return C_string(std::string(view).c_str());
}

// A number of the menu's text; a null text reads as 0.
int integerOf(const char *text)
{
    return text ? strtolInt(text, 10) : 0;
}

bool isText(const char *text, const char *expected)
{
    return text && std::string_view(text) == expected;
}

C_system_function *shareProfile()
{
    return &profile();
}

} // namespace

std::optional<C_profile_line> readProfileLine(std::string_view line, T_profile_file file)
{
    line = withoutLineEnd(line);
    // Lines with '#' are comments or the "#!" headers, which readHeaderLines handles at loading.
    if (line.starts_with('#'))
        return std::nullopt;
    const std::vector<std::string> fields = fieldsOf(line);
    const bool bend = file == T_profile_file::bend;
    // A straight line reads kind, size, width, designation; a bend line has the radius before the
    // designation, which moves it from field 3 to field 4. Fields beyond it are ignored.
    const size_t designationField = bend ? 4 : 3;
    if (fields.size() <= designationField)
        return std::nullopt;
    C_profile_line read;
    read.kind = strtolInt(fields[0].c_str(), 10);
    read.size = strtolInt(fields[1].c_str(), 10);
    read.width = std::atof(fields[2].c_str());
    read.radius = bend ? std::atof(fields[3].c_str()) : 0.0;
    read.designation = fields[designationField].c_str();
    // The condition is written as a negated range so that a value that is not a number also fails,
    // since every comparison with it is false.
    if (!(read.width > 0.0 && read.width <= maxProfileMillimetres))
        return std::nullopt;
    // The radius must exceed half the width, or the inner edge of the bend would have no radius
    // left. A width of 100 needs a radius above 50.
    if (bend && !(read.radius > read.width / 2 && read.radius <= maxProfileMillimetres))
        return std::nullopt;
    return read;
}

// A size of 0 in the file fits any request, a positive one is an upper limit, and a negative one
// must be met exactly. A line with 150 serves a request for 120 but not for 160.
bool profileSizeMatches(int lineSize, int requested)
{
    if (lineSize == 0)
        return true;
    return lineSize > 0 ? lineSize >= requested : lineSize == requested;
}

std::optional<C_profile_line> chooseProfileLine(std::string_view text, T_profile_file file,
                                                int kind, int size)
{
    // The first match wins, so the order of the file decides. Among lines of one kind with sizes
    // 100, 200 and 300, a request for 120 gets 200; were 300 listed before 200, it would get 300.
    for (std::string_view line : linesOf(text)) {
        std::optional<C_profile_line> read = readProfileLine(line, file);
        if (read && read->kind == kind && profileSizeMatches(read->size, size))
            return read;
    }
    return std::nullopt;
}

C_string bendDesignation(const C_string &format, int degrees)
{
    const std::string text = format.c_str();
    // The number is put in by hand, so text from a file is not used as a printf format. Just the
    // first "%d" is replaced: "A %d - 50" with 90 becomes "A 90 - 50".
    const size_t at = text.find("%d");
    if (at == std::string::npos)
        return format;
    return (text.substr(0, at) + std::to_string(degrees) + text.substr(at + 2)).c_str();
}

C_string designationWithoutAngle(const C_string &format)
{
    const std::string text = format.c_str();
    const size_t at = text.find("%d - ");
    if (at == std::string::npos)
        return format;
    // The 5 is the length of "%d - ", so "A %d - 50" becomes "A 50".
    return (text.substr(0, at) + text.substr(at + 5)).c_str();
}

void C_profile::reset()
{
    centreLineOn = 0;
    straightSource = {};
    bendSource = {};
    profileSize = 100;
    profileKind = 50;
    angleSteps = 12;
    // Sizes that hold until a file has been read; the bend's radius of 15 stays above half its
    // width of 10.
    bendRecord = {10.0, {}, {}, 15.0};
    straightRecord = {10.0, {}, {}, 0.0};
    strandName = nullptr;
    strandTag = nullptr;
    // Bit 1 is set from the start, so newStrandGroup makes groups until code 600 switches it off.
    options = 1;
}

int C_profile::execute(int code, const char *text)
{
    switch (code) {
    case 600:
        // Any text other than "0" or "1", null included, leaves the bit as it was. Codes 600 and
        // 602 change separate bits: from options 1, code 602 with "1" gives 3, and 600 with "0"
        // then gives 2.
        if (isText(text, "0") || isText(text, "1"))
            options = isText(text, "1") ? options | 1 : options & ~1;
        return 0;
    case 601:
        showSelectionStrandLengths();
        return 0;
    case 602:
        if (isText(text, "0") || isText(text, "1"))
            options = isText(text, "1") ? options | 2 : options & ~2;
        return 0;
    case 603:
        groupSelectionAsStrand();
        return 0;
    default:
        return setParameter(code, text);
    }
}

// Answers 0 when the value was taken, 1 when a file could not be loaded and message number 211 for
// a wrong angle step. Within a range of codes the value comes from the text, not from the code.
int C_profile::setParameter(int code, const char *text)
{
    if (code == 0) {
        if (isText(text, "0") || isText(text, "1"))
            centreLineOn = isText(text, "1") ? 1 : 0;
        else if (isText(text, "2"))
            centreLineOn = centreLineOn ? 0 : 1;
    } else if (code >= 1 && code <= 99) {
        // A null text reads as size 0 here.
        profileSize = integerOf(text);
        markForReading();
    } else if (code >= 100 && code <= 199) {
        profileKind = integerOf(text);
        markForReading();
    } else if (code >= 200 && code <= 299) {
        if (!text)
            return 1;
        const std::string names = text;
        const size_t bar = names.find('|');
        if (bar == std::string::npos)
            return loadProfile(text);
        // This is the bitwise operator, which does not stop at the first failure: both files are
        // loaded, and the answer is 1 when either of them failed.
        return loadProfile(names.substr(0, bar).c_str()) |
               loadSecondProfile(names.substr(bar + 1).c_str());
    } else if (code >= 300 && code <= 399) {
        return text ? loadSecondProfile(text) : 1;
    } else if (code >= 400 && code <= 499) {
        const int steps = integerOf(text);
        // The step count is a divisor in the angle methods, so 0 must not get in; a text without a
        // number reads as 0 and is refused. The earlier step count stays in force.
        if (steps < 1 || steps > maxAngleSteps)
            return messageInvalidValue;
        angleSteps = steps;
    }
    return 0;
}

// Size and kind select the line in both files, so a change of either makes both reads stale.
void C_profile::markForReading()
{
    straightSource.state = 1;
    bendSource.state = 1;
}

int C_profile::loadProfile(const char *name)
{
    // Tag and strand name are cleared along with the name, so a file whose headers omit them does
    // not inherit those of the profile before. Loading the second profile keeps both.
    straightRecord.name = nullptr;
    strandTag = nullptr;
    strandName = nullptr;
    return load(name, T_profile_file::straight);
}

int C_profile::loadSecondProfile(const char *name)
{
    bendRecord.name = nullptr;
    return load(name, T_profile_file::bend);
}

int C_profile::load(const char *name, T_profile_file file)
{
    C_profile_source &source = file == T_profile_file::bend ? bendSource : straightSource;
    // Set before the search, so that after a failed load the next check does not take the earlier
    // data for current.
    source.state = 1;
    if (!searchPath(name, profileFolders, source.path)) {
        showWithName(messageNotFound, name);
        // The empty path makes the next check report that no profile is loaded.
        source.path = C_string("");
        return 1;
    }
    std::string text;
    if (!readFile(source.path.c_str(), text)) {
        showWithName(messageUnreadableAtLoad, source.path.c_str());
        return 1;
    }
    // Only the headers are taken over here. The data lines wait for the check, because they depend
    // on kind, size and scale, which may still change.
    readHeaderLines(text, file);
    return 0;
}

void C_profile::readHeaderLines(std::string_view text, T_profile_file file)
{
    C_profile_record &record = file == T_profile_file::bend ? bendRecord : straightRecord;
    C_defaults &s = settings();
    for (std::string_view line : linesOf(text)) {
        // The key must follow "#!" directly; with a blank between them the line is passed over.
        // When a key occurs twice, the later line wins.
        if (!line.starts_with("#!"))
            continue;
        line.remove_prefix(2);
        // The value is the whole rest of the line, blanks included.
        auto valueOf = [line](std::string_view key) { return textOf(line.substr(key.size())); };
        if (line.starts_with("NAME=")) {
            record.name = valueOf("NAME=");
        } else if (line.starts_with("STRANG_ST=")) {
            strandTag = valueOf("STRANG_ST=");
        } else if (line.starts_with("STRANG=")) {
            strandName = valueOf("STRANG=");
        } else if (line.starts_with("COLOR=")) {
            s.setFillColor(valueOf("COLOR=").toInt());
        } else if (line.starts_with("PEN=")) {
            const int pen = valueOf("PEN=").toInt();
            // The range keeps the cast to uint8_t exact; a pen outside it leaves the current pen
            // and the menu unchanged.
            if (pen >= 0 && pen <= 15) {
                s.setCurrentPen(static_cast<uint8_t>(pen));
                viewHooks().showMenuEntryState(settingsFunction, pen, entryStateValue);
            }
        } else if (line.starts_with("LAYER=")) {
            const int layer = valueOf("LAYER=").toInt();
            if (layer >= 0 && layer <= 199)
                s.setWritingLayer(layer);
        }
    }
}

int C_profile::checkStraight(int preview)
{
    return check(T_profile_file::straight, preview);
}

// This one checks the bend file; checkStraight does the same for straight pieces.
int C_profile::checkProfile(int preview)
{
    return check(T_profile_file::bend, preview);
}

// Each file keeps the scale of its own last read: its data are stored divided by it.
int C_profile::check(T_profile_file file, int preview)
{
    const bool bend = file == T_profile_file::bend;
    C_profile_source &source = bend ? bendSource : straightSource;
    C_profile_record &record = bend ? bendRecord : straightRecord;
    const double scale = settings().getScale();
    // State 0 means read, 1 still to be read, -1 failed. Data that were read are good for one
    // scale, so another scale leads to a new read.
    if (source.state == 0 && scale == source.cachedScale)
        return 0;
    source.cachedScale = scale;
    // After a failure a preview gives up quietly, so the message is not repeated while the cursor
    // moves. A call that is no preview tries again and shows the message once more.
    if (source.state == -1 && preview)
        return -1;
    if (source.path.length() == 0) {
        C_message(messageNoProfileLoaded).show();
        source.state = -1;
        return -1;
    }
    std::string text;
    if (!readFile(source.path.c_str(), text)) {
        C_message(messageUnreadableAtCheck).show();
        record.designation = invalidDesignation;
        record.name = nullptr;
        strandTag = nullptr;
        strandName = nullptr;
        source.state = -1;
        return -1;
    }
    const std::optional<C_profile_line> line = chooseProfileLine(text, file, profileKind,
                                                                 profileSize);
    if (!line) {
        showWithName(messageNoMatchingLine, source.path.c_str());
        // Unlike an unreadable file, a missing line leaves the record as it was, so callers must
        // go by the answer -1.
        source.state = -1;
        return -1;
    }
    // A width of 100 in the file at scale 5 is stored as 20.
    record.width = line->width / scale;
    record.radius = bend ? line->radius / scale : 0.0;
    record.designation = line->designation;
    // Tells the user that another size was taken, such as 150 for a requested 120. A bend's
    // designation is shown without its angle, which is not known at this point.
    if (line->size != profileSize) {
        const C_string shown = bend ? designationWithoutAngle(line->designation)
                                    : line->designation;
        C_message(1, messageSubstituteSize, 2, " ", 2, shown.c_str(), 0).show();
    }
    // Set once the record is complete, so that an early return cannot pass for a finished read.
    source.state = 0;
    return 0;
}

// Gives the nearest whole number of steps, where a step is pi / angleSteps. A positive angle ends
// above -n and up to n, a negative one from -n to below n. An angle that is not finite counts as
// 0.
int C_profile::roundSteps(double angle) const
{
    if (!std::isfinite(angle))
        return 0;
    // A whole number of turns changes no direction; taking it off first bounds the step count.
    if (std::fabs(angle) > 2 * pi)
        angle = std::fmod(angle, 2 * pi);
    const double n = angleSteps;
    const double c = angle / pi;
    double k;
    if (angle > 0) {
        // With 12 steps, 100 degrees gives 6.67 + 0.5, cut to 7, which is 105 degrees. 350 degrees
        // gives 23, and one turn of 24 steps taken off leaves -1, which is -15 degrees.
        k = std::trunc(c * n + 0.5);
        while (k > n)
            k -= 2 * n;
    } else {
        // Cutting goes toward zero, so a negative angle needs -0.5 to reach the nearest step.
        k = std::trunc(c * n - 0.5);
        while (k < -n)
            k += 2 * n;
    }
    return static_cast<int>(k);
}

C_point C_profile::snapAngle(C_point base, C_point target) const
{
    const C_defaults &s = settings();
    if (!s.isCoordRotated())
        return target;
    const double a = base.angleTo(target);
    const double rotation = s.getCoordRotation();
    // Steps count from the rotated axis. With a rotation of 10 degrees and 12 steps, a target at
    // 52 degrees lies 42 off the axis, which rounds to 45 and gives 55.
    const double snapped = rotation + roundSteps(a - rotation) * pi / angleSteps;
    // Turning the target about the base keeps its distance from the base.
    return C_matrix().setRotationAbout(base, snapped - a).transform(target);
}

double C_profile::roundAngleByCode(short inputCode, double angle) const
{
    const bool clickOrPreview = inputCode == 0 || inputCode == 1001 || inputCode == 1002;
    if (!settings().isCoordRotated() || !clickOrPreview)
        return angle;
    // The angle is rounded as given; unlike in snapAngle, the coordinate rotation is not taken off
    // first. Other input codes keep their exact angle.
    return roundSteps(angle) * pi / angleSteps;
}

void C_profile::followDirection(short inputCode, double direction) const
{
    C_defaults &s = settings();
    // Code 0 leaves the rotation alone. The method can be const because it changes the shared
    // settings and not the profile.
    if (inputCode != 0 && s.isCoordRotated()) {
        s.setCoordRotation(direction);
        viewHooks().showMenuEntryState(commandFunction, rotateCoordinatesCommand,
                                       entryStateValue);
    }
}

// Gives null when bit 1 of the options is off, so the caller must be ready to draw without a
// group. An empty name or tag is left unset.
C_group *C_profile::newStrandGroup() const
{
    if (!(options & 1))
        return nullptr;
    auto *group = new C_group;
    if (strandName.length() > 0)
        group->setName(strandName);
    if (strandTag.length() > 0)
        group->setTag("ST", strandTag);
    return group;
}

void C_profile::showSelectionStrandLengths()
{
    C_database *database = currentDatabase();
    if (!database || database->getTmpList().isEmpty()) {
        C_message(messageEmptySelection).show();
        return;
    }
    if (sumStrandLengths(database->getTmpList()) != 0)
        C_message(messageNoStrandPiece).show();
}

void C_profile::groupSelectionAsStrand()
{
    C_database *database = currentDatabase();
    if (!database)
        return;
    // The first element is fetched before the grouping, because the new group is found through it
    // afterwards. With an empty selection it is null, and no group is named.
    C_geometric *first = C_tlist_iterator<C_geometric>(database->getTmpList()).next();
    database->blinkTmpList();
    database->groupTmpList();
    C_group *group = first ? first->getGroup() : nullptr;
    if (!group)
        return;
    if (strandName.length() > 0)
        group->setName(strandName);
    if (strandTag.length() > 0)
        group->setTag("ST", strandTag);
}

C_profile &profile()
{
    // Created at the first call and kept until the program ends, so the chosen profile lasts from
    // one command to the next.
    static C_profile object;
    return object;
}

void registerProfile(C_system_function_registry &registry)
{
    // Registered as shared, since the function hands out the address of the static object and not
    // a new one.
    registry.registerShared(95, shareProfile);
}
