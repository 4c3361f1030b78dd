#!/usr/bin/env python3
"""The program's translations, translations/simulationsfeld_<language>.ts.

  translations.py update [LUPDATE]   brings every .ts file up to date with the sources
  translations.py check [LUPDATE]    fails when a text of the sources has no finished
                                     translation in a language other than English
  translations.py table OUT TS...    writes the finished translations of the .ts files as a C++
                                     table, for the browser's page (which cannot read .qm files)
  translations.py shell IN OUT TS... writes the page's shell IN to OUT with its notes for a
                                     browser without JavaScript or WebAssembly in every
                                     language

The check runs lupdate on copies of the .ts files, so that a text added to the sources and
not yet in the .ts files counts as untranslated, and leaves the repository as it is.
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ROOT = pathlib.Path(__file__).resolve().parent.parent
TRANSLATIONS = ROOT / "translations"
SOURCES = ["core", "platform", "window", "web"]
SOURCE_LANGUAGE = "en"
# Translate(context, text) in window/ and platform/, TRANSLATABLE(context, text) in core/.
LUPDATE_OPTIONS = ["-tr-function-alias", "translate+=Translate,QT_TRANSLATE_NOOP+=TRANSLATABLE",
                   "-extensions", "cpp,h", "-locations", "none", "-no-obsolete", "-silent"]
PLACEHOLDER = re.compile(r"%[1-9]")


def lupdate(tool, ts_files, cwd, quiet=False):
    for ts in ts_files:
        language = ts.stem.split("_", 1)[1]
        # The source language's file keeps only what needs a form of its own (plurals).
        extra = ["-pluralonly"] if language == SOURCE_LANGUAGE else []
        subprocess.run([tool, *LUPDATE_OPTIONS, *extra, *SOURCES, "-source-language",
                        SOURCE_LANGUAGE, "-target-language", language, "-ts", str(ts)],
                       cwd=cwd, check=True, capture_output=quiet)


def problems(ts):
    found = []
    for context in ElementTree.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            where = f"{ts.name}: {name}: \"{source}\""
            if translation is None or translation.get("type") in ("unfinished", "vanished",
                                                                  "obsolete"):
                found.append(f"{where} has no finished translation")
                continue
            forms = translation.findall("numerusform") or [translation]
            for form in forms:
                text = form.text or ""
                if not text.strip():
                    found.append(f"{where} is translated as nothing")
                elif sorted(PLACEHOLDER.findall(text)) != sorted(PLACEHOLDER.findall(source)):
                    found.append(f"{where}: the translation \"{text}\" has other placeholders")
    return found


def finished_texts(ts):
    """The language of a .ts file and its finished translations, {(context, source): text}, as
    lrelease takes them: an unfinished one is left out, and the program shows the source."""
    root = ElementTree.parse(ts).getroot()
    texts = {}
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "vanished",
                                                                  "obsolete"):
                continue
            # A text with plural forms has them in <numerusform>s, which Translate has no use
            # for: it stays in English.
            if translation.text and translation.text.strip():
                texts[(name, message.findtext("source"))] = translation.text
    return root.get("language"), root.get("sourcelanguage", SOURCE_LANGUAGE), texts


def translated_languages(ts_files):
    """(language, texts) of every .ts file but the source language's, by language."""
    languages = []
    for ts in ts_files:
        language, source_language, texts = finished_texts(ts)
        if language != source_language:
            languages.append((language, texts))
    return sorted(languages, key=lambda language: language[0])


