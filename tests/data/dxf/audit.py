"""Reads a DXF file with ezdxf, another program's reader, and prints what its audit had to
repair or found wrong, one line each; exits 1 when there was anything, 2 when it cannot read it.

    python3 audit.py FILE.dxf
"""
import sys

from ezdxf import recover


def main(path):
    try:
        doc, auditor = recover.readfile(path)
    except Exception as error:  # noqa: BLE001 - any failure to read is the finding
        print(f"unreadable: {error}")
        return 2
    findings = list(auditor.fixes) + list(auditor.errors)
    audit = doc.audit()
    findings += list(audit.fixes) + list(audit.errors)
    for finding in findings:
        print(f"{finding.code}: {finding.message}")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
