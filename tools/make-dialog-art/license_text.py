#!/usr/bin/env python3
"""Writes data/license.txt, the text of the information dialog: our own
words, then the licence notices of every font and library the game ships or
links, taken word for word from the Debian packages' copyright files; and its
English edition lang/en/data/license.txt (our words in English, the English
version of a licence that has one in Japanese and English).

    tools/make-dialog-art/license_text.py <assets folder>

The output depends only on those files, so it is the same on every run on
the same system."""

import pathlib
import re
import sys

DOC = pathlib.Path("/usr/share/doc")

HEADER = """このゲームの物語、プログラム、画像、音楽と効果音は、Velquor の開発チームがこのゲームのために作ったものです。

ゲームの中の文字は、下にあるフリーフォントで表示しています。また、画面の表示、音の再生、セーブデータの読み書きには、下のライブラリを使っています。作者の皆さんに感謝します。それぞれの著作権表示とライセンスの原文を、そのまま記します。
"""

FOOTER = """
――――――――――――――――

パソコン版は、このほかにオペレーティングシステムに入っている音声・画面・画像形式のライブラリを SDL を通して使います。それらのライセンスは、オペレーティングシステムの文書に記されています。
"""

HEADER_EN = """The story, program, pictures, music and sound effects of this game were made for it by the Velquor team.

The game's text is shown in the free fonts below, and the screen, the sound and the save data are handled by the libraries below. Our thanks go to their authors. Each one's copyright notice and licence follow, word for word.
"""

FOOTER_EN = """
――――――――――――――――

The desktop version also uses, through SDL, the sound, display and picture format libraries of the operating system. Their licences are in the operating system's documentation.
"""

# What each part is used for, in English (the Japanese of ENTRIES and BUILT_IN as keys).
USES_EN = {
    "文章の表示": "text",
    "開発パートの画面の文字": "the development screen's letters",
    "画面、入力、音": "screen, input, sound",
    "画像の読み込みと保存": "loading and saving pictures",
    "文字の描画": "drawing text",
    "音楽と効果音の再生": "playing music and sound effects",
    "セーブデータの圧縮": "compressing save data",
    "セーブデータの保存形式": "the save data's format",
    "セーブデータの読み書き": "reading and writing save data",
    "データファイルの読み込み": "reading data files",
    "PNG 画像の読み込み": "reading PNG pictures",
    "スクリーンショットの保存": "saving screenshots",
    "文字の並べ方": "shaping text",
    "音声ファイルの読み込み": "reading sound files",
    "音声ファイルの再生": "playing sound files",
    "文章の改行位置": "where lines break",
}
TITLES_EN = {"IPAexゴシック": "IPAex Gothic", "BudouX の日本語モデル": "BudouX Japanese model"}

# (title, what the game uses it for, package, licence name in its copyright
# file, copyright lines (None: those of the "Files: *" stanza; "": the
# licence text carries them), where to cut the licence text (None: all of it))
ENTRIES = [
    ("IPAexゴシック", "文章の表示", "fonts-ipaexfont-gothic", "IPA-1", None, "IPA Font License Agreement v1.0"),
    ("DotGothic16", "開発パートの画面の文字", "fonts-dotgothic16", "OFL-1.1", None, None),
    ("SDL2", "画面、入力、音", "libsdl2-2.0-0", "zlib/libpng", "Copyright (C) 1997-2023 Sam Lantinga", None),
    ("SDL2_image", "画像の読み込みと保存", "libsdl2-image-2.0-0", "zlib/libpng", "Copyright (C) 1997-2023 Sam Lantinga", None),
    ("SDL2_ttf", "文字の描画", "libsdl2-ttf-2.0-0", "zlib/libpng", "Copyright (C) 2001-2022 Sam Lantinga", None),
    ("SDL2_mixer", "音楽と効果音の再生", "libsdl2-mixer-2.0-0", "zlib/libpng", "Copyright (C) 1997-2022 Sam Lantinga", None),
    ("zlib", "セーブデータの圧縮", "zlib1g", "Zlib", None, None),
    ("minizip", "セーブデータの保存形式", "libminizip1", "zlib", None, None),
    ("pugixml", "セーブデータの読み書き", "libpugixml1v5", "Expat", None, None),
    ("RapidJSON", "データファイルの読み込み", "rapidjson-dev", "Expat", None, None),
    ("libpng", "PNG 画像の読み込み", "libpng16-16", "libpng", None, None),
    ("libjpeg-turbo", "スクリーンショットの保存", "libjpeg62-turbo", "BSD-BY-LC-NE",
     "Copyright (C) 1991-2020, Thomas G. Lane, Guido Vollbeding\nCopyright (C) 2009-2022 D. R. Commander\n"
     "This software is based in part on the work of the Independent JPEG Group.", None),
    ("libjpeg-turbo (BSD)", "", "libjpeg62-turbo", "BSD-3-clause", "Copyright (C) 2009-2022 D. R. Commander", None),
    ("FreeType", "文字の描画", "libfreetype6", "FTL",
     "Portions of this software are copyright (C) 2022 The FreeType Project (www.freetype.org). All rights reserved.", None),
    ("HarfBuzz", "文字の並べ方", "libharfbuzz0b", "MIT", "Copyright (C) 2005-2023 Behdad Esfahbod, Google, Inc, Red Hat, Inc and others", None),
    ("libogg", "音声ファイルの読み込み", "libogg0", "BSD-3-clause", None, None),
    ("libvorbis", "音声ファイルの再生", "libvorbis0a", "BSD-3-Clause", "", None),
]

