#!/usr/bin/env python3
"""Prints the four info texts that Tessaly's main window should show, read from the info text's
UTF-8 source without the program's parser: record 3's second block (field 1003), record 2's first
and second blocks (1006, 1008) and record 1's second block (1009). Each text is followed by a
line holding only a form feed.

Usage: expected_info_texts.py dlluse.utf8.txt|dlluse-zh-Hant.utf8.txt
"""
import re
import sys


def blocks(record):
    # The three text blocks open with the markers U+2741 U+32A3, U+32A5 and U+329F.
    match = re.search("\u2741\u32a3(.*?)\u2741\u32a5(.*?)\u2741\u329f", record, re.S)
    return [part.strip("\n") for part in match.groups()]


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    records = text.split("\u2741\u262f")[1:]
    wanted = [blocks(records[3])[1], blocks(records[2])[0], blocks(records[2])[1],
              blocks(records[1])[1]]
    sys.stdout.buffer.write("".join(t + "\n\f\n" for t in wanted).encode("utf-8"))


if __name__ == "__main__":
    main()
