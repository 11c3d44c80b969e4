/*
 * Checks the attribute part of drawing elements: colour, line type, pen, layer and scale, and how
 * they decide what is drawn and what may be changed. The tests set the shared settings first
 * (colour mode, layer colours, layer states, hot group switch), then build a probe element from a
 * literal record and compare what it answers. Drawing colours are chosen in a fixed order of
 * precedence: a marked element takes the list colour, one outside the hot group the passive
 * colour, and the others follow the colour mode. Choosing a drawing colour overwrites the stored
 * one, so a caller has to put the old value back.
 */
#include "database/attr_geometric.h"
#include "database/group.h"
#include "settings/layer_table.h"
#include "settings/palette.h"
#include "settings/settings.h"
#include "support/element_doubles.h"
#include "support/recording_display.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

namespace {

// An attributed line that draws the way attributed elements draw: it chooses its colour on its
// own attribute bytes, hands them to the display and puts the colour back.
class C_probe : public C_attr_geometric
{
public:
    using C_attr_geometric::C_attr_geometric;

    C_line_geometry line{{11, 1}, {14, 0}};
    // transform2 stores here the ratio it was handed, so that a test can compare it with the
    // movement of the points.
    double transformScale = 0.0;
    // Stays 0 when an operation is refused or touches the scale alone.
    int transformCount = 0;

