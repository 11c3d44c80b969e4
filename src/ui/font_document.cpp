/*
 * Shows the current text style and twenty list styles in two editable tables and keeps their
 * values in fields beside the cells. The fields are filled from the settings and by readRow; a
 * committed edit then goes from the cell editor through the table's delegate into both cell and
 * field. The cells hold text rounded to two decimals, the fields the numbers as they were given.
 * The current style's slant is held in radians and converted on its way to and from the table,
 * while the list's slants pass through unconverted.
 */
#include "ui/font_document.h"

#include "settings/messages.h"
#include "settings/settings.h"
#include "surfaces/qt_strings.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int messageTitle = 1305;
constexpr int messageCurrentGroup = 1306;
constexpr int messageListGroup = 1307;
constexpr int messageMarkLabel = 1308;
constexpr int messageConfirm = 1294;

constexpr int nameColumn = 0;
constexpr int heightColumn = 1;
constexpr int widthColumn = 2;
constexpr int slantColumn = 3;
constexpr int charAdvanceColumn = 4;
constexpr int lineAdvanceColumn = 5;

// A column of both tables: its header message and the range and step of its number editor. The
// height's maximum is the spin box's own default.
struct C_font_column
{
    int header;
    double minimum;
    double maximum;
    double step;
};

// Indexed by the column constants above, so the order must follow them. The name column's zeros
// set no editor range, since createEditor gives that column a line edit.
constexpr C_font_column fontColumns[C_font_document::columnCount] = {
    {620, 0, 0, 0},      {325, 0, 99.99, 0.5}, {326, 0, 10, 0.1},
    {331, -45, 45, 1},   {328, 0, 10, 0.1},    {327, 0, 10, 0.1},
};

QString numberText(double value)
{
    return QString::asprintf("%.2lf", value);
}

QTableWidgetItem *centredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// The size policy, selection mode, headers and delegate both tables share.
void setUpTable(QTableWidget *table, QAbstractItemDelegate *delegate)
{
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    QStringList headers;
    for (const C_font_column &column : fontColumns)
        headers << catalogueQString(column.header);
    table->setHorizontalHeaderLabels(headers);
    // A table does not take ownership of its delegate; the window, passed as the delegate's
    // parent, deletes it.
    table->setItemDelegate(delegate);
}

// Fills one row of the table with the name and the five values of the style.
void fillRow(QTableWidget *table, int row, const QString &name, const double values[5])
{
    table->setItem(row, nameColumn, centredItem(name));
    for (int column = heightColumn; column <= lineAdvanceColumn; ++column)
        table->setItem(row, column, centredItem(numberText(values[column - 1])));
}

} // namespace

double angleUnitsPerRadian()
{
    // For a unit of 360 to the full turn this is 360 / 6.2832, about 57.3. Multiplying by it turns
    // radians into the unit, dividing turns them back.
    return settings().getAngleUnit() / fullTurn;
}

bool isInEditorRange(int column, double value)
{
    const C_font_column &range = fontColumns[column];
    // A NaN fails both comparisons and an infinity one of them, so neither passes.
    return value >= range.minimum && value <= range.maximum;
}

C_font_document::C_font_document(short x, short y)
    : C_shell_dialog(nullptr), current(new QTableWidget(1, columnCount)),
      list(new QTableWidget(rowCount, columnCount)), currentStyle(*settings().getTextParams())
{
    setWindowTitle(catalogueQString(messageTitle));
    buildCurrentTable();
    buildListTable();
    // The tables were created without a parent; the group layouts and then setLayout bring them
    // under the window, which deletes them with itself. Rows and columns 0 and 2 stay empty as
    // 20-pixel gaps.
    auto *grid = new QGridLayout;
    grid->addWidget(currentGroup(), 1, 1);
    grid->addWidget(listGroup(), 3, 1);
    grid->addLayout(buttonGrid(), 4, 1);
    grid->setRowMinimumHeight(0, 20);
    grid->setRowMinimumHeight(2, 20);
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnMinimumWidth(2, 20);
    setLayout(grid);
    resize(760, 885);
    // Not shown here: exec shows it, and a window already visible would not become modal.
    move(x, y);
}

