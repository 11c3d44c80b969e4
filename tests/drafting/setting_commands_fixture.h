#pragma once

// The fixture of the tests of the commands that set something from a point or a picked element:
// a drawing to add elements and groups to, with the messages those commands show.

#include "annotation/hatch.h"
#include "support/command_run.h"
#include "database/element_lists.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

#include <vector>

using Elements = std::vector<C_geometric *>;


class GeneralCommandsTest : public ExactClickRunTest
{
protected:
    GeneralCommandsTest()
        : ExactClickRunTest({1,   23,  56,  86,  87,  88,  96,  97,   121,  131, 166,
                             211, 257, 371, 377, 452, 453, 454, 455,  456,  457, 489,
                             627, 629, 1158, 1288, 1470, 1490})
    {
    }

    template <class T> T *add(T *element, int layer = 1)
    {
        element->setLayer(layer);
        database->add(element);
        return element;
    }
    // A group of two lines, (0, bottom) to (100, bottom) and 50 above, on the layer.
    C_group *addGroup(int layer = 1, double bottom = 0)
    {
        auto *group = new C_group;
        for (double y : {bottom, bottom + 50}) {
            auto *line = new CLINE(C_point(0, y), C_point(100, y));
            line->setLayer(layer);
            line->link(group);
            group->growBox(line);
        }
        group->setLayer(layer);
        database->add(group);
        return group;
    }
    Elements selection() { return ::elementsOf(database->getTmpList()); }
    static void lockLayer(int layer)
    {
        settings().getLayerTable().setState(layer, C_layer_table::displayOnly);
    }
};
