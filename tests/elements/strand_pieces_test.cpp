/*
 * Tests strand pieces, groups that carry their length as a tag: how the length is formatted, how a
 * piece and the ends of a straight one are found, and how a list is summed. The fixture writes the
 * message text the sum is shown in and holds a scripted shell that records what was shown. The
 * case tables hold raw pointers, and the loop over a table frees its elements again.
 */
#include "elements/strand_pieces.h"

#include "database/plane.h"
#include "support/scripted_shell.h"
#include "support/strand_pieces.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class StrandPiecesTest : public TempInstallation
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        // A stray conversion in the catalogue text must not be taken as one.
        writeLib("messages_qt", "918\t%s mm in %s geraden, %s Biegungen %d%n\n");
    }

    // The ends found with the reference as "x y - x y", or "none".
    static std::string endsOf(C_geometric *piece, C_point reference)
    {
        // int() cuts the fraction off, so the cases use ends with whole coordinates; an end
        // computed as 99.9999 would read 99.
        C_point nearEnd(-1, -1), farEnd(-1, -1);
        if (!getStraightPieceEnds(nearEnd, farEnd, reference, piece))
            return "none";
        return std::to_string(int(nearEnd.x)) + " " + std::to_string(int(nearEnd.y)) + " - " +
               std::to_string(int(farEnd.x)) + " " + std::to_string(int(farEnd.y));
    }

    // A straight piece from (0, 0) to (100, 0) with further members.
    static C_group *pieceWith(std::initializer_list<C_geometric *> members)
    {
        C_group *piece = newStraightPiece({0, 0}, {100, 0}, 10);
        for (C_geometric *member : members)
            member->link(piece);
        return piece;
    }

    static C_geometric *filledArea()
    {
        C_element_list border;
        border.append(new CLINE({0, 0}, {100, 0}));
        auto *area = new C_plane(border);
        border.clear();
        return area;
    }

    // A line carrying a straight piece's length tag; not being a group, it is no strand piece.
    static C_geometric *taggedLine()
    {
        auto *line = new CLINE({0, 0}, {9, 0});
        line->setTag(C_string(straightLengthTag), C_string("9"));
        return line;
    }

    C_scripted_shell shell;
};

TEST_F(StrandPiecesTest, LengthTextIsRightAlignedInTenWithTwoDecimals)
{
    // 125.00 has six characters and gets four blanks, and 23.5619 is rounded to 23.56 behind five.
    // Ten is a least width: 12345678.90 has eleven characters and is shown uncut.
    EXPECT_STREQ(strandLengthText(125).c_str(), "    125.00");
    EXPECT_STREQ(strandLengthText(23.5619).c_str(), "     23.56");
    EXPECT_STREQ(strandLengthText(12345678.9).c_str(), "12345678.90");
}

TEST_F(StrandPiecesTest, StrandPieceIsTheTaggedGroupItselfOrTheMembersGroup)
{
    std::unique_ptr<C_group> outer(groupOfMembers({newStraightPiece({0, 0}, {100, 0}, 10)}));
    auto *piece = static_cast<C_group *>(outer->getFirst());
    C_geometric *member = piece->getFirst();
    EXPECT_EQ(findStrandPiece(piece, straightLengthTag), piece);
    EXPECT_EQ(findStrandPiece(member, straightLengthTag), piece);
    EXPECT_EQ(findStrandPiece(member, bendLengthTag), nullptr);
    EXPECT_EQ(findStrandPiece(member, nullptr), nullptr);
    EXPECT_EQ(findStrandPiece(nullptr, straightLengthTag), nullptr);

    // A group without the tag is no piece, whatever its parent carries.
    outer->setTag(C_string(straightLengthTag), C_string("5"));
    // Now outer carries the tag and piece no longer does, so a search that climbed past the
    // member's own group would return outer.
    piece->setTag(C_string(straightLengthTag), C_string(""));
    EXPECT_EQ(findStrandPiece(piece, straightLengthTag), nullptr);
    EXPECT_EQ(findStrandPiece(member, straightLengthTag), nullptr);
}

