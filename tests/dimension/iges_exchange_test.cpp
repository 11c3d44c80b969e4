/*
 * Takes drawings out to IGES and back in through the two converters and checks that geometry,
 * attributes and result codes survive. The fixture sets up a temporary folder and an empty drawing
 * for each test, and its round trip saves the drawing, converts it twice and loads the outcome.
 * Curves are compared by points sampled along them, since an import may record the same curve with
 * other parameters. The import tests feed in small hand-built files of a single entity, some of
 * them damaged on purpose. The last tests cover paths that cannot be read or written and exports
 * that are cut short, where an earlier file must survive.
 */
#include "iges_export.h"
#include "iges_import.h"

#include "annotation/text.h"
#include "database/group.h"
#include "elements/arc.h"
#include "elements/construction_line.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "elements/spline.h"
#include "settings/settings.h"
#include "support/drawing_files.h"
#include "support/output_faults.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

// Steps along a curve. The loops run from 0 to this number inclusive, so a curve or spline segment
// gives nine points, both ends among them.
constexpr int samples = 8;

// Points along the course of an element, the same ones for the same curve however it is
// recorded: arcs and ellipses counter-clockwise, an ellipse from its major axis.
std::vector<C_point> course(C_geometric *element)
{
    // The kinds are tried in turn by dynamic_cast, and an element of none of them yields an empty
    // course.
    std::vector<C_point> points;
    if (auto *line = dynamic_cast<CLINE *>(element)) {
        const C_line_geometry &g = line->getGeometry();
        for (int k = 0; k <= samples; ++k)
            points.push_back(g.p1 + (g.p2 - g.p1) * (double(k) / samples));
    } else if (auto *arc = dynamic_cast<CARC *>(element)) {
        // An arc is sampled in its ellipse form, so that it shares the sweep handling and pointAt
        // with the ellipses.
        C_ellipse_geometry g = arc->getGeometry().toEllipse();
        // Both sides of a comparison must run the same way, or point k of one would be held
        // against another place on the other. A start of 1 with a span of -2.5 covers the same
        // course as a start of -1.5 with a span of 2.5.
        normalizeSweep(g.start, g.span);
        for (int k = 0; k <= samples; ++k)
            points.push_back(g.pointAt(g.start + g.span * k / samples));
    } else if (auto *ellipse = dynamic_cast<CELLIPSE *>(element)) {
        C_ellipse_geometry g = ellipse->getGeometry();
        // Swapping the semi-axes turns the angle by a quarter and sets the start back by a
        // quarter, which leaves the points where they were. With a 2, b 6, angle pi/6 and start
        // 0.5 this gives a 6, b 2, angle 2 pi/3 and start 0.5 - pi/2. The absolute values let the
        // longer axis win whatever its sign, and equal axes stay as they are.
        if (std::abs(g.b) > std::abs(g.a))
            g = C_ellipse_geometry(g.cp, g.b, g.a, g.ang + pi / 2, g.start - pi / 2, g.span);
        // This has to follow the swap, which moves the start.
        normalizeSweep(g.start, g.span);
        for (int k = 0; k <= samples; ++k)
            points.push_back(g.pointAt(g.start + g.span * k / samples));
    } else if (auto *spline = dynamic_cast<C_spline *>(element)) {
        // Each segment is sampled on its own, so a joint appears twice, as the end of one segment
        // and the start of the next. Two splines therefore compare only if they have the same
        // number of segments.
        const C_spline_curve &c = spline->getCurve();
        for (int i = 0; i < c.segmentCount(); ++i)
            for (int k = 0; k <= samples; ++k)
                points.push_back(c.pointAt(i, double(k) / samples));
    } else if (auto *marker = dynamic_cast<C_point_marker *>(element)) {
        // A marker has no length, so its position is its whole course.
        points.push_back(marker->getPosition());
    }
    return points;
}

