#!/usr/bin/env bash
# Writes a corpus of PCX files made by the PCX writers found on this machine
# (netpbm, ImageMagick, GraphicsMagick, Pillow) and by hand, each beside the
# decoding of the reader trusted for its writer.
#
#   make_pcx_corpus.sh FOLDER
#
# FOLDER/corpus.tsv lists one file a line: name, writer and options, trusted
# reader. NAME.pcx is the file, NAME.ppm (8-bit P6) its trusted decoding.
# Exit status 77 (with the reason on stderr) when a tool is missing.
set -euo pipefail

out=${1:?usage: make_pcx_corpus.sh FOLDER}
mkdir -p "$out"
cd "$out"

for tool in ppmtopcx pcxtoppm pnmremap convert mogrify gm python3; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 77; }
done
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import PIL' 2>/dev/null || { echo "missing tool: Python Imaging Library (python3-pil)" >&2; exit 77; }

: > corpus.tsv
# note NAME WRITER-AND-OPTIONS READER
note() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >> corpus.tsv; }

# ---- Source pictures, P3 by formula: NAME WIDTH HEIGHT and an awk colour
# expression of x and y giving "r g b".
picture() {
  awk -v w="$2" -v h="$3" "BEGIN { print \"P3\"; print w, h; print 255;
    for (y = 0; y < h; y++) for (x = 0; x < w; x++) { $4 } }" > "src-$1.ppm"
}
picture one 1 1 'print 107, 15, 226'
picture bw 37 11 'v = ((x * y + x + y) % 3 == 0) ? 255 : 0; print v, v, v'
picture two 37 11 'if ((x + 2 * y) % 5 < 2) print 107, 15, 226; else print 10, 200, 30'
picture four 37 11 'k = (int(x / 3) + y) % 4; print 60 * k, 255 - 50 * k, (k * 97) % 256'
picture sixteen 37 11 'k = (x + 3 * y) % 16; print k * 16, (k * 53) % 256, 255 - k * 9'
picture c200 40 5 'k = y * 40 + x; print k, (k * 7) % 256, (255 - k) % 256'
picture c256 16 16 'k = y * 16 + x; print (k * 13) % 256, k, (k * 101) % 256'
picture grey 37 11 'v = (x * 7 + y * 5) % 256; print v, v, v'
picture rgb 37 11 'print (x * 7) % 256, (y * 23) % 256, (x * y * 3) % 256'
pnmremap -quiet -mapfile=/usr/share/netpbm/pcxstd.ppm -nofloyd src-sixteen.ppm > src-std.ppm
palettes=(one bw two four sixteen)   # 16 colours or fewer
all=(one bw two four sixteen c200 c256 grey rgb)

# ---- netpbm, read back by pcxtoppm.
npbm() {  # NAME SOURCE OPTIONS...
  local name=$1 src=$2; shift 2
  ppmtopcx -quiet "$@" "src-$src.ppm" > "$name.pcx"
  note "$name" "ppmtopcx $* ($src)" pcxtoppm
}
planes_for() { case $1 in two) echo "1 2 3 4";; four) echo "2 3";; *) echo 4;; esac; }
for s in "${all[@]}"; do npbm "npbm-$s" "$s"; done
for s in one two sixteen c256 grey; do npbm "npbm-$s-24bit" "$s" -24bit; done
for s in one bw sixteen c200 grey; do npbm "npbm-$s-8bit" "$s" -8bit; done
for s in "${palettes[@]}"; do
  npbm "npbm-$s-packed" "$s" -packed
  for p in $(planes_for "$s"); do npbm "npbm-$s-planes$p" "$s" -planes="$p"; done
done
npbm npbm-std-stdpalette std -stdpalette
npbm npbm-std-palette std -palette=/usr/share/netpbm/pcxstd.ppm
npbm npbm-two-pos two -xpos=-5 -ypos=300
for f in npbm-*.pcx; do pcxtoppm -quiet "$f" > "${f%.pcx}.ppm"; done