def cpp_string(text):
    # Every byte outside printable ASCII as an octal escape: the table is the same bytes
    # whatever the compiler takes the source's encoding to be.
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '\\"':
            out.append("\\" + char)
        elif 0x20 <= byte < 0x7F and char != "?":
            out.append(char)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def write_table(out, ts_files):
    arrays, tables = [], []
    for index, (language, texts) in enumerate(translated_languages(ts_files)):
        # Sorted as Translate looks them up: by context, then by source, byte for byte (the
        # order of UTF-8 is that of the code points Python sorts by).
        rows = [f"    {{{cpp_string(context)}, {cpp_string(source)}, {cpp_string(text)}}},"
                for (context, source), text in sorted(texts.items())]
        arrays += [f"const TTranslatedText kTexts{index}[] = {{", *rows, "};"]
        tables.append(f"    {{{cpp_string(language)}, kTexts{index}}},")
    body = ["namespace {", *arrays, "const TTranslationTable kTables[] = {", *tables, "};",
            "}  // namespace", "", "std::span<const TTranslationTable> TranslationTables() {",
            "    return kTables;", "}"] if tables else [
            "std::span<const TTranslationTable> TranslationTables() {", "    return {};", "}"]
    lines = ["// Made from translations/simulationsfeld_*.ts by scripts/translations.py table:",
             "// edit the .ts files, not this.", '#include "platform/web/translation_table.h"', "",
             "namespace platform_detail {", "", *body, "", "}  // namespace platform_detail", ""]
    pathlib.Path(out).write_text("\n".join(lines), encoding="utf-8")


# The shell's notes by placeholder: for a browser without JavaScript and one without
# WebAssembly, each the texts of its context.
SHELL_NOTES = {"{{{ NOSCRIPT }}}": "NoScript", "{{{ NOWASM }}}": "NoWebAssembly"}


def write_shell(shell_in, out, ts_files):
    """The shell with each of its notes' placeholders replaced by the note, in English and in
    every translation, each paragraph marked with its language."""
    languages = translated_languages(ts_files)

    def paragraph(language, text):
        text = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        return f'<p lang="{language}">{text}</p>'

    text = pathlib.Path(shell_in).read_text(encoding="utf-8")
    for placeholder, note in SHELL_NOTES.items():
        sources = sorted({source for _, texts in languages for (context, source) in texts
                          if context == note})
        if not sources:
            sys.exit(f"no .ts file has a finished text in the context {note}")
        notes = [paragraph(SOURCE_LANGUAGE, " ".join(sources))]
        for language, texts in languages:
            translated = [texts[(note, source)] for source in sources
                          if (note, source) in texts]
            if translated:
                notes.append(paragraph(language, " ".join(translated)))
        if placeholder not in text:
            sys.exit(f"{shell_in} has no {placeholder} to fill")
        text = text.replace(placeholder, "".join(notes))
    pathlib.Path(out).write_text(text, encoding="utf-8")


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "table":
        write_table(sys.argv[2], sys.argv[3:])
        return
    if len(sys.argv) >= 4 and sys.argv[1] == "shell":
        write_shell(sys.argv[2], sys.argv[3], sys.argv[4:])
        return
    if len(sys.argv) not in (2, 3) or sys.argv[1] not in ("update", "check"):
        sys.exit(__doc__)
    tool = sys.argv[2] if len(sys.argv) == 3 else "/usr/lib/qt6/bin/lupdate"
    ts_files = sorted(TRANSLATIONS.glob("simulationsfeld_*.ts"))
    if sys.argv[1] == "update":
        lupdate(tool, ts_files, ROOT)
        return
    with tempfile.TemporaryDirectory() as scratch:
        copies = [pathlib.Path(shutil.copy(ts, scratch)) for ts in ts_files]
        lupdate(tool, copies, ROOT, quiet=True)
        found = [problem for ts in copies if not ts.stem.endswith("_" + SOURCE_LANGUAGE)
                 for problem in problems(ts)]
    if found:
        print("\n".join(found))
        print(f"{len(found)} texts need a translation: run scripts/translations.py update and "
              "translate them in translations/ (docs/translations.md)")
        sys.exit(1)
    others = [ts.stem.split("_", 1)[1] for ts in ts_files if not ts.stem.endswith("_en")]
    print(f"every text has its translation in: {', '.join(others)}")


if __name__ == "__main__":
    main()
