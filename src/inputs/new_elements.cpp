#include "inputs/new_elements.h"

#include "database/database.h"
#include "database/text_gaps.h"
#include "database/type_codes.h"
#include "devices/display.h"
#include "settings/messages.h"

#include <algorithm>

namespace {

constexpr int messagePointsCoincide = 292;
constexpr int messageNotKeepable = 1490;
constexpr int messageConstructionLinesHidden = 1450;

// The element's box lies within the drawing's coordinates; an element of no points (an empty
// group) has the empty box, which holds no coordinate at all.
bool liesWithinDrawingRange(C_geometric &element)
{
    C_box box;
    element.getBox(box);
    return box == C_box('i') || (isWithinDrawingRange(box.min) && isWithinDrawingRange(box.max));
}

// Clears the area, to the reach of the pens, and draws the drawing there again: lines whose
// dashes are laid out anew must not keep their old ones underneath.
void redrawCleared(C_display &display, C_database &drawing, const C_box &area)
{
    const C_box reach = withPenReach(display, area);
    display.eraseRect(reach);
    drawing.redrawRegion(&display, reach);
}

// The drawing's store as the destruction of a trial copy sees it: all it keeps is the drawing's,
// but the selection, which no trial copy is in, is not searched.
class C_store_outside_selection : public C_element_store
{
public:
    explicit C_store_outside_selection(C_element_store &drawing) : drawing(drawing) {}

    C_group *getRootGroup() override { return drawing.getRootGroup(); }
    C_group *getHotGroup() override { return drawing.getHotGroup(); }
    void removeOneFromTmpList(C_geometric *) override {}
    int pushRecent(C_geometric *element) override { return drawing.pushRecent(element); }
    void forgetRecent(C_geometric *element) override { drawing.forgetRecent(element); }
    void replaceRecent(C_geometric *old, C_geometric *now) override
    {
        drawing.replaceRecent(old, now);
    }
    void forgetErased(C_geometric *element) override { drawing.forgetErased(element); }
    int addReferencedElement(C_geometric *element) override
    {
        return drawing.addReferencedElement(element);
    }
    void forgetDestroyed(C_geometric *element) override { drawing.forgetDestroyed(element); }
    bool isDeletingTree() const override { return drawing.isDeletingTree(); }

private:
    C_element_store &drawing;
};

} // namespace

void C_trial_deleter::operator()(C_geometric *trial) const
{
    C_element_store *drawing = currentStore();
    if (!drawing) {
        delete trial;
        return;
    }
    C_store_outside_selection store(*drawing);
    setCurrentStore(&store);
    delete trial;
    setCurrentStore(drawing);
}

bool isKeepable(C_geometric &element)
{
    return !element.isInvalid() && liesWithinDrawingRange(element);
}

T_trial_copy trialCopy(C_geometric &element)
{
    T_trial_copy trial(element.copy());
    if (trial)
        trial->forgetGroup();
    return trial;
}

void eraseFromCanvas(C_geometric *element)
{
    drawOnCanvas(element, 1);
}

void redrawTextArea(const C_box &area)
{
    C_display *display = mainDisplay();
    C_database *drawing = currentDatabase();
    if (!display || !drawing || area.isEmpty())
        return;
    C_box changed = area;
    changed.extend(linesBreakingIn(*drawing, area));
    redrawCleared(*display, *drawing, changed);
}

C_box textGapsOf(const std::vector<C_geometric *> &elements)
{
    C_box gaps('i');
    for (C_geometric *element : elements)
        gaps.extend(textGapOf(*element));
    return gaps;
}

void redrawLinesBrokenIn(const C_box &textArea)
{
    C_display *display = mainDisplay();
    C_database *drawing = currentDatabase();
    if (!display || !drawing || textArea.isEmpty())
        return;
    if (const C_box lines = linesBreakingIn(*drawing, textArea); !lines.isEmpty())
        redrawCleared(*display, *drawing, lines);
}

void redrawChanged(C_geometric &element, const std::function<void()> &change)
{
    const C_box before = textGapOf(element);
    eraseFromCanvas(&element);
    change();
    drawOnCanvas(&element);
    redrawTextArea(before);
    redrawTextArea(textGapOf(element));
}

bool keepsAll(const C_tlist<C_geometric> &elements)
{
    C_tlist_iterator<C_geometric> it(elements);
    while (C_geometric *element = it.next())
        if (!isKeepable(*element)) {
            C_message(messageNotKeepable).show();
            return false;
        }
    return true;
}

bool insertAndDraw(C_geometric *element)
{
    std::vector<std::unique_ptr<C_geometric>> one;
    one.emplace_back(element);
    return insertAndDraw(std::move(one));
}

bool insertAndDraw(std::vector<std::unique_ptr<C_geometric>> elements)
{
    if (!std::all_of(elements.begin(), elements.end(),
                     [](const auto &element) { return isKeepable(*element); })) {
        C_message(messageNotKeepable).show();
        return false;
    }
    bool hidden = false;
    for (std::unique_ptr<C_geometric> &element : elements) {
        hidden = hidden || (element->type() == typeConstructionLine && !element->isVisible());
        C_geometric *added = element.release();
        currentDatabase()->add(added);
        drawOnCanvas(added);
        redrawTextArea(textGapOf(*added));
    }
    // A new construction line that does not show says why.
    if (hidden)
        C_message(messageConstructionLinesHidden).showNote();
    return true;
}

short refuseCoincidentPoints()
{
    C_message(messagePointsCoincide).show();
    return 1;
}
