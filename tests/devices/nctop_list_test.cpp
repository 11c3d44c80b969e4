/*
 * Builds tool paths piece by piece, writes them to a file and compares the text, the end point and
 * the drawing calls with known values. The fixture prepares the folder and the message text, a
 * display that turns drawing calls into strings, and a shell that collects messages. Paths with
 * pieces begin with a point, which startAt inserts after setting the reference and end points; a
 * later line, move or arc must touch the current end point. A successful write empties the path,
 * so tests read what they need from the list before it.
 */
#include "devices/nctop_list.h"

#include "settings/paths.h"
#include "settings/settings.h"
#include "support/scripted_shell.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;

using T_piece = std::unique_ptr<C_nctop_geometric>;

// Notes each segment and arc: kind, first point, colour, mode and whether line widths were shown.
class C_piece_display : public C_display
{
public:
    std::vector<std::string> drawn;

    void segment(const C_line_geometry &line, const C_pen_record &pen, T_drawmode mode) override
    {
        note("segment", line.p1, pen, mode);
    }
    void arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode mode) override
    {
        note("arc", arc.cp, pen, mode);
    }

private:
    // Reads the line width switch at the moment of the call, so the string shows how the list had
    // set it while drawing, not what it is afterwards.
    void note(const char *kind, const C_point &p, const C_pen_record &pen, T_drawmode mode)
    {
        std::ostringstream text;
        text << kind << ' ' << p.x << ' ' << p.y << " colour " << int(pen.colour) << " mode "
             << mode << " widths " << settings().getShowLineWidths();
        drawn.push_back(text.str());
    }
};

// Gives an empty string for a file that cannot be opened too, so a test that expects empty content
// has to check separately that the file exists.
std::string contents(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

C_attributes colour(uint8_t c)
{
    C_attributes look;
    look.colour = c;
    return look;
}

class NctopListTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // Gives message 594 a short text of its own, by which a test recognises it among the
        // shell's messages.
        writeLib("messages_qt", "594\tm594\n");
        // The default file goes into this folder. The list does not create a folder itself, as the
        // test with the folder "fehlt" shows.
        std::filesystem::create_directories(nctopFolder().c_str());
    }

    // A path started at p, as the start command makes it.
    void startAt(C_nctop_list &list, const C_point &p)
    {
        list.setReferencePoint(p);
        list.setEndPoint(p);
        // The point joins the path but adds no line to the file, so the expected texts hold the
        // later pieces alone.
        T_piece start = std::make_unique<C_nctop_point>(p);
        // A failed assertion ends this helper but not the test that called it, which goes on with
        // the path as it is.
        ASSERT_EQ(list.insert(start), 1);
    }

    std::string written(C_nctop_list &list)
    {
        // The name is copied first because a successful write puts the list back to the default
        // file name.
        const std::string path = list.getFileName().c_str();
        list.write(&display);
        return contents(path);
    }

    C_scripted_shell shell;
    C_piece_display display;
};

