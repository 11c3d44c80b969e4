#pragma once

#include "foundation/chunked_lists.h"
#include "foundation/geometry.h"
#include "foundation/geometry_records.h"
#include "foundation/strings.h"
#include "foundation/system_function.h"
#include "settings/auto_layer_table.h"
#include "settings/coord_display.h"
#include "settings/layer_table.h"
#include "settings/output_mode.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <numbers>

// The one settings object of the program: every user-adjustable setting (current attributes,
// styles, grid, units, scale, sheet, plotting, folders, external programs, switches of the user
// interface and of the file exchange) and a few run-time states that several commands share.
// Lengths are user units and angles radians unless an accessor says otherwise. Fields marked
// "read as 16-bit" are kept in 32 bits and answered as their low 16 bits.

class C_geometric;
class C_defaults_file;

// Minutes as milliseconds for a timer: 0 for none or fewer, at most what an int holds.
inline int minutesToTimerInterval(int minutes)
{
    constexpr int millisecondsPerMinute = 60000;
    if (minutes <= 0)
        return 0;
    return (minutes < INT_MAX / millisecondsPerMinute ? minutes : INT_MAX / millisecondsPerMinute) *
           millisecondsPerMinute;
}

// A step of the polar coordinate system: node distance and angle step.
struct C_polar
{
    double distance = 0.0;
    double angle = 0.0;
};

// The drawing grid and the polar and axonometric snap grids.
struct C_grid_params
{
    C_point origin;
    C_point spacing{2.0, 2.0};
    C_polar polarStep{30.0, std::numbers::pi / 9};  // 20 degrees
    double axoSpacing = 30.0;
    int gridSwitch = 0;                             // read as 16-bit
    int minPixelSpacingX = 10;                      // nodes are drawn only this far apart
    int minPixelSpacingY = 10;
    double minPolarAngle = std::numbers::pi / 18;   // 10 degrees
};

struct C_axonometry_params
{
    int16_t type = 1;
    double angleI = std::numbers::pi / 6;           // 30 degrees
    double angleJ = 5 * std::numbers::pi / 6;       // 150 degrees
    double angleK = std::numbers::pi / 2;           // 90 degrees
};

// Tablet calibration: corners in the order left-up, right-up, left-down, right-down.
struct C_digitizer_params
{
    C_point menuCorners[4];
    C_point drawCorners[4] = {{0.0, 900.0}, {1200.0, 900.0}, {0.0, 0.0}, {1200.0, 0.0}};
    C_point correction{1.0, 1.0};
    int16_t cursorType = 16;
};

struct C_plot_settings
{
    double factor = 1.0;
    int16_t flags = 0;              // 1 and 2 are passed to the plot-file output
    int16_t plotterNumber = 1;
    C_point offset;
    double textAccuracy = 0.03;
    double arcAccuracy = 0.03;
    int copies = 1;
};

struct C_plant_params
{
    double crossGridSpacing = 10.0;
    double crossAngle = 0.0;        // radians
    double bendFactor = 1.5;
    double nominalWidth = 10.0;
};

class C_defaults;

// The numbered defaults functions that the settings object runs; the controller installs them.
using T_defaults_functions = int (*)(C_defaults &defaults, int code, const char *text);
void installDefaultsFunctions(T_defaults_functions run);

// The settings are system function 10 of the controller: execute runs the numbered defaults
// function that a menu entry names.
class C_defaults : public C_system_function
{
public:
    static constexpr int penCount = 20;
    static constexpr int layerColorCount = 255;     // layers 0..254

    C_defaults();

    // The defaults functions installed: code is the function number, text the menu entry's
    // argument. Answers 0, 1 (done without a message) or the number of a message to show; an
    // unknown number, or any while none are installed, shows message 49 and answers 0.
    int execute(int code, const char *text) override;

    // The defaults file "~/defaults/Pdefaults". readFile takes every setting the file holds and
    // leaves the others; false when there is no file to read. writeFile replaces the file only
    // when the whole of it could be written; false when it could not.
    bool readFile();
    bool writeFile();
    // The end of a run: a run that neither read nor wrote the defaults file writes it, so that
    // the first run leaves one.
    void writeFileAtExit();
    // 1 once the defaults file was opened for reading or writing during this run.
    int getFileState() const { return fileState; }
    void setFileState(int state) { fileState = state; }

    // Records answered by address: callers read and change them in place.
    C_attributes *getCurrentAttributes() { return &currentAttributes; }
    C_text_params *getTextParams() { return &textStyle; }
    C_dim_record *getDimStyle() { return &dimStyle; }
    C_text_params *getDimTextParams() { return &dimTextStyle; }
    C_grid_params *getGridParams() { return &gridParams; }
    C_digitizer_params *getDigitizerParams() { return &digitizer; }
    C_box *getDrawingArea() { return &drawingArea; }
    C_layer_table &getLayerTable() { return layerTable; }
    C_auto_layer_table &getAutoLayerTable() { return autoLayerTable; }

    void setTextParams(C_text_params params) { textStyle = params; }

    // Current attributes.
    uint8_t getCurrentColor() const { return currentAttributes.colour; }
    void setCurrentColor(uint8_t colour) { currentAttributes.colour = colour; }
    uint8_t getCurrentLineType() const { return currentAttributes.lineType; }
    void setCurrentLineType(uint8_t lineType) { currentAttributes.lineType = lineType; }
    uint8_t getCurrentPen() const { return currentAttributes.pen; }
    void setCurrentPen(uint8_t pen) { currentAttributes.pen = pen; }
    int getWritingLayer() const { return currentAttributes.layer; }
    void setWritingLayer(int layer) { currentAttributes.layer = static_cast<uint8_t>(layer); }
    double getScale() const { return currentAttributes.scale; }
    // Sets the drawing scale 1:n rounded to three decimals (of n, or of 1/n below 1) and shows it
    // in the status line; a scale of 0 or below keeps the old one.
    void setScale(double n);

