#pragma once

#include "foundation/geometry.h"
#include "foundation/strings.h"

#include <array>

// What the next screw joint is made of and how it is shown: the catalogue names of the parts
// under the bolt head (washers) and on the far side (washers, nuts), the bolt, the view, a blind
// hole in place of a through hole, and centre lines. The menus set it (system function 55); the
// screw commands read it. One object for the run.
//
// The views: "AUFRISS" (side view), "SEITENRISS" (side view, the bolt hidden inside the clamped
// parts), "SACKLOCH" (side view of a bolt in a blind hole), "GRUNDRISS" (top view from the head)
// and "MUTTERRISS" (top view from the nut).
inline constexpr int screwNameSlots = 20;
inline constexpr int screwNamesUsed = 19;
inline constexpr int screwParameterCount = 7;

class C_screw_joint
{
public:
    C_screw_joint();

    // Appends a name to its side; -1 and nothing changed when 19 are in use already.
    int addUpper(const C_string &name);
    int addLower(const C_string &name);
    // Removes every name of the side that begins with the text; the others keep their order.
    void removeUpper(const char *text);
    void removeLower(const char *text);
    void setBoltName(const C_string &name) { boltName = name; }
    // One of the four other views by its exact keyword; any other text is "AUFRISS".
    void setView(const char *text);
    C_string getView() const { return view; }
    // True when the current view begins with the keyword.
    bool isView(const char *keyword) const;
    bool isTopView() const { return isView("GRUNDRISS") || isView("MUTTERRISS"); }
    void setViewVariant(short variant) { blindHole = variant; }
    short getViewVariant() const { return blindHole; }
    void setCentreLineFlag(short flag) { centreLines = flag; }
    short getCentreLineFlag() const { return centreLines; }

    // Both stack boxes zero and both name counts 0; the names, the bolt, the view and the flags
    // stay.
    void reset();
    void clearBoxes();
    // The stack box becomes the box when it is the zero box, else their union.
    void uniteUpperBox(const C_box &box);
    void uniteLowerBox(const C_box &box);
    void getBoxes(C_box &upper, C_box &lower) const;
    void getCounts(short &upper, short &lower) const;
    // The name at the index; non-zero for an index outside 0 .. 19.
    int getUpperName(int index, C_string &out) const;
    int getLowerName(int index, C_string &out) const;
    // The bolt's name; non-zero when the joint has no bolt.
    int getBoltName(C_string &out) const;

    // The numbers the macros and the length choice read: hole diameter (0), core-hole depth
    // (1), thread depth (2), clamp length (3), thread diameter of a blind hole (4), minimum
    // thread overhang (5), length margin (6).
    const double *getParameters() const { return parameters.data(); }
    void setHoleDiameter(double d) { parameters[0] = d; }
    void setClampLength(double l) { parameters[3] = l; }
    void setBlindHoleDepths(double hole, double thread, double threadDiameter);
    void setLengthMargins(double overhang, double margin);

private:
    std::array<C_string, screwNameSlots> upperNames;
    std::array<C_string, screwNameSlots> lowerNames;
    C_string boltName;
    C_string view;
    short upperCount = 0;
    short lowerCount = 0;
    C_box upperBox{'0'};
    C_box lowerBox{'0'};
    short blindHole = 0;
    short centreLines = 0;
    std::array<double, screwParameterCount> parameters{};
};

// The joint of the run.
C_screw_joint &screwJoint();

// The answers the screw questions offer the next time: nominal size, hole diameter, requested
// length. The rotation of the last joint is kept with them.
struct C_screw_answers
{
    double nominalSize = 12.0;
    double holeDiameter = 12.5;
    double requestedLength = 0.0;
    double rotation = 0.0;
};
C_screw_answers &screwAnswers();

// The scale n of 1:n that turns the library's millimetres into drawing units; 1 for a scale
// that is none.
double screwDrawingScale();

// Puts the joint and the remembered answers back as at the start (for tests).
void resetScrewLibrary();
