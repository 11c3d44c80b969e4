#pragma once

#include "foundation/strings.h"
#include "surfaces/frame.h"

#include <QFont>

#include <string>
#include <vector>

class C_system_module;

// A top-level window that shows numbered text lines on a fixed character grid: a document read
// from a file, a calculation check. Its owner puts lines in by number, reads them back, may fix
// the first lines as a header that stays while the body scrolls, and may let the user retype the
// end of one line in place. A band of seven buttons at the top left closes the window (the first,
// "Ende") and scrolls it by half a page left, down, up and right, to the top and to the end.
//
// Input codes: a key gives its Windows-1252 character (Return 13, Escape 27, Backspace and Delete
// 127); the right, left and middle mouse buttons give 1001, 1002 and 1003. The arrow keys scroll
// by a line or a column, the page keys by half a page, Home and End go to the top and the end;
// every other key and every click on a line goes to the owner with the column and line under
// the pointer. Line numbers run from 0 to the capacity - 1.
class C_document : public C_frame
{
public:
    static constexpr int buttonBandHeight = 26;
    static constexpr int buttonWidth = 25;
    static constexpr int buttonCount = 7;

    // Builds the window for `columns` x `rows` characters (at least 176 pixels wide, no larger
    // than the program's window allows from (x, y)) with `capacity` empty lines, places and shows
    // it and makes it the owner's document. Fewer than one row or column is an internal error.
    C_document(int x, int y, int columns, int rows, int capacity, C_system_module *owner);
    // Clears the owner's document pointer when it still points here.
    ~C_document() override;
    C_document(const C_document &) = delete;
    C_document &operator=(const C_document &) = delete;

    // The line becomes its first `column` characters (filled with blanks when it is shorter),
    // followed by the text. Line numbers outside the capacity are ignored.
    void putText(int column, int line, const char *text);
    // 0 with the line's text; 1 when the number is outside the capacity.
    int getLine(int line, C_string &out) const;
    // Fixes lines 0 to n - 1 at the top: 0; 1 (nothing changes) when n is not below the body
    // rows or exceeds the capacity.
    int setHeaderLines(int n);
    // Shows the column and the line first, clamped so that the body ends at the last line
    // written and the longest shown line ends at the right edge.
    void scrollTo(int column, int line);
    // Starts retyping the line from the column, at most `maximum` characters: the line is cut
    // at the column and every input goes to the edit. A key outside 32 to 127 ends it: the
    // typed text goes into the target and the owner hears the key through editFinished.
    void startEdit(int column, int line, int maximum, C_string *target);
    // A key (up to 999) or a mouse button (1000 and above) at the pixel (x, y) of the window.
    void input(int code, int x, int y);
    // Paints the window again.
    void redraw();
    // Hides the window at once and deletes it once the event being handled is over (the
    // window's own button or close box may have asked for it); the owner's document pointer is
    // cleared at once, and the window calls the owner no more.
    void closeLater();

    // The block cursor on the cell (column, row) of the text area; (1000, 1000) hides it.
    void setTextCursor(int column, int row);

    int visibleColumns() const { return columns; }
    int visibleRows() const { return rows; }
    int topLine() const { return top; }
    int firstColumn() const { return first; }
    int headerLines() const { return headers; }
    int lastLine() const { return last; }
    int characterWidth() const { return cellWidth; }
    int lineHeight() const { return cellHeight; }
    int textLeft() const { return left; }
    int textTop() const { return textY; }
    bool isEditing() const { return editTarget != nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum T_hit_kind { hitNone, hitBody, hitHeader, hitButton };
    struct C_hit
    {
        T_hit_kind kind = hitNone;
        int column = 0;
        int row = 0;
    };

    void leaveOwner();
    C_hit hitTest(int x, int y) const;
    void pressButton(int button);
    bool scrollByKey(int qtKey);
    void editKey(int key);
    void endEdit(int key);
    void keepEditCursorVisible();
    int longestShownLine() const;
    bool isVisibleBodyLine(int line) const;
    const std::string *shownLine(int line) const;
    void paintButtons(QPainter &painter) const;
    void paintRow(QPainter &painter, int line, int y) const;

    C_system_module *owner;
    QFont textFont;
    int cellWidth = 0;
    int cellHeight = 0;
    int textY = 0;
    int left = 0;
    int columns = 0;
    int rows = 0;
    int rowsWithoutHeader = 0;
    std::vector<std::string> lines;
    int last = 0;
    int top = 0;
    int first = 0;
    int headers = 0;
    int cursorColumn = 0;
    int cursorRow = 0;
    int editStart = 0;
    int editLine = 0;
    int editMaximum = 0;
    int editColumn = 0;
    C_string *editTarget = nullptr;
};

// Closes the owner's window with closeLater; nothing happens when the owner has none.
void closeDocumentWindow(C_system_module &owner);
