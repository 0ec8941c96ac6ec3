#!/usr/bin/env python3
"""Makes the document fixtures: one small file of each kind the service reads, each holding the
words of its kind's line below, and the hostile files. Run it again after changing a line."""
import pathlib
import subprocess
import zipfile

here = pathlib.Path(__file__).resolve().parent
WORDS = {
    "pdf": "Quarterly budget review for the harbour bridge",
    "docx": "The steering group approved the lantern festival",
    "pptx": "Slide about migrating the orchard database",
    "xlsx": "Invoice total for copper cables",
    "png": "WINTER TIMETABLE",
}


def pdf(path, text):
    # One page with one line of Helvetica; the cross-reference offsets are counted as written.
    stream = f"BT /F1 18 Tf 40 700 Td ({text}) Tj ET".encode()
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        b" /Resources << /Font << /F1 5 0 R >> >> >>",
        b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    path.write_bytes(bytes(out))


def entry(name):
    # A fixed time, so that making the fixtures again changes only what their content changes.
    info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def office(path, parts):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, content in parts.items():
            archive.writestr(entry(name), content)


def types(main):
    return (
        '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
        'package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/>'
        f'<Override PartName="{main}" ContentType="application/xml"/></Types>'
    )


W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
A = 'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"'
P = 'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"'
S = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'


def docx(path, text):
    first, second = text.split(" approved ")
    body = (
        f'<w:document {W}><w:body><w:p><w:r><w:t>{first}</w:t></w:r><w:r><w:t xml:space="preserve">'
        f" approved </w:t></w:r><w:r><w:t>{second}</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>Caf\u00e9 na\u00efve \u65e5\u672c\u8a9e</w:t></w:r></w:p></w:body></w:document>"
    )
    office(path, {"[Content_Types].xml": types("/word/document.xml"), "word/document.xml": body})


def pptx(path, text):
    slide = lambda words: (
        f"<p:sld {P} {A}><p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>{words}</a:t></a:r>"
        "</a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>"
    )
    office(
        path,
        {
            "[Content_Types].xml": types("/ppt/presentation.xml"),
            "ppt/presentation.xml": f"<p:presentation {P}/>",
            "ppt/slides/slide1.xml": slide(text),
            "ppt/slides/slide2.xml": slide("Second slide closing words"),
        },
    )


def xlsx(path, text):
    label, rest = text.split(" total ")
    shared = f'<sst {S} count="2" uniqueCount="2"><si><t>{label} total</t></si><si><t>{rest}</t></si></sst>'
    sheet = (
        f'<worksheet {S}><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
        '<c r="C1"><v>1234.5</v></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>Paid in March</t>'
        "</is></c></row></sheetData></worksheet>"
    )
    office(
        path,
        {
            "[Content_Types].xml": types("/xl/workbook.xml"),
            "xl/workbook.xml": f"<workbook {S}/>",
            "xl/sharedStrings.xml": shared,
            "xl/worksheets/sheet1.xml": sheet,
        },
    )


def png(path, text):
    subprocess.run(
        ["convert", "-size", "900x160", "xc:white", "-font", "DejaVu-Sans", "-pointsize", "64",
         "-fill", "black", "-gravity", "center", "-annotate", "+0+0", text, "-strip",
         "-define", "png:exclude-chunks=date,time", str(path)],
        check=True,
    )


def hostile():
    # A Word file whose text part unpacks to 100 MiB of spaces (about 100 KiB packed).
    with zipfile.ZipFile(here / "zip-bomb.docx", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        archive.writestr(entry("[Content_Types].xml"), types("/word/document.xml"))
        with archive.open(entry("word/document.xml"), "w", force_zip64=True) as part:
            part.write(f"<w:document {W}><w:body><w:p><w:r><w:t>".encode())
            block = b" " * (1024 * 1024)
            for _ in range(100):
                part.write(block)
            part.write(b"</w:t></w:r></w:p></w:body></w:document>")
    (here / "not-a.pdf").write_bytes(b"<html><body>I only say I am a PDF</body></html>\n")
    (here / "latin1.txt").write_bytes("Caf\u00e9 cr\u00e8me".encode("latin-1"))
    (here / "page.html").write_text("<html><script>alert(document.cookie)</script></html>\n")
    # An external entity a careless parser would read from the disk.
    body = (
        '<?xml version="1.0"?><!DOCTYPE d [<!ENTITY secret SYSTEM "file:///etc/hostname">]>'
        f"<w:document {W}><w:body><w:p><w:r><w:t>before &secret; after</w:t></w:r></w:p></w:body></w:document>"
    )
    office(here / "external-entity.docx", {"[Content_Types].xml": types("/word/document.xml"), "word/document.xml": body})


def laughs():
    # Entities that each hold ten of the one before: read out, they would be 10^9 "lol"s.
    entities = '<!ENTITY lol0 "lol">' + "".join(
        f'<!ENTITY lol{n} "{("&lol%d;" % (n - 1)) * 10}">' for n in range(1, 10)
    )
    body = (
        f'<?xml version="1.0"?><!DOCTYPE d [{entities}]><w:document {W}><w:body><w:p><w:r>'
        "<w:t>&lol9;</w:t></w:r></w:p></w:body></w:document>"
    )
    office(here / "laughs.docx", {"[Content_Types].xml": types("/word/document.xml"), "word/document.xml": body})


pdf(here / "budget.pdf", WORDS["pdf"])
docx(here / "festival.docx", WORDS["docx"])
pptx(here / "orchard.pptx", WORDS["pptx"])
xlsx(here / "invoice.xlsx", WORDS["xlsx"])
png(here / "timetable.png", WORDS["png"])
(here / "notes.txt").write_text("Meeting notes: the ferry leaves at noon. \u00c4rger \u65e5\u672c\n", encoding="utf-8")
hostile()
laughs()
