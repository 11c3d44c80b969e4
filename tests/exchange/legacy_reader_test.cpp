/*
 * Builds files of the old drawing format in memory, writes them to a temporary folder and checks
 * the elements, settings and messages that reading them leaves behind. The free helpers make
 * single records, a C_old_file gathers them, and the fixture writes it out and hands it to
 * readLegacyFile. What reached the drawing is then listed in order and compared. The last tests go
 * through loadDrawing, a group and the open command, for which the fixture registers the reader.
 * Drawing and settings are shared state, so a test that needs an empty drawing again calls
 * newDrawing.
 */
#include "dimension/legacy_reader.h"

#include "annotation/hatch.h"
#include "database/drawing_file.h"
#include "dimension/dimension.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "exchange/file_commands.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/golden_bytes.h"
#include "support/legacy_files.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace legacy_files;

// The code decides what the same four coordinates mean: 1 is a plain line, 2 an auxiliary one, 81
// a piece of a hatch boundary.
C_record line(double x1, double y1, double x2, double y2, int16_t code = 1)
{
    return {code, doubles({x1, y1, x2, y2})};
}

// The nine doubles of an arc record: centre, radius, start and end angle in degrees + 360.
C_record arc(int16_t code, double r, double start, double end)
{
    // The 360 is added here so that callers write plain angles: arc(3, 5, 0, 90) stores 360 and
    // 450.
    return {code, doubles({10, 20, r, start + 360, end + 360, 0, 0, 0, 0})};
}

// Code 15 opens a group of this name, code 16 closes the innermost open one; the closing records
// carry an empty name.
C_record groupRecord(int16_t code, const std::string &name)
{
    return {code, text(name, 128)};
}

// A linear dimension between two points, then its text record (code 23).
std::vector<C_record> dimension()
{
    Bytes textData = join({float64(3.5), text("50", 112), float64(0.7)});
    C_record body{21, doubles({0, 0, 0, 0, 0, 0, 50, 0, 10})};
    C_record textRecord{23, textData};
    // The two must stay adjacent and in this order, since the reader holds the dimension back
    // until its text record arrives.
    return {body, textRecord};
}

class LegacyReaderTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The tests compare whole message texts, which come from here by number: 92 for an unknown
        // record code, 477 for too many records.
        writeLib("messages_qt", "0\tbitte warten\n92\tunbekannt\n477\tzu viele\n");
        newDrawing();
        // Needed by the tests that go through loadDrawing, a group or the open command; read calls
        // the reader directly.
        setLegacyFileReader(readLegacyFile);
    }
    void TearDown() override
    {
        // The registration is global and would outlast the test. The drawing is closed while its
        // installation still exists.
        setLegacyFileReader(nullptr);
        closeDrawing();
        TempInstallation::TearDown();
    }

    // The first size bytes as the file of the name.
    std::string writeBytes(const Bytes &bytes, std::size_t size, const char *name)
    {
        const std::string path = (root / name).string();
        // The stream is a temporary, so the file is closed and complete when this statement ends.
        // A size below bytes.size() makes a cut file; a larger one would read past the buffer.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(size));
        return path;
    }
    std::string write(const C_old_file &f, const char *name = "old.kvd")
    {
        const Bytes bytes = fileBytes(f);
        return writeBytes(bytes, bytes.size(), name);
    }
    int read(const C_old_file &f, bool apply = false)
    {
        // The file old.kvd is written anew on each call, but the elements join whatever the
        // drawing already holds.
        return readLegacyFile(*database, write(f).c_str(), nullptr, settings().getLayerTable(),
                              apply);
    }
    std::vector<C_geometric *> members(C_group *group = nullptr)
    {
        // One level only: a nested group is a single entry, and listing its members takes another
        // call with that group.
        std::vector<C_geometric *> all;
        C_group_iterator it(group ? group : database->getRootGroup());
        while (C_geometric *e = it.next())
            all.push_back(e);
        return all;
    }

    C_scripted_shell shell;
};

