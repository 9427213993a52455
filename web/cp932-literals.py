#!/usr/bin/env python3
"""Copies C++ sources with every non-ASCII character written as the octal
escapes of its Shift-JIS (CP932) bytes.

GCC turns the game's UTF-8 literals into Shift-JIS with -fexec-charset=CP932
(but for u8 literals, which stay UTF-8, and so stay here);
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


def escape(text, table):
    """The text with every non-ASCII character as octal escapes: its CP932
    bytes, but in a u8 literal its UTF-8 bytes, as GCC keeps them."""
    out = []
    i = 0
    while i < len(text):
        if text.startswith('u8"', i) and (i == 0 or not (text[i - 1].isalnum() or
                                                        text[i - 1] == "_")):
            end = i + 3
            while end < len(text) and text[end] != '"':
                end += 2 if text[end] == "\\" else 1
            out.append("".join("".join("\\%03o" % b for b in c.encode("utf-8"))
                               if ord(c) > 127 else c for c in text[i:end]))
            i = end
            continue
        c = text[i]
        out.append("".join("\\%03o" % b for b in table[c]) if ord(c) > 127 else c)
        i += 1
    return "".join(out)


def main():
    source_root, output_root, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    texts = {}
    for name in files:
        with open(os.path.join(source_root, name), encoding="utf-8") as source:
            texts[name] = source.read()
    characters = sorted({c for text in texts.values() for c in text if ord(c) > 127})
    table = cp932_table(characters) if characters else {}
    for name, text in texts.items():
        escaped = escape(text, table)
        path = os.path.join(output_root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="ascii") as out:
            out.write(escaped)


if __name__ == "__main__":
    main()
