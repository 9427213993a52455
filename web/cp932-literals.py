#!/usr/bin/env python3
"""Copies C++ sources with every non-ASCII character written as the octal
escapes of its Shift-JIS (CP932) bytes.

GCC turns the game's UTF-8 literals into Shift-JIS with -fexec-charset=CP932;
Emscripten's clang has no such option, so the web build compiles these
copies instead. Octal escapes have at most three digits, so a following
digit or letter never joins them (a hex escape would swallow it). Comments
are escaped too, which does them no harm. The bytes are glibc iconv's, the
converter GCC itself uses.

Usage: cp932-literals.py SOURCE_ROOT OUTPUT_ROOT FILE...
"""
import os
import subprocess
import sys


def cp932_table(characters):
    """Each character's CP932 bytes, converted by iconv in one call. One
    that CP932 lacks can stand only in a comment (GCC refuses it in a
    literal); it becomes a question mark."""
    text = "\n".join(characters) + "\n"
    result = subprocess.run(["iconv", "-c", "-f", "UTF-8", "-t", "CP932"],
                            input=text.encode("utf-8"),
                            capture_output=True, check=True)
    encoded = result.stdout.split(b"\n")[:-1]
    if len(encoded) != len(characters):
        sys.exit("cp932-literals: iconv returned %d characters for %d" %
                 (len(encoded), len(characters)))
    return {c: e or b"?" for c, e in zip(characters, encoded)}


def main():
    source_root, output_root, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    texts = {}
    for name in files:
        with open(os.path.join(source_root, name), encoding="utf-8") as source:
            texts[name] = source.read()
    characters = sorted({c for text in texts.values() for c in text if ord(c) > 127})
    table = cp932_table(characters) if characters else {}
    for name, text in texts.items():
        escaped = "".join(
            "".join("\\%03o" % b for b in table[c]) if ord(c) > 127 else c for c in text)
        path = os.path.join(output_root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="ascii") as out:
            out.write(escaped)


if __name__ == "__main__":
    main()
