#!/usr/bin/env python3
"""The page as one file, which runs from file:// where fetch cannot load a module.

  single_file.py PAGE LOADER OUT

PAGE is the page of three files (its HTML, with its script and its module beside it, as emcc
makes them); OUT is the same HTML with the script in it, and before the script LOADER with the
module, gzipped and as base64, in place of {{{ MODULE }}}.
"""
import base64
import gzip
import pathlib
import re
import sys


def single_file(html, script_name, script, loader, module):
    """The HTML of the page with its script of that name inlined, and the module in the loader."""
    tag = f'<script async type="text/javascript" src="{script_name}"></script>'
    if html.count(tag) != 1:
        raise ValueError(f"the page does not load {script_name} exactly once")
    # Text that would end the inline script, or change how the browser reads where it ends.
    for code, name in ((script, script_name), (loader, "the loader")):
        if re.search(r"</script|<!--", code, re.IGNORECASE):
            raise ValueError(f"{name} holds text that ends an inline script")
    if loader.count("{{{ MODULE }}}") != 1:
        raise ValueError("the loader has no single place for the module")
    # mtime 0: the same module makes the same file.
    packed = base64.b64encode(gzip.compress(module, compresslevel=9, mtime=0)).decode("ascii")
    inline = "<script>\n" + loader.replace("{{{ MODULE }}}", packed) + script + "\n</script>"
    return html.replace(tag, inline)


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    page, loader, out = (pathlib.Path(a) for a in argv[1:])
    script = page.with_suffix(".js")
    html = single_file(page.read_text(encoding="utf-8"), script.name,
                       script.read_text(encoding="utf-8"), loader.read_text(encoding="utf-8"),
                       page.with_suffix(".wasm").read_bytes())
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
