#!/usr/bin/env python3
"""Reckons days' games by the rule of docs/daily.md, apart from the game's
code, with Python's own calendar: the literals of tests/replays/days.txt.

Usage: reckon-days.py YYYY-MM-DD...   (prints DATE|COURSE SEED lines)
"""
import datetime
import itertools
import sys

COURSES = ["dialup", "isdn", "adsl", "ftth"]
ORDERS = list(itertools.permutations(range(4)))  # lexicographic, as the rule numbers them


def mix(x):
    """lowbias32, modulo 2**32."""
    x &= 0xFFFFFFFF
    x ^= x >> 16
    x = (x * 0x7FEB352D) & 0xFFFFFFFF
    x ^= x >> 15
    x = (x * 0x846CA68B) & 0xFFFFFFFF
    x ^= x >> 16
    return x


def game(date):
    day = (date - datetime.date(1970, 1, 1)).days
    order = ORDERS[mix((day // 4) ^ 0x434F5552) % 24]
    return COURSES[order[day % 4]], mix(day ^ 0x44415953)


if __name__ == "__main__":
    for text in sys.argv[1:]:
        print("%s|%s %d" % (text, *game(datetime.date.fromisoformat(text))))
