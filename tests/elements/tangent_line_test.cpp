/*
 * Tests a line that stays tangent to an arc: it is fitted and related to the arc, and fitted again
 * when the arc moves, on the side its first click point chose. The fixture makes such lines, moves
 * arcs and checks the contact; other tests send the line through a saved drawing and through
 * single records in several output modes. The current database, export state and read version are
 * global, so TearDown puts them back.
 */
#include "elements/tangent_line.h"

#include "database/address_map.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/element_factory.h"
#include "database/group.h"
#include "database/translator_file.h"
#include "database/update_list.h"
#include "elements/arc.h"
#include "elements/element_classes.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/settings.h"
#include "support/element_records.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

class TangentLineTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        registerGeometricElements();
        writeLib("messages_qt", "78\tINSIDE\n93\tLAYERS\n822\tWRITE FAILED\n1093\tCANNOT READ\n"
                                "1094\tCANNOT WRITE\n");
        setReadVersion(902);
    }
    void TearDown() override
    {
        setCurrentDatabase(nullptr);
        database.reset();
        curveExportState() = {};
        resetTranslatorState();
        setReadVersion(0);
        TempInstallation::TearDown();
    }

    std::string path() const { return (root / "line.rec").string(); }

    std::string written(C_geometric &element, T_output_mode outputMode)
    {
        return writtenRecord(element, outputMode, path());
    }

    void newDrawing()
    {
        // Assigning the new database destroys the old one, which must not be current at that
        // moment. Pointers to elements of the old drawing must not be used after this.
        setCurrentDatabase(nullptr);
        database = std::make_unique<C_database>();
        setCurrentDatabase(database.get());
        C_layer_table &layers = settings().getLayerTable();
        for (int layer = 0; layer < 255; ++layer)
            layers.setState(layer, C_layer_table::editable | C_layer_table::defined);
    }

    // The tangent from (3, 0) to the unit circle about the origin, touching on the upper side.
    CTANGENT *tangentOf(CARC &arc)
    {
        // With radius 1 and distance 3 the contact point is (1/3, 0.943); the click at (0, 2)
        // rules out the mirrored one at y = -0.943. EXPECT is used because ASSERT cannot leave a
        // function that returns a value.
        C_line_geometry g;
        EXPECT_EQ(arc.arcFit(g, C_point(3, 0), C_point(0, 2)), 0);
        // The click on the arc's side comes first here, the reverse of the order in which arcFit
        // takes the two points.
        auto *line = new CTANGENT(g, C_point(0, 2), C_point(3, 0));
        // The relation is what lets the update list reach the line from the arc. The line is
        // returned unlinked, so the caller must own it or link it into a group.
        line->relate(24, &arc);
        return line;
    }

    // Moves the arc and lets its dependents follow, as an editing step does.
    static void move(CARC &arc, const C_point &shift)
    {
        C_matrix m;
        m.setTranslation(shift);
        arc.transform(m);
        C_update_list dependents(&arc);
        dependents.actualize();
    }

    // The line touches the circle on its upper side; its far end stays where it was drawn from.
    static void expectTouches(CTANGENT &line, const CARC &arc)
    {
        const C_line_geometry &g = line.getGeometry();
        const C_arc_geometry &a = arc.getGeometry();
        EXPECT_EQ(g.p2, C_point(3, 0));
        // Contact means that the near end lies one radius from the centre and that the line is at
        // right angles to that radius, which makes the dot product 0.
        EXPECT_NEAR(g.p1.distance(a.cp), a.rad, 1e-9);
        EXPECT_NEAR(std::fabs((g.p2 - g.p1).dot(g.p1 - a.cp)), 0.0, 1e-9);
        EXPECT_GT(g.p1.y, a.cp.y); // the side of the first click
    }

    std::unique_ptr<C_database> database;
};

TEST_F(TangentLineTest, FollowsItsArcOnTheSideOfTheFirstClick)
{
    auto arc = std::make_unique<CARC>(C_point(0, 0), 1.0);
    // Declared after the arc and so destroyed before it; the arc outlives the line related to it.
    std::unique_ptr<CTANGENT> line(tangentOf(*arc));
    EXPECT_EQ(line->type(), 11);
    expectTouches(*line, *arc);
    move(*arc, C_point(0, -1));
    expectTouches(*line, *arc);
    // From (3, 0) the circle about (0, -1) is touched at the top, (0, 0).
    EXPECT_NEAR(line->getGeometry().p1.x, 0.0, 1e-9);
    EXPECT_NEAR(line->getGeometry().p1.y, 0.0, 1e-9);
    // The first click moves with the arc: moved far up, the line stays on the upper side.
    move(*arc, C_point(0, 5));
    // The click's y is 2 - 1 + 5 = 6, still 2 above the centre, now at (0, 4). Had it stayed at 2,
    // it would lie below the centre and choose the other side.
    EXPECT_EQ(line->getClickFirst(), C_point(0, 6));
    expectTouches(*line, *arc);

    EXPECT_TRUE(line->relationChanged(24, arc.get(), nullptr));
    EXPECT_TRUE(line->relationChanged(-21, arc.get(), nullptr));
    EXPECT_FALSE(line->relationChanged(-25, arc.get(), nullptr));
    EXPECT_FALSE(line->updateFromPartner(5, arc.get(), nullptr));
}

