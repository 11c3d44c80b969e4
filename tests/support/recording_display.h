#pragma once

#include "devices/display.h"

#include <sstream>
#include <string>
#include <vector>

// A display that writes every call as one text line, so tests can compare what was drawn.
class C_recording_display : public C_display
{
public:
    std::vector<std::string> lines;

    void setColor(const C_pen_record &pen, T_drawmode mode) override
    {
        log() << "setColor " << int(pen.colour) << ' ' << int(pen.lineType) << ' ' << int(pen.pen)
              << ' ' << int(pen.layer) << " mode " << mode;
    }
    void moveTo(const C_point &p) override { log() << "moveTo " << p.x << ' ' << p.y; }
    void lineTo(const C_point &p) override { log() << "lineTo " << p.x << ' ' << p.y; }
    void flush() override { log() << "flush"; }
    void repaint() override { log() << "repaint"; }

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
    };
    Line log() { return Line{lines, {}}; }
};
