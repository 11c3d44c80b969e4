#pragma once

#include "elements/point_element.h"
#include "database/type_codes.h"
#include "foundation/geometry_records.h"

#include <functional>
#include <memory>

class C_address_map;
class C_instream;
class C_outstream;
class C_text;

// A labelled symbol: a drawing file placed as a symbol (a group of its own, loaded scaled by the
// symbol factor, turned by the angle and moved to the position) with a label text beside it. The
// label can carry a value, shown after it or alone by the class-wide display mode. Hung on a
// variable dimension (relation -21) the element moves and turns with it.
//
// Geometrically the element is its position: picking, snapping and the window tests ask only it.
class C_var_text : public C_point_element
{
public:
    static constexpr int typeCode = typeVarText;

    // How labels are shown: 0 the label and " = " the value, 2 the value alone, any other the
    // label alone.
    static int16_t displayMode;

    C_var_text();
    // The symbol is copied (with its relations among its members); the given one stays the
    // caller's.
    C_var_text(const C_point &position, double angle, int16_t code, const C_string &fileName,
               C_geometric *symbol, const C_text_params &label, double value, double symbolFactor);
    C_var_text(const C_var_text &other);
    C_var_text(C_var_text &source, C_address_map &map);
    ~C_var_text() override;

    // The code the symbol was loaded with: it says whether placing the symbol asks for a label.
    int16_t getCode() const { return code; }
    C_text_params getTextParams() const { return label; }
    void setTextParams(const C_text_params &params)
    {
        noteChange();
        label = params;
    }
    double getValue() const { return value; }
    double getAngle() const { return angle; }
    const C_string &getFileName() const { return fileName; }
    C_geometric *getSymbol() const { return symbol.get(); }

    // The label as it is shown: cut at its first '@', then with the value by the display mode.
    C_text_params composedLabel() const;
    // Loads the symbol file anew and places it at the position and angle; a file that cannot be
    // read (or is being read already, a symbol holding itself) leaves no symbol.
    void reloadSymbol();
    // The translator form: the shown label as a text record, then the symbol's records.
    void storeTranslator(C_outstream &out);

    // Element interface.
    bool updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data) override;
    bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *data) override;
    void relationRemoved(int16_t, C_geometric *, C_relation_data *) override {}
    // Erased, given the font of the settings' dimension style, drawn again.
    void adoptDimensionFont() override;
    // Nothing in output modes 5 and 6, the translator form in 9 to 11, else the record with the
    // label relative to the position.
    void store(C_outstream &out) override;
    // True also when the symbol file cannot be loaded.
    bool retrieve(C_instream &in, C_address_map &map) override;
    int type() override { return typeCode; }
    // Also a label that no text could be.
    bool isInvalid() override;
    void significantPoint(C_point &out) override;
    // Neither the symbol nor the second label byte is compared.
    bool isaCopyOf(C_geometric *other) override;
    // The symbol and the shown label, in the colour the element is drawn in.
    void draw(C_display *display, T_drawmode mode) override;
    void objectToLayer(int typeCode, int layer) override;
    void moveLayer(int from, int to) override;
    // The fourth default layer when one is set, else the write layer.
    void setLayerToWriteLayer() override;
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;
    // The whole element moves when its position lies strictly inside the window or polygon.
    void stretchInWindow(C_box window, C_point displacement) override;
    void movePoint(const C_point_list &polygon, C_point displacement) override;

private:
    // The position and angle by the matrix; the symbol and the label (as a text element, which
    // fits its box to the transformed one) by the transformation given.
    void transformParts(const C_matrix &m, const std::function<void(C_geometric &)> &apply);
    void takeSymbolCopy(C_geometric &source, C_address_map &map);
    void placeOnFourthDefaultLayer();
    void writeRecord(C_outstream &out);
    bool readRecord(C_instream &in);

    double angle = 0.0;
    int16_t code = 0;
    C_string fileName;
    std::unique_ptr<C_geometric> symbol;
    C_text_params label;
    double value = 0.0;
    double symbolFactor = 1.0;
};
