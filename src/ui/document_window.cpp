/*
 * Lays text lines out on a grid of equal cells and turns keys and clicks into scrolling, line
 * editing or calls to the owner. Qt events become a code with a pixel position and pass through
 * input, which gives them to a running edit first, then to the owner or the button band. Lines are
 * stored by document number; top and first say which line and column stand at the upper left of
 * the body, and painting, hit testing and the edit cursor all convert through them. The owner and
 * the window know each other by pointer, and leaveOwner cuts that tie before the window goes.
 */
#include "ui/document_window.h"

#include "foundation/error_hook.h"
#include "foundation/system_function.h"
#include "surfaces/qt_strings.h"
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>

namespace {

// Stands for no cell: paintEvent draws the block cursor only inside the visible columns and rows.
constexpr int hiddenCursor = 1000;
// Codes up to this one are keys, larger ones mouse buttons.
constexpr int lastKeyCode = 999;
constexpr int deleteKey = 127;

// The values follow the places in the band from left to right, starting at 1. hitTest and
// paintButtons both compute them from the place, so the order here must match the drawing.
enum T_band_button {
    endButton = 1,
    leftButton,
    downButton,
    upButton,
    rightButton,
    topButton,
    lastButton
};

// The look the window takes from the program's window; a plain fixed font and the widget
// palette's colours when there is none.
QFont gridFont()
{
    if (C_mainwindow *window = mainWindow())
        return window->fixedFont();
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QColor foregroundColour(const QWidget &widget)
{
    if (C_mainwindow *window = mainWindow())
        return window->roles().foreground;
    return widget.palette().color(QPalette::WindowText);
}

QColor backgroundColour(const QWidget &widget)
{
    if (C_mainwindow *window = mainWindow())
        return window->roles().background;
    return widget.palette().color(QPalette::Window);
}

void setNamedCursor(QWidget &widget, T_cursor which)
{
    if (C_mainwindow *window = mainWindow())
        widget.setCursor(window->namedCursor(which));
    widget.setMouseTracking(true);
}

// The input code of a key: Return, Escape and Backspace or Delete as the window's owners read
// them, any other key its Windows-1252 character (0 for none).
int documentKeyCode(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return deleteKey;
    default:
        break;
    }
    if (event.text().isEmpty())
        return 0;
    // The cast keeps characters above 127 positive: byte 0xE4 gives 228, not -28.
    return static_cast<unsigned char>(toCp1252(event.text().left(1)).c_str()[0]);
}

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return 1001;
    case Qt::MiddleButton:
        return 1003;
    default:
        return 1002;
    }
}

// An arrow in the middle of a button cell pointing along (dx, dy); a double arrow is two
// smaller ones, one behind the other.
void drawArrow(QPainter &painter, const QRect &cell, int dx, int dy, int count)
{
    const QPointF centre = QRectF(cell).center();
    const QPointF along(dx, dy);
    const QPointF across(-dy, dx);
    const double size = count == 1 ? 4 : 3;
    for (int i = 0; i < count; ++i) {
        // A single arrow reaches from -4 to 4 along its direction. For a double one the size is 3
        // and the shifts are -3 and 3, so the two reach from -6 to 0 and from 0 to 6.
        const double shift = count == 1 ? 0 : (i == 0 ? -size : size);
        const QPointF tip = centre + along * (size + shift);
        const QPointF base = centre + along * (shift - size);
        QPainterPath path;
        path.moveTo(tip);
        path.lineTo(base + across * size);
        path.lineTo(base - across * size);
        path.closeSubpath();
        painter.fillPath(path, painter.pen().color());
    }
}

} // namespace