    int type() override { return 11; }
    void getBox(C_box &out) override { out = C_box(line.p1, line.p2); }
    void transform2(C_matrix m, double scale) override
    {
        line.p1 = m.transform(line.p1);
        line.p2 = m.transform(line.p2);
        transformScale = scale;
        ++transformCount;
    }
    void draw(C_display *display, T_drawmode mode) override
    {
        // Returns the stored colour and leaves the chosen one in the element, so the attributes
        // must be read after this call to carry the drawing colour.
        const uint8_t old = applyDrawColor();
        const C_attributes a = getAttributes();
        display->setColor(C_pen_record{a.colour, a.lineType, a.pen, a.layer}, mode);
        display->moveTo(line.p1);
        display->lineTo(line.p2);
        C_attr_geometric::setColor(old);
    }
};

C_attributes attributesOf(uint8_t colour, uint8_t lineType, uint8_t pen, uint8_t layer,
                          double scale = 1.0)
{
    C_attributes a;
    a.colour = colour;
    a.lineType = lineType;
    a.pen = pen;
    a.layer = layer;
    a.scale = scale;
    return a;
}

// Settings start with every layer unlocked, so every layer is shown and editable.
class AttrGeometric : public TempInstallation
{
protected:
    // Writes the state byte into the layer table of the shared settings; elements on that layer
    // see it at their next query.
    static void setLayerState(int layer, uint8_t state)
    {
        settings().getLayerTable().setState(layer, state);
    }
};

// All the numbers differ from one another within a record, so two swapped fields would show.
TEST_F(AttrGeometric, ConstructorsTakeTheirAttributesAndStartUnmarked)
{
    C_defaults &s = settings();
    s.setCurrentColor(5);
    s.setCurrentLineType(2);
    s.setCurrentPen(7);
    s.setWritingLayer(9);
    s.getCurrentAttributes()->scale = 2.0;

    C_probe fromSettings;
    EXPECT_EQ(fromSettings.getColor(), 5);
    EXPECT_EQ(fromSettings.getLineType(), 2);
    EXPECT_EQ(fromSettings.getPen(), 7);
    EXPECT_EQ(fromSettings.getLayer(), 9);
    EXPECT_EQ(fromSettings.getScale(), 2.0);
    EXPECT_FALSE(fromSettings.isInList());

    C_probe explicitRecord(attributesOf(3, 4, 6, 12, 0.5));
    EXPECT_EQ(explicitRecord.getColor(), 3);
    EXPECT_EQ(explicitRecord.getLineType(), 4);
    EXPECT_EQ(explicitRecord.getPen(), 6);
    EXPECT_EQ(explicitRecord.getLayer(), 12);
    EXPECT_EQ(explicitRecord.getScale(), 0.5);

    // Marked before it is copied: the copy must take the attributes but not the mark.
    explicitRecord.putInList();
    C_attr_geometric copied(explicitRecord);
    const C_attributes a = copied.getAttributes();
    EXPECT_EQ(a.colour, 3);
    EXPECT_EQ(a.lineType, 4);
    EXPECT_EQ(a.pen, 6);
    EXPECT_EQ(a.layer, 12);
    EXPECT_EQ(a.scale, 0.5);
    EXPECT_FALSE(copied.isInList());
    // Line type alone counts. The first record shares just the 4 and matches; the second shares
    // everything but the line type and does not.
    EXPECT_TRUE(copied.sameLineType(attributesOf(0, 4, 1, 1)));
    EXPECT_FALSE(copied.sameLineType(attributesOf(3, 5, 6, 12)));
}

TEST_F(AttrGeometric, ColourModeChoosesOwnPenOrLayerColour)
{
    struct Case
    {
        int16_t mode;
        C_named_colours named;
        uint8_t expected;
    };
    // The element: colour 9, pen 3, layer 5; layer 5 has layer colour 4.
    const Case cases[] = {
        {0, {}, 9},
        {1, {}, 2},
        {2, {}, 4 + 17 + 2},
        {2, {30, 31, 32}, 4 + 31 + 2},
        {7, {}, 9},
    };
    // Mode 1 gives pen - 1, here 3 - 1 = 2. Mode 2 gives layer colour + second named colour + 2: 4
    // + 17 + 2 = 23 with the default names, 4 + 31 + 2 = 37 with the given ones. Mode 7 has no
    // rule of its own and falls back to the element's colour 9.
    for (const Case &c : cases) {
        settings().setColorMode(c.mode);
        settings().setLayerColor(5, 4);
        setNamedColours(c.named);
        C_probe element(attributesOf(9, 0, 3, 5));

        // The answer is the colour to put back later; the chosen one is read with getColor.
        EXPECT_EQ(element.applyDrawColor(), 9) << "mode " << c.mode;
        EXPECT_EQ(element.getColor(), c.expected) << "mode " << c.mode;
    }
}

TEST_F(AttrGeometric, ChooseColorWorksOnTheGivenRecordOnly)
{
    settings().setColorMode(1);
    C_probe element(attributesOf(9, 0, 3, 5));
    C_pen_record record{8, 0, 6, 5};

    // Like applyDrawColor, this answers the colour it replaces, here the record's 8 and not the
    // element's 9.
    EXPECT_EQ(element.chooseColor(record), 8);
    EXPECT_EQ(record.colour, 5); // pen 6 of the record, not pen 3 of the element
    EXPECT_EQ(element.getColor(), 9);

    settings().setColorMode(2);
    settings().setLayerColor(5, 1);
    settings().setLayerColor(8, 6);
    // The record now lies on layer 8 with layer colour 6, giving 25. Had the element's own layer 5
    // been used, the result would be 1 + 17 + 2 = 20.
    record.layer = 8;
    element.chooseColor(record);
    EXPECT_EQ(record.colour, 6 + 17 + 2);
}

TEST_F(AttrGeometric, MarkedElementTakesTheListColourInEveryMode)
{
    for (int16_t mode : {0, 1, 2, 5}) {
        // The switch picks between the first two named colours: 0 gives 16 and 1 gives 17,
        // whatever the colour mode.
        for (int16_t second : {0, 1}) {
            settings().setColorMode(mode);
            settings().setListColorSwitch(second);
            C_probe element(attributesOf(9, 0, 3, 5));
            element.putInList();

            EXPECT_EQ(element.applyDrawColor(), 9);
            EXPECT_EQ(element.getColor(), second ? 17 : 16) << "mode " << mode;
            EXPECT_FALSE(element.keepsOwnColor()) << "mode " << mode;

            element.putOutList();
            // applyDrawColor left the list colour in the element. Without putting the 9 back,
            // modes 0 and 5 would keep showing the list colour after the mark is gone.
            element.setColor(9);
            element.applyDrawColor();
            EXPECT_NE(element.getColor(), second ? 17 : 16) << "mode " << mode;
        }
    }

    // The list colour follows the palette the colour file gave.
    setNamedColours({40, 41, 42});
    settings().setListColorSwitch(0);
    C_probe element(attributesOf(9, 0, 3, 5));
    element.putInList();
    element.applyDrawColor();
    EXPECT_EQ(element.getColor(), 40);
    // Back on the default palette the list colour is 16 again, although the switch was not
    // touched.
    resetNamedColours();
    EXPECT_EQ(settings().getListColor(), 16);
}

TEST_F(AttrGeometric, KeepsOwnColorByColourMode)
{
    const struct
    {
        int16_t mode;
        bool keeps;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, true}, {-1, true}};
    // For an unmarked element just mode 2, colour by layer, answers false. Modes without a rule,
    // such as 3 and -1, count as keeping the own colour.
    for (const auto &c : cases) {
        settings().setColorMode(c.mode);
        C_probe element(attributesOf(9, 0, 3, 5));
        EXPECT_EQ(element.keepsOwnColor(), c.keeps) << "mode " << c.mode;
    }
}