    // Hatch parameters of new hatches.
    C_hatch_params getHatchParams() const { return hatchParams; }
    void setHatchFillColor(uint8_t colour) { hatchParams.fillColour = colour; }
    void setHatchLineType(uint8_t lineType) { hatchParams.flag1 = lineType; }
    void setHatchOption(uint8_t option) { hatchParams.flag2 = option; }
    // The spacing the user gives; from then on new line hatches keep it.
    void setHatchDistance(double distance)
    {
        hatchParams.distance = distance;
        hatchDistanceChosen = true;
    }
    // Whether the user gave the hatch spacing in this run; until then a new line hatch takes a
    // spacing that suits its contour.
    bool isHatchDistanceChosen() const { return hatchDistanceChosen; }
    void setHatchAngle(double angle) { hatchParams.angle = angle; }

    // Default layers (0 = none). The plain setters only store; the layer table's operations of
    // the same names keep the layer names in step.
    int getDimensionLayer() const { return dimensionLayer; }
    void setDimensionLayer(int layer) { dimensionLayer = static_cast<uint8_t>(layer); }
    int getHatchLayer() const { return hatchLayer; }
    void setHatchLayer(int layer) { hatchLayer = static_cast<uint8_t>(layer); }
    int getTextLayer() const { return textLayer; }
    void setTextLayer(int layer) { textLayer = static_cast<uint8_t>(layer); }
    int getFourthDefaultLayer() const { return fourthLayer; }
    void setFourthDefaultLayer(int layer) { fourthLayer = static_cast<uint8_t>(layer); }

    // Automatic layer: the table decides the layer of new elements while the switch is on.
    int16_t getAutoLayerOn() const { return autoLayerOn; }
    void setAutoLayerOn(int16_t on) { autoLayerOn = on; }
    int16_t getAutoLayerByPen() const { return autoLayerByPen; }
    void setAutoLayerByPen(int16_t byPen) { autoLayerByPen = byPen; }
    // The layer the table gives an element, or 0 (switch off, empty cell): keep the layer.
    int getAutoLayer(int lineType, int colour, int pen) const
    {
        if (!autoLayerOn)
            return 0;
        return autoLayerTable.layerFor(lineType, colour, pen, autoLayerByPen != 0);
    }

    // Drawing colours.
    int16_t getColorMode() const { return colourMode; }
    void setColorMode(int16_t mode) { colourMode = mode; }
    int16_t getListColorSwitch() const { return listColourSwitch; }
    void setListColorSwitch(int16_t on) { listColourSwitch = on; }
    int16_t getMarkOutsideHotGroup() const { return hotGroupMarking; }
    void setMarkOutsideHotGroup(int16_t on) { hotGroupMarking = on; }
    // The colour of marked elements: Alist2 while the second list colour is switched on, else
    // Alist1.
    uint8_t getListColor() const;
    // The colour table index of the layer's colour: the layer colours follow the named colours.
    uint8_t getLayerColor(int layer) const;
    // Colour of layer & 255; layer 255 has no entry (0, and setting it is ignored).
    uint8_t getLayerColorEntry(int layer) const
    {
        return (layer & 255) < layerColorCount ? layerColours[layer & 255] : 0;
    }
    void setLayerColor(int layer, int colour)
    {
        if ((layer & 255) < layerColorCount)
            layerColours[layer & 255] = static_cast<uint8_t>(colour);
    }

    // Axonometry.
    int16_t getAxonometryType() const { return axonometry.type; }
    void setAxonometryType(int16_t type) { axonometry.type = type; }
    double getAxonometryAngleI() const { return axonometry.angleI; }
    void setAxonometryAngleI(double angle) { axonometry.angleI = angle; }
    double getAxonometryAngleJ() const { return axonometry.angleJ; }
    void setAxonometryAngleJ(double angle) { axonometry.angleJ = angle; }
    double getAxonometryAngleK() const { return axonometry.angleK; }
    void setAxonometryAngleK(double angle) { axonometry.angleK = angle; }

    int16_t getDigitizerCursorType() const { return digitizer.cursorType; }
    void setDigitizerCursorType(int16_t type) { digitizer.cursorType = type; }

    // Plotting.
    double getPlotFactor() const { return plot.factor; }
    void setPlotFactor(double factor) { plot.factor = factor; }
    int16_t getPlotFlags() const { return plot.flags; }
    void setPlotFlags(int16_t flags) { plot.flags = flags; }
    int16_t getPlotterNumber() const { return plot.plotterNumber; }
    void setPlotterNumber(int16_t number) { plot.plotterNumber = number; }
    C_point getPlotOffset() const { return plot.offset; }
    void setPlotOffset(const C_point &offset) { plot.offset = offset; }
    double getPlotTextAccuracy() const { return plot.textAccuracy; }
    void setPlotTextAccuracy(double accuracy) { plot.textAccuracy = accuracy; }
    double getPlotArcAccuracy() const { return plot.arcAccuracy; }
    void setPlotArcAccuracy(double accuracy) { plot.arcAccuracy = accuracy; }
    int getPlotCopies() const { return plot.copies; }
    void setPlotCopies(int copies) { plot.copies = copies; }
    int16_t getHardcopyNumber() const { return hardcopyNumber; }
    void setHardcopyNumber(int16_t number) { hardcopyNumber = number; }
    // Passed unchanged to the large-format plotter tool.
    int getLargeFormatNumber() const { return largeFormatNumber; }
    void setLargeFormatNumber(int number) { largeFormatNumber = number; }
    int16_t getDefaultPlotter() const { return defaultPlotter; }
    void setDefaultPlotter(int16_t plotter) { defaultPlotter = plotter; }

    // Plant design. The cross-point angle is given and answered in the angle unit.
    double getCrossGridSpacing() const { return plant.crossGridSpacing; }
    void setCrossGridSpacing(double spacing) { plant.crossGridSpacing = spacing; }
    double getCrossAngle() const { return toAngleUnit(plant.crossAngle); }
    void setCrossAngle(double angle) { plant.crossAngle = fromAngleUnit(angle); }
    double getCrossAngleRadians() const { return plant.crossAngle; }
    void setCrossAngleRadians(double angle) { plant.crossAngle = angle; }
    double getPipeBendFactor() const { return plant.bendFactor; }
    void setPipeBendFactor(double factor) { plant.bendFactor = factor; }
    double getPipeNominalWidth() const { return plant.nominalWidth; }
    void setPipeNominalWidth(double width) { plant.nominalWidth = width; }

