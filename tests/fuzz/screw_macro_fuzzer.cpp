// The two files of a screw part: the input up to its first line "@@" is the size table (".var"),
// the rest the drawing macro (".doit"). Every size of the table is read and its macro run in
// every view, its table read as a bolt's and as a washer's, with a few lengths; whatever the files hold, every
// element made has finite points.

#include "modules/screws/screw_joint.h"
#include "modules/screws/screw_part.h"
#include "elements/arc.h"
#include "elements/line.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

fuzz::fs::path screwFolder()
{
    return fuzz::runFolder() / "lib" / "screw";
}

bool isFinite(const C_point &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void checkDrawn(const C_screw_part &part)
{
    for (C_geometric *element : part.drawnElements()) {
        if (element->type() == CLINE::typeCode) {
            const C_line_geometry &g = static_cast<CLINE *>(element)->getGeometry();
            if (!isFinite(g.p1) || !isFinite(g.p2))
                fuzz::finding("a line with a point that is not finite");
        } else {
            const C_arc_geometry &g = static_cast<CARC *>(element)->getGeometry();
            if (!isFinite(g.cp) || !std::isfinite(g.rad) || !std::isfinite(g.span))
                fuzz::finding("an arc that is not finite");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::fs::create_directories(screwFolder());
    fuzz::fs::copy_file(fuzz::fs::path(TOLVIX_FUZZ_SOURCE_DIR) / "lib" / "messages_qt",
                        fuzz::runFolder() / "lib" / "messages_qt");
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::C_current_folder_scope folder;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const size_t split = input.find("@@\n");
    const std::string_view var = input.substr(0, split);
    const std::string_view doit = split == std::string_view::npos ? "" : input.substr(split + 3);
    fuzz::writeFile(screwFolder() / "fuzz.var", reinterpret_cast<const uint8_t *>(var.data()),
                    var.size());
    fuzz::writeFile(screwFolder() / "fuzz.doit", reinterpret_cast<const uint8_t *>(doit.data()),
                    doit.size());

    C_screw_part part;
    part.setCatalogueName("fuzz");
    screwJoint().setClampLength(20);
    screwJoint().setBlindHoleDepths(30, 26.9, 8.16);
    for (short mode : {short(0), short(boltRecord)}) {
        part.readSizeList(mode);
        for (int i = 0; i < part.getSizeCount(); ++i) {
            part.setNominalSize(part.getSize(i));
            part.readVar();
            for (const char *view : {"AUFRISS", "GRUNDRISS", "MUTTERRISS", "SEITENRISS", "SACKLOCH"}) {
                screwJoint().setView(view);
                for (double length : {40.0, 150.0, 1e300}) {
                    part.setLength(length);
                    part.readDoit();
                    checkDrawn(part);
                    part.discardAll();
                }
            }
        }
    }
    return 0;
}
