/*
 * Tests the layer table: the state bits of each layer, the sweeps over many layers, the rules for
 * merging names, and the text listing that is written out and read back. The plain tests use a
 * table of their own, while the fixture tests use the one inside the settings object, because
 * default layers, colours and the write layer are kept in the settings. There a default layer set
 * through the table changes a settings value and a layer name together, and the listing has to
 * carry both.
 */
#include "settings/layer_table.h"

#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "support/error_trap.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Table = C_layer_table;

// A fresh installation with the default-layer names in its catalogue; the settings object (and
// with it the layer table in use) is built on first use.
class LayerTableTest : public TempInstallation
{
protected:
    // These four texts are the names a layer takes when it becomes the default for dimensions,
    // hatching, text or the fourth kind; the tests compare with them literally.
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "939\tBemassung\n940\tSchraffur\n941\tText\n942\tPandorel\n");
    }

    std::string listingPath() const { return (root / "ebenen.txt").string(); }

    // The stream lives only inside this function, so callers read the file after it is gone. A
    // failed ASSERT leaves just this helper, not the calling test.
    void writeListing(const char *drawingName) const
    {
        int status = 0;
        C_outstream out(listingPath().c_str(), status);
        ASSERT_EQ(status, 0);
        settings().getLayerTable().writeListing(out, drawingName);
    }

    // The lines of the written listing without their line ends, each of which must be CR LF.
    std::vector<std::string> listingLines() const
    {
        // Binary mode keeps the '\r' visible, so a line that ends in a bare LF is reported instead
        // of passing unnoticed.
        std::ifstream in(listingPath(), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            EXPECT_TRUE(!line.empty() && line.back() == '\r') << line;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    // Puts the text on disk first, since the table reads from a C_instream. The merge mode of the
    // table is not touched here, so a test can set one beforehand and see whether the reading
    // respects it.
    void readListing(const std::string &text) const
    {
        std::ofstream(listingPath(), std::ios::binary) << text;
        int status = 0;
        C_instream in(listingPath().c_str(), status);
        ASSERT_EQ(status, 0);
        settings().getLayerTable().readListing(in);
    }
};

TEST(LayerTable, StartsEmptyReplacingAndFlaggedUnlocked)
{
    Table table;
    for (int layer = 0; layer < Table::layerCount; ++layer) {
        EXPECT_EQ(table.getState(layer), 0) << layer;
        // An unnamed layer has a null text, not an empty one; listings and merge rules are tested
        // with both.
        EXPECT_EQ(table.getName(layer).data(), nullptr) << layer;
    }
    EXPECT_EQ(table.getMergeMode(), Table::mergeReplace);
    EXPECT_TRUE(table.isUnlocked());
    // Layers run from 0 to 255. An index outside that range, on either side, raises the internal
    // error in getters and setters alike.
    EXPECT_INTERNAL_ERROR(table.getState(256), "C_layer_table", 37);
    EXPECT_INTERNAL_ERROR(table.setEditable(-1), "C_layer_table", 37);
}

// Setting editable or display-only swaps the bits 0x02 and 0x01 and keeps the rest: 0x15 becomes
// 0x16. Switching a layer off clears the defined bit along with those two, so 0x3f becomes 0x38,
// with the marks above them kept.
TEST(LayerTable, StateOperationsSetTheirBits)
{
    enum Operation { editable, displayOnly, off, defined, used, unused };
    const struct
    {
        uint8_t before;
        Operation operation;
        uint8_t after;
    } cases[] = {
        {0x01, editable, 0x02},    {0x15, editable, 0x16},    {0x02, displayOnly, 0x01},
        {0x06, displayOnly, 0x05}, {0x3f, off, 0x38},         {0x08, defined, 0x0c},
        {0x02, used, 0x22},        {0x3f, unused, 0x1f},
    };
    for (const auto &c : cases) {
        Table table;
        table.setState(9, c.before);
        switch (c.operation) {
        case editable: table.setEditable(9); break;
        case displayOnly: table.setDisplayOnly(9); break;
        case off: table.setOff(9); break;
        case defined: table.markDefined(9); break;
        case used: table.markUsed(9); break;
        case unused: table.clearUsed(9); break;
        }
        EXPECT_EQ(table.getState(9), c.after) << int(c.before) << " op " << c.operation;
    }
}

// Each row sets a single bit to show what it stands for on its own. Bit 0x08 makes a layer shown
// and editable without 0x01 or 0x02, and 0x10 makes it shown only, so code that tests just the low
// two bits would miss such layers.
TEST(LayerTable, ShownAndEditableFollowTheStateBits)
{
    const struct
    {
        uint8_t state;
        bool shown, editable, defined, used;
    } cases[] = {
        {0x00, false, false, false, false}, {0x01, true, false, false, false},
        {0x02, true, true, false, false},   {0x04, false, false, true, false},
        {0x08, true, true, false, false},   {0x10, true, false, false, false},
        {0x20, false, false, false, true},
    };
    Table table;
    for (const auto &c : cases) {
        table.setState(4, c.state);
        EXPECT_EQ(table.isShown(4), c.shown) << int(c.state);
        EXPECT_EQ(table.isEditable(4), c.editable) << int(c.state);
        EXPECT_EQ(table.isDefined(4), c.defined) << int(c.state);
        EXPECT_EQ(table.isUsed(4), c.used) << int(c.state);
    }
}

TEST(LayerTable, SweepsCoverLayersUpTo254)
{
    Table table;
    table.setState(5, 0x07);
    // Layer 255 gets a state of its own that must survive each sweep, since the sweeps stop at
    // 254.
    table.setState(255, 0x02);
    table.unlockAll();
    // Unlocking adds 0x08 and keeps the other bits, so layer 5 goes from 0x07 to 0x0f. Layer 0
    // also gets 0x02, which gives 0x0a.
    EXPECT_EQ(table.getState(0), 0x0a);
    EXPECT_EQ(table.getState(5), 0x0f);
    EXPECT_EQ(table.getState(254), 0x08);
    EXPECT_EQ(table.getState(255), 0x02);
    for (int layer = 0; layer < Table::drawingLayerCount; ++layer)
        ASSERT_TRUE(table.isShown(layer) && table.isEditable(layer)) << layer;

    table.relockAll();
    EXPECT_FALSE(table.isUnlocked());
    // Relocking takes 0x08 away again, and from layer 0 the 0x02 as well, while layer 5 returns to
    // 0x07.
    EXPECT_EQ(table.getState(0), 0x00);
    EXPECT_EQ(table.getState(5), 0x07);
    EXPECT_FALSE(table.isShown(254));

    table.setAllDisplayOnly();
    // From 0x07, the editable bit goes, and 0x01 and the mark 0x10 are set: 0x15. Clearing the
    // marks later removes only the 0x10; it does not bring back the editable bit.
    EXPECT_EQ(table.getState(5), 0x15);
    EXPECT_EQ(table.getState(255), 0x02);
    table.clearDisplayOnlyMarks();
    EXPECT_EQ(table.getState(5), 0x05);

    table.setState(6, 0x03);
    table.resetStatesKeepDefined();
    // Only the defined bit 0x04 survives here; resetAll() below drops that one too and leaves the
    // table unlocked.
    EXPECT_EQ(table.getState(5), 0x04);
    EXPECT_EQ(table.getState(6), 0x00);

    table.resetAll();
    EXPECT_TRUE(table.isUnlocked());
    EXPECT_EQ(table.getState(5), 0x08);
    EXPECT_EQ(table.getState(0), 0x0a);

    table.relockAll();
    table.unlockAndEditAll();
    EXPECT_TRUE(table.isUnlocked());
    // In contrast to unlockAll(), this gives each swept layer 0x02 as well: 0x08 + 0x02 = 0x0a.
    EXPECT_EQ(table.getState(5), 0x0a);
    EXPECT_EQ(table.getState(254), 0x0a);
    EXPECT_EQ(table.getState(255), 0x02);
}

// The copy keeps its own names, its layer 255 stays 0, and the unlocked flag follows the source.
// The append mode set in the source is not the copy's current mode afterwards; it comes out of
// restoreMergeMode(), so the saved mode travels with the states.
TEST(LayerTable, CopyTakesStatesAndModesButNoNames)
{
    Table source, copy;
    source.setState(3, 0x06);
    source.setState(255, 0x02);
    source.setName(3, "Kontur");
    source.setMergeMode(Table::mergeAppend);
    source.saveMergeMode();
    source.relockAll();
    copy.setName(3, "bleibt");
    source.copyStatesTo(copy);
    EXPECT_EQ(copy.getState(3), 0x06);
    EXPECT_EQ(copy.getState(255), 0);
    EXPECT_EQ(copy.getName(3), "bleibt");
    EXPECT_FALSE(copy.isUnlocked());
    EXPECT_EQ(copy.getMergeMode(), Table::mergeReplace);
    copy.restoreMergeMode();
    EXPECT_EQ(copy.getMergeMode(), Table::mergeAppend);
}

// A null and an empty old name both count as empty. Appending joins the names with "+=" and does
// not mark the layer as defined, not even when there was no name before. In replace mode an empty
// text still defines the layer, a null text does not, and the value 3 gives the same result as
// replace.
TEST(LayerTable, SetNameFollowsTheMergeMode)
{
    const struct
    {
        uint8_t mode;
        const char *oldName, *text, *name;
        bool defined;
    } cases[] = {
        {Table::mergeKeep, "A", "B", "A", false},
        {Table::mergeKeep, nullptr, "B", nullptr, false},
        {Table::mergeIfEmpty, "A", "B", "A", false},
        {Table::mergeIfEmpty, nullptr, "B", "B", true},
        {Table::mergeIfEmpty, "", "B", "B", true},
        {Table::mergeAppend, "A", "B", "A+=B", false},
        {Table::mergeAppend, nullptr, "B", "B", false},
        {Table::mergeReplace, "A", "B", "B", true},
        {Table::mergeReplace, "A", "", "", true},
        {Table::mergeReplace, "A", nullptr, nullptr, false},
        {3, "A", "B", "B", true},
    };
    for (const auto &c : cases) {
        Table table;
        table.setName(7, c.oldName);
        // Giving the old name in the table's starting mode can set the defined bit; clearing it
        // makes the check below show the effect of the second call alone.
        table.setState(7, 0);
        table.setMergeMode(c.mode);
        table.setName(7, c.text);
        EXPECT_EQ(table.getName(7), c.name) << int(c.mode) << " " << (c.text ? c.text : "null");
        EXPECT_EQ(table.isDefined(7), c.defined) << int(c.mode);
    }
}

TEST(LayerTable, AppendedNamesAreStrippedAndNamesCleared)
{
    Table table;
    table.setMergeMode(Table::mergeAppend);
    table.setName(1, "A");
    table.setName(1, "B");
    table.setName(1, "C");
    table.setName(2, "ohne");
    table.setName(255, "X+=Y");
    EXPECT_EQ(table.getName(1), "A+=B+=C");
    // Cuts at the first "+=", so all appended parts go at once: "A+=B+=C" becomes "A". Like the
    // state sweeps, this and clearNames() leave layer 255 alone.
    table.stripAppendedNames();
    EXPECT_EQ(table.getName(1), "A");
    EXPECT_EQ(table.getName(2), "ohne");
    EXPECT_EQ(table.getName(255), "X+=Y");
    table.clearNames();
    EXPECT_EQ(table.getName(1), "");
    EXPECT_EQ(table.getName(255), "X+=Y");
}

TEST_F(LayerTableTest, DefaultLayersCarryTheirNames)
{
    C_defaults &s = settings();
    Table &table = s.getLayerTable();
    // Without the unlock bit 0x08, the states below show exactly what the setters add.
    table.relockAll();
    using Setter = void (Table::*)(int);
    using Getter = int (C_defaults::*)() const;
    // The four kinds follow the same rules, so one loop runs them through pairs of table setter
    // and settings getter.
    const struct
    {
        Setter set;
        Getter get;
        const char *name;
    } kinds[] = {
        {&Table::setDimensionLayer, &C_defaults::getDimensionLayer, "Bemassung"},
        {&Table::setHatchLayer, &C_defaults::getHatchLayer, "Schraffur"},
        {&Table::setTextLayer, &C_defaults::getTextLayer, "Text"},
        {&Table::setFourthDefaultLayer, &C_defaults::getFourthDefaultLayer, "Pandorel"},
    };
    for (const auto &kind : kinds) {
        (table.*kind.set)(20);
        EXPECT_EQ((s.*kind.get)(), 20);
        EXPECT_EQ(table.getName(20), kind.name);
        EXPECT_EQ(table.getState(20), Table::editable | Table::defined);

        // Moving on: the old layer gives up the default name (and keeps its state).
        (table.*kind.set)(21);
        // The name is withdrawn because it is still the default one; a user's own name, as on
        // layer 22 below, would stay.
        EXPECT_EQ(table.getName(20), "");
        EXPECT_EQ(table.getName(21), kind.name);

        // A layer with a name of its own keeps it, also when it stops being the default.
        table.setName(22, "Eigene");
        (table.*kind.set)(22);
        EXPECT_EQ(table.getName(22), "Eigene");
        EXPECT_TRUE(table.isEditable(22));
        (table.*kind.set)(0);
        // Layer 0 means that the kind has no default layer, so it gets neither the editable nor
        // the defined bit.
        EXPECT_EQ((s.*kind.get)(), 0);
        EXPECT_EQ(table.getName(22), "Eigene");
        EXPECT_EQ(table.getState(0), 0);

        // The next kind uses the same layers, and a name left on 22 would be taken for the user's
        // own.
        table.setName(21, "");
        table.setName(22, nullptr);
    }

    // A layer that stops being one kind's default layer but is still another's takes the other
    // kind's name, as a listing read back would give it.
    table.setDimensionLayer(30);
    table.setHatchLayer(30);
    // The hatch setter finds the layer already named and leaves it; only when the dimension layer
    // moves away does the hatch name take its place.
    EXPECT_EQ(table.getName(30), "Bemassung");
    table.setDimensionLayer(0);
    EXPECT_EQ(table.getName(30), "Schraffur");
}

TEST_F(LayerTableTest, ListingHasHeaderDefaultLayersAndOneLinePerLayer)
{
    C_defaults &s = settings();
    Table &table = s.getLayerTable();
    s.setWritingLayer(3);
    table.setDimensionLayer(5);
    table.setHatchLayer(9);
    table.setName(1, "Kontur");
    table.setDisplayOnly(2);
    s.setLayerColor(1, 4);
    s.setLayerColor(12, 15);
    writeListing("welle-2.kvd");

    const std::string stars(97, '*');
    const std::vector<std::string> lines = listingLines();
    // Three title lines, the write layer, two default layers, three lines of column heading and
    // layers 1 to 255 make 264. Text and the fourth kind have no default layer and therefore no
    // line; layer 0 is not listed either.
    ASSERT_EQ(lines.size(), 3u + 1 + 2 + 3 + 255);
    const std::vector<std::string> head(lines.begin(), lines.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::string>{
                        stars,
                        "  Ebenenbelegung fuer Tolvix-Datei: welle-2.kvd",
                        stars,
                        "  Schreibebene: 3",
                        "  Defaultebene Bemassung: 5",
                        "  Defaultebene Schraffur: 9",
                        stars,
                        "  Ebene         Zustand       Farbe           Kommentar",
                        stars,
                    }));
    // Nine head lines come first, so layer n stands at index n + 8: layer 5 at 13 and layer 12 at
    // 20. Being the write layer does not make layer 3 editable in the listing, and a colour alone
    // does not change the state of layer 12.
    EXPECT_EQ(lines[9], "    1          editieren        4            Kontur");
    EXPECT_EQ(lines[10], "    2          anzeigen         0            ");
    EXPECT_EQ(lines[11], "    3              -            0            ");
    EXPECT_EQ(lines[13], "    5          editieren        0            Bemassung");
    EXPECT_EQ(lines[20], "   12              -           15            ");
    EXPECT_EQ(lines.back(), "  255              -            0            ");
}

