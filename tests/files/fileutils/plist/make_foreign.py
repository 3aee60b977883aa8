#!/usr/bin/env python3
"""Writes property lists as other programs leave them: Python's plistlib (texts of white space only,
integers up to 2^64 - 1), the same list in ISO-8859-1 and UTF-16, an editor's snippet with comments
and CDATA sections inside its texts, a list nested past the XML reader's depth and one in an encoding
that is not read; character references as writers spell them (a character past U+FFFF as the two
halves of its UTF-16 pair) and ones to characters XML cannot carry, a binary list, and a key holding
a terminal's control sequence. Run it from anywhere; the files land beside it."""
import os
import plistlib

HERE = os.path.dirname(os.path.abspath(__file__))

VALUES = {
    "blank": "  \n",
    "newline": "\n",
    "tab": "\t",
    "max": 2**64 - 1,
    "half": 2**63,
    "min": -(2**63),
    "count": 3,
    "caf\u00e9": "\u00e9t\u00e9 \u00ff",
}

EDITOR = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
\t<key>content</key>
\t<string>
</string>
\t<key>name<!-- shown in the menu --></key>
\t<string>pre<![CDATA[<mid>]]>post</string>
\t<key>k<![CDATA[ey]]></key>
\t<string>ab<!--c-->cd</string>
</dict>
</plist>
"""


REFERENCES = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>&#55357;&#56832;</key>
	<string>&#xD83D;&#xDE00; &#x1F600; &#233;t&#xE9;</string>
</dict>
</plist>
"""

NUL_REFERENCE = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>a</key>
	<true/>
	<key>a&#0;b</key>
	<false/>
</dict>
</plist>
"""

CONTROL_KEY = """<plist version="1.0">
<dict>
	<key>\u009b2J\u009b]0;owned</key>
</dict>
</plist>
"""


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(data)


def main():
    text = plistlib.dumps(VALUES, sort_keys=True).decode("utf-8")
    write("foreign.plist", text.encode("utf-8"))
    latin1 = text.replace('encoding="UTF-8"', 'encoding="ISO-8859-1"')
    write("foreign-latin1.plist", latin1.encode("latin-1"))
    utf16 = text.replace('encoding="UTF-8"', 'encoding="UTF-16"')
    write("foreign-utf16le.plist", ("\ufeff" + utf16).encode("utf-16-le"))
    write("foreign-utf16be.plist", ("\ufeff" + utf16).encode("utf-16-be"))
    write("editor.plist", EDITOR.encode("utf-8"))
    write("deep.plist", ("<plist><dict><key>deep</key>" + "<array>" * 120 + "</array>" * 120
                         + "</dict></plist>").encode("ascii"))
    write("references.plist", REFERENCES.encode("utf-8"))
    write("nul-reference.plist", NUL_REFERENCE.encode("utf-8"))
    write("control-key.plist", CONTROL_KEY.encode("utf-8"))
    write("binary.plist", plistlib.dumps({"count": 3}, fmt=plistlib.FMT_BINARY))
    write("shift-jis.plist", text.replace('encoding="UTF-8"', 'encoding="Shift_JIS"').encode("utf-8"))


if __name__ == "__main__":
    main()