TEST_F(LegacyReaderTest, LinesArcsAndCirclesTakeTheirGeometryAndAttributes)
{
    C_record auxiliary = line(0, 0, 0, 5, 2);
    C_record turned{27, doubles({0, 0, 10, 0}), 3, 2, 1, 6, 0, 90.0};
    C_record otherVariant{27, doubles({0, 0, 10, 0}), 3, 2, 1, 6, 1, 0.0};
    ASSERT_EQ(read({{line(1, 2, 3, 4), auxiliary, arc(3, 5, 0, 90), arc(6, 4, 0, 0),
                     arc(26, 4, 0, 0), line(1, 1, 1, 1), turned,
                     otherVariant}}),
              1);
    // Eight records leave six elements: the line from (1, 1) to itself is dropped, and so is the
    // second code 27 record, which differs from the first in its last two values.
    const std::vector<C_geometric *> elements = members();
    ASSERT_EQ(elements.size(), 6u);
    auto *first = static_cast<CLINE *>(elements[0]);
    EXPECT_EQ(first->getGeometry().p1.x, 1);
    EXPECT_EQ(first->getGeometry().p2.y, 4);
    // line() fills in only code and coordinates, so pen, colour and layer come from the values a
    // C_record starts with.
    EXPECT_EQ(first->getPen(), 2);
    EXPECT_EQ(first->getColor(), 4);
    EXPECT_EQ(first->getLayer(), 3);
    EXPECT_FALSE(first->isAuxiliary());
    EXPECT_TRUE(elements[1]->isAuxiliary());
    EXPECT_EQ(elements[2]->type(), typeArc);
    // From 0 to 90 degrees is a quarter turn; the 360 added to both angles cancels out in the
    // span.
    EXPECT_NEAR(static_cast<CARC *>(elements[2])->getGeometry().span, fullTurn / 4, 1e-9);
    // Codes 6 and 26 with equal start and end angles mean a full circle, not an arc of span 0.
    for (int i : {3, 4}) {
        const C_arc_geometry &g = static_cast<CARC *>(elements[i])->getGeometry();
        EXPECT_EQ(g.span, fullTurn) << i;
        EXPECT_EQ(g.rad, 4) << i;
    }
    // The line of zero length is dropped; the construction line turns by minus its angle.
    auto *construction = static_cast<CLINE *>(elements[5]);
    EXPECT_TRUE(construction->isAuxiliary());
    // Turning (10, 0) by -90 degrees about the line's start at (0, 0) gives (0, -10).
    EXPECT_NEAR(construction->getGeometry().p2.x, 0, 1e-9);
    EXPECT_NEAR(construction->getGeometry().p2.y, -10, 1e-9);
    EXPECT_EQ(database->isModified(), 1);
}

TEST_F(LegacyReaderTest, BoundaryElementsBecomeTheHatchThatFollowsThemOrGo)
{
    // This record stands between the boundary and its hatch and must not break the link between
    // them.
    const C_record parameters{11, Bytes(16 * 8, 0)};
    const C_record hatch{12, doubles({2, 45, 0, 0, 0, 0})};
    ASSERT_EQ(read({{line(0, 0, 10, 0, 81), line(10, 0, 10, 10, 81), line(10, 10, 0, 10, 81),
                     line(0, 10, 0, 0, 81), arc(86, 2, 0, 0), arc(83, 1, 0, 90), parameters,
                     hatch, line(0, 0, 5, 5, 81), line(20, 0, 30, 0)}}),
              1);
    const std::vector<C_geometric *> elements = members();
    ASSERT_EQ(elements.size(), 2u);
    ASSERT_EQ(elements[0]->type(), typeHatch);
    auto *hatched = static_cast<C_hatch *>(elements[0]);
    // Four lines, the circle of code 86 and the quarter arc of code 83 precede the hatch record,
    // and all six move into the hatch.
    EXPECT_EQ(members(hatched).size(), 6u);
    ASSERT_EQ(hatched->getFamilies().size(), 1u);
    EXPECT_EQ(hatched->getFamilies()[0].distance, 2);
    // The boundary line to (5, 5) has no hatch after it and is gone, so the plain line starting at
    // x = 20 comes next.
    EXPECT_EQ(static_cast<CLINE *>(elements[1])->getGeometry().p1.x, 20);
}

