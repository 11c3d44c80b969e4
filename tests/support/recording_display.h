#pragma once

#include "devices/display.h"
#include "foundation/chunked_lists.h"

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

// A display that writes every call of a device operation as one text line, so tests can compare
// what was drawn. The higher operations (segment, infiniteLine, ellipse, arc, ellipticArc,
// arcTransformed, cubic) are left to the base, so they show as the primitives they end in.
// Numbers are written with ten significant digits, those closer to 0 than 1e-9 as 0. The window,
// resolution and window height the device answers can be set.
class C_recording_display : public C_display
{
public:
    std::vector<std::string> lines;
    C_box window;
    double deviceResolution = 0.5;
    double height = 1.0;

    void setColor(const C_pen_record &pen, T_drawmode mode) override
    {
        log() << "setColor " << int(pen.colour) << ' ' << int(pen.lineType) << ' ' << int(pen.pen)
              << ' ' << int(pen.layer) << " mode " << mode;
    }
    void lineTo(const C_point &p) override { log() << "lineTo " << p; }
    void moveTo(const C_point &p) override { log() << "moveTo " << p; }
    void flush() override { log() << "flush"; }
    double resolution() override { return deviceResolution; }
    void eraseRect(const C_box &box) override { log() << "eraseRect " << box; }
    void clear() override { log() << "clear"; }
    void repaint() override { log() << "repaint"; }
    void endEcho() override { log() << "endEcho"; }
    // "text x y <characters with \n for a line end> mode m".
    void text(const C_text_params &params, const C_pen_record &, T_drawmode mode) override
    {
        std::string characters;
        for (const char *c = params.text.c_str(); *c; ++c)
            characters += *c == '\n' ? std::string("\\n") : std::string(1, *c);
        log() << "text " << params.position << ' ' << characters << " mode " << mode;
    }
    void markerCross(const C_point &p, T_drawmode mode) override
    {
        log() << "markerCross " << p << " mode " << mode;
    }
    void markerSquare(const C_point &p, T_drawmode mode) override
    {
        log() << "markerSquare " << p << " mode " << mode;
    }
    void fillPolygon(const C_mplist &points, uint8_t colour, T_drawmode mode) override
    {
        Line line = log();
        line << "fillPolygon";
        for (int i = 0; i < points.count(); ++i)
            line << ' ' << points[i];
        line << " colour " << int(colour) << " mode " << mode;
    }
    void resetWindow(const C_box &box) override { log() << "resetWindow " << box; }
    void setWindow(const C_box &box, int flag) override
    {
        log() << "setWindow " << box << ' ' << flag;
    }
    void zoomPrevious() override { log() << "zoomPrevious"; }
    C_box getWindow() override { return window; }
    double windowHeight() override { return height; }
    void fitFrame(const C_box &box) override { log() << "fitFrame " << box; }
    void restoreFrame(const C_box &box) override { log() << "restoreFrame " << box; }
    void crossOn() override { log() << "crossOn"; }
    void crossOff() override { log() << "crossOff"; }
    void setColorOverride(uint8_t colour) override
    {
        log() << "setColorOverride " << int(colour);
    }
    void clearColorOverride() override { log() << "clearColorOverride"; }
    void warpCursor(const C_point &p) override { log() << "warpCursor " << p; }
    void setScale(double scale) override { log() << "setScale " << scale; }

private:
    // Collects one line; it is stored when the statement ends.
    struct Line
    {
        std::vector<std::string> &lines;
        std::ostringstream text;
        ~Line() { lines.push_back(text.str()); }
        template <class T> Line &operator<<(const T &value)
        {
            text << value;
            return *this;
        }
        Line &operator<<(double value)
        {
            text << std::setprecision(10) << (std::fabs(value) < 1e-9 ? 0.0 : value);
            return *this;
        }
        Line &operator<<(const C_point &p) { return *this << p.x << ' ' << p.y; }
        Line &operator<<(const C_box &b) { return *this << b.min << ' ' << b.max; }
    };
    Line log() { return Line{lines, {}}; }
};
