#!/usr/bin/env python3
"""Writes the page as one HTML file: its style, its scripts and the worker's script (the compiled
core with the wasm inlined, its script API and the worker) all carried inside it.

Usage: make_page.py SOURCE_DIR CORE_JS VERSION OUTPUT
"""

import re
import sys
from pathlib import Path


def read(path):
    return Path(path).read_text(encoding="utf-8")


def inline(text, name, end_tag):
    """Text fit to stand inside an element of the page: it must not end the element early."""
    for bad in (f"</{end_tag}", "<!--"):
        if re.search(re.escape(bad), text, re.IGNORECASE):
            sys.exit(f"make_page.py: {name} holds '{bad}', which would break the page")
    return text


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    source, core_js, version, output = Path(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    worker = "\n".join(
        [read(core_js), read(source / "core_api.js"), read(source / "worker.js")])
    script = "\n".join([read(source / "texts.js"), read(source / "page.js")])
    page = read(source / "page.html")
    parts = {
        "/*@STYLE@*/": inline(read(source / "page.css"), "page.css", "style"),
        "/*@WORKER@*/": inline(worker, "the worker's script", "script"),
        "/*@SCRIPT@*/": inline(script, "the page's script", "script"),
        "@VERSION@": version,
    }
    for placeholder in parts:
        if page.count(placeholder) != 1:
            sys.exit(f"make_page.py: page.html must hold {placeholder} once")
    # One pass, so that nothing inserted is taken for a placeholder.
    pattern = "|".join(re.escape(placeholder) for placeholder in parts)
    page = re.sub(pattern, lambda match: parts[match.group(0)], page)
    Path(output).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