// Tests work on the fixture's open drawing and keep their files under root. Elements are handed
// over with database->add and not deleted by the tests.
class IgesExchangeTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // The installation folder has to exist before a library file can be written into it, so
        // this follows the base class's set-up.
        writeLib("messages_qt", "93\tUNREADABLE\n");
        newDrawing();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the drawing is closed while its installation still
        // exists.
        closeDrawing();
        TempInstallation::TearDown();
    }

    // Returns a temporary string. Passing path(...).c_str() straight into a call is fine, as the
    // string lives until the full expression ends, but the pointer must not be stored.
    std::string path(const char *name) const { return (root / name).string(); }

    // The drawing written for the export, through IGES into a drawing file, opened as the
    // drawing: its elements.
    std::vector<C_geometric *> roundTrip()
    {
        // These checks are EXPECT because the fatal ASSERT forms of GoogleTest need a function
        // that returns void. After a failure here the later steps still run and may fail too.
        EXPECT_EQ(saveDrawing(path("export.kvd").c_str(), T_output_mode::iges, 0, 0), 0);
        EXPECT_EQ(convertDrawingToIges(path("export.kvd").c_str(), path("drawing.igs").c_str()),
                  T_iges_export_result::written);
        EXPECT_EQ(convertIgesToDrawing(path("drawing.igs").c_str(), path("import.kvd").c_str()),
                  T_iges_import_result::written);
        // Starts from an empty drawing, so that the members counted below come from the imported
        // file alone. The tests note what they need of their original elements before this point
        // and do not touch those elements afterwards.
        newDrawing();
        EXPECT_EQ(loadDrawing(path("import.kvd").c_str(), nullptr), 0);
        // Kept in the order of the root group, since the tests pair originals and imports by
        // index.
        std::vector<C_geometric *> elements;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *member = members.next())
            elements.push_back(member);
        return elements;
    }
};

C_spline *splineThrough(std::initializer_list<C_point> points, bool closed)
{
    // The points are taken over as given. For a closed spline the caller repeats the first point
    // at the end.
    C_spline_curve curve;
    for (const C_point &p : points)
        curve.points.append(p);
    curve.typ = closed ? 2 : 0;
    return new C_spline(curve);
}

TEST_F(IgesExchangeTest, EveryKindOfCurveComesBackOnItsCourse)
{
    // The order matters: imports are matched by position, and the checks at the end expect the
    // open spline at index 7 and the closed one at index 8. The first ellipse has a span of 8.0,
    // which is more than a full turn of about 6.28.
    const std::vector<C_geometric *> originals = {
        new CLINE(C_point(0, 0), C_point(10, 5)),
        new CARC(C_point(3, 4), 5.0),
        new CARC(C_arc_geometry(C_point(1, 2), 3.0, 0.5, 2.0)),
        // Clockwise: it comes back counter-clockwise from the other end.
        new CARC(C_arc_geometry(C_point(1, 2), 3.0, pi / 2, -pi / 2)),
        new CELLIPSE(C_ellipse_geometry(C_point(5, 5), 6.0, 2.0, pi / 6, 0.0, 8.0)),
        // The larger semi-axis b: the axes swap.
        new CELLIPSE(C_ellipse_geometry(C_point(5, 5), 2.0, 6.0, pi / 6, 0.5, 1.0)),
        new CELLIPSE(C_ellipse_geometry(C_point(-5, 0), 4.0, 3.0, 0.0, 1.0, -2.5)),
        splineThrough({C_point(0, 0), C_point(3, 6), C_point(3, -6), C_point(10, 0),
                       C_point(6, 0), C_point(0, 6), C_point(20, 5)},
                      false),
        splineThrough({C_point(0, 0), C_point(5, 0), C_point(0, 5), C_point(10, 10),
                       C_point(0, -5), C_point(-5, 0), C_point(0, 0)},
                      true),
        new C_point_marker(C_point(7, -3), 0, 0.0, C_string(""), 0),
    };
    // Sampled before the round trip, which replaces the open drawing.
    std::vector<std::vector<C_point>> courses;
    for (C_geometric *element : originals) {
        database->add(element);
        courses.push_back(course(element));
    }
    // A construction line is no part of the drawing.
    database->add(new C_construction_line(C_point(0, 0), C_point(1, 1)));
    // Types are noted before the round trip as well. The lambda is called on the spot so that the
    // vector can be const.
    const std::vector<int> types = [&] {
        std::vector<int> t;
        for (C_geometric *element : originals)
            t.push_back(element->type());
        return t;
    }();

    const std::vector<C_geometric *> imported = roundTrip();
    // Fatal, because the loop indexes types and courses by the imported position. An exported
    // construction line would make the count 11 and fail here.
    ASSERT_EQ(imported.size(), originals.size());
    for (size_t i = 0; i < imported.size(); ++i) {
        EXPECT_EQ(imported[i]->type(), types[i]) << i;
        const std::vector<C_point> back = course(imported[i]);
        // Also fatal: with differing lengths the loop below could read past the end of the
        // original course.
        ASSERT_EQ(back.size(), courses[i].size()) << i;
        for (size_t k = 0; k < back.size(); ++k) {
            EXPECT_NEAR(back[k].x, courses[i][k].x, 1e-7) << i << " " << k;
            EXPECT_NEAR(back[k].y, courses[i][k].y, 1e-7) << i << " " << k;
        }
    }
    // Guards the fixed indices below: adding a curve to the list means adjusting this count and
    // perhaps the two positions.
    ASSERT_EQ(imported.size(), 10u);
    EXPECT_FALSE(dynamic_cast<C_spline *>(imported[7])->isClosed());
    EXPECT_TRUE(dynamic_cast<C_spline *>(imported[8])->isClosed());
}

