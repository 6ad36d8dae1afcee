#!/usr/bin/env python3
"""Independent model of the save ciphers; prints the expected bytes used by codec_test.cpp."""

EN = (685802481, 1218781706)
TC = (1056967073, 249734396)
INNER_SEED = 0x7E55A1B


def outer(buf, m_word, k_word):
    b = bytearray(buf)
    key = b[2] | b[3] << 8
    d = len(b) - 4
    s = key
    for i in range(d // 4):
        s = (s * m_word + k_word) & 0xFFFFFFFF
        for j in range(4):
            b[4 + 4 * i + j] ^= (s >> (8 * j)) & 0xFF
    t = key & 0xFF
    for j in range(d % 4):
        t = (t * (m_word & 0xFF) + (k_word & 0xFF)) & 0xFF
        b[4 + 4 * (d // 4) + j] ^= t
    return b


def checksum(b):
    n = (len(b) - 4) // 2
    return sum(b[4 + 2 * i] | b[5 + 2 * i] << 8 for i in range(n)) & 0xFFFF


def encode(buf, consts):
    b = bytearray(buf)
    c = checksum(b)
    b[0], b[1] = c & 0xFF, c >> 8
    return outer(b, *consts)


def inner(buf):
    b = bytearray(buf)
    x, s = INNER_SEED, 0
    for j in range(len(b) - 5):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        b[4 + j] ^= (x >> 16) & 0xFF
        s = (s + b[4 + j]) & 0xFF
    b[-1] = ~s & 0xFF
    return b


def middle(length):
    """A consistent middle form: payload bytes 0x10, 0x11, ..., key 0xBEEF."""
    b = bytearray(length)
    b[2], b[3] = 0xEF, 0xBE
    for j in range(length - 5):
        b[4 + j] = (0x10 + j) & 0xFF
    b[-1] = ~sum(b[4:-1]) & 0xFF
    c = checksum(b)
    b[0], b[1] = c & 0xFF, c >> 8
    return b


def hexs(b):
    return ", ".join("0x%02X" % v for v in b)


if __name__ == "__main__":
    for n in (5, 6, 7, 8, 9, 10, 11, 12, 13, 21):
        m = middle(n)
        print(f"// L = {n}")
        print(f"middle  {{{hexs(m)}}}")
        print(f"storedEn {{{hexs(encode(m, EN))}}}")
        print(f"storedTc {{{hexs(encode(m, TC))}}}")
        print(f"plain   {{{hexs(inner(m))}}}")