TEST_F(AttrGeometric, ElementsOutsideTheHotGroupTakeThePassiveColour)
{
    // Declared before the root group, so it is destroyed after it and outlives the groups and
    // elements of this test.
    C_test_store store;
    C_group root;
    auto *hot = new C_group;
    hot->link(&root);
    auto *inside = new C_probe(attributesOf(9, 0, 3, 5));
    inside->link(hot);
    auto *outside = new C_probe(attributesOf(9, 0, 3, 5));
    outside->link(&root);
    store.root = &root;
    store.hot = hot;

    // Mode 1 gives pen 3 the colour 2, which cannot be confused with the passive colour 18 or the
    // stored 9.
    settings().setColorMode(1);
    settings().setMarkOutsideHotGroup(1);
    C_pen_record record{9, 0, 3, 5};
    outside->chooseColor(record);
    EXPECT_EQ(record.colour, 18);
    EXPECT_FALSE(outside->keepsOwnColor());
    // chooseColor overwrites the record, so the 9 is set again before the next choice.
    record.colour = 9;
    inside->chooseColor(record);
    EXPECT_EQ(record.colour, 2);
    EXPECT_TRUE(inside->keepsOwnColor());

    // Marking wins over the passive colour.
    outside->putInList();
    record.colour = 9;
    outside->chooseColor(record);
    EXPECT_EQ(record.colour, 16);
    outside->putOutList();

    // With the hot group at the root every element is inside.
    store.hot = &root;
    record.colour = 9;
    outside->chooseColor(record);
    EXPECT_EQ(record.colour, 2);

    // Without the switch nothing is passive.
    store.hot = hot;
    settings().setMarkOutsideHotGroup(0);
    record.colour = 9;
    outside->chooseColor(record);
    EXPECT_EQ(record.colour, 2);
    EXPECT_TRUE(outside->keepsOwnColor());
}

TEST_F(AttrGeometric, DrawingLeavesTheStoredColourUnchanged)
{
    settings().setColorMode(2);
    settings().setLayerColor(5, 3);
    C_probe element(attributesOf(9, 1, 3, 5));
    C_recording_display display;

    element.draw(&display, 0);

    ASSERT_FALSE(display.lines.empty());
    // Layer colour 3 in mode 2 gives 3 + 17 + 2 = 22. The display gets that colour with line type,
    // pen and layer unchanged, and afterwards the element answers 9 again.
    EXPECT_EQ(display.lines[0], "setColor 22 1 3 5 mode 0");
    EXPECT_EQ(element.getColor(), 9);
}

TEST_F(AttrGeometric, DrawPenDrawsOnlyTheElementsPen)
{
    C_probe element(attributesOf(9, 0, 4, 5));
    const struct
    {
        int pen;
        bool draws;
    } cases[] = {{0, true}, {4, true}, {3, false}, {5, false}};
    // Pen 0 asks for all pens and draws whatever pen the element has; other numbers must equal its
    // pen 4.
    for (const auto &c : cases) {
        C_recording_display display;
        element.drawPen(&display, 0, c.pen);
        EXPECT_EQ(!display.lines.empty(), c.draws) << "pen " << c.pen;
    }
}

TEST_F(AttrGeometric, RescaleKeepsGeometryAndScaleConsistent)
{
    struct Case
    {
        const char *name;
        // A pointer to the member function lets one table drive all three variants.
        void (C_attr_geometric::*rescale)(C_point, double);
        C_point p;
        double value;
        C_line_geometry expected;
        double expectedScale;
        double expectedRatio;
    };
    // The probe is the line (11, 1) - (14, 0) at element scale 1.
    const Case cases[] = {
        {"rescale1", &C_attr_geometric::rescale1, {10, 0}, 0.5, {{12, 2}, {18, 0}}, 0.5, 2.0},
        {"rescale2", &C_attr_geometric::rescale2, {10, 0}, 0.5, {{32, 2}, {38, 0}}, 0.5, 2.0},
        {"rescale3", &C_attr_geometric::rescale3, {10, 0}, 2.0, {{12, 2}, {18, 0}}, 0.5, 2.0},
        {"rescale3 0.5", &C_attr_geometric::rescale3, {14, 0}, 0.5, {{12.5, 0.5}, {14, 0}}, 2.0,
         0.5},
    };
    for (const Case &c : cases) {
        C_probe element(attributesOf(9, 0, 3, 5, 1.0));
        (element.*c.rescale)(c.p, c.value);
        EXPECT_EQ(element.line.p1, c.expected.p1) << c.name;
        EXPECT_EQ(element.line.p2, c.expected.p2) << c.name;
        EXPECT_DOUBLE_EQ(element.getScale(), c.expectedScale) << c.name;
        EXPECT_DOUBLE_EQ(element.transformScale, c.expectedRatio) << c.name;
    }
}