// An IGES file of one entity, its parameter data given: the start and global sections, the
// entity's two directory lines and the terminate line, in their columns. The entity has the line
// font pattern, the level and the colour number given.
std::string igesFileOf(const std::string &parameters, const std::string &lineFont = "0",
                       const std::string &level = "0", const std::string &colour = "0")
{
    // Builds one 80-column record: the text padded or cut to 72 columns, the section letter in
    // column 73 and the number right-aligned in columns 74 to 80. With the newline a record is 81
    // characters, a length the damaged files below rely on.
    const auto line = [](std::string text, char section, int number) {
        text.resize(72, ' ');
        const std::string count = std::to_string(number);
        return text + section + std::string(7 - count.size(), ' ') + count + "\n";
    };
    // The entity type is whatever stands before the first comma, 110 for "110,0.,0.,...", and is
    // repeated in both directory lines.
    const std::string type = parameters.substr(0, parameters.find(','));
    // Directory fields are right-aligned in eight columns. A value may have at most eight
    // characters, since the unsigned subtraction would wrap around for a longer one.
    const auto field = [](const std::string &value) {
        return std::string(8 - value.size(), ' ') + value;
    };
    // The first directory line has nine fields of eight columns, 72 in all. Parameters of up to 64
    // characters are padded to column 64, and the 1 after them points back to the entity's first
    // directory line. The terminate line counts the records of each section: one S, one G, two D
    // and one P.
    return line("", 'S', 1) + line(",,;", 'G', 1) +
           line(field(type) + field("1") + field("0") + field(lineFont) + field(level) +
                    field("0") + field("0") + field("0") + "00000000",
                'D', 1) +
           line(field(type) + field("0") + field(colour) + field("1") + field("0"), 'D', 2) +
           line(std::string(parameters).append(64 - std::min<size_t>(64, parameters.size()), ' ') +
                    "       1",
                'P', 1) +
           line("S      1G      1D      2P      1", 'T', 1);
}

std::string replaced(std::string text, const std::string &what, const std::string &by)
{
    // Replaces the first occurrence only. The text must contain what is sought, as replace throws
    // std::out_of_range for the position npos.
    return text.replace(text.find(what), what.size(), by);
}

