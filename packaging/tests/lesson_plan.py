#!/usr/bin/env python3
"""Checks the built guide's lesson plan and the worksheet as a teacher uses
them: the plan has the parts a plan hands in, its lesson is the one its unit
plan places, its minutes make 45 and each step names worksheet steps that
are there; the worksheet's construction frame holds the circle through A, B
and C; and every screenshot of the guide prints as its paper twin, which is
what the program draws for print now.

usage: lesson_plan.py EQUIDISTANT GUIDE.html WORKSHEET.html SCREENSHOTS_DIR
"""
import html.parser
import math
import os
import re
import subprocess
import sys
import tempfile

PLAN_PARTS = ["単元名", "単元の目標", "単元計画（全１５時間）", "本時の目標", "準備", "学習の流れ",
              "予想されるつまずきと手だて", "評価", "板書計画"]
VIEWPOINTS = ["知識・技能", "思考・判断・表現", "主体的に学習に取り組む態度"]
STEPS = "①②③④⑤⑥⑦⑧"
WIDE_DIGITS = str.maketrans("０１２３４５６７８９", "0123456789")


class Page(html.parser.HTMLParser):
    """The page's elements as (tag, attributes, text) in their order."""

    def __init__(self):
        super().__init__()
        self.elements = []
        self.open = []

    def handle_starttag(self, tag, attrs):
        element = [tag, dict(attrs), ""]
        self.elements.append(element)
        if tag not in ("img", "br", "circle", "use", "line", "polyline", "meta"):
            self.open.append(element)

    def handle_endtag(self, tag):
        while self.open:
            if self.open.pop()[0] == tag:
                break

    def handle_data(self, data):
        for element in self.open:
            element[2] += data


def read(path):
    page = Page()
    with open(path, encoding="utf-8") as page_file:
        page.feed(page_file.read())
    return page.elements


def number(text):
    return int(text.translate(WIDE_DIGITS))


def check_plan(guide, faults):
    headings = [(tag, text.strip()) for tag, _, text in guide if tag in ("h2", "h3")]
    start = headings.index(("h2", "学習指導案（４５分）"))
    end = next(i for i in range(start + 1, len(headings)) if headings[i][0] == "h2")
    parts = [text for _, text in headings[start + 1:end]]
    missing = [part for part in PLAN_PARTS if part not in parts]
    if missing:
        faults.append(f"the lesson plan lacks {missing}; it has {parts}")
    first = next(i for i, (tag, _, text) in enumerate(guide) if (tag, text.strip()) == ("h2", "学習指導案（４５分）"))
    last = next(i for i in range(first + 1, len(guide)) if guide[i][0] == "h2")
    plan = "\n".join(text for tag, _, text in guide[first:last] if tag in ("p", "li", "td", "th", "h3"))
    if "児童" in plan:
        faults.append("the lower-secondary plan speaks of 児童")
    place = re.search(r"本時の位置\s*([０-９]+)／([０-９]+)", plan)
    unit = re.search(r"単元計画（全([０-９]+)時間）", plan)
    if not place or not unit or number(place.group(2)) != number(unit.group(1)):
        faults.append("本時の位置 n／m is missing or its m is not the unit plan's hours")
    elif not re.search(rf"{place.group(1)}\s*[^|。]*（本時）", plan):
        faults.append(f"the unit plan does not mark lesson {place.group(1)} as 本時")
    for viewpoint in VIEWPOINTS:
        if viewpoint not in plan:
            faults.append(f"the plan's assessment lacks {viewpoint}")
    rows = [row for row in rows_of_table_after(guide, "学習の流れ")]
    minutes = [number(m) for row in rows for m in re.findall(r"（([０-９]+)分）", row[0])]
    if sum(minutes) != 45:
        faults.append(f"the lesson's steps take {minutes} minutes, not 45 in all")
    if not rows or not rows[-1][0].startswith("まとめ") or minutes[-1] < 5:
        faults.append("the lesson does not end with a まとめ of 5 minutes or more, with time to write")
    named = {step for row in rows for cell in row for step in re.findall(f"[{STEPS}]", cell)}
    if named != set(STEPS):
        faults.append(f"the lesson's steps name the worksheet's {sorted(named)}, not ①〜⑧")


