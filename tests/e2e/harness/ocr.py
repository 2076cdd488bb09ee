"""Finds captions in a screenshot.

Tesseract's page analysis is slow and loses text in outlined buttons. So the picture is cut into
phrases here, and each is read by itself, only when needed and only once.
"""

import atexit
import ctypes
import functools
import re

import numpy as np
from PIL import Image, ImageOps

from .rect import Rect

EDGE_CONTRAST = 28
# In pixels at 100% scale.
OUTLINE_WIDTH, OUTLINE_HEIGHT = 6, 14
TEXT_HEIGHTS = 5, 48
WORD_GAP = 8
READING_HEIGHT = 40

LOOKALIKES = str.maketrans("i1|!0", "llllo", " .,:;'\"‘’“”…")


def find_text(image, text, scale=1.0):
    """Yields the boxes of `text`: whole captions first, then parts of longer texts, each from top
    to bottom. Near misses count only when nothing reads exactly so."""
    wanted = _fold(text)
    if not wanted:
        raise ValueError(f"{text!r} has nothing to read")
    pixels = np.asarray(image.convert("RGB"), dtype=np.int16)
    inside, near, whole = [], [], False
    for box in _phrase_boxes(pixels, scale):
        if box.width < 2.5 * len(wanted):
            continue
        for words in _readings(pixels, box):
            errors, first, last = _best_run(words, wanted, text)
            if errors is None:
                continue
            left, right = words[first][1], words[last][2]
            found = Rect(box.x + left, box.y, right - left, box.height)
            if errors:
                near.append((errors, found))
            elif last - first + 1 == len(words):
                whole = True
                yield found
            else:
                inside.append(found)
            break
    yield from inside
    if not whole and not inside:
        yield from (found for _, found in sorted(near, key=lambda miss: miss[0]))


def read_text(image, scale=1.0):
    """Every phrase in the picture, from top to bottom."""
    pixels = np.asarray(image.convert("RGB"), dtype=np.int16)
    readings = (next(_readings(pixels, box)) for box in _phrase_boxes(pixels, scale))
    return [" ".join(word for word, _, _ in words) for words in readings if words]


def _fold(text):
    return text.lower().translate(LOOKALIKES)


def _best_run(words, wanted, text):
    """(errors, first, last) of the neighbouring words most like `wanted`. Numbers must be right."""
    allowed = len(wanted) // 8
    runs = []
    for first in range(len(words)):
        seen = ""
        for last in range(first, len(words)):
            seen += _fold(words[last][0])
            if abs(len(seen) - len(wanted)) > allowed:
                continue
            errors = _edit_distance(seen, wanted)
            if errors and not _same_digits(words[first : last + 1], text):
                continue
            if errors <= allowed:
                runs.append((errors, first, last))
    return min(runs, key=lambda run: (run[0], run[1] - run[2]), default=(None, 0, 0))


def _same_digits(words, text):
    return re.findall(r"\d", "".join(word for word, _, _ in words)) == re.findall(r"\d", text)


def _edit_distance(a, b):
    row = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        above, row = row, [i]
        for j, y in enumerate(b, 1):
            row.append(min(above[j] + 1, row[-1] + 1, above[j - 1] + (x != y)))
    return row[-1]


def _phrase_boxes(pixels, scale):
    # Comparing only left and right neighbours leaves horizontal lines out, and turns the sides of
    # buttons and fields into thin upright shapes.
    edges = np.abs(np.diff(pixels, axis=1)).max(axis=2) > EDGE_CONTRAST
    shortest, tallest = (height * scale for height in TEXT_HEIGHTS)
    gap = round(WORD_GAP * scale)
    smeared = np.zeros_like(edges)
    for shape in _shapes(edges):
        outline = shape.width <= OUTLINE_WIDTH * scale and shape.height >= OUTLINE_HEIGHT * scale
        if not outline and shape.height <= tallest:
            smeared[shape.y : shape.bottom, shape.x : shape.right + gap] = True
    boxes = [
        box._replace(width=box.width - gap + 1)
        for box in _shapes(smeared, corners_touch=False)
        if shortest <= box.height <= tallest and box.width - gap >= 3
    ]
    return _in_reading_order(boxes)


