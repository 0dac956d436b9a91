#!/usr/bin/env python3
"""Draws the census list's row images: a 32 x 15 strip at 4 bits per pixel holding a
filled disc (a top-level row) and its outline (a nested row), and the matching mask,
white where the list's background shows through. Writes row_images.bmp and row_mask.bmp
beside this script."""

import os
import struct

WIDTH, HEIGHT, CELL = 32, 15, 16
# The standard 16-colour palette, as red, green, blue.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, NAVY, WHITE = 0, 4, 15


def disc_part(x, y):
    """Which shape pixel (x, y) of a 16 x 15 cell belongs to: 'fill', 'edge' or None."""
    d2 = (x - 7.5) ** 2 + (y - 7) ** 2
    if d2 <= 6.2 ** 2:
        return 'edge' if d2 > 4.9 ** 2 else 'fill'
    return None


def pixels(mask):
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            part = disc_part(x % CELL, y)
            drawn = part == 'edge' or (part == 'fill' and x < CELL)
            if mask:
                row.append(BLACK if drawn else WHITE)
            else:
                row.append(NAVY if drawn else BLACK)
        rows.append(row)
    return rows


def write_bmp(path, rows):
    stride = (WIDTH * 4 + 31) // 32 * 4
    data = b''
    for row in reversed(rows):  # bottom-up
        packed = bytes((row[i] << 4) | row[i + 1] for i in range(0, WIDTH, 2))
        data += packed + b'\0' * (stride - len(packed))
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 4, 0, len(data), 2835, 2835,
                       16, 0)
    with open(path, 'wb') as f:
        f.write(header + info + palette + data)


here = os.path.dirname(os.path.abspath(__file__))
write_bmp(os.path.join(here, 'row_images.bmp'), pixels(mask=False))
write_bmp(os.path.join(here, 'row_mask.bmp'), pixels(mask=True))
