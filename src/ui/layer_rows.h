#pragma once

class C_layer_document;

// What the layer table window needs of its owner: the owner takes the clicks and edits of the
// window's cells as clicks and edits of layer rows, and knows while the window is open. The
// owner's rows: the state up to column 20, the colour in columns 21 to 23, the name from column
// 24; row 5 holds layer 1.
class C_layer_rows
{
public:
    static constexpr short lastStateColumn = 20;
    static constexpr short firstColourColumn = 21;
    static constexpr short firstNameColumn = 24;
    static constexpr short rowOfLayer(short layer) { return static_cast<short>(layer + 4); }

    virtual ~C_layer_rows() = default;

    // A mouse button (input code 1001 to 1003) on a layer row.
    virtual void rowClicked(short code, short column, short row) = 0;
    // The editor of a cell of the window closed with the text.
    virtual void cellEdited(short column, short row, const char *text) = 0;
    // The window opens (itself) or closes (nullptr).
    virtual void setLayerWindow(C_layer_document *window) = 0;
};
