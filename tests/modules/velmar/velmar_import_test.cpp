/*
 * Feeds the import with exchange texts built line by line and checks its two stages: parse turns
 * keyword lines and the data lines after them into records, collected by group number, and insert
 * turns those groups into elements of the open drawing. The helpers at the top write the fixed
 * columns, so a test names only the values it cares about. Results are then walked level by level,
 * from the drawing's top elements down to the members of a group, and messages are compared with
 * the small catalogue written in SetUp.
 */
#include "modules/velmar/velmar_import.h"

#include "annotation/annotation_classes.h"
#include "annotation/hatch.h"
#include "annotation/text.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A keyword line with its numbers in their columns.
std::string keyLine(const char *keyword, int group, int entity, int style = 1, int colour = 5)
{
    // The widths add up to 46 characters, with the style in columns 12-14, the colour in 16-19,
    // the group in 26-35 and the entity in 36-45. They are minimum widths: a value too long for
    // its field would push all later ones out of their columns.
    char line[64];
    std::snprintf(line, sizeof line, "%-5s%6d%3d%1d%4d%4d%2d%10d%10d%1d", keyword, 0, style, 0,
                  colour, 1, 0, group, entity, 0);
    return std::string(line) + "\n";
}

std::string lineRecord(int group, int entity, const char *from, const char *to)
{
    return keyLine("@LINE", group, entity) + from + "\n" + to + "\n";
}

std::string textBlock(const std::string &text)
{
    // The character count comes first, then lines of up to 40 characters, each behind one leading
    // character that is not part of the text. 85 characters give lines of 40, 40 and 5; an empty
    // text gives the count 0 and no line.
    std::string block = std::to_string(text.size()) + "\n";
    for (size_t at = 0; at < text.size(); at += 40)
        block += " " + text.substr(at, 40) + "\n";
    return block;
}

class VelmarImportTest : public TempDrawingTest
{
protected:
    void SetUp() override
    {
        TempDrawingTest::SetUp();
        registerAnnotationElements();
        // The import's messages are looked up by number, so the tests can compare these texts.
        // 1015 and 1025 belong to the error codes -1 and -11, and 1026 is the text for codes that
        // are not negative.
        writeLib("messages_qt", "1012\tunbekannt\n1013\tLinienart\n1014\tnicht lesbar\n"
                                "1015\tFehler 1\n1025\tFehler 11\n1026\tVerbindung\n");
    }
    void TearDown() override
    {
        closeDrawing();
        TempDrawingTest::TearDown();
    }

    C_velmar_import parsed(const std::string &text)
    {
        // Parses from memory, so that a test needs no file; only read() is tested with real paths.
        C_velmar_import import;
        std::istringstream in(text);
        import.parse(in);
        return import;
    }

    std::vector<C_geometric *> members(const C_group *group) const
    {
        // The members come in the order they were added, which the tests rely on when they index
        // the result. Groups inside the group are returned as they are, not opened.
        std::vector<C_geometric *> found;
        C_group_iterator walk(group);
        while (C_geometric *member = walk.next())
            found.push_back(member);
        return found;
    }
    std::vector<C_geometric *> drawing() const { return members(database->getRootGroup()); }

    C_scripted_shell shell;
};