# ---- ImageMagick and GraphicsMagick, each read back by itself. One process
# writes every variant of a picture.
magick() {  # WRITER PROGRAM... : PROGRAM runs with SOURCE -write NAME ... null:
  local writer=$1; shift
  for s in "${all[@]}"; do
    local args=() w=$writer-$s
    args+=(-write "$w.pcx" -compress None -write "$w-none.pcx" +compress)
    note "$w" "$writer" "$writer"
    note "$w-none" "$writer -compress None" "$writer"
    case $s in c200|c256|grey|rgb) ;; *)
      args+=(-type palette -write "$w-pal.pcx" -compress None -write "$w-pal-none.pcx" +compress)
      note "$w-pal" "$writer -type palette" "$writer"
      note "$w-pal-none" "$writer -type palette -compress None" "$writer";;
    esac
    "$@" "src-$s.ppm" "${args[@]}" null: 2>/dev/null
  done
}
magick im convert
magick gm gm convert
gm convert src-bw.ppm -monochrome -write gm-bw-mono.pcx -compress None gm-bw-mono-none.pcx
note gm-bw-mono "gm -monochrome" gm
note gm-bw-mono-none "gm -monochrome -compress None" gm
gm convert src-two.ppm -type TrueColorMatte -compress None gm-two-rgba-none.pcx
note gm-two-rgba-none "gm -type TrueColorMatte -compress None" gm
mkdir -p back-im back-gm
mogrify -path back-im -depth 8 -format ppm im-*.pcx
gm mogrify -output-directory back-gm -depth 8 -format ppm gm-*.pcx
mv back-im/*.ppm back-gm/*.ppm .

# ---- Pillow, read back by Pillow; and the hand-made variants of netpbm's
# files, read back by pcxtoppm from the file they were made from.
"$python" - "${all[@]}" <<'PY' >> corpus.tsv
import sys
from PIL import Image

def write(name, image, writer):
    image.save(name + ".pcx")
    Image.open(name + ".pcx").convert("RGB").save(name + ".ppm")
    print(f"{name}\t{writer}\tPillow")

# Pillow 9 writes a 1 x 1 RGB picture one byte short of its lines; no reader
# takes it, so the 1 x 1 picture is left out here.
for src in (s for s in sys.argv[1:] if s != "one"):
    image = Image.open(f"src-{src}.ppm")
    write(f"pil-{src}", image, "Pillow RGB")
    write(f"pil-{src}-L", image.convert("L"), "Pillow L")
    write(f"pil-{src}-P", image.convert("P", palette=Image.Palette.ADAPTIVE), "Pillow P")
    if src in ("bw", "one"):
        write(f"pil-{src}-1", image.convert("1"), "Pillow 1")

def unpack(data):
    """The run-length data of a netpbm file as plain bytes (encoding 0)."""
    h = data[:128]
    bpl, planes = int.from_bytes(h[66:68], "little"), h[65]
    height = int.from_bytes(h[10:12], "little") - int.from_bytes(h[6:8], "little") + 1
    need, plain, at = bpl * planes * height, bytearray(), 128
    while len(plain) < need:
        c = data[at]; at += 1
        if c >= 0xC0:
            plain += bytes([data[at]]) * (c & 0x3F); at += 1
        else:
            plain.append(c)
    return h[:2] + b"\0" + h[3:] + bytes(plain[:need]) + data[at:]

def variant(name, source, make, writer):
    data = open(source + ".pcx", "rb").read()
    open(name + ".pcx", "wb").write(make(data))
    open(name + ".ppm", "wb").write(open(source + ".ppm", "rb").read())
    print(f"{name}\t{writer}\tpcxtoppm")

variant("hand-rgb-plain", "npbm-rgb", unpack, "by hand: 24-bit, no run-length coding")
variant("hand-c256-plain", "npbm-c256", unpack, "by hand: 256 colours, no run-length coding")
variant("hand-bw-plain", "npbm-bw-packed", unpack, "by hand: 1 bit, no run-length coding")
variant("hand-sixteen-plain", "npbm-sixteen", unpack, "by hand: 4 planes, no run-length coding")
variant("hand-c256-padded", "npbm-c256", lambda d: d + bytes(300), "by hand: zeros after the colour table")
variant("hand-c200-copy", "npbm-c200", lambda d: d + d[-769:-1], "by hand: a second colour table without marker")
variant("hand-grey-trailer", "npbm-grey-8bit", lambda d: d + b"made by hand\n" * 70, "by hand: text after the colour table")
PY
rm -rf back-im back-gm src-*.ppm