    // Construction values. The fillet radius, offset distance and break distance are stored as
    // the user typed them and answered in internal units; the ...Value getters answer them as
    // stored. The chamfer angle is given and answered in the angle unit.
    double getFilletRadius() const { return toInternalLength(filletRadius); }
    double getFilletRadiusValue() const { return filletRadius; }
    void setFilletRadius(double radius) { filletRadius = radius; }
    double getChamferLength() const { return chamferLength; }
    void setChamferLength(double length) { chamferLength = length; }
    double getChamferAngle() const { return toAngleUnit(chamferAngle); }
    void setChamferAngle(double angle) { chamferAngle = fromAngleUnit(angle); }
    double getChamferAngleRadians() const { return chamferAngle; }
    void setChamferAngleRadians(double angle) { chamferAngle = angle; }
    double getOffsetDistance() const { return toInternalLength(offsetDistance); }
    double getOffsetDistanceValue() const { return offsetDistance; }
    void setOffsetDistance(double distance) { offsetDistance = distance; }
    double getInterruptionGap() const { return toInternalLength(breakDistance); }
    double getInterruptionGapValue() const { return breakDistance; }
    void setInterruptionGap(double distance) { breakDistance = distance; }
    double getSymbolFactor() const { return symbolFactor; }
    void setSymbolFactor(double factor) { symbolFactor = factor; }

    uint8_t getDefaultElementFlags() const { return defaultElementFlags; }
    void setDefaultElementFlags(uint8_t flags) { defaultElementFlags = flags; }
    int16_t getResizeAbsolute() const { return resizeAbsolute; }
    void setResizeAbsolute(int16_t on) { resizeAbsolute = on; }
    int16_t getResizeSymmetric() const { return resizeSymmetric; }
    void setResizeSymmetric(int16_t on) { resizeSymmetric = on; }

    // User coordinate system. setOrigin moves the origin and its marker on the canvas;
    // setOriginPoint only stores it.
    C_point getOrigin() const { return origin; }
    void setOrigin(const C_point &point);
    void setOriginPoint(const C_point &point) { origin = point; }
    // The display of the cursor coordinates: always exactly one, a Cartesian one at first.
    // Installing a new one drops the old one; a null display is refused.
    const C_coord_display &getCoordDisplay() const { return *coordDisplay; }
    void setCoordDisplay(std::unique_ptr<C_coord_display> display)
    {
        if (display)
            coordDisplay = std::move(display);
    }
    uint8_t getCoordSystem() const { return coordSystem; }
    void setCoordSystem(uint8_t system) { coordSystem = system; }
    // The rotation angle while the rotation is on, else 0.
    double getCoordRotation() const { return coordRotated ? coordRotationAngle : 0.0; }
    bool isCoordRotated() const { return coordRotated != 0; }
    void setCoordRotation(double angle)
    {
        coordRotationAngle = angle;
        coordRotated = 1;
    }
    void clearCoordRotation()
    {
        coordRotationAngle = 0.0;
        coordRotated = 0;
    }
    int16_t getRelativeCoordinates() const { return relativeCoordinates; }
    void setRelativeCoordinates(int16_t on) { relativeCoordinates = on; }

    // Units. The unit word flag is 0 for millimetres and free units, 128 for metre, kilometre
    // and inch.
    uint8_t getUnitWordFlag() const { return unitKind; }
    void setUnitWordFlag(uint8_t kind) { unitKind = kind; }
    double getUnitFactor() const { return unitFactor; }
    void setUnitFactor(double factor) { unitFactor = factor; }
    double getScaleFactor2() const { return secondUnitFactor; }
    void setScaleFactor2(double factor) { secondUnitFactor = factor; }
    // Angle units per full turn: 360 or 400. Read as 16-bit.
    int16_t getAngleUnit() const { return static_cast<int16_t>(angleUnit); }
    void setAngleUnit(int unit) { angleUnit = unit; }
    int getDegreeMinutes() const { return angleDisplayVariant; }
    void setDegreeMinutes(int variant) { angleDisplayVariant = variant; }

    // Conversion of a length typed in the chosen unit at the drawing scale to internal units.
    double toInternalLength(double v) const { return v * 1.0 / (unitFactor * getScale()); }
    C_point toInternalPoint(double x, double y) const
    {
        return {toInternalLength(x), toInternalLength(y)};
    }
    C_polar toInternalPolar(double distance, double angle) const
    {
        return {toInternalLength(distance), angle};
    }
    C_point getInternalGridSpacing() const
    {
        return toInternalPoint(gridParams.spacing.x, gridParams.spacing.y);
    }

    // Sheet: the drawing area and its DIN A index (-1 for a free format) change together.
    // setDrawingArea answers the index; setSheetFormat ignores an index outside 0..6.
    int16_t getSheetFormat() const { return sheetFormat; }
    int setDrawingArea(const C_box &box);
    void setSheetFormat(int16_t index);
    uint8_t getSheetFormatByte() const { return sheetFormatByte; }
    void setSheetFormatByte(uint8_t value) { sheetFormatByte = value; }

    // Store and exchange.
    T_output_mode getOutputMode() const { return outputMode; }
    void setOutputMode(T_output_mode mode) { outputMode = mode; }
    int16_t getDwgConverterVariant() const { return translatorVariant; }
    void setDwgConverterVariant(int16_t variant) { translatorVariant = variant; }
    int16_t getUnscaleOnRetrieve() const { return unscaleOnRetrieve; }
    void setUnscaleOnRetrieve(int16_t on) { unscaleOnRetrieve = on; }
    int16_t getDxfSwitchVariant() const { return binaryVariant; }
    void setDxfSwitchVariant(int16_t variant) { binaryVariant = variant; }
    int16_t getScaleOnStore() const { return scaleOnStore; }
    void setScaleOnStore(int16_t on) { scaleOnStore = on; }
    C_string getDxfLanguage() const { return dxfLanguage; }
    void setDxfLanguage(const C_string &language) { dxfLanguage = language; }
    int getNcdDelay() const { return ncdDelay; }
    void setNcdDelay(int delay) { ncdDelay = delay; }
    int16_t get3dConverterFlag() const { return import3dSwitch; }
    void set3dConverterFlag(int16_t flag) { import3dSwitch = flag; }
    int getDxfDimensionAsGroup() const { return dxfDimensionAsGroup; }
    void setDxfDimensionAsGroup(int on) { dxfDimensionAsGroup = on; }
    int getTextsAsLines() const { return dxfTextAsGraphics; }
    void setTextsAsLines(int on) { dxfTextAsGraphics = on; }
    int getVelmarThinPen() const { return velmarThinPen; }
    void setVelmarThinPen(int pen) { velmarThinPen = pen; }
    int getVelmarThickPen() const { return velmarThickPen; }
    void setVelmarThickPen(int pen) { velmarThickPen = pen; }
    int getReadWithOldConverter() const { return oldConverter; }
    void setReadWithOldConverter(int on) { oldConverter = on; }
    int getDwgDimensionTexts() const { return dwgDimensionTexts; }
    void setDwgDimensionTexts(int mode) { dwgDimensionTexts = mode; }
    int getSortMode() const { return sortMode; }
    void setSortMode(int mode) { sortMode = mode; }

