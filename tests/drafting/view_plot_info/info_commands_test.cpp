#include "drafting/view_plot_info/info_commands.h"

#include "inputs/element_info.h"
#include "annotation/hatch.h"
#include "annotation/text.h"
#include "support/command_run.h"
#include "controller/asm_data.h"
#include "database/plane.h"
#include "elements/arc.h"
#include "elements/ellipse.h"
#include "elements/point_marker.h"
#include "elements/spline.h"
#include "settings/settings.h"
#include "support/scripted_info_dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using C_form = C_scripted_info_dialogs::C_form;
using Fields = std::map<int, std::string>;
using Spins = std::map<int, int>;
using Labels = std::vector<int>;

class InfoCommandsTest : public CommandRunTest
{
protected:
    InfoCommandsTest() : CommandRunTest({211, 291, 296, 460, 732}) {}

    // A spline through (0, 0), (100, 50) and (200, 0), moved by `at`, with the scale.
    C_spline *newSpline(double scale, C_point at = C_point(0, 0))
    {
        auto *spline = new C_spline;
        for (const C_point &p : {C_point(0, 0), C_point(100, 50), C_point(200, 0)})
            spline->appendPoint(p + at);
        spline->interpolation();
        spline->setScale(scale);
        return spline;
    }
    // A line from (10, 20) to (40, 60) with colour 4, line type 2, pen 3, layer 6 and the scale.
    CLINE *addLine(double scale = 1.0)
    {
        auto *line = new CLINE(C_point(10, 20), C_point(40, 60));
        line->setColor(4);
        line->setLineType(2);
        line->setPen(3);
        line->setLayer(6);
        line->setScale(scale);
        database->add(line);
        return line;
    }
    void SetUp() override
    {
        CommandRunTest::SetUp();
        settings().getDimStyle()->decimals = 2;
    }
    // Starts the command and picks at the point; the form is answered as the script says.
    void pick(int command, double x, double y)
    {
        start(command);
        click(x, y);
    }
    // Picks the line of addLine with command 71.
    void showLine() { pick(71, 25, 40); }
    // The values the form shows of a line, arc, ellipse or text (their geometry and the scale) or
    // of a spline (its scale), rounded to 1e-6 or exact.
    static std::string shape(C_attr_geometric *element, bool exact = false)
    {
        std::vector<double> values;
        if (auto *arc = dynamic_cast<CARC *>(element)) {
            const C_arc_geometry &g = arc->getGeometry();
            values = {g.cp.x, g.cp.y, g.rad, g.start, g.span};
        } else if (auto *ellipse = dynamic_cast<CELLIPSE *>(element)) {
            const C_ellipse_geometry &g = ellipse->getGeometry();
            values = {g.cp.x, g.cp.y, g.a, g.b, g.ang, g.start, g.span};
        } else if (auto *text = dynamic_cast<C_text *>(element)) {
            const C_text_params &p = text->getParams();
            values = {p.position.x, p.position.y, p.angle, p.height, p.widthFactor,
                      p.lineAdvance, p.charAdvance, p.slant};
        } else if (auto *line = dynamic_cast<CLINE *>(element)) {
            const C_line_geometry &g = line->getGeometry();
            values = {g.p1.x, g.p1.y, g.p2.x, g.p2.y};
        }
        values.push_back(element->getScale());
        std::string shown;
        for (double value : values) {
            char number[40];
            std::snprintf(number, sizeof number, exact ? "%a" : "%g",
                          exact ? value : round6(value));
            shown += (shown.empty() ? "" : " ") + std::string(number);
        }
        return shown;
    }

    C_scripted_info_dialogs dialogs;
};

TEST_F(InfoCommandsTest, LineShowsItsEndsDirectionLengthAndAttributes)
{
    CLINE *line = addLine(2.0);
    dialogs.cancel();
    showLine();

    ASSERT_EQ(dialogs.forms.size(), 1u);
    const C_scripted_info_dialogs::C_shown &form = dialogs.forms[0];
    EXPECT_EQ(form.labels, (Labels{294, 301, 302, 303, 304, 134, 133}));
    EXPECT_EQ(form.scale, 2.0);
    // The second end first; the direction points back to the first end; the length at the
    // line's scale.
    EXPECT_EQ(form.fields, (Fields{{1, "40.000000"}, {2, "60.000000"}, {3, "10.000000"},
                                   {4, "20.000000"}, {5, "-126.869898"}, {6, "100.000000"},
                                   {23, "2.000000"}}));
    EXPECT_EQ(form.spins, (Spins{{0, 2}, {1, 5}, {2, 3}, {4, 6}}));
    EXPECT_EQ(lines(), Texts{"10 20 40 60"});
    EXPECT_EQ(line->getColor(), 4);
}

