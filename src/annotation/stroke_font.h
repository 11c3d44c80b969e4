#pragma once

#include "devices/display.h"
#include "foundation/geometry.h"
#include "foundation/strings.h"

#include <memory>
#include <string>
#include <vector>

class C_outstream;
struct C_attributes;
struct C_text_params;

// Texts are drawn in stroke fonts: every character is a short list of straight and circular
// strokes in a cell 700 font units wide and 1000 high, the baseline at y = 0 and the cell's left
// edge at x = 0. A font is a text file of the font library:
//
//   Tolvix Font            title; a file with another title has no version line
//   5.0 A                  version and letter; below 5.0 with letter A is refused
//   32 224                 first code and count of glyph slots, first + count <= 256
//   (two lines, skipped)
//   65 l 0 0 350 1000 l 350 1000 700 0 ;      code, strokes, ';'
//   176 c 350 850 0 6.2832 100 ;              c cx cy start span radius (radians)
//
// Numbers and stroke letters are separated by white space, line ends included; a code may come
// again, its strokes are added to those read before.

// One stroke of a glyph, in font units. The glyph matrix maps it onto the drawing.
class C_glyph_stroke
{
public:
    virtual ~C_glyph_stroke() = default;
    // Draws the stroke through the device.
    virtual void draw(const C_matrix &m, C_display &device, const C_pen_record &pen,
                      T_drawmode mode) const = 0;
    // Writes the stroke to a drawing file as line elements.
    virtual void store(const C_matrix &m, C_outstream &out, const C_attributes &attrs) const = 0;
    // The two ends when the stroke is straight; false for a curved one.
    virtual bool isStraight(C_point &start, C_point &end) const = 0;
};

class C_line_stroke : public C_glyph_stroke
{
public:
    C_line_stroke(const C_point &startPoint, const C_point &endPoint)
        : start(startPoint), end(endPoint)
    {
    }
    // The device's segment from m(start) to m(end).
    void draw(const C_matrix &m, C_display &device, const C_pen_record &pen,
              T_drawmode mode) const override;
    // One line element from m(start) to m(end).
    void store(const C_matrix &m, C_outstream &out, const C_attributes &attrs) const override;
    bool isStraight(C_point &startPoint, C_point &endPoint) const override;

    C_point start;
    C_point end;
};

class C_arc_stroke : public C_glyph_stroke
{
public:
    C_arc_stroke(const C_point &centrePoint, double arcRadius, float startAngle, float arcSpan)
        : centre(centrePoint), radius(arcRadius), start(startAngle), span(arcSpan)
    {
    }
    // The device's transformed arc: a circle under m is an ellipse.
    void draw(const C_matrix &m, C_display &device, const C_pen_record &pen,
              T_drawmode mode) const override;
    // Chords within 0.01 drawing units of the arc, each a line element; a span beyond a whole
    // turn draws one turn.
    void store(const C_matrix &m, C_outstream &out, const C_attributes &attrs) const override;
    bool isStraight(C_point &startPoint, C_point &endPoint) const override;

    C_point centre;
    double radius;
    float start;
    float span;
};

// The straight strokes of a glyph joined into polylines, each a run of points.
struct C_glyph_path
{
    std::vector<std::vector<C_point>> polylines;
};

// The strokes of one character. For drawing, its straight strokes are joined into polylines, in
// levels of detail: level 0 holds every point, level k leaves out what departs less than
// 2^(k + 3) font units from the simplified polyline. A text drawn in a solid line goes to the
// device as one run of moves and draws in the coarsest level its size on the device allows.
struct C_glyph
{
    std::vector<std::unique_ptr<C_glyph_stroke>> strokes;
    std::vector<C_glyph_path> levels = std::vector<C_glyph_path>(1);
    int curvedStrokes = 0;

    void add(std::unique_ptr<C_glyph_stroke> stroke);
    // Makes the coarser levels from level 0, once every stroke is read.
    void simplify();
    // The coarsest level that departs no more than tol font units from a glyph.
    static size_t levelWithin(double tol);
};

