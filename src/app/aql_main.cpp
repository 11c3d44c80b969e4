// tolvix-aql PROGRAM [ARGUMENT...]: runs one aql program, a tool for developing and testing aql
// programs. The program's screen output goes to standard output and the interpreter's messages
// to standard error; the program's return code is the exit status (its low 8 bits: -1 gives
// 255, -2 a syntax error 254, -3 an unreadable program 253). The program's arguments are the
// program file and the arguments given.

#include "aql/runner.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: tolvix-aql PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    aql_runner runner(argv[1]);
    int code = runner.interpreter().report.return_code;
    if (code == 0)
        code = runner.run_args(argc - 1, argv + 1);
    return code & 0xff;
}