C_document::C_document(int x, int y, int columnCount, int rowCount, int capacity,
                       C_system_module *owner)
    : owner(owner), textFont(gridFont()),
      lines(static_cast<size_t>(std::max(capacity, 0)))
{
    if (rowCount < 1 || columnCount < 1)
        fatalError("C_document::C_document", 21);
    // From here on the owner finds this window through getDocument.
    owner->setDocument(this);
    const QFontMetrics metrics(textFont);
    cellWidth = std::max(metrics.maxWidth(), 1);
    cellHeight = std::max(metrics.height(), 1);
    // Half a cell is left free between the band and the text, and likewise at the left edge.
    textY = cellHeight / 2 + buttonBandHeight;
    left = cellWidth / 2;

    int width = std::max((columnCount + 1) * cellWidth, buttonCount * buttonWidth + 1);
    int height = (rowCount + 1) * cellHeight + buttonBandHeight;
    if (const C_mainwindow *window = mainWindow()) {
        width = std::min(width, window->width() - x);
        height = std::min(height, window->height() - y);
    }
    // However little room the program's window leaves, one cell of text shows.
    width = std::max(width, 2 * cellWidth);
    height = std::max(height, 2 * cellHeight + buttonBandHeight);
    // The grid is computed back from the final pixel size, so it can be smaller than what was
    // asked for. With cells 10 wide, 80 columns need 810 pixels and give 810 / 10 - 1 = 80; a
    // window limited to 405 gives 39. The one taken off is the margin of half a cell on both
    // sides.
    columns = width / cellWidth - 1;
    rows = (height - buttonBandHeight) / cellHeight - 1;
    // Kept so that setHeaderLines can start again from the full height.
    rowsWithoutHeader = rows;
    cursorColumn = cursorRow = hiddenCursor;

    setGeometry(x, y, width, height);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, backgroundColour(*this));
    colours.setColor(QPalette::WindowText, foregroundColour(*this));
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(textFont);
    setFocusPolicy(Qt::StrongFocus);
    setNamedCursor(*this, cursorCross);
    show();
    // The pointer is put just right of the last button, at half the height of the band.
    QCursor::setPos(mapToGlobal(QPoint(buttonCount * buttonWidth + 1 + cellWidth / 2, 13)));
}

C_document::~C_document()
{
    // Does nothing after closeLater, which has already set the owner to null.
    leaveOwner();
}

void C_document::closeLater()
{
    leaveOwner();
    hide();
    deleteLater();
}

void C_document::leaveOwner()
{
    // The owner may have another document by now; its pointer is then left alone.
    if (owner && owner->getDocument() == this)
        owner->setDocument(nullptr);
    owner = nullptr;
}

void C_document::putText(int column, int line, const char *text)
{
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return;
    column = std::max(column, 0);
    // The highest line written so far; it never goes down, and scrollTo uses it as the end of the
    // document.
    last = std::max(last, line);
    std::string &shown = lines[size_t(line)];
    // Cuts a longer line as well as filling a shorter one, so old text right of the column is
    // lost.
    shown.resize(size_t(column), ' ');
    shown += text ? text : "";
    update();
}

int C_document::getLine(int line, C_string &out) const
{
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return 1;
    out = lines[size_t(line)].c_str();
    return 0;
}

int C_document::setHeaderLines(int n)
{
    // Staying below the current rows leaves at least one row for the body.
    if (n < 0 || n >= rows || n > static_cast<int>(lines.size()))
        return 1;
    headers = n;
    // Taken from the full height, so a second call replaces the first header instead of adding to
    // it.
    rows = rowsWithoutHeader - n;
    textY = cellHeight / 2 + n * cellHeight + buttonBandHeight;
    // Keeps the header lines from showing a second time in the body.
    top = std::max(top, n);
    return 0;
}

void C_document::scrollTo(int column, int line)
{
    int newTop = line;
    if (last < newTop + rows)
        newTop = last - rows + 1;
    newTop = std::max(newTop, headers);
    const int oldTop = top;
    // Set before longestShownLine is called, which measures the lines visible from the new top.
    top = newTop;
    const int longest = longestShownLine();
    int newFirst = column;
    // With 80 columns and a longest line of 100, column 50 becomes 100 - 80 = 20.
    if (longest < column + columns)
        newFirst = longest - columns;
    newFirst = std::max(newFirst, 0);
    const bool changed = top != oldTop || newFirst != first;
    first = newFirst;
    if (changed)
        update();
}

int C_document::longestShownLine() const
{
    size_t longest = 0;
    for (int line = 0; line < headers; ++line)
        if (const std::string *text = shownLine(line))
            longest = std::max(longest, text->size());
    for (int row = 0; row < rows; ++row)
        if (const std::string *text = shownLine(top + row))
            longest = std::max(longest, text->size());
    // The limit keeps the conversion to int from overflowing.
    return static_cast<int>(std::min<size_t>(longest, INT_MAX / 2));
}

const std::string *C_document::shownLine(int line) const
{
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return nullptr;
    return &lines[size_t(line)];
}

bool C_document::isVisibleBodyLine(int line) const
{
    return line >= top && line < top + rows;
}

