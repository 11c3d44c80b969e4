#pragma once

#include "annotation/text_fixture.h"
#include "dimension/dimension.h"
#include "dimension/dimension_classes.h"
#include "foundation/format_ring.h"

#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

// One dimension of every kind the record tells apart: the kind byte (with the axonometry bit)
// and hv.
struct DimensionKind
{
    const char *name;
    uint8_t type;
    int8_t hv;
};

inline constexpr DimensionKind dimensionKinds[] = {
    {"horizontal", 0, 0x01},  {"aligned", 0, 0},         {"arc length", 0, 0x10},
    {"angle", 1, 0},          {"radius", 2, 0},          {"diameter", 4, 0x20},
    {"three-point", 8, 0},    {"three-point angle", 16, 0}, {"across", 32, 0},
    {"coordinate", 64, 0},    {"axonometric", 0x80, 0x02},
};

// A record with a distinct value in every field, of the kind.
inline C_dim_record sampleDimRecord(const DimensionKind &kind)
{
    C_dim_record r;
    r.p1 = C_point(10, 20);
    r.p2 = C_point(40, 20);
    r.intersection = C_point(5, 6);
    r.lld = 12.5;
    r.dtd = 1.5;
    r.scaleFactor = 1.0;
    r.pct = 0.5;
    r.angle = (kind.hv & 0x02) != 0 ? std::numbers::pi / 2 : 0.0;
    r.mhld = 3.0;
    r.arrowType = 2;
    r.type = kind.type;
    r.hv = kind.hv;
    r.height = 3.5f;
    r.charAdvance = 0.25f;
    r.axoAngleI = 0.5;
    r.axoAngleJ = 2.5;
    r.axoType = 3;
    r.axoPlane = 2;
    r.textDirection = 0.25;
    r.textDistance = 4.0;
    r.arcStart = 0.125;
    r.arcSpan = 1.25;
    r.frameKind = 1;
    r.radiusForm = 1;
    r.scaleFactor2 = 0.5;
    r.font = "mass";
    // A coordinate dimension shows its point, as it makes its text, with points.
    r.text = kind.type == 64 ? "10.00/20.00" : "30";
    r.decimals = 2;
    r.upper = "+0.1";
    r.lower = "-0.1";
    r.prefix = '}';
    r.suffix = "H7";
    r.note = "1.18";
    return r;
}

// The translator-file lines of the values, "#%.6f" each.
inline std::vector<std::string> valueLines(std::initializer_list<double> values)
{
    std::vector<std::string> lines;
    for (double v : values)
        lines.push_back(ringSprintf("#%.6f", v));
    return lines;
}

inline std::vector<std::string> joinLines(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const std::vector<std::string> &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Records of dimensions written to and read from a file under a fresh installation, with the
// dimension registered.
class DimensionRecordFixture : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        registerDimensionElements();
        newDrawing();
        settings().setOutputMode(T_output_mode::drawing);
        settings().setDecimalComma(0);
    }

    std::string dimensionPayload(CDIMENSION &d, T_output_mode mode)
    {
        return payload(d, mode, CDIMENSION::typeCode);
    }

    // The element header and the payload, read back as the drawing reader reads them.
    std::unique_ptr<CDIMENSION> readDimension(const std::string &record)
    {
        bool ok = false;
        std::unique_ptr<C_geometric> read = readBack(record, ok);
        EXPECT_TRUE(ok);
        return std::unique_ptr<CDIMENSION>(dynamic_cast<CDIMENSION *>(read.release()));
    }
};