TEST_F(LegacyReaderTest, GroupRecordsRebuildNestedGroupsAndAnOpenGroupLeavesItsMembers)
{
    // The first two closing records end INNEN, then AUSSEN. The third finds no open group and
    // changes nothing. OFFEN is never closed, so no group comes of it and its line stays at the
    // top level.
    ASSERT_EQ(read({{groupRecord(15, "AUSSEN"), line(0, 0, 1, 0), groupRecord(15, "INNEN"),
                     line(0, 0, 2, 0), groupRecord(16, ""), groupRecord(16, ""),
                     groupRecord(16, ""), groupRecord(15, "OFFEN"), line(0, 0, 3, 0)}}),
              1);
    const std::vector<C_geometric *> elements = members();
    ASSERT_EQ(elements.size(), 2u);
    ASSERT_EQ(elements[0]->type(), typeGroup);
    EXPECT_STREQ(elements[0]->getNameText(), "AUSSEN");
    const std::vector<C_geometric *> outer = members(static_cast<C_group *>(elements[0]));
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(outer[0]->type(), typeLine);
    EXPECT_STREQ(outer[1]->getNameText(), "INNEN");
    EXPECT_EQ(members(static_cast<C_group *>(outer[1])).size(), 1u);
    EXPECT_EQ(elements[1]->type(), typeLine);
}

TEST_F(LegacyReaderTest, DimensionRecordWithItsTextRecordBecomesOneDimension)
{
    C_old_file f;
    f.records = dimension();
    f.records.push_back(line(0, 0, 1, 1));
    ASSERT_EQ(read(f), 1);
    const std::vector<C_geometric *> elements = members();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0]->type(), typeDimension);
    EXPECT_EQ(elements[1]->type(), typeLine);
}

// An unknown code shows 92, dumps its header and ends the reading; so does the 30000th record
// with 477. What was read before stays.
TEST_F(LegacyReaderTest, UnknownCodeAndRecordLimitEndTheReading)
{
    testing::internal::CaptureStdout();
    ASSERT_EQ(read({{line(0, 0, 1, 0), C_record{22, doubles({1, 2})}, line(0, 0, 2, 0)}}), 1);
    // Dump text still waiting in the C library's buffer goes into the capture before that is
    // collected.
    std::fflush(stdout);
    const std::string dump = testing::internal::GetCapturedStdout();
    EXPECT_NE(dump.find("UNBEKANNT: code=22 ... letztes Element code = 1"), std::string::npos);
    EXPECT_NE(dump.find("eb   :  3"), std::string::npos);
    // Only the line before the unknown record is there; the sound line after it is not reached.
    EXPECT_EQ(members().size(), 1u);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"unbekannt"});

    newDrawing();
    shell.messages.clear();
    C_old_file many;
    // These records leave no element. The first line is therefore record 30000 and still taken,
    // while the second, record 30001, is not reached.
    many.records.assign(29999, C_record{88, {}});
    many.records.push_back(line(0, 0, 1, 0));
    many.records.push_back(line(0, 0, 2, 0));
    ASSERT_EQ(read(many), 1);
    EXPECT_EQ(members().size(), 1u);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"zu viele"});
}