TEST_F(VelmarImportTest, ReadsRecordsIntoGroupsWithTheirColumnsAndBlocks)
{
    const std::string text85(85, 'x');
    const std::string file = "Kopfzeile\n"                          // 1
                             "@LINE\n"                              // 2: blank fields
                             "0 0\n1 1\n"                           // 3, 4
                             + keyLine("@CIRC", 4, 11, 6, 7)        // 5
                             + "5 5\n2\n"                           // 6, 7
                             + "@XYZW\n"                            // 8
                             + "@CIRC                    \n"        // 9: blanks inherit
                             + "1 1\n3\n"                           // 10, 11
                             + keyLine("@FORE", 4, 0) + "5\na\nb\n" // 12-15: two lines skipped
                             + keyLine("@GRUE", 4, 0) + "4\na\n"    // one line
                             + keyLine("@GRUE", 4, 0) + "0\n"       // none
                             + keyLine("@GRUA", 4, 0) + keyLine("@LINE", 9, 9)
                             + keyLine("@OGRU", 4, 0) + "0\n" + keyLine("@ATTR", 0, 12)
                             + textBlock(text85) + keyLine("@ENDE", 0, 0)
                             + lineRecord(8, 1, "0 0", "1 1");
    const C_velmar_import import = parsed(file);

    // Groups appear in the order their first record was read. The @LINE of group 9 right after
    // @GRUA leaves no group behind, and the one of group 8 comes after @ENDE, where reading has
    // stopped.
    const auto &groups = import.getGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->groupNumber, 0);
    EXPECT_EQ(groups[1]->groupNumber, 4);
    ASSERT_EQ(groups[0]->records.size(), 2u); // the line and the attribute
    // Nothing was read before this record that its blank fields could inherit, so they get the
    // starting values: group 0, style 3 and colour 1.
    EXPECT_EQ(groups[0]->records[0]->header.style, 3);
    EXPECT_EQ(groups[0]->records[0]->header.colour, 1);
    ASSERT_EQ(groups[1]->records.size(), 2u);
    // The second circle had only blanks after its keyword; style 6 and entity 11 come from the
    // first circle, although an unknown keyword stood between them.
    const auto &circle = dynamic_cast<const VM_Circle &>(*groups[1]->records[1]);
    EXPECT_EQ(circle.header.style, 6);
    EXPECT_EQ(circle.header.entityNumber, 11);
    EXPECT_EQ(circle.radius, 3.0);
    EXPECT_EQ(dynamic_cast<const VM_Attribute &>(*groups[0]->records[1]).text, text85);
    EXPECT_EQ(import.getAttrNameCount(), 1);
    EXPECT_EQ(import.getOuterGroupNumber(), 0); // "@OGRU" with entity number 0
    // The message names the line of the file, counted from 1 with the heading line included, and
    // reading goes on after it.
    EXPECT_EQ(shell.messages, std::vector<std::string>{"unbekannt 8,@XYZW"});
}

TEST_F(VelmarImportTest, TextBlocksTakeFortyCharactersALineAndTheRestOfTheLast)
{
    const std::string first = std::string(40, 'a'), second = std::string(40, 'b');
    // The first character of a line is dropped whatever it is, and what follows the 40th text
    // character, here ZZ, is ignored. Two full lines use up 80 of the 85, so 5 of the 8 letters c
    // are taken.
    const C_velmar_import import =
        parsed(keyLine("@ATTS", 1, 1) + "85\n" + "#" + first + "ZZ\n" + "#" + second + "\n" +
               "#cccccccc\n" + keyLine("@ATTU", 1, 2) + "10\n#short\n");
    const auto &records = import.getGroups()[0]->records;
    EXPECT_EQ(dynamic_cast<const VM_Attribute &>(*records[0]).text, first + second + "ccccc");
    // A block shorter than its count keeps what it holds.
    EXPECT_EQ(dynamic_cast<const VM_Attribute &>(*records[1]).text, "short");
}

TEST_F(VelmarImportTest, AFileThatCannotBeOpenedIsNotLoaded)
{
    const std::string path = (root / "fehlt").string();
    // A failed read still returns an import object, so the caller has to ask isLoaded() and cannot
    // go by null.
    EXPECT_FALSE(C_velmar_import::read(path.c_str())->isLoaded());
    EXPECT_EQ(shell.messages, std::vector<std::string>{path + " nicht lesbar"});

    std::ofstream(root / "da") << "@ENDE\n";
    const auto import = C_velmar_import::read((root / "da").c_str());
    // Loaded means that the file could be read, not that it held anything.
    EXPECT_TRUE(import->isLoaded());
    EXPECT_TRUE(import->getGroups().empty());
}

TEST_F(VelmarImportTest, OneGroupBecomesAGroupOfItsElementsAtTheDrawingScale)
{
    settings().setScale(10.0);
    settings().setCurrentColor(3);
    // Lengths in the file are divided by the drawing scale: at 10 the line of 100 becomes 10 long,
    // from x = 5 to 15, and the radius 50 becomes 5. The text height 3.5 is kept as it is.
    C_velmar_import import =
        parsed(lineRecord(1, 1, "0 0", "100 0") + keyLine("@CIRC", 1, 2) + "0 0\n50\n" +
               keyLine("@TEXT", 1, 3) + "0 0\n0 3.5\n0 4\n Text\n" + keyLine("@POIN", 2, 4) +
               "1 1\n");
    import.insert(C_point(5, 5), nullptr);

    const auto groups = drawing();
    ASSERT_EQ(groups.size(), 1u); // the group of the point alone was deleted again
    const auto elements = members(dynamic_cast<C_group *>(groups[0]));
    ASSERT_EQ(elements.size(), 3u);
    auto &line = dynamic_cast<CLINE &>(*elements[0]);
    EXPECT_EQ(line.getGeometry().p1, C_point(5, 5));
    EXPECT_EQ(line.getGeometry().p2, C_point(15, 5));
    // The record's colour wins over the current colour 3, and its style 1 selects the thick pen.
    EXPECT_EQ(line.getColor(), 5);
    EXPECT_EQ(line.getPen(), settings().getVelmarThickPen());
    EXPECT_DOUBLE_EQ(dynamic_cast<CARC &>(*elements[1]).getGeometry().rad, 5.0);
    const auto &text = dynamic_cast<C_text &>(*elements[2]).getParams();
    EXPECT_FLOAT_EQ(text.height, 3.5f);
    EXPECT_STREQ(text.text.c_str(), "Text\n");
    EXPECT_EQ(settings().getCurrentColor(), 3); // the attributes are given back
}

