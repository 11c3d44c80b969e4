#include "settings/settings.h"

#include "platform/folders.h"
#include "settings/messages.h"
#include "settings/palette.h"
#include "settings/paths.h"
#include "settings/sheet_formats.h"
#include "settings/view_hooks.h"

#include <memory>

namespace {

std::unique_ptr<C_defaults> instance;
constexpr int messageUnavailable = 49;
T_defaults_functions defaultsFunctions = nullptr;
constexpr uint8_t outlinePen = 3;

} // namespace

void installDefaultsFunctions(T_defaults_functions run)
{
    defaultsFunctions = run;
}

int C_defaults::execute(int code, const char *text)
{
    if (defaultsFunctions)
        return defaultsFunctions(*this, code, text);
    C_message(messageUnavailable).show();
    return 0;
}

C_defaults::C_defaults()
{
    // The styles start from their records' own values; these differ.
    textStyle.font = "DIN1";
    dimStyle.mhld = 1.0;
    dimTextStyle.lineCount = 1;
    dimTextStyle.font = "mass";
    // New elements take the wide pen of the ISO 128 line group whose narrow line is pen 1, in
    // which dimensions, hatches and centre lines plot: 0.35 mm against 0.18 mm.
    currentAttributes.pen = outlinePen;

    setUpFolders();
    setUpLayers();
    // A3 without showing it: no window and no message catalogue are there yet.
    sheetFormat = 3;
    sheetFormatBox(sheetFormat, drawingArea);

    // The dimension style keeps copies of the dimension text height and character advance.
    dimStyle.height = dimTextStyle.height;
    dimStyle.charAdvance = dimTextStyle.charAdvance;
}

// The user folder becomes the process's current folder and the built-in value of the folder
// settings; frames come from the installation, scratch files go to the temporary folder. The
// info-file path starts in the user folder because the file commands' drawing folder starts
// there too (they are made later, so their folder cannot be asked here).
void C_defaults::setUpFolders()
{
    if (!isUserFolderSet())
        initUserFolder();
    const C_string home = enterFolder(userFolder());

    C_string *const userFolderSettings[] = {
        &plotBackupFolder, &dxfBackupFolder,  &dwgBackupFolder,  &tifBackupFolder,
        &jpgBackupFolder,  &epsBackupFolder,  &pdfBackupFolder,  &autosaveFolder,
        &dxfConvertFolder, &extraFolder,      &tifConvertFolder, &layerListFolder,
        &jpgConvertFolder, &pdfConvertFolder, &epsConvertFolder, &postscriptFolder,
        &infoFilePath,
    };
    for (C_string *folder : userFolderSettings)
        *folder = home;

    const char *installation = environmentValue("TOLVIX");
    frameFolder = C_string(installation ? installation : "") + "/biblio/formate";

    windowsEditor = "xdg-open";
    linuxEditor = "kwrite";
    spreadsheetProgram = "xdg-open";
    wordProcessorProgram = "xdg-open";
    pdmReleasedState = "Freigabe";
    pdmCheckoutFolder = tempFolder();
}

// All layers start unlocked with layer 1 editable and no default layers.
void C_defaults::setUpLayers()
{
    layerTable.unlockAll();
    layerTable.setEditable(1);
    layerTable.setDimensionLayer(0);
    layerTable.setHatchLayer(0);
    layerTable.setTextLayer(0);
    layerTable.setFourthDefaultLayer(0);
}

// The marker leaves the old origin and appears at the new one.
void C_defaults::setOrigin(const C_point &point)
{
    viewHooks().drawOriginMarker(origin, 1);
    origin = point;
    viewHooks().drawOriginMarker(origin, 0);
}

uint8_t C_defaults::getListColor() const
{
    return listColourSwitch ? namedColours().alist2 : namedColours().alist1;
}

uint8_t C_defaults::getLayerColor(int layer) const
{
    return static_cast<uint8_t>(getLayerColorEntry(layer) + namedColours().alist2 + 2);
}

double C_defaults::toAngleUnit(double radians) const
{
    return radians * getAngleUnit() / fullTurn;
}

double C_defaults::fromAngleUnit(double angle) const
{
    return angle / getAngleUnit() * fullTurn;
}

C_defaults &settings()
{
    if (!instance)
        instance = std::make_unique<C_defaults>();
    return *instance;
}

void resetSettings()
{
    instance.reset();
}
