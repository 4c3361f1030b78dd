#!/usr/bin/env python3
"""The program's translations, translations/simulationsfeld_<language>.ts.

  translations.py update [LUPDATE]   brings every .ts file up to date with the sources
  translations.py check [LUPDATE]    fails when a text of the sources has no finished
                                     translation in a language other than English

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
SOURCES = ["core", "platform", "window"]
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


def main():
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