    // Display switches.
    int16_t getShowAuxiliary() const { return showAuxiliary; }
    void setShowAuxiliary(int16_t on) { showAuxiliary = on; }
    int16_t getMarkPoints() const { return markPoints; }
    void setMarkPoints(int16_t on) { markPoints = on; }
    int16_t getShowLineWidths() const { return showLineWidths; }
    void setShowLineWidths() { showLineWidths = 1; }
    void clearShowLineWidths() { showLineWidths = 0; }
    double getMinTextSize() const { return textAsBoxThreshold; }
    void setMinTextSize(double height) { textAsBoxThreshold = height; }
    int getSymbolBoxLimit() const { return symbolBoxThreshold; }
    void setSymbolBoxLimit(int count) { symbolBoxThreshold = count; }
    int16_t getDragPreview() const { return dragPreview; }
    void setDragPreview(int16_t on) { dragPreview = on; }
    int16_t getHatchCutAtTexts() const { return hatchContourSwitch; }
    void setHatchCutAtTexts(int16_t on) { hatchContourSwitch = on; }
    int16_t getNcUnsigned() const { return ncUnsigned; }
    void setNcUnsigned(int16_t on) { ncUnsigned = on; }

    // Product-data-management link.
    int16_t getPdmDirectMode() const { return pdmLink; }
    void setPdmDirectMode(int16_t on) { pdmLink = on; }
    int16_t getKeepA3Code() const { return pdmSheetName; }
    void setKeepA3Code(int16_t on) { pdmSheetName = on; }
    int getPdmFrameMode() const { return pdmDrawingFrame; }
    void setPdmFrameMode(int mode) { pdmDrawingFrame = mode; }
    int getPdmPartsListMode() const { return pdmPartsList; }
    void setPdmPartsListMode(int mode) { pdmPartsList = mode; }
    int getPdmPartsLink() const { return pdmPartsLink; }
    void setPdmPartsLink(int on) { pdmPartsLink = on; }
    C_string getPdmReleasedState() const { return pdmReleasedState; }
    void setPdmReleasedState(const C_string &name) { pdmReleasedState = name; }
    C_string getPdmCheckoutFolder() const { return pdmCheckoutFolder; }
    void setPdmCheckoutFolder(const C_string &folder) { pdmCheckoutFolder = folder; }

    // Editing switches and values of the commands.
    int16_t getTextMirrorMode() const { return textMirrorMode; }
    void setTextMirrorMode(int16_t mode) { textMirrorMode = mode; }
    int16_t getFourWayValue() const { return fourWayValue; }
    void setFourWayValue(int16_t value) { fourWayValue = value; }
    int getSecondWindowMode() const { return secondWindowMode; }
    void setSecondWindowMode(int mode) { secondWindowMode = mode; }
    int16_t getReplaceFillets() const { return replaceFillets; }
    void setReplaceFillets(int16_t on) { replaceFillets = on; }
    // 207: copies made by the transform commands go to the write layer; 208: they keep theirs.
    int16_t getInsertLayerMode() const { return insertLayerMode; }
    void setInsertLayerMode(int16_t mode) { insertLayerMode = mode; }
    uint8_t getScaleTextHeights() const { return scaleTextHeights; }
    void setScaleTextHeights(uint8_t on) { scaleTextHeights = on; }
    uint8_t getScaleDimensions() const { return scaleDimensions; }
    void setScaleDimensions(uint8_t on) { scaleDimensions = on; }
    uint8_t getPenByTextHeight() const { return pensHeightsCoupled; }
    void setPenByTextHeight(uint8_t on) { pensHeightsCoupled = on; }
    int16_t getWholeDrawingScope() const { return wholeDrawingScope; }
    void setWholeDrawingScope(int16_t on) { wholeDrawingScope = on; }
    uint8_t getSheetMetalMode() const { return sheetMetalMode; }
    void setSheetMetalMode(uint8_t mode) { sheetMetalMode = mode; }
    uint8_t getPosnumCircle() const { return posnumCircle; }
    void setPosnumCircle(uint8_t on) { posnumCircle = on; }
    double getSheetThickness() const { return sheetMetalValue; }
    void setSheetThickness(double thickness) { sheetMetalValue = thickness; }
    // The mode byte the rectangle commands set when they start.
    uint8_t getRectangleMode() const { return rectangleMode; }
    void setRectangleMode(int mode) { rectangleMode = static_cast<uint8_t>(mode); }
    int getHatchFollowsRotation() const { return rotateHatchLines; }
    void setHatchFollowsRotation(int on) { rotateHatchLines = on; }
    int getDimensionsToRoot() const { return dimensionsToRoot; }
    void setDimensionsToRoot(int on) { dimensionsToRoot = on; }
    int16_t getCentredPlacement() const { return centredTextPlacement; }
    void setCentredPlacement(int16_t on) { centredTextPlacement = on; }
    int16_t getCrossingSelect() const { return crossingSelection; }
    void setCrossingSelect(int16_t on) { crossingSelection = on; }