TEST_F(TangentLineTest, FollowsItsArcAfterSaveAndLoad)
{
    newDrawing();
    auto *arc = new CARC(C_point(0, 0), 1.0);
    arc->link(database->getRootGroup());
    tangentOf(*arc)->link(database->getRootGroup());
    const std::string file = (root / "a.kvd").string();
    ASSERT_EQ(saveDrawing(file.c_str(), T_output_mode::drawing, 0, 0), 0);

    newDrawing();
    ASSERT_EQ(loadDrawing(file.c_str(), nullptr), 0);
    CARC *loadedArc = nullptr;
    CTANGENT *loadedLine = nullptr;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *member = members.next()) {
        if (auto *a = dynamic_cast<CARC *>(member))
            loadedArc = a;
        if (auto *l = dynamic_cast<CTANGENT *>(member))
            loadedLine = l;
    }
    ASSERT_NE(loadedArc, nullptr);
    ASSERT_NE(loadedLine, nullptr);
    EXPECT_EQ(loadedLine->getClickFirst(), C_point(0, 2));
    EXPECT_EQ(loadedLine->getClickSecond(), C_point(3, 0));
    // The loaded line follows only if its relation was restored too. The centre goes to (1, 0.5),
    // about 2.06 from (3, 0), so with radius 1 a tangent still exists.
    move(*loadedArc, C_point(1, 0.5));
    expectTouches(*loadedLine, *loadedArc);
}

// A tangent of no length, which its arc may give it, is written and read back with its relation.
TEST_F(TangentLineTest, OfNoLengthSurvivesSaveAndLoad)
{
    newDrawing();
    auto *arc = new CARC(C_point(0, 0), 1.0);
    arc->link(database->getRootGroup());
    // (1, 0) lies on the circle, so the contact point and the far end coincide.
    auto *line = new CTANGENT(C_line_geometry({1, 0}, {1, 0}), C_point(0, 2), C_point(1, 0));
    line->relate(24, arc);
    line->link(database->getRootGroup());
    const std::string file = (root / "dot.kvd").string();
    ASSERT_EQ(saveDrawing(file.c_str(), T_output_mode::drawing, 0, 0), 0);

    newDrawing();
    ASSERT_EQ(loadDrawing(file.c_str(), nullptr), 0);
    CTANGENT *loaded = nullptr;
    C_group_iterator members(database->getRootGroup());
    while (C_geometric *member = members.next())
        if (auto *tangent = dynamic_cast<CTANGENT *>(member))
            loaded = tangent;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getGeometry().p1, C_point(1, 0));
    EXPECT_TRUE(loaded->hasRelation(24));
    CTANGENT broken(C_line_geometry({1, 0}, {std::nan(""), 0}), C_point(), C_point());
    EXPECT_TRUE(broken.isInvalid());
}

TEST_F(TangentLineTest, IsALineInEveryRecordButTheDrawingFiles)
{
    CTANGENT tangent(C_line_geometry({1, 2}, {3, 4}), C_point(5, 6), C_point(7, 8));
    // Copies the line part of the tangent alone, which gives a plain line with the same geometry
    // to compare with.
    CLINE line(tangent);
    EXPECT_EQ(written(tangent, T_output_mode::curves), "");
    // Translator state can carry over from one record to the next, so it is reset before either
    // write to give both the same start.
    resetTranslatorState();
    const std::string asLine = written(line, T_output_mode::dwgTranslator);
    resetTranslatorState();
    EXPECT_EQ(written(tangent, T_output_mode::dwgTranslator), asLine);
    curveExportState().insideGroup = true;
    EXPECT_EQ(written(tangent, T_output_mode::curves), "");
    EXPECT_EQ(written(tangent, T_output_mode::padded), written(line, T_output_mode::padded));
    curveExportState() = {};

    // The binary record carries the click points, also for a line of no length.
    CTANGENT point(C_line_geometry({1, 1}, {1, 1}), C_point(5, 6), C_point(7, 8));
    EXPECT_FALSE(written(point, T_output_mode::drawing).empty());
    // Written again because point went to the same path; the end (3, 4) expected below is the
    // tangent's.
    written(tangent, T_output_mode::drawing);
    int status = -1;
    C_instream in(path().c_str(), status);
    // This leaves the stream where retrieve takes over. The record number is 31, while type()
    // gives 11 for the same element.
    ASSERT_EQ(scanToRecord(in), 31);
    std::unique_ptr<C_geometric> read(createElement(31));
    C_address_map map;
    ASSERT_TRUE(read->retrieve(in, map));
    auto *back = dynamic_cast<CTANGENT *>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type(), 11);
    EXPECT_EQ(back->getGeometry().p2, C_point(3, 4));
    EXPECT_EQ(back->getClickFirst(), C_point(5, 6));
    EXPECT_EQ(back->getClickSecond(), C_point(7, 8));

    std::unique_ptr<C_geometric> copy(tangent.copy());
    EXPECT_EQ(static_cast<CTANGENT *>(copy.get())->getClickFirst(), C_point(5, 6));

    testing::internal::CaptureStdout();
    tangent.print();
    const std::string dump = testing::internal::GetCapturedStdout();
    EXPECT_NE(dump.find("p1 = (1,2)\np2 = (3,4)\nclick_first = (5,6), click_second = (7,8)\n"),
              std::string::npos);
}

} // namespace