TEST_F(IgesExchangeTest, DamagedOrHostileFilesLeaveNoElementThatIsNotFinite)
{
    struct Case
    {
        const char *name;
        std::string text;
        // With 0, both a refused file and one read without elements pass; with 1, the file has to
        // be read.
        size_t elements;   // when the file is read
    };
    // Six records of 81 characters, 486 in all. The truncated case keeps 486 / 2 + 7 = 250 of
    // them, three records and seven characters of the fourth. The case out of order swaps the
    // first two records, and the short line joins the first 40 characters to the newline at index
    // 80.
    const std::string line = igesFileOf("110,0.,0.,0.,10.,5.,0.;");
    // Writing Case before each entry lets the compiler deduce the type of the braced list.
    for (const Case &c : {
             Case{"sound line", line, 1},
             Case{"empty", "", 0},
             Case{"no IGES", "hello\n", 0},
             Case{"truncated", line.substr(0, line.size() / 2 + 7), 0},
             // OpenCASCADE's reading trusts the columns and crashed on files like these.
             Case{"parameters of no entry", replaced(line, "       1P", "       3P"), 0},
             Case{"sections out of order", line.substr(81, 81) + line.substr(0, 81) + line.substr(162), 0},
             Case{"a short line", line.substr(0, 40) + line.substr(80), 0},
             Case{"not a number", igesFileOf("110,NAN,0.,0.,10.,5.,0.;"), 0},
             Case{"infinite", igesFileOf("110,0.,0.,0.,INF,5.,0.;"), 0},
             Case{"beyond double", igesFileOf("110,0.,0.,0.,1.E999,5.,0.;"), 0},
             Case{"huge", igesFileOf("110,-1.E20,0.,0.,1.D20,5.,0.;"), 1},
             Case{"too huge", igesFileOf("110,-1.E300,0.,0.,1.E300,5.,0.;"), 0},
             Case{"circle of infinite radius", igesFileOf("100,0.,0.,0.,INF,0.,INF,0.;"), 0},
             Case{"spline of huge degree",
                  igesFileOf("126,1,2000000000,0,0,1,0,0.,0.,1.,1.,1.,1.,0.,0.,0.,1.,1.,0.,0.,1.;"),
                  0},
             Case{"hexadecimal", igesFileOf("110,0.,0.,0.,0x1p9999,5.,0.;"), 0},
             Case{"point", igesFileOf("116,1.,2.,0.,0;"), 1},
         }) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the conversion opens the file.
        std::ofstream(path("hostile.igs"), std::ios::binary) << c.text;
        const T_iges_import_result result =
            convertIgesToDrawing(path("hostile.igs").c_str(), path("hostile.kvd").c_str());
        newDrawing();
        // A refusal leaves nothing to load, so the case ends here after checking that no element
        // was expected.
        if (result != T_iges_import_result::written) {
            EXPECT_EQ(c.elements, 0u) << c.name;
            continue;
        }
        ASSERT_EQ(loadDrawing(path("hostile.kvd").c_str(), nullptr), 0) << c.name;
        size_t count = 0;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *member = members.next()) {
            ++count;
            // Sampling also catches a curve whose stored numbers are finite but whose computed
            // points are not.
            for (const C_point &p : course(member))
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
        }
        EXPECT_EQ(count, c.elements) << c.name;
    }
}

TEST_F(IgesExchangeTest, LayerColourAndLineTypeComeBack)
{
    struct Case
    {
        C_attr_geometric *element;
        int layer, colour, lineType;
    };
    // Values differ from case to case, so that attributes landing on the wrong element show up.
    // Layers run from 0 to 254, the highest level that the test of foreign levels below expects to
    // be kept.
    const std::vector<Case> cases = {
        {new CLINE(C_point(0, 0), C_point(10, 5)), 5, 3, 1},
        {new CARC(C_arc_geometry(C_point(1, 2), 3.0, 0.5, 2.0)), 12, 0, 2},
        {new CARC(C_point(3, 4), 5.0), 2, 9, 0},
        {new CELLIPSE(C_ellipse_geometry(C_point(5, 5), 6.0, 2.0, pi / 6, 0.0, 8.0)), 254, 14, 61},
        {new CELLIPSE(C_ellipse_geometry(C_point(5, 5), 6.0, 2.0, 0.0, 0.5, 1.0)), 3, 200, 3},
        {splineThrough({C_point(0, 0), C_point(3, 6), C_point(3, -6), C_point(10, 0)}, false), 1,
         7, 23},
        {new C_point_marker(C_point(7, -3), 0, 0.0, C_string(""), 0), 7, 2, 0},
        // A second element of the same look shares its definitions.
        {new CLINE(C_point(0, 1), C_point(10, 6)), 5, 3, 1},
        // Layer 0 leaves on level 0, which is no level in another program's file.
        {new CLINE(C_point(0, 2), C_point(10, 7)), 0, 4, 0},
    };
    for (const Case &c : cases) {
        c.element->setLayer(c.layer);
        c.element->setColor(c.colour);
        c.element->setLineType(c.lineType);
        database->add(c.element);
    }
    const std::vector<C_geometric *> imported = roundTrip();
    ASSERT_EQ(imported.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // Layer, colour and line type are read through C_attr_geometric, so the cast must succeed
        // first. Of the cases only the plain numbers are read here, no longer the element
        // pointers.
        auto *element = dynamic_cast<C_attr_geometric *>(imported[i]);
        ASSERT_NE(element, nullptr) << i;
        EXPECT_EQ(element->getLayer(), cases[i].layer) << i;
        EXPECT_EQ(element->getColor(), cases[i].colour) << i;
        EXPECT_EQ(element->getLineType(), cases[i].lineType) << i;
    }
}

