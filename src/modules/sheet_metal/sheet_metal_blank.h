#pragma once

#include "modules/sheet_metal/sheet_metal_pieces.h"
#include "foundation/geometry.h"
#include "foundation/strings.h"

#include <memory>
#include <vector>

class C_database;
class C_display;
class C_geometric;

// A sheet-metal blank: the pieces of a bent part drawn in the drawing, collected by the
// sheet-metal commands, written as the description file "blech.kontur" of the user folder
// "~blech" for the development program "kvd_blech", whose flat blank "blech.dxf" of the same
// folder is read back as the group that the placing commands place.
//
// The sheet-metal mode of the settings chooses the kind: 0 a strip measured on its neutral fibre,
// 1 a strip measured outside, 2 a tray with its cuts, 3 a correction of an area from an origin.
//
// Three lists, each in the order of addition: the chain list (the strip, the cut being drawn,
// the correction's chain), the area list (the tray area or the correction window) and the cut
// list (the tray's finished cuts, an empty entry between two cuts). The blank owns its pieces
// and the contour database of the tray, whose elements the cuts start on.
class C_blech_blank
{
public:
    enum List { chainList = 0, areaList = 1, cutList = 2 };
    using T_entries = std::vector<std::unique_ptr<C_blech_geometric>>;

    // The folder "~blech" is made when it is missing.
    C_blech_blank();
    ~C_blech_blank();
    C_blech_blank(const C_blech_blank &) = delete;
    C_blech_blank &operator=(const C_blech_blank &) = delete;

    // Appends the piece; its start point becomes the chain tail, its end point the chain front,
    // and its source the last source.
    void addPiece(List list, std::unique_ptr<C_blech_geometric> piece);
    // The cut list's mark between two cuts.
    void addSeparator();
    // Chains the piece to the open ends: a piece of the last source, or one that touches neither
    // end, is refused (false, the piece stays with the caller). While the chain has one piece, a
    // piece meeting that piece's start turns it round. From then on the chain grows at its front.
    bool appendConnected(List list, std::unique_ptr<C_blech_geometric> &piece);
    // Empties the list and clears the last source.
    void clearList(List list);
    // The pieces of the chain list join the cut list in the order they were picked; the chain
    // list ends empty.
    void moveChainIntoCuts();
    const T_entries &entries(List list) const { return lists[list]; }

    // The piece takes the direction in which the area runs over the same element.
    void orientLikeArea(C_blech_geometric &piece) const;
    // Draws the sources of the list's pieces that are still in the current drawing or in the
    // contour database without their mark again.
    void redrawList(List list, C_display *display) const;

    // Writes the description file; the strip kinds ask the strip width (message 895), offering
    // the width given last and asking again while the answer is not greater than 0. A cancelled
    // question answers false and writes nothing; a file that cannot be opened or written is
    // reported (message 594) and answers false. The chain points are reset; the lists stay.
    bool writeContour();
    // Reads "blech.dxf" of "~blech" through the DXF import into the group waiting to be placed.
    // A missing or unreadable file is reported with its path and message 249: false.
    bool readResultDxf();

    void setChainPoints(C_point p) { chainFront = chainTail = p; }
    C_point getChainFront() const { return chainFront; }
    void setStartPoint(C_point p) { startPoint = p; }
    C_database *getContourDatabase() const { return contourDatabase.get(); }
    void setContourDatabase(std::unique_ptr<C_database> database);
    bool runsAtEnd() const { return runAtEnd; }
    void setRunAtEnd() { runAtEnd = true; }

private:
    C_point chainFront;
    C_point chainTail;
    C_point startPoint;
    C_string descriptionPath;
    T_entries lists[3];
    std::unique_ptr<C_database> contourDatabase;
    C_geometric *lastSource = nullptr;
    bool runAtEnd = false;
};

// The one blank there is, or null.
C_blech_blank *currentBlank();
// The current blank is released: the marks of its chain and cut lists are taken off the canvas,
// and it is deleted.
void releaseBlank();
// The current blank is deleted without drawing anything, as the canvas may be gone already, and
// the strip width given last is forgotten.
void discardBlank();
// A new blank becomes the current one (an earlier one is released first).
C_blech_blank &newBlank();

// Shows the element in the marking look (dashed) on the canvas. Only the picture changes: the
// element keeps its attributes, so a save meanwhile writes the drawing as it is.
void markElement(C_geometric *element);

// Runs "kvd_blech" with the folder "~blech" as its argument and waits for it. A "blech.dxf" left
// from an earlier run is deleted first, so that only this run's result can be read back. False,
// with a message, when the program cannot be started (1373) or ends with an error (1374 and,
// below it, the reason the program wrote on standard error).
bool runDevelopmentProgram();
// The whole development: the description file, the program run and the read-back of its result;
// the marks of the list are taken off the canvas before the result arrives. True when the
// result waits to be placed.
bool developBlank(C_blech_blank &blank, C_blech_blank::List marked);