    // Dimensioning.
    int getDecimalComma() const { return decimalComma; }
    void setDecimalComma(int on) { decimalComma = on; }
    int getWarnDimensionMtRt() const { return warnDimensionMtRt; }
    void setWarnDimensionMtRt(int on) { warnDimensionMtRt = on; }
    int getWarnNotAssociative() const { return warnNotAssociative; }
    void setWarnNotAssociative(int on) { warnNotAssociative = on; }
    int getRotateDimensions() const { return rotateDimensions; }
    void setRotateDimensions(int on) { rotateDimensions = on; }
    int16_t getCentredDimText() const { return centredDimText; }
    void setCentredDimText(int16_t on) { centredDimText = on; }
    int16_t getRadiusForCircles() const { return radiusForCircles; }
    void setRadiusForCircles(int16_t on) { radiusForCircles = on; }
    int16_t getDiameterInside() const { return diameterInside; }
    void setDiameterInside(int16_t on) { diameterInside = on; }
    int getIntersectionScaleMode() const { return dimensionBetweenIntersections; }
    void setIntersectionScaleMode(int mode) { dimensionBetweenIntersections = mode; }
    int getArrowSizeMode() const { return arrowSizeProportional; }
    void setArrowSizeMode(int mode) { arrowSizeProportional = mode; }
    int getCrossForArcs() const { return centreCrossForArcs; }
    void setCrossForArcs(int on) { centreCrossForArcs = on; }

    // Plot output details.
    int getPlotMaxTextLength() const { return plotMaxTextLength; }
    void setPlotMaxTextLength(int length) { plotMaxTextLength = length; }
    double getPlotFormatFactor() const { return hpglFormatFactor; }
    void setPlotFormatFactor(double factor) { hpglFormatFactor = factor; }
    double getPrinterReduction() const { return windowsPlotReduction; }
    void setPrinterReduction(double factor) { windowsPlotReduction = factor; }
    int getHpglFillMode() const { return hpglAreas; }
    void setHpglFillMode(int mode) { hpglAreas = mode; }
    int getH2Sequence() const { return hpglStartStop; }
    void setH2Sequence(int mode) { hpglStartStop = mode; }
    int getCgmLineStyles() const { return cgmLineStyles; }
    void setCgmLineStyles(int on) { cgmLineStyles = on; }
    int getHpglTextMode() const { return textAsString; }
    void setHpglTextMode(int mode) { textAsString = mode; }
    int getHpglPenWidths() const { return hpglPenWidthsFromFile; }
    void setHpglPenWidths(int on) { hpglPenWidthsFromFile = on; }
    int getPlotSizeFromDrawing() const { return hpglPlotSizeFromDrawing; }
    void setPlotSizeFromDrawing(int on) { hpglPlotSizeFromDrawing = on; }
    int getPrinterRotation() const { return plotRotation; }
    void setPrinterRotation(int rotation) { plotRotation = rotation; }
    bool usesWindowsPrinter() const { return invertedSwitch != 0; }
    void setUsesWindowsPrinter(int on) { invertedSwitch = on; }
    int16_t getPrinterFit() const { return static_cast<int16_t>(printerFit); }
    void setPrinterFit(int on) { printerFit = on; }
    int getCgmDirect() const { return cgmOutputDirect; }
    void setCgmDirect(int on) { cgmOutputDirect = on; }
    int16_t getMonochromePlot() const { return monochromePlot; }
    void setMonochromePlot(int16_t on) { monochromePlot = on; }
    double getAreaHatchDistance() const { return rasterHatchDistance; }
    void setAreaHatchDistance(double distance) { rasterHatchDistance = distance; }
    // Line width in millimetres of pen 1..20; a pen outside that range reads the nearest pen,
    // and setting it is ignored.
    double getPenWidth(int pen) const { return penWidths[clampPen(pen) - 1]; }
    void setPenWidth(int pen, double width)
    {
        if (pen == clampPen(pen))
            penWidths[pen - 1] = width;
    }

    // Backups written with a save: a mode and a folder for each format.
    int getPlotBackupMode() const { return plotBackup; }
    void setPlotBackupMode(int mode) { plotBackup = mode; }
    int getDxfBackupMode() const { return dxfBackup; }
    void setDxfBackupMode(int mode) { dxfBackup = mode; }
    int getDwgBackupMode() const { return dwgBackup; }
    void setDwgBackupMode(int mode) { dwgBackup = mode; }
    int getTifBackupMode() const { return tifBackup; }
    void setTifBackupMode(int mode) { tifBackup = mode; }
    int getJpgBackupMode() const { return jpgBackup; }
    void setJpgBackupMode(int mode) { jpgBackup = mode; }
    int getPdfBackupMode() const { return pdfBackup; }
    void setPdfBackupMode(int mode) { pdfBackup = mode; }
    int getEpsBackupMode() const { return epsBackup; }
    void setEpsBackupMode(int mode) { epsBackup = mode; }
    int getJpgExtraFlag() const { return jpgExtraFlag; }
    void setJpgExtraFlag(int on) { jpgExtraFlag = on; }

