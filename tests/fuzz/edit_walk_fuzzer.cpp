// The edit walk: the input seeds a script of at least 200 edits of every kind a drafter makes
// (lines, circles, arcs, rectangles, fillets, chamfers, trims, offsets, mirrors, turns, moves,
// stretches, deletes, groups, position numbers, dimensions with fits, typed values, hatches and
// layer changes), with undos and redos among them and now and then a save and reopen; the command
// walk (command_walk.h) runs it, follows the undo history at every step and at the end undoes
// every edit and redoes it again. The edits pick the drawing's elements by their place, so that
// they take fillets, dimensions and groups made by the edits before.
//
// The seed corpus holds a few seeds; the test build replays them, the fuzzer tries others. With
// TOLVIX_WALK_SCRIPT set, the script of each input is written to standard error first.

#include "command_walk.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

namespace {

constexpr int editCount = 240;

// The writer of one script: every number it draws comes from the seed.
class C_script
{
public:
    explicit C_script(uint64_t seed) : random(seed) {}

    std::string take() { return std::move(text); }

    void line(const std::string &step) { text += step + "\n"; }

    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }
    // A coordinate on and around the start drawing.
    int coordinate() { return std::uniform_int_distribution<int>(-20, 160)(random); }
    // Each number is drawn in a statement of its own, so that every compiler draws them in the
    // same order and a seed gives the same script.
    std::string point()
    {
        const int x = coordinate();
        const int y = coordinate();
        return pair(x, y);
    }
    static std::string pair(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    // Near one of the top elements, at its start, end or middle.
    std::string element()
    {
        static const char *const anchors[] = {"s", "e", "m", "c"};
        const int index = below(64);
        const char *const anchor = anchors[below(4)];
        return "@" + std::to_string(index) + " " + anchor;
    }
    std::string offset(const std::string &from, int dx, int dy)
    {
        return from + " " + std::to_string(dx) + " " + std::to_string(dy);
    }

private:
    std::mt19937_64 random;
    std::string text;
};

// A window around a part of the drawing selects what lies in it.
void selectWindow(C_script &script)
{
    const int x = script.coordinate();
    const int y = script.coordinate();
    const int width = 20 + script.below(80);
    const int height = 20 + script.below(80);
    script.line("c 102");
    script.line("l " + C_script::pair(x, y));
    script.line("l " + C_script::pair(x + width, y + height));
}

void addEdit(C_script &script)
{
    switch (script.below(24)) {
    case 0: // line
        script.line("c 2");
        script.line("l " + script.point());
        script.line("l " + script.point());
        script.line("k esc");
        break;
    case 1: // circle by its centre and a point on it
        script.line("c 5");
        script.line("l " + script.point());
        script.line("l " + script.point());
        script.line("k esc");
        break;
    case 2: // arc through three points
        script.line("c 8");
        for (int i = 0; i < 3; ++i)
            script.line("l " + script.point());
        script.line("k esc");
        break;
    case 3: // rectangle
        script.line("c 4");
        script.line("l " + script.point());
        script.line("l " + script.point());
        break;
    case 4: // fillet at a corner
        script.line("a " + std::to_string(1 + script.below(8)));
        script.line("c 22");
        script.line("l " + script.element());
        break;
    case 5: // fillet of two elements
        script.line("a " + std::to_string(1 + script.below(8)));
        script.line("c 55");
        script.line("r " + script.element());
        script.line("r " + script.element());
        break;
    case 6: // chamfer
        script.line("a " + std::to_string(1 + script.below(6)));
        script.line("a 45");
        script.line("c 25");
        script.line("l " + script.element());
        script.line("l " + script.element());
        break;
    case 7: // trim to another element
        script.line("c 37");
        script.line("l " + script.element());
        script.line("l " + script.element());
        break;
    case 8: // offset
        script.line("a " + std::to_string(1 + script.below(10)));
        script.line("c 70");
        script.line("p " + script.offset(script.element(), 2, 2));
        script.line("r " + script.element());
        script.line("k esc");
        break;
    case 9: // mirror of one element about another
        script.line("c 248");
        script.line("l " + script.element());
        script.line("l " + script.element());
        break;
    case 10: // mirror of the selection
        selectWindow(script);
        script.line("c 249");
        script.line("l " + script.element());
        break;
    case 11: { // turn of the selection
        selectWindow(script);
        const int x = script.coordinate();
        const int y = script.coordinate();
        const int rise = 1 + script.below(9);
        script.line("c 14");
        script.line("l " + C_script::pair(x, y));
        script.line("l " + C_script::pair(x + 10, y));
        script.line("l " + C_script::pair(x + 10, y + rise));
        break;
    }
    case 12: // move of the selection
        selectWindow(script);
        script.line("c 15");
        script.line("l " + script.point());
        script.line("l " + script.point());
        script.line("l " + script.point());
        script.line("k esc");
        break;
    case 13: { // stretch in a window
        const int x = script.coordinate();
        const int y = script.coordinate();
        const int width = 10 + script.below(40);
        const int height = 10 + script.below(40);
        const int dx = script.below(21) - 10;
        const int dy = script.below(21) - 10;
        script.line("c 34");
        script.line("l " + C_script::pair(x, y));
        script.line("l " + C_script::pair(x + width, y + height));
        script.line("l 0 0");
        script.line("l " + C_script::pair(dx, dy));
        break;
    }
    case 14: // delete
        script.line("c 45");
        script.line("l " + script.element());
        script.line("k esc");
        break;
    case 15: // contour as a group, or an element into the active group
        script.line(script.below(2) == 0 ? "c 170" : "c 164");
        script.line("r " + script.element());
        script.line("k esc");
        break;
    case 16: // group dissolved
        script.line("c 214");
        script.line("l " + script.element());
        script.line("k esc");
        break;
    case 17: // position number
        script.line("c 289");
        script.line("r " + script.element());
        script.line("l " + script.point());
        script.line("k esc");
        break;
    case 18: // dimension between two points
        script.line("c 41");
        script.line("m " + script.element());
        script.line("m " + script.element());
        script.line("l " + script.point());
        script.line("k esc");
        break;
    case 19: // dimension of an element: a diameter, radius, length or angle
        script.line("c 40");
        script.line("l " + script.element());
        script.line("l " + script.point());
        script.line("l " + script.point());
        script.line("k esc");
        break;
    case 20: { // fit on a dimension
        static const char *const fits[] = {"H7", "g6", "f7", "k6", "js9", "P9"};
        script.line(std::string("f 110 0 ") + fits[script.below(6)]);
        script.line("c 211");
        script.line("l " + script.element());
        script.line("k esc");
        break;
    }
    case 21: // typed value of a dimension
        script.line("a " + std::to_string(5 + script.below(120)));
        script.line("c 110");
        script.line("l " + script.element());
        script.line("l " + script.point());
        script.line("l " + script.point());
        script.line("k esc");
        break;
    case 22: // hatch or filled area of a contour group
        script.line("c 170");
        script.line("r " + script.element());
        script.line(script.below(2) == 0 ? "f 4 5" : "f 4 18");
        script.line("k esc");
        break;
    default: // layer change of the selection
        selectWindow(script);
        script.line("L " + std::to_string(1 + script.below(12)));
        break;
    }
}

std::string scriptOf(uint64_t seed)
{
    C_script script(seed);
    for (int edit = 0; edit < editCount; ++edit) {
        addEdit(script);
        const int after = script.below(20);
        if (after < 3)
            script.line("u");
        else if (after < 4)
            script.line("y");
        else if (after < 5) {
            script.line("u");
            script.line("u");
            script.line("y");
        } else if (after < 6 && script.below(10) == 0)
            script.line("s");
    }
    return script.take();
}

// The seed of an input: its bytes folded together (FNV-1a).
uint64_t seedOf(const uint8_t *data, size_t size)
{
    uint64_t hash = 14695981039346656037ULL;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ULL;
    return hash;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    walk::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string script = scriptOf(seedOf(data, size));
    if (std::getenv("TOLVIX_WALK_SCRIPT"))
        std::fputs(script.c_str(), stderr);
    walk::run(script, {20000, 8, 5000});
    return 0;
}
