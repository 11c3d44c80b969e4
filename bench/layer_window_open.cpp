// Opening the layer table window on a large drawing, as a user meets it: a fresh process makes
// a drawing of COUNT lines and arcs spread over the layers 1 to 254, then times the window from
// its construction through the rows of the 254 layers (each with its element count) to its
// first picture on the off-screen platform. bench/run_layer_window gives the median.
//
//   layer_window_open [COUNT]

#include "bench_drawing.h"

#include "database/group.h"
#include "ui/layer_document.h"
#include "ui/layer_module.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using C_clock = std::chrono::steady_clock;

// Every element of the drawing, group members included, on one of the layers 1 to 254 in turn.
void spreadOverLayers(C_database &database)
{
    int next = 0;
    C_group_deep_iterator walk(database.getRootGroup());
    while (C_geometric *element = walk.next())
        element->setLayer(next++ % 254 + 1);
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 500000;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    C_temp_root root;
    C_current_drawing drawing;
    fillDrawing(drawing.database, count);
    spreadOverLayers(drawing.database);
    C_layer_module module(nullptr);

    const C_clock::time_point start = C_clock::now();
    C_layer_document window(300, 160, 259, &module);
    for (short layer = 1; layer <= 254; ++layer)
        module.fillLayerRow(layer);
    window.show();
    QCoreApplication::processEvents();
    const double milliseconds =
        std::chrono::duration<double, std::milli>(C_clock::now() - start).count();
    std::printf("open_ms %.3f\n", milliseconds);
    std::printf("elements %d\n", drawing.database.countElements());
    return 0;
}