    // Folders.
    C_string getPlotBackupFolder() const { return plotBackupFolder; }
    void setPlotBackupFolder(const C_string &folder) { plotBackupFolder = folder; }
    C_string getDxfBackupFolder() const { return dxfBackupFolder; }
    void setDxfBackupFolder(const C_string &folder) { dxfBackupFolder = folder; }
    C_string getDwgBackupFolder() const { return dwgBackupFolder; }
    void setDwgBackupFolder(const C_string &folder) { dwgBackupFolder = folder; }
    C_string getTifBackupFolder() const { return tifBackupFolder; }
    void setTifBackupFolder(const C_string &folder) { tifBackupFolder = folder; }
    C_string getJpgBackupFolder() const { return jpgBackupFolder; }
    void setJpgBackupFolder(const C_string &folder) { jpgBackupFolder = folder; }
    C_string getEpsBackupFolder() const { return epsBackupFolder; }
    void setEpsBackupFolder(const C_string &folder) { epsBackupFolder = folder; }
    C_string getPdfBackupFolder() const { return pdfBackupFolder; }
    void setPdfBackupFolder(const C_string &folder) { pdfBackupFolder = folder; }
    C_string getAutosaveFolder() const { return autosaveFolder; }
    void setAutosaveFolder(const C_string &folder) { autosaveFolder = folder; }
    C_string getDxfConvertFolder() const { return dxfConvertFolder; }
    void setDxfConvertFolder(const C_string &folder) { dxfConvertFolder = folder; }
    C_string getExtraFolder() const { return extraFolder; }
    void setExtraFolder(const C_string &folder) { extraFolder = folder; }
    C_string getTifConvertFolder() const { return tifConvertFolder; }
    void setTifConvertFolder(const C_string &folder) { tifConvertFolder = folder; }
    C_string getFrameFolder() const { return frameFolder; }
    void setFrameFolder(const C_string &folder) { frameFolder = folder; }
    C_string getLayerListFolder() const { return layerListFolder; }
    void setLayerListFolder(const C_string &folder) { layerListFolder = folder; }
    C_string getJpgConvertFolder() const { return jpgConvertFolder; }
    void setJpgConvertFolder(const C_string &folder) { jpgConvertFolder = folder; }
    C_string getPdfConvertFolder() const { return pdfConvertFolder; }
    void setPdfConvertFolder(const C_string &folder) { pdfConvertFolder = folder; }
    C_string getEpsConvertFolder() const { return epsConvertFolder; }
    void setEpsConvertFolder(const C_string &folder) { epsConvertFolder = folder; }
    C_string getPostscriptFolder() const { return postscriptFolder; }
    void setPostscriptFolder(const C_string &folder) { postscriptFolder = folder; }
    C_string getInfoFilePath() const { return infoFilePath; }
    void setInfoFilePath(const C_string &path) { infoFilePath = path; }
    int16_t getInfoFileSwitch() const { return infoFileSwitch; }
    void setInfoFileSwitch(int16_t on) { infoFileSwitch = on; }

    // External programs.
    C_string getWindowsEditor() const { return windowsEditor; }
    void setWindowsEditor(const C_string &program) { windowsEditor = program; }
    C_string getLinuxEditor() const { return linuxEditor; }
    void setLinuxEditor(const C_string &program) { linuxEditor = program; }
    C_string getSpreadsheetProgram() const { return spreadsheetProgram; }
    void setSpreadsheetProgram(const C_string &program) { spreadsheetProgram = program; }
    C_string getWordProcessorProgram() const { return wordProcessorProgram; }
    void setWordProcessorProgram(const C_string &program) { wordProcessorProgram = program; }
    int getOfficeExtensionMode() const { return officeExtension; }
    void setOfficeExtensionMode(int mode) { officeExtension = mode; }

    // Files and saving.
    int getAutosaveMinutes() const { return autosaveMinutes; }
    void setAutosaveMinutes(int minutes) { autosaveMinutes = minutes; }
    int getReminderMinutes() const { return reminderMinutes; }
    void setReminderMinutes(int minutes) { reminderMinutes = minutes; }
    // The timer intervals in milliseconds, 0 when off; held within an int however many minutes
    // the defaults file gives.
    int getAutosaveInterval() const { return minutesToTimerInterval(autosaveMinutes); }
    int getReminderInterval() const { return minutesToTimerInterval(reminderMinutes); }
    int getAutosaveMode() const { return autosavePlace; }
    void setAutosaveMode(int mode) { autosavePlace = mode; }
    int16_t getAutoExtension() const { return static_cast<int16_t>(autoExtension); }
    void setAutoExtension(int on) { autoExtension = on; }
    int16_t getWriteProtectOpened() const { return static_cast<int16_t>(writeProtection); }
    void setWriteProtectOpened(int on) { writeProtection = on; }
    int16_t getHeaderSwitch() const { return static_cast<int16_t>(headerSwitch); }
    void setHeaderSwitch(int on) { headerSwitch = on; }
    int getSaveInactiveLayers() const { return saveInactiveLayers; }
    void setSaveInactiveLayers(int on) { saveInactiveLayers = on; }
    int getFilePreviewCount() const { return filePreviewCount; }
    void setFilePreviewCount(int count) { filePreviewCount = count; }
    int getOverwriteQuickSaveName() const { return overwriteQuickSaveName; }
    void setOverwriteQuickSaveName(int on) { overwriteQuickSaveName = on; }
    int getFilenamePosSwitch() const { return pathNameOnSave; }
    void setFilenamePosSwitch(int on) { pathNameOnSave = on; }
    int getHideDuringFileSelection() const { return hiddenDuringFileSelection; }
    void setHideDuringFileSelection(int on) { hiddenDuringFileSelection = on; }
    int getLayerManagementByList() const { return layerManagementState; }
    void setLayerManagementByList(int on) { layerManagementState = on; }

    // Cut, paste and symbols.
    int getCutPastePlanes() const { return colouredAreasCutPaste; }
    void setCutPastePlanes(int on) { colouredAreasCutPaste = on; }
    int16_t getPasteScaleRule() const { return static_cast<int16_t>(ignoreSymbolFactorOnPaste); }
    void setPasteScaleRule(int rule) { ignoreSymbolFactorOnPaste = rule; }
    int getCopyGroupWarning() const { return warnCopyGroup; }
    void setCopyGroupWarning(int on) { warnCopyGroup = on; }

    // Coordinate tables.
    int getCoordTableMaxRows() const { return coordTableMaxRows; }
    void setCoordTableMaxRows(int rows) { coordTableMaxRows = rows; }
    int getCoordTableInSpreadsheet() const { return coordTableInSpreadsheet; }
    void setCoordTableInSpreadsheet(int on) { coordTableInSpreadsheet = on; }
    int getSeveralCoordTables() const { return severalCoordTables; }
    void setSeveralCoordTables(int on) { severalCoordTables = on; }
    int getCoordTableCircleValue() const { return coordTableCircleValue; }
    void setCoordTableCircleValue(int value) { coordTableCircleValue = value; }

    // Hatches and fills.
    uint8_t getHatchColor() const { return hatchColour; }
    void setHatchColor(uint8_t colour) { hatchColour = colour; }
    int getFillColor() const { return fillColour; }
    void setFillColor(int colour) { fillColour = colour; }

