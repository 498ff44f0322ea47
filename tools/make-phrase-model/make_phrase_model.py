#!/usr/bin/env python3
"""Writes src/engine/text/PhraseModelJa.cpp, the table of the Japanese phrase
model that the line breaker reads, from the model file of the npm package
budoux (Apache License 2.0, Copyright 2021 Google LLC):

    npm pack budoux@0.9.2            # budoux-0.9.2.tgz, from the npm registry
    tools/make-phrase-model/make_phrase_model.py budoux-0.9.2.tgz <repository>

The model gives each feature (a letter, a pair or a triple of UTF-16 units at
a fixed place around a gap between two letters) a score; the entries are
written sorted, so the output is the same on every run."""

import json
import pathlib
import sys
import tarfile

MODEL_MEMBER = "package/src/data/models/ja.ts"
# The feature groups in the order the breaker numbers them.
GROUPS = ["UW1", "UW2", "UW3", "UW4", "UW5", "UW6", "BW1", "BW2", "BW3", "TW1", "TW2", "TW3", "TW4"]


def read_model(tarball):
    with tarfile.open(tarball) as archive:
        text = archive.extractfile(MODEL_MEMBER).read().decode("utf-8")
    # "export const model: {...} = {...};": the object after the last "= ".
    return json.loads(text[text.rindex("= {") + 2:].strip().rstrip(";"))


def units(key):
    data = key.encode("utf-16-le")
    return [int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2)]


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: make_phrase_model.py <budoux tarball> <repository>")
    model = read_model(sys.argv[1])
    unknown = set(model) - set(GROUPS)
    if unknown:
        raise SystemExit(f"unknown feature groups: {sorted(unknown)}")
    rows = []
    for group_index, group in enumerate(GROUPS):
        for key, score in model.get(group, {}).items():
            code = units(key)
            if len(code) != {"U": 1, "B": 2, "T": 3}[group[0]]:
                raise SystemExit(f"{group} key {key!r} has {len(code)} units")
            rows.append((group_index, code, int(score)))
    rows.sort()
    out = [
        "// Made by tools/make-phrase-model/make_phrase_model.py from the Japanese phrase model",
        "// of budoux 0.9.2 (Apache License 2.0, Copyright 2021 Google LLC). Do not edit.",
        '#include "engine/text/PhraseModel.h"',
        "",
        "namespace vq::phrase {",
        "",
        "const Feature kJapaneseModel[] = {",
    ]
    for group_index, code, score in rows:
        padded = code + [0] * (3 - len(code))
        out.append("    {%d, %d, {0x%04X, 0x%04X, 0x%04X}, %d}," % (group_index, len(code), *padded, score))
    out += [
        "};",
        "",
        "const int kJapaneseModelSize = static_cast<int>(sizeof(kJapaneseModel) / sizeof(kJapaneseModel[0]));",
        "",
        "} // namespace vq::phrase",
        "",
    ]
    target = pathlib.Path(sys.argv[2]) / "src/engine/text/PhraseModelJa.cpp"
    target.write_text("\n".join(out), encoding="utf-8")


if __name__ == "__main__":
    main()
