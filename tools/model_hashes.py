#!/usr/bin/env python3
"""Writes Resources/Models/shipped-models.txt: the FNV-1a (64-bit) content hash
and path of every model file the game ships. The engine imports these at once;
any other model file is first tried in a child process (ModelManager)."""
import os
import sys

MODEL_EXTENSIONS = {".fbx", ".obj"}


def fnv1a64(data):
    value = 14695981039346656037
    for byte in data:
        value ^= byte
        value = (value * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return value


def main(root):
    models = os.path.join(root, "Resources", "Models")
    lines = []
    for folder, _, files in os.walk(models):
        for name in files:
            if os.path.splitext(name)[1].lower() in MODEL_EXTENSIONS:
                path = os.path.join(folder, name)
                with open(path, "rb") as handle:
                    lines.append("%016x %s" % (fnv1a64(handle.read()), os.path.relpath(path, models)))
    lines.sort(key=lambda line: line.split(" ", 1)[1])
    with open(os.path.join(models, "shipped-models.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")
    print("model hashes: %d files" % len(lines))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