TEST_F(LayerTableTest, ListingLinesSetStatesColoursNamesAndDefaultLayers)
{
    C_defaults &s = settings();
    Table &table = s.getLayerTable();
    // The three layers start with values that a line has to overwrite or leave: a name to replace,
    // a state to change, and a name whose line brings none.
    table.setName(12, "alt");
    table.setState(13, 0x06);
    table.setName(14, "vierzehn");
    table.setMergeMode(Table::mergeKeep);
    // Lines with CR LF and with a bare LF are mixed on purpose, and so are varying numbers of
    // blanks between the columns; both forms have to be read.
    readListing("  Schreibebene: 7\r\n"
                "  Defaultebene Bemassung: 4\r\n"
                "  Defaultebene Text:\r\n"          // nothing after the key: no change
                "  Defaultebene Schraffur: 300\r\n" // no layer: skipped
                "   12   editieren   3   Wellen  und Achsen\r\n"
                "13 anzeigen\n"
                "14 - 2\n"
                "300 editieren 1 zu gross\n"
                "-1 editieren 1 negativ\n"
                "255 editieren 9 letzte\n");
    EXPECT_EQ(s.getWritingLayer(), 7);
    EXPECT_EQ(s.getDimensionLayer(), 4);
    EXPECT_EQ(table.getName(4), "Bemassung");
    EXPECT_EQ(s.getTextLayer(), 0);
    EXPECT_EQ(s.getHatchLayer(), 0);

    EXPECT_TRUE(table.isEditable(12));
    EXPECT_EQ(s.getLayerColorEntry(12), 3);
    EXPECT_EQ(table.getName(12), "Wellen  und Achsen");   // replaced despite the merge mode
    // The mask leaves out the higher marks. Layer 13 goes from 0x06 to 0x05, so "anzeigen" swaps
    // the shown bits and keeps the defined bit.
    EXPECT_EQ(table.getState(13) & 0x07, 0x05);
    // The "-" switches the layer off, which also clears the defined bit that its name had set.
    EXPECT_EQ(table.getState(14) & 0x07, 0x00);
    EXPECT_EQ(s.getLayerColorEntry(14), 2);
    EXPECT_EQ(table.getName(14), "vierzehn");             // no name word: kept
    EXPECT_TRUE(table.isEditable(255));
    EXPECT_EQ(table.getName(255), "letzte");
    // Layer 255 takes a state and a name from the listing, but no colour.
    EXPECT_EQ(s.getLayerColorEntry(255), 0);
    // The reading replaces names whatever the mode is, and the mode chosen before it is still in
    // force afterwards.
    EXPECT_EQ(table.getMergeMode(), Table::mergeKeep);
}

