/*
 * Builds ready-filled dimension records, one function for each kind, from which tests construct
 * dimensions to draw. linearRecord() copies the current style and sets the common fields; the
 * other functions start from its result and overwrite what their kind needs. A style changed
 * beforehand therefore shows in the samples.
 */
#pragma once

#include "dimension/dimension.h"
#include "settings/settings.h"

#include <cmath>
#include <numbers>

// A dimension of the style with the fields a case sets.
inline C_dim_record linearRecord(C_point p1, C_point p2, double lld)
{
    C_dim_record r = *settings().getDimStyle();
    r.p1 = p1;
    r.p2 = p2;
    r.lld = lld;
    r.pct = 0.5;
    r.arrowType = 0;
    r.text = "50";
    return r;
}

// One dimension of every kind, with open arrows of the style's size.
inline C_dim_record horizontalSample()
{
    C_dim_record r = linearRecord(C_point(0, 0), C_point(50, 0), 10);
    r.hv = 1;
    return r;
}

inline C_dim_record alignedSample()
{
    // The points are 50 apart (30, 40, 50), which matches the text already set.
    return linearRecord(C_point(0, 0), C_point(30, 40), 5);
}

inline C_dim_record radiusSample()
{
    C_dim_record r = linearRecord(C_point(0, 0), C_point(10, 0), 0);
    r.type = 2;
    // Puts the text at one and a half radii from the centre, x 15, and so outside the circle.
    r.pct = 1.5;
    r.radiusForm = 1;
    r.text = "R10";
    return r;
}

inline C_dim_record diameterSample()
{
    C_dim_record r = linearRecord(C_point(-10, 0), C_point(10, 0), 0);
    r.type = 4;
    r.sh = 3;
    r.text = "20";
    return r;
}

inline C_dim_record angleSample()
{
    C_dim_record r = linearRecord(C_point(10, 0), C_point(0, 10), 20);
    r.type = 1;
    r.intersection = C_point(0, 0);
    r.text = "90";
    r.suffix = "|";
    return r;
}

inline C_dim_record arcLengthSample()
{
    // The second point lies at 120 degrees on the circle of radius 10, so the arc measures 10 * 2
    // * pi / 3, about 20.94.
    C_dim_record r = linearRecord(C_point(10, 0), C_point(-5, 10 * std::sqrt(0.75)), 5);
    r.hv = 0x10;
    r.intersection = C_point(0, 0);
    r.angle = 2 * std::numbers::pi / 3;
    r.text = "20.94";
    return r;
}

inline C_dim_record coordinateSample()
{
    C_dim_record r = linearRecord(C_point(5, 5), C_point(25, 5), 0);
    r.type = 64;
    return r;
}

inline C_dim_record kind8Sample()
{
    C_dim_record r = linearRecord(C_point(0, 0), C_point(40, 0), 8);
    r.type = 8;
    r.sh = 2;
    r.text = "40";
    return r;
}

inline C_dim_record kind16Sample()
{
    C_dim_record r = linearRecord(C_point(10, 0), C_point(0, 10), 20);
    r.type = 16;
    r.intersection = C_point(0, 0);
    r.text = "90|";
    return r;
}

inline C_dim_record kind32Sample()
{
    C_dim_record r = linearRecord(C_point(0, 0), C_point(30, -10), 6);
    r.type = 32;
    r.text = "10";
    return r;
}
