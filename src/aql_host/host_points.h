#pragma once

#include "aql/values.h"
#include "foundation/geometry.h"

#include <array>
#include <cstdint>
#include <vector>

// The point table and the worlds of the host. A program makes points and passes their
// references on; worlds are the nested coordinate systems of the source drawing (an origin and a
// scale) under which its elements are placed: drawing point = scale * point + origin.

// The point table: numbers grow over all runs of the process; -1 when the table is full.
int DTAddPoint(double x, double y);
int pointCount();
// Frees the table (at the end of the program, and for tests).
void DTFreePointTable();

struct C_world
{
    C_point origin;
    double scale = 1.0;
};

struct C_world_state
{
    static constexpr int worldCount = 100;
    static constexpr int prescanCount = 10000;

    double scale = 1.0;
    C_point origin;
    std::array<C_world, worldCount> worlds{};
    // The worlds defined since the last prescan, entry 0 the base world included.
    int definedWorlds = 1;
    int currentWorld = 0;
    std::int32_t referenceCounter = 0;
    std::array<std::int16_t, prescanCount> prescan{};
    int prescanEntries = 0;
    int prescanRead = 0;
};

C_world_state &worldState();
void resetWorldState();

// Rounds a scale to three decimals, or its reciprocal below 1 (2.5004 -> 2.5, 0.3 -> 1/3.333).
double DTRoundWorldScale(double scale);
// Takes a scale from a program: refused (false, nothing changed) unless it is above 0 and finite.
bool setWorldScale(double scale);

// Numbers the world definitions of the program file before it runs, so that DTSetWorld finds
// the world defined before its place in the text; the run starts in the base world.
void DTPrescanWorlds(const char *programFile);

// The host functions of points, lengths and worlds.
void DTCreatePointOrigin(aql_value &function, aql_value *arguments, std::int32_t count,
                         aql_value &result);
void DTCreatePointRelative(aql_value &function, aql_value *arguments, std::int32_t count,
                           aql_value &result);
void point_relative(aql_value &function, aql_value *arguments, std::int32_t count,
                    aql_value &result);
void DTCreatePointSameX(aql_value &function, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void DTCreatePointSameY(aql_value &function, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void DTCreateLengthAbsolute(aql_value &function, aql_value *arguments, std::int32_t count,
                            aql_value &result);
void DTCreateLengthProd(aql_value &function, aql_value *arguments, std::int32_t count,
                        aql_value &result);
void DTCreateLengthSum(aql_value &function, aql_value *arguments, std::int32_t count,
                       aql_value &result);
void DTCreateAngleAbsolute(aql_value &function, aql_value *arguments, std::int32_t count,
                           aql_value &result);
void DTCreateWorldFirstRota(aql_value &function, aql_value *arguments, std::int32_t count,
                            aql_value &result);
void DTCreateWorldRotaScale(aql_value &function, aql_value *arguments, std::int32_t count,
                            aql_value &result);
void DTGetWorld(aql_value &function, aql_value *arguments, std::int32_t count,
                aql_value &result);
void DTSetWorld(aql_value &function, aql_value *arguments, std::int32_t count,
                aql_value &result);
