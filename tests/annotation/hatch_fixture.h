#pragma once

#include "annotation/hatch.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "text_fixture.h"

#include <initializer_list>
#include <memory>
#include <vector>

// A closed polygon of lines through the points, the last joined to the first.
inline void addPolygon(C_element_list &list, std::initializer_list<C_point> points)
{
    const std::vector<C_point> p(points);
    for (size_t i = 0; i < p.size(); ++i)
        list.append(new CLINE(p[i], p[(i + 1) % p.size()]));
}

inline void addSquare(C_element_list &list, double x0, double y0, double x1, double y1)
{
    addPolygon(list, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

inline C_hatch_params family(double distance, double angle, uint8_t colour = 3)
{
    C_hatch_params p(colour, 0, 2, 1);
    p.distance = distance;
    p.angle = angle;
    return p;
}

// A hatch over the listed boundary; the list is emptied.
inline std::unique_ptr<C_hatch> hatchOf(C_element_list &boundary, const C_hatch_params &params,
                                        bool colourArea = false)
{
    auto hatch = std::make_unique<C_hatch>(params, boundary, colourArea);
    boundary.clear();
    return hatch;
}

class HatchFixture : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        newDrawing();
    }
};