TEST_F(IgesExchangeTest, AnotherProgramsLevelAndLineFontBecomeLayerAndNearestLineType)
{
    struct Case
    {
        const char *lineFont, *level;
        int layer, lineType;
    };
    // Levels 0 and 255 are expected to fall back to this layer, while 9, 30 and 254 are kept. It
    // is read from the settings so that the test does not depend on its value.
    const int writeLayer = settings().getWritingLayer();
    for (const Case &c : {
             Case{"1", "9", 9, 0},
             Case{"2", "30", 30, 1},
             Case{"3", "0", writeLayer, 61},
             Case{"4", "254", 254, 2},
             Case{"5", "255", writeLayer, 1},
         }) {
        std::ofstream(path("foreign.igs"))
            << igesFileOf("110,0.,0.,0.,10.,5.,0.;", c.lineFont, c.level);
        ASSERT_EQ(convertIgesToDrawing(path("foreign.igs").c_str(), path("foreign.kvd").c_str()),
                  T_iges_import_result::written);
        newDrawing();
        ASSERT_EQ(loadDrawing(path("foreign.kvd").c_str(), nullptr), 0);
        // The iterator is a temporary, but the pointer it returns refers to a member of the
        // drawing and outlives it.
        auto *line = dynamic_cast<CLINE *>(C_group_iterator(database->getRootGroup()).next());
        ASSERT_NE(line, nullptr) << c.lineFont;
        EXPECT_EQ(line->getLayer(), c.layer) << c.lineFont;
        EXPECT_EQ(line->getLineType(), c.lineType) << c.lineFont;
    }
}

// IGES's standard colours arrive as the nearest screen colours: red, green and blue as the red,
// the green and the blue of the palette; black, white and no colour leave the colour as it is.
TEST_F(IgesExchangeTest, AnotherProgramsStandardColoursBecomeTheNearestScreenColours)
{
    // The colour a newly made line has, taken from a line and not written as a number, so the
    // expectation follows a change of that default.
    const int unchanged = CLINE(C_point(0, 0), C_point(1, 0)).getColor();
    // The IGES numbers are strings because igesFileOf sets them into their column field as text.
    for (const auto &[number, colour] : {std::pair("2", 0), std::pair("3", 7), std::pair("4", 8),
                                         std::pair("1", unchanged), std::pair("8", unchanged),
                                         std::pair("0", unchanged)}) {
        std::ofstream(path("foreign.igs"))
            << igesFileOf("110,0.,0.,0.,10.,5.,0.;", "1", "3", number);
        ASSERT_EQ(convertIgesToDrawing(path("foreign.igs").c_str(), path("foreign.kvd").c_str()),
                  T_iges_import_result::written);
        newDrawing();
        ASSERT_EQ(loadDrawing(path("foreign.kvd").c_str(), nullptr), 0);
        auto *line = dynamic_cast<CLINE *>(C_group_iterator(database->getRootGroup()).next());
        ASSERT_NE(line, nullptr) << number;
        EXPECT_EQ(line->getColor(), colour) << number;
    }
}

TEST_F(IgesExchangeTest, ADrawingOfTextsAloneGivesAnIgesFileWithoutEntities)
{
    // The text is the only element and does not go into the IGES file, hence the result
    // writtenEmpty.
    database->add(new C_text(C_point(10, 20)));
    ASSERT_EQ(saveDrawing(path("texts.kvd").c_str(), T_output_mode::iges, 0, 0), 0);
    EXPECT_EQ(convertDrawingToIges(path("texts.kvd").c_str(), path("texts.igs").c_str()),
              T_iges_export_result::writtenEmpty);
    std::ifstream written(path("texts.igs"));
    std::string first;
    ASSERT_TRUE(std::getline(written, first));
    // getline drops the newline, leaving the 80 columns, and index 72 is column 73 with the
    // section letter.
    EXPECT_EQ(first.size(), 80u);
    EXPECT_EQ(first[72], 'S');
    // A well-formed file without entities counts as read, unlike the empty or foreign text among
    // the damaged files.
    EXPECT_EQ(convertIgesToDrawing(path("texts.igs").c_str(), path("back.kvd").c_str()),
              T_iges_import_result::written);
}