TEST_F(LegacyReaderTest, LayerNamesFollowOnlyTheMarker)
{
    // After a zero and the count 2 come the entries, each a number, a text length and the text.
    // Number 5003 names layer 3, and 0x107 names layer 7.
    const Bytes names = join({int32(0), int32(2), int32(5003), int32(6), text("Kontur", 6),
                              int32(0x107), int32(4), text("Mass", 4)});
    C_old_file f{{line(0, 0, 1, 0)}, names, 2};
    ASSERT_EQ(read(f), 1);
    EXPECT_EQ(std::string(settings().getLayerTable().getName(3).c_str()), "Kontur");
    EXPECT_EQ(std::string(settings().getLayerTable().getName(7).c_str()), "Mass");
    EXPECT_EQ(members().size(), 1u);

    newDrawing();
    C_old_file plain{{line(0, 0, 1, 0)}, {}, 1};
    ASSERT_EQ(read(plain), 1);
    EXPECT_EQ(members().size(), 1u);

    // A damaged file changes nothing: a count beyond any layer table; a table of negative size
    // after a sound name.
    C_old_file damaged{{}, join({int32(0), int32(100000)}), 0};
    EXPECT_EQ(read(damaged), 0);
    C_old_file badTable{{}, join({int32(0), int32(1), int32(5004), int32(3), text("Neu", 3)}), -1};
    EXPECT_EQ(read(badTable), 0);
    // The entry 5004 for layer 4 was itself in order, so the empty name shows that a failed
    // reading hands over none of its names.
    EXPECT_EQ(settings().getLayerTable().getName(4).length(), 0);
}

TEST_F(LegacyReaderTest, ApplyTakesSheetOriginAndScaleIntoAnEmptyDrawingOnly)
{
    // Differs from the 2 in the file, so that a change of format would show.
    settings().setSheetFormat(4);
    C_old_file f{{line(0, 0, 1, 0)}, {}, 0, '2'};
    ASSERT_EQ(read(f, false), 1);
    EXPECT_EQ(settings().getSheetFormat(), 4);
    EXPECT_EQ(settings().getScale(), 1.0);

    // The first reading left a line behind. With the drawing empty again, the apply flag is the
    // only difference between the two readings.
    newDrawing();
    ASSERT_EQ(read(f, true), 1);
    EXPECT_EQ(settings().getSheetFormat(), 2);
    EXPECT_EQ(settings().getOrigin().x, 5);
    EXPECT_EQ(settings().getScale(), 2.0);
}

// Every cut of a file with each kind of record keeps the elements of the records before the cut
// and answers that the file was read in part. A cut between two records reads as a whole file,
// the format having no end mark, but not the cut between a dimension and its text record; a cut
// before the records reads nothing.
TEST_F(LegacyReaderTest, CutFilesKeepTheRecordsBeforeTheCutAndSaySo)
{
    C_old_file f{{groupRecord(15, "G"), line(0, 0, 10, 0, 81),
                  C_record{12, doubles({2, 45, 0, 0, 0, 0})}, arc(3, 5, 0, 90), line(0, 0, 1, 0)}};
    for (const C_record &r : dimension())
        f.records.push_back(r);
    // The shown elements once the first n records are read: the open group leaves its members,
    // the boundary line waits hidden for its hatch, the dimension for its text record.
    const std::vector<int> shownAfter[] = {{},
                                           {},
                                           {},
                                           {typeHatch},
                                           {typeHatch, typeArc},
                                           {typeHatch, typeArc, typeLine},
                                           {typeHatch, typeArc, typeLine},
                                           {typeHatch, typeArc, typeLine, typeDimension}};
    // ends[n] is the file size after n records, and ends[0] that of a file without records. Seven
    // records give eight entries, matching shownAfter.
    std::vector<std::size_t> ends{fileBytes(C_old_file{}).size()};
    for (const C_record &r : f.records)
        ends.push_back(ends.back() + recordBytes(r).size());
    // The text record is the last of the seven, so it begins where the sixth, the dimension
    // itself, ends: at ends[6].
    const std::size_t dimensionTextBegins = ends[f.records.size() - 1];
    const Bytes bytes = fileBytes(f);
    // Cuts all over the file, and at each end of a record and one byte either side of it.
    std::set<std::size_t> sizes;
    for (std::size_t size = 2048; size < bytes.size(); size += 13)
        sizes.insert(size);
    // The minimum keeps the last end from giving a size beyond the buffer that writeBytes reads;
    // the set drops sizes met twice.
    for (const std::size_t end : ends)
        sizes.insert({end - 1, end, std::min(end + 1, bytes.size())});
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string path = writeBytes(bytes, size, "cut.kvd");
        newDrawing();
        const int answer =
            readLegacyFile(*database, path.c_str(), nullptr, settings().getLayerTable(), false);
        // Handled first, because for such a size the record count below would come out as -1 and
        // be used as an index.
        if (size < ends.front()) {
            EXPECT_EQ(answer, 0);
            EXPECT_TRUE(members().empty());
            continue;
        }
        // Counts the complete records: for a size equal to ends[3], upper_bound stops at ends[4]
        // and the result is 3; one byte less gives 2.
        const auto whole = std::upper_bound(ends.begin(), ends.end(), size) - ends.begin() - 1;
        const bool between = ends[static_cast<std::size_t>(whole)] == size;
        EXPECT_EQ(answer, between && size != dimensionTextBegins ? legacyFileRead
                                                                 : legacyFileReadInPart);
        std::vector<int> shown;
        for (C_geometric *element : members())
            if (element->hasDisplayFlag())
                shown.push_back(element->type());
        const std::vector<int> &before = shownAfter[whole];
        // Checked before the comparison, since std::equal reads as many entries of shown as before
        // has. Further elements after these are accepted.
        ASSERT_GE(shown.size(), before.size());
        EXPECT_TRUE(std::equal(before.begin(), before.end(), shown.begin()));
    }
}