// The direction and the length move the first end about the second one. A value typed as shown
// up to the dimension style's decimals (2 here) counts as unchanged and leaves the end exact.
TEST_F(InfoCommandsTest, DirectionAndLengthMoveTheFirstEndOnlyWhenChanged)
{
    struct Case
    {
        const char *direction;
        const char *length;
        const char *expected;
    };
    const Case cases[] = {
        {"-126.87", "50.001", "10 20 40 60"},
        {"180", "50", "-10 60 40 60"},
        {"-126.869898", "25", "25 40 40 60"},
        {"0", "10", "50 60 40 60"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.length);
        CLINE *line = addLine();
        dialogs.confirm([&](C_form &form) {
            form.setText(5, c.direction);
            form.setText(6, c.length);
        });
        showLine();
        EXPECT_EQ(lineText(line), c.expected);
        database->erase(line);
    }
}

// Below 1 the scale shows as its reciprocal, and a reciprocal typed comes back inverted; a scale
// of 0 or less becomes 1.
TEST_F(InfoCommandsTest, ScaleBelowOneShowsAsItsReciprocal)
{
    struct Case
    {
        double scale;
        const char *shown;
        const char *typed;
        double expected;
    };
    const Case cases[] = {
        {0.5, "2.000000", "4", 0.25},
        {0.5, "2.000000", "0", 1.0},
        {2.0, "2.000000", "3", 3.0},
        {2.0, "2.000000", "-1", 1.0},
    };
    for (const Case &c : cases) {
        CLINE *line = addLine(c.scale);
        dialogs.confirm([&](C_form &form) { form.setText(23, c.typed); });
        showLine();
        EXPECT_EQ(dialogs.forms.back().fields.at(23), c.shown) << c.scale;
        EXPECT_DOUBLE_EQ(line->getScale(), c.expected) << c.scale << ' ' << c.typed;
        database->erase(line);
    }
}

// The fields show six decimals: a form confirmed untouched gives every value back exactly, not
// the value its text shows.
TEST_F(InfoCommandsTest, UntouchedFormKeepsEveryValueExact)
{
    auto *line = new CLINE(C_point(1.0 / 3, 2.0 / 3), C_point(100.0 / 7, 1e-9));
    line->setScale(0.3);
    auto *arc = new CARC(C_arc_geometry(C_point(1.0 / 3, 200), 10.0 / 3, 1.0 / 7, 2.0 / 3));
    auto *ellipse = new CELLIPSE(
        C_ellipse_geometry(C_point(300, 1.0 / 3), 40.0 / 3, 20.0 / 7, 1.0 / 3, 0.1, 4.0 / 3));
    C_text_params params;
    params.text = "abc";
    params.height = 3.3f;
    params.widthFactor = 0.12345678f;
    params.slant = 0.1234567f;
    params.font = "std";
    auto *text = new C_text(params, C_point(-300 + 1.0 / 3, 1.0 / 7));
    C_point onEllipse;
    ellipse->getStartPoint(onEllipse);
    C_spline *spline = newSpline(0.3, C_point(0, -500));
    const struct
    {
        C_attr_geometric *element;
        C_point pick;
    } cases[] = {{line, {7, 0.3}},
                 {arc, arc->startPoint()},
                 {ellipse, onEllipse},
                 {text, text->boxCentre()},
                 {spline, spline->pointAt(0.5, 0)}};
    for (const auto &c : cases) {
        database->add(c.element);
        const std::string before = shape(c.element, true);
        dialogs.confirm();
        pick(71, c.pick.x, c.pick.y);
        EXPECT_EQ(shape(c.element, true), before);
    }
    EXPECT_EQ(dialogs.forms.size(), std::size(cases));
}