// Each piece is added to a path started at `start`; the file holds its line, and the path's end
// point moves to where the piece ends.
TEST_F(NctopListTest, EachPieceConnectsAtEitherEndAndWritesItsLine)
{
    // Coordinates in the file are relative to the start of the piece and multiplied by the scale:
    // a line from (5, 5) to (15, 5) at scale 2 gives 20 and 0. An arc's first three numbers lead
    // to its centre and its last three to its end, so from (10, 0) about (0, 0) to (0, 10) they
    // are -10, 0, 0 and -10, 10, 0. The leading number, 3 for counter-clockwise and 2 for
    // clockwise, follows the direction after a reversal.
    const struct
    {
        const char *name;
        C_point start;
        double scale;
        // A function instead of a ready piece, since insert takes the piece out of the caller's
        // pointer and a unique_ptr in a const table could not give it up.
        std::function<T_piece()> make;
        std::string line;
        C_point end;
    } cases[] = {
        {"line from its start", {10, 20}, 1.0,
         [] { return std::make_unique<C_nctop_line>(C_line_geometry({10, 20}, {30, 20})); },
         "1 0.0000 0.0000 0.0000 20.0000 0.0000 0.0000\n", {30, 20}},
        {"line picked at its end is reversed", {10, 20}, 1.0,
         [] { return std::make_unique<C_nctop_line>(C_line_geometry({30, 20}, {10, 20})); },
         "1 0.0000 0.0000 0.0000 20.0000 0.0000 0.0000\n", {30, 20}},
        {"move", {0, 0}, 1.0,
         [] { return std::make_unique<C_nctop_move>(C_line_geometry({0, 0}, {10, 20})); },
         "0 0.0000 0.0000 0.0000 10.0000 20.0000 0.0000\n", {10, 20}},
        {"scale 1:2 doubles every length", {5, 5}, 2.0,
         [] { return std::make_unique<C_nctop_line>(C_line_geometry({5, 5}, {15, 5})); },
         "1 0.0000 0.0000 0.0000 20.0000 0.0000 0.0000\n", {15, 5}},
        {"counter-clockwise arc from its start", {10, 0}, 1.0,
         [] { return std::make_unique<C_nctop_arc>(C_arc_geometry({0, 0}, 10, 0, pi / 2)); },
         "3 -10.0000 0.0000 0.0000 0.0000 0.0000 0.0000 -10.0000 10.0000 0.0000\n", {0, 10}},
        {"counter-clockwise arc picked at its end runs clockwise", {0, 10}, 1.0,
         [] { return std::make_unique<C_nctop_arc>(C_arc_geometry({0, 0}, 10, 0, pi / 2)); },
         "2 0.0000 -10.0000 0.0000 0.0000 0.0000 0.0000 10.0000 -10.0000 0.0000\n", {10, 0}},
        {"clockwise arc from its start", {0, 10}, 1.0,
         [] { return std::make_unique<C_nctop_arc>(C_arc_geometry({0, 0}, 10, pi / 2, -pi / 2)); },
         "2 0.0000 -10.0000 0.0000 0.0000 0.0000 0.0000 10.0000 -10.0000 0.0000\n", {10, 0}},
        {"clockwise arc picked at its end runs counter-clockwise", {10, 0}, 1.0,
         [] { return std::make_unique<C_nctop_arc>(C_arc_geometry({0, 0}, 10, pi / 2, -pi / 2)); },
         "3 -10.0000 0.0000 0.0000 0.0000 0.0000 0.0000 -10.0000 10.0000 0.0000\n", {0, 10}},
        {"text up to its first line break, end point kept", {3, 4}, 1.0,
         [] { return std::make_unique<C_nctop_text>("Bohrung 8\nzweite Zeile"); },
         "-1 Bohrung 8\n", {3, 4}},
    };
    for (const auto &c : cases) {
        settings().setScale(c.scale);
        C_nctop_list list;
        startAt(list, c.start);
        T_piece piece = c.make();
        EXPECT_EQ(list.insert(piece), 1) << c.name;
        EXPECT_EQ(piece, nullptr) << c.name << ": the list owns the piece";
        // Compared before the path is written, because writing sets the end point back to (0, 0).
        EXPECT_EQ(list.getEndPoint(), c.end) << c.name;
        EXPECT_EQ(written(list), c.line) << c.name;
    }
}

TEST_F(NctopListTest, AnArcPickedAtItsEndStartsAtItsFormerEndAngle)
{
    C_nctop_list list;
    startAt(list, {0, 10});
    auto arc = std::make_unique<C_nctop_arc>(C_arc_geometry({0, 0}, 10, 0, pi / 2));
    // insert leaves the caller's pointer null, so a raw pointer is kept for looking at the arc
    // afterwards. It is valid as long as the list holds the piece.
    C_nctop_arc *reversed = arc.get();
    T_piece piece = std::move(arc);
    ASSERT_EQ(list.insert(piece), 1);
    // The arc from 0 with span pi/2 ended at pi/2. Reversed, it starts there and runs back by the
    // same amount, so the sign of the span carries the direction.
    EXPECT_NEAR(reversed->getGeometry().start, pi / 2, 1e-12);
    EXPECT_NEAR(reversed->getGeometry().span, -pi / 2, 1e-12);
    EXPECT_TRUE(reversed->isClockwise());
    EXPECT_EQ(reversed->firstPoint(), C_point(0, 10));
}

TEST_F(NctopListTest, APieceThatDoesNotConnectIsRefusedAndStaysWithTheCaller)
{
    C_nctop_list list;
    startAt(list, {0, 0});
    // Neither the ends of the line, (1, 0) and (5, 0), nor those of the arc, (10, 0) and (0, 10),
    // lie on the path's end point (0, 0).
    T_piece line = std::make_unique<C_nctop_line>(C_line_geometry({1, 0}, {5, 0}));
    T_piece arc = std::make_unique<C_nctop_arc>(C_arc_geometry({0, 0}, 10, 0, pi / 2));
    EXPECT_EQ(list.insert(line), 0);
    EXPECT_EQ(list.insert(arc), 0);
    EXPECT_NE(line, nullptr);
    EXPECT_NE(arc, nullptr);
    // The one piece counted is the start point.
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.getEndPoint(), C_point(0, 0));
}

