#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Texts of the program against texts read back from the screen.

  screen_text.py compare EXPECTED_FILE READ_FILE [extra]
      Exit status 0 when every word of the expected text was read back, in order and whole.
      With "extra", other words may stand before and after the expected run (a title bar's
      icon and buttons, a box's buttons); without it the two texts must hold the same words.

Words are compared with Polish letters folded to their base letters, case ignored and
punctuation dropped, because OCR misses small marks. A word still matches a misread one
within a small edit distance, but never a word cut short: "wy" is not "wyjść?".
"""
import sys
import unicodedata

FOLD = str.maketrans("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", "acelnoszzACELNOSZZ")


def words(text):
    result = []
    for token in text.split():
        token = unicodedata.normalize("NFC", token).translate(FOLD).lower()
        token = "".join(ch for ch in token if ch.isalnum())
        if token:
            result.append(token)
    return result


def distance(a, b):
    previous = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        current = [i]
        for j, cb in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (ca != cb)))
        previous = current
    return previous[-1]


def same_word(expected, read):
    if expected == read:
        return True
    # A word cut at an edge reads as its beginning; never let that pass as a misreading.
    if expected.startswith(read) or read.startswith(expected):
        return False
    return distance(expected, read) <= max(1, len(expected) // 6)


def run_length(expected, read, start):
    """How many words of read, from start on, spell out all of expected; None if they do not.
    A mark inside a word ("Explorer`em") may come back as a space, and a space may be missed."""
    i, j = 0, start
    while i < len(expected):
        if j < len(read) and same_word(expected[i], read[j]):
            i, j = i + 1, j + 1
        elif j + 1 < len(read) and same_word(expected[i], read[j] + read[j + 1]):
            i, j = i + 1, j + 2
        elif j < len(read) and i + 1 < len(expected) and same_word(expected[i] + expected[i + 1], read[j]):
            i, j = i + 2, j + 1
        else:
            return None
    return j - start


def find_run(expected, read, extra):
    """Index in read where the expected words start, or None."""
    if not extra:
        return 0 if run_length(expected, read, 0) == len(read) else None
    for start in range(len(read)):
        if run_length(expected, read, start) is not None:
            return start
    return None


def compare(expected_path, read_path, extra):
    with open(expected_path, encoding="utf-8") as f:
        expected = words(f.read())
    with open(read_path, encoding="utf-8") as f:
        read = words(f.read())
    if not expected:
        print("nothing expected: the program holds no text here")
        return 1
    if find_run(expected, read, extra) is not None:
        return 0
    # Say where the reading went wrong, for the log.
    for i, word in enumerate(expected):
        if i >= len(read) or not same_word(word, read[i]):
            got = read[i] if i < len(read) else "(nothing)"
            print(f"word {i + 1} of {len(expected)}: expected '{word}', read '{got}'")
            break
    print("expected: " + " ".join(expected))
    print("read:     " + " ".join(read))
    return 1


def main(argv):
    if len(argv) in (4, 5) and argv[1] == "compare" and argv[4:] in ([], ["extra"]):
        return compare(argv[2], argv[3], len(argv) == 5)
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
