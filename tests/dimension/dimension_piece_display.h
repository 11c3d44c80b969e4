#pragma once

#include "support/recording_display.h"

#include <cmath>
#include <initializer_list>
#include <iomanip>
#include <sstream>
#include <string>

// A recording display that writes the pieces a dimension is made of, one line each, with the
// pen they are drawn with: "line x1 y1 x2 y2 pen p" for every stroke (moveTo and lineTo, or a
// segment), "arc cx cy r start span pen p" and "text x y angle 'characters' pen p". Numbers
// have six significant digits.
class C_piece_display : public C_recording_display
{
public:
    C_piece_display() { window = C_box(-1000, -1000, 1000, 1000); }

    void setColor(const C_pen_record &pen, T_drawmode) override { current = pen.pen; }
    void moveTo(const C_point &p) override { at = p; }
    void lineTo(const C_point &p) override
    {
        piece("line", {at.x, at.y, p.x, p.y}, current);
        at = p;
    }
    void flush() override {}
    void segment(const C_line_geometry &line, const C_pen_record &pen, T_drawmode) override
    {
        piece("line", {line.p1.x, line.p1.y, line.p2.x, line.p2.y}, pen.pen);
    }
    void arc(const C_arc_geometry &arc, const C_pen_record &pen, T_drawmode) override
    {
        piece("arc", {arc.cp.x, arc.cp.y, arc.rad, arc.start, arc.span}, pen.pen);
    }
    void text(const C_text_params &params, const C_pen_record &pen, T_drawmode) override
    {
        std::string characters;
        for (const char *c = params.text.c_str(); *c; ++c)
            characters += *c == '\n' ? std::string("\\n") : std::string(1, *c);
        piece("text", {params.position.x, params.position.y, params.angle}, pen.pen,
              " '" + characters + "'");
    }

private:
    void piece(const char *name, std::initializer_list<double> numbers, int pen,
               const std::string &tail = "")
    {
        std::ostringstream out;
        out << name;
        for (double v : numbers)
            out << ' ' << std::setprecision(6) << (std::fabs(v) < 1e-9 ? 0.0 : v);
        out << tail << " pen " << pen;
        lines.push_back(out.str());
    }

    C_point at;
    int current = 0;
};