TEST_F(IgesExchangeTest, FilesThatCannotBeReadOrWrittenAreTold)
{
    EXPECT_EQ(convertIgesToDrawing(path("missing.igs").c_str(), path("out.kvd").c_str()),
              T_iges_import_result::igesUnreadable);
    EXPECT_EQ(convertDrawingToIges(path("missing.kvd").c_str(), path("out.igs").c_str()),
              T_iges_export_result::drawingUnreadable);
    // A sound export is needed first, so that the missing target folder is the only reason left
    // for the failure.
    ASSERT_EQ(saveDrawing(path("export.kvd").c_str(), T_output_mode::iges, 0, 0), 0);
    EXPECT_EQ(convertDrawingToIges(path("export.kvd").c_str(), path("no/folder/out.igs").c_str()),
              T_iges_export_result::igesNotWritten);
    std::ofstream(path("line.igs")) << igesFileOf("110,0.,0.,0.,10.,5.,0.;");
    EXPECT_EQ(convertIgesToDrawing(path("line.igs").c_str(), path("no/folder/out.kvd").c_str()),
              T_iges_import_result::drawingNotWritten);
}

// An IGES file that cannot be written whole keeps an earlier file of the name as it was, and errno
// says why: a file-size limit standing in for a full disk, a target that is a folder, and kills
// at random moments of the export.
TEST_F(IgesExchangeTest, AFailedOrKilledExportKeepsTheEarlierIgesFile)
{
    // Enough lines to carry the file far past the limit below: two directory records of 80 columns
    // for each give at least 480,000 bytes, against 65,536.
    for (int i = 0; i < 3000; ++i)
        database->add(new CLINE(C_point(i, 0), C_point(i, 10)));
    const std::string drawing = path("export.kvd");
    ASSERT_EQ(saveDrawing(drawing.c_str(), T_output_mode::iges, 0, 0), 0);
    const std::string iges = path("drawing.igs");
    std::ofstream(iges) << "earlier";

    EXPECT_EQ(runWithFileSizeLimit(64 * 1024, [&] {
                  // The lambda answers 0 only if both the result and errno are right, so errno has
                  // to be looked at directly after the conversion, before another call can change
                  // it.
                  const auto result = convertDrawingToIges(drawing.c_str(), iges.c_str());
                  return result == T_iges_export_result::igesNotWritten && errno == EFBIG ? 0 : 1;
              }),
              0);
    // Compared inside EXPECT_TRUE, so a failure does not print the whole file.
    EXPECT_TRUE(fileText(iges) == "earlier");

    // The target is a folder with something in it, which makes it visible below whether the failed
    // export removed its contents.
    std::filesystem::create_directories(root / "folder.igs" / "inside");
    // Cleared so that a value left by an earlier call cannot satisfy the check for EISDIR.
    errno = 0;
    EXPECT_EQ(convertDrawingToIges(drawing.c_str(), path("folder.igs").c_str()),
              T_iges_export_result::igesNotWritten);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(std::filesystem::exists(root / "folder.igs" / "inside"));

    // One undisturbed export gives both the time scale for the kills and the whole file to compare
    // with.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(convertDrawingToIges(drawing.c_str(), path("whole.igs").c_str()),
              T_iges_export_result::written);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    // The file's start section carries the time of its writing: a whole file ends as the whole
    // one does, with its terminate section of the same counts.
    const std::string whole = fileText(root / "whole.igs");
    // The last record with its newline, 80 + 1 characters. It holds the record counts of the
    // sections and not the time of writing, so it is the same for each whole export of this
    // drawing.
    const std::string wholeEnd = whole.substr(whole.size() - 81);
    // The target is not reset between rounds. Once an export has got through, later rounds find a
    // whole file in place of the earlier text, and either is accepted; a part of a file is not.
    for (int kill = 0; kill < 3; ++kill) {
        killedDuring(span / 4, span, [&] { convertDrawingToIges(drawing.c_str(), iges.c_str()); });
        const std::string left = fileText(iges);
        EXPECT_TRUE(left == "earlier" || (left.size() == whole.size() && left.ends_with(wholeEnd)))
            << left.size() << " bytes";
    }
}

} // namespace
