#pragma once

#include "foundation/strings.h"
#include "foundation/system_function.h"

#include <string>
#include <string_view>
#include <vector>

class C_geometric;
class C_system_function_registry;

// The link to an outside product-data-management (PDM) system. The program never talks to the
// PDM system itself: it runs the PDM client program "qd_main" once per operation, with an
// operation code on its command line, and exchanges drawings and answers with it through files
// in one work folder:
//   ZCH_AKT.kvd     the drawing stored into the PDM system, or delivered by it
//   qd_aus.dat      the client's answer: drawing number and index, each the first word of a line
//   qderror.dat     the client's report of a failed run, shown in the text editor
//   RAHMEN_AKT.dxf  the drawing frame the PDM system keeps for the drawing, read through "dxfin"
// A drawing of the PDM system carries its number and index in the tags "KIRTE_Z_NUMMER" and
// "KIRTE_Z_INDEX" of its group; its frame is the group named "CDB_Rahmen".

inline constexpr int pdmLinkFunction = 122;
inline constexpr int commandPdmStoreGroup = 273;
inline constexpr int commandPdmGroupOperation = 274;
inline constexpr const char *pdmNumberTag = "KIRTE_Z_NUMMER";
inline constexpr const char *pdmIndexTag = "KIRTE_Z_INDEX";
inline constexpr const char *pdmExchangeDrawing = "/ZCH_AKT.kvd";

// What the link keeps between operations. The folder and the program come from the environment
// when the link is first used: the work folder is "CDB_CAD" in the home folder ($HOME, else the
// program's temp folder), the client "tolvix_system/system/qd_main" below $CADDOK_HOME (none
// while it is unset). Number and index are "NULL" while no drawing is in hand.
struct C_pdm_state
{
    C_string workFolder;
    C_string clientProgram;
    C_string number{"NULL"};
    C_string index{"NULL"};
    // The operation the picking commands 273 and 274 carry out; 0 for none.
    int pendingOperation = 0;
};
C_pdm_state &pdmState();
// Makes the work folder when it is missing (one level, as the home folder holds it); a failure
// shows in the file operations that follow.
void makePdmWorkFolder();
// Forgets the state: the next use reads the environment again.
void resetPdmState();

// Number and index as the client's answer gives them: the first word (words end at a blank, a
// tab or a zero byte) of the first and of the second line; "NULL" for a missing line or a line without a
// word, and the index stays "NULL" when the first line holds no word. Lines end with LF or
// CR LF; further lines do not count.
struct C_pdm_answer
{
    std::string number = "NULL";
    std::string index = "NULL";
};
C_pdm_answer parsePdmAnswer(std::string_view text);

// The sheet code the client receives for a DIN A sheet index (0 to 6, -1 free): "AX" for a free
// format, else "A" and the index, except that A3 is "A4-H" unless keepA3 is set.
std::string pdmSheetCode(int sheetFormat, int keepA3);
// The current settings' sheet code.
std::string currentPdmSheetCode();

// The arguments of the client for an operation 1 to 10 (empty for any other): number and index
// (for operations 1, 3 and 4 "Top" and "NULL"), the operation code and, for the operations that
// store a drawing, the sheet code.
std::vector<std::string> pdmClientArguments(int operation, const std::string &number,
                                            const std::string &index, const std::string &sheet);

// The value of a tag of the element, "NULL" when it is empty.
C_string pdmTagValue(const C_geometric &element, const char *tag);

// Runs the client with the arguments and waits for it; the line "<code>  <sheet>" goes to the
// standard output afterwards for the operations that pass a sheet code. The client's exit code:
// 0 success, 1 refused, another failure. A client that is missing or cannot be started shows
// message 1402 with its path and answers -1; there is then no report to show.
int runPdmClient(const std::vector<std::string> &arguments);
// A failed client run: exit code 1 shows message 1130; another code shows the client's report
// "qderror.dat" in the text editor, waiting for it; -1 (a client that did not run, said
// already) shows nothing more.
void reportPdmClientError(int exitCode);
// Reads the client's answer file "qd_aus.dat" into the number and index in hand. An unreadable
// file shows message 1129 and leaves them as they were: false.
bool readPdmResultFile();
// The number and index of the client's answer become the element's tags; the number and index
// in hand stay as they were. An unreadable answer (message 1129) leaves the tags alone.
void tagWithPdmAnswer(C_geometric &element);

// System function 122: operations 1 to 10 (the code; the text is not used) run the client on
// the drawing. In direct mode (the PDM direct-mode setting) the whole drawing is stored for the
// client or replaced by the one it delivers; otherwise commands 273 and 274 let the user pick the
// group concerned, and a delivered drawing waits as the paste group to be placed (command 207
// or 208 as the insert-layer mode says). Any other code only makes the work folder. Answers 0 or
// a message number.
class D_pdm_link : public C_system_function
{
public:
    using C_system_function::C_system_function;
    int execute(int operation, const char *text) override;
    // The PDM frame "RAHMEN_AKT.dxf" converted by "dxfin" and inserted as the group "CDB_Rahmen":
    // the frame's header becomes the drawing's, its scale the settings', its layer records join
    // the layer table. Answers 0, or 1 when it could not be converted or read.
    static int importFrame();

private:
    int storeDrawing(int operation, bool direct);
    int deliverDrawing(int operation, bool direct);
    int operateOnDrawing(int operation, bool direct);
    int startCommand(int command);
    int placeDelivered(int operation);
};

void registerPdmLink(C_system_function_registry &registry);