TEST_F(StrandPiecesTest, EndsOfAStraightPieceAreWhereItsCapsMeet)
{
    struct Case
    {
        const char *name;
        C_group *piece;
        C_point reference;
        std::string ends;
    };
    // The near end is the one closer to the reference: (90, 50) lies about 51 from (100, 0) and
    // 103 from (0, 0), so the order turns round. One member that is neither line nor arc is
    // tolerated, a second makes the search fail.
    const Case cases[] = {
        {"reference by the start", pieceWith({}), {-5, 1}, "0 0 - 100 0"},
        {"reference by the end", pieceWith({}), {90, 50}, "100 0 - 0 0"},
        {"equally far: the end found first is the far one", pieceWith({}), {50, 7}, "100 0 - 0 0"},
        {"oblique", newStraightPiece({10, 20}, {40, 60}, 4), {0, 0}, "10 20 - 40 60"},
        {"centre line ending at the caps", pieceWith({new CLINE({0, 0}, {100, 0})}), {0, 0},
         "0 0 - 100 0"},
        {"one filled area", pieceWith({filledArea()}), {0, 0}, "0 0 - 100 0"},
        {"two members neither line nor arc", pieceWith({filledArea(), new C_group}), {0, 0},
         "none"},
        {"a bend", newBend({0, 0}, 20, 1.5, "1"), {0, 0}, "none"},
        {"no end caps",
         groupOfMembers({new CLINE({0, 5}, {100, 5}), new CLINE({100, -5}, {0, -5})}), {0, 0},
         "none"},
        {"caps of lines of no length",
         groupOfMembers({new CLINE({0, 0}, {0, 0}), new CLINE({0, 0}, {0, 0})}), {0, 0}, "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes over the table's raw pointer, so the piece is freed at the end of its round even
        // when the check fails.
        const std::unique_ptr<C_group> piece(c.piece);
        EXPECT_EQ(endsOf(piece.get(), c.reference), c.ends);
    }
    EXPECT_EQ(endsOf(nullptr, {0, 0}), "none");
}

TEST_F(StrandPiecesTest, SumCountsStraightPiecesAndBendsOfTheListOnly)
{
    struct Case
    {
        const char *name;
        std::vector<C_geometric *> elements;
        int result;
        Texts shown;
    };
    // Lengths come from the tags, not the geometry: the two bends of radius 15 and angle 1 add 10
    // and 5.5. The first case gives 100 + 25.5 + 23.56 = 149.06, with leading blanks in the bend's
    // tag. An unreadable length adds 0, but its bend is still counted. With no piece in the list
    // the result is 1 and nothing is shown.
    Case cases[] = {
        {"straight pieces and a bend",
         {newStraightPiece({0, 0}, {100, 0}, 10), newStraightPiece({0, 0}, {0, 25.5}, 10),
          newBend({0, 0}, 15, 1.5707963, "     23.56")},
         0,
         {"149.06 mm in 2 geraden, 1 Biegungen %d%n"}},
        {"bends only", {newBend({0, 0}, 15, 1, "10"), newBend({0, 0}, 15, 1, "5.5")}, 0,
         {"15.50 mm in 0 geraden, 2 Biegungen %d%n"}},
        {"an unreadable length adds nothing",
         {newBend({0, 0}, 15, 1, "abc"), newStraightPiece({0, 0}, {10, 0}, 2)}, 0,
         {"10.00 mm in 1 geraden, 1 Biegungen %d%n"}},
        {"no strand piece: an untagged group, a tagged line",
         {groupOfMembers({new CLINE({0, 0}, {1, 0})}), taggedLine()}, 1, {}},
        // Members of the listed groups are not looked at.
        {"a piece inside a listed group",
         {groupOfMembers({newStraightPiece({0, 0}, {10, 0}, 2)})}, 1, {}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The shell serves all cases of the test, so messages left from the case before would be
        // compared again.
        shell.messages.clear();
        C_element_list list;
        for (C_geometric *element : c.elements)
            list.append(element);
        EXPECT_EQ(sumStrandLengths(list), c.result);
        EXPECT_EQ(shell.messages, c.shown);
        // The list does not own its elements: it is emptied first, so that it holds no pointers to
        // the elements deleted next.
        list.clear();
        for (C_geometric *element : c.elements)
            delete element;
    }
}

} // namespace