def rows_of_table_after(guide, heading):
    """The text of each cell, row by row, of the first table after the h3."""
    start = next(i for i, (tag, _, text) in enumerate(guide) if tag == "h3" and text.strip() == heading)
    table = next(i for i in range(start, len(guide)) if guide[i][0] == "table")
    rows, row = [], None
    for tag, _, text in guide[table:]:
        if tag == "tr":
            row = []
            rows.append(row)
        elif tag == "td":
            row.append(text.strip())
        elif tag == "table" and rows:
            break
    return [row for row in rows if row]


def check_worksheet(worksheet, faults):
    numbers = [text.strip() for tag, attrs, text in worksheet if attrs.get("class") == "number"]
    if numbers != [str(i) for i in range(1, 9)] and numbers != list("１２３４５６７８"):
        faults.append(f"the worksheet's steps are {numbers}, not 1 to 8")
    if not any(attrs.get("class") == "who" for _, attrs, _ in worksheet):
        faults.append("the worksheet has no fields for the class, number and name")
    vertices = []
    inside = False
    for tag, attrs, _ in worksheet:
        if tag == "g" and attrs.get("id") == "triangle":
            inside = True
        elif inside and tag == "circle":
            vertices.append((float(attrs["cx"]), float(attrs["cy"])))
        elif inside and tag != "text":
            break
    (ax, ay), (bx, by), (cx, cy) = vertices
    # The circumcentre, where the perpendicular bisectors meet.
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ox = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    oy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    radius = math.dist((ox, oy), (ax, ay))
    construction = next(attrs for tag, attrs, _ in worksheet
                        if tag == "svg" and "large" in attrs.get("class", "").split())
    left, top, width, height = map(float, construction["viewbox"].split())
    # A compass needs a little paper beyond the circle: 5 units, about 1 mm.
    room = 5
    if not (left + room <= ox - radius and ox + radius <= left + width - room and
            top + room <= oy - radius and oy + radius <= top + height - room):
        faults.append(f"the circle through A, B and C (centre {ox:.1f}, {oy:.1f}, radius {radius:.1f}) "
                      f"leaves the construction's frame {construction['viewbox']}")
    style = "".join(text for tag, _, text in worksheet if tag == "style")
    size = re.search(r"\.figure\.large\s*{\s*width:\s*([\d.]+)mm;\s*height:\s*([\d.]+)mm", style)
    if not size or abs(float(size.group(1)) / float(size.group(2)) - width / height) > 0.005:
        faults.append("the construction's size on paper is not in its frame's proportions: the scale differs")
    elif radius * float(size.group(1)) / width < 35:
        faults.append("the circle through A, B and C prints under 35 mm in radius, small for compasses")


def check_paper_twins(program, guide, screenshots, faults):
    shown = {os.path.basename(attrs["src"]) for tag, attrs, _ in guide
             if tag == "img" and attrs.get("src", "").startswith("docs/screenshots/")}
    on_screen = {name for name in shown if not name.endswith(".paper.png")}
    for name in sorted(on_screen):
        twin = name[:-len(".png")] + ".paper.png"
        mean = subprocess.run(["convert", os.path.join(screenshots, name), "-colorspace", "Gray",
                               "-format", "%[fx:mean]", "info:"], check=True, capture_output=True, text=True)
        if float(mean.stdout) < 0.5 and twin not in shown:
            faults.append(f"{name} is dark and prints as it is: it has no paper twin")
    with tempfile.TemporaryDirectory() as scratch:
        for script in sorted(f for f in os.listdir(screenshots) if f.endswith(".txt")):
            name = script[:-len(".txt")]
            drawn = os.path.join(scratch, f"{name}.png")
            subprocess.run([program, "--headless", "--input", os.path.join(screenshots, script), "--plain",
                            "--print-picture", drawn], check=True, capture_output=True)
            with open(drawn, "rb") as new, open(os.path.join(screenshots, f"{name}.paper.png"), "rb") as kept:
                if new.read() != kept.read():
                    faults.append(f"{name}.paper.png is not what the program draws for print now: "
                                  "run scripts/make-screenshots.sh")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip())
    program, guide_path, worksheet_path, screenshots = sys.argv[1:]
    guide = read(guide_path)
    faults = []
    check_plan(guide, faults)
    check_worksheet(read(worksheet_path), faults)
    check_paper_twins(program, guide, screenshots, faults)
    for fault in faults:
        print(f"FAIL: {fault}")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
