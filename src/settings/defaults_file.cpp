/*
 * Moves the settings object to and from its text file through one table, which ties a setting
 * number to a comment text and to a small function returning a pointer into the object. Writing
 * walks that table in order and turns each entry into text; reading goes through the file line by
 * line and finds the entry by its number. Plain settings pass through the type of the pointer
 * alone, while settings with a range, a side effect or a home outside the object have branches of
 * their own. Such a branch has to exist wherever an entry carries no pointer function. A state
 * flag in the settings object, set by loading and saving, decides whether leaving the program
 * writes the file.
 */
#include "settings/settings.h"

#include "foundation/streams.h"
#include "foundation/strings.h"
#include "platform/folders.h"
#include "settings/cp1252.h"
#include "settings/file_folders.h"
#include "settings/paths.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <span>
#include <string>
#include <variant>

// The defaults file "~/defaults/Pdefaults": the settings kept between runs, as a text file meant
// to be edited by hand. After a header come thirteen boxed sections of setting lines; each
// setting line holds the setting's number, a TAB, the value, one or two TABs and a comment:
//
//     i   "%d\t%d\t\t# %s"    integers and switches
//     f   "%d\t%f\t# %s"      lengths and factors; angles in degrees
//     s   "%d\t%s\t# %s"      texts
//     S   "%d\t%s\t\t# %s"    texts
//
// Setting lines end with CR LF, all other lines with LF; the comments are Windows-1252 text. The
// reader finds lines by their number, so their order does not matter, except that each 71 line
// belongs to the 70 line before it and that the 106 lines fill the pen widths in file order. A
// value that is missing, starts a comment ('#') or is no finite number leaves a length or factor
// as it was, and so does a scale of 0 or below; an empty text value reads back empty.

namespace {

// Reading and writing both pass this through expandPath, so the two work on the same file.
constexpr const char *defaultsPath = "~/defaults/Pdefaults";

// Where a setting lives in the settings object.
using T_field = std::variant<int *, int16_t *, uint8_t *, double *, float *, C_string *>;

// One line of the file's layout: a section box, an empty line or a setting line. The 106 line
// stands for the twenty pen widths and the 70 line for the pairs of layer numbers and colours.
// Settings whose value is no plain field (the sheet corners, the remote host, the base folder)
// have no field.
struct C_setting_line
{
    // The reader's key into the layout. Section boxes and empty lines carry 0 and -1 here, both
    // below firstNumber, so they never enter the reader's lookup table.
    int number;
    // Decides only how many TABs follow the value: two for 'i' and 'S', one for the rest. How a
    // value is converted depends on the type of the field pointer, so a double field marked 'i'
    // would still be written with six decimals.
    char format;
    const char *text;                       // the comment (UTF-8), or the section title
    // Returns a pointer into the object it is given, so one table serves both directions and
    // whatever C_defaults is passed. Where it is null, the writer and the reader each need a
    // branch for the number, because the general branch calls it without a check.
    T_field (*field)(C_defaults &);
};

// Zero also is what the reader's number variable starts with, so neither marker value can be taken
// for a setting.
constexpr int sectionNumber = 0;
constexpr int blankNumber = -1;

// Makes a box entry for the layout. The title is written as it stands, without the conversion that
// setting comments get, so it has to stay plain ASCII.
constexpr C_setting_line section(const char *title)
{
    // The format 0 is never looked at, since the writer handles section entries before it comes to
    // the format.
    return {sectionNumber, 0, title, nullptr};
}

constexpr C_setting_line blank = {blankNumber, 0, nullptr, nullptr};

// Together with lastNumber this bounds the numbers the reader accepts, and so the index into its
// lookup table.
constexpr int firstNumber = 2;
// Must be at least the highest number in the layout. The lookup table has lastNumber + 1 entries
// and is filled without an upper check, so a new setting 202 needs this raised first, or its entry
// is stored behind the end of the table.
constexpr int lastNumber = 201;

// The numbers from here to scaleLine are those that the writer, the reader or both treat apart
// from the plain fields. A few others stand as bare numbers in the reader's switch.
constexpr int penLines = 106;
constexpr int layerNumberLine = 70;
// Has no entry in the layout: the writer puts it out together with its 70 line, and the reader
// takes it before looking into the table.
constexpr int layerColourLine = 71;
constexpr int baseFolderLine = 151;
constexpr int hostLine = 57;
constexpr int portLine = 58;
constexpr int decimalsLine = 95;
// The low seven bits of the decimals field are the count shown in the file; the top bit, 128, is
// kept out of the file by the writer and preserved by the reader.
constexpr uint8_t decimalsMask = 127;
// The four corner numbers must stay consecutive, as number minus firstCornerLine is the index into
// the corner array: 23 gives 0 and 26 gives 3. The reader's switch names the same four numbers
// directly.
constexpr int firstCornerLine = 23;
constexpr int lastCornerLine = 26;
// Known to the reader only. It sets the window width and height together, which the writer puts
// out as the separate numbers 196 and 197.
constexpr int windowSizeLine = 187;
constexpr int scaleLine = 20;

// Angles are kept in radians and written in degrees. The float angles (the slants) convert in
// double arithmetic too: in float arithmetic each save and load took a millionth of a degree off.
constexpr int angleLines[] = {5, 8, 9, 14, 53, 56, 65, 66, 67, 87};
// Writing divides by this and reading multiplies by it: a file value of 45 is kept as about
// 0.785398 and goes out again as 45.000000.
constexpr double radiansPerDegree = std::numbers::pi / 180;

// Asked by both directions, so a number in the list is converted on the way out and on the way in.
// A new setting kept in radians has to be added to the list, or its radians appear in the file
// unconverted.
bool isAngle(int number)
{
    // A walk through ten entries is enough here, as it runs once per plain setting line.
    for (int angle : angleLines)
        if (angle == number)
            return true;
    return false;
}

} // namespace

// The layout and the reading and writing of the lines; a friend of the settings, whose fields
// the layout names.
class C_defaults_file
{
public:
    static std::span<const C_setting_line> layout();
    static std::span<const C_setting_line> readOnlyLines();
    static bool write(C_defaults &d, C_outstream &out);
    static void read(C_defaults &d, C_instream &in);
};

