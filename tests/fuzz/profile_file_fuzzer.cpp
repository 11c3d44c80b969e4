// A profile file of the strand library, loaded as the straight and as the bend profile, read at
// two kinds and two sizes and built into every kind of strand piece: whatever the file holds, a
// valid profile has a usable width and radius, and every piece built is finite and draws with
// bounded work.

#include "modules/strands/profile.h"
#include "database/database.h"
#include "database/group.h"
#include "fuzz_support.h"
#include "settings/settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

void checkPiece(C_group *built)
{
    const std::unique_ptr<C_group> piece(built);
    if (!piece)
        return;
    if (!hasFiniteBox(*piece))
        fuzz::finding("a strand piece with geometry beyond the numbers");
    fuzz::C_counting_display sheet = fuzz::sheetDisplay();
    piece->draw(&sheet, 0);
}

void buildEveryPiece(C_profile &strands)
{
    const C_profile_record &straight = strands.getStraightRecord();
    if (strands.checkStraight(0) == 0 && !(straight.width > 0 && std::isfinite(straight.width)))
        fuzz::finding("a valid straight profile without a usable width");
    const C_profile_record &bend = strands.getBendRecord();
    if (strands.checkProfile(0) == 0 &&
        !(bend.radius > bend.width / 2 && std::isfinite(bend.radius)))
        fuzz::finding("a valid bend profile without a usable radius");
    double angle = 0;
    C_point p(0, 0), t(150, 80), end;
    checkPiece(strands.buildStraight({0, 0}, {100, 0}, 0));
    checkPiece(strands.buildBend(p, {100, 0}, t, 0, angle));
    t = {150, 80};
    checkPiece(strands.buildTangentBend({0, 0}, {100, 0}, t, 0, angle));
    p = {0, 0};
    t = {40, 90};
    checkPiece(strands.buildChain(p, {100, 0}, t, 1002));
    t = {150, -80};
    checkPiece(strands.buildArcBend({0, 0}, {100, 0}, t, 1002));
    if (strands.checkProfile(0) == 0)
        checkPiece(strands.buildBendSegment({0, 0}, 0, 2, end, 0));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(false);
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    const fuzz::fs::path input = fuzz::runFolder() / "profile";
    fuzz::writeFile(input, data, size);

    resetSettings();
    auto database = std::make_unique<C_database>();
    setCurrentDatabase(database.get());
    C_profile &strands = profile();
    strands.reset();
    const std::string both = input.string() + "|" + input.string();
    if (strands.execute(250, both.c_str()) != 0)
        fuzz::finding("a written profile file does not load");
    for (const char *kind : {"50", "60"})
        for (const char *requested : {"100", "-3"}) {
            strands.execute(150, kind);
            strands.execute(10, requested);
            buildEveryPiece(strands);
        }
    strands.reset();
    setCurrentDatabase(nullptr);
    database.reset();
    resetSettings();
    return 0;
}
