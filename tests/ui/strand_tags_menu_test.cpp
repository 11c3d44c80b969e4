#include "database/database.h"
#include "support/started_program.h"
#include "support/strand_pieces.h"
#include "surfaces/canvas.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StrandTagsMenuTest : public StartedProgramTest
{
protected:
    // The entry of the menu "system" that starts command 20/code with the launch text, clicked.
    void clickSystemEntry(int code, const char *text)
    {
        openNestedMenu("extra", "datei");
        openFromFurtherMenu("system");
        for (const auto &entry : frame().getMenu()->getEntries(frame().getSecondPanelId()))
            if (entry->getModule() == 20 && entry->getCommand() == code &&
                entry->getText() == text) {
                QTest::mouseClick(entry->getLabelWidget(), Qt::LeftButton);
                handleEvents();
                return;
            }
        ADD_FAILURE() << "no entry 20 " << code << " \"" << text << "\" in the menu system";
    }
    void clickAt(const C_point &p)
    {
        const QPoint pixel = canvas()->worldToPixel(p);
        QTest::mouseMove(canvas(), pixel);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixel);
    }
};

// The user shows the length of a strand piece from the menu "system", then sums the pieces of the
// strand.
TEST_F(StrandTagsMenuTest, TheUserShowsAndSumsStrandLengthsFromTheMenu)
{
    // A single piece, and a strand group of a piece and a bend.
    const C_point origin = canvas()->pixelToWorld(200, 300);
    const C_point end = canvas()->pixelToWorld(500, 300);
    const C_point below = canvas()->pixelToWorld(200, 400) - origin;
    const double width = (end.x - origin.x) / 10;
    C_group *piece = newStraightPiece(origin, end, width);
    piece->setTag(C_string(straightLengthTag), strandLengthText(125));
    C_database *database = currentDatabase();
    database->add(piece);
    C_group *strandPiece = newStraightPiece(origin + below, end + below, width);
    strandPiece->setTag(C_string(straightLengthTag), strandLengthText(125));
    database->add(groupOfMembers({strandPiece, newBend(end + below, 20, 1.0, "     10.00")}));
    database->setGroupsClosed();

    clickSystemEntry(173, "ST.LAENGE");
    clickAt((origin + end) * 0.5);
    clickSystemEntry(234, "");
    clickAt((origin + end) * 0.5 + below);
    EXPECT_EQ(shell->messages,
              (std::vector<std::string>{"Tag ST.LAENGE=\"    125.00\"",
                                        "Gesamtl\xe4nge 135.00 (gerade St\xfc"
                                        "cke: 1, Biegungen: 1)"}));
}

} // namespace
