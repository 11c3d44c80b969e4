#pragma once

#include "foundation/handler.h"

// The steps of the commands that hand a picked group to the PDM client, for the operation the
// PDM link (system function 122) left pending. The drawing number and index of a group are its
// tags "KIRTE_Z_NUMMER" and "KIRTE_Z_INDEX", "NULL" when empty.

// Command 273: the picked element is written as the exchange drawing "ZCH_AKT.kvd", with point 0
// as its origin and itself as its preview, and the client stores it: operation 1 (or none) as a
// new drawing ("Top", "NULL"), 2, 5 and 8 under the group's number and index. A group without a
// number asks message 1128 first and goes on with "NULL" on yes. Elements on inactive layers
// that the settings do not save ask message 478. Any other operation writes the file only.
// Answers 1 without a picked element (message 233), without a drawing or when the file cannot
// be made (message 251), or when the user declines message 478; else 0, also after a failed
// write (message 822, the client is not run) or a failed client run.
class A_pdm_store_group : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// Command 274: the client runs operation 6, 7, 9 or 10 on the picked group's number and index;
// after a successful operation 6 the group's tags become the number and index of the client's
// answer (its other tags stay), while the link's own number and index stay. Any other operation
// does nothing. Answers 1 without a picked element (message 233); a group without a number shows
// message 1133; answers 0 otherwise.
class A_pdm_group_operation : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