// Values that leave no element the drawing can keep are refused where they are typed: the
// message shows and the form comes again (cancelled here), the element stays as it was. A
// negative length reverses the line, and a negative radius counts as its size.
TEST_F(InfoCommandsTest, ValuesThatLeaveNoElementAreRefused)
{
    const struct
    {
        const char *kind;
        Fields typed;
        const char *expected; // the element afterwards; null: as it was
    } cases[] = {
        {"line", {{6, "0"}}, nullptr},
        {"line", {{3, "40"}, {4, "60"}}, nullptr},
        {"line", {{6, "-50"}}, "70 100 40 60 1"},
        {"arc", {{5, "0"}}, nullptr},
        {"arc", {{3, "-60"}}, "0 0 60 0 1.5708 1"},
        {"ellipse", {{3, "0"}}, nullptr},
        {"ellipse", {{4, "-5"}}, nullptr},
        {"ellipse", {{6, "0"}}, nullptr},
        {"ellipse", {{6, "-30"}}, nullptr},
        {"ellipse", {{3, "50"}}, "0 0 50 20 0 0 3.14159 1"},
        {"text", {{4, "1e39"}}, nullptr},
        {"text", {{5, "-1e39"}}, nullptr},
        {"text", {{4, "5"}}, "0 0 0 5 1 1 0.2 0 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.typed.begin()->second);
        newDrawing();
        shell.messages.clear();
        dialogs.forms.clear();
        C_attr_geometric *element = nullptr;
        C_point pickPoint;
        if (std::string(c.kind) == "line") {
            element = addLine();
            pickPoint = C_point(25, 40);
        } else if (std::string(c.kind) == "arc") {
            element = new CARC(C_arc_geometry(C_point(0, 0), 50, 0, fullTurn / 4));
            pickPoint = static_cast<CARC *>(element)->startPoint();
        } else if (std::string(c.kind) == "ellipse") {
            element = new CELLIPSE(C_ellipse_geometry(C_point(0, 0), 40, 20, 0, 0, fullTurn / 2));
            pickPoint = C_point(0, 20);
        } else {
            C_text_params params;
            params.text = "abc";
            params.height = 4.0f;
            params.font = "std";
            element = new C_text(params, C_point(0, 0));
            pickPoint = static_cast<C_text *>(element)->boxCentre();
        }
        if (!element->isLinked())
            database->add(element);
        const std::string before = shape(element);
        dialogs.confirm([&](C_form &form) {
            for (const auto &[field, text] : c.typed)
                form.setText(field, text.c_str());
        });
        if (!c.expected)
            dialogs.cancel();
        pick(71, pickPoint.x, pickPoint.y);
        EXPECT_EQ(shape(element), c.expected ? std::string(c.expected) : before);
        EXPECT_EQ(shell.messages, c.expected ? Texts{} : Texts{"m211"});
        EXPECT_EQ(dialogs.forms.size(), c.expected ? 1u : 2u);
        EXPECT_EQ(dialogs.unanswered(), 0u);
    }
}

TEST_F(InfoCommandsTest, ConfirmedAttributesAreTakenOverAndLineType3StaysOnlyOnLines)
{
    CLINE *line = addLine();
    auto *arc = new CARC(C_point(300, 300), 50);
    database->add(arc);
    const auto attributes = [](C_form &form) {
        form.setSpinValue(0, 3);
        form.setSpinValue(1, 8);
        form.setSpinValue(2, 5);
        form.setSpinValue(4, 9);
    };
    dialogs.confirm(attributes);
    dialogs.confirm(attributes);
    showLine();
    pick(71, 350, 300);

    EXPECT_EQ(line->getLineType(), 3);
    EXPECT_EQ(arc->getLineType(), 0);
    for (C_attr_geometric *element : {static_cast<C_attr_geometric *>(line),
                                      static_cast<C_attr_geometric *>(arc)}) {
        EXPECT_EQ(element->getColor(), 7);
        EXPECT_EQ(element->getPen(), 5);
        EXPECT_EQ(element->getLayer(), 9);
    }
}

// A spline's form holds its attribute block alone, the scale below 1 as its reciprocal. Confirmed,
// the spline takes the attributes, line type 3 turning into the solid line; cancelled, it keeps
// its own whatever was typed.
TEST_F(InfoCommandsTest, SplineFormHoldsItsAttributesAlone)
{
    C_spline *spline = newSpline(0.4);
    spline->setColor(4);
    spline->setLineType(2);
    spline->setPen(3);
    spline->setLayer(6);
    database->add(spline);
    const auto attributes = [spline] {
        return std::vector<double>{double(spline->getLineType()), double(spline->getColor()),
                                   double(spline->getPen()), double(spline->getLayer()),
                                   spline->getScale()};
    };
    const auto edit = [](C_form &form) {
        form.setSpinValue(0, 3);
        form.setSpinValue(1, 8);
        form.setSpinValue(2, 5);
        form.setSpinValue(4, 9);
        form.setText(3, "4");
    };
    const C_point onCurve = spline->pointAt(0.5, 0);
    dialogs.cancel(edit);
    pick(71, onCurve.x, onCurve.y);
    EXPECT_EQ(attributes(), (std::vector<double>{2, 4, 3, 6, 0.4}));
    dialogs.confirm(edit);
    pick(71, onCurve.x, onCurve.y);
    EXPECT_EQ(attributes(), (std::vector<double>{0, 7, 5, 9, 0.25}));

    ASSERT_EQ(dialogs.forms.size(), 2u);
    const C_scripted_info_dialogs::C_shown &form = dialogs.forms[0];
    EXPECT_EQ(form.labels, Labels{C_scripted_info_dialogs::splineHeading});
    EXPECT_EQ(form.scale, 0.4);
    EXPECT_EQ(form.fields, (Fields{{3, "2.500000"}}));
    EXPECT_EQ(form.spins, (Spins{{0, 2}, {1, 5}, {2, 3}, {4, 6}}));
    EXPECT_TRUE(shell.messages.empty());
}

// A full circle shows the start 0 and a full turn in the angle unit, and keeps its full turn
// when confirmed; the radius shows at the drawing scale.
TEST_F(InfoCommandsTest, FullCircleShowsAFullTurnInTheAngleUnit)
{
    for (int unit : {360, 400}) {
        settings().setAngleUnit(unit);
        auto *circle = new CARC(C_point(0, 0), 50);
        database->add(circle);
        dialogs.confirm();
        pick(71, 50, 0);
        const C_scripted_info_dialogs::C_shown &form = dialogs.forms.back();
        EXPECT_EQ(form.labels, (Labels{295, 313, 314, 315, 317, 318}));
        const std::string turn = unit == 360 ? "360.000000" : "400.000000";
        EXPECT_EQ(form.fields.at(3), "50.000000");
        EXPECT_EQ(form.fields.at(4), "0.000000");
        EXPECT_EQ(form.fields.at(5), turn);
        EXPECT_TRUE(circle->isFullCircle()) << unit;
        database->erase(circle);
    }
}

TEST_F(InfoCommandsTest, ArcAngleTypedInTheAngleUnitIsStoredInRadians)
{
    settings().setAngleUnit(400);
    auto *arc = new CARC(C_arc_geometry(C_point(0, 0), 50, 0, fullTurn / 4));
    database->add(arc);
    dialogs.confirm([](C_form &form) {
        form.setText(3, "60");
        form.setText(4, "200");
        form.setText(5, "50");
    });
    pick(71, 0, 50);
    EXPECT_EQ(dialogs.forms.back().labels.front(), 297);
    EXPECT_EQ(dialogs.forms.back().fields.at(5), "100.000000");
    const C_arc_geometry &g = arc->getGeometry();
    EXPECT_DOUBLE_EQ(g.rad, 60);
    EXPECT_DOUBLE_EQ(g.start, fullTurn / 2);
    EXPECT_DOUBLE_EQ(g.span, fullTurn / 8);
}

// The picked ellipse's scale becomes the drawing scale, at which its half axes show.
TEST_F(InfoCommandsTest, EllipseArcShowsItsHalfAxesAtTheDrawingScale)
{
    auto *ellipse = new CELLIPSE(C_ellipse_geometry(C_point(0, 0), 40, 20, fullTurn / 4, 0,
                                                    fullTurn / 2));
    ellipse->setScale(2.0);
    database->add(ellipse);
    dialogs.confirm([](C_form &form) { form.setText(3, "100"); });
    pick(71, 0, 40);
    ASSERT_EQ(dialogs.forms.size(), 1u);
    EXPECT_EQ(dialogs.forms[0].labels, (Labels{299, 313, 314, 320, 321, 317, 318, 322}));
    EXPECT_EQ(dialogs.forms[0].fields,
              (Fields{{1, "0.000000"}, {2, "0.000000"}, {3, "80.000000"}, {4, "40.000000"},
                      {5, "0.000000"}, {6, "180.000000"}, {7, "90.000000"}, {23, "2.000000"}}));
    const C_ellipse_geometry &g = ellipse->getGeometry();
    EXPECT_DOUBLE_EQ(g.a, 50);
    EXPECT_DOUBLE_EQ(g.b, 20);
    EXPECT_DOUBLE_EQ(g.span, fullTurn / 2);
}

// With pens coupled to text heights the form shows the pen of the height, and a confirmed pen
// gives the text its height; a cancelled form leaves even a height between two pens alone.
TEST_F(InfoCommandsTest, CoupledTextPenFollowsTheHeightOnlyWhenConfirmed)
{
    settings().setPenByTextHeight(1);
    C_text_params params;
    params.text = "abc";
    params.height = 4.0f;
    params.font = "std";
    auto *text = new C_text(params, C_point(0, 0));
    database->add(text);
    const C_point inside = text->boxCentre();

    dialogs.cancel();
    pick(71, inside.x, inside.y);
    ASSERT_EQ(dialogs.forms.size(), 1u);
    EXPECT_EQ(dialogs.forms[0].labels,
              (Labels{300, 301, 302, 322, 325, 326, 327, 328, 331, 329, 620}));
    EXPECT_EQ(dialogs.forms[0].spins.at(2), 2);
    EXPECT_EQ(dialogs.forms[0].fields.at(4), "4.000000");
    EXPECT_EQ(dialogs.forms[0].fields.at(10), "std");
    EXPECT_EQ(text->getParams().height, 4.0f);

    dialogs.confirm([](C_form &form) {
        form.setSpinValue(2, 4);
        form.setSpinValue(9, 1);
        form.setText(10, "DIN1");
    });
    pick(71, inside.x, inside.y);
    EXPECT_EQ(text->getParams().height, 7.0f);
    EXPECT_EQ(text->getParams().option, 1);
    EXPECT_EQ(text->getParams().font, C_string("DIN1"));
    EXPECT_EQ(text->getPen(), 4);
}

TEST_F(InfoCommandsTest, FilledAreaShowsFillColourAndLayerOfAreaAndMembers)
{
    C_element_list outline;
    const C_point corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    for (int i = 0; i < 4; ++i)
        outline.append(new CLINE(corners[i], corners[(i + 1) % 4]));
    auto *plane = new C_plane(outline);
    plane->setFillColor(3);
    plane->setLayer(5);
    database->add(plane);
    dialogs.cancel();
    dialogs.confirm([](C_form &form) {
        form.setSpinValue(1, 6);
        form.setSpinValue(2, 7);
    });
    pick(167, 50, 0.2);
    EXPECT_EQ(plane->getFillColor(), 3);
    pick(167, 50, 0.2);

    ASSERT_EQ(dialogs.forms.size(), 2u);
    EXPECT_TRUE(dialogs.forms[0].contour);
    EXPECT_EQ(dialogs.forms[0].labels, (Labels{1249, 1116, 323}));
    EXPECT_EQ(dialogs.forms[0].spins, (Spins{{1, 3}, {2, 5}}));
    EXPECT_EQ(plane->getFillColor(), 6);
    EXPECT_EQ(plane->getLayer(), 7);
    C_group_iterator members(plane);
    while (C_geometric *member = members.next())
        EXPECT_EQ(member->getLayer(), 7);
}

class HatchInfoTest : public InfoCommandsTest
{
protected:
    C_hatch *addHatch(bool colourArea)
    {
        C_element_list boundary;
        const C_point corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
        for (int i = 0; i < 4; ++i)
            boundary.append(new CLINE(corners[i], corners[(i + 1) % 4]));
        C_hatch_params first(2, 1, 3, 4);
        first.distance = 5.0;
        auto *hatch = new C_hatch(first, boundary, colourArea);
        boundary.clear();
        hatch->appendFamily(C_hatch_params(2, 0, 6, 4));
        database->add(hatch);
        return hatch;
    }
};

// One form for each record of a line hatch (the first one on the writing layer). Its pen stays as typed when the colour of the hatch
// changes; a distance of 0 or less becomes 10.
TEST_F(HatchInfoTest, LineHatchShowsOneFormPerRecord)
{
    C_hatch *hatch = addHatch(false);
    dialogs.confirm([](C_form &form) {
        form.setText(1, "90");
        form.setText(2, "0");
        form.setSpinValue(1, 8);
        form.setSpinValue(2, 9);
    });
    dialogs.cancel();
    pick(93, 50, 25);

    ASSERT_EQ(dialogs.forms.size(), 2u);
    EXPECT_EQ(dialogs.forms[0].labels, (Labels{359, 360, 361}));
    EXPECT_EQ(dialogs.forms[0].fields,
              (Fields{{1, "45.000000"}, {2, "5.000000"}}));
    EXPECT_EQ(dialogs.forms[0].spins, (Spins{{0, 1}, {1, 3}, {2, 3}, {4, 1}}));
    // The second record already shows the colour the first form gave the hatch.
    EXPECT_EQ(dialogs.forms[1].spins, (Spins{{0, 0}, {1, 8}, {2, 6}, {4, 4}}));
    const std::vector<C_hatch_params> &records = hatch->getFamilies();
    EXPECT_DOUBLE_EQ(records[0].angle, fullTurn / 4);
    EXPECT_EQ(records[0].distance, 10.0);
    EXPECT_EQ(records[0].flag2, 9);
    EXPECT_EQ(records[1].flag2, 6);
    EXPECT_EQ(hatch->getAreaColor(), 7);
}

// A record confirmed untouched keeps its angle and distance exact.
TEST_F(HatchInfoTest, UntouchedRecordKeepsItsValuesExact)
{
    C_hatch *hatch = addHatch(false);
    auto &records = *static_cast<std::vector<C_hatch_params> *>(hatch->getDataPoi());
    records[0].angle = 1.0 / 3;
    records[0].distance = 10.0 / 3;
    dialogs.confirm();
    dialogs.cancel();
    pick(93, 50, 25);
    EXPECT_EQ(hatch->getFamilies()[0].angle, 1.0 / 3);
    EXPECT_EQ(hatch->getFamilies()[0].distance, 10.0 / 3);
}

TEST_F(HatchInfoTest, ColourAreaShowsItsColourAndTheRecordsLayer)
{
    C_hatch *hatch = addHatch(true);
    dialogs.confirm([](C_form &form) {
        form.setSpinValue(1, 5);
        form.setSpinValue(2, 8);
    });
    dialogs.cancel();
    pick(93, 50, 25);

    ASSERT_EQ(dialogs.forms.size(), 2u);
    EXPECT_TRUE(dialogs.forms[0].contour);
    EXPECT_EQ(dialogs.forms[0].labels, (Labels{359, 1116, 323}));
    EXPECT_EQ(dialogs.forms[0].spins, (Spins{{1, 2}, {2, 1}}));
    EXPECT_EQ(hatch->getAreaColor(), 5);
    EXPECT_EQ(hatch->getFamilies()[0].flag3, 8);
    EXPECT_EQ(hatch->getFamilies()[1].flag3, 4);
}

TEST_F(InfoCommandsTest, ElementWithoutFormShowsMessage296)
{
    auto *marker = new C_point_marker;
    database->add(marker);
    C_asm_data data;
    data.appendElement(marker);
    A_element_info step;
    EXPECT_EQ(step.DoIt(&data, C_point(0, 0), leftButton), 1);
    EXPECT_EQ(shell.messages, Texts{"m296"});
    EXPECT_EQ(step.DoIt(&data, C_point(0, 0), leftButton), 1);
    EXPECT_TRUE(dialogs.forms.empty());
}

} // namespace
