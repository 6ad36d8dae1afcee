#!/usr/bin/env python3
"""Draws Tessaly's icon (two opposed arrows on a rounded tile) and writes it as a .ico file.

Usage: make_icon.py OUTPUT.ico
Five 32-bit images with alpha, 128, 96, 64, 48 and 32 pixels square, anti-aliased from
signed distances; the output depends on nothing but this script.
"""
import math
import struct
import sys

SIZES = (128, 96, 64, 48, 32)
TILE_TOP = (52, 152, 219)
TILE_BOTTOM = (24, 88, 158)
ARROW_EN = (255, 255, 255)
ARROW_TC = (255, 208, 92)


def sd_round_box(px, py, cx, cy, hw, hh, r):
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def sd_triangle(px, py, a, b, c):
    # Exact distance to a triangle, negative inside.
    def sub(p, q):
        return (p[0] - q[0], p[1] - q[1])

    def dot(p, q):
        return p[0] * q[0] + p[1] * q[1]

    p = (px, py)
    edges = ((a, b), (b, c), (c, a))
    d = float("inf")
    s = []
    for v0, v1 in edges:
        e = sub(v1, v0)
        w = sub(p, v0)
        t = max(0.0, min(1.0, dot(w, e) / dot(e, e)))
        dx, dy = w[0] - e[0] * t, w[1] - e[1] * t
        d = min(d, dx * dx + dy * dy)
        s.append(e[0] * w[1] - e[1] * w[0])
    inside = all(v >= 0 for v in s) or all(v <= 0 for v in s)
    return -math.sqrt(d) if inside else math.sqrt(d)


def sd_arrow(px, py, y, x_tail, x_tip, direction):
    # A bar from the tail to the head's base, and a triangular head ending at the tip.
    head_len, head_half, bar_half = 0.2, 0.15, 0.055
    x_base = x_tip - direction * head_len
    bar_cx = (x_tail + x_base) / 2
    bar = sd_round_box(px, py, bar_cx, y, abs(x_base - x_tail) / 2 + 0.01, bar_half, 0.02)
    head = sd_triangle(px, py, (x_tip, y), (x_base, y - head_half), (x_base, y + head_half))
    return min(bar, head)


def over(dst, colour, alpha):
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = [(c * alpha + d * a * (1 - alpha)) / out_a for c, d in zip(colour, (r, g, b))]
    return (mix[0], mix[1], mix[2], out_a)


def coverage(distance_units, size):
    return max(0.0, min(1.0, 0.5 - distance_units * size))


def render(size):
    pixels = []
    for row in range(size):
        line = []
        for col in range(size):
            px, py = (col + 0.5) / size, (row + 0.5) / size
            px_colour = (0.0, 0.0, 0.0, 0.0)
            tile = sd_round_box(px, py, 0.5, 0.5, 0.46, 0.46, 0.18)
            t = py
            tile_colour = tuple(a + (b - a) * t for a, b in zip(TILE_TOP, TILE_BOTTOM))
            px_colour = over(px_colour, tile_colour, coverage(tile, size))
            top = sd_arrow(px, py, 0.36, 0.22, 0.80, +1)
            px_colour = over(px_colour, ARROW_EN, coverage(top, size))
            bottom = sd_arrow(px, py, 0.64, 0.78, 0.20, -1)
            px_colour = over(px_colour, ARROW_TC, coverage(bottom, size))
            line.append(px_colour)
        pixels.append(line)
    return pixels


def dib(size, pixels):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytearray()
    for line in reversed(pixels):  # bottom-up rows
        for r, g, b, a in line:
            colour += bytes((round(b), round(g), round(r), round(a * 255)))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for line in reversed(pixels):
        row = bytearray(mask_stride)
        for col, (_, _, _, a) in enumerate(line):
            if round(a * 255) == 0:
                row[col // 8] |= 0x80 >> (col % 8)
        mask += row
    return header + bytes(colour) + bytes(mask)


def main():
    images = [dib(size, render(size)) for size in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