TEST_F(LayerTableTest, UneditedListingReadsBackUnchanged)
{
    C_defaults &s = settings();
    Table &table = s.getLayerTable();
    s.setWritingLayer(17);
    table.setDimensionLayer(5);
    table.setTextLayer(6);
    table.setHatchLayer(7);
    table.setFourthDefaultLayer(8);
    table.setName(1, "Kontur");
    table.setName(30, "Mittellinien - fein");
    table.setDisplayOnly(30);
    table.markDefined(40);          // defined but unnamed and off
    s.setLayerColor(30, 12);
    s.setLayerColor(254, 1);
    writeListing("teil-1.kvd");

    struct Layer
    {
        // Only the bits 0x01 and 0x02 are compared, because the listing has no column for the
        // others.
        uint8_t shownBits;
        uint8_t colour;
        std::string name;
    };
    std::vector<Layer> before;
    // The names are copied into strings of their own, since the table is emptied before they are
    // compared.
    for (int layer = 0; layer < Table::layerCount; ++layer)
        before.push_back({static_cast<uint8_t>(table.getState(layer) & 0x03),
                          s.getLayerColorEntry(layer), table.getName(layer).c_str()});

    // Scramble everything the listing holds, then read it back.
    for (int layer = 1; layer < Table::layerCount; ++layer) {
        // State, colour and name are all cleared, so a value found later can only come from the
        // listing. The loop starts at 1 because layer 0 has no line.
        table.setState(layer, 0);
        s.setLayerColor(layer, 0);
        table.setName(layer, nullptr);
    }
    s.setWritingLayer(1);
    s.setDimensionLayer(0);
    s.setTextLayer(0);
    s.setHatchLayer(0);
    s.setFourthDefaultLayer(0);
    // readListing() writes to the same path, which truncates the file, so its whole content has to
    // be in memory first.
    std::ifstream in(listingPath(), std::ios::binary);
    std::stringstream listing;
    listing << in.rdbuf();
    readListing(listing.str());

    for (int layer = 1; layer < Table::layerCount; ++layer) {
        EXPECT_EQ(table.getState(layer) & 0x03, before[layer].shownBits) << layer;
        EXPECT_EQ(s.getLayerColorEntry(layer), before[layer].colour) << layer;
        EXPECT_EQ(table.getName(layer).c_str(), before[layer].name) << layer;
    }
    EXPECT_EQ(s.getWritingLayer(), 17);
    EXPECT_EQ(s.getDimensionLayer(), 5);
    EXPECT_EQ(s.getTextLayer(), 6);
    EXPECT_EQ(s.getHatchLayer(), 7);
    EXPECT_EQ(s.getFourthDefaultLayer(), 8);
    // Layers 1 and 30 become defined again through the names in their lines. Layer 40 was written
    // as "-" without a name, so its defined bit is lost.
    EXPECT_TRUE(table.isDefined(1));
    EXPECT_TRUE(table.isDefined(30));
    EXPECT_FALSE(table.isDefined(40));
}

} // namespace