TEST_F(LegacyReaderTest, DrawingRoadsReadAnOldFileIntoTheDrawingOrIntoAGroupInFileOrder)
{
    const std::string path = write({{line(1, 0, 2, 0), line(3, 0, 4, 0)}});
    EXPECT_EQ(loadDrawing(path.c_str(), nullptr), 0);
    EXPECT_EQ(members().size(), 2u);

    newDrawing();
    auto group = std::make_unique<C_group>();
    // The group reads the file into itself and returns its own address; the drawing's root group
    // stays empty.
    C_group *loaded = group->loadDrawingFile(path.c_str(), nullptr, 1.0, C_point(0, 0));
    ASSERT_EQ(loaded, group.get());
    const std::vector<C_geometric *> inGroup = members(loaded);
    ASSERT_EQ(inGroup.size(), 2u);
    // The line starting at x = 1 comes first in the file and must come first here; a reversed list
    // would fail.
    EXPECT_LT(static_cast<CLINE *>(inGroup[0])->getGeometry().p1.x,
              static_cast<CLINE *>(inGroup[1])->getGeometry().p1.x);
    EXPECT_STREQ(loaded->getNameText(), "old.kvd");
    EXPECT_EQ(members().size(), 0u);

    // Cut inside its second record, the file opens with its first line and is called damaged;
    // a group takes what was read.
    const Bytes bytes = fileBytes({{line(1, 0, 2, 0), line(3, 0, 4, 0)}});
    const std::string cut = writeBytes(bytes, bytes.size() - 8, "cut.kvd");
    newDrawing();
    EXPECT_EQ(loadDrawing(cut.c_str(), nullptr), messageCannotRead);
    EXPECT_EQ(members().size(), 1u);
    C_group cutGroup;
    EXPECT_EQ(cutGroup.loadDrawingFile(cut.c_str(), nullptr, 1.0, C_point(0, 0)), &cutGroup);
    EXPECT_EQ(members(&cutGroup).size(), 1u);
}

TEST_F(LegacyReaderTest, OpenCommandReadsAnOldFileIntoEmptyAndFilledDrawings)
{
    fileFolders().drawingPath = write({{line(0, 0, 1, 0), arc(6, 4, 0, 0)}}).c_str();
    C_filecommands commands{nullptr};
    EXPECT_EQ(commands.execute(52, ""), 0);
    EXPECT_EQ(members().size(), 2u);
    // This time the drawing is filled. Four top-level entries, not three, show that the elements
    // join the drawing directly and not inside a new group.
    EXPECT_EQ(commands.execute(52, ""), 0);
    EXPECT_EQ(members().size(), 4u);
}

} // namespace