void C_font_document::buildCurrentTable()
{
    setUpTable(current, new F1_ImageDelegate(this));
    const double values[5] = {
        currentStyle.height, currentStyle.widthFactor, currentStyle.slant * angleUnitsPerRadian(),
        currentStyle.charAdvance, currentStyle.lineAdvance,
    };
    fillRow(current, 0, fromCp1252(currentStyle.font.c_str()), values);
    current->verticalHeader()->hide();
    // The one row is seen whole: the columns share the width, the height holds header and row.
    current->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    current->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    current->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    current->setFixedHeight(current->horizontalHeader()->sizeHint().height() +
                            current->verticalHeader()->defaultSectionSize() +
                            2 * current->frameWidth());
}

void C_font_document::buildListTable()
{
    setUpTable(list, new F2_ImageDelegate(this));
    // Each cell gets an empty centred item now, so that a value typed into a row the caller never
    // filled is centred too: setData reuses the item with its alignment.
    for (int row = 0; row < rowCount; ++row)
        for (int column = 0; column < columnCount; ++column)
            list->setItem(row, column, centredItem(QString()));
}

QWidget *C_font_document::currentGroup()
{
    auto *group = new QGroupBox(catalogueQString(messageCurrentGroup));
    auto *grid = new QGridLayout(group);
    grid->addWidget(current, 0, 0);
    // Narrow margins leave the 623 x 88 pixels of the box to the header and the row.
    grid->setContentsMargins(4, 2, 4, 2);
    group->setFixedSize(623, 88);
    return group;
}

QWidget *C_font_document::listGroup()
{
    auto *group = new QGroupBox(catalogueQString(messageListGroup));
    auto *grid = new QGridLayout(group);
    auto *tableColumn = new QVBoxLayout;
    tableColumn->addWidget(list);
    grid->addLayout(tableColumn, 0, 0);
    auto *boxColumn = new QVBoxLayout;
    boxColumn->addWidget(new QLabel(catalogueQString(messageMarkLabel)), 0, Qt::AlignCenter);
    for (QCheckBox *&box : rowBoxes) {
        box = new QCheckBox;
        boxColumn->addWidget(box, 0, Qt::AlignCenter);
        connect(box, &QCheckBox::clicked, this, &C_font_document::checkState);
    }
    grid->addLayout(boxColumn, 0, 1);
    return group;
}

QLayout *C_font_document::buttonGrid()
{
    return confirmButtonGrid(makeButton(messageConfirm, &C_shell_dialog::verify),
                             {440, 20, 5, 20, 20});
}

// The slant goes in as given, since list rows keep the angle unit. Values land at index column -
// 1, so the height of row 4 is rowValues[0][4]; a height of 1.234 shows as 1.23 but is kept whole.
// The row must be 0 to 19.
void C_font_document::readRow(short row, const C_text_params &style)
{
    const double values[5] = {style.height, style.widthFactor, style.slant, style.charAdvance,
                              style.lineAdvance};
    fillRow(list, row, fromCp1252(style.font.c_str()), values);
    rowNames[size_t(row)] = style.font;
    for (int column = heightColumn; column <= lineAdvanceColumn; ++column)
        rowValues[size_t(column - 1)][size_t(row)] = values[column - 1];
}

C_string C_font_document::fontName(int fromList, int index) const
{
    return fromList ? rowNames[size_t(index)] : currentStyle.font;
}

double C_font_document::value(int fromList, int index, int column) const
{
    // Settles every column outside 1 to 5 first, so that the default case below can only mean the
    // line advance.
    if (column < heightColumn || column > lineAdvanceColumn)
        return 0.0;
    if (fromList)
        return rowValues[size_t(column - 1)][size_t(index)];
    switch (column) {
    case heightColumn:
        return currentStyle.height;
    case widthColumn:
        return currentStyle.widthFactor;
    case slantColumn:
        return currentStyle.slant;
    case charAdvanceColumn:
        return currentStyle.charAdvance;
    default:
        return currentStyle.lineAdvance;
    }
}

