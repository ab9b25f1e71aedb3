"""Where a generator reads what it builds on and writes what it makes.

In place (source and target the checkout) a generator rewrites the committed files; the
regeneration check points the target at a temporary folder instead, reads from the checkout as
usual and compares the two trees afterwards. Every write is recorded, so the check knows the
whole list of generated files without a second list of them.
"""
import json
import os

from . import png

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def without_comments(text):
    """A data file's text without its comment lines (those starting with //)."""
    return "".join(line for line in text.splitlines(keepends=True) if not line.lstrip().startswith("//"))


def header(comment, writer):
    """The first line of a generated scene or project file, naming the script that wrote it."""
    return comment + " Written by " + writer + "; edit the script, not this file."


class Tree:
    def __init__(self, source=ROOT, target=None, verbose=False):
        self.source = source
        self.target = target or source
        self.verbose = verbose
        self.written = []  # paths relative to the target, in the order they were written

    @property
    def in_place(self):
        return os.path.realpath(self.source) == os.path.realpath(self.target)

    def source_path(self, relative):
        return os.path.join(self.source, relative)

    def read_text(self, relative):
        with open(self.source_path(relative)) as f:
            return f.read()

    def read_json(self, relative):
        """A hand-written data file of the checkout, its comment lines left out."""
        return json.loads(without_comments(self.read_text(relative)))

    def write_bytes(self, relative, data):
        path = os.path.join(self.target, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        self.written.append(relative)
        if self.verbose:
            print("wrote", relative)

    def write_text(self, relative, text):
        self.write_bytes(relative, text.encode())

    def write_json(self, relative, comment, document, reformat=None):
        """A data file: its comment line(s) (a string or a list), then the document indented by
        one space a level, as every generated file is. `reformat` may rework the JSON text."""
        lines = [comment] if isinstance(comment, str) else comment
        text = json.dumps(document, indent=1)
        self.write_text(relative, "".join("// " + line + "\n" for line in lines) + (reformat(text) if reformat else text) + "\n")

    def write_png(self, relative, width, height, pixel):
        """A picture: pixel(i, j) gives (r, g, b, a) bytes of column i, row j from the top."""
        self.write_bytes(relative, png.encode(width, height, pixel))

    def remove_left_over(self, relative):
        """Removes a file a generator no longer makes. Only in place: elsewhere the check reports
        a committed file that claims a generator none of them writes."""
        path = os.path.join(self.target, relative)
        if self.in_place and os.path.exists(path):
            os.remove(path)
            if self.verbose:
                print("removed", relative)