TEST_F(VelmarImportTest, ANegativeRadiusGivesTheArcWithItsEndsExchanged)
{
    // The data lines are start, end, centre and radius. From (10, 0) to (0, 10) with radius -10
    // has to equal from (0, 10) to (10, 0) with radius 10; the sign does not reach the finished
    // arc.
    C_velmar_import import =
        parsed(keyLine("@CIRA", 1, 1) + "10 0\n0 10\n0 0\n-10\n" + keyLine("@CIRA", 2, 2) +
               "0 10\n10 0\n0 0\n10\n");
    import.insert(C_point(), nullptr);
    const auto groups = drawing();
    ASSERT_EQ(groups.size(), 2u);
    const auto &a = dynamic_cast<CARC &>(*members(dynamic_cast<C_group *>(groups[0]))[0]);
    const auto &b = dynamic_cast<CARC &>(*members(dynamic_cast<C_group *>(groups[1]))[0]);
    EXPECT_DOUBLE_EQ(a.getGeometry().start, b.getGeometry().start);
    EXPECT_DOUBLE_EQ(a.getGeometry().span, b.getGeometry().span);
    EXPECT_DOUBLE_EQ(a.getGeometry().rad, 10.0);
}

TEST_F(VelmarImportTest, ASingleSymbolGetsAnOuterGroupWithItsNameAndTags)
{
    // The @ATTR text becomes the name of the outer group. The @ATTS text 47 becomes a tag behind
    // four letters X, the form from which command 258 takes the identifier again.
    C_velmar_import import =
        parsed(lineRecord(1, 1, "0 0", "1 0") + keyLine("@ATTR", 1, 2) + textBlock("Ventil") +
               lineRecord(2, 3, "0 0", "0 1") + keyLine("@ATTS", 2, 4) + textBlock("47"));
    import.insert(C_point(), nullptr);

    const auto top = drawing();
    ASSERT_EQ(top.size(), 1u);
    auto *outer = dynamic_cast<C_group *>(top[0]);
    EXPECT_STREQ(outer->getNameText(), "Ventil");
    EXPECT_STREQ(outer->getTag("ST").c_str(), "XXXX47");
    EXPECT_STREQ(outer->getTag("VELMAR_TAG").c_str(), "XXXX47");
    const auto inner = members(outer);
    ASSERT_EQ(inner.size(), 2u);
    // Only the group that held the @ATTS record carries the tag itself; the outer group has it as
    // well, so a pick of the whole symbol finds it.
    EXPECT_STREQ(inner[0]->getTag("VELMAR_TAG").c_str(), "");
    EXPECT_STREQ(inner[1]->getTag("VELMAR_TAG").c_str(), "XXXX47");
}

TEST_F(VelmarImportTest, TheOuterGroupsOwnRecordsBecomeItsMembers)
{
    // The entity number of @OGRU names the outer group, here 7. Its line then lies directly in the
    // outer group, while group 3 stays a group of its own inside it.
    C_velmar_import import = parsed(lineRecord(7, 1, "0 0", "1 0") +
                                    lineRecord(3, 2, "0 0", "0 1") + keyLine("@OGRU", 0, 7) +
                                    "0\n");
    ASSERT_EQ(import.getOuterGroupNumber(), 7);
    import.insert(C_point(), nullptr);
    const auto top = drawing();
    ASSERT_EQ(top.size(), 1u);
    const auto inner = members(dynamic_cast<C_group *>(top[0]));
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0]->type(), CLINE::typeCode);
    EXPECT_EQ(inner[1]->type(), C_group::typeCode);
}

