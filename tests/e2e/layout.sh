# The main window's cells in pixels, relative to its client area, for the end-to-end scripts
# that look at them; sourced.

# Twips to pixels as the binding rounds them: to the nearest, halves away from zero.
px() { echo $((($1 + 7) / 15)); }

# Picture cells Image3(i) and their captions Label5(i): 3 columns 2520 twips apart, 2 rows
# 2640 apart, the last column 5 twips narrower. Each box is "X Y WIDTH HEIGHT".
picture_box() {
    local c=$(($1 % 3)) r=$(($1 / 3))
    echo "$(px $((2040 + 2520 * c))) $(px $((240 + 2640 * r))) $(px $((c == 2 ? 2295 : 2300))) $(px 2100)"
}
picture_caption_box() {
    local c=$(($1 % 3)) r=$(($1 / 3))
    echo "$(px $((2040 + 2520 * c))) $(px $((2400 + 2640 * r))) $(px 2295) $(px 375)"
}
# Icon cells Image1(i) and their captions Label2(i): 8 columns 960 twips apart, 5 rows 1080.
icon_box() {
    local c=$(($1 % 8)) r=$(($1 / 8))
    echo "$(px $((2040 + 960 * c))) $(px $((120 + 1080 * r))) $(px 480) $(px 480)"
}
icon_caption_box() {
    local c=$(($1 % 8)) r=$(($1 / 8))
    # Column 0 starts one pixel inside the left column's controls, whose edge shows there.
    echo "$(( $(px $((1800 + 960 * c))) + 1 )) $(px $((720 + 1080 * r))) $(( $(px 975) - 1 )) $(px 375)"
}
