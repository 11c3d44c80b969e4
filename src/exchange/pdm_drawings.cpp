#include "exchange/pdm_drawings.h"

#include "annotation/field_text.h"
#include "controller/function_table.h"
#include "controller/neighbour_links.h"
#include "database/database.h"
#include "database/drawing_file.h"
#include "database/drawing_header.h"
#include "database/group.h"
#include "database/layer_records.h"
#include "devices/display.h"
#include "exchange/app_info.h"
#include "exchange/clipboard_drawings.h"
#include "exchange/file_commands.h"
#include "exchange/loading.h"
#include "foundation/streams.h"
#include "platform/folders.h"
#include "settings/file_folders.h"
#include "settings/layer_table.h"
#include "settings/messages.h"
#include "settings/settings.h"

#include <memory>
#include <string>

namespace {

constexpr int questionInsertIntoDrawing = 243;
constexpr int promptDrawingName = 216;
constexpr int messageTemplateMissing = 1280;
constexpr int resultNotLoaded = 2249;
constexpr int sheetFormatFunction = 6;
constexpr int sheetFormatShowOnly = 10000;
constexpr short commandPlaceOnWriteLayer = 61;
constexpr short commandPlaceKeepingLayers = 106;
constexpr const char *documentTemplate = "$lib/cdb.appinfo";

// A drawing that was empty takes the file's origin, scale, sheet and title, as opening it would.
void takeFileSettings(const C_drawing_header &header, const C_string &titleName,
                      C_function_table *controller)
{
    applyHeaderToSettings(header);
    if (controller)
        controller->call(sheetFormatFunction, sheetFormatShowOnly, "0");
    showTitle(titleName, nullptr);
}

// The drawing takes the file's names unless it had a name and elements of its own; then the file
// is part of that drawing and the drawing path goes back to the drawing's name.
void takePdmNames(bool drawingWasEmpty, const C_drawing_header &header)
{
    C_file_folders &folders = fileFolders();
    if (drawingWasEmpty || folders.quickSaveName.length() == 0) {
        folders.quickSaveName = folders.drawingPath;
        folders.quickSaveHeaderName = header.getName();
    } else {
        folders.drawingPath = folders.quickSaveName;
    }
}

void selectAndDraw(C_database &database, C_group *group)
{
    database.addToTmpList(group);
    if (C_display *display = mainDisplay()) {
        group->draw(display, 0);
        display->repaint();
    }
}

} // namespace

int C_pdm_drawings::askOpenPdmDrawing()
{
    const int asked = askPdmDrawing(104);
    return asked == C_filecommands::goOn ? openPdmDrawing() : asked;
}

int C_pdm_drawings::askLoadPdmDrawing()
{
    const int asked = askPdmDrawing(100);
    return asked == C_filecommands::goOn ? loadPdmDrawing() : asked;
}

int C_pdm_drawings::askInsertPdmDrawing(bool keepLayers)
{
    const int asked = askPdmDrawing(111);
    return asked == C_filecommands::goOn ? insertPdmDrawing(keepLayers) : asked;
}

// The question comes for a filled drawing also when the file is only inserted for placing.
int C_pdm_drawings::askPdmDrawing(int dialog)
{
    C_database *database = currentDatabase();
    if (database && database->countElements() > 1 &&
        !C_message(questionInsertIntoDrawing).askYesNo())
        return 0;
    return files.askFileName(dialog, 0, promptDrawingName, fileFolders().drawingPath);
}

int C_pdm_drawings::openPdmDrawing()
{
    if (const int result = loadPdmGroup(convertRevisionTexts))
        return result;
    const C_pdm_document document = pdmDocumentOf(fileFolders().drawingPath.c_str());
    writeAppInfoFile(fileFolders().quickSaveName.c_str(), documentTemplate, messageTemplateMissing,
                     [&document](std::string &line) {
                         appInfoDocumentLine(line, document);
                         return true;
                     });
    return 0;
}

int C_pdm_drawings::loadPdmDrawing()
{
    return loadPdmGroup(convertFieldTexts);
}

// The file is read whole first, so that a damaged one leaves the drawing, its settings and its
// layer names as they were.
int C_pdm_drawings::loadPdmGroup(int (*convertTexts)(C_database &))
{
    C_database *database = currentDatabase();
    C_string file;
    if (!database || !locateDrawing(file))
        return messageCannotRead;
    int version = 0;
    if (const int result = trialRead(file, version))
        return result;
    // A file of the old format holds no layer records to go with a group.
    if (isOldFormat(version))
        return messageCannotRead;
    const bool drawingWasEmpty = database->countElements() <= 1;
    int status = 0;
    C_instream in(file.c_str(), status);
    C_drawing_header fileHeader;
    C_drawing_header &header = drawingWasEmpty ? database->getHeader() : fileHeader;
    if (status != 0 || header.retrieve(in, 1) != version)
        return messageCannotRead;
    if (drawingWasEmpty)
        takeFileSettings(header, file, files.getContext());
    C_layer_table &layers = settings().getLayerTable();
    if (layers.isReplaceMode())
        layers.clearNames();
    if (!retrieveLayers(layers, in))
        return messageLayersDamaged;
    // Dimensions read into the group stay in it.
    const int dimensionsToRoot = settings().getDimensionsToRoot();
    settings().setDimensionsToRoot(0);
    auto group = std::make_unique<C_group>();
    const bool read = group->readDrawingStream(in, version, C_point(0, 0)) != nullptr;
    settings().setDimensionsToRoot(dimensionsToRoot);
    if (!read)
        return messageCannotRead;
    C_group *inserted = group.release();
    database->add(inserted);
    convertTexts(*database);
    selectAndDraw(*database, inserted);
    takePdmNames(drawingWasEmpty, header);
    return 0;
}

int C_pdm_drawings::insertPdmDrawing(bool keepLayers)
{
    C_string file;
    if (!locateDrawing(file) || !pathExists(file))
        return messageCannotRead;
    pasteGroup.dropQuietly();
    C_group *loaded = pasteGroup.loadKeepingNames(file);
    if (!loaded)
        return resultNotLoaded;
    if (!keepLayers)
        loaded->setLayer(settings().getWritingLayer());
    return files.startCommand(keepLayers ? commandPlaceKeepingLayers : commandPlaceOnWriteLayer);
}