void C_document::startEdit(int column, int line, int maximum, C_string *target)
{
    if (line < 0 || line >= static_cast<int>(lines.size()) || !target)
        return;
    column = std::max(column, 0);
    if (column < first || column >= first + columns)
        first = column;
    if (!isVisibleBodyLine(line))
        top = line - rows / 2 >= 0 ? line - rows / 2 : line;
    setNamedCursor(*this, cursorInput);
    QCursor::setPos(mapToGlobal(
        QPoint(left + (column - first) * cellWidth, textY + (line - top) * cellHeight)));
    editStart = column;
    editLine = line;
    editMaximum = std::max(maximum, 0);
    // A target that is not null is what marks an edit as running. The pointer is written through
    // in endEdit, so the string must live until then.
    editTarget = target;
    editColumn = column;
    lines[size_t(line)].resize(size_t(column), ' ');
    setTextCursor(editColumn - first, editLine - top);
    update();
}

void C_document::editKey(int key)
{
    std::string &edited = lines[size_t(editLine)];
    // Mouse codes end the edit too: a left click arrives as 1002 and is passed on to the owner as
    // the ending key.
    if (key < 32 || key > deleteKey) {
        endEdit(key);
        return;
    }
    if (key == deleteKey) {
        // Deleting stops at the start column, so the text before it stays.
        if (editColumn > editStart)
            edited.resize(size_t(--editColumn));
    } else if (editColumn < editStart + editMaximum) {
        // Sets the length to the cursor column, so the new character lands exactly under the
        // cursor. Once the maximum is reached, further characters are ignored.
        edited.resize(size_t(editColumn), ' ');
        edited += static_cast<char>(key);
        ++editColumn;
    }
    // Comes before the cursor is set, because scrolling changes first, from which the cursor's
    // cell is computed.
    keepEditCursorVisible();
    setTextCursor(editColumn - first, editLine - top);
    update();
}

void C_document::keepEditCursorVisible()
{
    const int half = std::max(columns / 2, 1);
    if (editColumn >= first + columns)
        scrollTo(editColumn + half, top);
    else if (editColumn < first)
        scrollTo(editColumn - half, top);
}

void C_document::endEdit(int key)
{
    setTextCursor(hiddenCursor, hiddenCursor);
    setNamedCursor(*this, cursorMenu);
    *editTarget = lines[size_t(editLine)].substr(size_t(editStart)).c_str();
    // The edit is over before the owner hears of it, so that editFinished may start the next one
    // and finds the target already filled.
    editTarget = nullptr;
    if (owner)
        owner->editFinished(key);
}

void C_document::setTextCursor(int column, int row)
{
    cursorColumn = column;
    cursorRow = row;
    update();
}

C_document::C_hit C_document::hitTest(int x, int y) const
{
    // The body is tested first, so what remains for the header test lies above textY.
    const bool inColumns = x >= left && x <= left + columns * cellWidth;
    if (inColumns && y >= textY && y <= textY + rows * cellHeight)
        return {hitBody, (x - left) / cellWidth, (y - textY) / cellHeight};
    if (x < buttonCount * buttonWidth && y < buttonBandHeight)
        return {hitButton, x / buttonWidth + 1, 0};
    const int headerTop = textY - headers * cellHeight;
    if (inColumns && y >= headerTop && y <= headerTop + rows * cellHeight)
        return {hitHeader, (x - left) / cellWidth, (y - headerTop) / cellHeight};
    return {};
}

void C_document::input(int code, int x, int y)
{
    // A running edit takes the input before any hit test, so neither the band nor the owner's
    // documentInput sees it.
    if (isEditing()) {
        editKey(code);
        return;
    }
    C_hit hit = hitTest(x, y);
    if (hit.kind == hitBody) {
        hit.column += first;
        hit.row += top;
    }
    if (!owner)
        return;
    if (code <= lastKeyCode) {
        owner->documentInput(code, hit.column, hit.row);
        return;
    }
    switch (hit.kind) {
    case hitBody:
        owner->documentInput(code, hit.column, hit.row);
        break;
    case hitHeader:
        owner->documentInput(code, hit.column + first, hit.row);
        break;
    case hitButton:
        pressButton(hit.column);
        break;
    case hitNone:
        break;
    }
}

void C_document::pressButton(int button)
{
    // At least 1, so that the buttons still move a window of a single column or row.
    const int halfColumns = std::max(columns / 2, 1);
    const int halfRows = std::max(rows / 2, 1);
    switch (button) {
    case endButton:
        if (owner)
            owner->closeDocument();
        break;
    case leftButton:
        scrollTo(first - halfColumns, top);
        break;
    case downButton:
        scrollTo(first, top + halfRows);
        break;
    case upButton:
        scrollTo(first, top - halfRows);
        break;
    case rightButton:
        scrollTo(first + halfColumns, top);
        break;
    case topButton:
        scrollTo(first, headers);
        break;
    case lastButton:
        // scrollTo pulls the top back until the last line stands at the bottom of the body.
        scrollTo(first, last);
        break;
    default:
        break;
    }
}

