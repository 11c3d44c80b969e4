#pragma once

#include "database/geometric.h"
#include "database/type_codes.h"
#include "database/update_list.h"
#include "devices/display.h"

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// A small element for tests: its type code and box are set by the test, it logs the calls the
// database makes on it, and its answers to the relation callbacks are configurable.
//
// Every logged call goes to the element's own `calls` and, prefixed with the label and ':', to
// the process-wide journal(), which shows the order of calls across elements.
class C_test_element : public C_geometric
{
public:
    std::string label;
    int typeCode;
    C_box box;
    bool answerChanged = false;            // what relationChanged answers
    bool editable = true;                  // what isOnEditableLayer answers
    std::function<void()> onRecompute;     // run by updateFromPartnerForward
    std::vector<C_point> crossings;        // what intersectPointList finds
    C_point significant;                   // what significantPoint answers
    C_matrix lastTransform;
    std::vector<std::string> calls;

    explicit C_test_element(const std::string &label = "", int typeCode = 11,
                            const C_box &box = C_box(0, 0, 1, 1))
        : label(label), typeCode(typeCode), box(box)
    {
    }
    C_test_element(const C_test_element &other)
        : C_geometric(other), label(other.label), typeCode(other.typeCode), box(other.box)
    {
    }

    static std::vector<std::string> &journal()
    {
        static std::vector<std::string> entries;
        return entries;
    }

    // The label of an element that may be a test element ("-" for null).
    static std::string labelOf(C_geometric *element)
    {
        if (!element)
            return "-";
        auto *test = dynamic_cast<C_test_element *>(element);
        return test ? test->label : "?";
    }

    int type() override { return typeCode; }
    void getBox(C_box &out) override { out = box; }
    bool isOnEditableLayer() override { return editable; }
    C_geometric *copy() override { return new C_test_element(*this); }

    bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *) override
    {
        record("relationChanged " + std::to_string(code) + ' ' + labelOf(partner));
        return answerChanged;
    }
    bool updateFromPartnerForward(int16_t code, C_geometric *partner, C_relation_data *,
                                  int context) override
    {
        record("recompute " + std::to_string(code) + ' ' + labelOf(partner) + ' ' +
               std::to_string(context));
        if (onRecompute)
            onRecompute();
        return true;
    }
    void relationRemoved(int16_t code, C_geometric *partner, C_relation_data *) override
    {
        record("relationRemoved " + std::to_string(code) + ' ' + labelOf(partner));
    }

    void draw(C_display *display, T_drawmode mode) override
    {
        record("draw " + std::to_string(mode));
        display->setColor(C_pen_record{}, mode);
        display->moveTo(box.min);
        display->lineTo(box.max);
    }
    void drawPen(C_display *display, T_drawmode mode, int pen) override
    {
        record("drawPen " + std::to_string(mode) + ' ' + std::to_string(pen));
        draw(display, mode);
    }
    void transform(C_matrix m) override
    {
        record("transform");
        lastTransform = m;
        box.transform(m);
    }

    void significantPoint(C_point &out) override { out = significant; }
    void intersectPointList(const C_point_list &, C_point_list &hits, C_point_list &,
                            int &hitCount, int &) override
    {
        for (const C_point &p : crossings)
            hits.append(new C_point(p));
        hitCount += static_cast<int>(crossings.size());
    }

private:
    void record(const std::string &call)
    {
        calls.push_back(call);
        journal().push_back(label + ':' + call);
    }
};

// An element store that answers the groups it is given and logs what it is told, as
// (call, element) pairs; the element may already be half destroyed, so only its address is kept.
class C_test_store : public C_element_store
{
public:
    C_group *root = nullptr;
    C_group *hot = nullptr;
    std::vector<std::pair<std::string, const C_geometric *>> log;

    // The store is the current one while it lives.
    C_test_store() { setCurrentStore(this); }
    ~C_test_store()
    {
        if (currentStore() == this)
            setCurrentStore(nullptr);
    }
    C_test_store(const C_test_store &) = delete;
    C_test_store &operator=(const C_test_store &) = delete;

    C_group *getRootGroup() override { return root; }
    C_group *getHotGroup() override { return hot; }
    void removeOneFromTmpList(C_geometric *element) override { log.push_back({"tmp", element}); }
    int pushRecent(C_geometric *element) override
    {
        log.push_back({"pushed", element});
        return 1;
    }
    void forgetRecent(C_geometric *element) override { log.push_back({"recent", element}); }
    void replaceRecent(C_geometric *old, C_geometric *now) override
    {
        log.push_back({"replaced", old});
        log.push_back({"by", now});
    }
    void forgetErased(C_geometric *element) override { log.push_back({"erased", element}); }
    int addReferencedElement(C_geometric *element) override
    {
        log.push_back({"referenced", element});
        return static_cast<int>(log.size());
    }
};

// A straight cutter: it answers the line type code, its line record and its box.
class C_cut_line : public C_geometric
{
public:
    C_cut_line(C_point p1, C_point p2) : line(p1, p2) {}
    int type() override { return typeLine; }
    void *getDataPoi() override { return &line; }
    void getBox(C_box &box) override { box = C_box(line.p1, line.p2); }

    C_line_geometry line;
};