TEST_F(NctopListTest, TakingTheNewestPieceLetsTheCallerStepTheEndPointBack)
{
    C_nctop_list list;
    startAt(list, {0, 0});
    T_piece line = std::make_unique<C_nctop_line>(C_line_geometry({0, 0}, {10, 0}));
    T_piece text = std::make_unique<C_nctop_text>("Kommentar");
    ASSERT_EQ(list.insert(line), 1);
    ASSERT_EQ(list.insert(text), 1);

    // Pieces come back in reverse order of insertion. The first point of each is where the path
    // ended before it was added, here (10, 0), (0, 0) and (0, 0), so a caller undoing a step can
    // make it the new end point.
    T_piece newest = list.takeFirst();
    EXPECT_EQ(newest->firstPoint(), C_point(10, 0)) << "a text begins where the path ended";
    newest = list.takeFirst();
    EXPECT_EQ(newest->firstPoint(), C_point(0, 0));
    newest = list.takeFirst();
    EXPECT_EQ(newest->firstPoint(), C_point(0, 0));
    // An empty list gives null, which lets a caller take pieces until nothing comes.
    EXPECT_EQ(list.takeFirst(), nullptr);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(NctopListTest, DrawAllDrawsNewestFirstWithLineWidthsAndPutsTheSwitchBack)
{
    C_nctop_list list;
    startAt(list, {0, 0});
    T_piece line = std::make_unique<C_nctop_line>(C_line_geometry({0, 0}, {10, 0}));
    line->setAttributes(colour(2));
    T_piece text = std::make_unique<C_nctop_text>("nichts zu sehen");
    ASSERT_EQ(list.insert(line), 1);
    ASSERT_EQ(list.insert(text), 1);
    // Cleared first, so the 1 in the notes must come from drawAll and the 0 afterwards shows that
    // the old value was restored.
    settings().clearShowLineWidths();

    list.drawAll(&display);
    // The text draws nothing, the line comes next, and the start point comes last as two segments
    // beginning at (5, 5) and (5, -5).
    EXPECT_EQ(display.drawn, (std::vector<std::string>{
                                 "segment 0 0 colour 2 mode 0 widths 1",
                                 "segment 5 5 colour 0 mode 0 widths 1",
                                 "segment 5 -5 colour 0 mode 0 widths 1",
                             }));
    EXPECT_EQ(settings().getShowLineWidths(), 0);
}

// Writing erases each piece, oldest first, and draws the element a piece was made from again in
// its own look; the path is then empty and the next one goes to the default file again.
TEST_F(NctopListTest, WritingErasesThePiecesRestoresTheElementsAndEndsThePath)
{
    C_nctop_list list;
    startAt(list, {0, 0});
    // A name other than the default, so the check after writing can tell that the list went back
    // to the default.
    const std::string named = (nctopFolder() + "/teil1").c_str();
    list.setFileName(named.c_str());
    T_piece line = std::make_unique<C_nctop_line>(C_line_geometry({0, 0}, {10, 0}));
    line->setAttributes(colour(2));
    // The saved look is that of the element the piece was made from. Colour 7 differs from the
    // piece's own 2, which keeps erasing and restoring apart in the notes.
    line->setSavedAttributes(colour(7));
    ASSERT_EQ(list.insert(line), 1);
    settings().clearShowLineWidths();
    display.drawn.clear();

    EXPECT_EQ(written(list), "1 0.0000 0.0000 0.0000 10.0000 0.0000 0.0000\n");
    // Mode 1 erases and mode 0 draws. The pieces are erased with line widths shown, just as
    // drawAll draws them, while the element is restored with the switch as it was set before, here
    // 0. The start point is erased by two segments and brings no element back.
    EXPECT_EQ(display.drawn, (std::vector<std::string>{
                                 "segment 5 5 colour 0 mode 1 widths 1",
                                 "segment 5 -5 colour 0 mode 1 widths 1",
                                 "segment 0 0 colour 2 mode 1 widths 1",
                                 "segment 0 0 colour 7 mode 0 widths 0",
                             }));
    EXPECT_EQ(settings().getShowLineWidths(), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.getEndPoint(), C_point(0, 0));
    EXPECT_STREQ(list.getFileName().c_str(), defaultNctopFileName().c_str());
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(NctopListTest, AnEmptyPathWritesAnEmptyFile)
{
    C_nctop_list list;
    const std::string path = defaultNctopFileName().c_str();
    // The temporary stream closes at the end of the statement, so the old text is in the file
    // before the list writes over it.
    std::ofstream(path) << "ein alter Pfad\n";
    EXPECT_EQ(written(list), "");
    EXPECT_TRUE(std::filesystem::exists(path));
}

// A file that cannot be written costs neither the path nor the file there before.
TEST_F(NctopListTest, AFileThatCannotBeWrittenKeepsThePathAndSays594)
{
    C_nctop_list list;
    startAt(list, {1, 2});
    // The folder "fehlt" is not created, so the file cannot be opened.
    const std::string missing = (nctopFolder() + "/fehlt/teil").c_str();
    list.setFileName(missing.c_str());
    display.drawn.clear();

    list.write(&display);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{"m594"}));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.getEndPoint(), C_point(1, 2));
    EXPECT_EQ(list.getFileName().c_str(), missing);
    // Nothing was erased, so the screen still agrees with the path that was kept.
    EXPECT_TRUE(display.drawn.empty());
}

TEST_F(NctopListTest, TheProgramsPathStartsEmptyAndWritesIntoTheUsersNcFolder)
{
    // This is the program-wide list; the other tests here make lists of their own and leave it
    // alone.
    EXPECT_TRUE(nctopList().isEmpty());
    EXPECT_STREQ(nctopList().getFileName().c_str(), expandPath("~nctop/tmpNCtop").c_str());
}

} // namespace