void C_document::redraw()
{
    update();
}

// True means that the key is used up and must not reach the owner. The bounds are left to
// scrollTo, so top - 1 or first - 1 may go below the limit here.
bool C_document::scrollByKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Up:
        scrollTo(first, top - 1);
        return true;
    case Qt::Key_Down:
        scrollTo(first, top + 1);
        return true;
    case Qt::Key_Left:
        scrollTo(first - 1, top);
        return true;
    case Qt::Key_Right:
        scrollTo(first + 1, top);
        return true;
    case Qt::Key_PageUp:
        pressButton(upButton);
        return true;
    case Qt::Key_PageDown:
        pressButton(downButton);
        return true;
    case Qt::Key_Home:
        pressButton(topButton);
        return true;
    case Qt::Key_End:
        pressButton(lastButton);
        return true;
    default:
        return false;
    }
}

void C_document::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // During an edit the scroll keys are not taken here; like other keys they go through
    // documentKeyCode, and a key without a code is dropped.
    if (!isEditing() && scrollByKey(event->key()))
        return;
    const int code = documentKeyCode(*event);
    if (code == 0)
        return;
    // A key event brings no position, so the pointer's place tells the owner which line is meant.
    const QPoint at = mapFromGlobal(QCursor::pos());
    input(code, at.x(), at.y());
}

void C_document::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    input(buttonCode(event->button()), at.x(), at.y());
}

void C_document::closeEvent(QCloseEvent *event)
{
    // Qt must not close the window by itself: the owner decides and usually answers through
    // closeDocument.
    event->ignore();
    if (owner)
        owner->closeDocument();
}

void C_document::paintRow(QPainter &painter, int line, int y) const
{
    const std::string *text = shownLine(line);
    if (!text || static_cast<int>(text->size()) <= first)
        return;
    const size_t count = std::min(text->size() - size_t(first), size_t(columns));
    const QString shown = fromCp1252(text->substr(size_t(first), count).c_str());
    // drawText wants the baseline, not the top of the row.
    const int baseline = y + QFontMetrics(textFont).ascent();
    // Characters are drawn one by one, each at its own cell, so the columns stay aligned whatever
    // width the font gives a character.
    for (int c = 0; c < shown.size(); ++c)
        painter.drawText(left + c * cellWidth, baseline, QString(shown.at(c)));
}

void C_document::paintButtons(QPainter &painter) const
{
    for (int b = 0; b < buttonCount; ++b) {
        // drawRect draws its right and lower edge one pixel beyond the given size, so neighbouring
        // buttons share an edge and the band ends at pixel 175.
        const QRect cell(b * buttonWidth, 0, buttonWidth, buttonBandHeight - 1);
        painter.drawRect(cell);
        switch (b + 1) {
        case endButton:
            // Saved and restored so that the small font serves this label alone.
            painter.save();
            painter.setFont(QFont(textFont.family(), 7));
            painter.drawText(cell, Qt::AlignCenter, QStringLiteral("Ende"));
            painter.restore();
            break;
        case leftButton:
            drawArrow(painter, cell, -1, 0, 1);
            break;
        case downButton:
            drawArrow(painter, cell, 0, 1, 1);
            break;
        case upButton:
            drawArrow(painter, cell, 0, -1, 1);
            break;
        case rightButton:
            drawArrow(painter, cell, 1, 0, 1);
            break;
        case topButton:
            drawArrow(painter, cell, 0, -1, 2);
            break;
        case lastButton:
            drawArrow(painter, cell, 0, 1, 2);
            break;
        }
    }
}

void C_document::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(foregroundColour(*this));
    painter.setFont(textFont);
    paintButtons(painter);
    const int headerTop = textY - headers * cellHeight;
    // Header lines keep their rows while top changes, but paintRow cuts them at first, so they
    // move sideways with the body.
    for (int line = 0; line < headers; ++line)
        paintRow(painter, line, headerTop + line * cellHeight);
    for (int row = 0; row < rows; ++row)
        paintRow(painter, top + row, textY + row * cellHeight);
    // Painted last, so the block covers the character in its cell. A cursor scrolled out of the
    // body is left out.
    if (cursorColumn >= 0 && cursorColumn < columns && cursorRow >= 0 && cursorRow < rows)
        painter.fillRect(left + cursorColumn * cellWidth, textY + cursorRow * cellHeight,
                         cellWidth, cellHeight, foregroundColour(*this));
}

void closeDocumentWindow(C_system_module &owner)
{
    if (C_document *window = owner.getDocument())
        window->closeLater();
}
