#!/usr/bin/env python3
"""Writes the inputs of the content tools' examples in docs/authoring.md into this folder:
three 8-bit PCX sprites of a small figure that share one palette, a costume image with the
same indices in other colours, and a short 16-bit WAV. The files are committed; run this
only to make them again (the output is the same every time)."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def palette(cloth):
    """Colour 0 is the transparent magenta; 1-3 skin, 4-6 the costume, 7 the outline."""
    pal = [(255, 0, 255), (236, 188, 150), (200, 150, 112), (150, 104, 72)]
    pal += [tuple(int(c * f) for c in cloth) for f in (1.0, 0.75, 0.5)]
    pal += [(24, 20, 28)]
    pal += [(0, 0, 0)] * (256 - len(pal))
    return pal


def pcx8(width, height, pixels, pal):
    line = width + (width & 1)
    head = struct.pack('<4B6H48xBBHH', 10, 5, 1, 8, 0, 0, width - 1, height - 1, 72, 72, 0, 1, line, 1)
    out = bytearray(head.ljust(128, b'\0'))
    for y in range(height):
        row = pixels[y * width:(y + 1) * width] + [0] * (line - width)
        i = 0
        while i < line:
            run = 1
            while i + run < line and run < 63 and row[i + run] == row[i]:
                run += 1
            if run > 1 or row[i] >= 0xC0:
                out.append(0xC0 | run)
            out.append(row[i])
            i += run
    out.append(12)
    for colour in pal:
        out.extend(colour)
    return bytes(out)


def figure(width, height, lean):
    """A standing figure, feet at the bottom centre: head, trunk and legs."""
    px = [0] * (width * height)

    def fill(x0, y0, x1, y1, index):
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(width, x1)):
                px[y * width + x] = index

    cx = width // 2
    fill(cx - 9 + lean, 10, cx + 9 + lean, 28, 7)       # head outline
    fill(cx - 8 + lean, 11, cx + 8 + lean, 27, 1)
    fill(cx - 8 + lean, 20, cx + 8 + lean, 27, 2)
    fill(cx - 13, 29, cx + 13, 70, 7)                   # trunk
    fill(cx - 12, 30, cx + 12, 69, 4)
    fill(cx + 4, 30, cx + 12, 69, 5)
    fill(cx - 11, 71, cx - 2, height, 7)                # legs
    fill(cx + 2, 71, cx + 11, height, 7)
    fill(cx - 10, 71, cx - 3, height - 1, 6)
    fill(cx + 3, 71, cx + 10, height - 1, 6)
    return px


def portrait(size):
    px = [7] * (size * size)
    for y in range(1, size - 1):
        for x in range(1, size - 1):
            px[y * size + x] = 1 if y < size * 2 // 3 else 4
    return px


def wav16(rate, samples):
    data = b''.join(struct.pack('<h', s) for s in samples)
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * 2, 2, 16)
    return (b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVEfmt ' + struct.pack('<I', 16) + fmt
            + b'data' + struct.pack('<I', len(data)) + data)


def hit(rate):
    """A tenth of a second: a falling tone under a decaying buzz."""
    out = []
    for n in range(rate // 10):
        t = n / rate
        env = math.exp(-t * 40)
        tone = math.sin(2 * math.pi * (180 - 600 * t) * t)
        buzz = 1.0 if (n * 7919 % 31) < 15 else -1.0
        out.append(int(20000 * env * (0.7 * tone + 0.3 * buzz)))
    return out


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


blue = palette((60, 90, 200))
write('stand0.pcx', pcx8(40, 110, figure(40, 110, 0), blue))
write('stand1.pcx', pcx8(40, 110, figure(40, 110, 1), blue))
write('portrait_small.pcx', pcx8(25, 25, portrait(25), blue))
write('red_costume.pcx', pcx8(40, 110, figure(40, 110, 0), palette((200, 40, 40))))
write('hit.wav', wav16(22050, hit(22050)))
