#!/usr/bin/env python3
"""Writes an R12 ASCII DXF drawing of COUNT lines and COUNT circles on a square grid, the lines
at random angles, the circles of random radius, the same for every run (fixed seed).

    bench/grid_dxf.py FILE COUNT
"""
import math
import random
import sys


def write_grid(path, count):
    random.seed(1)
    side = max(1, math.ceil(math.sqrt(count)))
    parts = [
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n",
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n",
        "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n",
        "0\nLAYER\n2\nGEOM\n70\n0\n62\n1\n6\nCONTINUOUS\n",
        "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n",
    ]
    for i in range(count):
        x = (i % side) * 10.0
        y = (i // side) * 10.0
        angle = random.uniform(0, 2 * math.pi)
        parts.append(f"0\nLINE\n8\nGEOM\n10\n{x:.4f}\n20\n{y:.4f}\n30\n0.0\n"
                     f"11\n{x + 4 * math.cos(angle):.4f}\n21\n{y + 4 * math.sin(angle):.4f}\n31\n0.0\n")
        parts.append(f"0\nCIRCLE\n8\n0\n10\n{x + 5:.4f}\n20\n{y + 5:.4f}\n30\n0.0\n"
                     f"40\n{random.uniform(0.5, 4.5):.4f}\n")
    parts.append("0\nENDSEC\n0\nEOF\n")
    with open(path, "w") as out:
        out.write("".join(parts))


if __name__ == "__main__":
    write_grid(sys.argv[1], int(sys.argv[2]))