    // Texts.
    int getTextEditorLoop() const { return textEditorLoop; }
    void setTextEditorLoop(int on) { textEditorLoop = on; }
    int getTextInputMode() const { return textInputPlace; }
    void setTextInputMode(int mode) { textInputPlace = mode; }
    int getTextEditorChoice() const { return textEditorChoice; }
    void setTextEditorChoice(int choice) { textEditorChoice = choice; }

    // Main window, mouse and zoom.
    int getPickRadiusSize() const { return pickRadiusSize; }
    void setPickRadiusSize(int size) { pickRadiusSize = size; }
    // The divisor of the pick radius: 24 for the small, 6 for the large, else 12.
    int getPickDivisor() const { return pickRadiusSize == 1 ? 24 : pickRadiusSize == 3 ? 6 : 12; }
    // The snap radius of the point buttons in pixels: 4 for the small, 12 for the large, else 8.
    int getSnapRadius() const { return pickRadiusSize == 1 ? 4 : pickRadiusSize == 3 ? 12 : 8; }
    double getOriginalSizeZoomFactor() const { return trueSizeZoomFactor; }
    void setOriginalSizeZoomFactor(double factor) { trueSizeZoomFactor = factor; }
    int getTooltips() const { return tooltips; }
    void setTooltips(int on) { tooltips = on; }
    int getPickButton() const { return pointPickingButton; }
    void setPickButton(int button) { pointPickingButton = button; }
    int getWheelZoom() const { return zoomByWheel; }
    void setWheelZoom(int on) { zoomByWheel = on; }
    int getWheelDirection() const { return wheelDirection; }
    void setWheelDirection(int direction) { wheelDirection = direction; }
    int getIconSize() const { return iconSize; }
    void setIconSize(int size) { iconSize = size; }
    int getMenuBarPosition() const { return menuBarPosition; }
    void setMenuBarPosition(int position) { menuBarPosition = position; }
    int getWindowSizeSwitch() const { return windowSizeSwitch; }
    void setWindowSizeSwitch(int on) { windowSizeSwitch = on; }
    int getWindowWidth() const { return windowWidth; }
    void setWindowWidth(int width) { windowWidth = width; }
    int getWindowHeight() const { return windowHeight; }
    void setWindowHeight(int height) { windowHeight = height; }
    int getAnglePrecedence() const { return angleBeforeOrthogonality; }
    void setAnglePrecedence(int on) { angleBeforeOrthogonality = on; }
    int getCtrlCentresZoom() const { return ctrlCentresZoom; }
    void setCtrlCentresZoom(int on) { ctrlCentresZoom = on; }
    int getWheelZoomStep() const { return wheelZoomStep; }
    void setWheelZoomStep(int step) { wheelZoomStep = step; }
    int getZoomLimit() const { return zoomLimit; }
    void setZoomLimit(int limit) { zoomLimit = limit; }
    int getShortcutsOn() const { return shortcuts; }
    void setShortcutsOn(int on) { shortcuts = on; }

    // Candidate solutions of the tangent and fillet commands; the list never owns them.
    void clearCandidates() { candidates.clear(); }
    void addCandidate(C_geometric *element) { candidates.append(element); }
    int getCandidateCount() const { return candidates.count(); }
    C_geometric *getCandidateAt(int i) const { return candidates[i]; }
    void setCandidate(C_geometric *element) { currentCandidate = element; }
    C_geometric *getCandidate() const { return currentCandidate; }
    void setCandidateIndex(int i) { candidateIndex = i; }
    int getCandidateIndex() const { return candidateIndex; }

private:
    friend class C_defaults_file;
    friend class C_defaults_functions;

    void setUpFolders();
    void setUpLayers();
    static int clampPen(int pen) { return pen < 1 ? 1 : pen > penCount ? penCount : pen; }
    double toAngleUnit(double radians) const;
    double fromAngleUnit(double angle) const;