// The order of the entries is the order of the lines in the written file. An entry without a field
// function needs its own branch in both write and read. The type of the pointer returned matters
// as well: the reader's branches for 54 and 55 expect an int and those for 72 and 84 a double, and
// std::get throws if the layout hands out another type.
std::span<const C_setting_line> C_defaults_file::layout()
{
    // Static, so the span handed out and the pointers the reader takes into the array stay valid
    // after the call.
    static const C_setting_line lines[] = {
        section("***    allgemeine Defaults     ***"),
        {3, 'f', "Nullpunkt: X-Koordinate", [](C_defaults &d) -> T_field { return &d.origin.x; }},
        {4, 'f', "Nullpunkt: Y-Koordinate", [](C_defaults &d) -> T_field { return &d.origin.y; }},
        {20, 'f', "Masstab (1:n)",
         [](C_defaults &d) -> T_field { return &d.currentAttributes.scale; }},
        {23, 'f', "linke untere Ecke: X-Koordinate", nullptr},
        {24, 'f', "linke untere Ecke: Y-Koordinate", nullptr},
        {25, 'f', "rechte obere Ecke: X-Koordinate", nullptr},
        {26, 'f', "rechte obere Ecke: Y-Koordinate", nullptr},
        {21, 'f', "Symbolfaktor", [](C_defaults &d) -> T_field { return &d.symbolFactor; }},
        {192, 'i',
         "Symbolfaktor bei Paste ignorieren: 0=nein, 1=bei Bemassung, 2=bei Bemassung und Text",
         [](C_defaults &d) -> T_field { return &d.ignoreSymbolFactorOnPaste; }},
        blank,
        {5, 'f', "Schraffurwinkel", [](C_defaults &d) -> T_field { return &d.hatchParams.angle; }},
        {6, 'f', "Schraffurabstand",
         [](C_defaults &d) -> T_field { return &d.hatchParams.distance; }},
        {155, 'i', "Schraffurfarbe: 0=gemaess sonstiger Farbauswahl, 1...n=Schraffurfarbe",
         [](C_defaults &d) -> T_field { return &d.hatchColour; }},
        {201, 'f', "Schraffurabstand beim Umsetzen von Farbflächen nach tif/jpg/pdf/eps",
         [](C_defaults &d) -> T_field { return &d.rasterHatchDistance; }},
        {178, 'i', "Farbe für Funktion Fläche füllen (0-20)",
         [](C_defaults &d) -> T_field { return &d.fillColour; }},
        blank,
        {198, 'i', "Mittelkreuz auch für Kreisbögen einschaltbar: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.centreCrossForArcs; }},
        blank,
        {7, 'f', "Rundungsradius", [](C_defaults &d) -> T_field { return &d.filletRadius; }},
        {86, 'f', "Fase: Laenge", [](C_defaults &d) -> T_field { return &d.chamferLength; }},
        {87, 'f', "Fase: Winkel", [](C_defaults &d) -> T_field { return &d.chamferAngle; }},
        blank,
        {27, 'f', "Aequidistante: Abstand",
         [](C_defaults &d) -> T_field { return &d.offsetDistance; }},
        {28, 'f', "Unterbrechung: Abstand",
         [](C_defaults &d) -> T_field { return &d.breakDistance; }},
        blank,
        {99, 'f', "Faktor fuer Zoomen auf Originalgroesse",
         [](C_defaults &d) -> T_field { return &d.trueSizeZoomFactor; }},
        {100, 'i', "Anzahl der Elemente im Symbol > n => Echodarstellung als Box",
         [](C_defaults &d) -> T_field { return &d.symbolBoxThreshold; }},
        {109, 'i', "Warnung bei Kopieren ohne Gruppenschalter: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.warnCopyGroup; }},
        {130, 'i', "farbige Flaechen bei Cut&Paste beruecksichtigen: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.colouredAreasCutPaste; }},
        {133, 'i', "Fangradius fuer Cursor: 1=klein, 2=mittel, 3=gross",
         [](C_defaults &d) -> T_field { return &d.pickRadiusSize; }},
        blank,
        {91, 'i', "Koordinatentabelle: max. Zeilenzahl",
         [](C_defaults &d) -> T_field { return &d.coordTableMaxRows; }},
        {139, 'i', "Koordinatentabelle/Stueckliste bearbeiten: 0=im Editor, 1=in Excel",
         [](C_defaults &d) -> T_field { return &d.coordTableInSpreadsheet; }},
        {140, 'i', "mehrere Koordinatentabellen: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.severalCoordTables; }},
        {157, 'i', "Koordinatentabelle: Masswert Kreis/-bogen: 0=Durchmesser, 1=Radius",
         [](C_defaults &d) -> T_field { return &d.coordTableCircleValue; }},
        blank,
        {92, 'i', "Autosave: Zeit in Minuten",
         [](C_defaults &d) -> T_field { return &d.autosaveMinutes; }},
        {150, 'i', "Autosave-Dateien speichern: 1=unter <Zeichnungsname>.auto, 2=in eigenem Ordner",
         [](C_defaults &d) -> T_field { return &d.autosavePlace; }},
        {180, 's', "Ordner fuer Autosave-Dateien",
         [](C_defaults &d) -> T_field { return &d.autosaveFolder; }},
        {189, 'i', "nach \"n\" Minuten Meldung \"Bitte speichern\" ausgeben (n=0: keine Meldung)",
         [](C_defaults &d) -> T_field { return &d.reminderMinutes; }},
        {124, 'i', "Automatische Dateinamenerweiterung (.kvd): 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.autoExtension; }},
        {159, 'i', "Dateivorschau: Vorschau n mal ausgeben (n=1 ..... 100)",
         [](C_defaults &d) -> T_field { return &d.filePreviewCount; }},
        {143, 'i', "Schreibschutz fuer geoeffnete Zeichnungen: 0=nein , 1=ja",
         [](C_defaults &d) -> T_field { return &d.writeProtection; }},
        {151, 's', "Defaultverzeichnis", nullptr},
        {171, 's', "Defaultordner für Zeichnungsrahmen",
         [](C_defaults &d) -> T_field { return &d.frameFolder; }},
        {156, 'i',
         "Speichern unter neuem Namen: Defaultname fuer Schnellspeichern ueberschreiben: 0=nein, "
         "1=ja",
         [](C_defaults &d) -> T_field { return &d.overwriteQuickSaveName; }},
        {169, 'i', "Beim Zeichnung speichern Pfadname eintragen: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.pathNameOnSave; }},
        blank,
        {135, 'S', "Pfad fuer Excel-Aufruf",
         [](C_defaults &d) -> T_field { return &d.spreadsheetProgram; }},
        {137, 's', "Pfad fuer Winword-Aufruf",
         [](C_defaults &d) -> T_field { return &d.wordProcessorProgram; }},
        {199, 'i', "Dateiendung Word/Excel: 0=doc/xls, 1=docx/xlsx",
         [](C_defaults &d) -> T_field { return &d.officeExtension; }},
        blank,
        {188, 'i', "Tooltips (Hilfstexte) anzeigen: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.tooltips; }},
        {154, 'i', "Tolvix waehrend Dateiauswahl unsichtbar: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.hiddenDuringFileSelection; }},
        blank,
        {161, 'i', "Punkte fangen: mit linker Maustaste = 0, mit mittlerer Maustaste = 1",
         [](C_defaults &d) -> T_field { return &d.pointPickingButton; }},
        {174, 'i', "Zoomen per Mausrad: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.zoomByWheel; }},
        {182, 'i',
         "Zoomen per Mausrad: 0=Vergrößern durch Drehen nach unten, 1=Vergrößern durch Drehen nach "
         "oben",
         [](C_defaults &d) -> T_field { return &d.wheelDirection; }},
        {176, 'i', "Schrittweite fuer Zoomen per Mausrad (1-10)",
         [](C_defaults &d) -> T_field { return &d.wheelZoomStep; }},
        {181, 'i',
         "Zoomgrenze: 0=keine, 1=Zeichnungsformat, 2=Zeichnungsgroesse, 3=Maximum "
         "Zeichnungsformat/-groesse",
         [](C_defaults &d) -> T_field { return &d.zoomLimit; }},
        {175, 'i', "Taste \"Strg\" setzt Zoommittelpunkt auf Cursorposition um: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.ctrlCentresZoom; }},
        {179, 'i', "Shortcuts verwenden (Datei shortcuts.cfg): 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.shortcuts; }},
        {186, 'i', "Winkeleingabe hat Vorrang vor Orthogonalität: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.angleBeforeOrthogonality; }},
        {183, 'i', "Piktogrammgröße: 0=klein, 1=groß",
         [](C_defaults &d) -> T_field { return &d.iconSize; }},
        {191, 'i', "Position Menüleiste: 0=oben, 1=links",
         [](C_defaults &d) -> T_field { return &d.menuBarPosition; }},
        {196, 'i', "Breite Tolvix-Fenster in Pixel (mind. 1280, 0 = maximale Breite)",
         [](C_defaults &d) -> T_field { return &d.windowWidth; }},
        {197, 'i', "Höhe Tolvix-Fenster in Pixel (mind. 1024, 0 = maximale Höhe)",
         [](C_defaults &d) -> T_field { return &d.windowHeight; }},
        section("***   Plotten   ***"),
        {2, 'f', "allgemeiner Plotfaktor", [](C_defaults &d) -> T_field { return &d.plot.factor; }},
        {184, 'f', "Verkleinerungsfaktor für Plotten über Windows-Schnittstelle",
         [](C_defaults &d) -> T_field { return &d.windowsPlotReduction; }},
        {60, 'f', "Plot verschieben: X-Wert",
         [](C_defaults &d) -> T_field { return &d.plot.offset.x; }},
        {61, 'f', "Plot verschieben: Y-Wert",
         [](C_defaults &d) -> T_field { return &d.plot.offset.y; }},
        {72, 'f', "Genauigkeit beim Plotten von Texten",
         [](C_defaults &d) -> T_field { return &d.plot.textAccuracy; }},
        {84, 'f', "Genauigkeit beim Plotten von Kreisboegen",
         [](C_defaults &d) -> T_field { return &d.plot.arcAccuracy; }},
        {63, 'i', "Defaultplotter", [](C_defaults &d) -> T_field { return &d.defaultPlotter; }},
        {101, 'i', "Plotten: max. Textlaenge",
         [](C_defaults &d) -> T_field { return &d.plotMaxTextLength; }},
        {102, 'i', "HPGL2-Plots: 0=keine Flaechen, 1=Flaechen (farbig), 2=Flaechen (Graustufen)",
         [](C_defaults &d) -> T_field { return &d.hpglAreas; }},
        {103, 'i', "HPGL2-Plots: 0=./., 1=Startsequenz(h2_start), 2=Start+Stopsequ.(h2_stop)",
         [](C_defaults &d) -> T_field { return &d.hpglStartStop; }},
        {104, 'i', "1=CGM-Linienstile wenn moeglich, 0=Linienarten wie auf Bildschirm",
         [](C_defaults &d) -> T_field { return &d.cgmLineStyles; }},
        {105, 'i', "CGM/HPGL: 1=Text als String, 0=Vektor-Text",
         [](C_defaults &d) -> T_field { return &d.textAsString; }},
        {106, 'f', "Linienbreite Plotter Stift ", nullptr},
        {107, 'i',
         "HPGL2-Plots: 1=Linienbreiten nach .Pdefaults, 0=Linienbreiten laut Plottereinstellung",
         [](C_defaults &d) -> T_field { return &d.hpglPenWidthsFromFile; }},
        {110, 'i',
         "HPGL2-Plots: 1:Plotgroesse = Zeichnungsgroesse, 0:Plotgroesse laut Plottereinstellung",
         [](C_defaults &d) -> T_field { return &d.hpglPlotSizeFromDrawing; }},
        {113, 'i',
         "Plotfiles beim Zeichnung speichern automatisch sichern: 0=nein, 1=in eigenem Ordner, "
         "2=unter <Zeichnungsname>.*",
         [](C_defaults &d) -> T_field { return &d.plotBackup; }},
        {114, 's', "Ordner fuer die automatische Sicherung von Plotfiles",
         [](C_defaults &d) -> T_field { return &d.plotBackupFolder; }},
        {118, 'f', "HPGL2-Plots: Faktor fuer Umrechnung Zeichnungsformat auf Plotformat",
         [](C_defaults &d) -> T_field { return &d.hpglFormatFactor; }},
        {122, 'i', "Plotten unter NT: 1=nicht Drehen, 2=Drehen um 270 Grad",
         [](C_defaults &d) -> T_field { return &d.plotRotation; }},
        {123, 'i',
         "CGM-Dateien fuer Fremdsysteme: 0=ueber HPGL-Umsetzung, 1=direkte CGM-Ausgabe (groessere "
         "Dateien)",
         [](C_defaults &d) -> T_field { return &d.cgmOutputDirect; }},
        section("***     Bemassung     ***"),
        {14, 'f', "Masstext: Neigungswinkel",
         [](C_defaults &d) -> T_field { return &d.dimTextStyle.slant; }},
        {15, 'f', "Masstext: Zeichenhoehe",
         [](C_defaults &d) -> T_field { return &d.dimTextStyle.height; }},
        {16, 'f', "Masstext: Faktor fuer Zeichenbreite",
         [](C_defaults &d) -> T_field { return &d.dimTextStyle.widthFactor; }},
        {17, 'f', "Masstext: Zeichenvorschub",
         [](C_defaults &d) -> T_field { return &d.dimTextStyle.charAdvance; }},
        {18, 'f', "Masstext: Zeilenvorschub",
         [](C_defaults &d) -> T_field { return &d.dimTextStyle.lineAdvance; }},
        {19, 'i', "Masstext: max. Zeilenzahl",
         [](C_defaults &d) -> T_field { return &d.dimTextStyle.lineCount; }},
        {68, 'f', "Abstand Masslinie - Masstext",
         [](C_defaults &d) -> T_field { return &d.dimStyle.dtd; }},
        {73, 'i', "Masspfeil", [](C_defaults &d) -> T_field { return &d.dimStyle.arrowType; }},
        {200, 'i', "Grösse der Masspfeile: 0=fest, 1=proportional zur Höhe des Masstextes",
         [](C_defaults &d) -> T_field { return &d.arrowSizeProportional; }},
        {81, 'f', "Laenge der Hilfsmasslinie",
         [](C_defaults &d) -> T_field { return &d.dimStyle.mhld; }},
        {90, 'S', "Masstext: Zeichensatz",
         [](C_defaults &d) -> T_field { return &d.dimStyle.font; }},
        {94, 'i', "0=Dezimalpunkt, 1=Komma im Masstext",
         [](C_defaults &d) -> T_field { return &d.decimalComma; }},
        {95, 'i', "Anzahl der Nachkommastellen im Masstext",
         [](C_defaults &d) -> T_field { return &d.dimStyle.decimals; }},
        {108, 'i', "Warnung bei Bemassung mit MT/RT: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.warnDimensionMtRt; }},
        {160, 'i', "Warnung, wenn Bemassung nicht assoziativ zur Geometrie: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.warnNotAssociative; }},
        {119, 'i', "Bemassung beim Drehen mitdrehen: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.rotateDimensions; }},
        {173, 'i',
         "Bemassung zwischen Schnittpunkten: 0=im Zeichnungsmaßstab, 1=im Elementmaßstab (falls "
         "identisch)",
         [](C_defaults &d) -> T_field { return &d.dimensionBetweenIntersections; }},
        section("***   Text   ***"),
        {8, 'f', "Text: Winkel", [](C_defaults &d) -> T_field { return &d.textStyle.angle; }},
        {9, 'f', "Text: Neigungswinkel",
         [](C_defaults &d) -> T_field { return &d.textStyle.slant; }},
        {10, 'f', "Text: Hoehe", [](C_defaults &d) -> T_field { return &d.textStyle.height; }},
        {11, 'f', "Text: Faktor fuer Zeichenbreite",
         [](C_defaults &d) -> T_field { return &d.textStyle.widthFactor; }},
        {12, 'f', "Text: Zeichenvorschub",
         [](C_defaults &d) -> T_field { return &d.textStyle.charAdvance; }},
        {13, 'f', "Text: Zeilenvorschub",
         [](C_defaults &d) -> T_field { return &d.textStyle.lineAdvance; }},
        {89, 'S', "Text: Zeichensatz", [](C_defaults &d) -> T_field { return &d.textStyle.font; }},
        {82, 'f', "Texthoehe < n: Text als Box zeichnen",
         [](C_defaults &d) -> T_field { return &d.textAsBoxThreshold; }},
        {88, 's', "Editor fuer Linux-Version",
         [](C_defaults &d) -> T_field { return &d.linuxEditor; }},
        {125, 's', "Editor fuer NT-Version",
         [](C_defaults &d) -> T_field { return &d.windowsEditor; }},
        {136, 'i', "Texteditoraufruf: 0=nur 1x, 1=Schleife",
         [](C_defaults &d) -> T_field { return &d.textEditorLoop; }},
        {170, 'i', "Texteingabe: 0=direkt auf der Zeichnung, 1=ueber Eingabefeld",
         [](C_defaults &d) -> T_field { return &d.textInputPlace; }},
        {172, 'i', "Texteditor: 0=Tolvix-Editor, 1=Editor laut Zeile 125",
         [](C_defaults &d) -> T_field { return &d.textEditorChoice; }},
        section("***    Ebenen    ***"),
        {22, 'i', "Schreibebene",
         [](C_defaults &d) -> T_field { return &d.currentAttributes.layer; }},
        {78, 'i', "Defaultebene fuer Bemassung",
         [](C_defaults &d) -> T_field { return &d.dimensionLayer; }},
        {79, 'i', "Defaultebene fuer Schraffur",
         [](C_defaults &d) -> T_field { return &d.hatchLayer; }},
        {80, 'i', "Defaultebene fuer Text", [](C_defaults &d) -> T_field { return &d.textLayer; }},
        {83, 'i', "Defaultebene fuer Pandorel",
         [](C_defaults &d) -> T_field { return &d.fourthLayer; }},
        {70, 'i', "Ebenennummer", nullptr},
        {149, 'i', "Status der Ebenenverwaltung: 0=ueber Piktogramm, 1=über Verwaltungsliste",
         [](C_defaults &d) -> T_field { return &d.layerManagementState; }},
        {158, 'i', "nicht aktive Ebenen speichern: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.saveInactiveLayers; }},
        {177, 's', "Defaultordner für Ebenenbelegungen",
         [](C_defaults &d) -> T_field { return &d.layerListFolder; }},
        section("***   DXF, DWG, TIF, PDF, JPG, EPS   ***"),
        {59, 'S', "Sprache fuer DXF-Konvertierung: eE dD fF nN=keine",
         [](C_defaults &d) -> T_field { return &d.dxfLanguage; }},
        {85, 'i', "0=DXF-Bemassung, 1=Bemassung als Gruppe",
         [](C_defaults &d) -> T_field { return &d.dxfDimensionAsGroup; }},
        {190, 'i', "0=DXF-Text, 1=Text als Graphik",
         [](C_defaults &d) -> T_field { return &d.dxfTextAsGraphics; }},
        {111, 'i',
         "DXF-Files beim Zeichnung speichern automatisch sichern: 0=nein, 1=in eigenem Ordner, "
         "2=unter <Zeichnungsname>.dxf",
         [](C_defaults &d) -> T_field { return &d.dxfBackup; }},
        {112, 's', "Ordner fuer die automatische Sicherung von DXF-Files",
         [](C_defaults &d) -> T_field { return &d.dxfBackupFolder; }},
        {134, 's', "Zielordner beim Konvertieren eines Ordners nach DXF",
         [](C_defaults &d) -> T_field { return &d.dxfConvertFolder; }},
        {144, 'i',
         "DWG-Files beim Zeichnung speichern automatisch sichern: 0=nein, 1=in eigenem Ordner, "
         "2=unter <Zeichnungsname>.dwg",
         [](C_defaults &d) -> T_field { return &d.dwgBackup; }},
        {145, 's', "Ordner fuer die automatische Sicherung von DWG-Files",
         [](C_defaults &d) -> T_field { return &d.dwgBackupFolder; }},
        {185, 'i', "Einlesen mit altem Konverter: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.oldConverter; }},
        {141, 'i', "Masstexte bei DWGIN: 0=Masswert, 1=Masstext aus DWG-File",
         [](C_defaults &d) -> T_field { return &d.dwgDimensionTexts; }},
        {146, 'i',
         "Tif-Files beim Zeichnung speichern automatisch sichern: 0=nein, 1=in eigenem Ordner, "
         "2=unter <Zeichnungsname>.tif",
         [](C_defaults &d) -> T_field { return &d.tifBackup; }},
        {147, 's', "Ordner fuer die automatische Sicherung von Tif-Files",
         [](C_defaults &d) -> T_field { return &d.tifBackupFolder; }},
        {152, 's', "Zielordner beim Konvertieren eines Ordners nach Tif",
         [](C_defaults &d) -> T_field { return &d.tifConvertFolder; }},
        {166, 'i',
         "Pdf-Files beim Zeichnung speichern automatisch sichern: 0=nein, 1=in eigenem Ordner, "
         "2=unter <Zeichnungsname>.pdf, 3=1+2",
         [](C_defaults &d) -> T_field { return &d.pdfBackup; }},
        {167, 's', "Ordner fuer die automatische Sicherung von Pdf-Files",
         [](C_defaults &d) -> T_field { return &d.pdfBackupFolder; }},
        {168, 's', "Zielordner beim Konvertieren eines Ordners nach Pdf",
         [](C_defaults &d) -> T_field { return &d.pdfConvertFolder; }},
        {163, 'i',
         "Jpg-Files beim Zeichnung speichern automatisch sichern: 0=nein, 1=in eigenem Ordner, "
         "2=unter <Zeichnungsname>.jpg",
         [](C_defaults &d) -> T_field { return &d.jpgBackup; }},
        {164, 's', "Ordner fuer die automatische Sicherung von Jpg-Files",
         [](C_defaults &d) -> T_field { return &d.jpgBackupFolder; }},
        {165, 's', "Zielordner beim Konvertieren eines Ordners nach Jpg",
         [](C_defaults &d) -> T_field { return &d.jpgConvertFolder; }},
        {193, 'i',
         "Eps-Files beim Zeichnung speichern automatisch sichern: 0=nein, 1=in eigenem Ordner, "
         "2=unter <Zeichnungsname>.eps, 3=1+2",
         [](C_defaults &d) -> T_field { return &d.epsBackup; }},
        {194, 's', "Ordner fuer die automatische Sicherung von Eps-Files",
         [](C_defaults &d) -> T_field { return &d.epsBackupFolder; }},
        {195, 's', "Zielordner beim Konvertieren eines Ordners nach Eps",
         [](C_defaults &d) -> T_field { return &d.epsConvertFolder; }},
        {162, 'S', "Pfadname der Info-Datei bei Tif-/Pdf-/Jpg-Files",
         [](C_defaults &d) -> T_field { return &d.infoFilePath; }},
        section("***   Raster    ***"),
        {48, 'f', "Rasternullpunkt: X-Koordinate",
         [](C_defaults &d) -> T_field { return &d.gridParams.origin.x; }},
        {49, 'f', "Rasternullpunkt: Y-Koordinate",
         [](C_defaults &d) -> T_field { return &d.gridParams.origin.y; }},
        {50, 'f', "Raster: horizontaler Knotenabstand",
         [](C_defaults &d) -> T_field { return &d.gridParams.spacing.x; }},
        {51, 'f', "Raster: vertikaler Knotenabstand",
         [](C_defaults &d) -> T_field { return &d.gridParams.spacing.y; }},
        {54, 'i', "Raster: minimaler horizontaler Pixelabstand",
         [](C_defaults &d) -> T_field { return &d.gridParams.minPixelSpacingX; }},
        {55, 'i', "Raster: minimaler vertikaler Pixelabstand",
         [](C_defaults &d) -> T_field { return &d.gridParams.minPixelSpacingY; }},
        {52, 'f', "polares Koordinatensystem: Knotenabstand",
         [](C_defaults &d) -> T_field { return &d.gridParams.polarStep.distance; }},
        {53, 'f', "polares Koordinatensystem: Winkelabstand",
         [](C_defaults &d) -> T_field { return &d.gridParams.polarStep.angle; }},
        {56, 'f', "polares Koordinatensystem: minimaler Winkelabstand",
         [](C_defaults &d) -> T_field { return &d.gridParams.minPolarAngle; }},
        section("***    Axonometrie     ***"),
        {64, 'f', "Raster: Knotenabstand im axonometrischen Koordinatensystem",
         [](C_defaults &d) -> T_field { return &d.gridParams.axoSpacing; }},
        {65, 'f', "Axonometrie-Achse i: Winkel",
         [](C_defaults &d) -> T_field { return &d.axonometry.angleI; }},
        {66, 'f', "Axonometrie-Achse j: Winkel",
         [](C_defaults &d) -> T_field { return &d.axonometry.angleJ; }},
        {67, 'f', "Axonometrie-Achse k: Winkel",
         [](C_defaults &d) -> T_field { return &d.axonometry.angleK; }},
        {69, 'i', "Axonometrietyp", [](C_defaults &d) -> T_field { return &d.axonometry.type; }},
        section("***    Anlagenplanung     ***"),
        {74, 'f', "Kreuzpunkte: Rasterabstand",
         [](C_defaults &d) -> T_field { return &d.plant.crossGridSpacing; }},
        {75, 'f', "Kreuzpunkte: Winkel",
         [](C_defaults &d) -> T_field { return &d.plant.crossAngle; }},
        {76, 'f', "Rohrbogen: Faktor",
         [](C_defaults &d) -> T_field { return &d.plant.bendFactor; }},
        {77, 'f', "Rohrleitung: Nennweite",
         [](C_defaults &d) -> T_field { return &d.plant.nominalWidth; }},
        {98, 'i', "0=Normales Sortieren, 1=Sortieren fuer Anlagenplanung",
         [](C_defaults &d) -> T_field { return &d.sortMode; }},
        section("***     VELMAR     ***"),
        {96, 'i', "Stift fuer duenne Velmar-Linien",
         [](C_defaults &d) -> T_field { return &d.velmarThinPen; }},
        {97, 'i', "Stift fuer dicke Velmar-Linien",
         [](C_defaults &d) -> T_field { return &d.velmarThickPen; }},
        section("***   PDM-Link   ***"),
        {126, 'i',
         "Zeichnungsrahmen in PDM-Link speichern: 0=nein, 1=nicht beim Speichern in PDM-Link, "
         "2=immer",
         [](C_defaults &d) -> T_field { return &d.pdmDrawingFrame; }},
        {127, 'i',
         "Stueckliste in PDM-Link speichern: 0=nein, 1=nicht beim Speichern in PDM-Link, 2=immer",
         [](C_defaults &d) -> T_field { return &d.pdmPartsList; }},
        {129, 's', "PDM-Link: Statusname freigegebener Objekte",
         [](C_defaults &d) -> T_field { return &d.pdmReleasedState; }},
        {131, 'S', "PDM-Link: Ordner fuer ausgecheckte Objekte",
         [](C_defaults &d) -> T_field { return &d.pdmCheckoutFolder; }},
        {132, 'i', "PDM-Link: Verbindung zum Teilestamm verwenden: 0=nein, 1=ja",
         [](C_defaults &d) -> T_field { return &d.pdmPartsLink; }},
        section("***   Digitalisierer (nur UNIX)   ***"),
        {29, 'f', "digitizer menu corner LU.x",
         [](C_defaults &d) -> T_field { return &d.digitizer.menuCorners[0].x; }},
        {30, 'f', "digitizer menu corner LU.y",
         [](C_defaults &d) -> T_field { return &d.digitizer.menuCorners[0].y; }},
        {31, 'f', "digitizer menu corner RU.x",
         [](C_defaults &d) -> T_field { return &d.digitizer.menuCorners[1].x; }},
        {32, 'f', "digitizer menu corner RU.y",
         [](C_defaults &d) -> T_field { return &d.digitizer.menuCorners[1].y; }},
        {33, 'f', "digitizer menu corner LD.x",
         [](C_defaults &d) -> T_field { return &d.digitizer.menuCorners[2].x; }},
        {34, 'f', "digitizer menu corner LD.y",
         [](C_defaults &d) -> T_field { return &d.digitizer.menuCorners[2].y; }},
        {35, 'f', "digitizer menu corner RD.x",
         [](C_defaults &d) -> T_field { return &d.digitizer.menuCorners[3].x; }},
        {36, 'f', "digitizer menu corner RD.y",
         [](C_defaults &d) -> T_field { return &d.digitizer.menuCorners[3].y; }},
        {37, 'f', "digitizer draw corner LU.x",
         [](C_defaults &d) -> T_field { return &d.digitizer.drawCorners[0].x; }},
        {38, 'f', "digitizer draw corner LU.y",
         [](C_defaults &d) -> T_field { return &d.digitizer.drawCorners[0].y; }},
        {39, 'f', "digitizer draw corner RU.x",
         [](C_defaults &d) -> T_field { return &d.digitizer.drawCorners[1].x; }},
        {40, 'f', "digitizer draw corner RU.y",
         [](C_defaults &d) -> T_field { return &d.digitizer.drawCorners[1].y; }},
        {41, 'f', "digitizer draw corner LD.x",
         [](C_defaults &d) -> T_field { return &d.digitizer.drawCorners[2].x; }},
        {42, 'f', "digitizer draw corner LD.y",
         [](C_defaults &d) -> T_field { return &d.digitizer.drawCorners[2].y; }},
        {43, 'f', "digitizer draw corner RD.x",
         [](C_defaults &d) -> T_field { return &d.digitizer.drawCorners[3].x; }},
        {44, 'f', "digitizer draw corner RD.y",
         [](C_defaults &d) -> T_field { return &d.digitizer.drawCorners[3].y; }},
        {45, 'f', "digitizer corr factor.x",
         [](C_defaults &d) -> T_field { return &d.digitizer.correction.x; }},
        {46, 'f', "digitizer corr factor.y",
         [](C_defaults &d) -> T_field { return &d.digitizer.correction.y; }},
        {47, 'i', "digitizer cursor type",
         [](C_defaults &d) -> T_field { return &d.digitizer.cursorType; }},
        section("***    sonstiges (nur UNIX)    ***"),
        {57, 'S', "Hostname of the 'safeHost'", nullptr},
        {58, 'i', "Networkadress of the serverport", nullptr},
        {62, 'i', "Delay time for NCD", [](C_defaults &d) -> T_field { return &d.ncdDelay; }},
    };
    return lines;
}

// Numbers the reader knows that the writer does not write.
std::span<const C_setting_line> C_defaults_file::readOnlyLines()
{
    // The texts are empty because these entries are never written. The values of 142 and 148 are
    // taken from a file that has them but are not put into the next one, while the effect of the
    // window size line lives on in 196 and 197.
    static const C_setting_line lines[] = {
        {142, 's', "", [](C_defaults &d) -> T_field { return &d.postscriptFolder; }},
        {148, 's', "", [](C_defaults &d) -> T_field { return &d.extraFolder; }},
        {windowSizeLine, 'i', "", nullptr},
    };
    return lines;
}

namespace {

// ---- Writing

const char *const header[] = {
    "**************************************************",
    "***     Defaulteinstellungen fuer Tolvix       ***",
    "**************************************************",
    "***",
    "***   Aufbau: <interne Funktionsnummer>  <Wert>  <Kommentar>",
    "***",
    "***   Das Feld <interne Funktionsnummer> darf nicht geaendert werden!!",
};

// Formats with the six decimals of %f, so 420 becomes "420.000000" and a value below half a
// millionth becomes zero. Both this and strtod in readDouble follow the C locale, which therefore
// has to have the same decimal character when saving and when loading.
std::string fixed(double value)
{
    // The first call only measures. A fixed buffer would be a poor match for %f, which writes out
    // all digits before the point and needs over 300 characters for the largest doubles.
    const int length = std::snprintf(nullptr, 0, "%f", value);
    std::string text(static_cast<size_t>(length), '\0');
    // The size includes the closing null, which lands on the string's own terminator; without the
    // + 1 the last decimal would be cut off.
    std::snprintf(text.data(), text.size() + 1, "%f", value);
    return text;
}

// For everything that is no setting: header, boxes and empty lines. The text goes out without
// conversion to Windows-1252.
void writePlainLine(C_outstream &out, const std::string &text)
{
    out.writeLine(text.c_str(), 0);
}

// "number TAB value TAB(S) # comment", ended by CR LF.
void writeSettingLine(C_outstream &out, int number, char format, const std::string &value,
                      const char *comment)
{
    // The gap has to hold at least one TAB, since that is what separates the value from the
    // comment behind it.
    const char *gap = format == 'i' || format == 'S' ? "\t\t" : "\t";
    // The comment is converted here and nowhere earlier, so the layout's texts can be UTF-8 in the
    // source: the two bytes of an "ö" become the single byte 0xF6. The value is joined in
    // unconverted.
    const std::string line = std::to_string(number) + "\t" + value + gap + "# " +
                             utf8ToCp1252(comment).c_str();
    // The 1 asks for CR LF, where the plain lines pass 0 for LF.
    out.writeLine(line.c_str(), 1);
}

// Writes six lines: two of "***", the title between two rows of stars, and a closing "***".
void writeSection(C_outstream &out, const char *title)
{
    // As many stars as the title has bytes, which equals its width as long as it is ASCII: the 19
    // characters of the Plotten title get 19 stars.
    const std::string stars(std::string(title).size(), '*');
    for (const std::string &line : {std::string("***"), std::string("***"), stars,
                                    std::string(title), stars, std::string("***")})
        writePlainLine(out, line);
}

// A field's value as the file shows it; angles in degrees.
std::string fieldText(const T_field &field, bool angle)
{
    // The visit picks the conversion from the pointer type held, so a new plain setting of one of
    // the six types needs an entry in the layout and no code here.
    return std::visit(
        [angle](auto *value) -> std::string {
            using T = std::remove_pointer_t<decltype(value)>;
            // Texts come first, then double and float together. What remains are the integers;
            // std::to_string promotes an 8-bit field to int, so a value of 65 is written as "65"
            // and not as a letter. A float angle is divided in double, because radiansPerDegree is
            // a double.
            if constexpr (std::is_same_v<T, C_string>)
                return value->c_str();
            else if constexpr (std::is_floating_point_v<T>)
                return fixed(angle ? *value / radiansPerDegree : *value);
            else
                return std::to_string(*value);
        },
        field);
}

} // namespace

// The settings are taken as non-const only because the layout's functions return pointers that can
// also be written through. The host, the port and the base folder do not come from d but from
// safeHost() and fileFolders(), so they are the same whichever settings object is written.
bool C_defaults_file::write(C_defaults &d, C_outstream &out)
{
    for (const char *line : header)
        writePlainLine(out, line);
    // Fetched once for the four corner lines, in the order of their numbers: x and y of the lower
    // left corner, then x and y of the upper right one.
    double corners[4];
    d.drawingArea.getCorners(corners[0], corners[1], corners[2], corners[3]);

    // The special numbers are sorted out first, and the last branch takes the plain fields. The
    // branches must cover each entry whose field function is null.
    for (const C_setting_line &line : layout()) {
        const int n = line.number;
        if (n == sectionNumber) {
            writeSection(out, line.text);
        } else if (n == blankNumber) {
            writePlainLine(out, "");
        } else if (n == penLines) {
            // One layout entry becomes one line per pen, all with the number 106. The pen number
            // appears only in the comment, which the reader ignores; it counts the lines instead,
            // so this loop must run upwards from pen 1.
            for (int pen = 1; pen <= C_defaults::penCount; ++pen) {
                char comment[64];
                // The two-character pen number keeps the comments aligned: pen 1 ends in " 1"
                // after the text's own blank, pen 20 in "20".
                std::snprintf(comment, sizeof comment, "%s%2d", line.text, pen);
                writeSettingLine(out, n, line.format, fixed(d.getPenWidth(pen)), comment);
            }
        } else if (n == layerNumberLine) {
            for (int layer = 0; layer < C_defaults::layerColorCount; ++layer) {
                // A layer with colour 0 gets no lines at all. Reading such a file therefore does
                // not touch that layer's colour, which stays what it was in the settings object.
                if (d.layerColours[layer] == 0)
                    continue;
                // The 70 line has to go out directly before its 71 line, because the reader gives
                // a colour to the layer it saw last.
                writeSettingLine(out, layerNumberLine, 'i', std::to_string(layer), line.text);
                writeSettingLine(out, layerColourLine, 'i',
                                 std::to_string(d.layerColours[layer]), "Ebenenfarbe");
            }
        } else if (n >= firstCornerLine && n <= lastCornerLine) {
            // 25, for instance, takes corners[2], the x of the upper right corner.
            writeSettingLine(out, n, line.format, fixed(corners[n - firstCornerLine]), line.text);
        } else if (n == hostLine) {
            writeSettingLine(out, n, line.format, safeHost().getHost().c_str(), line.text);
        } else if (n == portLine) {
            writeSettingLine(out, n, line.format, std::to_string(safeHost().getPort()), line.text);
        } else if (n == baseFolderLine) {
            // Only the base folder itself is saved; the two backup folder entries that the reader
            // fills from the same line are not written under this number.
            writeSettingLine(out, n, line.format, fileFolders().baseFolder.c_str(), line.text);
        } else if (n == decimalsLine) {
            // Leaves out the top bit: a field value of 131 is written as 3.
            writeSettingLine(out, n, line.format,
                             std::to_string(d.dimStyle.decimals & decimalsMask), line.text);
        } else {
            // Calls the field function without a null check, so an entry that has none must have
            // been caught by a branch above.
            writeSettingLine(out, n, line.format, fieldText(line.field(d), isAngle(n)), line.text);
        }
    }
    // No step here reports a failure; the value is what the caller's callback hands on to
    // saveReplacing.
    return true;
}

namespace {

// ---- Reading

// The next field as a value; false when the line has none, or when the next field is already the
// comment (a text setting written empty).
bool nextValue(C_tab_token &fields, C_string &value)
{
    // Fields are taken in order, so this counts on the number having been read from the line
    // already. The test for '#' also means that a text beginning with '#' cannot be kept: it goes
    // out as it is and reads back empty.
    return fields.getField(value) != 0 && value.c_str()[0] != '#';
}

// Integers read as atoi does, cut to the range of int; 0 when there is no value.
int readInt(C_tab_token &fields)
{
    C_string value;
    // A missing value gives 0 and that 0 is stored, so an integer setting without a value is
    // overwritten, unlike a length or factor, which keeps what it had.
    return nextValue(fields, value) ? strtolInt(value.c_str(), 10) : 0;
}

// False, and the number unchanged, when there is no value or it is no finite number.
bool readDouble(C_tab_token &fields, double &number)
{
    C_string value;
    // Leaving here, before number is touched, is what lets callers pass the setting itself and
    // keep its value on a bad line.
    if (!nextValue(fields, value))
        return false;
    char *end = nullptr;
    // Text behind the number is ignored, so "2.5mm" reads as 2.5.
    const double read = std::strtod(value.c_str(), &end);
    // When end has not moved, no digits were found. The finite check is needed besides, because
    // strtod accepts words such as "inf" and "nan" and turns an overflowing "1e999" into infinity.
    if (end == value.c_str() || !std::isfinite(read))
        return false;
    number = read;
    return true;
}

// The text of the value; empty when there is none.
C_string readText(C_tab_token &fields)
{
    // The check for a value comes first, since value may already hold the start of the comment
    // when nextValue says no.
    C_string value;
    return nextValue(fields, value) ? value : C_string("");
}

// Stores the value into the field as its type takes it: integers cut to the field's width,
// angles from degrees.
void storePlain(const T_field &field, C_tab_token &fields, bool angle)
{
    // The counterpart of fieldText: the pointer type chooses how the text is read, and the
    // layout's format letter plays no part.
    std::visit(
        [&fields, angle](auto *target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, C_string>) {
                *target = readText(fields);
            } else if constexpr (std::is_same_v<T, double>) {
                // The conversion hangs on the success of the read. Without that, a line with a
                // missing value would multiply the radians already in the field by the factor and
                // shrink the angle on each load.
                if (readDouble(fields, *target) && angle)
                    *target *= radiansPerDegree;
            } else if constexpr (std::is_same_v<T, float>) {
                // A float field cannot be handed to readDouble, so the value goes through a local
                // double, where the degrees are converted before it is narrowed.
                double read = 0.0;
                // A finite double may still be too large for a float, and converting such a value
                // is undefined, so it is dropped and the field keeps its value.
                if (readDouble(fields, read) && std::fabs(read) <= FLT_MAX)
                    *target = static_cast<float>(angle ? read * radiansPerDegree : read);
            } else {
                *target = static_cast<T>(readInt(fields));
            }
        },
        field);
}

// A default layer must name a layer 1..254; anything else is none. The settings take it first,
// then the layer table drops the kind's layer and takes the new one, naming it.
void setDefaultLayer(C_defaults &d, void (C_defaults::*store)(int),
                     void (C_layer_table::*name)(int), int layer)
{
    // A line without a value reads as 0 and so means none, as do 255 and negative numbers. This
    // differs from the writing layer, number 22, which falls back to layer 1.
    const int checked = layer >= 1 && layer <= 254 ? layer : 0;
    (d.*store)(checked);
    (d.getLayerTable().*name)(0);
    (d.getLayerTable().*name)(checked);
}

// What the lines read so far leave for the end of the file, or for the lines that follow.
struct C_read_state
{
    // The four corners are gathered here because their lines may come in any order and the drawing
    // area is set as a whole. A file that has only some of them gets the rest from these values.
    double corners[4] = {0.0, 0.0, 420.0, 297.0};    // the A3 sheet unless the file has 23-26
    // Counts the 106 lines met so far; the next one belongs to pen penLine + 1.
    int penLine = 0;
    // -1 until the first 70 line, which makes a colour line before it have no effect.
    int layer = -1;                                   // the layer of the last 70 line
};

} // namespace

// Changes only what the file names, apart from the drawing area, which is set in any case. When a
// plain number occurs twice, the later usable value wins. The host, port and base folder lines
// change safeHost() and fileFolders(), which lie outside d.
void C_defaults_file::read(C_defaults &d, C_instream &in)
{
    // Indexed by the setting number itself, so entries 0 and 1 stay null, as do numbers that have
    // no setting, such as 93 and 128.
    const C_setting_line *byNumber[lastNumber + 1] = {};
    // The test against firstNumber keeps out the boxes and empty lines, whose -1 would be an index
    // before the array. The pointers stay valid because both tables are static.
    for (std::span<const C_setting_line> lines : {layout(), readOnlyLines()})
        for (const C_setting_line &line : lines)
            if (line.number >= firstNumber)
                byNumber[line.number] = &line;

    // Lives across all lines, since the pen count, the current layer and the corners build up from
    // several of them.
    C_read_state state;
    C_string text;
    while (in.readTextLine(text, 0)) {
        C_tab_token fields(text);
        // Starts below firstNumber, so a line from which no number is taken, such as a header line
        // or an empty one, falls out at the range test.
        int n = 0;
        fields.getInt(n);
        // Has to come before the table is indexed, as the number is whatever stands in a file
        // edited by hand.
        if (n < firstNumber || n > lastNumber)
            continue;
        // Must stand before the lookup: 71 has no layout entry, so byNumber would give null and
        // the colour would be dropped.
        if (n == layerColourLine) {
            const int colour = readInt(fields);
            // The colour is cut to eight bits, so 256 becomes 0. The layer stays current after
            // this, and a second 71 line would replace the colour of the same layer.
            if (state.layer >= 0)
                d.setLayerColor(state.layer, colour & 255);
            continue;
        }
        const C_setting_line *line = byNumber[n];
        // An unknown number within the range is passed over and does not stop the reading.
        if (!line)
            continue;

        switch (n) {
        case layerNumberLine:
            // The mask keeps the layer within 0 to 255: 300 becomes 44, and a 70 line without a
            // value selects layer 0.
            state.layer = readInt(fields) & 255;
            break;
        case penLines:
            // Lines beyond the last pen are ignored.
            if (state.penLine < C_defaults::penCount) {
                // Starts from the present width, so the call only takes place with a value that
                // came from the line.
                double width = d.getPenWidth(state.penLine + 1);
                if (readDouble(fields, width))
                    d.setPenWidth(state.penLine + 1, width);
            }
            // Counts the line even when its value was unusable. Otherwise the widths of all
            // following lines would move to the pen before theirs.
            ++state.penLine;
            break;
        case 23:
        case 24:
        case 25:
        case 26:
            // The result is not needed: on a bad value the corner keeps its default from
            // C_read_state.
            readDouble(fields, state.corners[n - firstCornerLine]);
            break;
        case scaleLine: {
            // Read into a local first, because readDouble would store 0 or a negative scale
            // straight into the settings before the test could reject it.
            double scale = 0.0;
            if (readDouble(fields, scale) && scale > 0.0)
                d.currentAttributes.scale = scale;
            break;
        }
        case 15:
            storePlain(line->field(d), fields, false);
            // The dimension style holds its own copy of the text height, which the writer does not
            // save separately; without this line the two would differ after loading. The character
            // advance under 17 is copied for the same reason.
            d.dimStyle.height = d.dimTextStyle.height;
            break;
        case 17:
            storePlain(line->field(d), fields, false);
            d.dimStyle.charAdvance = d.dimTextStyle.charAdvance;
            break;
        case 22: {
            // A missing value reads as 0 and so leads to layer 1, as do 255 and above: there must
            // be a layer to write on, so none is no choice here.
            const int layer = readInt(fields);
            d.setWritingLayer(layer >= 1 && layer <= 254 ? layer : 1);
            break;
        }
        case 54:
        // The field is an int but the value is first cut to 16 bits, so 70000 arrives as 4464. The
        // plain branch would store it uncut.
        case 55:
            *std::get<int *>(line->field(d)) = static_cast<int16_t>(readInt(fields));
            break;
        case hostLine:
            // A line without a value passes the empty text on, so it does not leave the present
            // host untouched by skipping the call.
            safeHost().setFromUrl(readText(fields));
            break;
        case portLine:
            safeHost().setPort(readInt(fields));
            break;
        case 63: {
            const int plotter = readInt(fields);
            // Only 0 to 4 are taken and anything else becomes 1. A missing value reads as 0 and is
            // therefore plotter 0, not the fallback.
            d.defaultPlotter = static_cast<int16_t>(plotter >= 0 && plotter <= 4 ? plotter : 1);
            break;
        }
        case 72:
        case 84: {
            // Shared by the text and arc accuracy. A value outside 0.001 to 0.75 is not moved to
            // the nearest limit but ignored, so 0.8 leaves the accuracy as it was.
            double precision = 0.0;
            if (readDouble(fields, precision) && precision >= 0.001 && precision <= 0.75)
                *std::get<double *>(line->field(d)) = precision;
            break;
        }
        case 78:
            // The four kinds of default layer differ only in the pair of setters passed: the first
            // stores the number in the settings, the second names the layer in the layer table.
            setDefaultLayer(d, &C_defaults::setDimensionLayer, &C_layer_table::setDimensionLayer,
                            readInt(fields));
            break;
        case 79:
            setDefaultLayer(d, &C_defaults::setHatchLayer, &C_layer_table::setHatchLayer,
                            readInt(fields));
            break;
        case 80:
            setDefaultLayer(d, &C_defaults::setTextLayer, &C_layer_table::setTextLayer,
                            readInt(fields));
            break;
        case 83:
            setDefaultLayer(d, &C_defaults::setFourthDefaultLayer,
                            &C_layer_table::setFourthDefaultLayer, readInt(fields));
            break;
        case 91: {
            const int rows = readInt(fields);
            // Zero, negative and missing values all give 12 rows, so the table has at least one
            // row after this line.
            d.coordTableMaxRows = rows > 0 ? rows : 12;
            break;
        }
        case decimalsLine: {
            const int decimals = readInt(fields);
            // Carries over the bit the file does not show. With 130 in the field and 3 in the
            // file, 130 & ~127 leaves 128, and the result is 131, which is written as 3 again.
            const int kept = d.dimStyle.decimals & ~decimalsMask;
            d.dimStyle.decimals = static_cast<uint8_t>(kept | (decimals & decimalsMask));
            break;
        }
        case 150: {
            const int place = readInt(fields);
            // Place 3 and above are folded into 2, the choice of a separate folder.
            d.autosavePlace = place > 2 ? 2 : place;
            // Tests the value from the file, not the folded one, so a plain 2 keeps its folder.
            // The order of the lines counts here: a 180 line further down replaces the temporary
            // folder, and the writer puts 180 after 150.
            if (place > 2)
                d.autosaveFolder = tempFolder();
            break;
        }
        case baseFolderLine: {
            // What enterFolder returns, not the text of the line, is what is kept in all three
            // places below.
            const C_string folder = enterFolder(readText(fields));
            C_file_folders &folders = fileFolders();
            folders.baseFolder = folder;
            // The base folder is also entered for the DXF and plot backups, so reading a 151 line
            // replaces whatever these two entries held.
            folders.dxfBackupFolderEntry = folder;
            folders.plotBackupFolderEntry = folder;
            break;
        }
        case windowSizeLine: {
            // A plain switch: nonzero asks for the 1280 by 1024 window, while 0 stores 0 for both
            // sizes, which the comments of 196 and 197 describe as the maximum. Of this line and
            // those two, the one further down in the file decides.
            const bool set = readInt(fields) != 0;
            d.windowWidth = set ? 1280 : 0;
            d.windowHeight = set ? 1024 : 0;
            break;
        }
        default:
            // Reached only by numbers without a case above, so each of them must have a field
            // function. Adding a setting without one means adding a case as well.
            storePlain(line->field(d), fields, isAngle(n));
            break;
        }
    }

    // Done after the last line, when all corners are known. It also runs for a file without corner
    // lines, which sets the area to 420 by 297 and does not leave the earlier one.
    const double *c = state.corners;
    d.setDrawingArea(C_box(c[0], c[1], c[2], c[3]));
}

// Returns whether the file could be opened; unusable lines in it do not count as a failure. When
// it cannot be opened the settings keep their values.
bool C_defaults::readFile()
{
    // Reset first, so that a failed attempt leaves 0 even if an earlier read or write had
    // succeeded, and writeFileAtExit then creates the file.
    fileState = 0;
    int status = 0;
    C_instream in(expandPath(defaultsPath).c_str(), status);
    if (status != 0)
        return false;
    // From here on the file counts as present, so leaving the program will not write over it,
    // including what was changed in it by hand.
    fileState = 1;
    C_defaults_file::read(*this, in);
    return true;
}

// Returns true only when saveReplacing reports the file as saved; its other results all give
// false.
bool C_defaults::writeFile()
{
    const C_string path = expandPath(defaultsPath);
    return saveReplacing(path.c_str(), [this](C_outstream &out) {
               // Set inside the callback, so the flag changes only once saveReplacing has a stream
               // and asks for the content.
               fileState = 1;
               return C_defaults_file::write(*this, out);
           }) == T_save_result::saved;
}

// Provides the file for the next run when this one neither found nor wrote one.
void C_defaults::writeFileAtExit()
{
    // Settings changed during a run are not saved by this when a file was read at the start; that
    // takes a call to writeFile. The result is dropped, so a failure here goes unreported.
    if (fileState == 0)
        writeFile();
}
