/*
 * Keeps a line touching its related arcs while arcs, dimensions or a stretch move it. Partner
 * changes arrive in updateFromPartner and window edits in stretchInWindow; both end up in
 * fitToArcs, where the arcs of relation code 24 compute the line anew. The first click point
 * steers each fit, so copies and the binary record carry it along. store and retrieve have to
 * agree on the order of the values.
 */
#include "elements/tangent_line.h"

#include "database/element_factory.h"
#include "database/translator_file.h"
#include "foundation/streams.h"
#include "settings/settings.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <utility>

CTANGENT::CTANGENT(const C_line_geometry &geometry, const C_point &clickFirst,
                   const C_point &clickSecond)
    : CLINE(geometry), click_first(clickFirst), click_second(clickSecond)
{
}

CTANGENT::CTANGENT(const CTANGENT &other)
    : CLINE(other), click_first(other.click_first), click_second(other.click_second)
{
}

CTANGENT::CTANGENT(CTANGENT &source, C_address_map &map)
    : CLINE(source, map), click_first(source.click_first), click_second(source.click_second)
{
}

// Each arc works on a copy of the line as the arcs before it left it, so with two arcs the second
// starts from the tangent of the first. Only the answer 0 puts the copy into the line.
void CTANGENT::fitToArcs()
{
    C_assoc_iterator it(std::as_const(*this).getRelations());
    int16_t code;
    C_geometric *partner;
    C_relation_data *data;
    while (it.next(code, partner, data)) {
        C_line_geometry tangent = geometry;
        if (code == 24 && partner->arcFit(tangent, geometry.p2, click_first) == 0)
            setGeometry(tangent);
    }
}

bool CTANGENT::updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *)
{
    noteChange();
    bool answer = true;
    switch (code) {
    case 24:
        fitToArcs();
        break;
    case -21:
    case -22:
        if (auto *driver = dynamic_cast<C_driving_dimension *>(partner)) {
            // The reference makes the new position land in the line itself: -22 writes p2, -21
            // writes p1. A partner that is no driving dimension moves nothing, yet the code still
            // counts as handled.
            C_point &end = code == -22 ? geometry.p2 : geometry.p1;
            end = followDimension(*driver, end);
            growGroupBox();
            refreshOwningHatch();
        }
        break;
    case -26:
    case -11:
    case -10:
    case -8:
    case -7:
        break;
    default:
        answer = false;
        break;
    }
    // Runs for every code, even one answered with false, so that an end just moved by a dimension
    // does not leave the line off its arcs.
    fitToArcs();
    return answer;
}

bool CTANGENT::updateFromPartnerForward(int16_t code, C_geometric *partner,
                                        C_relation_data *data, int)
{
    noteChange();
    return updateFromPartner(code, partner, data);
}

bool CTANGENT::relationChanged(int16_t code, C_geometric *, C_relation_data *)
{
    noteChange();
    return code == 24 || code == -26 || code == -22 || code == -21;
}

// The 3D-curve export of mode 5 leaves tangent lines out; every other non-binary mode writes
// them as lines. The binary record is written even for a line of no length.
void CTANGENT::store(C_outstream &out)
{
    const T_output_mode mode = settings().getOutputMode();
    if (mode == T_output_mode::curves)
        return;
    if (mode == T_output_mode::padded || isTranslatorOutputMode(mode)) {
        CLINE::store(out);
        return;
    }
    storeBinaryRecord(out, recordType);
    for (const C_point &p : {click_first, click_second}) {
        out.writeDouble(p.x);
        out.writeDouble(p.y);
    }
}

// A record cut short is damage: the line keeps its old points.
bool CTANGENT::retrieve(C_instream &in, C_address_map &map)
{
    if (!retrieveHeader(in, map))
        return false;
    // The eight numbers go into locals first and reach the members only after the last one was
    // read.
    C_line_geometry read;
    C_point first, second;
    for (double *value : {&read.p1.x, &read.p1.y, &read.p2.x, &read.p2.y, &first.x, &first.y,
                          &second.x, &second.y})
        if (!in.readDouble(*value))
            return false;
    click_first = first;
    click_second = second;
    geometry = read;
    return true;
}

bool CTANGENT::isInvalid()
{
    return CLINE::isInvalid() && !(geometry.p1 == geometry.p2);
}

void CTANGENT::print()
{
    std::printf("\nI am a CTANGENT (ADDR=%" PRIXPTR ")\n", reinterpret_cast<uintptr_t>(this));
    // printf and cout may buffer separately; flushing here keeps the address line ahead of the
    // points.
    std::fflush(stdout);
    std::cout << "p1 = (" << geometry.p1.x << "," << geometry.p1.y << ")\n"
              << "p2 = (" << geometry.p2.x << "," << geometry.p2.y << ")\n"
              << "click_first = (" << click_first.x << "," << click_first.y << "), "
              << "click_second = (" << click_second.x << "," << click_second.y << ")\n";
    std::cout.flush();
}

C_geometric *CTANGENT::copy()
{
    return new CTANGENT(*this);
}

C_geometric *CTANGENT::copyWithMap(C_address_map &map)
{
    return new CTANGENT(*this, map);
}

void CTANGENT::stretchInWindow(C_box window, C_point shift)
{
    noteChange();
    CLINE::stretchInWindow(window, shift);
    if (window.containsPoint(click_first))
        click_first += shift;
    // The click has to move before this fit, which hands it to the arcs; the group box grows last
    // because the fit can move the ends again.
    fitToArcs();
    growGroupBox();
}

void CTANGENT::movePoint(const C_point_list &polygon, C_point shift)
{
    noteChange();
    // With both ends inside, the line shifts whole and keeps its length and direction; with one
    // inside, it pivots or stretches about the other.
    const bool in1 = geometry.p1.isInsidePolygon(polygon);
    const bool in2 = geometry.p2.isInsidePolygon(polygon);
    if (in1)
        geometry.p1 += shift;
    if (in2)
        geometry.p2 += shift;
    if (in1 || in2)
        growGroupBox();
}

void registerTangentLineElement()
{
    registerElementType(CTANGENT::recordType, makeElement<CTANGENT>);
}
