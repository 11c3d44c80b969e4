/*
 * Builds dimensions from the settings' style, a given record or an existing dimension; only the
 * style route picks up the current axonometry, and only a mapped copy skips the dimension layer.
 */
#include "dimension/dimension.h"

#include "settings/axonometry.h"
#include "settings/settings.h"

CDIMENSION::CDIMENSION() : record(*settings().getDimStyle())
{
    if (axonometry().getMode() != 0)
        takeAxonometry();
    applyDimensionLayer();
}

CDIMENSION::CDIMENSION(const C_dim_record &record) : record(record)
{
    applyDimensionLayer();
}

CDIMENSION::CDIMENSION(CDIMENSION &source, C_address_map &map)
    : C_attr_geometric(source, map), record(source.record)
{
    // Copy-constructing the record leaves the references out, so they are carried over here, still
    // naming the source's elements.
    record.e1 = source.record.e1;
    record.of1 = source.record.of1;
    record.e2 = source.record.e2;
    record.of2 = source.record.of2;
}

void CDIMENSION::takeAxonometry()
{
    const C_defaults &s = settings();
    // Only bit 7 is added, so kind() is unaffected: 0x02 becomes 0x82, still kind 2.
    record.type = static_cast<uint8_t>(record.type | 0x80);
    record.axoType = s.getAxonometryType();
    record.axoPlane = axonometry().getPlane();
    record.axoAngleI = s.getAxonometryAngleI();
    record.axoAngleJ = s.getAxonometryAngleJ();
}

void CDIMENSION::applyDimensionLayer()
{
    noteChange();
    // Layer 0 means none is set, and the current layer stays.
    if (const int layer = settings().getDimensionLayer(); layer != 0)
        setLayer(layer);
}