class C_stroke_font
{
public:
    // Loads the named font file ("std" when the name is null or empty); any failure leaves the
    // font without glyphs. The font owns the rest of the loaded-font list after it.
    C_stroke_font(const char *name, std::unique_ptr<C_stroke_font> next);
    ~C_stroke_font();
    C_stroke_font(const C_stroke_font &) = delete;
    C_stroke_font &operator=(const C_stroke_font &) = delete;

    // Reads the font file found along "~font,!font,$lib/font". 0, or the message: 61 no such
    // file or it cannot be opened; 62 a refused version, an unreadable first code or count, or
    // first + count above 256; 63 glyph data that ends in an unreadable or out-of-range code.
    // Any failure leaves no glyph slots.
    int load();
    // The number of glyph slots: 0 when the font cannot be used.
    unsigned isLoaded() const { return count; }
    // What the load answered: 0 or its message number.
    int loadResult() const { return loaded; }
    bool hasName(const char *other) const;
    const C_string &getName() const { return name; }
    C_stroke_font *getNext() const { return next.get(); }

    // Lays the text out and draws every glyph through the device.
    void drawText(const C_text_params &text, C_display &device, const C_pen_record &pen,
                  T_drawmode mode) const;
    // The same layout, every stroke written as line elements.
    void storeText(const C_text_params &text, C_outstream &out, const C_attributes &attrs) const;
    // Whether the font has no strokes for a character other than a blank: a text shows a
    // stand-in for it.
    bool lacks(unsigned char code) const;
    // The strokes of one character under the glyph matrix. A character the font lacks draws a
    // stand-in (a dash for a dash, else "?", else a small box) and the first one of the run is
    // told on the prompt row; the text itself keeps the character.
    void drawGlyph(unsigned char code, const C_matrix &m, C_display &device,
                   const C_pen_record &pen, T_drawmode mode) const;
    void storeGlyph(unsigned char code, const C_matrix &m, C_outstream &out,
                    const C_attributes &attrs) const;

private:
    // Reads the font from the text of its file: 0, 62 or 63 as load answers.
    int read(const std::string &fileText);
    const C_glyph *glyphOf(unsigned char code) const;
    // The glyph a text draws for the character: its own, a stand-in, or null for a blank the
    // font has no slot for.
    const C_glyph *glyphToDraw(unsigned char code) const;
    // A solid run of the glyph's polylines in the level of detail; its curved strokes are drawn
    // one by one.
    void drawGlyphRun(const C_glyph &glyph, const C_matrix &m, size_t level, C_display &device,
                      const C_pen_record &pen, T_drawmode mode) const;
    void freeGlyphs();

    C_string name;
    unsigned first = 0;
    unsigned count = 0;
    std::vector<C_glyph> glyphs;
    int loaded = 0;
    std::unique_ptr<C_stroke_font> next;
};

// The font of a text: the default font for an empty name, else the listed font of that name,
// loaded and listed on first use (a font that fails to load stays listed and is not read again);
// the default font stands in for a font that is not loaded. Null when not even the default font
// could be loaded.
C_stroke_font *chooseStrokeFont(const C_string &name);
// The default font "std", loaded on first use.
C_stroke_font *defaultStrokeFont();
// Whether a font file of that name lies in the font folders of the user, the administrator or
// the installation.
bool isStrokeFontName(const char *name);
// The listed font of that name; null when it is not listed.
C_stroke_font *findStrokeFont(const char *name);
// Loads the font and puts it at the head of the list, whether it loaded or not.
C_stroke_font *addStrokeFont(const char *name);
// The device's text operation: the chosen font draws the text.
void drawTextInFont(const C_text_params &text, C_display &device, const C_pen_record &pen,
                    T_drawmode mode);
// Installs drawTextInFont as the devices' text drawer. The program's start calls it; so do the
// tests that draw texts. Calling it again changes nothing.
void installStrokeFonts();
// The next character a font lacks is told again (a new run, and tests).
void forgetMissingGlyphNote();
// Forgets the default font and every listed font (a new drawing, and tests); the next text that
// needs one loads it again.
void resetStrokeFonts();