// Elements share their scales in a table of 255 values; one value past it is kept for its
// element. Every element keeps its own value bit for bit, however many values are in use and
// whatever elements with other values come and go.
TEST_F(AttrGeometric, EveryElementKeepsItsScaleBitForBitPastTheTableOfSharedScales)
{
    // Bits are compared because == takes -0.0 and 0.0 as equal and a NaN as unequal to itself.
    const auto bits = [](double value) { return std::bit_cast<uint64_t>(value); };
    // Two zeros that differ in sign and two NaNs that differ in payload: a table that looked its
    // values up with == would merge the first pair and never find the second.
    std::vector<double> values = {-0.0, 0.0, std::bit_cast<double>(0x7ff8000000000123ULL),
                                  std::bit_cast<double>(0x7ff8000000000456ULL)};
    // Steps of 1/1024 are exact in a double, so these 600 values are all different. With the four
    // above that makes 604, far past the 255 shared ones.
    for (int i = 0; i < 600; ++i)
        values.push_back(1.5 + i / 1024.0);
    std::vector<std::unique_ptr<C_probe>> elements;
    for (const double value : values)
        elements.push_back(std::make_unique<C_probe>(attributesOf(1, 0, 1, 0, value)));
    // Every other element goes, a copy of each of the rest comes, and two values change.
    std::vector<std::pair<std::unique_ptr<C_probe>, double>> copies;
    // Odd positions are destroyed, giving up their scales, while even ones are copied, so values
    // come free and are taken again in turn.
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i % 2)
            elements[i].reset();
        else
            copies.emplace_back(std::make_unique<C_probe>(*elements[i]), values[i]);
    }
    // With 604 elements this is 602, an even position and therefore still alive; 600, used below,
    // is alive too.
    const size_t last = elements.size() - 2;
    // Moves an element to a value that is already in use, the -0.0 of element 0.
    elements[last]->setScale(values.front());
    values[last] = values.front();
    // Moves an element to a new value: 1.5 + 596/1024 = 2.08203125 becomes 4.1640625, which is
    // exact, so the comparison by bits holds.
    elements[last - 2]->multiplyScale(2.0);
    values[last - 2] *= 2.0;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i])
            continue;
        EXPECT_EQ(bits(elements[i]->getScale()), bits(values[i])) << i;
        EXPECT_EQ(bits(elements[i]->getAttributes().scale), bits(values[i])) << i;
    }
    // The copies were made before the two changes and must still have the earlier values.
    for (const auto &[copy, value] : copies)
        EXPECT_EQ(bits(copy->getScale()), bits(value)) << value;
}

TEST_F(AttrGeometric, RescalingOnALockedLayerChangesNothing)
{
    setLayerState(5, C_layer_table::displayOnly);
    // With five decimals the scale would also change if the rounding went through, to 1.235.
    C_probe element(attributesOf(9, 0, 3, 5, 1.23456));

    element.rescale1({10, 0}, 0.5);
    element.rescale2({10, 0}, 0.5);
    element.rescale3({10, 0}, 2.0);
    element.rescaleRounded();

    // No transform may have run: moving the points but not the scale, or the reverse, would leave
    // the two inconsistent.
    EXPECT_EQ(element.transformCount, 0);
    EXPECT_EQ(element.getScale(), 1.23456);
}

TEST_F(AttrGeometric, RescaleRoundedKeepsThreeDecimals)
{
    const struct
    {
        double scale;
        double expected;
    } cases[] = {
        {2.5, 2.5},
        {0.25, 0.25},
        {1.23456, 1.235},
        {0.3, 1.0 / 3.333},
        {1.0, 1.0},
        {1234.5678, 1234.568},
        {0.0015, 1.0 / 666.667},
    };
    for (const auto &c : cases) {
        C_probe element(attributesOf(9, 0, 3, 5, c.scale));
        element.rescaleRounded();
        EXPECT_EQ(element.getScale(), c.expected) << c.scale;
        // Rounding adjusts the scale alone; the points stay where they are.
        EXPECT_EQ(element.transformCount, 0);
    }
}