TEST_F(VelmarImportTest, AHatchIsLaidOverTheRecordsItsIndicesName)
{
    const std::string square = lineRecord(1, 1, "0 0", "10 0") +
                               lineRecord(1, 2, "10 0", "10 10") +
                               lineRecord(1, 3, "10 10", "0 10") + lineRecord(1, 4, "0 10", "0 0");
    // After the first point come angle and distance, then the number of indices and the indices
    // themselves. 1 to 4 name the sides of the square; 99 names no record, so that hatch has no
    // border to cover.
    C_velmar_import import = parsed(square + keyLine("@CHAT", 2, 5) + "0 0\n45 2\n4\n1 2 3 4\n" +
                                    keyLine("@CHAT", 3, 6) + "0 0\n45 2\n1\n99\n");
    import.insert(C_point(), nullptr);
    const auto top = drawing();
    ASSERT_EQ(top.size(), 2u); // the hatch naming nothing is left out with its group
    const auto hatchGroup = members(dynamic_cast<C_group *>(top[1]));
    ASSERT_EQ(hatchGroup.size(), 1u);
    auto &hatch = dynamic_cast<C_hatch &>(*hatchGroup[0]);
    // The hatch has four members, one for each side its indices name.
    EXPECT_EQ(members(&hatch).size(), 4u);
    EXPECT_DOUBLE_EQ(hatch.getFamilies()[0].angle, std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(hatch.getFamilies()[0].distance, 2.0);
}

TEST_F(VelmarImportTest, APlacementTurnedByHalfATurnTurnsEveryRecord)
{
    C_velmar_import import = parsed(lineRecord(1, 1, "10 0", "20 0") + keyLine("@TEXT", 1, 2) +
                                    "0 0\n90 2\n0 1\n A\n");
    const C_point origin(100, 100);
    C_matrix rotation, translation;
    rotation.setRotationAbout(origin, std::numbers::pi);
    translation.setTranslation(origin);
    // The right factor acts first: (10, 0) is moved to (110, 100) and then turned about (100, 100)
    // to (90, 100). In the other order the point would end at (290, 300).
    const C_matrix m = rotation * translation;
    import.insert(origin, &m);
    const auto elements = members(dynamic_cast<C_group *>(drawing()[0]));
    const auto &line = dynamic_cast<CLINE &>(*elements[0]).getGeometry();
    EXPECT_NEAR(line.p1.x, 90, 1e-9);
    EXPECT_NEAR(line.p2.x, 80, 1e-9);
    EXPECT_NEAR(line.p2.y, 100, 1e-9);
    // The text takes the symbol's turn.
    EXPECT_NEAR(dynamic_cast<C_text &>(*elements[1]).getParams().angle, std::numbers::pi, 1e-9);
}

TEST_F(VelmarImportTest, LineStylesAndErrorCodes)
{
    // Two different pens, so that the table shows which of them a style selects.
    settings().setVelmarThinPen(2);
    settings().setVelmarThickPen(4);
    struct Case
    {
        // Only the low byte of the style counts in the last row: 0x105 gives the same line type
        // and pen as 5.
        int style, lineType, pen;
    } cases[] = {{1, 0, 4}, {2, 0, 2}, {4, 3, 2}, {5, 1, 4},  {6, 1, 2},   {7, 2, 2},
                 {9, 2, 4}, {10, 61, 2}, {11, 2, 2}, {0x105, 1, 4}};
    for (const Case &c : cases) {
        // Both start at -1, a value no row expects, so a result that was not written would show.
        int lineType = -1, pen = -1;
        velmarLineStyle(c.style, lineType, pen, 1);
        EXPECT_EQ(lineType, c.lineType) << c.style;
        EXPECT_EQ(pen, c.pen) << c.style;
    }
    EXPECT_TRUE(shell.messages.empty());
    // An unknown style falls back to line type 0 and the thick pen, and the message gives the line
    // number passed in, 8, and the style.
    for (int unknown : {3, 0, 12}) {
        int lineType = -1, pen = -1;
        velmarLineStyle(unknown, lineType, pen, 8);
        EXPECT_EQ(lineType, 0);
        EXPECT_EQ(pen, 4);
    }
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"Linienart 8,3", "Linienart 8,0",
                                                        "Linienart 8,12"}));

    shell.messages.clear();
    // Five codes give four messages: -9 shows nothing, while 0 and 5 both show the text about the
    // link.
    for (int code : {-1, -9, -11, 0, 5})
        velmarShowError(code);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"Fehler 1", "Fehler 11", "Verbindung",
                                                        "Verbindung"}));
}

} // namespace
