#!/usr/bin/env python3
"""extract_texts over a tiny source tree: a translation is kept when its
original stays, a new original comes in empty, a vanished one turns obsolete
(and comes back with its translation), and --verify finds what is missing."""

import contextlib
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import extract_texts  # noqa: E402


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def scene(*events):
    return json.dumps({"SceneNo": 1, "Events": list(events)}, ensure_ascii=False)


def talk(speaker, text):
    return {"Command": "talk", "Args": [speaker, text]}


class ExtractTexts(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        write(self.root, "assets/data/characters.json",
              json.dumps({"Characters": [{"No": 1, "Name": "アキ", "Voice": "aki"}]}, ensure_ascii=False))
        write(self.root, "assets/layers/Dialog.csb",
              json.dumps({"children": [{"name": "ButtonOK", "title": "決定"}, {"text": "OK"}]}, ensure_ascii=False))
        write(self.root, "src/ui/Dialog.cpp",
              '// 「コメント」は訳さない\n'
              'vq::log("ログ:%d", n);\n'
              'show("読み込めません。\\n"\n     "もう一度どうぞ");\n'
              'const char* rate = "収集率 %d%%";\n')

    def tearDown(self):
        self.dir.cleanup()

    def run_tool(self, *args):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = extract_texts.main(["--root", self.root, *args])
        return code, out.getvalue()

    def entries(self, rel):
        path = os.path.join(self.root, "assets/lang/en", rel)
        return {(e.msgid, e.obsolete): e for e in extract_texts.read_po(path) if e.msgid}

    def test_texts_the_player_reads_are_found_and_nothing_else(self):
        write(self.root, "assets/scenes/scene001.json", scene(
            {"Command": "comment", "Args": ["作者のメモ"]},
            talk("[c no=1]", "おはよう。[l]今日も頑張ろう。"),
            talk("？？？", "だれ？"),
            {"Command": "select", "Args": ["行く:go:1", "壊れた選択肢"]},
            {"Command": "bonus_view", "Args": ["ドリンクをもらった！"]},
            {"Command": "analytics", "Args": ["ストーリー", "開始"]}))
        self.run_tool()
        self.assertEqual(sorted(m for m, _ in self.entries("scenes/scene001.po")),
                         sorted(["おはよう。[l]今日も頑張ろう。", "？？？", "だれ？", "行く", "ドリンクをもらった！"]))
        self.assertEqual(sorted(m for m, _ in self.entries("ui.po")),
                         sorted(["決定", "読み込めません。\nもう一度どうぞ", "収集率 %d%%"]))
        self.assertIn("c-format", self.entries("ui.po")[("収集率 %d%%", False)].flags)
        with open(os.path.join(self.root, "assets/lang/en/scenes/scene001.po"), encoding="utf-8") as f:
            text = f.read()
        self.assertIn('#. speaker: アキ\n#: scene001.json event 1\nmsgid "おはよう。[l]今日も頑張ろう。"', text)
        self.assertIn('#. choice\n#: scene001.json event 3\nmsgid "行く"', text)
        self.assertEqual([m for m, _ in self.entries("data.po")], ["アキ"])

    def test_kept_new_and_obsolete_entries(self):
        write(self.root, "assets/scenes/scene001.json", scene(talk("", "残る文"), talk("", "消える文")))
        self.run_tool()
        po = os.path.join(self.root, "assets/lang/en/scenes/scene001.po")
        with open(po, encoding="utf-8") as f:
            text = f.read()
        text = text.replace('msgid "残る文"\nmsgstr ""', '# a translator\'s note\nmsgid "残る文"\nmsgstr "Stays"')
        text = text.replace('msgid "消える文"\nmsgstr ""', 'msgid "消える文"\nmsgstr "Goes \\"away\\"\\n"')
        with open(po, "w", encoding="utf-8") as f:
            f.write(text)

        write(self.root, "assets/scenes/scene001.json", scene(talk("", "残る文"), talk("", "新しい文")))
        self.run_tool()
        entries = self.entries("scenes/scene001.po")
        self.assertEqual(entries[("残る文", False)].msgstr, "Stays")
        self.assertEqual(entries[("残る文", False)].comments, ["# a translator's note"])
        self.assertEqual(entries[("新しい文", False)].msgstr, "")
        self.assertEqual(entries[("消える文", True)].msgstr, 'Goes "away"\n')
        with open(po, encoding="utf-8") as f:
            self.assertIn('#~ msgid "消える文"', f.read())

        write(self.root, "assets/scenes/scene001.json", scene(talk("", "消える文")))
        self.run_tool()
        entries = self.entries("scenes/scene001.po")
        self.assertEqual(entries[("消える文", False)].msgstr, 'Goes "away"\n')
        self.assertEqual(entries[("残る文", True)].msgstr, "Stays")
        self.assertNotIn(("新しい文", True), entries)  # nothing translated, nothing to keep

    def test_a_second_run_changes_nothing_and_check_says_so(self):
        write(self.root, "assets/scenes/scene001.json", scene(talk("", "一行目\n二行目")))
        self.assertEqual(self.run_tool("--check")[0], 1)
        self.run_tool()
        po = os.path.join(self.root, "assets/lang/en/scenes/scene001.po")
        with open(po, encoding="utf-8") as f:
            first = f.read()
        self.assertEqual(self.run_tool("--check"), (0, ""))
        self.run_tool()
        with open(po, encoding="utf-8") as f:
            self.assertEqual(f.read(), first)

    def test_verify_reports_missing_and_unbalanced_translations(self):
        write(self.root, "assets/scenes/scene001.json", scene(
            talk("", "あ[l]い"), talk("", "う"), talk("", "{hero}さん"), talk("", "[w time=1]え")))
        self.run_tool()
        po = os.path.join(self.root, "assets/lang/en/scenes/scene001.po")
        with open(po, encoding="utf-8") as f:
            text = f.read()
        for original, english in (("あ[l]い", "A, i"), ("{hero}さん", "Hey"), ("[w time=1]え", "E[w time=1]")):
            text = text.replace('msgid "%s"\nmsgstr ""' % original, 'msgid "%s"\nmsgstr "%s"' % (original, english))
        with open(po, "w", encoding="utf-8") as f:
            f.write(text)
        code, out = self.run_tool("--check", "--verify")
        self.assertEqual(code, 1)
        faults = [line for line in out.strip().split("\n") if line.startswith("assets/lang/en/scenes/")]
        self.assertEqual(len(faults), 3, out)
        self.assertIn("markup differ", faults[0])
        self.assertIn("untranslated: う", faults[1])
        self.assertIn("placeholders differ", faults[2])

    def test_escapes_and_line_feeds_survive_a_round_trip(self):
        tricky = ["「引用」は\"こう\"書く\\", "\n先頭の改行", "末尾の改行\n", "一行目\n\n三行目", "タブ\tのあと"]
        write(self.root, "assets/scenes/scene001.json", scene(*[talk("", text) for text in tricky]))
        self.run_tool()
        po = os.path.join(self.root, "assets/lang/en/scenes/scene001.po")
        self.assertEqual([m for m, _ in self.entries("scenes/scene001.po")], tricky)
        if shutil.which("msgfmt"):
            check = subprocess.run(["msgfmt", "--check", "-o", os.devnull, po], capture_output=True, text=True)
            self.assertEqual(check.returncode, 0, check.stderr)

    def test_a_broken_scene_is_reported_and_its_catalog_left_alone(self):
        write(self.root, "assets/scenes/scene001.json", "{ not json")
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            self.assertEqual(self.run_tool()[0], 0)
        self.assertIn("scene001.json", err.getvalue())
        self.assertFalse(os.path.exists(os.path.join(self.root, "assets/lang/en/scenes/scene001.po")))


if __name__ == "__main__":
    unittest.main()
