"""PNG files of 8-bit RGBA pixels, written without filtering, and read back far enough to
compare two of them by their pixels."""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def encode(width, height, pixel):
    """The file's bytes; pixel(i, j) gives (r, g, b, a) of column i, row j from the top."""
    rows = []
    for j in range(height):
        row = bytearray([0])
        for i in range(width):
            row.extend(pixel(i, j))
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)
    return (SIGNATURE + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + _chunk(b"IDAT", raw) + _chunk(b"IEND", b""))


def image_data(data):
    """(header, inflated pixel rows) of a PNG file's bytes, or None when it is not one. Two
    encoders (or two builds of zlib) may compress the same rows differently; these do not."""
    if not data.startswith(SIGNATURE):
        return None
    at, header, compressed = len(SIGNATURE), None, b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            compressed += body
        at += 12 + length
    try:
        return header, zlib.decompress(compressed)
    except zlib.error:
        return None
