#include "annotation/hatch.h"

#include "database/attr_geometric.h"
#include "database/drawing_header.h"
#include "database/translator_file.h"
#include "elements/line.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

namespace {

// Files before this version have no colour-area byte.
constexpr int colourAreaVersion = 688;
// More families than any hatch has: a count above it is damage.
constexpr int maxFamilies = 256;
// Spacings below this in a file of the oldest format are raised to it.
constexpr double leastLegacyDistance = 0.5;

bool readFamily(C_instream &in, C_hatch_params &family)
{
    return in.readByte(family.fillColour) && in.readByte(family.flag1) &&
           in.readByte(family.flag2) && in.readByte(family.flag3) &&
           in.readDouble(family.distance) && in.readDouble(family.angle);
}

} // namespace

void C_hatch::store(C_outstream &out)
{
    if (isEmpty())
        return;
    const T_output_mode mode = settings().getOutputMode();
    // The IGES export takes a hatch as its lines. The DXF export takes the hatch itself, boundary
    // and all, since its converter writes it as a DXF hatch.
    if (mode == T_output_mode::iges)
        storeExchangeGroup(out);
    else if (isTranslatorOutputMode(mode))
        storeTranslator(out);
    else if (!isThreeDOutputMode(mode))
        storeBinary(out);
}

void C_hatch::storeBinary(C_outstream &out)
{
    storeHeader(out, typeCode);
    out.writeByte(colourArea ? 1 : 0);
    out.writeInt32(static_cast<int>(families.size()));
    for (const C_hatch_params &family : families) {
        out.writeByte(family.fillColour);
        out.writeByte(family.flag1);
        out.writeByte(family.flag2);
        out.writeByte(family.flag3);
        out.writeDouble(family.distance);
        out.writeDouble(family.angle);
    }
    storeMembers(out);
}

// The hatch lines as a group of plain lines on the hatch's layer, so that they leave on its
// level; the boundary is left out.
void C_hatch::storeExchangeGroup(C_outstream &out)
{
    if (lines.empty())
        generateLines();
    C_group group;
    group.setName("HATCH");
    for (size_t i = 0; i < families.size() && i < lines.size(); ++i) {
        const C_hatch_params &family = families[i];
        const C_attributes attributes{family.fillColour, family.flag1, family.flag2,
                                      family.flag3, 1.0};
        for (const C_line_geometry &segment : lines[i])
            (new CLINE(attributes, segment))->link(&group);
    }
    group.store(out);
}

// Without a family there is nothing to say of the hatch's look, and no record is written.
void C_hatch::storeTranslator(C_outstream &out)
{
    if (families.empty())
        return;
    if (lines.empty())
        generateLines();
    writeTranslatorHatch(out, {families.front(), colourArea, segmentCount, &lines, this});
}

bool C_hatch::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map))
        return false;
    uint8_t flag = 0;
    if (readVersion() >= colourAreaVersion && !in.readByte(flag))
        return false;
    colourArea = flag != 0;
    int count = 0;
    if (!in.readInt32(count) || count < 0 || count > maxFamilies)
        return false;
    for (int i = 0; i < count; ++i) {
        C_hatch_params family;
        if (!readFamily(in, family))
            return false;
        if (colourArea)
            family.distance = settings().getAreaHatchDistance();
        families.push_back(family);
    }
    return restoreMembers(in, map);
}

bool C_hatch::readLegacy(C_instream &in, const C_legacy_record &record)
{
    double values[6];
    for (double &value : values)
        if (!in.readDouble(value))
            return false;
    C_hatch_params family;
    family.flag2 = static_cast<uint8_t>(record.sta + 1);
    const int style = record.la % 4;
    family.flag1 = static_cast<uint8_t>(record.la == 4 || style <= 0 ? 0 : style - 1);
    family.fillColour = static_cast<uint8_t>(record.col >= 2 ? record.col - 2 : 0);
    family.distance = values[0] >= leastLegacyDistance ? values[0] : leastLegacyDistance;
    family.angle = std::fmod(values[1], 360.0) / 360.0 * 2 * std::numbers::pi;
    appendFamily(family);
    return true;
}
