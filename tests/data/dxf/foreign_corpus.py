"""Writes small DXF drawings with ezdxf, another program's writer, into a folder: one file
CASE_VERSION.dxf for each case and each DXF version from R12 to R2018 that holds its entities.

    python3 foreign_corpus.py FOLDER
"""
import math
import sys

import ezdxf

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


def geometry(doc, msp):
    msp.add_line((0, 0), (40, 0))
    msp.add_arc((10, 10), 5, 0, 90)
    msp.add_circle((30, 30), 4)
    # A polyline of a straight segment and a half circle (bulge 1).
    msp.add_polyline2d([(0, 50), (20, 50), (20, 60)], dxfattribs={"flags": 0})
    msp.query("POLYLINE")[0].vertices[1].dxf.bulge = 1


def modern_geometry(doc, msp):
    msp.add_ellipse((50, 10), major_axis=(6, 0), ratio=0.5)
    msp.add_lwpolyline([(0, 80, 0), (10, 80, 1), (10, 90, 0)], format="xyb")
    msp.add_open_spline([(0, 100), (5, 110), (10, 100), (15, 110)], degree=3)
    # A spline given only by the points it passes through.
    msp.add_spline([(20, 100), (25, 110), (30, 100), (35, 110)])


def layers_and_colours(doc, msp):
    doc.layers.add("Kontur", color=1)
    doc.layers.add("Mitte", color=3, linetype="DASHDOT")
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Kontur"})
    msp.add_line((0, 5), (10, 5), dxfattribs={"layer": "Mitte"})
    msp.add_line((0, 10), (10, 10), dxfattribs={"layer": "Kontur", "color": 5})


def blocks(doc, msp):
    bolt = doc.blocks.new("BOLT")
    bolt.add_line((0, 0), (10, 0))
    bolt.add_circle((0, 0), 2)
    nut = doc.blocks.new("NUT")
    nut.add_blockref("BOLT", (0, 0), dxfattribs={"rotation": 90})
    msp.add_blockref("NUT", (100, 0), dxfattribs={"xscale": 2, "yscale": 2})


def text_placement(doc, msp):
    msp.add_text("LINKS", dxfattribs={"height": 5, "insert": (0, 0)})
    centred = msp.add_text("MITTE", dxfattribs={"height": 5, "halign": 1})
    centred.dxf.align_point = (50, 0)
    centred.dxf.insert = (50, 0)
    right = msp.add_text("RECHTS", dxfattribs={"height": 5, "halign": 2})
    right.dxf.align_point = (100, 0)
    right.dxf.insert = (100, 0)


def text_codes(doc, msp):
    msp.add_text("%%c20 H7 %%p0,1 45%%d", dxfattribs={"height": 3.5, "insert": (0, 0)})


def mtext(doc, msp):
    msp.add_mtext("{\\fArial|b1|i0|c0|p34;Zeile eins}\\PZeile zwei \\U+00D8",
                  dxfattribs={"char_height": 5, "insert": (50, 60), "attachment_point": 1})


def hatches(doc, msp):
    solid = msp.add_hatch(color=4)
    solid.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    lines = msp.add_hatch(color=2)
    lines.set_pattern_fill("ANSI31", scale=2)
    lines.paths.add_polyline_path([(20, 0), (30, 0), (30, 10), (20, 10)], is_closed=True)


def mirrored_and_stretched(doc, msp):
    # An arc seen from below, as other programs write a mirrored arc.
    msp.add_arc((50, 50), 20, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
    ring = doc.blocks.new("RING")
    ring.add_circle((0, 0), 5)
    msp.add_blockref("RING", (100, 0), dxfattribs={"xscale": 2, "yscale": 1})


def inches(doc, msp):
    doc.header["$INSUNITS"] = 1
    msp.add_line((0, 0), (1, 0))


def title_block(doc, msp):
    block = doc.blocks.new("TB")
    block.add_line((0, 0), (100, 0))
    block.add_attdef("NUMMER", (2, 2), dxfattribs={"height": 3.5})
    block.add_attdef("NAME", (50, 2), dxfattribs={"height": 3.5})
    insert = msp.add_blockref("TB", (0, 0))
    insert.add_attrib("NUMMER", "4711", (2, 2), dxfattribs={"height": 3.5})
    insert.add_attrib("NAME", "Welle", (50, 2), dxfattribs={"height": 3.5})


def umlauts(doc, msp):
    msp.add_text("Maß Ø20 ±0,1 Öl 90°", dxfattribs={"height": 5, "insert": (0, 0)})


def centred_paragraph(doc, msp):
    msp.add_mtext("oben\\Punten", dxfattribs={"char_height": 5, "insert": (50, 60),
                                              "attachment_point": 5})


def solids(doc, msp):
    msp.add_solid([(0, 0), (10, 0), (0, 10)], dxfattribs={"color": 1})
    msp.add_trace([(20, 0), (30, 0), (20, 5), (30, 5)], dxfattribs={"color": 3})


def cross_hatch(doc, msp):
    cross = msp.add_hatch(color=5)
    cross.set_pattern_fill("ANSI37", scale=1)
    cross.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)


def wide_polylines(doc, msp):
    msp.add_lwpolyline([(0, 0), (10, 0)], dxfattribs={"const_width": 2})
    # A segment tapering from no width to 4, and an arc of width 1 (bulge 1).
    msp.add_lwpolyline([(0, 20, 0, 4, 0), (10, 20, 1, 1, 1), (20, 20, 0, 0, 0)], format="xyseb")


# Each case: the function that draws it and the first version that holds its entities.
CASES = {
    "geometry": (geometry, "R12"),
    "modern_geometry": (modern_geometry, "R2000"),
    "layers_and_colours": (layers_and_colours, "R12"),
    "blocks": (blocks, "R12"),
    "text_placement": (text_placement, "R12"),
    "text_codes": (text_codes, "R12"),
    "mtext": (mtext, "R2000"),
    "hatches": (hatches, "R2000"),
    "mirrored_and_stretched": (mirrored_and_stretched, "R12"),
    "inches": (inches, "R2000"),
    "title_block": (title_block, "R12"),
    "umlauts": (umlauts, "R12"),
    "centred_paragraph": (centred_paragraph, "R2000"),
    "solids": (solids, "R12"),
    "cross_hatch": (cross_hatch, "R2000"),
    "wide_polylines": (wide_polylines, "R2000"),
}


def main(folder):
    for name, (draw, first) in CASES.items():
        for version in VERSIONS[VERSIONS.index(first):]:
            # A metric drawing in millimetres, as a supplier's template has it.
            doc = ezdxf.new(version, units=4)
            draw(doc, doc.modelspace())
            doc.saveas(f"{folder}/{name}_{version}.dxf")


if __name__ == "__main__":
    main(sys.argv[1])
