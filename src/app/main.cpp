// The program's entry: the run registers what each subsystem contributes to the program's
// tables, then builds the program and runs it.

#include "ui/startup.h"

int main(int argc, char **argv)
{
    return runProgram(argc, argv);
}
