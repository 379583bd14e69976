#!/usr/bin/env python3
"""Writes the editor's skin: Panel/Resources/AppSkins.xml and its images in Panel/Resources/SkinImages/.

Standard library only. The look is a dark hardware face: two pad banks (green and red accents), the knob
bank, the note-repeat and channel panels and the program bank, light text on dark sections. Run it from
anywhere; it rewrites every file it owns.
"""
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "Panel", "Resources"))
IMAGES = os.path.join(ROOT, "SkinImages")

# ---------------------------------------------------------------- palette
BODY_TOP, BODY_BOTTOM = 0xFF262B35, 0xFF14171D
SECTION = 0xFF1C2029
INK = 0xFFE6EAF0        # main text
INK_DIM = 0xFF9AA3B2    # captions
FIELD = 0xFF0E1015
FIELD_FOCUS = 0xFF131A26
SELECTION = 0xFF2B5D9A  # selected text in a field
ACCENT = 0xFF4FA3FF
GREEN = 0xFF3DDC84
RED = 0xFFFF5A5F
AMBER = 0xFFFFB347

# ---------------------------------------------------------------- PNG writer
def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) as floats 0..1 (straight alpha)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def rgb(color):
    return ((color >> 16) & 255) / 255, ((color >> 8) & 255) / 255, (color & 255) / 255


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def rounded_coverage(x, y, w, h, radius, samples=4):
    """How much of pixel (x, y) lies inside a w x h rectangle with rounded corners."""
    inside = 0
    for sy in range(samples):
        for sx in range(samples):
            px = x + (sx + 0.5) / samples
            py = y + (sy + 0.5) / samples
            cx = min(max(px, radius), w - radius)
            cy = min(max(py, radius), h - radius)
            if (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius:
                inside += 1
    return inside / (samples * samples)


def pad_face(path, accent, width, height):
    top = rgb(0xFF2E3440)
    bottom = rgb(0xFF20242C)
    edge = rgb(accent)
    def pixel(x, y):
        cover = rounded_coverage(x, y, width, height, 8)
        if cover == 0:
            return (0, 0, 0, 0)
        color = mix(top, bottom, y / (height - 1))
        # An accent strip along the top edge, like the lit rim of a pad.
        if y < 4:
            color = mix(edge, color, y / 4 * 0.6)
        # A faint inner border.
        inner = rounded_coverage(x, y, width, height, 8, 2) if False else 1
        if x == 0 or x == width - 1 or y == height - 1:
            color = mix(color, (0, 0, 0), 0.35)
        return (*color, cover)
    write_png(path, width, height, pixel)


def knob_sweep(path, size):
    """The knob's travel from LO (seven o'clock) to HI (five o'clock) as a flat arc growing from dim to
    the knob bank's accent, with nothing in the middle: a picture of what the knob sends, not a cap to
    turn (the editor cannot turn the controller's knobs)."""
    center = size / 2
    outer, inner = size / 2 - 2, size / 2 - 6
    start, sweep = 225.0, 270.0  # degrees, counter-clockwise from three o'clock; the arc runs clockwise
    dim, lit = rgb(0xFF3A4252), rgb(ACCENT)

    def pixel(x, y):
        inside = 0
        share = 0.0
        samples = 4
        for sy in range(samples):
            for sx in range(samples):
                px = x + (sx + 0.5) / samples - center
                py = center - (y + (sy + 0.5) / samples)
                r = math.hypot(px, py)
                if not inner <= r <= outer:
                    continue
                travelled = (start - math.degrees(math.atan2(py, px))) % 360.0
                if travelled <= sweep:
                    inside += 1
                    share += travelled / sweep
        if inside == 0:
            return (0, 0, 0, 0)
        return (*mix(dim, lit, share / inside), inside / samples ** 2)
    write_png(path, size, size, pixel)


def chevron(path, width, height, color, pointing):
    """A thin anti-aliased chevron filling width x height, pointing "down" or "right"."""
    stroke = 1.6
    if pointing == "down":
        a, b, c = (1.0, 1.0), (width / 2, height - 1.0), (width - 1.0, 1.0)
    else:
        a, b, c = (1.0, 1.0), (width - 1.0, height / 2), (1.0, height - 1.0)

    def distance(px, py, p, q):
        dx, dy = q[0] - p[0], q[1] - p[1]
        t = max(0.0, min(1.0, ((px - p[0]) * dx + (py - p[1]) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - p[0] - t * dx, py - p[1] - t * dy)

    def pixel(x, y):
        inside = 0
        samples = 4
        for sy in range(samples):
            for sx in range(samples):
                px, py = x + (sx + 0.5) / samples, y + (sy + 0.5) / samples
                if min(distance(px, py, a, b), distance(px, py, b, c)) <= stroke / 2:
                    inside += 1
        return (*rgb(color), inside / samples ** 2)
    write_png(path, width, height, pixel)


def product_logo(path, size):
    colors = [GREEN, GREEN, RED, RED]
    cell = size / 4
    def pixel(x, y):
        col, row = int(x // cell), int(y // cell)
        lx, ly = x - col * cell, y - row * cell
        cover = rounded_coverage(lx - 2, ly - 2, cell - 4, cell - 4, 3, 2) if 2 <= lx < cell - 2 and 2 <= ly < cell - 2 else 0
        if cover == 0:
            return (0, 0, 0, 0)
        base = rgb(colors[row] if (row + col) % 2 == 0 else 0xFF3A404C)
        return (*base, cover)
    write_png(path, size, size, pixel)


def company_logo(path, size):
    center = size / 2
    def pixel(x, y):
        dx, dy = x + 0.5 - center, y + 0.5 - center
        r = math.hypot(dx, dy)
        angle = math.degrees(math.atan2(dy, dx))
        ring = size * 0.42 >= r >= size * 0.28
        gap = -40 < angle < 40
        if ring and not gap:
            edge = min(size * 0.42 - r, r - size * 0.28, 1.0)
            return (*rgb(ACCENT), max(0.0, min(1.0, edge + 0.5)))
        return (0, 0, 0, 0)
    write_png(path, size, size, pixel)


# ---------------------------------------------------------------- skin document
class Skin:
    def __init__(self):
        self.colorizers, self.parts, self.looks, self.lists = [], [], [], []
        self.known = set()

    def solid(self, name, color):
        if name in self.known:
            return name
        self.known.add(name)
        self.colorizers.append(f'<Colorizer Name="{name}" ColorType="SolidFill" Color="0x{color:08X}"/>')
        self.parts.append(f'<Part Name="{name}" Width="4" Height="4" ResizeType="Stretch" ColorizerName="{name}"/>')
        return name

    def image(self, name, file, w, h):
        self.known.add(name)
        self.parts.append(f'<Part Name="{name}" Width="{w}" Height="{h}" ResizeType="Stretch" ImageFile="{file}" ImageLocX="0" ImageLocY="0"/>')
        return name

    def look(self, name, part, ink=None, halign="0.5", left=4, right=4, top=0, bottom=0, inset=0, marks=()):
        """marks: (part, right offset, width, height) of images docked at the right edge, centred
        vertically, drawn over the face (a drop-down or submenu arrow)."""
        text = ""
        if ink is not None:
            text = (f'<TextProperties TextLeftRel="0" TextRightRel="1" TextTopRel="0" TextBottomRel="1" '
                    f'TextLeftAbs="{left}" TextRightAbs="{-right}" TextTopAbs="{top}" TextBottomAbs="{-bottom}" '
                    f'TextHAlign="{halign}" TextVAlign="0.5" TextForegroundPart="{ink}"/>')
        docked = ""
        if marks:
            docked = "<NonClientParts>" + "".join(
                f'<NonClientPart Name="{mark}" OffsetRight="{-offset}" Width="{w}" Height="{h}"/>'
                for mark, offset, w, h in marks) + "</NonClientParts>"
        self.looks.append(f'<Look Name="{name}"><ClientPart Name="{part}" OffsetLeft="{inset}" OffsetTop="{inset}" '
                          f'OffsetRight="{-inset}" OffsetBottom="{-inset}"/>{docked}{text}</Look>')
        return name

    def look_list(self, name, looks):
        entries = "".join(f'<Look Name="{look}" Index="{i}"/>' for i, look in enumerate(looks))
        self.lists.append(f'<LookList Name="{name}" NumLooks="{len(looks)}">{entries}</LookList>')


def build_looks(skin):
    ink = skin.solid("ink", INK)
    dim = skin.solid("inkDim", INK_DIM)
    dark_ink = skin.solid("inkDark", 0xFF101216)
    clear = skin.solid("clear", 0x00000000)
    # Gradient colorizers are not drawn by the renderer: the face's gradient is an image, stretched across.
    skin.image("body", "bodyface.png", 8, 750)
    skin.look("body", "body")
    skin.look_list("PE.Body", ["body"])
    skin.look("section", skin.solid("section", SECTION))
    skin.look_list("PE.Section", ["section"])
    # Labels: captions, headings, values.
    skin.look("caption", clear, dim, "0", 0, 0)
    skin.look_list("PE.Caption", ["caption"])
    skin.look("captionCenter", clear, dim, "0.5", 0, 0)
    skin.look_list("PE.CaptionCenter", ["captionCenter"])
    skin.look("value", clear, ink, "0.5", 0, 0)
    skin.look_list("PE.Value", ["value"])
    for name, color in (("headingGreen", GREEN), ("headingRed", RED), ("headingAmber", AMBER), ("headingBlue", ACCENT)):
        skin.look(name, clear, skin.solid(name + "Ink", color), "0", 0, 0)
        skin.look_list("PE." + name[0].upper() + name[1:], [name])
    skin.look("title", clear, ink, "0", 0, 0)
    skin.look_list("PE.Title", ["title"])
    skin.look("titleRight", clear, ink, "1", 0, 0)
    skin.look_list("PE.TitleRight", ["titleRight"])
    skin.look("plain", clear)
    skin.look_list("PE.Clear", ["plain"])
    # Images.
    for name, file, w, h in (("padGreen", "padface_green.png", 132, 136), ("padRed", "padface_red.png", 132, 136),
                             ("knobCap", "knobcap.png", 44, 44), ("productLogo", "productlogo.png", 64, 64),
                             ("companyLogo", "companylogo.png", 64, 64)):
        skin.image(name, file, w, h)
        skin.look(name, name)
        skin.look_list("PE." + name[0].upper() + name[1:], [name])
    # Buttons: fourteen looks (off, off focused, disabled, on, on focused, disabled on).
    def button_list(list_name, prefix, normal, hover, pressed, text_ink, halign="0.5", left=4, right=4, mark=None,
                    overrides=None):
        """mark: (enabled part, disabled part, right offset, width, height) of an image at the right edge.
        overrides: {index: colour} for single looks."""
        states = [normal, hover, pressed, normal, hover, pressed, 0xFF2A2E36, pressed, hover, pressed, pressed,
                  hover, pressed, 0xFF2A2E36]
        for index, color in (overrides or {}).items():
            states[index] = color
        names = []
        for i, color in enumerate(states):
            part = skin.solid(f"{prefix}{i}", color)
            disabled = i in (6, 13)
            ink_part = dim if disabled else text_ink
            marks = ()
            if mark:
                marks = ((mark[1] if disabled else mark[0], *mark[2:]),)
            names.append(skin.look(f"{prefix}{i}", part, ink_part, halign, left, right, marks=marks))
        skin.look_list(list_name, names)
    button_list("PE.Button", "button", 0xFF39404D, 0xFF465062, 0xFF2B5D9A, ink)
    button_list("PE.SendButton", "sendButton", 0xFF2B5D9A, 0xFF3773BE, 0xFF1F4A7C, ink)
    button_list("PE.Arrow", "arrow", 0xFF2A2F39, 0xFF3A4252, 0xFF2B5D9A, dim)
    # A text field shows its selection with looks 10 and 11 (11 under the pointer): a clear highlight.
    button_list("PE.Field", "field", FIELD, FIELD, FIELD_FOCUS, ink, "0.5", 2, 2,
                overrides={10: SELECTION, 11: SELECTION})
    # The combo box's drop-down arrow sits at its right end; the text stops short of it.
    skin.image("comboArrow", "comboarrow.png", 10, 6)
    skin.image("comboArrowOff", "comboarrow_off.png", 10, 6)
    button_list("PE.Combo", "combo", 0xFF2A2F39, 0xFF343B48, 0xFF2B5D9A, ink, "0", 8, 26,
                ("comboArrow", "comboArrowOff", 9, 10, 6))
    button_list("PE.Row", "row", 0xFF232831, 0xFF2F3643, 0xFF2B5D9A, ink, "0", 8, 8)
    skin.look("list", skin.solid("list", 0xFF232831))
    skin.look_list("PE.List", ["list"])
    # Menus.
    menu_ink = skin.solid("menuInk", 0xFF1A1D23)
    skin.image("menuArrow", "menuarrow.png", 6, 10)
    skin.image("menuArrowLit", "menuarrow_lit.png", 6, 10)
    paper = skin.solid("menuPaper", 0xFFFFFFFF)
    rows = []
    for i in range(14):
        highlighted = 7 <= i <= 12
        color = [0xFFF4F5F7, 0xFFE3E8F2, 0xFFD3DCEC, 0xFFF4F5F7, 0xFFE3E8F2, 0xFFD3DCEC, 0xFFF4F5F7,
                 0xFF2B6CC4, 0xFF2B6CC4, 0xFF245CA8, 0xFF2B6CC4, 0xFF2B6CC4, 0xFF245CA8, 0xFFD0D4DB][i]
        text = None if i == 13 else (paper if highlighted else (dim if i == 6 else menu_ink))
        if i == 13:
            # A separator is a thin line across the row; the popup's face shows around it.
            skin.solid("menuRule", color)
            skin.looks.append('<Look Name="menuRow13"><ClientPart Name="menuRule" OffsetLeft="8" OffsetTop="11" '
                              'OffsetRight="-8" OffsetBottom="-12"/></Look>')
            rows.append("menuRow13")
            continue
        # Submenu heads are the marked rows (3-5, and 10-12 highlighted): an arrow at the right says
        # that they open a menu.
        marks = ()
        if i in (3, 4, 5):
            marks = (("menuArrow", 10, 6, 10),)
        elif i in (10, 11, 12):
            marks = (("menuArrowLit", 10, 6, 10),)
        # The popup is made as wide as its widest label and shortcut, so the label's box may reach under
        # the shortcut's place.
        rows.append(skin.look(f"menuRow{i}", skin.solid(f"menuRow{i}", color), text, "0", 24, 22, marks=marks))
    skin.look_list("PE.MenuRow", rows)
    checks = [skin.look(f"menuCheck{i}", clear if i < 7 else skin.solid("menuCheckOn", 0xFF2B6CC4)) for i in range(14)]
    skin.look_list("PE.MenuCheck", checks)
    entries = [skin.look(f"menuEntry{i}", skin.solid(f"menuEntry{i}", c), paper if i == 2 else ink, "0.5", 10, 10)
               for i, c in enumerate((0xFF2A2F39, 0xFF3A4252, 0xFF2B6CC4, 0xFF2A2F39))]
    skin.look_list("PE.MenuEntry", entries)
    skin.look("menuHotKey", clear, menu_ink, "1", 0, 0)
    skin.look_list("CE.Text.CenterRight", ["menuHotKey"])
    skin.look("menuBar", skin.solid("menuBar", 0xFF2A2F39))
    skin.look_list("PE.MenuBar", ["menuBar"])
    skin.look("menuFrame", skin.solid("menuFrame", 0xFFF4F5F7))
    skin.look_list("PE.MenuFrame", ["menuFrame"])
    skin.look("toolTip", skin.solid("toolTip", 0xFFFFF6C8), dark_ink, "0", 6, 6)
    skin.look_list("ToolTip", ["toolTip"])
    skin.look("dialog", skin.solid("dialog", 0xFF1F232B))
    skin.look_list("PE.Dialog", ["dialog"])


# ---------------------------------------------------------------- controls
def sub(cls, name, x, y, w, h, looks, inner="", extra=""):
    return (f'<SubControl Class="{cls}" Name="{name}" XPositionAbs="{x}" YPositionAbs="{y}" XSizeAbs="{w}" '
            f'YSizeAbs="{h}"{extra}><Skin Name="s" LookList="{looks}"/>{inner}</SubControl>')


def label(name, x, y, w, h, looks="PE.Caption", extra=""):
    return sub("Framework.Label", name, x, y, w, h, looks, extra=extra)


def field(name, x, y, w, h=22):
    inner = (sub("Framework.TextBox", "textBox", 0, 0, w - 16, h, "PE.Field") +
             sub("Framework.Button", "buttonUp", w - 16, 0, 16, h // 2, "PE.Arrow") +
             sub("Framework.Button", "buttonDown", w - 16, h // 2, 16, h - h // 2, "PE.Arrow"))
    return sub("Framework.NumericUpDown", name, x, y, w, h, "PE.Clear", inner)


def combo(name, x, y, w, items, h=22):
    row = ('<SubControl Class="Framework.ListBoxItem" Name="templateItem" XSizeToControl="Client" XSizeRel="1" '
           'XSizeAbs="0" YSizeAbs="20"><Skin Name="s" LookList="PE.Row"/></SubControl>')
    lst = sub("Framework.ListBox", "listBox", 0, h, w, 20 * items, "PE.List", row,
              f' ClipToParent="False" Z_Order="100" YMaxSizeAbs="{20 * items}"')
    return sub("Framework.ComboBox", name, x, y, w, h, "PE.Combo", lst)


def pad(name, x, y, face):
    inner = (label("noteLabel", 10, 8, 60, 16) +
             sub("PresetEditor.MidiNoteSelector", "noteMidiNoteSelector", 10, 26, 112, 24, "PE.Clear",
                 field("numericUpDown", 0, 0, 56, 24) + label("noteNameLabel", 58, 0, 28, 24, "PE.Value",
                 ' FontSize="11" FontStyle="1"') + label("octaveNameLabel", 86, 0, 26, 24, "PE.Value",
                 ' FontSize="11" FontStyle="1"')) +
             label("programChangeLabel", 10, 56, 50, 16) + field("programChangeNumericUpDown", 10, 74, 52) +
             label("ccLabel", 70, 56, 50, 16) + field("ccNumericUpDown", 70, 74, 52) +
             combo("ccTypeComboBox", 10, 104, 112, 2))
    return sub("PresetEditor.Pad", name, x, y, 132, 136, face, inner)


def pad_bank(name, x, y, face, skin_name):
    pads = ""
    for i in range(8):
        # Pads 1-4 on the lower row, as on the controller.
        column, row = i % 4, 1 - i // 4
        pads += pad(f"pad{i + 1}", 12 + column * 140, 12 + row * 146, face)
    return (f'<SubControl Class="PresetEditor.PadBank" Name="{name}" XPositionAbs="{x}" YPositionAbs="{y}" '
            f'XSizeAbs="572" YSizeAbs="316"><Skin Name="{skin_name}" LookList="PE.Section"/>{pads}</SubControl>')


def knob(i, x, y):
    inner = (label("knobNameLabel", 0, 6, 88, 18, "PE.CaptionCenter", ' FontStyle="1"') +
             label("knobCap", 22, 26, 44, 44, "PE.KnobCap") +
             label("ccLabel", 6, 78, 22, 22) + field("ccNumericUpDown", 30, 78, 52) +
             label("minLabel", 6, 104, 22, 22) + field("minNumericUpDown", 30, 104, 52) +
             label("maxLabel", 6, 130, 22, 22) + field("maxNumericUpDown", 30, 130, 52))
    return sub("PresetEditor.Knob", f"knob{i}", x, y, 88, 158, "PE.Clear", inner)


def transport(x, y):
    rows = [("noteRepeatTimeDivLabel", "noteRepeatTimeDivisionComboBox", 6),
            ("noteRepeatClockLabel", "noteRepeatClockComboBox", 2),
            ("swingLabel", "swingTypeComboBox", 5),
            ("tapTempoLabel", "tapTempComoBox", 3)]
    inner = ""
    for n, (lab, box, items) in enumerate(rows):
        inner += label(lab, 14, 12 + n * 30, 110, 22) + combo(box, 130, 12 + n * 30, 150, items)
    inner += label("tempoLabel", 14, 132, 110, 22) + field("tempoNumericUpDown", 130, 132, 80)
    return (f'<SubControl Class="PresetEditor.Transport" Name="transport" XPositionAbs="{x}" YPositionAbs="{y}" '
            f'XSizeAbs="300" YSizeAbs="166"><Skin Name="PresetEditor.ArpBank" LookList="PE.Section"/>{inner}'
            '</SubControl>')


def channel(name, x, y):
    inner = label("midiChannelLabel", 0, 0, 100, 24) + combo("midiChannelComboBox", 104, 0, 124, 16, 24)
    return sub("PresetEditor.ChannelCommType", name, x, y, 228, 24, "PE.Clear", inner)


def program_bank(x, y):
    inner = ""
    for n in range(1, 5):
        cx = 16 + (n - 1) * 226
        inner += (label(f"program{n}Label", cx, 10, 210, 20, "PE.CaptionCenter", ' FontStyle="1"') +
                  sub("Framework.Button", f"getProgram{n}", cx, 36, 100, 30, "PE.Button") +
                  sub("Framework.Button", f"sendProgram{n}", cx + 110, 36, 100, 30, "PE.SendButton"))
    inner += (label("ramLabel", 936, 10, 200, 20, "PE.CaptionCenter", ' FontStyle="1"') +
              sub("Framework.Button", "sendToRam", 936, 36, 200, 30, "PE.SendButton"))
    return sub("PresetEditor.ProgramBankPanel", "programBankPanel", x, y, 1152, 80, "PE.Section", inner)


def popup(name, hidden=True, extra=""):
    # A size taken from another control still adds its own XSizeAbs / YSizeAbs, whose defaults are not 0:
    # the rows and the shortcut label write 0, or they outgrow the popup and their row.
    return ('<SubControl Class="Framework.PopupMenu" Name="' + name + '"' + (' IsVisible="False"' if hidden else "") +
            ' ClipToParent="False" Z_Order="9000" XSizeAbs="220" YSizeAbs="24"' + extra +
            '><Skin Name="p" LookList="PE.MenuFrame"/>'
            '<SubControl Class="Framework.MenuItem" Name="templateItem" XSizeToControl="Client" XSizeRel="1" XSizeAbs="0" '
            'YSizeAbs="24"><Skin Name="r" LookList="PE.MenuRow"/>'
            '<CreateParamList><CreateParam ID="NOT_FOCUSABLE" Type="Boolean">True</CreateParam></CreateParamList>'
            '<SubControl Class="Framework.Button" Name="checkBox" XPositionAbs="6" YPlacementAnchor="0.5" '
            'YPositionRel="0.5" XSizeAbs="10" YSizeAbs="10"><Skin Name="c" LookList="PE.MenuCheck"/>'
            '<CreateParamList><CreateParam ID="AUTO_VALUE_SET" Type="Boolean">True</CreateParam></CreateParamList>'
            '</SubControl>'
            '<SubControl Class="Framework.Label" Name="hotKeyLabel" XPlacementAnchor="1" XPositionRel="1" '
            'XPositionAbs="-10" XSizeAbs="70" YSizeToControl="Parent" YSizeRel="1" YSizeAbs="0">'
            '<Skin Name="h" LookList="CE.Text.CenterRight"/></SubControl>'
            '</SubControl></SubControl>')


def main_menu():
    return ('<SubControl Class="Framework.MainMenu" Name="mainMenu" XSizeAbs="1200" '
            ' YSizeAbs="24"><Skin Name="b" LookList="PE.MenuBar"/>'
            '<SubControl Class="Framework.ComboMenu" Name="templateMenu" XPositionAbs="4" YPlacementAnchor="0.5" '
            'YPositionRel="0.5" XSizeAbs="0" YSizeAbs="24" TextOverflowXType="Expand">'
            '<Skin Name="e" LookList="PE.MenuEntry"/>' +
            popup("popupMenu", True, ' YPositionToControl="Parent" YPositionRel="1"') +
            '</SubControl></SubControl>')


def device_view():
    inner = (label("controllerBody", 0, 0, 1200, 726, "PE.Body") +
             label("productLogo", 24, 14, 32, 32, "PE.ProductLogo") +
             label("titleLabel", 66, 12, 400, 36, "PE.Title", ' FontSize="18" FontStyle="1"') +
             # The two channel panels are alike; the heading before each says whose channel it is.
             label("padChannelHeading", 564, 18, 60, 24, "PE.TitleRight", ' FontStyle="1"') +
             channel("padCommType", 632, 18) +
             label("knobChannelHeading", 880, 18, 60, 24, "PE.TitleRight", ' FontStyle="1"') +
             channel("knobCommType", 948, 18) +
             label("padBankALabel", 24, 62, 200, 20, "PE.HeadingGreen", ' FontStyle="1"') +
             pad_bank("padBank1", 24, 84, "PE.PadGreen", "PresetEditor.PadBank.Green") +
             label("padBankBLabel", 604, 62, 200, 20, "PE.HeadingRed", ' FontStyle="1"') +
             pad_bank("padBank2", 604, 84, "PE.PadRed", "PresetEditor.PadBank.Red") +
             label("knobBankLabel", 24, 410, 200, 20, "PE.HeadingBlue", ' FontStyle="1"') +
             sub("PresetEditor.KnobBank", "knobBank1", 24, 432, 828, 166, "PE.Section",
                 "".join(knob(i, 12 + (i - 1) * 102, 4) for i in range(1, 9))) +
             label("transportLabel", 876, 410, 200, 20, "PE.HeadingAmber", ' FontStyle="1"') +
             transport(876, 432) + program_bank(24, 618))
    return sub("PresetEditor.MainControl.DeviceView", "viewDevice", 0, 24, 1200, 726, "PE.Clear", inner)


def about():
    inner = (label("companyLogo", 24, 24, 64, 64, "PE.CompanyLogo") +
             label("productLogo", 412, 24, 64, 64, "PE.ProductLogo") +
             label("labelProduct", 24, 100, 452, 28, "PE.Value", ' FontSize="11" FontStyle="1"') +
             label("labelCopyright", 24, 136, 452, 24, "PE.CaptionCenter"))
    return ('<SubControl Class="PresetEditor.DialogAbout" Name="dialogAbout" XSizeAbs="500" YSizeAbs="200" '
            'XMinSizeAbs="500" YMinSizeAbs="200" XMaxSizeAbs="500" YMaxSizeAbs="200" '
            'XPositionToControl="Active Window" YPositionToControl="Active Window" XPositionRel="0.5" '
            'YPositionRel="0.5" XPlacementAnchor="0.5" YPlacementAnchor="0.5">'
            '<Skin Name="s" LookList="PE.Dialog"/>' + inner + '</SubControl>')


def main():
    os.makedirs(IMAGES, exist_ok=True)
    top, bottom = rgb(BODY_TOP), rgb(BODY_BOTTOM)
    write_png(os.path.join(IMAGES, "bodyface.png"), 8, 750, lambda x, y: (*mix(top, bottom, y / 749), 1.0))
    pad_face(os.path.join(IMAGES, "padface_green.png"), GREEN, 132, 136)
    pad_face(os.path.join(IMAGES, "padface_red.png"), RED, 132, 136)
    knob_sweep(os.path.join(IMAGES, "knobcap.png"), 44)
    product_logo(os.path.join(IMAGES, "productlogo.png"), 64)
    chevron(os.path.join(IMAGES, "comboarrow.png"), 10, 6, INK_DIM, "down")
    chevron(os.path.join(IMAGES, "comboarrow_off.png"), 10, 6, 0xFF4A505C, "down")
    chevron(os.path.join(IMAGES, "menuarrow.png"), 6, 10, 0xFF1A1D23, "right")
    chevron(os.path.join(IMAGES, "menuarrow_lit.png"), 6, 10, 0xFFFFFFFF, "right")
    company_logo(os.path.join(IMAGES, "companylogo.png"), 64)

    skin = Skin()
    build_looks(skin)
    main_control = ('<SubControl Class="PresetEditor.MainControl" Name="mainControl" XSizeAbs="1200" YSizeAbs="750" '
                    'XMinSizeAbs="1200" YMinSizeAbs="750" XMaxSizeAbs="1200" YMaxSizeAbs="750">'
                    '<Skin Name="mainSkin" LookList="PE.Body"/>' + main_menu() + device_view() + '</SubControl>')
    tooltip = ('<SubControl Class="Framework.ToolTip" Name="toolTip" Z_Order="9999" XSizeToControl="Self" XSizeAbs="0" '
               'YSizeToControl="Self" YSizeAbs="0" TextOverflowXType="Expand"><Skin Name="t" LookList="ToolTip"/>'
               '</SubControl>')
    document = ['<?xml version="1.0" encoding="utf-8"?>',
                '<!-- Written by scripts/make-skin.py: edit the script, not this file. -->',
                '<Orb_Skin_Definitions>', '  <Application Name="PresetEditor"/>',
                '  <Colorizers>', *("    " + c for c in skin.colorizers), '  </Colorizers>',
                '  <Parts>', *("    " + p for p in skin.parts), '  </Parts>',
                '  <Looks>', *("    " + l for l in skin.looks), '  </Looks>',
                '  <LookLists>', *("    " + l for l in skin.lists), '  </LookLists>',
                '  <Skins>', '    <Skin Name="Default" FontName="Liberation Sans" FontSize="9" FontStyle="0">',
                '      ' + main_control, '      ' + about(), '      ' + tooltip, '      ' + popup("contextMenu"),
                '    </Skin>', '  </Skins>', '</Orb_Skin_Definitions>', '']
    with open(os.path.join(ROOT, "AppSkins.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(document))


if __name__ == "__main__":
    main()
