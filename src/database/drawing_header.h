#pragma once

#include "foundation/geometry.h"
#include "foundation/strings.h"

#include <vector>

class C_defaults;
class C_group;
class C_instream;
class C_outstream;

// The version number of a version text: its characters 0, 2 and 4 taken as digits, so "9.0 2"
// gives 902 and "5.A D" gives 690. A text shorter than five characters gives 0.
int versionOf(const C_string &versionText);

// The version of the drawing file whose reading started last; the element readers consult it.
int readVersion();
void setReadVersion(int version);

// Draws the region of the drawing for the preview block of a saved file and answers the image as
// the bytes of a BMP file, or nothing (an empty vector) when no image can be made. None is
// installed while there is no canvas: files are then written without a preview block.
class C_preview_renderer
{
public:
    virtual ~C_preview_renderer() = default;
    virtual std::vector<unsigned char> renderPreview(const C_box &region) = 0;
};

// Null when none is installed.
C_preview_renderer *previewRenderer();
void setPreviewRenderer(C_preview_renderer *renderer);

// The text header of a drawing file held in memory: eight header strings (version text, sheet
// format, scale, drawing name, save date, creation date, origin, part-number fields) and the
// printer settings kept with the drawing.
class C_drawing_header
{
public:
    static constexpr int stringCount = 8;
    static constexpr int printerValueCount = 4;

    C_drawing_header();

    // Writes the title line, the eight header lines, the date block when dateFlag is non-zero, and
    // in output mode 1 the preview block (when the preview setting is on) and the printer block.
    // Sets the version text first. 0 when one of the nine lines could not be written, else 1.
    int store(C_outstream &out, C_group *group, short dateFlag);
    // Reads a header; answers the file's version, or 0 when the file is not a drawing or its
    // header is cut short or damaged. With fullFlag 0 only strings 0 to 6 are kept and the printer
    // block is skipped. The stream is left at the layer records.
    int retrieve(C_instream &in, short fullFlag);
    // Takes the creation date of an existing drawing file (before it is overwritten).
    void readCreationDate(C_instream &in);
    // Whether a file's first startLength bytes begin a header, of the text or the old binary
    // form: true for a drawing file, damaged or not, false for any other file.
    static constexpr int startLength = 15;
    static bool beginsHeader(const unsigned char *start);

    // Sheet format, scale and origin from the settings.
    void setFromSettings(C_defaults &settings);
    // The save date becomes now; so does the creation date, unless keepCreation is non-zero and
    // a creation date is there.
    void stampDate(short keepCreation);

    void setDinFormat(int size);
    void setFreeFormat(const C_box &box);
    // The DIN size, -1 for a free format.
    int getSheetSize() const;
    // The free format's area; (0, 0) to (100, 100) when the format is not free.
    C_box getFreeFormat() const;
    void setScale(double scale);
    double getScale() const;
    void setOrigin(const C_point &origin);
    C_point getOrigin() const;
    // The text before the first "%$" of the part-number fields; empty when there is none.
    C_string getPartNumber() const;
    void setPartNumber(const char *text);

    const C_string &getVersion() const { return strings[0]; }
    void setVersion(const C_string &text) { strings[0] = text; }
    // The scale as written, "1:n".
    const C_string &getScaleText() const { return strings[2]; }
    const C_string &getName() const { return strings[3]; }
    void setName(const C_string &name) { strings[3] = name; }
    const C_string &getDate() const { return strings[4]; }
    const C_string &getCreationDate() const { return strings[5]; }

    const C_string &getPrinterName() const { return printerName; }
    void setPrinterName(const C_string &name) { printerName = name; }
    // Index 0 to 3; another index is an internal error.
    int getPrinterValue(int index) const;
    void setPrinterValue(int index, int value);

private:
    bool storeLines(C_outstream &out);
    void storeDateBlock(C_outstream &out);
    void storePreview(C_outstream &out, C_group *group);
    void storePrinterBlock(C_outstream &out);
    int readTitleHeader(C_instream &in, short fullFlag);
    int readBinaryHeader(C_instream &in, const unsigned char *start, short fullFlag);
    bool readOptionalBlocks(C_instream &in, int version, short fullFlag);
    bool readPrinterBlock(C_instream &in, short fullFlag);

    C_string strings[stringCount];
    C_string printerName;
    int printerValues[printerValueCount] = {};
};