def _in_reading_order(boxes):
    rows = []
    for box in sorted(boxes, key=lambda box: box.center[1]):
        if not rows or box.center[1] - rows[-1][0].center[1] > box.height / 2:
            rows.append([])
        rows[-1].append(box)
    return [box for row in rows for box in sorted(row)]


def _shapes(mask, corners_touch=True):
    """The bounding boxes of the connected areas of `mask`."""
    rows, columns = np.nonzero(np.diff(mask, axis=1, prepend=False, append=False))
    runs = list(zip(rows[::2].tolist(), columns[::2].tolist(), columns[1::2].tolist()))
    parent = list(range(len(runs)))

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    reach = int(corners_touch)
    first_above = 0
    for i, (y, left, right) in enumerate(runs):
        while (runs[first_above][0], runs[first_above][2] + reach) <= (y - 1, left):
            first_above += 1
        above = first_above
        while runs[above][:2] < (y - 1, right + reach):
            parent[root(i)] = root(above)
            above += 1

    bounds = {}
    for i, (y, left, right) in enumerate(runs):
        box = bounds.setdefault(root(i), [left, y, right, y])
        box[0], box[2], box[3] = min(box[0], left), max(box[2], right), y + 1
    return [Rect(x, y, right - x, bottom - y) for x, y, right, bottom in bounds.values()]


def _readings(pixels, box):
    """Yields lists of (word, left, right): a second opinion follows when the first is unsure."""
    crop = pixels[max(box.y - 1, 0) : box.bottom + 1, box.x : box.right + 1]
    ink = np.abs(crop - np.median(crop, axis=(0, 1))).max(axis=2)
    dark_on_white = (255 - ink * (255 / max(ink.max(), 1))).astype(np.uint8)
    for zoom in (1.0, 0.7, 1.4):
        words, sure = _read_line(dark_on_white.tobytes(), dark_on_white.shape[::-1], zoom)
        yield words
        if sure:
            return


@functools.lru_cache(maxsize=8192)
def _read_line(grey, size, zoom):
    factor, margin = zoom * READING_HEIGHT / size[1], 10
    line = Image.frombytes("L", size, grey)
    line = line.resize([max(round(side * factor), 1) for side in size], Image.BICUBIC)
    line = ImageOps.expand(line, margin, 255)

    library, engine = _tesseract()
    library.TessBaseAPISetImage(engine, line.tobytes(), line.width, line.height, 1, line.width)
    table = ctypes.c_void_p(library.TessBaseAPIGetTsvText(engine, 0))
    rows = ctypes.string_at(table).decode().splitlines() if table else []
    library.TessDeleteText(table)

    words, confidences = [], []
    for *_, left, _, width, _, confidence, word in (row.split("\t") for row in rows):
        if word.strip():
            start = max((int(left) - margin) / factor, 0)
            words.append((word, round(start), min(round(start + int(width) / factor), size[0])))
            confidences.append(float(confidence))
    return words, min(confidences, default=0) >= 80


@functools.cache
def _tesseract():
    library = ctypes.CDLL("libtesseract.so.5")
    # Its OpenMP threads spin while they wait, which starves a busy machine. The environment is read
    # too early to help: Pillow has loaded the runtime by now.
    ctypes.CDLL("libgomp.so.1").omp_set_max_active_levels(0)
    library.TessBaseAPICreate.restype = ctypes.c_void_p
    library.TessBaseAPIGetTsvText.restype = ctypes.c_void_p
    engine = ctypes.c_void_p(library.TessBaseAPICreate())
    if library.TessBaseAPIInit3(engine, None, b"eng") != 0:
        raise RuntimeError("Tesseract has no English data: run scripts/setup")
    library.TessBaseAPISetVariable(engine, b"debug_file", b"/dev/null")
    library.TessBaseAPISetVariable(engine, b"tessedit_do_invert", b"0")
    single_line = 7
    library.TessBaseAPISetPageSegMode(engine, single_line)
    atexit.register(library.TessBaseAPIDelete, engine)
    return library, engine
