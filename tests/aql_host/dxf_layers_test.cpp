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

} // namespace
