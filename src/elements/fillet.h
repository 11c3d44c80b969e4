#pragma once

#include "database/type_codes.h"
#include "elements/arc.h"

#include <cstdint>
#include <vector>

class C_address_map;
class C_instream;
class C_outstream;

// The rounding arc between two partner elements, lines or arcs. It keeps its partners and two
// pick points and computes its own centre, radius, start and span from them; it trims the
// partners to its tangent points and computes itself again when a partner changes (relation
// code 25, seen from the partners as -25). A line partner keeps its untrimmed self as its
// attached element, the reference copy, from which the fillet finds the corner again.
//
// The fillet owns neither partner nor reference copy. A fillet whose partners are gone keeps its
// arc; detachPartners turns it into a plain arc.
class CFILLET : public CARC
{
public:
    static constexpr int typeCode = typeFillet;
    // Flag byte of the arc record: the partners are left as they are.
    static constexpr uint8_t noTrimBit = 0x10;

    // An empty arc, no partners: the reader's element.
    CFILLET();
    // The arc record stays empty until solve.
    CFILLET(C_geometric *first, C_geometric *second, const C_point &firstPick,
            const C_point &secondPick);
    // The arc and the pick points. A plain copy is related to no partner, so it names none.
    CFILLET(const CFILLET &other);
    // The copy with an address map: the partners become the copies of the source's partners
    // once clearOrigin or remapReferences runs, null where the copy took none.
    CFILLET(CFILLET &source, C_address_map &map);

    C_geometric *getFirstElement() const { return first; }
    C_geometric *getSecondElement() const { return second; }
    // Names the partners again, as the undo does when it puts the fillet back.
    void setPartners(C_geometric *firstPartner, C_geometric *secondPartner);
    const C_point &getFirstPick() const { return firstPick; }
    const C_point &getSecondPick() const { return secondPick; }

    // Computes the arc for the radius (internal units) and trims the partners; 1 on success, 0
    // (nothing changed) without both partners, for partners that are not a line or an arc, and
    // when no fillet of that radius fits, which includes a construction that overflows into
    // numbers that are not finite.
    int solve(double radius);
    void setNoTrim() { setArcFlags(getArcFlags() | noTrimBit); }

    // Element interface.
    int type() override { return typeCode; }
    // Both partners present, each line partner with its reference copy.
    bool hasReferenceCopies() override;
    // Lets go of the partners and answers the plain arc that takes the fillet's place, with the
    // fillet's relations to other elements. The caller puts the arc where the fillet was.
    C_geometric *detachPartners() override;

    bool relationChanged(int16_t code, C_geometric *partner, C_relation_data *data) override;
    bool updateFromPartner(int16_t code, C_geometric *partner, C_relation_data *data) override;
    // Code 25 solves again with the present radius, drawing on the main canvas for context 0
    // and on none for 1; -21 follows a variable dimension.
    bool updateFromPartnerForward(int16_t code, C_geometric *partner, C_relation_data *data,
                                  int context) override;
    // A partner that lets go of the fillet is no longer its partner; when the fillet itself drops
    // every relation it names no partner any more.
    void relationRemoved(int16_t code, C_geometric *partner, C_relation_data *data) override;
    void dropRelations(C_geometric *who) override;
    void clearOrigin(C_address_map &map) override;
    void remapReferences(C_address_map &map) override;

    // The translator file shows the fillet as the arc it is.
    void store(C_outstream &out) override;
    bool retrieve(C_instream &in, C_address_map &map) override;
    void draw(C_display *display, T_drawmode mode) override;
    void print() override;
    // The arc's transforms; the pick points go along.
    void transform(C_matrix m) override;
    void transform2(C_matrix m, double scale) override;
    C_geometric *copy() override;
    C_geometric *copyWithMap(C_address_map &map) override;
    // Pick points inside move; without both partners the whole arc moves when its start, end
    // or centre lies inside.
    void stretchInWindow(C_box window, C_point displacement) override;
    void movePoint(const C_point_list &polygon, C_point displacement) override;

protected:
    void storeBinaryRecord(C_outstream &out) override;

private:
    int solveLineLine(C_geometric *a, C_geometric *b, double radius);
    int solveLineArc(C_geometric *line, C_geometric *arc, double radius);
    int solveArcArc(C_geometric *a, C_geometric *b, double radius);
    void resolvePartners(C_address_map &map);
    bool hasBothPartners() const { return first && second; }
    bool isRelatedPartner(C_geometric *partner) const;
    // Whether the partner is a partner of a fillet other than this one.
    bool roundsIntoAnotherFillet(C_geometric *partner) const;
    void moveWhole(bool inside, C_point displacement);

    C_point firstPick;
    C_point secondPick;
    C_geometric *first = nullptr;
    C_geometric *second = nullptr;
    // The partners' keys in the map (file ids, or the source's partners of a copy) until they
    // are resolved.
    uintptr_t firstKey = 0;
    uintptr_t secondKey = 0;
};

// The crossings of two elements' carrier lines and circles: those on both elements first.
std::vector<C_point> crossings(C_geometric *a, C_geometric *b);

// Enters the fillet into the element factory; files older than the reference records read it as
// a plain arc.
void registerFilletElement();
