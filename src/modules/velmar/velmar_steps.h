#pragma once

#include "controller/automaton.h"
#include "foundation/handler.h"

#include <functional>
#include <string>

class C_velmar_import;

// The steps and previews of the link to the outside CAD system VELMAR. Command 253 places a
// symbol from the system's exchange file, turned towards a second point; the link commands
// measure a distance, a length or a diameter, or read a placed symbol's identifier, and hand the
// value to the link.

// The symbol being placed: read by the first preview of command 253, inserted and released by
// its second click. Null when none is held.
C_velmar_import *velmarImport();
// Forgets the symbol, the last previews and the counter that lets the first preview after a
// placement draw nothing, as at start-up.
void resetVelmarPlacement();

// The link's request for the exchange file: 1 when it is ready, else an error code of
// velmarShowError. The file is the value of the environment variable VELMAR_META with "t"
// appended; without VELMAR_META there is no link (code 0).
int requestVelmarExchangeFile(std::string &path);

// Where the link commands hand their values. The link does nothing with them unless a receiver is
// set (tests watch the values through it).
void velmarLinkHook(const std::string &value);
void setVelmarLinkReceiver(std::function<void(const std::string &)> receiver);
// Called when a link command starts; the link has nothing to prepare.
void velmarCommandHook();

// Command 253, state 0: the symbol at the cursor. Without a symbol the link is asked for the
// exchange file, which is read; a link error or an unreadable file is shown once per command.
class C_velmar_symbol_place_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;

private:
    bool reported = false;
};

// Command 253, state 1: the symbol at point 0 turned towards the cursor (towards the nearest axis
// of a rotated coordinate system).
class C_velmar_symbol_turn_feedback : public C_asm_feedback
{
public:
    void feedback(C_asm_data *data, C_point cursor, unsigned char mode) override;
};

// The origin is taken; answers 0.
class A_velmar_origin : public A_handler
{
};

// Inserts the symbol at point 1, turned towards point 0, and releases it; answers 0.
class A_velmar_place : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The measuring steps: point 1 and point 0 (the latest), the distance times the scale of the two
// elements the points were found on when both have one and the same, else the current scale.
class A_velmar_horizontal : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

class A_velmar_vertical : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

class A_velmar_distance : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked line's length times its scale.
class A_velmar_length : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked circle's or arc's diameter times its scale; any other element answers 1 and hands
// nothing over.
class A_velmar_diameter : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};

// The picked symbol's identifier: its VELMAR_TAG behind the prefix "XXXX".
class A_velmar_tag : public A_handler
{
public:
    short DoIt(C_asm_data *data, C_point cursor, int inputCode) override;
};