# Parts built into the game that no Debian package brings: (title, use,
# copyright, the licence's file in Debian's common licences).
BUILT_IN = [
    ("BudouX の日本語モデル", "文章の改行位置", "Copyright 2021 Google LLC", "Apache-2.0"),
]
COMMON_LICENSES = pathlib.Path("/usr/share/common-licenses")


def stanzas(package):
    return (DOC / package / "copyright").read_text(encoding="utf-8").split("\n\n")


def unfold(text):
    """A copyright-file field body as plain text: the leading space goes, a
    lone "." is an empty line."""
    lines = []
    for line in text.split("\n"):
        line = line[1:] if line.startswith(" ") else line
        lines.append("" if line.strip() == "." else line.rstrip())
    return "\n".join(lines).strip("\n")


def width(text):
    """Columns a line takes in a fixed-width listing: wide letters count two."""
    return sum(2 if ord(ch) >= 0x2E80 else 1 for ch in text)


LIST_START = re.compile(r"^(\d+[.)．]|[-*•・]|\([a-z0-9]+\)|[a-z]\)|第\d+条|[A-Z][A-Za-z ]*:$)")


def reflow(text):
    """Joins the lines the copyright files break at a fixed width, so the
    dialog can wrap them at its own; short lines, blank lines and list items
    stay where they are."""
    out = []
    for line in text.split("\n"):
        body = line.strip()
        prev = out[-1] if out else ""
        if body and prev.strip() and width(prev) >= 58 and not LIST_START.match(body):
            wide = ord(prev[-1]) >= 0x2E80 and ord(body[0]) >= 0x2E80
            out[-1] = prev.rstrip() + ("" if wide else " ") + body
        else:
            out.append(line)
    return "\n".join(out)


def licence_text(package, name):
    for stanza in stanzas(package):
        first, _, rest = stanza.lstrip("\n").partition("\n")
        if first.strip() == "License: " + name and rest.strip():
            return unfold(rest)
        # A "Files: *" stanza may carry the licence text itself.
        if stanza.lstrip("\n").startswith("Files: *"):
            marker = "\nLicense: " + name + "\n"
            if marker in stanza:
                return unfold(stanza.split(marker, 1)[1])
    raise SystemExit(f"{package}: no licence text for {name}")


def main_copyright(package):
    for stanza in stanzas(package):
        stanza = stanza.lstrip("\n")
        if stanza.startswith("Files: *"):
            body = stanza.split("Copyright:", 1)[1].split("\nLicense:", 1)[0]
            lines = [line.strip() for line in body.strip().split("\n") if line.strip()]
            return "\n".join(line if line.startswith("Copyright") else "Copyright (C) " + line for line in lines)
    raise SystemExit(f"{package}: no Files: * stanza")


def heading(title, use, english):
    if not english:
        return f"■ {title}" + (f"（{use}）" if use else "")
    return f"■ {TITLES_EN.get(title, title)}" + (f" ({USES_EN[use]})" if use else "")


def license_file(english):
    """The whole text: in Japanese, a licence written in both languages up
    to its English version; in English, that version."""
    parts = [HEADER_EN if english else HEADER]
    for title, use, package, name, copyright, cut in ENTRIES:
        text = licence_text(package, name)
        if cut:
            text = cut + text.split(cut, 1)[1] if english else text.split(cut, 1)[0].rstrip()
        text = reflow(text)
        if copyright is None:
            copyright = main_copyright(package)
        notice = copyright + "\n\n" if copyright else ""
        parts.append("\n――――――――――――――――\n\n" + heading(title, use, english) + "\n\n" + notice + text + "\n")
    for title, use, copyright, licence in BUILT_IN:
        text = reflow((COMMON_LICENSES / licence).read_text(encoding="utf-8").strip("\n"))
        parts.append("\n――――――――――――――――\n\n" + heading(title, use, english) + "\n\n" + copyright + "\n\n" + text + "\n")
    parts.append(FOOTER_EN if english else FOOTER)
    return "".join(parts)


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: license_text.py <assets folder>")
    assets = pathlib.Path(sys.argv[1])
    for english, out in ((False, assets / "data" / "license.txt"), (True, assets / "lang" / "en" / "data" / "license.txt")):
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(license_file(english), encoding="utf-8")
        print(f"wrote {out}")


if __name__ == "__main__":
    main()
