// The program's entry: registers what each subsystem contributes to the program's tables, then
// runs the program.

#include "elements/element_classes.h"
#include "ui/startup.h"

int main(int argc, char **argv)
{
    registerGeometricElements();
    return runProgram(argc, argv);
}