void C_font_document::checkState()
{
    // The row marked by the last call tells an old check from a new one. With row 3 marked,
    // checking row 7 gives beforeChecked true and fresh 7: box 3 is cleared and 7 becomes the
    // marked row. Unchecking 7 then finds no checked box, and marked goes back to noMarkedRow.
    const int before = marked;
    bool beforeChecked = false;
    int fresh = noMarkedRow;
    for (int row = 0; row < rowCount; ++row) {
        if (!rowBoxes[size_t(row)]->isChecked())
            continue;
        if (row == before)
            beforeChecked = true;
        else
            fresh = row;
    }
    // beforeChecked is true only if the loop met that row, so noMarkedRow (100) never indexes
    // rowBoxes. setChecked does not emit clicked, so this does not call checkState again.
    if (fresh != noMarkedRow && beforeChecked)
        rowBoxes[size_t(before)]->setChecked(false);
    marked = fresh != noMarkedRow ? fresh : beforeChecked ? before : noMarkedRow;
}

void C_font_document::setCurrentValue(int column, double value)
{
    const auto single = static_cast<float>(value);
    switch (column) {
    case heightColumn:
        currentStyle.height = single;
        break;
    case widthColumn:
        currentStyle.widthFactor = single;
        break;
    case slantColumn:
        // The editor works in the angle unit, the style in radians: 45 degrees is stored as about
        // 0.785.
        currentStyle.slant = static_cast<float>(value / angleUnitsPerRadian());
        break;
    case charAdvanceColumn:
        currentStyle.charAdvance = single;
        break;
    case lineAdvanceColumn:
        currentStyle.lineAdvance = single;
        break;
    default:
        break;
    }
}

void C_font_document::setCurrentName(const C_string &name)
{
    currentStyle.font = name;
}

void C_font_document::setRowValue(int row, int column, double value)
{
    if (column >= heightColumn && column <= lineAdvanceColumn)
        rowValues[size_t(column - 1)][size_t(row)] = value;
}

void C_font_document::setRowName(int row, const C_string &name)
{
    rowNames[size_t(row)] = name;
}

C_font_delegate::C_font_delegate(C_font_document *window) : QItemDelegate(window), window(window)
{
}

QWidget *C_font_delegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &index) const
{
    const int column = index.column();
    if (column == nameColumn)
        return new QLineEdit(parent);
    if (column < heightColumn || column > lineAdvanceColumn)
        return nullptr;
    auto *spin = new QDoubleSpinBox(parent);
    const C_font_column &range = fontColumns[column];
    // setValue in setEditorData clamps to these limits, so a style value outside them opens as the
    // nearest one: a width factor of 12 opens as 10, and committing it stores 10.
    spin->setMinimum(range.minimum);
    spin->setMaximum(range.maximum);
    spin->setSingleStep(range.step);
    return spin;
}

void C_font_delegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        spin->setValue(text.toDouble());
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
}

void C_font_delegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                   const QModelIndex &index) const
{
    if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
        // Takes up text still being typed before value() is read. The editor began from the cell's
        // two decimals, so committing it stores 1.23 for a value of 1.234 even when nothing was
        // typed.
        spin->interpretText();
        model->setData(index, numberText(spin->value()));
        store(index.row(), index.column(), spin->value());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, line->text());
        storeName(index.row(), toCp1252(line->text()));
    }
}

// This table has a single row, so the row number is dropped.
void F1_ImageDelegate::store(int, int column, double value) const
{
    window->setCurrentValue(column, value);
}

void F1_ImageDelegate::storeName(int, const C_string &name) const
{
    window->setCurrentName(name);
}

void F2_ImageDelegate::store(int row, int column, double value) const
{
    window->setRowValue(row, column, value);
}

void F2_ImageDelegate::storeName(int row, const C_string &name) const
{
    window->setRowName(row, name);
}
