#!/usr/bin/env python3
"""Writes the info text as the program reads it: UTF-16 LE with a byte order mark, CR LF lines.

Usage: make_info_text.py SOURCE.utf8.txt OUT.txt
"""
import sys


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8", newline="") as f:
        text = f.read()
    text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    with open(sys.argv[2], "wb") as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
