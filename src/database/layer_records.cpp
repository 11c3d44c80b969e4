#include "database/layer_records.h"

#include "database/database.h"
#include "database/drawing_header.h"
#include "database/translator_file.h"
#include "foundation/streams.h"
#include "settings/layer_table.h"
#include "settings/settings.h"

namespace {

constexpr int recordMarker = static_cast<int>(0xCCCCCCCC);
constexpr uint8_t layerRecord = 5;
constexpr uint8_t layerEndRecord = 6;
constexpr int firstVersionWithStates = 902;

void writeRecordHead(C_outstream &out, uint8_t type)
{
    out.writeInt32(recordMarker);
    out.write(&type, 1, 0);
}

// The state of a layer of a drawing that already has elements, merged with the state the file
// gives it: a shown layer stays shown, an editable one in the file becomes editable, and the
// defined bit is added.
uint8_t mergedState(uint8_t current, uint8_t fromFile)
{
    constexpr uint8_t shown = C_layer_table::displayOnly | C_layer_table::editable;
    if ((fromFile & C_layer_table::displayOnly) && !(current & shown))
        current |= C_layer_table::displayOnly;
    else if ((fromFile & C_layer_table::editable) && !(current & C_layer_table::editable))
        current = static_cast<uint8_t>((current & ~C_layer_table::displayOnly) |
                                       C_layer_table::editable);
    if (fromFile & C_layer_table::defined)
        current |= C_layer_table::defined;
    return current;
}

} // namespace

void storeLayers(C_layer_table &table, C_outstream &out)
{
    if (isTranslatorOutputMode(settings().getOutputMode())) {
        if (C_database *database = currentDatabase())
            database->getRootGroup()->markLayerUsed();
        writeTranslatorLayers(out, table);
        return;
    }
    for (int layer = 0; layer < C_layer_table::drawingLayerCount; ++layer) {
        if (!table.isDefined(layer))
            continue;
        writeRecordHead(out, layerRecord);
        const uint8_t number = static_cast<uint8_t>(layer);
        out.write(&number, 1, 0);
        const uint8_t state = table.getState(layer);
        out.write(&state, 1, 0);
        out.writeString(table.getName(layer));
    }
    writeRecordHead(out, layerEndRecord);
}

// The file version and whether the drawing is empty are those of the current drawing, whose
// header has just been read.
int retrieveLayers(C_layer_table &table, C_instream &in)
{
    C_database *database = currentDatabase();
    const int version = database ? versionOf(database->getHeader().getVersion()) : 0;
    const bool emptyDrawing = !database || database->countElements() < 2;
    for (;;) {
        int marker = 0;
        uint8_t type = 0;
        if (!in.readInt32(marker) || !in.read(&type, 1, 0) || marker != recordMarker)
            return 0;
        if (type == layerEndRecord)
            return 1;
        uint8_t layer = 0;
        uint8_t state = 0;
        C_string name;
        if (type != layerRecord || !in.read(&layer, 1, 0) || !in.read(&state, 1, 0) ||
            in.readString(name) != 2)
            return 0;
        if (version >= firstVersionWithStates)
            table.setState(layer, emptyDrawing ? state : mergedState(table.getState(layer), state));
        table.setName(layer, name.c_str());
    }
}
