# The conversion corpus of bench/convert.sh and bench/verify.sh, sourced by
# them: 24 pictures of 1600 x 1200 in $work/corpus, eight of each kind.
# Sets corpus; makes the pictures when they are not all there.
corpus=$work/corpus
if [ "$(ls "$corpus"/*.pcx 2>/dev/null | wc -l)" -ne 24 ]; then
    rm -rf "$corpus"
    mkdir -p "$corpus"
    echo "Making the corpus in $corpus"
    for i in 1 2 3 4 5 6 7 8; do
        src=$work/source-$i.ppm
        convert -seed "$i" -size 1600x1200 plasma:fractal -blur 0x1 \
            \( -size 1600x1200 gradient:"#203060-#e0c080" \) -compose overlay -composite \
            -depth 8 "ppm:$src"
        convert "$src" -type TrueColor "$corpus/true-$i.pcx"                   # 3 planes of 8 bits
        convert "$src" -colors 256 -type Palette "$corpus/palette-$i.pcx"      # 8 bits, 256 colours
        convert "$src" -colors 16 ppm:- | ppmtopcx -planes 4 >"$corpus/planar-$i.pcx" 2>/dev/null  # 4 planes of 1 bit
        rm -f "$src"
    done
fi