TEST_F(AttrGeometric, MoveLayerMovesOnlyElementsOnTheSourceLayer)
{
    C_probe onThree(attributesOf(9, 0, 3, 3));
    C_probe onFour(attributesOf(9, 0, 3, 4));

    onThree.moveLayer(3, 7);
    onFour.moveLayer(3, 7);

    EXPECT_EQ(onThree.getLayer(), 7);
    EXPECT_EQ(onFour.getLayer(), 4);
    EXPECT_TRUE(onThree.isOnLayer(7));
    // Only the low byte of the layer number counts, so 263 matches layer 7.
    EXPECT_TRUE(onThree.isOnLayer(256 + 7));
    EXPECT_FALSE(onThree.isOnLayer(3));
}

TEST_F(AttrGeometric, LayerStateDecidesVisibilityAndEditability)
{
    const struct
    {
        uint8_t state;
        bool shown;
        bool editable;
    } cases[] = {
        {0, false, false},
        {C_layer_table::displayOnly, true, false},
        {C_layer_table::editable, true, true},
        {C_layer_table::defined, false, false},
        {C_layer_table::unlocked, true, true},
        {C_layer_table::forcedDisplayOnly, true, false},
        {C_layer_table::used, false, false},
    };
    // In this table an editable layer is also a shown one, while the two display-only states are
    // shown but refuse changes. The states defined and used alone do not show a layer.
    for (const auto &c : cases) {
        setLayerState(5, c.state);
        C_probe element(attributesOf(9, 0, 3, 5));
        EXPECT_EQ(element.isVisible(), c.shown) << int(c.state);
        EXPECT_EQ(element.isDrawable(), c.shown) << int(c.state);
        EXPECT_EQ(element.isOnEditableLayer(), c.editable) << int(c.state);
    }

    // On a shown layer the element's own flags still count.
    setLayerState(5, C_layer_table::editable);
    C_probe element(attributesOf(9, 0, 3, 5));
    // The display flag stops the drawing but leaves the element visible; clearVisible then takes
    // the visibility too.
    element.setDisplayFlag(false);
    EXPECT_TRUE(element.isVisible());
    EXPECT_FALSE(element.isDrawable());
    element.clearVisible();
    EXPECT_FALSE(element.isVisible());
}

TEST_F(AttrGeometric, MarkLayerUsedMarksTheElementsLayer)
{
    C_probe element(attributesOf(9, 0, 3, 5));
    element.markLayerUsed();
    EXPECT_TRUE(settings().getLayerTable().isUsed(5));
    EXPECT_FALSE(settings().getLayerTable().isUsed(4));
}

TEST_F(AttrGeometric, LegacyRecordGivesTheAttributes)
{
    const struct
    {
        int16_t sta, la, col, eb;
        uint8_t pen, lineType, colour;
    } cases[] = {
        {0, 0, 0, 3, 1, 0, 0},
        {2, 1, 1, 4, 3, 0, 0},
        {4, 2, 2, 5, 5, 1, 0},
        {6, 3, 5, 6, 7, 2, 3},
        {1, 4, 9, 7, 2, 0, 7},
        {1, 7, 10, 8, 2, 2, 7},
        {1, 6, 250, 254, 2, 1, 7},
        // A negative style keeps its sign through the remainder.
        {1, -2, -5, 9, 2, 253, 0},
        // Pens outside the table take the default pen of drawing files.
        {19, 0, 0, 3, 20, 0, 0},
        {20, 0, 0, 3, 3, 0, 0},
        {-1, 0, 0, 3, 3, 0, 0},
        {5003, 0, 0, 3, 3, 0, 0},
    };
    for (const auto &c : cases) {
        C_legacy_record record;
        record.sta = c.sta;
        record.la = c.la;
        record.col = c.col;
        record.eb = c.eb;
        record.mfak = 2.5;
        // Starts with pen 1, layer 1 and scale 1, so that the layer and scale checks cannot pass
        // on values left untouched.
        C_probe element(attributesOf(0, 0, 1, 1));
        element.setFromLegacyRecord(record);
        EXPECT_EQ(element.getPen(), c.pen) << "sta " << c.sta;
        EXPECT_EQ(element.getLineType(), c.lineType) << "la " << c.la;
        EXPECT_EQ(element.getColor(), c.colour) << "col " << c.col;
        EXPECT_EQ(element.getLayer(), c.eb);
        EXPECT_EQ(element.getScale(), 2.5);
    }
}

// Pens 1 to 20 are taken as read; 0 and anything above 20 become 3, the same default as for legacy
// records.
TEST_F(AttrGeometric, PenFromFileReplacesPensOutsideTheTable)
{
    const struct
    {
        uint8_t read, taken;
    } cases[] = {{0, 3}, {1, 1}, {7, 7}, {20, 20}, {21, 3}, {255, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(C_attr_geometric::penFromFile(c.read), c.taken) << int(c.read);
}

} // namespace
