#include "dxf_import_fixture.h"

#include "settings/layer_table.h"
#include "settings/settings.h"

namespace {

using Rows = std::vector<std::string>;

class DxfLayers : public DxfImportTest
{
protected:
    // The drawn elements (not the hidden boundary copies of hatches), each with the name of its
    // layer and "off" where the layer is not shown.
    // The colour of a hatch of lines, the fill colour of a filled area.
    static std::string colourOf(C_geometric *e)
    {
        if (auto *hatch = dynamic_cast<C_hatch *>(e); hatch && !hatch->isColourArea())
            return " colour " + std::to_string(hatch->getFamilies().front().fillColour);
        return "";
    }

    Rows placed() const
    {
        const C_layer_table &layers = settings().getLayerTable();
        Rows rows;
        for (C_geometric *e : elements()) {
            if (!e->hasDisplayFlag())
                continue;
            const int layer = e->getLayer();
            rows.push_back(shape(e) + colourOf(e) + " on " + layers.getName(layer).c_str() +
                           (layers.isShown(layer) ? "" : " off"));
        }
        return rows;
    }
};

// A layout's sheet stands at its own coordinates: its frame and texts arrive on a layer of their
// own, switched off, never among the model's elements; the sheets of the layouts that are not
// active, which the file keeps in blocks, and what an insert places on a sheet come the same way.
TEST_F(DxfLayers, TheSheetsOfLayoutsArriveApartOnALayerOfTheirOwnThatIsOff)
{
    import(foreignDxf(R"(
doc.layers.add('KONTUR')
msp.add_line((0, 0), (100, 0), dxfattribs={'layer': 'KONTUR'})
bolt = doc.blocks.new('BOLT')
bolt.add_line((0, 0), (0, 5))
sheet = doc.layout('Layout1')
sheet.add_text('PAPIERBEREICH', dxfattribs={'height': 5, 'layer': 'KONTUR'}).set_pos((10, 10))
sheet.add_blockref('BOLT', (200, 0))
doc.layouts.new('Layout2').add_circle((30, 40), 3)
)"));
    EXPECT_EQ(placed(), Rows({"line 0 0 100 0 on KONTUR",
                              "text 10 6.5 h 5 \"PAPIERBEREICH\n\" font std on Papierbereich off",
                              "line 200 0 200 5 on Papierbereich off",
                              "arc 30 40 r 3 from 0 over 7 on Papierbereich off"}));
}

// A hatch lies on its own layer in its colour, as the other elements do: the lines of one in
// colour 5, colour 4 of the program's; a solid one filled in colour 3 less one.
TEST_F(DxfLayers, HatchesArriveOnTheirLayersInTheirColours)
{
    import(foreignDxf(R"(
doc.layers.add('KONTUR')
doc.layers.add('SCHRAFFUR')
msp.add_line((0, 0), (100, 0), dxfattribs={'layer': 'KONTUR'})
lines = msp.add_hatch(color=5, dxfattribs={'layer': 'SCHRAFFUR'})
lines.set_pattern_fill('ANSI31', color=5, scale=1)
lines.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)])
solid = msp.add_hatch(color=3, dxfattribs={'layer': 'SCHRAFFUR'})
solid.paths.add_polyline_path([(20, 0), (30, 0), (30, 10)])
)"));
    EXPECT_EQ(placed(), Rows({"line 0 0 100 0 on KONTUR", "hatch of 3 colour 4 on SCHRAFFUR",
                              "plane of 3 colour 2 on SCHRAFFUR"}));
}

// Red fills in the fill colour of the same red, colour number 10: fill colour 0, one less than
// red's number, is the background, which would hide the area.
TEST_F(DxfLayers, ARedSolidHatchIsFilledInRed)
{
    import(foreignDxf(R"(
for x, colour in [(0, 1), (20, 5)]:
    msp.add_hatch(color=colour).paths.add_polyline_path([(x, 0), (x + 10, 0), (x + 10, 10)])
)"));
    EXPECT_EQ(placed(), Rows({"plane of 3 colour 9 on 0", "plane of 3 colour 4 on 0"}));
}

// The elements of a frozen layer and of one switched off arrive, their layers hidden even while
// the drawing's layers are unlocked.
TEST_F(DxfLayers, TheElementsOfFrozenAndSwitchedOffLayersArriveHidden)
{
    settings().getLayerTable().unlockAll();
    import(foreignDxf(R"(
doc.layers.add('CENTER')
doc.layers.add('DASHED')
doc.layers.add('FROZEN').freeze()
doc.layers.add('AUS').off()
for y, layer in enumerate(['CENTER', 'DASHED', 'FROZEN', 'AUS']):
    msp.add_line((0, y), (10, y), dxfattribs={'layer': layer})
)"));
    EXPECT_EQ(placed(), Rows({"line 0 0 10 0 on CENTER", "line 0 1 10 1 on DASHED",
                              "line 0 2 10 2 on FROZEN off", "line 0 3 10 3 on AUS off"}));
    settings().getLayerTable().relockAll();
}

// A drawing imported into one that has elements of its own: its layers go to free layers, or to
// the drawing's layer of the same name, never over a layer that the drawing's elements use,
// named or not.
TEST_F(DxfLayers, ADrawingImportedIntoAnotherTakesFreeLayersOrThoseOfItsNames)
{
    C_layer_table &layers = settings().getLayerTable();
    layers.setName(1, "Rahmen");
    layers.setName(3, "Schnitt");
    for (const int layer : {1, 2}) {
        auto *own = new CLINE(C_point(0, -layer), C_point(50, -layer));
        own->setLayer(layer);
        own->link(database->getRootGroup());
    }
    import(foreignDxf(R"(
doc.layers.add('Kontur')
doc.layers.add('Schnitt')
msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'Kontur'})
msp.add_line((0, 1), (10, 1), dxfattribs={'layer': 'Schnitt'})
)"));
    const std::vector<C_geometric *> made = elements();
    ASSERT_EQ(made.size(), 4U);
    EXPECT_EQ(look(made[0]).substr(0, 8), "layer 1 ");
    EXPECT_EQ(look(made[1]).substr(0, 8), "layer 2 ");
    EXPECT_EQ(look(made[2]).substr(0, 8), "layer 4 ");
    EXPECT_EQ(look(made[3]).substr(0, 8), "layer 3 ");
    EXPECT_STREQ(layers.getName(1).c_str(), "Rahmen");
    EXPECT_STREQ(layers.getName(2).c_str(), "");
    EXPECT_STREQ(layers.getName(4).c_str(), "Kontur");
}

} // namespace