    int fileState = 0;
    C_attributes currentAttributes;
    C_hatch_params hatchParams;
    bool hatchDistanceChosen = false;
    uint8_t dimensionLayer = 0;
    int16_t autoLayerOn = 0;
    uint8_t hatchLayer = 0;
    uint8_t textLayer = 0;
    uint8_t fourthLayer = 0;
    int16_t colourMode = 1;
    int16_t listColourSwitch = 0;
    int16_t hotGroupMarking = 0;
    C_text_params textStyle;
    C_grid_params gridParams;
    C_axonometry_params axonometry;
    C_digitizer_params digitizer;
    C_plot_settings plot;
    int16_t hardcopyNumber = 1;
    int16_t defaultPlotter = 1;
    int largeFormatNumber = 0;
    C_plant_params plant;
    double filletRadius = 20.0;
    double chamferLength = 30.0;
    double chamferAngle = 0.785398163;
    uint8_t layerColours[layerColorCount] = {};
    uint8_t defaultElementFlags = 11;
    int16_t resizeAbsolute = 0;
    int16_t resizeSymmetric = 0;
    C_point origin;
    std::unique_ptr<C_coord_display> coordDisplay = std::make_unique<C_coord_display>();
    uint8_t coordSystem = 1;
    C_dim_record dimStyle;
    C_text_params dimTextStyle;
    double coordRotationAngle = 0.0;
    int16_t coordRotated = 0;
    int16_t markPoints = 0;
    int16_t pdmLink = 1;
    int16_t pdmSheetName = 0;
    uint8_t unitKind = 0;
    double unitFactor = 1.0;
    double secondUnitFactor = 0.0;
    int16_t showAuxiliary = 0;
    int sortMode = 0;
    C_box drawingArea;
    int16_t sheetFormat = -1;
    double symbolFactor = 1.0;
    double offsetDistance = 10.0;
    double breakDistance = 2.0;
    uint8_t sheetFormatByte = 0;
    T_output_mode outputMode = T_output_mode::drawing;
    int16_t translatorVariant = 0;
    int16_t unscaleOnRetrieve = 0;
    int16_t binaryVariant = 0;
    int16_t showLineWidths = 0;
    int16_t relativeCoordinates = 0;
    int16_t textMirrorMode = 0;
    C_string dxfLanguage{"N"};
    int ncdDelay = 2500;
    int16_t fourWayValue = 0;
    double textAsBoxThreshold = 0.05;
    int16_t scaleOnStore = 0;
    int16_t import3dSwitch = 1;
    int secondWindowMode = 1;
    int dxfDimensionAsGroup = 0;
    int dxfTextAsGraphics = 0;
    int velmarThinPen = 1;
    int velmarThickPen = 3;
    int plotMaxTextLength = 148;
    int16_t replaceFillets = 0;
    int16_t ncUnsigned = 0;
    int16_t insertLayerMode = 207;
    int coordTableMaxRows = 12;
    int autosaveMinutes = 0;
    int reminderMinutes = 0;
    int autosavePlace = 2;
    uint8_t scaleTextHeights = 1;
    uint8_t scaleDimensions = 0;
    uint8_t pensHeightsCoupled = 0;
    int16_t wholeDrawingScope = 0;
    uint8_t sheetMetalMode = 0;
    // A position number is drawn in its balloon unless the user switches the circle off.
    uint8_t posnumCircle = 1;
    double sheetMetalValue = 0.0;
    C_geometric *currentCandidate = nullptr;
    C_mglist candidates{100};
    int candidateIndex = 0;
    uint8_t rectangleMode = 0;
    int angleUnit = 360;                            // read as 16-bit
    int angleDisplayVariant = 0;
    int decimalComma = 1;
    int rotateHatchLines = 0;
    double trueSizeZoomFactor = 1.3;
    double hpglFormatFactor = 1.5;
    double windowsPlotReduction = 1.0;
    int symbolBoxThreshold = 200;
    int16_t dragPreview = 0;
    int hpglAreas = 1;
    int hpglStartStop = 0;
    int pdmDrawingFrame = 0;
    int pdmPartsList = 0;
    int pdmPartsLink = 0;
    int pickRadiusSize = 3;
    int cgmLineStyles = 0;
    int textAsString = 0;
    int hpglPenWidthsFromFile = 1;
    double penWidths[penCount] = {0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0, 2.8, 0.18,
                                  0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0, 2.8, 0.18, 0.25};
    int warnDimensionMtRt = 1;
    int warnCopyGroup = 1;
    int warnNotAssociative = 0;
    int hpglPlotSizeFromDrawing = 1;
    int plotBackup = 0;
    int dxfBackup = 0;
    int dwgBackup = 0;
    int tifBackup = 0;
    int jpgBackup = 0;
    int pdfBackup = 0;
    int epsBackup = 0;
    int jpgExtraFlag = 0;
    int dimensionsToRoot = 0;
    int16_t centredTextPlacement = 0;
    C_string plotBackupFolder;
    C_string dxfBackupFolder;
    C_string dwgBackupFolder;
    C_string tifBackupFolder;
    C_string jpgBackupFolder;
    C_string epsBackupFolder;
    C_string pdfBackupFolder;
    C_string autosaveFolder;
    C_string dxfConvertFolder;
    C_string extraFolder;
    C_string tifConvertFolder;
    C_string frameFolder;
    C_string layerListFolder;
    C_string jpgConvertFolder;
    C_string pdfConvertFolder;
    C_string epsConvertFolder;
    C_string postscriptFolder;
    C_string windowsEditor;
    C_string linuxEditor;
    C_string spreadsheetProgram;
    C_string wordProcessorProgram;
    C_string pdmReleasedState;
    C_string pdmCheckoutFolder;
    C_string infoFilePath;
    int rotateDimensions = 0;
    int plotRotation = 1;
    int invertedSwitch = 0;
    int printerFit = 0;                             // read as 16-bit
    int cgmOutputDirect = 1;
    int autoExtension = 1;                          // read as 16-bit
    int colouredAreasCutPaste = 1;
    int16_t hatchContourSwitch = 1;
    int16_t centredDimText = 0;
    // Off: a full circle is dimensioned, and a typed circle value taken, as its diameter.
    int16_t radiusForCircles = 0;
    int16_t diameterInside = 0;
    int16_t crossingSelection = 0;
    int textEditorLoop = 1;
    int headerSwitch = 1;                           // read as 16-bit
    int coordTableInSpreadsheet = 1;
    int severalCoordTables = 1;
    int dwgDimensionTexts = 0;
    int writeProtection = 0;                        // read as 16-bit
    int layerManagementState = 0;
    int16_t monochromePlot = 0;
    int tooltips = 1;
    int hiddenDuringFileSelection = 0;
    int overwriteQuickSaveName = 0;
    int coordTableCircleValue = 0;
    uint8_t hatchColour = 0;
    int saveInactiveLayers = 1;
    int filePreviewCount = 1;
    int pointPickingButton = 0;
    int16_t infoFileSwitch = 0;
    int pathNameOnSave = 0;
    int textInputPlace = 0;
    int textEditorChoice = 0;
    int dimensionBetweenIntersections = 1;
    int zoomByWheel = 1;
    int wheelDirection = 0;
    int iconSize = 0;
    int menuBarPosition = 0;
    int windowSizeSwitch = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    int angleBeforeOrthogonality = 0;
    int oldConverter = 0;
    int ctrlCentresZoom = 1;
    int wheelZoomStep = 5;
    int zoomLimit = 0;
    int fillColour = 0;
    int shortcuts = 0;
    int16_t autoLayerByPen = 1;
    int ignoreSymbolFactorOnPaste = 0;              // read as 16-bit
    // On: an arc cut from a circle with centre lines keeps them, and the axes command shows
    // them on any arc.
    int centreCrossForArcs = 1;
    int officeExtension = 0;
    int arrowSizeProportional = 0;
    double rasterHatchDistance = 0.5;
    C_auto_layer_table autoLayerTable;
    C_layer_table layerTable{*this};
};

// The settings object, created on first use (never before the program's entry).
C_defaults &settings();

// Drops the settings object; the next use builds a fresh one (for tests).
void resetSettings();

// Sets the output mode for the time of one operation and puts the previous one back, on every
// way out.
class C_output_mode_scope
{
public:
    explicit C_output_mode_scope(T_output_mode mode) : previous(settings().getOutputMode())
    {
        settings().setOutputMode(mode);
    }
    ~C_output_mode_scope() { settings().setOutputMode(previous); }
    C_output_mode_scope(const C_output_mode_scope &) = delete;
    C_output_mode_scope &operator=(const C_output_mode_scope &) = delete;

private:
    T_output_mode previous;
};
